// The unit row's pieces and the forum texts of a unit and of the player party, over the bundled
// rules with small hand-made units and fixture powers.
#include <gtest/gtest.h>

#include <string>

#include "base/str_test_util.h"
#include "items/itm2.h"
#include "base/txt.h"
#include "rules/mon.h"
#include "rules/pwr.h"
#include "sheets/u_row.h"
#include "support/bundled_rules_test.h"
#include "support/bundled_item_rules.h"
#include "units/party/u_pty.h"
#include "units/record/u_unit.h"
#include "units/stats/u_stat_q.h"
#include "units/u_hooks.h"

namespace u_row_test {

// Renders hand-made units through mk_u_row and the forum-text builders and compares the UTF-8
// result with expected text, either whole or as ordered fragments. The fixture loads the item
// rules, registers five powers and empties the player party; the tests then make units with pc and
// give them powers and items. Links in the row carry the unit's address, so expected strings are
// built at run time from the live object. Party, item rules and hooks outlive a test, so the
// fixture clears or restores them afterwards.
std::string s8(const Str& s) { return u8(s); }

// The text depends on where the unit lives, so it must come from the very object handed to
// mk_u_row; a copy would give another address.
std::string ptr(const unit_t& u) { return s8(str_fmt(u"%p", static_cast<const void*>(&u))); }

// Fixture powers: 3901 a feat, 3902 a feat whose chain starts at 3901, 3903 a hidden feat,
// 3904 and 3905 spells.
constexpr int32_t feat_a = 3901, feat_b = 3902, feat_hid = 3903, spl_a = 3904, spl_b = 3905;

class URowTest : public BundledRulesTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first because the item rules and the fixture powers are laid over
        // the bundled rules.
        BundledRulesTest::SetUp();
        bundled_item_rules_load();
        saved_unit_ = unit_hooks();
        fixture_pwr(feat_a, u"Power Attack", 8, 0);
        // Naming feat_a as the key feat makes a chain of two: the feat block indents Cleave by
        // four spaces when the unit has 3901 too.
        fixture_pwr(feat_b, u"Cleave", 8, feat_a);
        // Bit 8 puts a power among the feats and 0x80 hides its name but not its count, so the
        // block can say "Feats (3)" above two names.
        fixture_pwr(feat_hid, u"Secret", 8 | 0x80, 0);
        fixture_pwr(spl_a, u"Spark", 16, 0);
        fixture_pwr(spl_b, u"Ward [b]", 16, 0);
        plyr_pty().clear();
    }
    void TearDown() override
    {
        // A test may leave members, gold and bag stacks in the shared party; they go before the
        // hooks and rules are put back.
        plyr_pty().clear();
        unit_hooks() = saved_unit_;
        bundled_item_rules_reset();
        BundledRulesTest::TearDown();
    }
    // ASSERT_NE needs a function returning void and leaves just this helper when it fails, so
    // SetUp would carry on with the next power.
    static void fixture_pwr(int32_t id, const char16_t* name, uint32_t flags, int32_t key_req)
    {
        Pwr* p = pwr_new(id, false);
        ASSERT_NE(p, nullptr);
        p->id = id;
        p->k = Str(u"fx");
        p->n = Str(name);
        p->flags = flags;
        // Zero stands for "no key feat" and leaves the field as pwr_new made it.
        if (key_req) p->key_req = key_req;
    }
    // A level-3 character of race 2 and class 1 with abilities 14/12/13/10/8/-.
    static std::unique_ptr<unit_t> pc(const char16_t* name)
    {
        auto u = std::make_unique<unit_t>();
        u->kind = 2;
        u->name = Str(name);
        u->race = 2;
        u->cls = 1;
        u->lv = 3;
        const int32_t abis[6] = {14, 12, 13, 10, 8, 0};
        // The scores go straight into the derived values, so the tests need no recalculation of
        // the unit.
        for (int32_t i = 0; i < 6; ++i) u->drv[static_cast<size_t>(drv_abi + i)] = abis[i];
        // Marks the sixth ability as absent, which is why the forum text ends in "-" instead of 0.
        u->drv[drv_abi_none + 5] = 1;
        return u;
    }

    // Copied before the test and written back in TearDown, so hook changes do not reach other
    // tests.
    unit_hooks_t saved_unit_;
};

// Kukri (30) and arrows (166) of the bundled items.
constexpr int32_t kukri = 30, arrows = 166;

// Pieces in order: each found after the one before; the failure names the first one missing.
void expect_in_order(const std::string& row, const std::vector<std::string>& pieces)
{
    size_t at = 0;
    for (const std::string& p : pieces) {
        const size_t f = row.find(p, at);
        ASSERT_NE(f, std::string::npos) << "missing after " << at << ": " << p << "\nin " << row;
        // Searching goes on after the end of the match, so pieces cannot overlap and a fragment
        // listed twice must occur twice.
        at = f + p.size();
    }
}

TEST_F(URowTest, RowPiecesInOrder)
{
    auto a = pc(u"Ada");
    const std::string p = ptr(*a);
    const std::string row = s8(mk_u_row(*a));
    EXPECT_EQ(row.rfind("<t=&u_xs:" + p + " tw=320><ico24=", 0), 0u) << "a character has no description place: " << row;
    // Cuts the row after the tag that holds the face, so tooltips further right cannot trip the
    // next check. The unit link in front does not match " t=" because it starts with "<t=".
    const std::string face = row.substr(0, row.find('>', row.find("<ico24=")) + 1);
    EXPECT_EQ(face.find(" t="), std::string::npos) << "the face carries no tooltip of its own: " << face;
    std::vector<std::string> pieces{"<c=fc_bb><f=#7>Ada</f></c></t>", "<x=150><ico=ico/lv t=$s_pc_lv_nd tk=lv>", " <t=#cls_1_inb",
                                    " <ico=ico/spd", " <ico=ico/hp", "<x=340><ico=ico/abis t=$s_abis_ind tk=abis><t=&u_abi:"};
    for (int i = 1; i <= 4; ++i) {
        const std::string n = std::to_string(i);
        // The first defence starts at x=550 and the others follow the closing tag of the one
        // before: i = 2 gives "</t><ico=ico/def_2 t=#def_2_ind><t=&u_def:", the address and ":2>".
        pieces.push_back((i == 1 ? "<x=550>" : "</t>") + std::string("<ico=ico/def_") + n + " t=#def_" + n +
                         "_ind><t=&u_def:" + p + ":" + n + ">");
    }
    std::string secs = "</t><x=740>";
    // The seven icons are joined into one piece, so nothing may stand between them and their order
    // is fixed.
    for (const char* sec : {"abis", "sacts", "traits", "eqpts", "dtls", "skls", "feats"})
        secs += std::string("<ico=ico/") + sec + " t=&u_" + sec + ":" + p + ">";
    pieces.push_back(secs + "<r>");
    expect_in_order(row, pieces);
    EXPECT_TRUE(row.ends_with("</r>")) << row;

    // A monster: the description icon when its record has a description key, else a 16-pixel
    // indent; its name in "tw".
    int32_t with_desc = 0, without = 0;
    for (int32_t id : mon_ids) {
        if (!with_desc && !mon_by_id(id).dk.empty()) with_desc = id;
        if (!without && mon_by_id(id).dk.empty()) without = id;
    }
    for (int32_t id : {with_desc, without}) {
        // Zero means that no bundled monster of that sort was found, so that case is skipped.
        if (!id) continue;
        unit_t m;
        m.kind = 1;
        m.mon = id;
        m.name = Str(u"Brute");
        const std::string r = s8(mk_u_row(m));
        const std::string lead = id == with_desc ? "<ico=ico/desc t=#mon_desc_" + std::to_string(id) + "_ind tw=-1024>" : "<dx=16>";
        EXPECT_EQ(r.rfind(lead + "<t=&u_xs:" + ptr(m) + " tw=320>", 0), 0u) << id << ": " << r;
        EXPECT_NE(r.find("<c=tw><f=#7>Brute</f></c></t>"), std::string::npos) << r;
    }
    // Without this check, data with no monsters would skip both cases and still pass.
    EXPECT_TRUE(with_desc != 0 || without != 0) << "the bundled data has monsters";
}

TEST_F(URowTest, PartyOfTwoAsForumText)
{
    auto a = pc(u"Ada");
    for (int32_t id : {feat_a, feat_b, feat_hid, spl_a, spl_b}) a->pwrs.add(id, false);
    a->eqpts.itm_at(0).set(kukri, 1);
    a->eqpts.itm_at(3).set(arrows, 20);
    auto b = pc(u"Bo [b]x]");
    // Plain pointers for the builder; a and b keep ownership until they are released into the
    // party below.
    const std::vector<unit_t*> two{a.get(), b.get()};
    // Square brackets in a name would read as forum tags, so they come out round: "Bo [b]x]"
    // becomes "Bo (b)x)".
    const std::string line_a = "[b]Ada:[/b] lv3 Half-Elf Warrior", line_b = "[b]Bo (b)x):[/b] lv3 Half-Elf Warrior";
    const std::string sheet_a = "[h1][b]Ada[/b][/h1]\nlv3 Half-Elf Warrior\n\n"
                                "[b]Abilities:[/b] 14/12/13/10/8/-\n\n"
                                "[b]Feats (3):[/b]\n[code]Power Attack\n    Cleave[/code]\n\n"
                                "[b]Spells (2):[/b]\n[code]Spark\nWard (b)[/code]\n\n"
                                "[b]Equipment (2):[/b]\n[code]Kukri\nArrows x20[/code]";
    // Without feats, spells and items the blocks vanish but blank lines remain: four line breaks
    // follow the abilities.
    const std::string sheet_b = "[h1][b]Bo (b)x)[/b][/h1]\nlv3 Half-Elf Warrior\n\n"
                                "[b]Abilities:[/b] 14/12/13/10/8/-\n\n\n\n";
    EXPECT_EQ(s8(mk_pty_forum(two)), "[b]Characters (2):[/b]\n[code]" + line_a + "\n" + line_b + "[/code]\n\n\n" +
                                         sheet_a + "\n\n\n" + sheet_b);
    EXPECT_EQ(s8(mk_u_forum(*b)), sheet_b) << "no items: the feats place and its separator end it";

    // The player party: the assets header over bag and equipment, the bag block only with items.
    plyr_pty().name = Str(u"Red [i]Band");
    plyr_pty().gold = 1234.0;
    // The party now holds the raw pointers and a and b are null, so the units can no longer be
    // reached through them.
    plyr_pty().members = {a.release(), b.release()};
    // The value of one piece is multiplied by the stack's count, while the header counts stacks:
    // one kukri and 20 arrows are "2 items".
    const double value = itm2_t(kukri, 1).value() + 20 * itm2_t(arrows, 20).value();
    const std::string head = "[h1][b]Red (i)Band[/b][/h1]\nAssets: " + s8(num_to_str(1234.0, 16)) + " Gold, 2 items (total value: " +
                             s8(num_to_str(value, 16)) + " Gold)\n\n";
    Str t;
    pty_forum_text(t);
    const std::string list = "[b]Characters (2):[/b]\n[code]" + line_a + "\n" + line_b + "[/code]";
    EXPECT_EQ(s8(t), head + list + "\n\n\n" + sheet_a + "\n\n\n" + sheet_b) << "an empty bag has no block";

    // Slots 4 and 9 leave gaps in the bag; the expected list skips them and keeps slot order.
    plyr_pty().bag[4].set(arrows, 1);
    plyr_pty().bag[9].set(kukri, 3);
    const double more = value + itm2_t(arrows, 1).value() + 3 * itm2_t(kukri, 3).value();
    // Starts the second text from an empty string, so the comparison covers one call.
    t = Str();
    pty_forum_text(t);
    const std::string head2 = "[h1][b]Red (i)Band[/b][/h1]\nAssets: " + s8(num_to_str(1234.0, 16)) + " Gold, 4 items (total value: " +
                              s8(num_to_str(more, 16)) + " Gold)\n\n";
    EXPECT_EQ(s8(t), head2 + list + "\n\n[b]Party bag (2):[/b]\n[code]Arrows\nKukri x3[/code]\n\n\n" + sheet_a +
                         "\n\n\n" + sheet_b)
        << "a stack of one has no count";
}

TEST_F(URowTest, FeatBlockCountsHiddenFeatsAndIndentsChains)
{
    auto a = pc(u"Ada");
    Str none;
    u_feats_forum_text(none, *a);
    u_spls_forum_text(none, *a);
    EXPECT_TRUE(none.empty()) << "no feats, no spells: no blocks";
    // The feats are added out of order: feat_a comes last, yet the final text lists it first
    // because it heads the chain.
    a->pwrs.add(feat_hid, false);
    a->pwrs.add(feat_b, false);
    Str t;
    u_feats_forum_text(t, *a);
    EXPECT_EQ(s8(t), "[b]Feats (2):[/b]\n[code]Cleave[/code]") << "no indent without the chain's key feat";
    a->pwrs.add(feat_a, false);
    t = Str();
    u_feats_forum_text(t, *a);
    EXPECT_EQ(s8(t), "[b]Feats (3):[/b]\n[code]Power Attack\n    Cleave[/code]");
}

}  // namespace u_row_test
