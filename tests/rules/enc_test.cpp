// Encounters: difficulty records and choices, weights and targets, monster queries, the template
// builder (seeded runs, fallbacks, fixed monsters, boss templates), ratings and world parties.
#include "rules/enc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "base/debug_out.h"
#include "base/lua_test_util.h"
#include "base/rnd.h"
#include "base/str_test_util.h"
#include "items/ie.h"
#include "menus/save_tree.h"
#include "rules/mon.h"
#include "rules/urank.h"
#include "units/progress/u_xp.h"

namespace enc_test {

using ints = std::vector<int32_t>;

// Monsters: 1-4 and 10 of group 1 (roles 1, 2, 4, 3; 4 a healer; 10 a follower of group 1), 5 an
// elite, 6 a minion, 7 a solo, 8 the fallback, 9 of group 3 and only from level 30, 11 strong 150,
// 12 strong 300, 13 an elite follower of group 1.
const char* const fixture_lua = R"(
_mon_ids = { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13 }
_mon_grps = { 1 }
_mons_enc = { 1, 2, 3, 4, 5, 6, 7, 9, 10, 13 }
_hlr_mobs = { 4 }
mons = {
  [1] = { k = 'grunt', n = 'Grunt', rank = 1, role = 1, grps = { 1 }, lv = 1 },
  [2] = { k = 'archer', n = 'Archer', rank = 1, role = 2, grps = { 1 }, lv = 1 },
  [3] = { k = 'chief', n = 'Chief', rank = 1, role = 4, grps = { 1 }, lv = 1 },
  [4] = { k = 'shaman', n = 'Shaman', rank = 1, role = 3, grps = { 1 }, lv = 1 },
  [5] = { k = 'brute', n = 'Brute', rank = 2, role = 1, grps = { 1 }, lv = 1 },
  [6] = { k = 'imp', n = 'Imp', rank = 4, role = 1, grps = { 1 }, lv = 1 },
  [7] = { k = 'ogre', n = 'Ogre', rank = 3, role = 1, grps = { 1 }, lv = 1 },
  [8] = { k = 'rat', n = 'Rat', rank = 1, role = 1, grps = { 2 }, lv = 1 },
  [9] = { k = 'titan', n = 'Titan', rank = 1, role = 1, grps = { 3 }, lv = 30 },
  [10] = { k = 'hound', n = 'Hound', rank = 1, role = 1, grps = { 4 }, masters = { 1 }, lv = 1 },
  [11] = { k = 'strong', n = 'Strong', rank = 1, role = 1, strong = 150, lv = 1 },
  [12] = { k = 'stronger', n = 'Stronger', rank = 1, role = 1, strong = 300, lv = 1 },
  [13] = { k = 'warg', n = 'Warg', rank = 2, role = 1, grps = { 5 }, masters = { 1 }, lv = 1 },
}
enc_diffs = { [1] = { n = 'Easy fight' }, [2] = { n = 'Fair fight' }, [3] = { n = 'Hard fight' } }
)";

// Gives each test the small monster set above. The game mode, the encounter hooks and the monster
// and encounter data are global, so they are saved or reset around every test; a test may change
// them freely without putting them back.
class EncTest : public LuaTest {
protected:
    void SetUp() override
    {
        LuaTest::SetUp();
        saved_mode_ = game_mode;
        saved_hooks_ = enc_hooks();
        // Default hooks replace whatever was installed, so a test sees only those it sets itself.
        enc_hooks() = enc_hooks_t();
        game_mode = gm_adv;
        mons_reset();
        enc_reset();
        // The tables must exist before mons_init() runs, since it takes the monster data from
        // them. A test that changes the tables later has to call mons_reset() and mons_init()
        // again.
        ASSERT_TRUE(run(fixture_lua));
        mons_init();
    }
    void TearDown() override
    {
        // The data built from the script is dropped before LuaTest::TearDown() ends the Lua side.
        mons_reset();
        enc_reset();
        enc_hooks() = saved_hooks_;
        game_mode = game_mode_t(saved_mode_);
        LuaTest::TearDown();
    }
    // Kept as an int, hence the cast back to game_mode_t on restoring.
    int saved_mode_ = 0;
    enc_hooks_t saved_hooks_;
};

TEST_F(EncTest, DifficultyRecordsAndChoices)
{
    EXPECT_EQ(u8(enc_diff_by_id(1).k), "Easy");
    EXPECT_EQ(u8(enc_diff_by_id(2).n), "Fair fight");
    EXPECT_EQ(enc_diff_by_id(3).clr, 0xFFEE3366u);
    EXPECT_EQ(u8(enc_diff_by_id(7).k), "") << "above 3: the blank record";
    // Percentages do not go blank for an unknown id as the records do: -4 still gives 50 and 9
    // gives 100.
    EXPECT_EQ(enc_diff_pct(-4), 50);
    EXPECT_EQ(enc_diff_pct(2), 80);
    EXPECT_EQ(enc_diff_pct(9), 100);
    // Rolled choices over many draws: the bounded rolls never leave their side.
    const struct {
        int32_t choice, game_diff;
        std::set<int32_t> allowed;
    } rows[] = {
        {1, 2, {1}}, {3, 2, {3}},
        {enc_diff_at_most_normal, 2, {1, 2}}, {enc_diff_at_least_normal, 2, {2, 3}},
        {enc_diff_by_game, 1, {1}}, {enc_diff_by_game, 4, {2, 3}}, {enc_diff_by_game, 2, {1, 2}},
        {enc_diff_by_game, 3, {1, 2, 3}}, {0, 2, {1, 2, 3}},
    };
    // Comparing whole sets checks two things at once: no draw falls outside the allowed choices,
    // and each allowed choice does turn up within 300 draws. The seed is set again per row, so a
    // row's result does not depend on the ones before it.
    for (const auto& r : rows) {
        enc_hooks().game_diff = [g = r.game_diff] { return g; };
        std::set<int32_t> seen;
        crt_srand(7);
        for (int i = 0; i < 300; ++i) {
            int32_t out = 0;
            enc_diff_choice(r.choice, out);
            seen.insert(out);
        }
        EXPECT_EQ(seen, r.allowed) << r.choice << " at game difficulty " << r.game_diff;
    }
}

TEST_F(EncTest, WeightsTargetsAndMonsterValues)
{
    // The weight is 1.2 to the power of the level difference, so two levels give 1.44. Differences
    // are held to 20 either way, which keeps the value finite for absurd levels.
    EXPECT_DOUBLE_EQ(enc_weight(0), 1.0);
    EXPECT_NEAR(enc_weight(2), 1.44, 1e-12);
    EXPECT_DOUBLE_EQ(enc_weight(25), enc_weight(20));
    EXPECT_DOUBLE_EQ(enc_weight(-25), enc_weight(-20));
    double t[2];
    // The target is a range around the party size, reaching half-way to the next step of 1.2 on
    // both sides: for four members from 4 x (0.833 + 1) / 2 = 3.67 to 4 x (1 + 1.2) / 2 = 4.4.
    enc_target(t, 4, 0);
    EXPECT_NEAR(t[0], 4 * (1 / 1.2 + 1) / 2, 1e-12);
    EXPECT_NEAR(t[1], 4.4, 1e-12);
    double t1[2], t0[2];
    enc_target(t1, 1, 0);
    // A nonsensical party size is held to a floor: -3 with an offset of 1 yields exactly the range
    // of a single member, not a negative one.
    enc_target(t0, -3, 1);
    EXPECT_EQ(t0[0], t1[0]);
    EXPECT_EQ(t0[1], t1[1]);
    // The value is the level weight times a rank factor (1, 2, 5 and 0.25 for ranks 1 to 4) times
    // the monster's strength in percent. Monster 12 taken as an elite gives 1 x 2 x 3 = 6. The
    // rank comes from the argument, not from the monster, so monster 1 can be valued at every
    // rank.
    const struct {
        int32_t mon, s, L, rank;
        double want;
    } rows[] = {
        {1, 5, 5, 1, 1.0},   {1, 6, 5, 1, 1.2},  {1, 5, 5, 2, 2.0},  {1, 5, 5, 3, 5.0},
        {1, 5, 5, 4, 0.25},  {11, 5, 5, 1, 1.5}, {12, 5, 5, 1, 3.0}, {12, 5, 5, 2, 6.0},
    };
    for (const auto& r : rows)
        EXPECT_NEAR(enc_mon_value(r.mon, r.s, r.L, r.rank), r.want, 1e-12) << r.mon << " rank " << r.rank;
}

TEST_F(EncTest, MonsterQueriesFilterRankRoleLevelAndGroup)
{
    const ints all = {1, 2, 3, 4, 5, 6, 7, 9, 10};
    // Roles are passed as a bit mask, so 2 is role 1 and 0x1E below covers roles 1 to 4. Group 0
    // means no group filter. Monster 9 has the right rank and role but is left out because it
    // starts at level 30.
    EXPECT_EQ(enc_mons_query(all, 1, 2, 0, 5, 0), (ints{1, 10}));
    EXPECT_EQ(enc_mons_query(all, 1, 2, 1, 5, 0), (ints{1}));
    EXPECT_EQ(enc_mons_query(all, 1, 2, 1, 5, 2), (ints{10})) << "flag 2: by the masters";
    EXPECT_EQ(enc_mons_query(all, 1, 0x1E, 1, 5, 0), (ints{1, 2, 3, 4}));
    EXPECT_EQ(enc_mons_query(all, 1, 2, 3, 29, 0), (ints{})) << "lowest level 30";
    EXPECT_EQ(enc_mons_query(all, 1, 2, 3, 30, 0), (ints{9}));
    ints out;
    // Monster 13 has the same rank and role as 5 but is tied to group 1 only through its masters,
    // so the list leaves it out.
    EXPECT_EQ(enc_mons_list(out, 2, 1, 1, 5), 1);
    EXPECT_EQ(out, (ints{5}));
    // The pick looks among the followers of the group: it gives 10 and not the group's own member
    // 1. Role 2 has no follower, and the answer is 0 even though monster 2 would match as a
    // member.
    EXPECT_EQ(enc_mon_pick(1, 1, 1, 5), 10);
    EXPECT_EQ(enc_mon_pick(1, 2, 1, 5), 0);
}

TEST_F(EncTest, BuilderIsSeededAndKeepsItsRules)
{
    for (int seed = 1; seed <= 80; ++seed) {
        SCOPED_TRACE(seed);
        enc_spec_t a, b;
        // Both builds start from the same seed and must agree in groups and template, so the
        // builder may draw on no other source of chance.
        crt_srand(static_cast<uint32_t>(seed));
        enc_build_grps(a, 6, 4, 2, 0, 0);
        crt_srand(static_cast<uint32_t>(seed));
        enc_build_grps(b, 6, 4, 2, 0, 0);
        ASSERT_EQ(a.grps, b.grps);
        EXPECT_EQ(a.tpl, b.tpl);
        EXPECT_EQ(a.diff, 2);
        EXPECT_EQ(a.lv, 6);
        EXPECT_EQ(a.pty_sz, 4);
        // Group 1 is the sole entry of _mon_grps, so the random choice of a group has one outcome.
        EXPECT_EQ(a.grp_val, 1);
        ASSERT_FALSE(a.grps.empty());
        const auto band = enc_lv_range(6);
        for (const enc_grp_t& g : a.grps) {
            EXPECT_GE(g.lv, band[0]);
            EXPECT_LE(g.lv, band[1]);
            EXPECT_GE(g.count, 1);
            // Monster 4 is the one listed in _hlr_mobs, which is what makes it a healer here.
            if (g.id == 4) {
                EXPECT_LE(g.count, 2) << "a healer never comes more than twice";
            }
        }
    }
}

TEST_F(EncTest, BossTemplatesHitTheTargetAndAreLeftAlone)
{
    double t[2];
    // The offset of 1 belongs to difficulty choice 3, which is passed to the builder below; a
    // range for another choice would not match the value.
    enc_target(t, 4, 1);
    int hits = 0;
    for (int seed = 1; seed <= 40; ++seed) {
        crt_srand(static_cast<uint32_t>(seed));
        enc_spec_t s;
        enc_build_grps(s, 8, 4, 3, 7, 0);
        // A run that ended with another template says nothing about template 7 and is skipped. The
        // count of hits after the loop keeps the test from passing on skipped runs alone.
        if (s.tpl != 7) continue;
        ++hits;
        ASSERT_EQ(s.grps.size(), 1u) << seed;
        EXPECT_EQ(s.grps[0].id, 5);
        const double v = enc_value(s, 8);
        EXPECT_GE(v, t[0]);
        EXPECT_LE(v, t[1]);
        EXPECT_EQ(s.diff, 3);
    }
    EXPECT_GT(hits, 30) << "the preferred template comes first";
}

TEST_F(EncTest, FallbacksAndFixedMonsters)
{
    enc_spec_t s;
    enc_from_grps(s, {3}, 1, 4, 3, 0, 0);
    EXPECT_EQ(s.grps, (std::vector<enc_grp_t>{{8, 1, 5}})) << "no slot fills: one group of monster 8";
    EXPECT_EQ(s.tpl, 5);

    // A solo is worth 5 at the party's level, above the upper limit of 4.4. One level lower it is
    // worth 5 / 1.2 = 4.17, which fits, and two lower 3.47, which is too little; so level 4 is the
    // single answer. The record still holds the earlier fill, which must be replaced.
    enc_from_mon(s, 7, 5, 4, 2, 0, 0);
    EXPECT_EQ(s.grps, (std::vector<enc_grp_t>{{7, 4, 1}})) << "a solo: one, at the level that fits";
    EXPECT_EQ(s.tpl, 3);
    EXPECT_EQ(s.diff, 2);

    double t[2];
    enc_target(t, 4, 0);
    for (int seed = 1; seed <= 20; ++seed) {
        crt_srand(static_cast<uint32_t>(seed));
        enc_from_mon(s, 5, 5, 4, 2, 0, 0);
        ASSERT_FALSE(s.grps.empty());
        EXPECT_EQ(s.grps[0].id, 5);
        // The first group must meet the target by itself. Two elites at level 5, for example, are
        // worth 2 x 2 = 4, between 3.67 and 4.4.
        const double v = s.grps[0].count * enc_mon_value(5, s.grps[0].lv, 5, 2);
        EXPECT_GE(v, t[0]) << seed;
        EXPECT_LE(v, t[1]) << seed;
    }
    // An elite that fits nowhere in the band: level L + d clamped, count n / 3.
    enc_from_mon(s, 5, 1, 9, 3, 0, 0);
    EXPECT_EQ(s.grps[0].id, 5);
}

TEST_F(EncTest, RatingsOfAnEncounter)
{
    enc_spec_t s;
    s.reset();
    // Adding a monster that is already listed raises its count and keeps the level of the first
    // entry, so 3 at level 4 and 2 at level 9 become 5 at level 4. A level of 0 is raised to 1.
    // The add_grp() method, by contrast, does not merge.
    enc_add_mon(s.grps, 1, 4, 3);
    enc_add_mon(s.grps, 5, 0, 1);
    enc_add_mon(s.grps, 1, 9, 2);
    EXPECT_EQ(s.grps, (std::vector<enc_grp_t>{{1, 4, 5}, {5, 1, 1}}));
    EXPECT_EQ(enc_total_count(s), 6);
    EXPECT_EQ(s.mon_ids(), (ints{1, 5}));
    Str text;
    const double v = enc_value(s, 4, &text);
    // Five grunts at the party's level count 1 apiece; the elite counts 2, lowered by three level
    // steps.
    EXPECT_NEAR(v, 5 + 2 * std::pow(1.2, -3), 1e-12);
    EXPECT_EQ(u8(text), "Grunt4x5, Brute1x1");
    // The first number is the average level with elites weighing double, the second the head count
    // 5 + 1, and the third the sum of the weights 5 x 1 + 1 x 2.
    int32_t a[3];
    enc_avg_lv(s, a);
    EXPECT_EQ(a[0], 3) << "(4 x 5 + 1 x 2) / 7 rounds to 3";
    EXPECT_EQ(a[1], 6);
    EXPECT_EQ(a[2], 7);
    // Four grunts of the party's level suit four members at that level.
    enc_spec_t f;
    f.grps = {{1, 6, 4}};
    EXPECT_EQ(enc_grp_fit_lv(f, 4), 6);
    // A party size of 0 must not divide by zero or give a level below 1.
    EXPECT_EQ(enc_grp_fit_lv(f, 0), 1);
    // These hooks stand for the current party, four members at level 6. The colours below also
    // rest on them: level 6 is the even fight, and the steps are counted from there.
    enc_hooks().pty_avg_ecl = [] { return 6; };
    enc_hooks().pty_size = [] { return 4; };
    EXPECT_EQ(enc_diff_rel(f), 2);
    const struct {
        int32_t lv;
        uint32_t clr;
    } colours[] = {{9, 0xFFEE0000}, {8, 0xFFEE6600}, {7, 0xFFEE6600}, {6, 0xFFEEDD00},
                   {5, 0xFF00EE00}, {4, 0xFF00EE00}, {3, 0xFF999999}};
    for (const auto& c : colours) EXPECT_EQ(enc_lv_colour(c.lv), c.clr) << c.lv;
    mon_grp_req_t req;
    enc_lv_by_diff(req, 5, 3);
    EXPECT_EQ(req.L, 6);
    EXPECT_EQ(req.d, 0);
    // The requested level does not drop below 1, even for level 0 at the easiest choice; d still
    // carries the lower difficulty.
    enc_lv_by_diff(req, 0, 1);
    EXPECT_EQ(req.L, 1);
    EXPECT_EQ(req.d, -2);
}

TEST_F(EncTest, WorldPartiesSpendTheBudget)
{
    for (int seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        crt_srand(static_cast<uint32_t>(seed));
        enc_spec_t s;
        s.reset();
        enc_from_mons_budget(s, {1, 4, 6}, 6, 12);
        ASSERT_FALSE(s.grps.empty());
        double spent = 0;
        for (const enc_grp_t& g : s.grps) {
            if (g.id == 6) {
                EXPECT_EQ(g.count % 4, 0) << "minions come in fours";
            }
            if (g.id == 4) {
                EXPECT_LE(g.count, 2);
            }
            // The price of a monster follows its level difference, but only up to two levels
            // either way, and is then scaled by rank. The sum repeats the spending from the
            // finished groups, so it catches a group that was added without being paid for.
            spent += g.count * urank_str_scale(std::pow(1.2, std::clamp(g.lv - 6, -2, 2)), mon_by_id(g.id).rank);
        }
        // The small margin absorbs rounding in the sum of fractional prices.
        EXPECT_LE(spent, 12.0 + 1e-9);
    }
    enc_spec_t s;
    s.reset();
    // A solo costs more than a budget of 1, yet the result may not be empty.
    enc_from_mons_budget(s, {7}, 1, 1);
    EXPECT_EQ(s.grps.size(), 1u) << "nothing fits: one group of the budget put first";
}

TEST_F(EncTest, OddRequestsStillBuildAndSayWhy)
{
    std::vector<std::u16string> said;
    debug_sink_set([&](std::u16string_view t) { said.emplace_back(t); });
    // Each row strains one input: party size, level, or a monster without a grps entry. The result
    // must still hold at least one group.
    const struct {
        const char* name;
        int32_t L, n;
        bool fixed;
        int32_t mon;
    } rows[] = {{"party of 0", 5, 0, false, 0}, {"party of 100", 5, 100, false, 0}, {"level 0", 0, 4, false, 0},
                {"level 5000", 5000, 4, false, 0}, {"fixed monster without groups", 5, 4, true, 11}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        enc_spec_t s;
        if (r.fixed)
            enc_from_mon(s, r.mon, r.L, r.n, 2, 0, 0);
        else
            enc_build_grps(s, r.L, r.n, 2, 0, 0);
        EXPECT_FALSE(s.grps.empty());
        // Party sizes are held to 1 to 10, so 0 and 100 both end up inside.
        EXPECT_GE(s.pty_sz, 1);
        EXPECT_LE(s.pty_sz, 10);
    }
    EXPECT_FALSE(said.empty()) << "the fixed monster without groups is reported";
    ASSERT_TRUE(run("_mon_grps = {}"));
    // The monster data was read from the old tables, so the emptied group list has no effect until
    // it is reset and loaded again.
    mons_reset();
    mons_init();
    said.clear();
    enc_spec_t s;
    enc_build_grps(s, 5, 4, 2, 0, 0);
    EXPECT_EQ(s.grps, (std::vector<enc_grp_t>{{8, 5, 4}}));
    EXPECT_FALSE(said.empty()) << "no groups: the stand-in is reported";
    // The sink refers to the local list, so it has to be removed before that list goes out of
    // scope.
    debug_sink_set(nullptr);
}

// Minions never pass the budget: the arena setting or ((L - 3) / 2) x 4 + 4, whichever is smaller;
// over many seeds each budget is reached too.
TEST_F(EncTest, MinionBudgetByPartyLevel)
{
    // The division is in whole numbers: level 4 gives 1 / 2 = 0 and thus 4, level 6 gives 3 / 2 =
    // 1 and thus 8. Level 9 would allow 16, but the default setting stops it at 8 and a setting of
    // 12 at 12. At level 7 the formula allows 12 and the setting of 4 wins.
    const struct {
        int32_t L, setting;  // party level, "max_enc_minions" (0: left at its default)
        int32_t budget;
    } rows[] = {{3, 0, 4}, {4, 0, 4}, {5, 0, 8}, {6, 0, 8}, {9, 0, 8}, {9, 12, 12}, {7, 4, 4}};
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << "level " << r.L << " setting " << r.setting);
        // The hook outlives a row, so a row without a setting has to clear it explicitly to get
        // the default back.
        if (r.setting != 0)
            enc_hooks().max_enc_minions = [v = r.setting] { return v; };
        else
            enc_hooks().max_enc_minions = nullptr;
        int32_t most = 0;
        for (int seed = 1; seed <= 400; ++seed) {
            crt_srand(static_cast<uint32_t>(seed));
            enc_spec_t s;
            enc_build_grps(s, r.L, 6, 2, 0, 0);
            int32_t minions = 0;
            for (const enc_grp_t& g : s.grps)
                if (g.id == 6) minions += g.count;
            ASSERT_LE(minions, r.budget) << "seed " << seed;
            most = std::max(most, minions);
        }
        // The upper limit alone would hold even if no minions ever came, so the largest number
        // seen must equal the budget.
        EXPECT_EQ(most, r.budget);
    }
}

// Template 3 is one solo at the level tried and at most two elites up to 4 levels below it, and
// nothing is split or added afterwards.
TEST_F(EncTest, TemplateThreeTakesExactlyItsSlots)
{
    const auto band = enc_lv_range(8);
    // Party sizes whose targets leave room for none, one, two (and would for three) elites.
    for (int32_t n : {4, 6, 7}) {
        SCOPED_TRACE(testing::Message() << "party of " << n);
        double t[2];
        enc_target(t, n, 1);
        int hits = 0, with_elites = 0;
        for (int seed = 1; seed <= 100; ++seed) {
            SCOPED_TRACE(seed);
            crt_srand(static_cast<uint32_t>(seed));
            enc_spec_t s;
            enc_build_grps(s, 8, n, 3, 3, 0);
            if (s.tpl != 3) continue;
            ++hits;
            // The size is asserted before the groups are indexed; the first is the solo and a
            // second, if present, the elites.
            ASSERT_GE(s.grps.size(), 1u);
            ASSERT_LE(s.grps.size(), 2u);
            EXPECT_EQ(s.grps[0].id, 7);
            EXPECT_EQ(s.grps[0].count, 1);
            if (s.grps.size() == 2) {
                ++with_elites;
                EXPECT_EQ(mon_by_id(s.grps[1].id).rank, 2);
                EXPECT_GE(s.grps[1].count, 1);
                EXPECT_LE(s.grps[1].count, 2);
                EXPECT_LE(s.grps[1].lv, s.grps[0].lv);
                // The lower limit for the elites is four levels below the solo or the bottom of
                // the level band, whichever is higher.
                EXPECT_GE(s.grps[1].lv, std::max(s.grps[0].lv - 4, band[0]));
            }
            const double v = enc_value(s, 8);
            EXPECT_GE(v, t[0]);
            EXPECT_LE(v, t[1]);
        }
        EXPECT_GT(hits, 0) << "the preferred template comes first";
        // A party of four has no room for an elite beside the solo, so elites are required only
        // for the larger parties.
        if (n > 4) {
            EXPECT_GT(with_elites, 0);
        }
    }
}

// A fixed monster that fits the target at no count and level: an elite comes n / 3 strong (at
// least 1) at L + d held in the band; any other rank d + n strong (at least 1) at L.
TEST_F(EncTest, FixedMonsterFallbackCounts)
{
    // Both monsters have strength 1, which makes even the elite worth about 0.02 at the party's
    // level. No count the builder tries can reach the target, which forces the fallback.
    ASSERT_TRUE(run("mons[14] = { k = 'faint_elite', n = 'Faint elite', rank = 2, role = 1, grps = { 1 }, strong = 1, lv = 1 }\n"
                    "mons[15] = { k = 'faint', n = 'Faint', rank = 1, role = 1, grps = { 1 }, strong = 1, lv = 1 }\n"
                    "_mon_ids[#_mon_ids + 1] = 14\n_mon_ids[#_mon_ids + 1] = 15\n"));
    mons_reset();
    mons_init();
    // Choices 1, 2 and 3 shift by -1, 0 and 1. For the elite the shift moves the level: 5 + 1 = 6
    // with 9 / 3 = 3 monsters, while level 1 - 1 is held at 1, and 2 / 3 = 0 is raised to one
    // monster. For the ordinary monster it moves the count: 9 + 1 = 10 at level 5, and 1 - 1 is
    // raised to 1.
    const struct {
        int32_t mon, L, n, choice;
        enc_grp_t want;
    } rows[] = {
        {14, 5, 9, 3, {14, 6, 3}}, {14, 5, 9, 1, {14, 4, 3}}, {14, 5, 10, 2, {14, 5, 3}},
        {14, 5, 8, 2, {14, 5, 2}}, {14, 5, 2, 2, {14, 5, 1}}, {14, 1, 9, 1, {14, 1, 3}},
        {15, 5, 9, 3, {15, 5, 10}}, {15, 5, 1, 1, {15, 5, 1}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << "monster " << r.mon << " L " << r.L << " n " << r.n << " choice " << r.choice);
        crt_srand(3);
        enc_spec_t s;
        enc_from_mon(s, r.mon, r.L, r.n, r.choice, 0, 0);
        // The whole list is compared, so the fallback may not add a second group.
        EXPECT_EQ(s.grps, (std::vector<enc_grp_t>{r.want}));
    }
}

}  // namespace enc_test
