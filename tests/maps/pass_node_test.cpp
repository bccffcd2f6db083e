// Tests of the pass-node search and the movement range under both movement rules.
#include "maps/pass_node.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "maps_test_util.h"
#include "rules/hr.h"

namespace {

// Pass-node tests: the movement house rule is restored afterwards.
class PassNodeTest : public ::testing::Test {
protected:
    // The rule is a global the tests write freely. Some, such as the diagonal totals test, search
    // before setting it and so depend on the value found here.
    void SetUp() override { old_rule = hr_eu_dist; }
    void TearDown() override { hr_eu_dist = old_rule; }

    // Loads rows into the node grid and links it.
    void load(const std::vector<std::string>& rows)
    {
        // Kept for draw_range, which paints over a copy of these rows. They must not be empty, and
        // the first row sets the width for the others.
        this->rows = rows;
        pf_node_grid_build(g, int32_t(rows[0].size()), int32_t(rows.size()));
        for (int32_t y = 0; y < g.h; ++y)
            for (int32_t x = 0; x < g.w; ++x)
                g.at(x, y).cls = class_of(rows[size_t(y)][size_t(x)]);
        // Linking comes last because the links store step costs, which depend on the classes just
        // written.
        pass_nodes_link(g);
    }
    // The range drawn on the map: 's' a stop cell, 'r' a cell only reached.
    std::string draw_range(pt_t start, int m)
    {
        // Paints the cells in reached, so a stop shows up only if it is in that list as well. The
        // start is in neither and keeps its own character.
        std::vector<pt_t> stops, reached;
        int n = move_range(g, start, m, &stops, &reached);
        EXPECT_EQ(size_t(n), stops.size());
        std::vector<std::string> out = rows;
        for (pt_t p : reached)
            out[size_t(p.y)][size_t(p.x)] = pt_in_list(stops, p) ? 's' : 'r';
        return block(out);
    }

    int32_t old_rule = 0;
    // Links point at nodes of this grid, so after a rebuild it has to be linked again before a
    // path search.
    pf_grid_t g;
    std::vector<std::string> rows;
};

TEST_F(PassNodeTest, StepCostsUnderBothRules)
{
    load({"..3",
          ".#.",
          "..."});
    // Expected cost of the step from a to b under the grid rule and the Euclidean rule; 255 marks
    // a forbidden step.
    struct Case {
        pt_t a, b;
        double grid, euclid;
    };
    const double r2 = std::sqrt(2.0);
    // The cost follows the cell being entered: the class 3 cell at (2,0) costs 2 where plain
    // ground costs 1. Straight steps cost the same under both rules.
    const Case cases[] = {
        {{0, 0}, {1, 0}, 1.0, 1.0},
        {{1, 0}, {2, 0}, 2.0, 2.0},
        {{1, 0}, {1, 1}, 255, 255},
        {{0, 0}, {1, 1}, 255, 255},
        {{0, 1}, {1, 0}, 255, 255},  // corner (1,1) blocks
        {{2, 1}, {1, 2}, 255, 255},
        {{1, 2}, {0, 1}, 255, 255},
        {{2, 2}, {2, 1}, 1.0, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(show_pts({c.a, c.b}));
        hr_eu_dist = 0;
        EXPECT_DOUBLE_EQ(pass_step_cost(g, c.a, c.b), c.grid);
        hr_eu_dist = 1;
        EXPECT_DOUBLE_EQ(pass_step_cost(g, c.a, c.b), c.euclid);
    }
    // Open corners: diagonal steps on plain and hard ground.
    g.at(1, 1).flags = pn_open_corner;
    // With the corner open, a diagonal costs 1.5 times the entered cell's cost under the grid
    // rule: 1.5 on plain ground and 2 * 1.5 = 3 into (2,0). The Euclidean rule uses the square
    // root of 2 as the factor.
    hr_eu_dist = 0;
    EXPECT_DOUBLE_EQ(pass_step_cost(g, {0, 1}, {1, 0}), 1.5);
    EXPECT_DOUBLE_EQ(pass_step_cost(g, {1, 1}, {2, 0}), 3.0);
    hr_eu_dist = 1;
    EXPECT_DOUBLE_EQ(pass_step_cost(g, {0, 1}, {1, 0}), r2);
    EXPECT_DOUBLE_EQ(pass_step_cost(g, {1, 1}, {2, 0}), 2 * r2);
    EXPECT_FALSE(pass_corner_blocked(g, {0, 1}, {1, 0}));
    g.at(1, 1).flags = 0;
    EXPECT_TRUE(pass_corner_blocked(g, {0, 1}, {1, 0}));
    // Two cells apart in a straight line is no diagonal step, so there is no corner to block it.
    EXPECT_FALSE(pass_corner_blocked(g, {0, 0}, {0, 2}));

    // Links: columns outer, rows inner, forbidden steps left out.
    hr_eu_dist = 0;
    // Rebuilt because flags and rule have changed since load. From (1,0) the wall at (1,1) can't
    // be entered, and as a corner it also shuts off (0,1) and (2,1).
    pass_nodes_link(g);
    std::vector<pt_t> linked;
    for (const pf_link_t& l : g.at(1, 0).links)
        linked.push_back({l.node->x, l.node->y});
    EXPECT_EQ(show_pts(linked), "(0,0)(2,0)");
    linked.clear();
    for (const pf_link_t& l : g.at(2, 2).links)
        linked.push_back({l.node->x, l.node->y});
    EXPECT_EQ(show_pts(linked), "(1,2)(2,1)");
}

TEST_F(PassNodeTest, PathsDrawnOnTheMap)
{
    const std::vector<std::string> map{"#########",
                                       "#A..#...#",
                                       "###.#.#.#",
                                       "###...#B#",
                                       "#########"};
    load(map);
    // The outputs start with stale values, so the checks also show that a successful search
    // replaces them instead of appending.
    std::vector<pt_t> path{{9, 9}};
    std::vector<double> steps{7};
    double total = -1;
    ASSERT_TRUE(pass_find_path(g, {1, 1}, {7, 3}, &path, &steps, &total));
    EXPECT_EQ(draw_route(map, path), block({"#########",
                                            "#A**#***#",
                                            "###*#*#*#",
                                            "###***#B#",
                                            "#########"}));
    // The path leaves out the start and includes the goal, and steps holds the running cost on
    // arrival at each cell: 1 at the first and 12 at the twelfth.
    EXPECT_EQ(steps.size(), path.size());
    EXPECT_DOUBLE_EQ(steps.front(), 1.0);
    EXPECT_DOUBLE_EQ(total, 12.0);

    // A cell that can be entered but not passed stops the route through it, but can end it.
    g.at(5, 2).flags = pn_no_pass;
    // A search that fails still moves the counter on by one, and the path it was given keeps its
    // old contents.
    int64_t before = pf_search_counter();
    path = {{9, 9}};
    EXPECT_FALSE(pass_find_path(g, {1, 1}, {7, 3}, &path, &steps, &total));
    EXPECT_EQ(pf_search_counter(), before + 1);
    EXPECT_EQ(show_pts(path), "(9,9)");
    // The mark was set without linking again, so the search reads it from the node itself. Null is
    // accepted for outputs that aren't wanted.
    EXPECT_TRUE(pass_find_path(g, {1, 1}, {5, 2}, &path, nullptr, nullptr));
    EXPECT_EQ(path.back(), (pt_t{5, 2}));
    // The start itself may carry the mark.
    EXPECT_TRUE(pass_find_path(g, {5, 2}, {7, 3}, &path, nullptr, nullptr));
    // The battle map's own search asks for the route alone.
    EXPECT_FALSE(pass_find_path(g, {1, 1}, {0, 0}, &path, nullptr, nullptr));
}

TEST_F(PassNodeTest, DiagonalTotalsRoundUnderTheGridRule)
{
    load({"....",
          "....",
          "....",
          "...."});
    std::vector<pt_t> path;
    std::vector<double> steps;
    double total = 0;
    ASSERT_TRUE(pass_find_path(g, {0, 0}, {3, 3}, &path, &steps, &total));
    EXPECT_EQ(show_pts(path), "(1,1)(2,2)(3,3)");
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_DOUBLE_EQ(steps[0], 1.5);
    EXPECT_DOUBLE_EQ(steps[1], 3.0);
    EXPECT_DOUBLE_EQ(steps[2], 4.5);
    // The total is reduced to a whole number while steps keeps its fractions: 4.5 is reported as
    // 4, and the single diagonal of 1.5 below as 1.
    EXPECT_DOUBLE_EQ(total, 4.0);
    ASSERT_TRUE(pass_find_path(g, {0, 0}, {1, 1}, nullptr, nullptr, &total));
    EXPECT_DOUBLE_EQ(total, 1.0);
    hr_eu_dist = 1;
    // Changing the rule does not touch the step costs already stored in the links, so they are
    // built anew before the Euclidean search.
    pass_nodes_link(g);
    ASSERT_TRUE(pass_find_path(g, {0, 0}, {3, 3}, nullptr, nullptr, &total));
    EXPECT_NEAR(total, 3 * std::sqrt(2.0), 1e-12);
}

TEST_F(PassNodeTest, MovementRangeSixAndOneUnderBothRules)
{
    // From the centre (7,7) the grid reaches seven cells each way, so offset (7,0) is still on the
    // map and is refused for its distance, not by the edge.
    std::vector<std::string> open(15, std::string(15, '.'));
    load(open);
    const pt_t c{7, 7};
    auto in = [&](int m, pt_t off) {
        std::vector<pt_t> stops;
        move_range(g, c, m, &stops, nullptr);
        return pt_in_list(stops, {c.x + off.x, c.y + off.y});
    };
    for (int rule : {0, 1}) {
        SCOPED_TRACE(rule);
        // No new linking is needed here: move_range goes by the rule in force when it is called,
        // as the offset (6,1) shows further down.
        hr_eu_dist = rule;
        EXPECT_TRUE(in(6, {6, 0}));
        EXPECT_FALSE(in(6, {7, 0}));
        EXPECT_TRUE(in(6, {4, 4}));
        EXPECT_FALSE(in(6, {5, 5}));
        // Four diagonals and one straight step make 4 * 15 + 10 = 70 under the grid rule, one over
        // the limit of 69, and about 6.66 under the Euclidean one. Offset (4,4) makes 60 and about
        // 5.66, so it is in.
        EXPECT_FALSE(in(6, {5, 4}));
        EXPECT_FALSE(in(6, {0, 0}));  // the start is never listed
        std::vector<pt_t> stops, reached;
        // All eight neighbours count for a range of one under both rules, although a Euclidean
        // diagonal of 1.414 is longer than 1.
        EXPECT_EQ(move_range(g, c, 1, &stops, &reached), 8);
        EXPECT_EQ(reached.size(), 8u);
        // Map order: by x, then y.
        EXPECT_EQ(show_pts(stops), "(6,6)(6,7)(6,8)(7,6)(7,8)(8,6)(8,7)(8,8)");
    }
    // Totals up to 69 count as six cells under the grid rule: 1 diagonal and 5 straight steps (65)
    // are in, 2 diagonals and 4 straight steps (70) are not; Euclidean 1.414 + 5 is over 6.
    hr_eu_dist = 0;
    EXPECT_TRUE(in(6, {6, 1}));
    EXPECT_FALSE(in(6, {6, 2}));
    hr_eu_dist = 1;
    EXPECT_FALSE(in(6, {6, 1}));
}

TEST_F(PassNodeTest, PassAndStopMarks)
{
    load({"......"});
    struct Case {
        uint32_t flags;
        const char* want;
    };
    // The marks act separately: no_stop takes the cell out of the stops but lets the range go on,
    // while no_pass keeps it as a stop and ends the range there. With both, the cell is merely
    // reached.
    const Case cases[] = {
        {0, "\n.sssss\n"},
        {pn_no_pass | pn_no_stop, "\n.r....\n"},
        {pn_no_stop, "\n.rssss\n"},
        {pn_no_pass, "\n.s....\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        g.at(1, 0).flags = c.flags;
        EXPECT_EQ(draw_range({0, 0}, 6), c.want);
    }
    // The start's own mark does not stop the range.
    g.at(1, 0).flags = 0;
    g.at(0, 0).flags = pn_no_pass;
    EXPECT_EQ(draw_range({0, 0}, 2), "\n.ss...\n");
}

TEST_F(PassNodeTest, RangeKeepsTheCheaperOfEqualLengthRoutes)
{
    // (2,1) is reached in the second wave first through the h30 cell (30 + 15 = 45), then through
    // (1,1) (15 + 10 = 25); only with 25 kept is (3,1) within four cells (35, not 55). The corner
    // at (3,0) keeps (2,0) from stepping to (3,1) diagonally.
    load({"A4.##",
          "..B.#",
          "#####"});
    EXPECT_EQ(draw_range({0, 0}, 4), block({"Ass##",
                                             "ssss#",
                                             "#####"}));
}

TEST_F(PassNodeTest, GridsAreRebuiltWhole)
{
    load({"...", "..."});
    g.at(1, 1).stamp = 99;
    // 2 x 3 has as many cells as 3 x 2, so the size alone would not show a rebuild; the reset
    // stamp, the new coordinates and the empty links do.
    pf_node_grid_build(g, 2, 3);
    EXPECT_EQ(g.cells.size(), 6u);
    EXPECT_EQ(g.at(1, 2).x, 1);
    EXPECT_EQ(g.at(1, 2).y, 2);
    EXPECT_EQ(g.at(1, 1).stamp, 1);
    EXPECT_TRUE(g.at(1, 1).links.empty());
    // A width of 70000 is refused and leaves a grid of width 0.
    pf_node_grid_build(g, 70000, 1);
    EXPECT_EQ(g.w, 0);
    pass_grid_t p;
    pass_node_grid_build(p, 3, 2);
    EXPECT_EQ(p.cells.size(), 6u);
    pass_node_grid_clear(p);
    EXPECT_TRUE(p.cells.empty());
}

}  // namespace

namespace {

// Reference path search written straight from the rules, on its own arrays: a heap of indices
// with swaps and a linear scan of the open list for improvements.
struct ref_pass_t {
    const pf_grid_t& s;
    // g is the cost from the start, f is g plus the straight-line distance to the goal; the heap
    // is ordered by f.
    std::vector<double> g, f;
    std::vector<int> parent;
    std::vector<bool> reached;
    // Heap with its root in slot 1, so the children of i are 2i and 2i + 1 and its parent is i /
    // 2. Slot 0 is a filler, and a size of 1 means empty.
    std::vector<int> open{-1};

    int idx(const pf_node_t* n) const { return n->y * s.w + n->x; }
    void up(size_t i)
    {
        // Strictly greater, so entries with equal f stay where they are. Which of several equal
        // routes wins depends on this.
        while (i > 1 && f[size_t(open[i / 2])] > f[size_t(open[i])]) {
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
            // Takes the right child only when its f is strictly smaller; on a tie the left one is
            // used.
            size_t c = (r <= n && f[size_t(open[l])] > f[size_t(open[r])]) ? r : l;
            if (!(f[size_t(open[i])] > f[size_t(open[c])]))
                return;
            std::swap(open[i], open[c]);
            i = c;
        }
    }
    // Appends to path and steps without clearing them, and does not reset open, so it needs empty
    // vectors and a fresh object for each search.
    bool run(pt_t from, pt_t to, std::vector<pt_t>& path, std::vector<double>& steps)
    {
        size_t n = s.cells.size();
        g.assign(n, 0);
        f.assign(n, 0);
        parent.assign(n, -1);
        reached.assign(n, false);
        const int start = from.y * s.w + from.x, goal = to.y * s.w + to.x;
        reached[size_t(start)] = true;
        int cur = start;
        // The goal is tested when a node is taken off the heap, not when it is first seen, so a
        // cheaper way to it can still replace the first one.
        while (cur != goal) {
            const pf_node_t& c = s.cells[size_t(cur)];
            // A no-pass cell is not expanded, yet it can be taken off the heap as the goal. The
            // start is exempt from the mark.
            if (!(c.flags & pn_no_pass) || cur == start)
                for (const pf_link_t& l : c.links) {
                    int k = idx(l.node);
                    double ng = g[size_t(cur)] + l.step;
                    double h = std::sqrt(double(l.node->x - to.x) * (l.node->x - to.x) +
                                         double(l.node->y - to.y) * (l.node->y - to.y));
                    if (!reached[size_t(k)]) {
                        reached[size_t(k)] = true;
                        parent[size_t(k)] = cur;
                        g[size_t(k)] = ng;
                        f[size_t(k)] = ng + h;
                        open.push_back(k);
                        up(open.size() - 1);
                    } else if (ng < g[size_t(k)]) {
                        // An equal cost does not get here, so the parent found first is kept.
                        g[size_t(k)] = ng;
                        parent[size_t(k)] = cur;
                        f[size_t(k)] = ng + h;
                        // 0 serves as "not in the open list", which works because slot 0 never
                        // holds a node.
                        size_t pos = 0;
                        for (size_t i = 1; i < open.size() && !pos; ++i)
                            if (open[i] == k)
                                pos = i;
                        if (pos) {
                            if (pos > 1 && f[size_t(k)] < f[size_t(open[pos / 2])])
                                up(pos);
                            else
                                down(pos);
                        } else {
                            // The node had already been taken off the heap; the cheaper cost puts
                            // it back so that its neighbours are worked out again.
                            open.push_back(k);
                            up(open.size() - 1);
                        }
                    }
                }
            if (open.size() == 1)
                return false;
            cur = open[1];
            // The last entry fills the root's slot and is then sifted down; with one node left
            // there is nothing to sift.
            open[1] = open.back();
            open.pop_back();
            if (open.size() > 2)
                down(1);
        }
        // Follows the parents back from the goal and turns each index into a cell: at width 9,
        // index 34 is x = 34 % 9 = 7, y = 34 / 9 = 3. The lists come out goal first, hence the
        // reversals.
        for (int k = goal; k != start; k = parent[size_t(k)]) {
            path.push_back({k % s.w, k / s.w});
            steps.push_back(g[size_t(k)]);
        }
        std::reverse(path.begin(), path.end());
        std::reverse(steps.begin(), steps.end());
        return true;
    }
};

TEST_F(PassNodeTest, SearchesInTheSameOrderAsTheReference)
{
    uint32_t st = 4242;
    auto next = [&] {
        // Unsigned arithmetic wraps, so the fixed starting value gives the same rounds on each
        // run; the upper 16 bits are handed out.
        st = st * 1664525u + 1013904223u;
        return st >> 16;
    };
    for (int round = 0; round < 120; ++round) {
        // Chosen before the links are built below, since their step costs depend on it.
        hr_eu_dist = int(next() % 2);
        const int w = 6 + int(next() % 16), h = 6 + int(next() % 16);
        pf_node_grid_build(g, w, h);
        // Mixed ground re-opens nodes; open ground with few walls gives many equal f values.
        static const int32_t mixed[8] = {0, 1, 2, 2, 3, 4, 5, 6}, open_ground[8] = {2, 2, 2, 2, 2, 2, 2, 6};
        const int32_t* classes = round % 2 ? open_ground : mixed;
        for (pf_node_t& n : g.cells) {
            n.cls = classes[next() % 8];
            uint32_t r = next() % 16;
            n.flags = (r == 0 ? pn_no_pass : 0) | (r == 1 ? pn_open_corner : 0);
        }
        pass_nodes_link(g);
        // Braces evaluate their parts from left to right, so x is drawn before y and the sequence
        // does not depend on the compiler.
        pt_t a{int(next() % w), int(next() % h)}, b{int(next() % w), int(next() % h)};
        if (a == b)
            continue;
        ref_pass_t ref{g, {}, {}, {}, {}, {-1}};
        std::vector<pt_t> want, got;
        std::vector<double> want_steps, got_steps;
        bool ok = ref.run(a, b, want, want_steps);
        SCOPED_TRACE("round " + std::to_string(round));
        // Both searches must also agree on there being no route; the first disagreement ends the
        // test.
        ASSERT_EQ(pass_find_path(g, a, b, &got, &got_steps, nullptr), ok);
        if (ok) {
            EXPECT_EQ(show_pts(got), show_pts(want));
            // Compared without a tolerance, so both sides must add the same step costs in the same
            // order.
            EXPECT_EQ(got_steps, want_steps);
        }
    }
}

}  // namespace
