// Loads, weapon groups, attack kinds, range and area texts, the turn budget and ability texts.
#include <gtest/gtest.h>

#include <tuple>

#include "rules/rec_ptrs.h"
#include "rules/vocab.h"
#include "rules_fixture.h"

namespace {

// Pins the fixed vocabulary the rules look up by number, the texts built from ranges and areas,
// and the small state machine that pays for actions in a turn. Keys and numbers belong to the
// program while names come from script tables, so the lookups are tested both with those tables
// and with them missing or malformed. Lookups outside the known ids must give a fallback record,
// which is compared by address. The last two tests need no script: one steps a budget through its
// transitions, the other checks pointer lists into record arrays.
class VocabTest : public RulesTextTest {};

TEST_F(VocabTest, LoadTypes)
{
    struct row_t {
        const char* k;
        int32_t max_dex, chk_pen, spd;
        uint32_t clr;
        const char* name;
    };
    // Row 0 is the fallback record, with neither key nor name. From light to overloaded, the
    // dexterity limit, check penalty and speed value never rise.
    const row_t rows[5] = {
        {"", 1000000000, 0, 0, 0xffffffff, ""},
        {"load_light", 1000000000, 0, 0, 0xff808080, "Light load"},
        {"load_medium", 3, -2, -1, 0xffeedd33, "Medium load"},
        {"load_heavy", 1, -4, -2, 0xffee9911, "Heavy load"},
        {"load_over", 0, -10, -1000000000, 0xffee3366, "Overloaded"},
    };
    for (int32_t i = 0; i < 5; ++i) {
        const load_type_t& l = load_type_by_id(i);
        EXPECT_EQ(u8(l.k), rows[i].k) << i;
        // Compares the four numbers at once; extra has no column in the table because it must be 0
        // for all five records.
        EXPECT_EQ(std::tie(l.max_dex, l.chk_pen, l.spd, l.extra), std::make_tuple(rows[i].max_dex, rows[i].chk_pen, rows[i].spd, 0))
            << i;
        EXPECT_EQ(l.clr, rows[i].clr) << i;
        EXPECT_EQ(u8(l.n), rows[i].name) << i;
    }
    // Comparing addresses proves that ids just past either end give record 0 itself, not an equal
    // copy.
    EXPECT_EQ(&load_type_by_id(5), &load_type_by_id(0));
    EXPECT_EQ(&load_type_by_id(-1), &load_type_by_id(0));
    EXPECT_EQ(load_type_by_id(-1).clr, 0xffffffffu);
}

TEST_F(VocabTest, WeaponGroupsAndAttackKinds)
{
    const char* grps[14] = {"", "lb", "hb", "axe", "pick", "hmr", "mace", "stf", "fla", "spr", "bow", "bowx", "thr", "una"};
    for (int32_t i = 0; i < 14; ++i) EXPECT_EQ(u8(wpn_grp_by_id(i).k), grps[i]) << i;
    EXPECT_EQ(u8(wpn_grp_by_id(11).n), "Crossbows");
    EXPECT_EQ(&wpn_grp_by_id(14), &wpn_grp_by_id(0));
    EXPECT_EQ(&wpn_grp_by_id(-2), &wpn_grp_by_id(0));

    const char* atks[12] = {"atk_0",  "atk_mle", "atk_rng", "atk_tm",  "atk_tr",   "atk_spl",
                            "atk_cm", "atk_turn", "atk_in", "atk_blf", "atk_heal", "atk_sp"};
    for (int32_t i = 0; i < 12; ++i) {
        EXPECT_EQ(u8(atk_kind_info(i).k), atks[i]) << i;
        EXPECT_FALSE(atk_kind_info(i).n.empty()) << i;
    }
    EXPECT_EQ(u8(atk_kind_info(4).n), "Ranged touch");
    // Attack kind 0 is a real record with a name, so ids out of range cannot fall back to it as
    // loads and weapon groups do. They share a separate empty record instead.
    const text2_t& none = atk_kind_info(12);
    EXPECT_TRUE(none.k.empty() && none.n.empty());
    EXPECT_EQ(&atk_kind_info(-1), &none);
    EXPECT_NE(&none, &atk_kind_info(0));
}

// The code's attack-kind names stand for the numbers that actions and saves store: each name finds
// the vocabulary record of its kind.
TEST_F(VocabTest, AttackKindNamesKeepTheStoredNumbers)
{
    const struct {
        int32_t kind;
        const char* key;
    } rows[] = {{atk_kind::none, "atk_0"},        {atk_kind::melee, "atk_mle"},        {atk_kind::ranged, "atk_rng"},
                {atk_kind::melee_touch, "atk_tm"}, {atk_kind::ranged_touch, "atk_tr"}, {atk_kind::spell, "atk_spl"},
                {atk_kind::manoeuvre, "atk_cm"},   {atk_kind::turning, "atk_turn"},    {atk_kind::intimidation, "atk_in"},
                {atk_kind::feint, "atk_blf"},      {atk_kind::heal, "atk_heal"},       {atk_kind::special, "atk_sp"}};
    for (const auto& r : rows) EXPECT_EQ(u8(atk_kind_info(r.kind).k), r.key) << r.kind;
}

TEST_F(VocabTest, MissingTextTablesLeaveKeysAndEmptyNames)
{
    // Three kinds of damage: a table that is absent, one whose record carries a foreign key, and a
    // number where a table belongs. Only names may be affected.
    ASSERT_TRUE(run("load_types = nil wpn_grps = { [3] = { k = 'other', n = 'Hatchets' }, [99] = {} } atks = 5"));
    // The lookups must be rebuilt from the changed script tables; records read earlier would hide
    // the change.
    rules_tables_reset();
    EXPECT_EQ(u8(load_type_by_id(2).k), "load_medium");
    EXPECT_TRUE(load_type_by_id(2).n.empty());
    EXPECT_EQ(u8(wpn_grp_by_id(3).k), "axe");  // keys are the program's own
    EXPECT_EQ(u8(wpn_grp_by_id(3).n), "Hatchets");
    EXPECT_EQ(u8(atk_kind_info(1).k), "atk_mle");
    EXPECT_TRUE(atk_kind_info(1).n.empty());
}

TEST_F(VocabTest, RangeAndAreaTexts)
{
    const Str sq = t(u"square");
    struct case_t {
        int32_t v;
        Str want;
    };
    // Only -12 and -1 have a meaning below zero, so -3 is printed as a plain count. 4, 8 and 12
    // get a band name as well as the count, and 63 is the last count before the whole battlefield
    // takes over at 64.
    const case_t rngs[] = {
        {-12, t(u"mov_spd")},
        {-1, t(u"wpn_rng")},
        {0, t(u"s_self")},
        {1, t(u"touch")},
        {4, str_fmt(u"%s (4 %s)", t(u"close_rng"), sq)},
        {8, str_fmt(u"%s (8 %s)", t(u"medium_rng"), sq)},
        {12, str_fmt(u"%s (12 %s)", t(u"long_rng"), sq)},
        {6, str_fmt(u"6 %s", sq)},
        {63, str_fmt(u"63 %s", sq)},
        {-3, str_fmt(u"-3 %s", sq)},
        {64, t(u"s_whole_bf")},
        {1000000, t(u"s_whole_bf")},
    };
    for (const case_t& c : rngs) EXPECT_EQ(u8(rng_text(c.v)), u8(c.want)) << c.v;
    // Two texts held at once stay apart.
    Str a = rng_text(6), b = rng_text(7);
    // Read only after both calls, so a buffer shared between them would show 7 here.
    EXPECT_EQ(u8(a), u8(str_fmt(u"6 %s", sq)));
    EXPECT_EQ(u8(b), u8(str_fmt(u"7 %s", sq)));

    const Str area = t(u"area");
    // Codes 0 to -7 have fixed texts; other values give a side of 2v+1, so 2 gives 5 and -8 gives
    // -15. The largest int32 must give 4294967295, which needs arithmetic wider than 32 signed
    // bits.
    const case_t areas[] = {
        {0, t(u"single_tgt")}, {-1, t(u"burst")}, {-2, t(u"spray")},  {-3, t(u"line")},
        {-4, t(u"s_whole_bf")}, {-5, t(u"tgts2")}, {-6, t(u"tgts3")}, {-7, t(u"s_link_cl_3")},
        {2, str_fmt(u"5x5 %s", area)}, {1, str_fmt(u"3x3 %s", area)}, {-8, str_fmt(u"-15x-15 %s", area)},
        {2147483647, str_fmt(u"4294967295x4294967295 %s", area)},
    };
    for (const case_t& c : areas) EXPECT_EQ(u8(area_text(c.v)), u8(c.want)) << c.v;
    Str x = area_text(1), y = area_text(3);
    EXPECT_NE(u8(x), u8(y));
}

TEST_F(VocabTest, AbilityTexts)
{
    const char* names[6] = {"Strength", "Dexterity", "Constitution", "Intelligence", "Wisdom", "Charisma"};
    for (int32_t i = 0; i < 6; ++i) EXPECT_EQ(u8(abi_txt(i).n), names[i]) << i;
    EXPECT_EQ(u8(abi_txt(2).a), "Con");
    EXPECT_EQ(&abi_txt(6), &none_text());
    EXPECT_EQ(&abi_txt(-1), &none_text());
}

TEST(ActBudget, Transitions)
{
    struct case_t {
        int32_t kind, before, after;
        bool ok;
    };
    // Kind 2 moves the budget 4 to 3, then 3 or 2 to 1. Kind 3 moves 4 to 2 or 3 to 1, and kind 4
    // needs a full 4. The other kinds tried succeed at no cost. A refusal leaves the budget as it
    // was, also for the odd budgets 0 and 7.
    const case_t cases[] = {
        {2, 4, 3, true},  {2, 3, 1, true},  {2, 2, 1, true},  {2, 1, 1, false}, {3, 4, 2, true},
        {3, 3, 1, true},  {3, 2, 2, false}, {3, 1, 1, false}, {4, 4, 1, true},  {4, 3, 3, false},
        {4, 2, 2, false}, {4, 1, 1, false}, {1, 1, 1, true},  {0, 4, 4, true},  {5, 2, 2, true},
        {-1, 3, 3, true}, {2, 0, 0, false}, {3, 7, 7, false},
    };
    for (const case_t& c : cases) {
        // The call changes its first argument in place, so each row works on a copy.
        int32_t b = c.before;
        EXPECT_EQ(act_budget_spend(b, c.kind), c.ok) << "kind " << c.kind << " from " << c.before;
        EXPECT_EQ(b, c.after) << "kind " << c.kind << " from " << c.before;
    }
    // A turn: a kind-3 action leaves one kind-2 action and nothing else.
    int32_t b = 4;
    // The budget goes 4 to 2, stays there through two refusals, then falls to 1, where kind 2 is
    // refused but the free kind 7 still passes.
    EXPECT_TRUE(act_budget_spend(b, 3));
    EXPECT_FALSE(act_budget_spend(b, 3));
    EXPECT_FALSE(act_budget_spend(b, 4));
    EXPECT_TRUE(act_budget_spend(b, 2));
    EXPECT_FALSE(act_budget_spend(b, 2));
    EXPECT_TRUE(act_budget_spend(b, 7));
    // A kind-2 action leaves room for one more of kind 2 or 3.
    for (int32_t next : {2, 3}) {
        // The first action leaves 3, from which kinds 2 and 3 both end at 1.
        b = 4;
        EXPECT_TRUE(act_budget_spend(b, 2));
        EXPECT_TRUE(act_budget_spend(b, next)) << next;
        EXPECT_EQ(b, 1);
    }
}

TEST(TextRecPtrs, ListsEveryRecordInOrder)
{
    text2_t recs[14];
    for (size_t n : {size_t(4), size_t(5), size_t(14)}) {
        // The list points into the caller's array and covers just the first n records, so the
        // array must outlive it.
        std::vector<text2_t*> p = text_rec_ptrs(recs, n);
        ASSERT_EQ(p.size(), n);
        for (size_t i = 0; i < n; ++i) EXPECT_EQ(p[i], &recs[i]);
    }
    load_type_t loads[5];
    std::vector<text2_t*> lp = text_rec_ptrs(loads, 5);
    // load_type_t is larger than its text2_t base, so stepping by the size of the base would miss
    // the records after the first; index 4 shows the largest drift.
    EXPECT_EQ(lp[4], static_cast<text2_t*>(&loads[4]));
}

}  // namespace
