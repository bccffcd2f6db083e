// Unit faces, names, links and tooltips: each builder's mark-up for a party member, a summon, a
// companion, an unknown monster and a hired follower, and names read from saves kept harmless.
#include <gtest/gtest.h>

#include <string>

#include "app/mtxt_check.h"
#include "base/lua_test_util.h"
#include "base/str_test_util.h"
#include "maps/map_opts.h"
#include "support/plain_unit_names.h"
#include "rules/cls.h"
#include "rules/fixed_ids.h"
#include "rules/urank.h"
#include "units/make/u_names.h"
#include "units/stats/u_stat_q.h"
#include "units/record/u_unit.h"
#include "units/u_hooks.h"

namespace {

// The unit's address as a link id writes it.
std::string ptr(const unit_t& u) { return u8(str_fmt(u"%p", static_cast<const void*>(&u))); }

// A built text beside the mark-up it must be, with what the case shows.
struct text_row_t {
    const char* what;
    // Filled while the table is being initialised, so the builders run before the first comparison
    // and later changes to a unit do not reach its row.
    Str got;
    // Kept as UTF-8, since got passes through u8() before the two are compared.
    std::string want;
};

// Fixture with three linked units on two sides: pc, the imp it summoned, and an orc the rows treat
// as unknown. Global state the builders read (god_view and both hook tables) is swapped out for
// the test and put back afterwards, so the expected mark-up does not depend on what ran before.
class UNamesTest : public LuaTest {
protected:
    void SetUp() override
    {
        LuaTest::SetUp();
        saved_god_view = god_view;
        god_view = 0;
        saved_unit = unit_hooks();
        saved_names = u_names_hooks();
        // Both tables start from their defaults, and the markers are assigned after that; the
        // other way round the fresh table would wipe them.
        unit_hooks() = unit_hooks_t();
        u_names_hooks() = u_names_hooks_t();
        // The kind lines are another screen's: a marker shows where they are placed.
        u_names_hooks().kind_line = [](const unit_t&, uint32_t) { return Str(u"[kind]"); };
        // Writes the level it is handed instead of the unit's own, so a row shows which level the
        // builder passed: mk_u_name_desc(pc, 5) ends in [lv 5] although pc.lv is 3, and the
        // tooltip of pc ends in [lv 0].
        u_names_hooks().lv_kind_line = [](const unit_t&, uint32_t, int32_t lv) { return str_fmt(u"[lv %d]", lv); };
        // Texts the builders look up by global name. The double quotes inside s_u_free are
        // deliberate: the free place row expects them gone. A failed script ends SetUp here,
        // before the units are filled.
        ASSERT_TRUE(run("s_owner = 'Owner'\ns_summoner = 'Summoner'\nunknown_creature = 'Someone'\n"
                        "s_u_free = 'Free \"place\"'\ns_unnamed = 'Nameless'\n"));
        pc.name = Str(u"Ada");
        pc.kind = 2;
        pc.lv = 3;
        // 12 of 20 lies between half and three quarters, which gives the #ffee9911 colour in the
        // tooltip rows.
        pc.hp = 12;
        pc.drv[drv_max_hp] = 20;
        pc.btl.side = 0;
        pc.btl.bflags = 1;
        imp.name = Str(u"Imp");
        imp.kind = 1;
        imp.lv = 2;
        imp.hp = 5;
        imp.drv[drv_max_hp] = 5;
        imp.btl.side = 0;
        imp.btl.bflags = 1;
        // A plain pointer to a sibling member: pc has to stay in place while the imp is in use.
        // The tooltip follows it to print the master's name.
        imp.btl.sum.summoner = &pc;
        orc.name = Str(u"Orc");
        orc.kind = 1;
        // The orc differs from the imp in its side and in leaving btl.bflags, level and hit points
        // at their defaults. The rows expect it to show no level mark and to be called "Someone"
        // in tooltips.
        orc.btl.side = 1;
    }
    void TearDown() override
    {
        unit_hooks() = saved_unit;
        u_names_hooks() = saved_names;
        // Cleared here as well, so a border colour set by a test that stops early cannot reach the
        // next one.
        u_face_bdr_c = Str();
        god_view = saved_god_view;
        LuaTest::TearDown();
    }

    unit_t pc, imp, orc;

private:
    int32_t saved_god_view = 0;
    unit_hooks_t saved_unit;
    u_names_hooks_t saved_names;
};

// Checks how the name flags combine. The colour comes from the side, un_bold adds b to the same
// tag, and the level mark goes on a new line unless un_lv_blank asks for a blank. For pc the mark
// links to the unit's address, for the imp to a fixed text.
TEST_F(UNamesTest, NamesAndLevelMarks)
{
    // Links embed the unit's address, so the expected text has to be put together at run time; pc
    // is a fixture member and does not move during the test.
    const std::string p = ptr(pc);
    const text_row_t rows[] = {
        {"plain", mk_u_name(pc, 0), "<c=#ff3399ee>Ada</c>"},
        {"bold, enemy colour", mk_u_name(orc, un_bold), "<c=#ffee3366 b>Orc</c>"},
        {"level mark on a new line", mk_u_name(pc, un_lv),
         "<c=#ff3399ee>Ada</c>\n<b><ico=ico/lv t=$s_pc_lv_nd tk=lv><t=&lv:" + p + ">3</t></b>"},
        {"level mark after a blank, kind line", mk_u_name(pc, un_lv | un_lv_blank | un_kind),
         "<c=#ff3399ee>Ada</c> <b><ico=ico/lv t=$s_pc_lv_nd tk=lv><t=&lv:" + p + ">3</t></b> [kind]"},
        {"monster's level mark", mk_u_name(imp, un_lv),
         "<c=#ff3399ee>Imp</c>\n<b><ico=ico/lv t=$s_pc_lv_nd tk=lv><t=$s_pc_lv>2</t></b>"},
        {"unknown: no level mark", mk_u_name(orc, un_lv | un_kind), "<c=#ffee3366>Orc</c>"},
        {"description at a level", mk_u_name_desc(pc, 5), "<c=#ff3399ee b>Ada</c>\n[lv 5]"},
        {"link", mk_u_link(pc),
         "<t=&u:" + p + "><ico='misc/spr_0_pc' bdr=ico/u_face_bdr><c=#ff3399ee>Ada</c></t>"},
        {"link with level", mk_u_link_lv(pc),
         "<t=&u:" + p + "><ico='misc/spr_0_pc' bdr=ico/u_face_bdr><c=#ff3399ee>Ada</c></t> <ico=ico/lv><b>3</b>"},
    };
    for (const auto& r : rows) EXPECT_EQ(u8(r.got), r.want) << r.what;
    pc.face = Str();
    pc.img = Str();

    // A hired follower keeps its follower name whatever the flags.
    u_names_hooks().npc_name = [this](const unit_t& u) { return &u == &imp ? Str(u"Bram the guide") : Str(); };
    // The hook's text replaces everything: neither colour, bold, level mark nor kind line appears,
    // although the flags ask for three of them.
    EXPECT_EQ(u8(mk_u_name(imp, un_bold | un_lv | un_kind)), "Bram the guide");
    // For pc the hook answers with an empty string, which means "no follower name" and leads back
    // to the ordinary coloured name.
    EXPECT_EQ(u8(mk_u_name(pc, 0)), "<c=#ff3399ee>Ada</c>");
}

TEST_F(UNamesTest, TooltipsNameHitPointsAndMasters)
{
    const plain_unit_names_t plain;  // the lines below name units without their side colour
    const text_row_t rows[] = {
        {"unknown monster: battle name only", mk_u_tip(&orc), "<b><c=r>Someone</c></b>"},
        {"absent unit", mk_u_tip(nullptr), "<b><c=r>Someone</c></b>"},
        {"party member: hit points at 12 of 20, kind line",
         mk_u_tip(&pc), "<b>Ada (<c=#ffee9911>12</c><c=a>/</c><c=w>20</c>)</b>\n[lv 0]"},
        {"summon names its summoner", mk_u_tip_name(&imp),
         "<b>Imp (<c=#fff8f8ee>5</c><c=a>/</c><c=w>5</c>) - <c=y>Summoner: </c>Ada</b>"},
    };
    for (const auto& r : rows) EXPECT_EQ(u8(r.got), r.want) << r.what;
    // The summoner pointer is unchanged; this power alone turns the word before the master's name
    // from Summoner to Owner.
    imp.btl.sum.pwr = fid::pwr_anm_cmp;
    EXPECT_EQ(u8(mk_u_tip_name(&imp)), "<b>Imp (<c=#fff8f8ee>5</c><c=a>/</c><c=w>5</c>) - <c=y>Owner: </c>Ada</b>");

    // Hit point colours at the quarter boundaries, and the temporary points first.
    struct hp_t {
        int32_t hp, tmp;
        const char* want;
    };
    // The maximum is 20, so a quarter is 5 points. 10 is still red, 11 to 15 orange, 16 yellow and
    // 20 the plain colour: a boundary value belongs to the lower band. With 3 temporary points on
    // 18, the second number is the sum 21, coloured as full.
    const hp_t hps[] = {
        {10, 0, "<c=#ffee3366>10</c>"}, {11, 0, "<c=#ffee9911>11</c>"}, {15, 0, "<c=#ffee9911>15</c>"},
        {16, 0, "<c=#ffeedd33>16</c>"}, {20, 0, "<c=#fff8f8ee>20</c>"},
        {18, 3, "<c=#ff6699ee>3</c><c=a>/</c><c=#fff8f8ee>21</c>"},
    };
    for (const auto& h : hps) {
        pc.hp = h.hp;
        pc.tmp_hp = h.tmp;
        EXPECT_EQ(u8(mk_u_hp_txt(pc, 3)), h.want) << h.hp << "+" << h.tmp;
    }

    // Conditions follow a rule only when asked and when there are any.
    pc.tmp_hp = 0;
    u_names_hooks().conds_text = [](const unit_t&) { return Str(u"Prone"); };
    // Checking just the ending keeps this independent of the hit points the loop above left in pc.
    EXPECT_TRUE(u8(mk_u_tip_conds(&pc, ut_conds)).ends_with("<hr>Prone"));
    // The hook still has an answer here, so equality with the plain tooltip proves that the flag
    // decides.
    EXPECT_EQ(mk_u_tip_conds(&pc, 0), mk_u_tip(&pc));
}

TEST_F(UNamesTest, FacesAndTheirTooltips)
{
    const plain_unit_names_t plain;  // the lines below name units without their side colour
    const std::string p = ptr(pc);
    // Arguments after the flags are title, extra attributes and a given tip. A given tip beats the
    // title: the row with title T shows no T. Tips sit between double quotes in the attribute, so
    // quotes inside them have to go or they would end it early.
    const text_row_t rows[] = {
        {"link tooltip, label below", mk_u_face(pc, 48, uf_la_bot),
         "<ico48='misc/spr_0_pc' bdr=ico/u_face_bdr_48 t=&u:" + p + " la=b>"},
        {"no tooltip, label above wins", mk_u_face(pc, 24, uf_no_tip | uf_la_top | uf_la_bot, Str(), Str(u"da=f")),
         "<ico24='misc/spr_0_pc' bdr=ico/u_face_bdr_24 la=t da=f>"},
        {"given tip", mk_u_face(pc, 32, 0, Str(u"T"), Str(), Str(u"$x_nd")),
         "<ico32='misc/spr_0_pc' bdr=ico/u_face_bdr_32 t=\"$x_nd\">"},
        {"given tip loses its double quotes", mk_u_face(pc, 32, 0, Str(), Str(), Str(u"<t=\"a\">b</t>")),
         "<ico32='misc/spr_0_pc' bdr=ico/u_face_bdr_32 t=\"<t=a>b</t>\">"},
        {"size from flags", mk_u_face_fl(pc, 0x80100), "<ico24='misc/spr_0_pc' bdr=ico/u_face_bdr_24>"},
        {"default size 32", mk_u_face_fl(pc, uf_no_tip), "<ico32='misc/spr_0_pc' bdr=ico/u_face_bdr_32>"},
        {"face icon with ground and border", mk_face_ico(Str(u"faces/a"), 256, fi_bg | fi_bdr, Str(u"da=f")),
         "<ico256='faces/a' uh bg=ico/u_face_bg_256 bdr=ico/u_face_bdr_256 da=f>"},
        {"face icon plain", mk_face_ico(Str(u"faces/a"), 16, 0), "<ico16='faces/a' uh>"},
        {"free place, quotes of its name dropped", mk_free_face(64),
         "<ico64=ico/u_face_free bdr=ico/u_face_bdr_64 t=\"Free place\">"},
    };
    for (const auto& r : rows) EXPECT_EQ(u8(r.got), r.want) << r.what;

    // A title makes a heading over the unit's tooltip, without the tooltip's double quotes.
    pc.name = Str(u"Ada \"the Red\"");
    const Str titled = mk_u_face(pc, 32, 0, Str(u"Leader"));
    // Two kinds of quotes meet here: those in the name become the look-alike U+201D and survive,
    // while plain double quotes of the tooltip's mark-up are dropped because the whole text stands
    // inside t="...".
    EXPECT_EQ(u8(titled), "<ico32='misc/spr_0_pc' bdr=ico/u_face_bdr_32 t=\"<f=b+ c=y hr=b>Leader</f><b>Ada "
                          "\xE2\x80\x9Dthe Red\xE2\x80\x9D (<c=#ffee9911>12</c><c=a>/</c><c=w>20</c>)</b>\n[lv 0]\">");
    EXPECT_TRUE(mtxt_check(titled).ok) << mtxt_check(titled).why;

    // The business screens colour the border for one call.
    u_face_bdr_c = Str(u"#f00");
    // The bdr_c attribute appears just when the global colour is set; the rows above, built while
    // it was empty, have none.
    EXPECT_EQ(u8(mk_u_face(pc, 16, uf_no_tip)), "<ico16='misc/spr_0_pc' bdr=ico/u_face_bdr_16 bdr_c=#f00>");
}

TEST_F(UNamesTest, SizeRankAndTypeMarks)
{
    struct row_t {
        const char* what;
        int32_t size, rank;
        const char* want;
    };
    // Size 5 and ranks 0 and 1 count as ordinary and give no mark, and size 0 is treated as unset.
    // Size comes before rank when both show.
    const row_t rows[] = {
        {"ordinary size and rank: nothing", 5, 1, ""},
        {"size 0 and rank 0: nothing", 0, 0, ""},
        {"large elite", 6, 2, "<ico=ico/u_sz_6 t=#usize_6_ind><ico=ico/urank_2 t=#urank_2_ind>"},
        {"tiny", 3, 1, "<ico=ico/u_sz_3 t=#usize_3_ind>"},
    };
    for (const auto& r : rows) {
        pc.drv[drv_sz] = r.size;
        // A fresh string for each row, because the builder writes into the string it is given.
        Str s;
        pc.rank = r.rank;
        mk_u_size_icons(pc, s, false);
        EXPECT_EQ(u8(s), r.want) << r.what;
    }
    pc.drv[drv_sz] = 5;
    pc.rank = 1;
    struct vis_t {
        int32_t pwr;
        const char* want;
    };
    // The two low-light powers share one picture and differ in the tooltip.
    const vis_t vis[] = {
        {fid::pwr_dv_12, "<ico=ico/vis_0 t=$s_darkvision_nd>"},
        {fid::pwr_low_light, "<ico=ico/vis_2 t=$s_low_light_vision_nd>"},
        {fid::pwr_low_light_2, "<ico=ico/vis_2 t=$s_low_lit_vis_4_nd>"},
    };
    for (const auto& v : vis) {
        // A new unit for each power, so that powers do not pile up; size 5 keeps the size mark out
        // of the expected text.
        unit_t u;
        u.drv[drv_sz] = 5;
        u.pwrs.add(v.pwr, false);
        Str s;
        mk_u_size_icons(u, s, true);
        EXPECT_EQ(u8(s), v.want) << v.pwr;
        s = Str();
        mk_u_size_icons(u, s, false);
        EXPECT_EQ(u8(s), "") << "no vision icons unless asked";
    }
    // The blank belongs to the rank text: with no text to show, it is left out too.
    EXPECT_EQ(u8(mk_urank(1, ur_blank)), "");
    EXPECT_EQ(u8(mk_u_sub_tps({})), "");
    EXPECT_EQ(u8(mk_cls_lv(4, 7)), "<ico=ico/lv><b>7</b>\t<ico=clss/cls_4>");
    EXPECT_EQ(u8(mk_bold_int(-2)), "<b>-2</b>");
    EXPECT_EQ(u8(mk_ico24_path(Str(u"x/y"))), "<ico24=x/y>");
    // Sides outside the table are accepted: 7 and -1 both give the colour that side 0 has in the
    // name rows.
    EXPECT_EQ(side_color(7), side_color(0));
    EXPECT_EQ(side_color(2), 0xff66ee99u);
    EXPECT_EQ(side_color(-1), 0xff3399eeu);
    // A null unit is a valid question here and gets false.
    EXPECT_FALSE(u_is_real(nullptr));
    EXPECT_TRUE(u_is_real(&pc));
}

TEST_F(UNamesTest, RankTypeAndSubTypeLinks)
{
    ASSERT_TRUE(run("uranks = { [2] = { n = 'Elite' } }\n"
                    "u_tps = { [3] = { k = 'ut_giant', n = 'Giant' } }\n"
                    "u_sub_tps_text = { [1] = { n = 'Fire' }, [3] = { n = 'Air' } }\n"));
    // New tables must be in Lua before these calls. Types and sub-types have their own load calls;
    // for ranks the reset is enough for the rows below to find Elite.
    uranks_reset();
    load_u_tps();
    load_u_sub_tps_text();
    // Sub-types are joined with a comma and blank between entries, so {1, 3} has one separator and
    // {3} none.
    const text_row_t rows[] = {
        {"elite with a leading blank", mk_urank(2, ur_blank), " <c=#ffffa500 t=#urank_2_ind>Elite</c>"},
        {"elite", mk_urank(2, 0), "<c=#ffffa500 t=#urank_2_ind>Elite</c>"},
        {"type link", mk_u_tp(3), "<t=#utp_3_nd tk=utp_3 tw=-800>Giant</t>"},
        {"sub-types, the last separator dropped", mk_u_sub_tps({1, 3}),
         "<t=#ust_1_nd tk=ust_1>Fire</t>, <t=#ust_3_nd tk=ust_3>Air</t>"},
        {"one sub-type", mk_u_sub_tps({3}), "<t=#ust_3_nd tk=ust_3>Air</t>"},
    };
    for (const auto& r : rows) EXPECT_EQ(u8(r.got), r.want) << r.what;
    // Drops the ranks made from this test's table, so that later tests do not find Elite.
    uranks_reset();
    clss_reset();
}

TEST_F(UNamesTest, NamesFromSavesStayText)
{
    // Each hostile name: the texts that carry it parse, and it shows as written (braces and double
    // quotes as look-alikes).
    const char* names[] = {"<b>x", "a>b", "\"q\"", "'s", "{a|b}", "{u=k}", "/* c", "</c></t>", "<<", "x<", "[[y]]"};
    for (const char* n : names) {
        pc.name = S(n);
        // The imp's tooltip carries both its own and its summoner's name, so one text tests the
        // hostile name in two places.
        imp.name = S(n);
        // The face gets the raw name as its title too, which puts it inside a quoted attribute,
        // the strictest place for quotes.
        for (const Str& t : {mk_u_name(pc, un_bold | un_lv), mk_u_link(pc), mk_u_tip(&imp), mk_u_face(imp, 32, 0, S(n)),
                             pc.disp_name()}) {
            const mtxt_check_t c = mtxt_check(t);
            EXPECT_TRUE(c.ok) << n << ": " << c.why << " in " << u8(t);
        }
        // Braces and double quotes are replaced, so they can be searched for. A < is doubled
        // instead, which is why its absence is not tested.
        const Str e = u_name_esc(S(n));
        EXPECT_EQ(e.view().find(u'{'), std::u16string_view::npos) << n;
        EXPECT_EQ(e.view().find(u'"'), std::u16string_view::npos) << n;
    }
    // One name with each rule: < doubled, braces to parentheses, both quotes to U+201D, and an
    // empty z element splitting the slash from the star. The expected literal is cut before d
    // because a hex escape would otherwise swallow that letter as another digit.
    EXPECT_EQ(u8(u_name_esc(S("a<b {c} \"d\" /*"))), "a<<b (c) \xE2\x80\x9D" "d\xE2\x80\x9D /<z></z>*");
}

}  // namespace
