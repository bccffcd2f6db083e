// Tests of the local map generator: one attempt, the making loop and its fall-back, battle maps,
// site levels, battle windows and the random sizes.
#include "maps/loc_gen.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "base/lua_test_util.h"
#include "base/rnd.h"
#include "maps/grid_gen.h"
#include "maps/loc_tpl.h"
#include "maps_test_util.h"
#include "support/hook_census_gen.h"

namespace {

// Tiles of the fixtures: 1000 grass, 1050 earth, 1020 water, 1100 wall, 1110 thicket (border),
// 1111 cliff, the role tiles, and trees 1200 and 1201 in group 8100.
const char* const fixture_tiles = R"(
    _lts_tree_s = { 1200, 1201 }
    loc_tiles = { [1000] = { mov = 2 }, [1050] = { mov = 2 }, [1020] = { mov = 6, vis = 2 }, [1100] = { mov = 6 },
                  [1110] = { mov = 6 }, [1111] = { mov = 6 }, [1200] = { mov = 6 }, [1201] = { mov = 6 },
                  [4010] = { mov = 2, op = 3022 }, [4011] = { mov = 2, op = 3023 }, [4020] = { mov = 1, op = 3020 },
                  [4021] = { mov = 1, op = 3021 }, [4100] = { mov = 2 }, [4103] = { mov = 2 } }
)";

// Generator test: a bare script context with the fixture tiles; tables, hooks and the generator's
// seed are put back afterwards.
class LocGenTest : public LuaTest {
protected:
    void SetUp() override
    {
        LuaTest::SetUp();
        // The old tables go before the fixture script runs, and the load comes last, because it
        // reads the globals that the script has just set.
        loc_maps_clear();
        ASSERT_TRUE(run(fixture_tiles));
        load_loc_maps();
    }
    void TearDown() override
    {
        loc_maps_clear();
        // The random state is shared by the whole process, so it must not leak into the next test.
        // Seed 1 is what the C standard gives a generator that was never seeded.
        crt_srand(1);
        rnd_last = 0;
        LuaTest::TearDown();
    }
    // Adds Lua source and loads the tables again.
    void more(const std::string& src)
    {
        // The source runs in the context that already holds the fixture tiles, so loc_tiles stays
        // and only the globals it assigns are replaced. A failed assertion here leaves this
        // helper, not the calling test.
        ASSERT_TRUE(run(src)) << src;
        loc_maps_clear();
        load_loc_maps();
    }
    // A map of a size with its parameters.
    static void sized(loc_map_t& m, int32_t w, int32_t h, const tmap_params_t& p)
    {
        // The ground layer is given its size by hand, next to the layers that resize handles. The
        // size is written after the parameters are copied, since the copy would overwrite it.
        m.resize({w, h}, 0);
        m.ground.reset(w, h, 0);
        m.params = p;
        m.params.sz = {w, h};
    }
    // Walkable regions (4-connected) of a map.
    static int regions(const loc_map_t& m)
    {
        grid_t g;
        tmap_open_grid(m, g);
        return grid_label_regions(g);
    }

    // Tests install lambdas that capture their own locals by reference. The guard is a member, so
    // it outlives the test body and TearDown and then removes those hooks before another test can
    // call them.
    hook_state_guard_t hooks;  // every hook, put back afterwards
};

TEST_F(LocGenTest, PlainGroundShareGrowsExactlyItsCells)
{
    tmap_params_t p;
    p.grnd = 1000;
    // The second number is a percentage of the cells: 50 of a 20 x 10 map is 100 cells, and the
    // base ground keeps the other 100.
    p.grnds = {{1050, 50}};
    for (uint32_t seed : {1u, 2u, 3u, 77u}) {
        crt_srand(seed);
        loc_map_t m;
        sized(m, 20, 10, p);
        ASSERT_TRUE(loc_map_gen(m, m.params)) << seed;
        EXPECT_EQ(grid_count(m.ground, 1050), 100) << seed;
        EXPECT_EQ(grid_count(m.ground, 1000), 100) << seed;
        // No walls, noise, border or flags are set, so nothing may be laid over the ground and
        // both layers must match cell for cell.
        EXPECT_EQ(m.tiles.rows, m.ground.rows) << "the tile layer is the ground layer, seed " << seed;
    }
}

TEST_F(LocGenTest, AttemptFailures)
{
    // The maps are 10 x 10, so a percentage is also a number of cells. An attempt needs at least
    // one free cell: 100 walls fail, 99 pass. The 0x1000 and 0x2000 rows show that an attempt also
    // fails when a flag needs a border tile that the map does not hold.
    const struct {
        const char* name;
        int32_t flags;
        int32_t bdr;
        std::vector<pt_t> walls;
        bool ok;
    } rows[] = {
        {"walls of 100 leave no cell free", 0, 1110, {{1100, 100}}, false},
        {"walls of 99 leave one", 0, 1110, {{1100, 99}}, true},
        {"0x1000 on a plain map whose lists never place the border", 0x1000, 1110, {{1100, 20}}, false},
        {"0x2000 likewise", 0x2000, 1110, {}, false},
        {"0x1000 with the border placed as a wall", 0x1000, 1110, {{1110, 20}}, true},
        {"0x1000 without a border tile", 0x1002, 0, {}, false},
        {"0x400 with no empty cell left", 0x400, 1110, {{1100, 99}}, true},
    };
    for (const auto& r : rows) {
        tmap_params_t p;
        p.grnd = 1000;
        p.bdr = r.bdr;
        p.flags = r.flags;
        p.walls = r.walls;
        // Every row starts from the same seed, so a row's result does not depend on the rows
        // before it.
        crt_srand(5);
        loc_map_t m;
        sized(m, 10, 10, p);
        EXPECT_EQ(loc_map_gen(m, m.params), r.ok) << r.name;
    }
}

// One row split by walls into runs: 4010 goes into the longest run, 4011 into the other of two,
// or into one that is not the longest of three or more.
TEST_F(LocGenTest, WaysGoIntoTheRegionsTheirFlagsName)
{
    // A map one cell high has neighbours only to the left and right, so its regions are plain runs
    // that the test can find by itself, without the generator's own labelling.
    tmap_params_t p;
    p.grnd = 1000;
    p.flags = lgf_region_a | lgf_region_b;
    p.walls = {{1100, 30}};
    int two = 0, more = 0;
    for (uint32_t seed = 1; seed <= 80; ++seed) {
        crt_srand(seed);
        loc_map_t m;
        sized(m, 11, 1, p);
        ASSERT_TRUE(loc_map_gen(m, m.params)) << seed;
        // Runs of open cells: {first, length}; the run of each way.
        std::vector<std::pair<int, int>> runs;
        int run_a = -1, run_b = -1;
        for (int32_t x = 0; x < 11; ++x) {
            const int32_t t = m.tiles.at(x, 0);
            if (t == 1100)
                continue;
            // A cell opens a new run when it does not directly follow the last one. With run {0,
            // 3} and a wall at 3, cell 4 differs from 0 + 3, so {4, 0} is added and the next line
            // counts the cell.
            if (runs.empty() || runs.back().first + runs.back().second != x)
                runs.push_back({x, 0});
            ++runs.back().second;
            // The run being filled is the last in the list, so its index is the region that holds
            // the way.
            if (t == lt_region_a) run_a = int(runs.size()) - 1;
            if (t == lt_region_b) run_b = int(runs.size()) - 1;
        }
        ASSERT_TRUE(run_a >= 0 && run_b >= 0) << seed;
        int longest = 0, at_longest = 0;
        for (const auto& r : runs) {
            // A longer run resets the tally, and the line below then counts that run itself.
            // Lengths 2, 4, 4 give tallies of 1, 1 and 2.
            if (r.second > longest) { longest = r.second; at_longest = 0; }
            at_longest += r.second == longest;
        }
        // Lengths are compared, not indices, because with equally long runs 4010 may lie in either
        // of them.
        EXPECT_EQ(runs[size_t(run_a)].second, longest) << "seed " << seed << ": 4010 in the longest run";
        // With two runs the indices must differ, even when the lengths are equal. With three or
        // more the length is checked only if the longest run is unique; in a tie 4011 could
        // rightly stand in another run of the same length.
        if (runs.size() == 2) {
            ++two;
            EXPECT_NE(run_a, run_b) << "seed " << seed << ": 4011 in the other run";
        } else if (runs.size() > 2 && at_longest == 1) {
            ++more;
            EXPECT_LT(runs[size_t(run_b)].second, longest) << "seed " << seed << ": 4011 not in the longest";
        }
    }
    // Both branches above depend on what the seeds produce. These counts make sure that each was
    // really exercised and the test did not pass by skipping them.
    EXPECT_GT(two, 5);
    EXPECT_GT(more, 5);
}

TEST_F(LocGenTest, BorderedFieldKeepsItsEdges)
{
    tmap_params_t p;
    p.grnd = 1000;
    p.bdr = 1110;
    p.flags = lgf_bordered;
    // Group 8100 puts 1200 or 1201 among the border tiles, which is why the edge check accepts
    // three values. Tile 1111 is listed with amount 0 only to show that it never appears.
    p.bdrs = {{8100, 60}, {1111, 0}};
    p.walls = {{1100, 10}};
    for (uint32_t seed = 1; seed <= 30; ++seed) {
        crt_srand(seed);
        loc_map_t m;
        sized(m, 24, 12, p);
        ASSERT_TRUE(loc_map_gen(m, m.params)) << seed;
        for (pt_t c : rect_border_pts(m.tiles.bounds())) {
            const int32_t t = m.tiles.at(c);
            // Ground 1000 or wall 1100 on the outer ring would fail here, so the walls have to
            // stay inside the border.
            EXPECT_TRUE(t == 1110 || t == 1200 || t == 1201) << "edge " << show_pts({c}) << " holds " << t;
        }
        EXPECT_EQ(grid_count(m.tiles, 1111), 0) << "an amount of 0 places nothing";
        EXPECT_EQ(grid_count(m.tiles, 0), 0);
        EXPECT_EQ(grid_count(m.tiles, 1), 0) << "no scratch value is left";
    }
}

TEST_F(LocGenTest, EmptyGroupsPlaceNothing)
{
    tmap_params_t p;
    p.grnd = 1000;
    // The fixture defines members for group 8100 only, so these three ids stand for groups with
    // nothing to place. The pair with tile 0 must be skipped in the same way.
    p.grnds = {{8111, 50}};
    p.walls = {{8120, 50}};
    p.noiss = {{8130, 50}, {0, 20}};
    crt_srand(3);
    loc_map_t m;
    sized(m, 10, 10, p);
    int counter = 100;
    // The tiles are still all 0 here, so there is room everywhere. A counter left at 100 shows
    // that the pairs used up none of the budget, not merely that no tile was seen.
    loc_layer_place(m.tiles, p.noiss, 100, counter, 2);
    EXPECT_EQ(counter, 100);
    ASSERT_TRUE(loc_map_gen(m, m.params));
    EXPECT_EQ(grid_count(m.tiles, 1000), 100);
}

TEST_F(LocGenTest, LayerPlaceSharesAndModes)
{
    grid_t g;
    g.reset(10, 10, 0);
    // The counter holds the cells still empty and is lowered by each call: 100 - 30 - 20 leaves
    // 50, and the negative amount takes none.
    int counter = 100;
    crt_srand(9);
    // Each pair's share is of the whole budget; amounts above 100 count as 100, below 1 as nothing.
    loc_layer_place(g, {{1050, 30}, {1100, 20}, {1020, -5}}, 100, counter, 1);
    EXPECT_EQ(grid_count(g, 1050), 30);
    EXPECT_EQ(grid_count(g, 1100), 20);
    EXPECT_EQ(counter, 50);
    // The group takes 10 of the 50 empty cells. The amount 250 then counts as 100 percent of the
    // budget of 100 cells, but only the 40 that are left can be filled.
    loc_layer_place(g, {{8100, 10}, {1000, 250}}, 100, counter, 2);
    EXPECT_EQ(grid_count(g, 1200) + grid_count(g, 1201), 10) << "a group scatters its members one by one";
    EXPECT_GT(grid_count(g, 1200), 0);
    EXPECT_GT(grid_count(g, 1201), 0);
    EXPECT_EQ(grid_count(g, 1000), 40) << "the whole budget, capped by the empty cells";
    EXPECT_EQ(counter, 0);
}

TEST_F(LocGenTest, AmountsResolveWithinTheirRanges)
{
    tmap_params_t p;
    // One amount can carry a whole range packed into a single number, here 20 to 40. Plain amounts
    // such as 30 and 0 must pass through the resolving unchanged, and a range with equal ends has
    // one possible result, 7.
    p.grnds = {{1050, loc_tpl_amount(20, 40)}, {1000, 30}, {1000, 0}};
    p.bdrs = {{1110, loc_tpl_amount(7, 7)}};
    std::set<int32_t> seen;
    for (uint32_t seed = 1; seed < 200; ++seed) {
        // Resolving overwrites the range with the drawn number, so each seed needs a fresh copy of
        // the unresolved parameters.
        tmap_params_t q = p;
        crt_srand(seed);
        loc_amounts_resolve(q);
        EXPECT_TRUE(q.grnds[0].y >= 20 && q.grnds[0].y <= 40) << q.grnds[0].y;
        seen.insert(q.grnds[0].y);
        EXPECT_EQ(q.grnds[1].y, 30);
        EXPECT_EQ(q.grnds[2].y, 0);
        EXPECT_EQ(q.bdrs[0].y, 7);
    }
    EXPECT_GT(seen.size(), 10u);
    // The draw is the triangular one over the 21 values of the range.
    crt_srand(11);
    // The range holds 40 - 20 + 1 = 21 values. The first list entry is resolved with the first
    // draw after seeding, so the same seed gives the expected amount here; the generator is then
    // seeded again because this line has used that draw.
    const int want = 20 + rnd_tri(21);
    tmap_params_t q = p;
    crt_srand(11);
    loc_amounts_resolve(q);
    EXPECT_EQ(q.grnds[0].y, want);
}

TEST_F(LocGenTest, MakeSetsModifiedAndFallsBackToPlain)
{
    // Template 1 walls off 100 percent of the cells, so no attempt at any size can succeed.
    // Template 3 has a ranged amount, to show that the finished map stores the drawn number and
    // not the range.
    more(R"(loc_map_tpls = { [1] = { grnd = 1000, walls = { 1100, 100, 100 } },
                             [2] = { grnd = 1050, bdr = 1100, flags = 4 },
                             [3] = { grnd = 1000, grnds = { 1050, 10, 20 } } })");
    loc_map_t m;
    // The map starts with every cell explored and modified at 0, so the values checked below can
    // only come from the making.
    m.resize({12, 8}, 0);
    m.explored.fill(1);
    m.modified = 0;
    crt_srand(4);
    loc_map_make(m, 3, 12, 8, 0);
    EXPECT_EQ(m.modified, 1);
    EXPECT_EQ(grid_count(m.explored, 0), 96) << "the explored layer starts afresh";
    EXPECT_EQ(m.params.sz, (sz_t{12, 8}));
    EXPECT_EQ(grid_count(m.tiles, 0), 0);
    EXPECT_TRUE(m.params.grnds[0].y >= 10 && m.params.grnds[0].y <= 20) << "the map keeps its resolved amounts";

    const struct {
        const char* name;
        int32_t tpl, w, h;
        int32_t ground;
    } rows[] = {
        {"a template that never succeeds", 1, 10, 6, 1000},
        {"a cave on a map too small for one", 2, 2, 2, 1050},
    };
    for (const auto& r : rows) {
        // A new capture for each row keeps the message of one row from satisfying the check of the
        // next.
        debug_capture_t cap;
        m.modified = 0;
        loc_map_make(m, r.tpl, r.w, r.h, 0);
        EXPECT_TRUE(cap.has(u"plain map")) << r.name << ": " << cap.all();
        // The fall-back fills the whole map with the template's own ground: 60 cells of 1000 for
        // the first row, 4 cells of 1050 for the second.
        EXPECT_EQ(grid_count(m.tiles, r.ground), r.w * r.h) << r.name;
        EXPECT_EQ(m.tiles.rows, m.ground.rows) << r.name;
        EXPECT_EQ(m.modified, 1) << r.name;
    }
}

TEST_F(LocGenTest, SiteLevelFlags)
{
    // The site entry names template 7 and the levels 1 to 12. In the rows below the first level
    // lacks 0x400, the last lacks 0x800, and 0x2000 is set on levels 1, 5, 10 and 12 but not on 3.
    more(R"(loc_map_tpls = { [7] = { grnd = 1000, bdr = 1110, flags = 2 } }
            loc_tp_map_infos = { [40] = { 7, 1, 12 } })");
    const struct {
        int32_t level, flags;
    } rows[] = {{5, 0x2000 | 0x400 | 0x800}, {1, 0x2000 | 0x800}, {12, 0x2000 | 0x400}, {3, 0x400 | 0x800},
                {10, 0x2000 | 0x400 | 0x800}};
    for (const auto& r : rows) {
        loc_map_t m;
        loc_map_make_level(m, {3, 40}, r.level);
        // The mask 0x3C00 covers four bits, 0x400 to 0x2000, so a stray 0x1000 would fail as well.
        // The next check shows that the template's own flag 2 is kept beside the added ones.
        EXPECT_EQ(m.params.flags & 0x3C00, r.flags) << "level " << r.level;
        EXPECT_EQ(m.params.flags & 2, 2);
        EXPECT_EQ(m.params.sz, (sz_t{24, 12}));
        // Each level flag must lead to exactly one tile of its kind, and a flag that is not set to
        // none.
        EXPECT_EQ(grid_count(m.tiles, lt_region_a), (r.flags & 0x400) ? 1 : 0) << "level " << r.level;
        EXPECT_EQ(grid_count(m.tiles, lt_region_b), (r.flags & 0x800) ? 1 : 0) << "level " << r.level;
        EXPECT_EQ(grid_count(m.tiles, lt_beside_b), (r.flags & 0x2000) ? 1 : 0) << "level " << r.level;
    }
}

TEST_F(LocGenTest, SiteLevelIsTheMonthsAndLeavesTheOuterSequence)
{
    more(R"(loc_map_tpls = { [7] = { grnd = 1000, bdr = 1110, flags = 3, walls = { 1100, 10, 30 } } }
            loc_tp_map_infos = { [40] = { 7, 1, 12 } })");
    int32_t day = 0;
    // The hook reads the day through a reference, so the lambda below moves the calendar just by
    // assigning it.
    loc_gen_hooks().game_day = [&day] { return day; };
    loc_gen_hooks().site_seed = [](int32_t site) { return site * 10000 + 123; };
    auto level = [&](int32_t d, int32_t site, int32_t lv) {
        day = d;
        loc_map_t m;
        loc_map_make_level(m, {site, 40}, lv);
        return m.tiles.rows;
    };
    // A month is the day divided by 30, rounded down: days 31 and 59 both give 1, day 60 gives 2.
    // The site and the level enter the seed too, so changing either one alone must change the map.
    const auto first = level(31, 4, 2);
    EXPECT_EQ(level(59, 4, 2), first) << "the same month";
    EXPECT_NE(level(60, 4, 2), first) << "the next month";
    EXPECT_NE(level(31, 4, 3), first) << "another level";
    EXPECT_NE(level(31, 5, 2), first) << "another site";
    // Day 45 of 30-day months, site seed 40123, level 2: seeded with 30 + 40123 + 2, one draw dropped.
    const auto made = level(45, 4, 2);
    crt_srand(30 + 40123 + 2);
    crt_rand();
    loc_map_t m;
    // Level 2 is neither the first nor the last and has no 0x2000, so these two flags are all that
    // the level adds to the template.
    loc_map_make(m, 7, 24, 12, 0x400 | 0x800);
    EXPECT_EQ(made, m.tiles.rows);
    // The level draws a fresh value first; play after it goes on as after a reseed from that draw.
    crt_srand(2024);
    rnd();
    level(31, 4, 2);
    std::vector<int> after;
    for (int i = 0; i < 5; ++i)
        after.push_back(crt_rand());
    crt_srand(2024);
    rnd();
    // The first rnd matches the one before the level call; this second one stands for the value
    // that the level draws on entry. The reseed then starts from it, so play does not continue
    // from the level's fixed seed.
    rnd();
    rnd_reseed();
    std::vector<int> want;
    for (int i = 0; i < 5; ++i)
        want.push_back(crt_rand());
    EXPECT_EQ(after, want);
}

TEST_F(LocGenTest, BattlePickByPartyLevel)
{
    more("_bsc_btl_maps = { 10, 11 }\n_adv_btl_maps = { 20, 21, 22, 23, 24 }");
    int32_t lv = 7;
    loc_gen_hooks().pty_lv = [&lv] { return lv; };
    // The basic list is open at every level. The other list opens its first level - 4 entries, up
    // to its length: level 4 opens none, 5 opens one, 7 opens three and 20 opens all five.
    const struct {
        int32_t lv;
        std::set<int32_t> want;
    } rows[] = {{7, {10, 11, 20, 21, 22}}, {4, {10, 11}}, {5, {10, 11, 20}}, {20, {10, 11, 20, 21, 22, 23, 24}}};
    for (const auto& r : rows) {
        lv = r.lv;
        std::set<int32_t> got;
        crt_srand(uint32_t(r.lv));
        // With at most seven candidates, 300 picks are plenty to see each of them, so the set
        // shows missing entries as well as forbidden ones.
        for (int i = 0; i < 300; ++i)
            got.insert(btl_map_pick());
        EXPECT_EQ(got, r.want) << "level " << r.lv;
    }
    more("_bsc_btl_maps = {}\n_adv_btl_maps = {}");
    EXPECT_EQ(btl_map_pick(), 1) << "empty lists";
    more("_bsc_btl_maps = { 12 }\n_adv_btl_maps = {}");
    crt_srand(8);
    // This is the first value after seed 8. Had the pick used a draw, the later call would return
    // the second value instead.
    const int next = crt_rand();
    crt_srand(8);
    EXPECT_EQ(btl_map_pick(), 12);
    EXPECT_EQ(crt_rand(), next) << "one entry is taken without a draw";
}

TEST_F(LocGenTest, BattleWindowCutOutOfTheLocalMap)
{
    // Each side of the window is 16 cells, or the map's side if that is shorter. The origin is the
    // party's cell minus 8, held within the map: at (39, 29) that would be (31, 21), but a 40 x 30
    // map allows at most (24, 14).
    const struct {
        const char* name;
        int32_t w, h;
        pt_t party;
        sz_t size;
        pt_t origin;
    } rows[] = {
        {"12 x 30, party at (3, 2)", 12, 30, {3, 2}, {12, 16}, {0, 0}},
        {"40 x 30, party in the middle", 40, 30, {20, 15}, {16, 16}, {12, 7}},
        {"40 x 30, party at the far corner", 40, 30, {39, 29}, {16, 16}, {24, 14}},
        {"10 x 6, smaller than a window", 10, 6, {9, 5}, {10, 6}, {0, 0}},
    };
    for (const auto& r : rows) {
        loc_map_t cur;
        cur.resize({r.w, r.h}, 0);
        cur.ground.reset(r.w, r.h, 0);
        cur.params.grnd = 1000;
        cur.params.bdr = 1110;
        cur.params.walls = {{1100, 5}};
        // Each cell names its place: tile 100000 + 100 y + x, ground 200000 + 100 y + x.
        for (int32_t y = 0; y < r.h; ++y)
            for (int32_t x = 0; x < r.w; ++x) {
                cur.tiles.at(x, y) = 100000 + 100 * y + x;
                cur.ground.at(x, y) = 200000 + 100 * y + x;
                cur.explored.at(x, y) = (x + y) % 2;
            }
        const pt_t o = r.origin;
        // Three role tiles are set inside the window: 4100 and 4103 must be replaced by the ground
        // below them, while 4010 has to survive the cut.
        cur.tiles.at(o.x + 1, o.y + 1) = 4100;
        cur.tiles.at(o.x + 2, o.y + 1) = 4103;
        cur.tiles.at(o.x + 3, o.y + 1) = 4010;
        // The second start lies outside some windows. In the 40 x 30 map with origin (12, 7), cell
        // (39, 0) becomes (27, -7) and is clamped to (15, 0).
        std::array<pt_t, 2> starts = {pt_t{o.x + 5, o.y + 4}, pt_t{r.w - 1, 0}};
        std::array<pt_t, 2> none = {pt_none, pt_t{-1, 7}};
        bool use_none = false;
        loc_gen_hooks().cur_loc_map = [&cur] { return &cur; };
        loc_gen_hooks().loc_party_cell = [&r] { return r.party; };
        // The cut rewrites the start cells in place through this pointer, from map to window
        // coordinates. The switch hands the second cut another pair, as the first pair has already
        // been moved.
        loc_gen_hooks().btl_start_cells = [&] { return use_none ? &none : &starts; };
        loc_map_t m;
        loc_map_cut_btl(m);
        EXPECT_EQ(m.params.sz, r.size) << r.name;
        EXPECT_EQ(m.params.bdr, 1110) << r.name;
        EXPECT_EQ(m.params.walls.size(), 1u) << r.name;
        EXPECT_EQ(m.tiles.at(0, 0), 100000 + 100 * o.y + o.x) << r.name << ": origin";
        EXPECT_EQ(m.ground.at(0, 0), 200000 + 100 * o.y + o.x) << r.name;
        EXPECT_EQ(m.explored.at(1, 0), (o.x + 1 + o.y) % 2) << r.name;
        EXPECT_EQ(m.tiles.at(1, 1), 200000 + 100 * (o.y + 1) + o.x + 1) << r.name << ": 4100 grounded";
        EXPECT_EQ(m.tiles.at(2, 1), 200000 + 100 * (o.y + 1) + o.x + 2) << r.name << ": 4103 grounded";
        EXPECT_EQ(m.tiles.at(3, 1), 4010) << r.name << ": other tiles stay";
        EXPECT_EQ(show_pts({starts[0]}), "(5,4)") << r.name;
        EXPECT_EQ(show_pts({starts[1]}), show_pts({{r.size.w - 1, 0}})) << r.name << ": clamped";
        use_none = true;
        loc_map_cut_btl(m);
        EXPECT_EQ(show_pts({none[0], none[1]}), "(-1,-1)(-1,7)") << r.name << ": cells without a place stay";
    }
}

TEST_F(LocGenTest, BattleWindowOfALoadedMapGroundsWithTheTemplate)
{
    loc_map_t cur;
    cur.resize({8, 8}, 1050);
    // A ground layer of zeros is what a loaded map has, because saving leaves the ground out.
    cur.ground.reset(8, 8, 0);
    cur.params.grnd = 1000;
    cur.tiles.at(2, 2) = 4102;
    loc_gen_hooks().cur_loc_map = [&cur] { return &cur; };
    loc_gen_hooks().loc_party_cell = [] { return pt_t{2, 2}; };
    // The battle map may be the local map itself.
    loc_map_cut_btl(cur);
    EXPECT_EQ(cur.params.sz, (sz_t{8, 8}));
    // The surrounding tiles are 1050, so 1000 can only have come from the parameters and not from
    // a neighbour. The other 63 of the 64 cells stay as they were.
    EXPECT_EQ(cur.tiles.at(2, 2), 1000) << "no ground layer: the template's ground";
    EXPECT_EQ(grid_count(cur.tiles, 1050), 63);
}

TEST_F(LocGenTest, RandomSizes)
{
    std::set<std::pair<int32_t, int32_t>> seen;
    for (uint32_t seed = 1; seed < 400; ++seed) {
        crt_srand(seed);
        // The flag 0x200000 asks for a square map; without it the two sides are drawn apart. Both
        // ways the sides are even and within the given ends.
        const sz_t s = rand_map_sz_in(16, 24, 0x200000);
        EXPECT_EQ(s.w, s.h);
        EXPECT_TRUE(s.w >= 16 && s.w <= 24 && s.w % 2 == 0) << s.w;
        const sz_t r = rand_map_sz_in(16, 24, 0);
        EXPECT_TRUE(r.w >= 16 && r.w <= 24 && r.w % 2 == 0 && r.h >= 16 && r.h <= 24 && r.h % 2 == 0);
        // The pair is (taller, wider) and a square map gives (false, false), so three different
        // pairs mean that all shapes occurred.
        seen.insert({r.w < r.h, r.w > r.h});
        const sz_t f = rand_field_map_sz(0);
        // The sum is fixed at 60, so an even width makes the height even too, and a shorter side
        // of at least 20 keeps the longer one at 40 or less. The wide flag changes the sum to 80,
        // with a height of 16 to 24.
        EXPECT_EQ(f.w + f.h, 60);
        EXPECT_TRUE(std::min(f.w, f.h) >= 20 && f.w % 2 == 0) << f.w << " x " << f.h;
        const sz_t wide = rand_field_map_sz(0x100000);
        EXPECT_TRUE(wide.h >= 16 && wide.h <= 24 && wide.h % 2 == 0 && wide.w == 80 - wide.h);
    }
    EXPECT_EQ(seen.size(), 3u) << "taller, wider and square maps all occur";
    // An odd end is rounded down to an even size.
    EXPECT_EQ(rand_map_sz_in(17, 17, 0), (sz_t{16, 16}));
    EXPECT_EQ(rand_map_sz_in(24, 16, 0x200000).w % 2, 0) << "ends in either order";
}

TEST_F(LocGenTest, SideBites)
{
    for (uint32_t seed = 1; seed < 100; ++seed) {
        crt_srand(seed);
        const rect_t in{1, 1, 22, 10};
        for (int side = 0; side < 4; ++side) {
            // Sides 0 to 3 are top, bottom, left and right, and the bite stays flush with its
            // side. Along that side it may reach one cell beyond the rectangle, which is why the
            // limits are 0 to 23 and 0 to 11.
            const rect_t b = rect_side_bite(in, side);
            EXPECT_TRUE(b.x >= 0 && b.y >= 0 && b.x + b.w <= 23 && b.y + b.h <= 11) << side;
            if (side == 0) EXPECT_EQ(b.y, 1);
            if (side == 1) EXPECT_EQ(b.y + b.h, 11);
            if (side == 2) EXPECT_EQ(b.x, 1);
            if (side == 3) EXPECT_EQ(b.x + b.w, 23);
            // The thickness is at most a quarter of the depth, 10 / 4 = 2, and the length is 20 to
            // 80 percent of 22, which is 4 to 17 in whole cells.
            if (side < 2) EXPECT_TRUE(b.h >= 1 && b.h <= 2 && b.w >= 22 * 20 / 100 && b.w <= 22 * 80 / 100);
        }
        // A side shorter than 8 cells has a quarter below 2: the bite is one cell thick.
        EXPECT_EQ(rect_side_bite({1, 1, 20, 3}, 0).h, 1);
        EXPECT_EQ(rect_side_bite({1, 1, 2, 20}, 3).w, 1);
        EXPECT_EQ(rect_side_bite({1, 1, 0, 5}, 0).w, 0);
    }
}

TEST_F(LocGenTest, WorldCellTemplate)
{
    grid_t tpls;
    tpls.reset(4, 3, 5);
    tpls.at(2, 1) = 9;
    pt_t cell{2, 1};
    // This runs before the hooks are set. Template 1 is the answer whenever the party has no valid
    // world cell.
    EXPECT_EQ(wld_cell_loc_tpl(), 1) << "no world";
    loc_gen_hooks().wld_tpl_grid = [&tpls] { return &tpls; };
    loc_gen_hooks().wld_pty_cell = [&cell] { return cell; };
    EXPECT_EQ(wld_cell_loc_tpl(), 9);
    // The grid has columns 0 to 3, so 4 is the first one outside. The hook captures the cell by
    // reference and sees the change at once.
    cell = {4, 1};
    EXPECT_EQ(wld_cell_loc_tpl(), 1) << "outside the world";
    tpls.reset(0, 0, 0);
    cell = {0, 0};
    EXPECT_EQ(wld_cell_loc_tpl(), 1) << "an empty grid";

    // Fields and battle maps take the template of the party's world cell.
    more(R"(loc_map_tpls = { [9] = { grnd = 1050, grnds = { 1000, 10, 20 } } })");
    tpls.reset(4, 3, 9);
    cell = {1, 1};
    // The pair is the smallest and largest side of a battle map, not a width and a height, so both
    // sides are checked against 10 to 12.
    loc_gen_hooks().btl_map_sz = [] { return pt_t{10, 12}; };
    for (uint32_t seed = 1; seed < 20; ++seed) {
        crt_srand(seed);
        loc_map_t f, b;
        loc_map_make_field(f, lgf_wide);
        EXPECT_EQ(f.params.sz.w + f.params.sz.h, 80);
        EXPECT_EQ(f.params.flags, lgf_wide);
        EXPECT_EQ(f.params.grnd, 1050);
        loc_map_make_btl(b);
        EXPECT_TRUE(b.params.sz.w >= 10 && b.params.sz.w <= 12 && b.params.sz.h >= 10 && b.params.sz.h <= 12);
        EXPECT_EQ(b.params.grnd, 1050);
        EXPECT_EQ(grid_count(b.tiles, 0), 0);
    }
}

}  // namespace
