// Battle statistics: the row table, the counting rules for sides and minions, the battle's end,
// the saved sections and the hooks that the battle rules call.
#include "battle_ui/btl_stats.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "base/kv_doc.h"
#include "base/utf.h"
#include "battle/field/btl_move.h"
#include "battle/orders/btl_act_ctx.h"
#include "battle/resolve/btl_dmg.h"
#include "battle/resolve/btl_hit.h"
#include "battle/resolve/btl_roll.h"
#include "battle_ui/btl_opts.h"
#include "rules/fixed_ids.h"
#include "support/bundled_rules_test.h"
#include "support/hook_census_gen.h"
#include "units/combat/u_dmg.h"

namespace btl_stats_test {

using rows_t = std::vector<std::pair<int32_t, int64_t>>;

// The block's non-zero rows, in order.
rows_t nonzero(const std::array<int64_t, bs_rows>& b)
{
    // An untouched block gives an empty list, so comparing with rows_t{} shows that nothing was
    // counted, and comparing with a list also fails on a row that was counted by mistake.
    rows_t out;
    for (int32_t i = 0; i < bs_rows; ++i)
        if (b[static_cast<size_t>(i)] != 0)
            out.emplace_back(i, b[static_cast<size_t>(i)]);
    return out;
}

// Units and sides carry two blocks of rows: block 0 adds up over battles, block 1 holds one battle
// and is emptied when the next begins. The side totals and bs_cfg are global, so the fixture
// resets both around each case.
class BtlStatsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        btl_stats_sides_clear();
        // The cases that call btl_move_hooks().stat or btl_dmg_hooks().stats_dmg need this
        // binding; the others call the counting functions directly.
        btl_stats_bind();
    }
    void TearDown() override
    {
        // set_bit changes the global mask, so the value from before the case is put back, or a bit
        // switched on here would leak into later cases.
        bs_cfg = cfg_keep;
        btl_stats_sides_clear();
    }
    // Makes a unit owned by the fixture. The vector stores pointers, so references returned
    // earlier stay valid when it grows, and a case may hold several units at once.
    unit_t& unit(int32_t side, int32_t kind, int32_t rank = 1)
    {
        units.push_back(std::make_unique<unit_t>());
        unit_t& u = *units.back();
        u.btl.side = side;
        u.kind = kind;
        u.rank = rank;
        return u;
    }
    // Sets or clears one bit of bs_cfg whatever its state was. The work is done on unsigned
    // values, since shifting into the sign bit of a signed int is best avoided; bit must be 0 to
    // 31.
    static void set_bit(int32_t bit, bool on)
    {
        const uint32_t m = 1u << bit;
        bs_cfg = static_cast<int32_t>(on ? (static_cast<uint32_t>(bs_cfg) | m) : (static_cast<uint32_t>(bs_cfg) & ~m));
    }
    // Builds a damage result. A gross of 0 means "same as net", so dmg(7) has raw 7 and amount 7,
    // while dmg(4, 9) has raw 9 and amount 4. A negative net stands for healing.
    static dmg_res_t dmg(int32_t net, int32_t gross = 0)
    {
        dmg_res_t r;
        r.raw = gross != 0 ? gross : net;
        r.amount = net;
        return r;
    }

    hook_state_guard_t hooks_;
    // Read when the fixture is constructed, before SetUp or the case can change the mask.
    int32_t cfg_keep = bs_cfg;
    std::vector<std::unique_ptr<unit_t>> units;
};

TEST_F(BtlStatsTest, TheRowTableHoldsTheListedKeysLabelsFlagsAndGroups)
{
    struct row_t {
        int32_t id;
        const char* key;
        const char* label;
        int32_t flags;
        int32_t group;
    };
    // A sample of the table, with headings, plain rows and the edges. The ids 0, 126 and -1 expect
    // an empty definition, so btl_stat_def has to accept an id that has no row.
    const row_t rows[] = {
        {0, "", "", 0, 0},
        {1, "smry", "s_bs_smry", 1, 10},
        {2, "btls", "s_bs_btls", 52, 0},
        {7, "win_rate", "s_bs_win_rate", 54, 0},
        {14, "dmgs", "s_bs_dmgs", 1, 11},
        {25, "dmgs_othr", "s_bs_othr_srcs", 8, 0},
        {37, "maxs", "s_bs_maxs", 57, 12},
        {60, "acts", "s_bs_acts", 9, 13},
        {75, "acts_othr", "s_bs_othr_act", 8, 0},
        {77, "atks", "s_bs_atks", 9, 14},
        {87, "hits", "s_bs_hits", 9, 15},
        {97, "pcts", "s_bs_pcts", 49, 16},
        {106, "pcts_atked", "s_bs_atked", 2, 0},
        {107, "tgrs", "s_bs_tgrs", 9, 17},
        {113, "atk_back", "s_bs_unatk", 8, 0},
        {121, "def_arr", "s_bs_def_arr", 8, 0},
        {125, "be_ko", "s_bs_be_ko", 8, 0},
        {126, "", "", 0, 0},
        {-1, "", "", 0, 0},
    };
    for (const row_t& r : rows) {
        const btl_stat_def_t& d = btl_stat_def(r.id);
        EXPECT_STREQ(d.key, r.key) << r.id;
        EXPECT_STREQ(d.label, r.label) << r.id;
        EXPECT_EQ(d.flags, r.flags) << r.id;
        EXPECT_EQ(d.group, r.group) << r.id;
        // Rows without a key are not looked up: several ids share the empty key, and an empty key
        // is expected to give -1 just as an unknown one does.
        if (*r.key)
            EXPECT_EQ(btl_stat_row(r.key), r.id);
    }
    EXPECT_EQ(btl_stat_row("nope"), -1);
    EXPECT_EQ(btl_stat_row(""), -1);
}

TEST_F(BtlStatsTest, AFirstBattleWonOrFledWithLossesCountsBattlesAndWinRates)
{
    struct case_t {
        int32_t result;
        rows_t member, pty, enm;
    };
    // Result 2 gives the member a battle (row 2), a win (row 4) and the rate 1 * 100 / 1 = 100
    // (row 7), while the enemies get row 5 instead. Result 3 mirrors this. Result 4 adds row 6 for
    // the party only, and result 5 counts just the battle. A rate of 0 does not appear, because
    // only non-zero rows are listed.
    const case_t cases[] = {
        {2, {{2, 1}, {4, 1}, {7, 100}}, {{2, 1}, {4, 1}, {7, 100}}, {{2, 1}, {5, 1}}},
        {3, {{2, 1}, {5, 1}}, {{2, 1}, {5, 1}}, {{2, 1}, {4, 1}, {7, 100}}},
        {4, {{2, 1}, {6, 1}}, {{2, 1}, {6, 1}}, {{2, 1}}},
        {5, {{2, 1}}, {{2, 1}}, {{2, 1}}},
    };
    for (const case_t& c : cases) {
        // The side totals would otherwise add up from one result to the next; the member needs no
        // clearing because each round makes a new one.
        btl_stats_sides_clear();
        unit_t& m = unit(0, 2);
        btl_stats_begin({&m});
        btl_stats_end(c.result, {&m});
        EXPECT_EQ(nonzero(m.btl_stats[0]), c.member) << c.result;
        // After a single battle the running block and the battle's own block must agree.
        EXPECT_EQ(nonzero(m.btl_stats[1]), c.member) << c.result;
        EXPECT_EQ(nonzero(btl_stats_pty()[0]), c.pty) << c.result;
        EXPECT_EQ(nonzero(btl_stats_enm()[0]), c.enm) << c.result;
    }
}

TEST_F(BtlStatsTest, TheEnemyTotalTakesThePartysTurnsAndANewBattleClearsOnlyThePreviousBlock)
{
    unit_t& m = unit(0, 2);
    unit_t& e = unit(1, 1);
    btl_stats_begin({&m});
    for (int i = 0; i < 3; ++i)
        btl_stats_turn(m);
    btl_stats_turn(e);
    // While the battle runs, each side's own turns are counted in block 1: three for the party,
    // one for the enemy.
    EXPECT_EQ(btl_stats_pty()[1][3], 3);
    EXPECT_EQ(btl_stats_enm()[1][3], 1);
    btl_stats_end(2, {&m});
    EXPECT_EQ(btl_stats_enm()[0][3], 3) << "all battles: the enemies' turns are the party's";
    // The second start empties only block 1, so the three turns stay in block 0. The party's
    // battle count is still 1 afterwards, which shows that a battle is counted when it ends and
    // not when it starts.
    btl_stats_begin({&m});
    EXPECT_EQ(m.btl_stats[1][3], 0);
    EXPECT_EQ(m.btl_stats[0][3], 3);
    EXPECT_EQ(btl_stats_pty()[0][2], 1);
}

TEST_F(BtlStatsTest, ASummonsKillCountsForItsMasterOnlyWithTheMinionDamageBit)
{
    for (const bool on : {false, true}) {
        set_bit(bs_bit_mnn_dmg, on);
        btl_stats_sides_clear();
        unit_t& master = unit(0, 2);
        unit_t& wolf = unit(0, 1);
        // This link is how the kill finds its way from the creature to the master.
        wolf.btl.sum.summoner = &master;
        // Rank 2 is what adds row 10 to the plain kill in row 8.
        unit_t& foe = unit(1, 1, 2);
        btl_order_t o{};
        bs_src_t src;
        src.actor = &wolf;
        src.order = &o;
        btl_stats_dmg(foe, dmg(7), true, src);
        if (!on) {
            EXPECT_EQ(nonzero(wolf.btl_stats[0]), rows_t{});
            EXPECT_EQ(nonzero(master.btl_stats[0]), rows_t{});
            EXPECT_EQ(btl_stats_pty()[0][8], 0);
        } else {
            // The creature: damage of all sources, other sources, the kill of an elite.
            EXPECT_EQ(nonzero(wolf.btl_stats[0]), (rows_t{{8, 1}, {10, 1}, {15, 7}, {25, 7}, {38, 7}, {48, 7}}));
            // The master: its summoned-creature rows, all sources and the kill; no side total.
            EXPECT_EQ(nonzero(master.btl_stats[0]), (rows_t{{8, 1}, {10, 1}, {15, 7}, {23, 7}, {38, 7}, {46, 7}}));
            // Creature and master each book the 7 points, but the side total must hold 7 and not
            // 14; likewise one kill and not two.
            EXPECT_EQ(btl_stats_pty()[0][8], 1);
            EXPECT_EQ(btl_stats_pty()[0][15], 7);
        }
        // With the bit off the kill is not booked for anyone, and the victim's row 13 stays at 0
        // along with it, although its damage taken is still counted.
        EXPECT_EQ(foe.btl_stats[0][13], on ? 1 : 0) << "the victim's death follows the kill";
        EXPECT_EQ(foe.btl_stats[0][36], 7) << "the victim's damage taken always counts";
        EXPECT_EQ(btl_stats_enm()[0][36], 7);
    }
}

TEST_F(BtlStatsTest, DamageIsNetOrGrossHealingStopsAndASourceOutsideAnActionCountsByKind)
{
    unit_t& a = unit(0, 2);
    unit_t& t = unit(1, 1);
    bs_src_t dot;
    dot.src = &a;
    dot.kind = 2;
    // The same hit is booked twice, first net and then gross: 4 + 9 = 13 in the sum rows 15 and
    // 21, and the larger value, 9, in the maximum rows 38 and 44.
    set_bit(bs_bit_gross, false);
    btl_stats_dmg(t, dmg(4, 9), false, dot);
    set_bit(bs_bit_gross, true);
    btl_stats_dmg(t, dmg(4, 9), false, dot);
    EXPECT_EQ(nonzero(a.btl_stats[0]), (rows_t{{15, 13}, {21, 13}, {38, 9}, {44, 9}}));
    bs_src_t bounced;
    bounced.src = &a;
    bounced.kind = 3;
    // A negative amount turns into 5 points of healing: row 34 for the source, rows 35 and 58 for
    // the target. The bounced-damage row 22 must stay at 0 although the source kind is 3.
    btl_stats_dmg(t, dmg(-5), false, bounced);
    EXPECT_EQ(a.btl_stats[0][34], 5) << "healing counts as healing and nothing else";
    EXPECT_EQ(a.btl_stats[0][22], 0);
    EXPECT_EQ(t.btl_stats[0][35], 5);
    EXPECT_EQ(t.btl_stats[0][58], 5);
    // The victim's side is booked net even with the gross bit set: 4 + 4 = 8 taken, and 4 as the
    // largest single hit.
    EXPECT_EQ(nonzero(btl_stats_enm()[0]), (rows_t{{35, 5}, {36, 8}, {58, 5}, {59, 4}}));
    // An empty source has no unit to credit, so only the victim's row moves, from 8 to 14, and the
    // attacker keeps its 13.
    btl_stats_dmg(t, dmg(6), false, bs_src_t{});
    EXPECT_EQ(t.btl_stats[0][36], 14) << "an unattributed change still counts for the victim";
    EXPECT_EQ(a.btl_stats[0][15], 13);
}

// Damage from a source outside an action is booked by its kind: over time 21/44, bounced 22/45,
// anything else 25/48; bounced damage stays bounced when its source is the unit acting.
TEST_F(BtlStatsTest, DamageFromOutsideAnActionIsBookedByItsSourceKind)
{
    struct row_t {
        int32_t kind;
        bool src_acts;  // the source is the acting unit (through the battle's hook)
        rows_t rows;
    };
    const row_t rows[] = {
        {2, false, {{15, 6}, {21, 6}, {38, 6}, {44, 6}}},
        {3, false, {{15, 6}, {22, 6}, {38, 6}, {45, 6}}},
        {0, false, {{15, 6}, {25, 6}, {38, 6}, {48, 6}}},
        {1, false, {{15, 6}, {25, 6}, {38, 6}, {48, 6}}},
        {4, false, {{15, 6}, {25, 6}, {38, 6}, {48, 6}}},
        {3, true, {{15, 6}, {22, 6}, {38, 6}, {45, 6}}},
        {2, true, {{15, 6}, {21, 6}, {38, 6}, {44, 6}}},
    };
    for (const row_t& r : rows) {
        SCOPED_TRACE(testing::Message() << "kind " << r.kind << (r.src_acts ? " acting" : ""));
        btl_stats_sides_clear();
        unit_t& a = unit(0, 2);
        unit_t& t = unit(1, 1);
        if (r.src_acts) {
            btl_order_t o{};
            o.id = 2;
            // The hook takes no source argument, so the source and the running order are passed
            // through globals. They are saved and put back because they would otherwise keep
            // pointing at a unit and a local order that are gone after the case.
            unit_t* const src = dmg_src_u;
            const int32_t kind = dmg_src_kind;
            unit_t* const prog = act_prog_u;
            const btl_order_t* const prog_ord = act_prog_ord;
            dmg_src_u = &a, dmg_src_kind = r.kind;
            act_prog_u = &a, act_prog_ord = &o;
            btl_dmg_hooks().stats_dmg(t, dmg(6), false);
            dmg_src_u = src, dmg_src_kind = kind;
            act_prog_u = prog, act_prog_ord = prog_ord;
        } else {
            // Here the source is handed over directly, with no actor or order set.
            bs_src_t s;
            s.src = &a;
            s.kind = r.kind;
            btl_stats_dmg(t, dmg(6), false, s);
        }
        EXPECT_EQ(nonzero(a.btl_stats[0]), r.rows);
        EXPECT_EQ(nonzero(a.btl_stats[1]), r.rows) << "the previous battle's block too";
        EXPECT_EQ(nonzero(btl_stats_pty()[0]), r.rows) << "and the side's total";
    }
}

TEST_F(BtlStatsTest, MovesAndDeflectionsGoThroughTheMinionRule)
{
    unit_t& pc = unit(0, 2);
    unit_t& mnn = unit(0, 1);
    const auto& stat = btl_move_hooks().stat;
    // Each key is sent once for a character and once for a minion. "step" comes twice and must add
    // up to 2, and "nope" has no row and must be ignored.
    for (const char* key : {"mov", "shift", "step", "step", "def_arr", "nope"}) {
        stat(pc, key);
        stat(mnn, key);
    }
    EXPECT_EQ(nonzero(pc.btl_stats[0]), (rows_t{{118, 1}, {119, 1}, {120, 2}, {121, 1}}));
    EXPECT_EQ(nonzero(btl_stats_pty()[1]), (rows_t{{118, 1}, {119, 1}, {120, 2}, {121, 1}}));
    EXPECT_EQ(nonzero(mnn.btl_stats[0]), rows_t{}) << "bit 25 is off by default";
    // With the bit on, the same call that left the minion's rows empty now counts.
    set_bit(bs_bit_mnn_othr, true);
    stat(mnn, "def_arr");
    EXPECT_EQ(nonzero(mnn.btl_stats[0]), (rows_t{{121, 1}}));
}

TEST_F(BtlStatsTest, RatesSaturateAndAZeroDenominatorGivesZero)
{
    btl_stats_t s{};
    // Multiplying this by 100 does not fit in 64 bits, and neither does the result after dividing
    // by 2, so the rate has to stop at INT64_MAX. Block 1 has 3 over 0 and must give 0. One call
    // fills both blocks.
    s[0][88] = INT64_MAX;
    s[0][78] = 2;
    s[1][88] = 3;
    btl_stat_rate(s, 88, 78, 98);
    EXPECT_EQ(s[0][98], INT64_MAX);
    EXPECT_EQ(s[1][98], 0);
    s[0][88] = 1;
    s[0][78] = 3;
    btl_stat_rate(s, 88, 78, 98);
    // 1 * 100 / 3 is cut down to 33.
    EXPECT_EQ(s[0][98], 33);
}

TEST_F(BtlStatsTest, ThePartyTotalIsRebuiltFromTheMembers)
{
    unit_t& a = unit(0, 2);
    unit_t& b = unit(0, 2);
    a.btl_stats[0][15] = 10;
    b.btl_stats[0][15] = 5;
    a.btl_stats[0][38] = 7;
    b.btl_stats[0][38] = 9;
    a.btl_stats[0][78] = 4;
    a.btl_stats[0][88] = 1;
    b.btl_stats[0][78] = 4;
    b.btl_stats[0][88] = 3;
    // Row 1 is a heading, so this value must not reach the total.
    b.btl_stats[0][1] = 99;
    // A leftover in the total that no member has; the rebuild must start from zero and not add to
    // it.
    btl_stats_pty()[0][120] = 50;
    btl_stats_pty_rebuild({&a, &b});
    // Sums are added (10 + 5 = 15), maximums take the larger value (7 and 9 give 9), and the rate
    // is worked out again from the new sums: 4 * 100 / 8 = 50.
    EXPECT_EQ(nonzero(btl_stats_pty()[0]), (rows_t{{15, 15}, {38, 9}, {78, 8}, {88, 4}, {98, 50}}));
}

TEST_F(BtlStatsTest, SectionsWriteRowKeysAndReadKeysOrOldRowNumbers)
{
    std::array<int64_t, bs_rows> b{};
    b[2] = 3;
    b[4] = 1;
    b[121] = INT64_MAX;
    // A negative value is written too: only zeros are left out.
    b[36] = -1;
    kv_doc_t doc;
    btl_stats_sect_write(b, doc, "btl_stats_all");
    std::array<int64_t, bs_rows> empty{};
    // A block of zeros still writes its section header, with no lines below it.
    btl_stats_sect_write(empty, doc, "btl_stats_prv");
    EXPECT_EQ(utf8_from_wcs(doc.out.view()),
              "[btl_stats_all]\nbtls=3\nwins=1\ndmgs_dmged=-1\ndef_arr=9223372036854775807\n\n[btl_stats_prv]\n");

    struct case_t {
        const char* text;
        rows_t expect;
    };
    // A key may be a row name or an old row number. Numbers 0, 126 and -1, unknown names, empty
    // values, trailing letters and a value one above INT64_MAX are skipped without disturbing the
    // other lines. When a key is repeated, the last line wins.
    const case_t cases[] = {
        {"[s]\nbtls=3\nwins=1\ndef_arr=9223372036854775807\n", {{2, 3}, {4, 1}, {8, 5}, {121, INT64_MAX}}},
        {"[s]\n2=4\n126=9\n0=9\n-1=2\n", {{2, 4}, {8, 5}}},
        {"[s]\nbtls=x\nwins=1x\nturns=\nnope=3\nkills=-1\n", {{8, -1}}},
        {"[s]\nbtls=9223372036854775808\n", {{8, 5}}},
        {"[s]\nbtls=1\nbtls=2\n", {{2, 2}, {8, 5}}},
        {"[t]\nbtls=3\n", {{8, 5}}},
        {"", {{8, 5}}},
    };
    for (const case_t& c : cases) {
        kv_doc_t in;
        in.parse_text(str_from_utf8(c.text));
        std::array<int64_t, bs_rows> r{};
        // A preset row shows that reading merges into the block: it stays 5 unless the section
        // names it, as "kills=-1" does.
        r[8] = 5;
        btl_stats_sect_read(r, in, "s");
        EXPECT_EQ(nonzero(r), c.expect) << c.text;
    }
}

TEST_F(BtlStatsTest, TheBitToggleFlipsOneBit)
{
    int32_t m = 0x173FE12;
    // The return value is the bit's new state: bit 24 was set in 0x173FE12, so it is cleared and
    // false comes back. Bit 31 must work as well, and bit 32 lies outside the mask and gives
    // false.
    EXPECT_TRUE(bit_toggle(m, 24) == false);
    EXPECT_EQ(m, 0x073FE12);
    EXPECT_TRUE(bit_toggle(m, 31));
    EXPECT_EQ(static_cast<uint32_t>(m), 0x8073FE12u);
    EXPECT_FALSE(bit_toggle(m, 32));
    EXPECT_TRUE(act_is_fob(383) && act_is_fob(421) && !act_is_fob(384));
    EXPECT_TRUE(kind_is_wpn(1) && kind_is_wpn(2) && !kind_is_wpn(6) && !kind_is_wpn(0));
}

// With the bundled actions: 2 a melee strike, 3 a shot.
class BtlStatsRulesTest : public BundledRulesTest {
protected:
    void SetUp() override
    {
        BundledRulesTest::SetUp();
        // The side totals are shared with the other fixture's cases, so they are emptied here too.
        // No hooks are bound, since these cases call the counting functions directly.
        btl_stats_sides_clear();
    }
    void TearDown() override
    {
        btl_stats_sides_clear();
        BundledRulesTest::TearDown();
    }
    unit_t a, t;
};

TEST_F(BtlStatsRulesTest, AttacksCountHitsRatesRollsAndTheDefender)
{
    a.kind = 2;
    a.btl.side = 0;
    t.btl.side = 1;
    btl_order_t o{};
    o.id = 2;
    o.flags = 0x2;
    // The result starts zeroed, so the flags and the natural roll are all that tells the attacks
    // apart.
    const auto roll = [](int32_t flags, int32_t nat) {
        roll_res_t r{};
        r.flags = flags;
        r.nat = nat;
        return r;
    };
    btl_stats_atk(a, t, o, roll(0, 1));
    btl_stats_atk(a, t, o, roll(rr_hit, 20));
    // This roll carries rr_hit together with rr_miss4 and must count as a miss, which is why four
    // attacks give two hits and not three.
    btl_stats_atk(a, t, o, roll(rr_hit | rr_miss4, 7));
    o.id = 3;
    o.flags = 0;
    btl_stats_atk(a, t, o, roll(rr_hit, 12));
    // Weapon attacks 4, hits 2 (50 %); melee 3 with 1 hit (33 %), ranged 1 of 1 (100 %).
    EXPECT_EQ(nonzero(a.btl_stats[0]), (rows_t{{78, 4}, {79, 3}, {80, 1}, {88, 2}, {89, 1}, {90, 1}, {98, 50},
                                               {99, 33}, {100, 100}, {108, 1}, {109, 1}, {111, 3}}));
    // The defender's rows mirror the attacker's: attacked 4 times, hit 2 times, 2 * 100 / 4 = 50.
    // The enemy total receives the same rows.
    EXPECT_EQ(nonzero(t.btl_stats[0]), (rows_t{{86, 4}, {96, 2}, {106, 50}, {122, 3}}));
    EXPECT_EQ(nonzero(btl_stats_enm()[1]), (rows_t{{86, 4}, {96, 2}, {106, 50}, {122, 3}}));
    EXPECT_EQ(btl_stats_pty()[0][98], 50);
}

TEST_F(BtlStatsRulesTest, OrdersCountByKindBudgetAndFailure)
{
    a.kind = 2;
    a.btl.side = 0;
    struct case_t {
        int32_t id;
        uint32_t flags;
        int32_t act_lv;
        bool failed;
        rows_t rows;
    };
    // Action 2 adds row 62 and action 3 row 63. act_lv chooses between row 65 (4) and row 64 (3).
    // A failed order is still counted as an action and adds row 76. Quiet and extra orders leave
    // no trace.
    const case_t cases[] = {
        {2, 0, 4, false, {{61, 1}, {62, 1}, {65, 1}}},
        {2, 0, 3, false, {{61, 1}, {62, 1}, {64, 1}}},
        {3, 0, 4, true, {{61, 1}, {63, 1}, {65, 1}, {76, 1}}},
        {2, of_quiet, 4, false, {}},
        {2, of_extra, 4, false, {}},
    };
    for (const case_t& c : cases) {
        // The unit is shared by the rounds, so its rows are emptied to compare each order by
        // itself.
        a.btl_stats = {};
        a.btl.act_lv = c.act_lv;
        btl_order_t o{};
        o.id = c.id;
        o.flags = c.flags;
        btl_stats_act(a, o, c.failed);
        EXPECT_EQ(nonzero(a.btl_stats[0]), c.rows) << c.id << " " << c.flags << " " << c.act_lv;
    }
}

}  // namespace btl_stats_test
