// Tests of the A* search on maps drawn as ASCII rows.
#include "maps/astar.h"

#include <gtest/gtest.h>

#include "maps_test_util.h"

namespace {

// Costs of the pass classes as the tile maps hand them to the searcher.
uint8_t cost_of_class(int32_t c)
{
    static const uint8_t costs[7] = {0, 10, 10, 20, 30, 40, 255};
    return c >= 0 && c <= 6 ? costs[c] : 0;
}

void load(astar_t& s, const std::vector<std::string>& rows)
{
    ASSERT_TRUE(s.resize(int32_t(rows[0].size()), int32_t(rows.size())));
    for (size_t y = 0; y < rows.size(); ++y)
        for (size_t x = 0; x < rows[y].size(); ++x)
            s.set_cost(int32_t(x), int32_t(y), cost_of_class(class_of(rows[y][x])));
}

struct route_case_t {
    const char* name;
    int32_t flags;
    std::vector<std::string> map, want;
    double cost;
};

TEST(AStar, RoutesDrawnOnTheMap)
{
    const route_case_t cases[] = {
        {"winding corridor", 0,
         {"#########",
          "#A..#...#",
          "###.#.#.#",
          "###...#B#",
          "#########"},
         {"#########",
          "#A**#***#",
          "###*#*#*#",
          "###***#B#",
          "#########"},
         12.0},
        {"open diagonal", 0,
         {"A...",
          "....",
          "....",
          "...B"},
         {"A...",
          ".*..",
          "..*.",
          "...B"},
         4.2},
        {"no diagonals: columns before rows", 1,
         {"A.",
          ".B"},
         {"A*",
          ".B"},
         2.0},
        {"no corner cutting past one wall", 0,
         {"A#",
          ".B"},
         {"A#",
          "*B"},
         2.0},
        {"free cells cost nothing", 0,
         {"A00B"},
         {"A**B"},
         1.0},
        {"hard ground costs double", 0,
         {"A3"},
         {"A*"},
         2.0},
        {"a cheap detour beats hard ground", 0,
         {"A555B",
          ".,,,."},
         {"A555B",
          ".***."},
         4.8},
    };
    for (const route_case_t& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> map = c.map;
        pt_t a = find_mark(map, 'A'), b = find_mark(map, 'B');
        if (b == pt_none)
            b = {int32_t(map[0].size()) - 1, 0};
        astar_t s;
        load(s, map);
        s.set_flags(c.flags);
        std::vector<pt_t> route;
        ASSERT_TRUE(astar_find_path(s, a, b, route)) << block(map);
        EXPECT_EQ(route.back(), b);
        EXPECT_TRUE(route_steps_ok(a, route)) << show_pts(route);
        EXPECT_EQ(draw_route(map, route), block(c.want)) << show_pts(route);
        double cost = 0;
        ASSERT_TRUE(astar_find_path_cost(s, a, b, cost));
        EXPECT_NEAR(cost, c.cost, 1e-9);
    }
}

TEST(AStar, FailuresLeaveTheRouteAlone)
{
    astar_t s;
    load(s, {"A#.",
             "#B.",
             "..."});
    const std::vector<pt_t> keep{{7, 7}};
    std::vector<pt_t> route = keep;
    // Only a diagonal between two walls leads on.
    EXPECT_FALSE(astar_find_path(s, {0, 0}, {1, 1}, route));
    EXPECT_EQ(route, keep);
    // A blocked goal fails before any work.
    EXPECT_FALSE(astar_find_path(s, {1, 1}, {1, 0}, route));
    EXPECT_EQ(s.expanded(), 0);
    EXPECT_EQ(route, keep);
    // A route to the start itself is never found, after every reachable cell was expanded.
    EXPECT_FALSE(astar_find_path(s, {2, 2}, {2, 2}, route));
    EXPECT_EQ(s.expanded(), 6);
    EXPECT_EQ(route, keep);
    double cost = -1;
    EXPECT_FALSE(astar_find_path_cost(s, {0, 0}, {1, 1}, cost));
    EXPECT_EQ(cost, -1);
    // Cells outside the grid are refused, not read.
    EXPECT_FALSE(astar_find_path(s, {0, 0}, {3, 0}, route));
    EXPECT_FALSE(astar_find_path(s, {-1, 0}, {2, 2}, route));
    // The searcher is reusable after failures: nodes were all released.
    EXPECT_TRUE(astar_find_path(s, {2, 0}, {1, 1}, route));
    EXPECT_EQ(show_pts(route), "(2,1)(1,1)");
}

TEST(AStar, RefusesMapsBeyondSixteenBitCoordinates)
{
    astar_t s;
    EXPECT_FALSE(s.resize(65536, 1));
    EXPECT_EQ(s.w(), 0);
    std::vector<pt_t> route;
    EXPECT_FALSE(astar_find_path(s, {0, 0}, {1, 0}, route));
    EXPECT_TRUE(s.resize(65535, 1));
    s.set_cost(65534, 0, 10);
    s.set_cost(65533, 0, 10);
    EXPECT_TRUE(astar_find_path(s, {65533, 0}, {65534, 0}, route));
    EXPECT_EQ(show_pts(route), "(65534,0)");
}

// Work grows with the area searched, not faster: an open map of twice the side costs about twice the
// nodes for a straight route.
TEST(AStar, WorkFollowsTheRouteOnOpenGround)
{
    for (int side : {16, 64}) {
        astar_t s;
        s.resize(side, side);
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
                s.set_cost(x, y, 10);
        std::vector<pt_t> route;
        ASSERT_TRUE(astar_find_path(s, {0, 0}, {side - 1, side - 1}, route));
        EXPECT_EQ(route.size(), size_t(side - 1));
        EXPECT_LE(s.expanded(), 2 * side) << side;
    }
}

}  // namespace
