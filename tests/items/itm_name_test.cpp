// Tests of item display names, labels, tags, description blocks and icon paths on the bundled
// data: names as a table of (item, language) -> text in its colour, with the Part's edge cases.
#include "items/itm_name.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/input.h"
#include "base/str_fmt.h"
#include "items/itm_db.h"
#include "itm_name_fixture.h"

namespace itm_name_test {

// Checks the marked-up texts that items show, and their icon paths, against the bundled item data.
// The helper mk builds an item from a template id, a bonus and flags; a test then asks it for a
// name, label, tag or block and compares the string. The language is global state, so the name
// table sets it before every row and reopens the data only when the bundled language changes. The
// name-fit setting is global too and stays in force until set to 0, which is why TearDown clears
// it before the base class tears down.
class ItmNameTest : public ItmTextTest {
protected:
    void TearDown() override
    {
        itm_name_fit(0, 0);
        ItmTextTest::TearDown();
    }
    // Switches the word order to a language whose texts are not bundled (English words stay).
    static void order_of(const char16_t* code) { lang_set(Str(code)); }
};

// An item made by a function, so that rows read as the Part's cases.
using make_fn = std::function<itm2_t()>;

// The callback runs last, so it can add a material, effect slots or a power and can also override
// the bonus and flags set here. It is tested first because calling an empty std::function throws.
itm2_t mk(int32_t id, int32_t enh, uint32_t flags, const std::function<void(itm2_t&)>& more = nullptr)
{
    itm2_t it;
    it.set(id, 1);
    it.enh = enh;
    it.flags = flags;
    if (more) more(it);
    return it;
}

// Name row: an item, the language ("en", "fr", or "it" word order) and the whole display name.
struct name_row_t {
    const char* what;  // the case
    // Stored as a function so that the item is built only when its row runs, after the data of the
    // row's language has been opened.
    make_fn item;      // the item
    // The value "it" selects only the Italian word order; the words come from the English data.
    const char* lang;  // language
    const char* want;  // display name with its colour tag
};

// Each row compares the complete string, so a wrong colour, a stray blank or a changed word order
// fails as surely as a wrong word.
TEST_F(ItmNameTest, DisplayNamesAsRows)
{
    const auto sword_mw2 = [] { return mk(33, 2, itm_f_mw); };
    const auto chest = [] {
        return mk(8020, 0, itm_f_locked | itm_f_edged, [](itm2_t& it) {
            it.mat = 1010;
            it.sub = 3;
            it.seed = 9;
        });
    };
    // Neighbouring rows often share an item and differ in language, which isolates the word order.
    // The colours follow the item: a +2 sword is #ff6699ee, a +0 masterwork dagger #ffeeeedd, and
    // a +1 sword with an effect #ff9933ee even while that effect is still to roll.
    const name_row_t rows[] = {
        {"+2 masterwork, common order", sword_mw2, "en", "<c=#ff6699ee>+2 Masterwork Longsword</c>"},
        {"+2 masterwork, Italian order", sword_mw2, "it", "<c=#ff6699ee>Longsword Masterwork +2</c>"},
        {"+2 masterwork, French", sword_mw2, "fr", "<c=#ff6699ee>+2 Longsword Chef-d'œuvre</c>"},
        {"+0 masterwork dagger", [] { return mk(27, 0, itm_f_mw); }, "en", "<c=#ffeeeedd>Masterwork Dagger</c>"},
        {"plain dagger, no colour", [] { return mk(27, 0, 0); }, "en", "Dagger"},
        {"special material counts as masterwork", [] { return mk(27, 0, 0, [](itm2_t& i) { i.mat = 11; }); }, "en",
         "<c=#ffeeeedd>Ironbark Dagger</c>"},
        {"French material", [] { return mk(27, 0, 0, [](itm2_t& i) { i.mat = 11; }); }, "fr",
         "<c=#ffeeeedd>Dagger en Ironbark</c>"},
        {"Italian material", [] { return mk(27, 0, 0, [](itm2_t& i) { i.mat = 11; }); }, "it",
         "<c=#ffeeeedd>Dagger di Ironbark</c>"},
        {"effect word first", [] { return mk(33, 1, 0, [](itm2_t& i) { i.ies[0] = 85; }); }, "en",
         "<c=#ff9933ee>+1 Brawny Longsword</c>"},
        {"effect word after, French", [] { return mk(33, 1, 0, [](itm2_t& i) { i.ies[0] = 85; }); }, "fr",
         "<c=#ff9933ee>+1 Longsword Brawny</c>"},
        {"slot still to roll: no word", [] { return mk(33, 1, 0, [](itm2_t& i) { i.ies[0] = 127; }); }, "en",
         "<c=#ff9933ee>+1 Longsword</c>"},
        {"bow marks", [] { return mk(63, 0, itm_f_bow_cs | itm_f_bow_mg); }, "en",
         "Composite Spell-strung Light Crossbow"},
        {"locked edged green chest", chest, "en", "Locked Edged Green Pine Small Chest"},
        {"locked edged green chest, French", chest, "fr", "Small Chest en Pine renforcé vert verrouillé"},
        {"locked edged green chest, Italian", chest, "it", "Small Chest Green di Pine Edged Locked"},
        {"full bag", [] { return mk(8010, 0, 0, [](itm2_t& i) { i.seed = 4; }); }, "en", "Full Sack"},
        {"emptied bag", [] { return mk(8010, 0, 0); }, "en", "Sack"},
        {"unique with a name", [] { itm2_t i; i.make_unique(7, 1); return i; }, "en", "<c=#ffeedd33>Dawnedge</c>"},
        {"unique without a name: as a plain item", [] { return mk(33, 2, 0, [](itm2_t& i) { i.uniq = 999; }); },
         "en", "<c=#ff6699ee>+2 Longsword</c>"},
        {"wearable whose effect scales", [] { return mk(7051, 2, 0); }, "en", "<c=#ff6699ee>+2 Owl-Eye Circlet</c>"},
        {"wearable, Italian", [] { return mk(7051, 2, 0); }, "it", "<c=#ff6699ee>Owl-Eye Circlet +2</c>"},
        {"wearable without effects hides +N", [] { return mk(7050, 1, 0); }, "en", "<c=#ff6699ee>Tin Circlet</c>"},
        {"potion of 494 with its type", [] { return mk(169, 1, 0, [](itm2_t& i) { i.pwr = 494; i.sub = 4; }); },
         "en", "<c=#ff6699ee>Potion of Resist Element +1 (fire)</c>"},
        {"potion of 494, random type", [] { return mk(169, 0, 0, [](itm2_t& i) { i.pwr = 494; }); }, "en",
         "<c=#ff6699ee>Potion of Resist Element (Random)</c>"},
        {"potion of 126", [] { return mk(169, 0, 0, [](itm2_t& i) { i.pwr = 126; }); }, "en",
         "<c=#ff6699ee>Potion of Mend Wounds</c>"},
    };
    // Remembers which bundled data is loaded, not which language is set. Starting at "en" relies
    // on the fixture having opened English before the test body.
    std::string open = "en";
    for (const name_row_t& r : rows) {
        SCOPED_TRACE(r.what);
        // Italian rows run on the English data, so going from "en" to "it" needs no reload.
        const std::string lang = std::string(r.lang) == "it" ? "en" : r.lang;
        if (lang != open) {
            open_lang(lang.c_str());
            open = lang;
        }
        // Needed even when nothing was reopened: after an "it" row the loaded data is still "en",
        // and without this call the next English row would keep the Italian order.
        lang_set(str_from_utf8(r.lang));
        EXPECT_EQ(u8(r.item().disp_name()), r.want);
    }
}

// The item gets a +3 bonus, the masterwork flag and a rarity of 4, which would give other items a
// prefix, an extra word or a colour, yet the name stays bare.
TEST_F(ItmNameTest, TradeGoodsAreNeverColoured)
{
    // A reference into the item database, so the edits below change the template itself and must
    // come before the item's name is asked for.
    itm_t& goods = itm_db().by_id[950];
    goods.t = 33;
    goods.rare = 4;
    goods.n = u"Salt";
    EXPECT_EQ(u8(mk(950, 3, itm_f_mw).disp_name()), "Salt");
}

TEST_F(ItmNameTest, LabelsAndTags)
{
    EXPECT_EQ(u8(mk(27, 0, itm_f_mw).enh_text(false)), "<c=#ffeeeedd>+1</c>") << "+0 masterwork reads +1";
    EXPECT_EQ(u8(mk(33, 2, 0).enh_text(false)), "<c=#ff6699ee>+2</c>");
    // The argument decides only whether a bonus of nothing is shown: false gives an empty label,
    // true gives a "+0" in a colour of its own.
    EXPECT_EQ(u8(mk(27, 0, 0).enh_text(false)), "");
    EXPECT_EQ(u8(mk(27, 0, 0).enh_text(true)), "<c=#fff8f8ee>+0</c>");

    EXPECT_EQ(u8(rarity_tag(mk(27, 0, 0))), "") << "rarity 1 has no tag";
    EXPECT_EQ(u8(rarity_tag(mk(33, 2, 0))), "<c=#ff6699ee>Magic</c>");

    // Kept as a named object because the link in the last check contains its address; a temporary
    // would have a different one.
    const itm2_t sw = mk(33, 2, itm_f_mw);
    EXPECT_EQ(u8(sw.mk_tag(0x80000)), "") << "no part asked, no tag (not even the link)";
    EXPECT_EQ(u8(sw.mk_tag(itm_tag_enh)), "<c=#ff6699ee>+2</c>");
    EXPECT_EQ(u8(mk(27, 0, 0).mk_tag(itm_tag_enh)), "<c=#fff8f8ee>+0</c>") << "alone the label is always shown";
    const std::string ico = u8(sw.icon_path(16));
    // No size is given in the low bits here, and the icon comes out at 16. The full tag below
    // passes 24 and gets ico24.
    EXPECT_EQ(u8(sw.mk_tag(itm_tag_enh | itm_tag_ico)), "<c=#ff6699ee>+2</c> <ico16='" + ico + "'>");
    EXPECT_EQ(u8(mk(27, 0, 0).mk_tag(itm_tag_enh | itm_tag_ico)), "<ico16='" + u8(mk(27, 0, 0).icon_path(16)) + "'>")
        << "with the icon an empty label takes no blank";
    EXPECT_EQ(u8(sw.mk_tag(itm_tag_enh | itm_tag_name)), "<c=#ff6699ee>+2 Masterwork Longsword</c>")
        << "the name carries the bonus, the label is left out";
    const std::string link = u8(str_fmt(u"<t=&itm:%p>", static_cast<const void*>(&sw)));
    // Asks for all the parts at once. The order is link, icon, a blank, then the name, with the
    // closing link tag at the very end; the separate bonus label is dropped because the name
    // already has it.
    EXPECT_EQ(u8(sw.mk_tag(0xF0000 | 24)),
              link + "<ico24='" + u8(sw.icon_path(24)) + "'> <c=#ff6699ee>+2 Masterwork Longsword</c></t>");

}

TEST_F(ItmNameTest, EffectWeaponAndConditionBlocks)
{
    // The long layout needs both this option and the true argument; further down the option is
    // switched off to show that the argument alone is not enough.
    get_config().set_int(u"show_itm_desc", 1, u"Main");
    itm2_t it = mk(33, 1, 0, [](itm2_t& i) {
        i.ies[0] = 1;  // f1
        i.ies[1] = 5;  // def1
    });
    Str out;
    it.ie_block(out, false);
    const std::string brief = u8(out);
    // Searching backwards from position 0 can match only at the start, so a result of 0 means the
    // block begins with this text.
    EXPECT_EQ(brief.rfind("<hr><c=ty t=\"", 0), 0u) << brief;
    // The 13 characters are ">Guarding</c>" itself: 1 + 8 + 4. Anything after the last effect,
    // such as a comma, would shift them and fail.
    EXPECT_EQ(brief.substr(brief.size() - 13), ">Guarding</c>") << "no trailing separator: " << brief;
    EXPECT_NE(brief.find("Flaming</c>, <c=ty"), std::string::npos) << brief;

    // Blocks append to the string they are given, so it has to be emptied between calls or the
    // earlier layout would still be in front.
    out = u"";
    it.ie_block(out, true);
    const std::string full = u8(out);
    EXPECT_NE(full.find("<hr>\n<c=ty b>Flaming: </c><c=g>The weapon deals 1d6 extra fire damage on a hit.</c>"),
              std::string::npos) << full;
    EXPECT_NE(full.find("\n<c=ty b>Guarding: </c><c=g>The wielder gains a +"), std::string::npos) << full;

    get_config().set_int(u"show_itm_desc", 0, u"Main");
    out = u"";
    it.ie_block(out, true);
    EXPECT_EQ(u8(out), brief) << "the option off keeps the short layout";
    get_config().set_int(u"show_itm_desc", 1, u"Main");

    // Starts from a non-empty string to show that an item without effects adds nothing, not even
    // the <hr>, and leaves the caller's text alone.
    out = u"x";
    mk(27, 0, 0).ie_block(out, true);
    EXPECT_EQ(u8(out), "x") << "no effects, no block";

    // Skill-group effects list their skills from "_ie_skls".
    out = u"";
    mk(7050, 1, 0, [](itm2_t& i) { i.ies[0] = 85; }).ie_block(out, true);
    EXPECT_NE(u8(out).find(": \n<ico=ico/abi_0 t=#abi_0_ind>"), std::string::npos) << u8(out);

    // Weapon block: a dagger is light and thrown; +1 makes it fly back.
    out = u"";
    // The composite mark follows the flag alone, which is why a dagger can carry it and all three
    // notes can be checked on one item.
    mk(27, 1, itm_f_bow_cs).wpn_block(out, true);
    const std::string wb = u8(out);
    EXPECT_EQ(wb.rfind("<hr><c=g b>Light: </c>", 0), 0u) << wb;
    const size_t thrown = wb.find("Thrown weapon: </c>"), back = wb.find("Returning: </c>"),
                 cs = wb.find("Composite: </c>");
    // One chain proves both presence and order. A missing note gives npos, the largest size_t, so
    // "cs > back" together with "cs != npos" also rules out a missing "Returning".
    EXPECT_TRUE(thrown != std::string::npos && back > thrown && cs > back && cs != std::string::npos) << wb;
    EXPECT_NE(wb.substr(wb.size() - 8), "\n<dy=8>") << "the last separator goes";
    out = u"";
    mk(27, 0, 0).wpn_block(out, false);
    EXPECT_EQ(u8(out), "<hr><c=g t=#wf_4_nd>Light</c>, <c=g t=$s_thrown_wpn_nd>Thrown weapon</c>");
    out = u"";
    mk(33, 0, 0, [](itm2_t& i) { i.mat = 11; }).wpn_block(out, false);
    EXPECT_EQ(u8(out), "<hr><c=g t=#mat_11_nd>Ironbark</c>") << "a material with a side note";
    out = u"";
    mk(8020, 0, 0, [](itm2_t& i) { i.mat = 11; }).wpn_block(out, false);
    EXPECT_EQ(u8(out), "") << "a bag's material is its chest material";

    EXPECT_EQ(u8(mk(33, 0, 0).cond_block()), "");
    // Each condition starts with two line breaks, the first one included, and a slot without a
    // condition leaves no gap: slots 119, 1 and 124 give just two paragraphs.
    EXPECT_EQ(u8(mk(33, 1, 0, [](itm2_t& i) {
                  i.ies[0] = 119;  // blinded
                  i.ies[1] = 1;    // f1: no condition
                  i.ies[2] = 124;  // fatigued
              }).cond_block()),
              "\n\n<b>Blinded: </b>Cannot see: attacks and sight fail.\n\n<b>Fatigued: </b>Tired: slower and weaker.");

    // The unit the card is shown for: restrictions come first, in red.
    const int anyone = 0;
    const unit_t* u = reinterpret_cast<const unit_t*>(&anyone);  // only handed to the hooks
    // Both replacements ignore the unit and answer by themselves, so the result depends only on
    // the class number asked about. Class 10 gives item 70 the metal ban on top of the missing
    // proficiency.
    itm_name_hooks().not_prof = [](const unit_t&, const itm2_t&) { return true; };
    itm_name_hooks().has_cls = [](const unit_t&, int32_t c) { return c == 10; };
    out = u"";
    mk(70, 0, 0).wpn_block(out, false, u);
    EXPECT_EQ(u8(out), "<hr><c=r t=$not_prof_nd>Not proficient</c>, <c=r t=$s_drd_ban_nd>Forbidden metal</c>");
    out = u"";
    mk(70, 0, 0).wpn_block(out, false, nullptr);
    EXPECT_EQ(u8(out), "") << "without a unit, no restriction";
    // With class 11 in place of 10 the dagger gets no ban, so the proficiency note is followed
    // directly by the green weapon notes.
    itm_name_hooks().has_cls = [](const unit_t&, int32_t c) { return c == 11; };
    out = u"";
    mk(27, 0, 0).wpn_block(out, true, u);
    EXPECT_EQ(u8(out).rfind("<hr><c=r b>Not proficient: </c>" + u8(get_text(u"not_prof_nd").n) + "\n<dy=8><c=g b>Light: ", 0),
              0u) << u8(out);
}

// Icon paths in a folder that holds only size 64 and one size-48 picture.
TEST_F(ItmNameTest, IconPathsFallBackToSize64)
{
    // The pictures need only exist, so their content is a dummy. Returned paths leave out the
    // "gfx/" folder and the ".png" ending.
    prog.write("gfx/items/def/64/swd_m.png", "x");
    prog.write("gfx/items/def/48/bow_x_s.png", "x");
    prog.write("gfx/items/unique/64/u_swd_dawn.png", "x");
    struct ico_row_t {
        int32_t id, size, uniq;  // template, size, unique id
        const char* suffix;      // suffix
        const char* want;        // path
    };
    // A size of 32 is looked up in folder 48. The unique picture exists only in 64, so at 32 the
    // lookup goes to the plain template rather than to the unique's larger picture. Negative ids
    // name a power: -126 is the potion of power 126. A path is returned even where no file was
    // written, as for the sack.
    const ico_row_t rows[] = {
        {33, 32, 0, "", "items/def/64/swd_m"},        // 48 missing: size 64
        {33, 0, 0, "", "items/def/64/swd_m"},         // no size: 64
        {63, 32, 0, "", "items/def/48/bow_x_s"},      // found in 48
        {63, 100, 0, "", "items/def/64/bow_x_s"},     // neither: the size-64 path
        {33, 64, 7, "", "items/unique/64/u_swd_dawn"},
        {33, 32, 7, "", "items/def/64/swd_m"},        // unique missing: the plain template
        {8010, 64, 0, "_red", "items/bag/64/8010_b_sack_red"},
        {8410, 64, 0, "", "items/misc/64/8410_m_rope"},
        {8510, 64, 0, "", "ico/e_rope_ladder"},       // escape items
        {-126, 64, 0, "", "items/def/64/potion_spl_mend"},
        {-494, 64, 0, "", "items/def/64/potion_spl_elem_resist_0"},
        {7777, 64, 0, "", "ERR"},
        {0, 64, 0, "", "ERR"},
    };
    for (const ico_row_t& r : rows) {
        // Packs id and size into one number: item 33 at size 32 prints 33032, for its plain and
        // its unique row alike, and -126 at 64 prints -125936.
        SCOPED_TRACE(r.id * 1000 + r.size);
        EXPECT_EQ(u8(item_icon_path(r.id, r.size, r.uniq, str_from_utf8(r.suffix))), r.want);
    }
    itm2_t chest = mk(8020, 0, itm_f_edged, [](itm2_t& i) {
        i.mat = 1010;
        i.sub = 1;
    });
    EXPECT_EQ(u8(chest.icon_path(64)), "items/bag/64/8020_b_chest_small_pine_edged_red");
    // The chosen type ends the file name, so sub 6 gives "_6", while the bare id -494 above has no
    // type and gives "_0".
    itm2_t pot = mk(169, 0, 0, [](itm2_t& i) {
        i.pwr = 495;
        i.sub = 6;
    });
    EXPECT_EQ(u8(pot.icon_path(64)), "items/def/64/potion_spl_elem_ward_6");
}

}  // namespace itm_name_test
