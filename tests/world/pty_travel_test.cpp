// The player's journey: orders, the hourly steps and their hours, arrival and what is entered,
// the watch, the sight radius and the fixed world's pixel path.
#include <gtest/gtest.h>

#include "rules/rconst.h"
#include "world/adv_state.h"
#include "world/pty_travel.h"
#include "units/save/u_game_vars.h"
#include "world/sites.h"
#include "world/wld_opts.h"
#include "world/wld_pty.h"
#include "world/world_bind.h"
#include "wld_test_util.h"

namespace {

// Fixture for the journey tests. It resets the site tables and the journey before a test, records
// the towns entered in `entered`, and puts back the party, the travel speed and the light range
// afterwards, because the tests write to these globals directly.
class TravelTest : public WldTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first, so the party copied into wld_pty_ below is the one it
        // leaves behind, and TearDown returns to that same state.
        WldTest::SetUp();
        site_tables_reset();
        sites_clear();
        wld_travel_reset();
        wld_pty_ = plyr_wld_pty();
        travel_speed = 1;
        // The hook notes the site's id and reports success, so a test can tell which sites were
        // entered and in what order. It captures this fixture, so it must not be called once the
        // test object is gone.
        site_hooks().enter_town = [this](wsite_t& s) {
            entered.push_back(s.id);
            return true;
        };
    }
    void TearDown() override
    {
        wld_travel_reset();
        sites_clear();
        site_tables_reset();
        plyr_wld_pty() = wld_pty_;
        travel_speed = speed_;
        rc::def_lit_rng = lit_;
        WldTest::TearDown();
    }
    // Hours until the journey ends (at most a limit).
    int32_t walk(int32_t limit = 500)
    {
        int32_t h = 0;
        // The limit keeps a journey that never ends from hanging the run. A result equal to the
        // limit can therefore mean that the path was not finished.
        while (!wld_travel_path.empty() && h < limit) {
            wld_travel_hour();
            ++h;
        }
        return h;
    }

    std::vector<int32_t> entered;

private:
    wld_pty_t wld_pty_;
    // Both are read while the fixture is constructed, before SetUp sets travel_speed to 1, so they
    // hold the values from before the test.
    int32_t speed_ = travel_speed, lit_ = rc::def_lit_rng;
};

TEST_F(TravelTest, HoursPerCellAndArrival)
{
    gen_rows({"..........",
              "..........",
              ".........."});
    wld_map_setup();
    plyr_wld_pty().pt = {0, 1};
    // Ids count from 1 after sites_clear, so this site is 1 and the one at the end is 2, the id
    // expected below.
    site_create({3, 1}, 1, 0, Str());  // on the way
    site_create({6, 1}, 1, 0, Str());  // at the end
    // Starting from a stopped clock shows that the order itself sets time running.
    time_speed = 0;
    ASSERT_TRUE(wld_travel_to({6, 1}, false));
    EXPECT_EQ(time_speed, 1) << "the travel speed";
    // The path leaves out the starting cell: columns 1 to 6 make six entries, hence six hours.
    EXPECT_EQ(wld_travel_path.size(), 6u);
    EXPECT_EQ(walk(), 6) << "a plain cell takes an hour";
    EXPECT_EQ(plyr_wld_pty().pt, (pt_t{6, 1}));
    EXPECT_EQ(entered, (std::vector<int32_t>{2})) << "only the last cell's site is entered";
    EXPECT_EQ(arr_site_id(), 2);
    EXPECT_EQ(time_speed, 0);
    EXPECT_TRUE(wld_travel_done_at(2));
    EXPECT_TRUE(wld_travel_at({6, 1}));
    // This corner is nine columns from the start but three from the end, so it checks that the map
    // is revealed along the way.
    EXPECT_TRUE(wld_map().is_explored(9, 2)) << "the sight of 8 reveals around";

    // Already there: the arrival alone.
    entered.clear();
    // The order succeeds with no cell to walk, and the site is entered a second time without an
    // hour passing.
    EXPECT_TRUE(wld_travel_to({6, 1}, false));
    EXPECT_EQ(entered, (std::vector<int32_t>{2}));
}

// With the start-up's hooks, a step of the journey and a script's move of the party each set the
// cell once (the script's hook moves the party; a move must not call it back).
TEST_F(TravelTest, StepsAndScriptMovesWithTheStartUpHooks)
{
    gen_rows({"......"});
    wld_map_setup();
    world_bind();
    plyr_wld_pty().pt = {0, 0};
    // The path is written by hand, so the steps are tested apart from the path search and the
    // order.
    wld_travel_path = {{1, 0}, {2, 0}};
    EXPECT_EQ(walk(), 2);
    EXPECT_EQ(plyr_wld_pty().pt, (pt_t{2, 0}));
    ASSERT_TRUE(gvar_hooks().my_wld_pt);
    // The script moves the party two cells at once, from column 2 to column 4, with no journey
    // under way.
    gvar_hooks().my_wld_pt(4, 0);
    EXPECT_EQ(plyr_wld_pty().pt, (pt_t{4, 0}));
}

TEST_F(TravelTest, ObstacleAndUnknownTerrainHours)
{
    gen_rows({"...#......"});
    wld_map_setup();
    plyr_wld_pty().pt = {2, 0};
    // The obstacle is put into the path by hand, since an order does not lead across such cells
    // (see UnreachableChangesNothing).
    wld_travel_path = {{3, 0}};
    EXPECT_EQ(walk(), 25) << "an obstacle takes 25 hours";
    // A terrain whose walk class is unknown would cost nothing; the step still takes an hour.
    wld_map().tiles.at(5, 0) = 5;
    wld_terrs()[5].mov = 0;
    wld_travel_path = {{4, 0}, {5, 0}};
    // One hour for (4,0) and one for (5,0). Stepping off the obstacle at (3,0) adds nothing, so
    // the cost is that of the cell entered, not of the cell left.
    EXPECT_EQ(walk(), 2);
    EXPECT_EQ(plyr_wld_pty().pt, (pt_t{5, 0}));
}

TEST_F(TravelTest, UnreachableChangesNothing)
{
    // The obstacles fill column 2 in all three rows, so there is no way round, not even
    // diagonally.
    gen_rows({"..#..",
              "..#..",
              "..#.."});
    wld_map_setup();
    plyr_wld_pty().pt = {0, 0};
    time_speed = 0;
    // The watch is asked for here so that the last check can show that a refused order does not
    // switch it on.
    EXPECT_FALSE(wld_travel_to({4, 0}, true));
    EXPECT_TRUE(wld_travel_path.empty());
    EXPECT_EQ(time_speed, 0);
    EXPECT_FALSE(wld_travel_watch);
}

TEST_F(TravelTest, WatchStopsOncePerMonsterInSight)
{
    gen_rows({std::string(30, '.')});
    wld_map_setup();
    plyr_wld_pty().pt = {0, 0};
    std::vector<wld_mon_ref_t> mons{{7, {12, 0}}};
    // The hook returns a fresh copy of mons at each call, so moving mons[0].cell below takes
    // effect in the next hour.
    travel_hooks().mon_ptys = [&] { return mons; };
    ASSERT_TRUE(wld_travel_to({20, 0}, true));
    auto walk_to_stop = [&] {
        // The loop ends when the watch stops the clock, when the path runs out, or after 40 hours,
        // twice what the 20 cells need.
        for (int32_t h = 0; h < 40 && time_speed != 0 && !wld_travel_path.empty(); ++h)
            wld_travel_hour();
    };
    walk_to_stop();
    EXPECT_EQ(plyr_wld_pty().pt, (pt_t{10, 0})) << "stopped two cells away (wld_tvl_chk 2)";
    EXPECT_EQ(time_speed, 0);
    EXPECT_EQ(wld_alerted_mons, (std::vector<int32_t>{7}));
    // A stop by the watch keeps the rest of the path, so setting the speed again is enough to go
    // on, here to column 11.
    time_speed = 1;
    wld_travel_hour();
    EXPECT_EQ(time_speed, 1) << "not reported again while it stays visible";
    // The party steps to column 12, which leaves 17 cells between them, well beyond the sight of
    // 8.
    mons[0].cell = {29, 0};
    wld_travel_hour();
    EXPECT_TRUE(wld_alerted_mons.empty()) << "out of sight, it leaves the list";
    // The next step ends at column 13, one cell from the monster. Its id left the list an hour
    // earlier, so it counts as new.
    mons[0].cell = {14, 0};
    wld_travel_hour();
    EXPECT_EQ(plyr_wld_pty().pt, (pt_t{13, 0}));
    EXPECT_EQ(time_speed, 0) << "back in reach: reported again";
    // Without the watch nothing stops.
    mons[0].cell = {5, 0};
    // The monster at column 5 now stands on the way to column 8, and the party walks straight
    // through its cell.
    plyr_wld_pty().pt = {0, 0};
    ASSERT_TRUE(wld_travel_to({8, 0}, false));
    EXPECT_EQ(walk(), 8);
}

// The watch through the world's own parties, its seam left empty: a monster party coming into
// sight stops the journey two cells away and is remembered as reported.
TEST_F(TravelTest, WatchSeesTheWorldsOwnMonsterParties)
{
    gen_rows({std::string(30, '.')});
    wld_map_setup();
    wld_ptys_clear();
    plyr_wld_pty().pt = {0, 0};
    const wld_pty_t* mon = wld_pty_new({12, 0}, wpt_mons, 0, 0, 0, 0);
    ASSERT_NE(mon, nullptr);
    // The world chooses the id of a new party, so it is read back instead of being assumed.
    const int32_t id = mon->id;
    ASSERT_TRUE(wld_travel_to({20, 0}, true));
    for (int32_t h = 0; h < 40 && time_speed != 0 && !wld_travel_path.empty(); ++h)
        wld_travel_hour();
    EXPECT_EQ(plyr_wld_pty().pt, (pt_t{10, 0}));
    EXPECT_EQ(time_speed, 0);
    EXPECT_EQ(wld_alerted_mons, (std::vector<int32_t>{id}));
    wld_ptys_clear();
}

TEST_F(TravelTest, SightRadiusAndPixels)
{
    world_kind = wk_generated;
    EXPECT_EQ(wld_sight_base(), 8);
    world_kind = wk_fixed;
    // In the fixed world the base radius follows def_lit_rng, while the generated world has its
    // own 8.
    rc::def_lit_rng = 6;
    EXPECT_EQ(wld_sight_base(), 6);
    EXPECT_EQ(wld_sight_radius(), 6);
    plyr_pty().rest_secs = 10;
    EXPECT_EQ(wld_sight_radius(), 3) << "halved while resting";
    plyr_pty().rest_secs = 0;
    wld_tile_px = 32;
    game_secs = 12 * 3600;
    // Six tiles of 32 pixels and half a tile more make 208, with no reduction at noon.
    EXPECT_DOUBLE_EQ(wld_sight_px(), 6 * 32 + 16);
    game_secs = 0;  // midnight: night factor 1
    EXPECT_DOUBLE_EQ(wld_sight_px(), (6 * 32 + 16) * 0.5);
    plyr_wld_pty().px = {0, 0};
    // The first argument is the cell and the second the pixel; the fixed world goes by the pixel.
    // At midnight the sight is 104 pixels, which puts the edge between 104 and 105.
    EXPECT_TRUE(wld_pty_visible({}, {100, 0}));
    EXPECT_TRUE(wld_pty_visible({}, {104, 0})) << "at the sight's edge";
    EXPECT_FALSE(wld_pty_visible({}, {105, 0}));

    // Generated world: within the radius by the squared distance of the cells, the edge included.
    world_kind = wk_generated;
    plyr_wld_pty().pt = {20, 20};
    struct row_t {
        pt_t off;
        bool rest, seen;
    };
    // Awake, the radius 8 gives a limit of 64: (5,6) is 61 and seen, (6,6) is 72 and not. Resting,
    // the radius 4 gives 16: (2,3) is 13 and seen, (3,3) is 18 and not.
    const row_t rows[] = {{{8, 0}, false, true},  {{9, 0}, false, false}, {{0, -8}, false, true},
                          {{5, 6}, false, true},  {{6, 6}, false, false}, {{-4, 0}, true, true},
                          {{-5, 0}, true, false}, {{2, 3}, true, true},   {{3, 3}, true, false}};
    for (const row_t& r : rows) {
        plyr_pty().rest_secs = r.rest ? 10 : 0;
        EXPECT_EQ(wld_pty_visible({20 + r.off.x, 20 + r.off.y}, {}), r.seen)
            << r.off.x << "," << r.off.y << (r.rest ? " resting" : "");
    }
    plyr_pty().rest_secs = 0;
    world_kind = wk_fixed;
    god_view = 1;
    // 5000 pixels is far past the midnight sight of 104, so god_view alone makes this party
    // visible.
    EXPECT_TRUE(wld_pty_visible({}, {5000, 0}));
}

TEST_F(TravelTest, FixedWorldPixelPathAndArrival)
{
    fixed_rows({"        ",
                "        "});
    // With tiles of 4 pixels the centre of cell (3,1) is 3 x 4 + 2 = 14 across and 1 x 4 + 2 = 6
    // down, the end of the path checked below.
    wld_ts = 4;
    wld_map_setup();
    site_create({3, 1}, 1, 0, Str());
    std::vector<pt_t> path;
    ASSERT_TRUE(wld_px_path({1, 1}, {2, 2}, path));
    EXPECT_EQ(path, (std::vector<pt_t>{{1, 1}, {2, 2}})) << "the same cell: the point and its centre";
    plyr_wld_pty().px = {2, 2};
    ASSERT_TRUE(wld_travel_to({3, 1}, false));
    ASSERT_FALSE(wld_travel_path.empty());
    EXPECT_EQ(wld_travel_path.front(), (pt_t{2, 2}));
    EXPECT_EQ(wld_travel_path.back(), (pt_t{14, 6})) << "the centre of the target cell";
    // The loop plays the part of the movement on screen: it puts the party on the current path
    // point, then reports it reached. That call moves wld_travel_idx on and empties the path after
    // the last point, which ends the loop.
    while (!wld_travel_path.empty()) {
        plyr_wld_pty().px = wld_travel_path[size_t(wld_travel_idx)];
        wld_travel_px_reached();
    }
    EXPECT_EQ(entered, (std::vector<int32_t>{1}));
    EXPECT_EQ(time_speed, 0);
}

}  // namespace
