// Tests of the A* search on maps drawn as ASCII rows.
#include "maps/astar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "maps_test_util.h"

namespace {

// Costs of the pass classes as the tile maps hand them to the searcher.
uint8_t cost_of_class(int32_t c)
{
    static const uint8_t costs[7] = {0, 10, 10, 20, 30, 40, 255};
    // A class outside 0..6 gets cost 0, the same as class 0, so it can be entered for nothing; a
    // blocked cell needs the cost 255 of class 6.
    return c >= 0 && c <= 6 ? costs[c] : 0;
}

// It returns void because ASSERT_TRUE needs that; a refused size ends this helper while the
// calling test runs on. The width comes from the first row, so rows must not be empty and must all
// have one length.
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
    // Cost in plain steps, that is the searcher's whole units divided by 100: three diagonals on
    // plain ground are 3 * 14 * 10 = 420 units and come out as 4.2.
    double cost;
};

TEST(AStar, RoutesDrawnOnTheMap)
{
    // The detour, traced: a diagonal for 140, two straight steps for 200 and a diagonal for 140
    // make 480 units, so 4.8. Without diagonals both ways round cost 200, so that drawing pins
    // which of two equal routes wins.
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
        // A map without a B has its goal in the last cell of the first row: "A3" runs to (1,0),
        // whose entry cost of 20 makes 10 * 20 = 200 units, or 2.0.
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
    // The six cells are (2,0), (1,1), (2,1) and the bottom row, the start among them; (0,0) is cut
    // off by the corner rule. As in the reference search below, the start is expanded directly and
    // not queued, so the goal check on queued cells does not meet it.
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
    // The diagonal from (2,0) to (1,1) would pass the wall at (1,0), so the route goes round
    // through (2,1).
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
        // The limit grows with the side, not the area: 32 of 256 cells, then 128 of 4096. A
        // diagonal step adds 140 to the cost and takes 200 off the estimate, so the sum keeps
        // falling along the straight way.
        EXPECT_LE(s.expanded(), 2 * side) << side;
    }
}

}  // namespace

namespace {

// Reference search written straight from the rules: node pointers, a heap of pointers with swaps,
// a linear scan of the open list for improvements. The searcher must expand in the same order.
struct ref_astar_t {
    struct node_t {
        int x, y;
        int64_t g;
        node_t* parent;
    };
    int w, h, flags;
    std::vector<uint8_t> costs;
    pt_t goal;
    // Slot 0 is a placeholder, so node i has its parent at i / 2 and its children at 2i and 2i +
    // 1. Position 0 can therefore also mean "not in the heap".
    std::vector<node_t*> open{nullptr};
    // Owns the nodes; growing this vector moves the unique_ptrs but not the nodes, so the raw
    // pointers in open, at and parent stay valid.
    std::vector<std::unique_ptr<node_t>> owned;
    // The node of each cell reached so far, null for the others. It stays after the cell was
    // expanded, which is how a later, cheaper way finds it.
    std::vector<node_t*> at;
    int64_t expanded = 0;

    // Cost so far plus 100 per row and column still to go. That overrates a diagonal, 200 against
    // 140, and cells cheaper than plain ground, so the first route found need not be the cheapest.
    int64_t f(const node_t* n) const { return n->g + 100 * (std::abs(n->x - goal.x) + std::abs(n->y - goal.y)); }
    uint8_t cost(int x, int y) const { return costs[size_t(y * w + x)]; }
    // The strict comparison keeps a node below an equal parent. Ties decide the order of
    // expansion, so changing it to <= could change routes and counts.
    void up(size_t i)
    {
        while (i > 1 && f(open[i]) < f(open[i / 2])) {
            std::swap(open[i], open[i / 2]);
            i /= 2;
        }
    }
    void down(size_t i)
    {
        for (;;) {
            size_t l = 2 * i, r = l + 1, n = open.size() - 1;
            if (l > n)
                return;
            size_t c = (r <= n && f(open[r]) < f(open[l])) ? r : l;
            if (!(f(open[c]) < f(open[i])))
                return;
            std::swap(open[i], open[c]);
            i = c;
        }
    }
    // Good for one search per object, since open, owned and expanded are not reset. The route is
    // appended to, and on failure route and g_out keep their values.
    bool run(pt_t from, pt_t to, std::vector<pt_t>& route, int64_t& g_out)
    {
        if (cost(to.x, to.y) == 255)
            return false;
        goal = to;
        at.assign(size_t(w * h), nullptr);
        owned.push_back(std::make_unique<node_t>(node_t{from.x, from.y, 0, nullptr}));
        node_t* start = owned.back().get();
        at[size_t(from.y * w + from.x)] = start;
        // The start skips the heap and is expanded first. Its g of 0 cannot be improved, so it
        // never gets queued, and a search from an open cell to itself ends with an empty heap and
        // false.
        node_t* c = start;
        for (;;) {
            ++expanded;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    if (!dx && !dy)
                        continue;
                    bool diag = dx && dy;
                    if (diag && (flags & 1))
                        continue;
                    int tx = c->x + dx, ty = c->y + dy;
                    if (tx < 0 || ty < 0 || tx >= w || ty >= h || cost(tx, ty) == 255)
                        continue;
                    if (diag && (cost(c->x, ty) == 255 || cost(tx, c->y) == 255))
                        continue;
                    // The cell entered sets the price: a diagonal onto cost 20 adds 14 * 20 = 280.
                    // The start's own cost is not charged.
                    int64_t g = c->g + (diag ? 14 : 10) * cost(tx, ty);
                    node_t*& n = at[size_t(ty * w + tx)];
                    if (!n) {
                        owned.push_back(std::make_unique<node_t>(node_t{tx, ty, g, c}));
                        n = owned.back().get();
                        open.push_back(n);
                        up(open.size() - 1);
                    } else if (g < n->g) {
                        n->g = g;
                        n->parent = c;
                        // A pos left at 0 means the node was already expanded; it is then queued
                        // again so that its cheaper cost reaches its neighbours.
                        size_t pos = 0;
                        for (size_t i = 1; i < open.size(); ++i)
                            if (open[i] == n)
                                pos = i;
                        if (pos) {
                            if (pos > 1 && f(open[pos]) < f(open[pos / 2]))
                                up(pos);
                            else
                                down(pos);
                        } else {
                            open.push_back(n);
                            up(open.size() - 1);
                        }
                    }
                }
            if (open.size() == 1)
                return false;
            c = open[1];
            open[1] = open.back();
            open.pop_back();
            if (open.size() - 1 >= 2)
                down(1);
            // The goal counts when it leaves the heap, not when it is first reached, so
            // improvements found in between still apply. The goal itself is not expanded or
            // counted.
            if (c->x == to.x && c->y == to.y)
                break;
        }
        g_out = c->g;
        for (node_t* n = c; n != start; n = n->parent)
            route.push_back({n->x, n->y});
        std::reverse(route.begin(), route.end());
        return true;
    }
};

TEST(AStar, ExpandsInTheSameOrderAsTheReference)
{
    uint32_t st = 12345;
    auto next = [&] {
        st = st * 1664525u + 1013904223u;
        return st >> 16;
    };
    for (int round = 0; round < 60; ++round) {
        const int w = 8 + int(next() % 20), h = 8 + int(next() % 20);
        // The braces follow the member order; the lone nullptr is the heap's slot 0, and flags is
        // 1, no diagonals, in about one round of three.
        ref_astar_t ref{w, h, int(next() % 3 == 0), {}, {}, {nullptr}, {}, {}, 0};
        astar_t s;
        s.resize(w, h);
        s.set_flags(ref.flags);
        ref.costs.resize(size_t(w * h));
        // Mixed costs (free, plain, hard, blocked) so that routes are improved and nodes re-opened.
        static const uint8_t kinds[8] = {0, 10, 10, 10, 20, 30, 40, 255};
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                uint8_t c = kinds[next() % 8];
                ref.costs[size_t(y * w + x)] = c;
                s.set_cost(x, y, c);
            }
        // Blocked starts, blocked goals and equal ends are left in, so both searches must agree on
        // these as well.
        pt_t a{int(next() % w), int(next() % h)}, b{int(next() % w), int(next() % h)};
        std::vector<pt_t> want, got;
        int64_t g = 0;
        bool ok = ref.run(a, b, want, g);
        SCOPED_TRACE("round " + std::to_string(round));
        ASSERT_EQ(astar_find_path(s, a, b, got), ok);
        EXPECT_EQ(s.expanded(), ref.expanded);
        if (ok) {
            EXPECT_EQ(show_pts(got), show_pts(want));
            EXPECT_EQ(s.path_cost(), g);
        }
    }
}

}  // namespace

namespace {

// The least costs from one cell: literal rows on small maps (a plain step 100, a diagonal 140, a
// hard cell 200 or 280 to enter, no diagonal past a wall's corner, nothing behind walls), and on
// seeded mazes of mixed ground a bound of every search: never above its cost, -1 exactly where it
// fails, equal to it somewhere and below it somewhere (the search's estimate overrates diagonals).
TEST(AStar, LeastCostsBoundEverySearchFromBelow)
{
    struct case_t {
        const char* name;
        std::vector<std::string> map;
        pt_t from, to;
        int64_t want;
    };
    const case_t cases[] = {
        {"diagonal run", {"....", "....", "....", "...."}, {0, 0}, {3, 3}, 420},
        {"straight run", {"....", "....", "....", "...."}, {0, 0}, {3, 0}, 300},
        {"roads cost as plain ground", {".,,.", "....", "....", "...."}, {0, 0}, {3, 0}, 300},
        {"hard cells cost double", {".33.", "3333", "....", "...."}, {0, 0}, {2, 0}, 400},
        {"no corner cutting", {".#", ".."}, {0, 0}, {1, 1}, 200},
        {"walled off", {".#.", "##.", "..."}, {0, 0}, {2, 2}, -1},
        {"own cell", {"..", ".."}, {1, 1}, {1, 1}, 0},
    };
    for (const case_t& c : cases) {
        astar_t s;
        load(s, c.map);
        std::vector<int64_t> least;
        s.least_costs(c.from, least);
        ASSERT_EQ(least.size(), c.map.size() * c.map[0].size()) << c.name;
        EXPECT_EQ(least[size_t(c.to.y) * c.map[0].size() + size_t(c.to.x)], c.want) << c.name;
    }

    int cheaper = 0, equal = 0;
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        uint32_t r = seed * 2654435761u;
        const auto next = [&r] {
            r = r * 1664525u + 1013904223u;
            return r >> 8;
        };
        astar_t s;
        const int32_t w = 24, h = 16;
        s.resize(w, h);
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x) {
                const uint32_t v = next() % 10;
                s.set_cost(x, y, v < 2 ? 255 : v < 6 ? 10 : v < 8 ? 20 : 30);
            }
        const pt_t from{int32_t(next() % w), int32_t(next() % h)};
        s.set_cost(from.x, from.y, 10);
        std::vector<int64_t> least;
        s.least_costs(from, least);
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x) {
                // The least cost of the start to itself is 0, but a search from a cell to itself
                // finds nothing, so the equivalence below does not hold for it.
                if (pt_t{x, y} == from)
                    continue;
                const int64_t lb = least[size_t(y * w + x)];
                const bool found = s.search(from, {x, y}, nullptr);
                ASSERT_EQ(found, lb >= 0) << "seed " << seed << " cell " << x << "," << y;
                if (!found)
                    continue;
                ASSERT_LE(lb, s.path_cost()) << "seed " << seed << " cell " << x << "," << y;
                (lb < s.path_cost() ? cheaper : equal)++;
            }
    }
    // Both kinds must turn up; without a strictly cheaper cell the bound would not have been told
    // apart from the search's own result.
    EXPECT_GT(cheaper, 0);
    EXPECT_GT(equal, 0);
}

}  // namespace
