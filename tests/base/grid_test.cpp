// Tests of the square-grid neighbour routines and the grids of integers.
#include "base/grid.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

using pts = std::vector<pt_t>;

// Points become one string, so a comparison covers their order as well as their values, and a
// failure prints readable coordinates.
std::string show(const pts& v)
{
    std::string s;
    for (pt_t p : v)
        s += "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")";
    return s;
}

TEST(Grid, NeighboursInsideBounds)
{
    // The order in want counts: up, down, left, right, then the diagonals. bounds is x, y, width,
    // height, so {0, 0, 5, 5} holds cells 0 to 4 and the corner (4, 4) loses its right and lower
    // neighbours.
    struct Case {
        int c, r;
        rect_t bounds;
        bool eight;
        pts want;
    };
    const Case cases[] = {
        {0, 0, {0, 0, 5, 5}, false, {{0, 1}, {1, 0}}},
        {2, 2, {0, 0, 5, 5}, false, {{2, 1}, {2, 3}, {1, 2}, {3, 2}}},
        {4, 4, {0, 0, 5, 5}, true, {{4, 3}, {3, 4}, {3, 3}}},
        {0, 4, {0, 0, 5, 5}, true, {{0, 3}, {1, 4}, {1, 3}}},
        {2, 2, {0, 0, 0, 5}, true, {}},  // an empty rectangle holds no cell
        {2, 2, {2, 2, 1, 1}, false, {}}, // the cell alone
        {INT_MAX, 0, {INT_MAX - 1, 0, 1, 1}, false, {{INT_MAX - 1, 0}}},
        {INT_MAX, 0, {INT_MIN, -1, 3, 3}, true, {}}, // the step right must not wrap into the rectangle
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.c) + "," + std::to_string(k.r) + (k.eight ? " 8" : " 4"));
        // The marker point shows whether the routine cleared the caller's vector or added to its
        // end.
        pts out{{-9, -9}};
        if (k.eight)
            grid_nb8_in(out, k.c, k.r, k.bounds);
        else
            grid_nb4_in(out, k.c, k.r, k.bounds);
        pts want{{-9, -9}}; // appended, not replaced
        want.insert(want.end(), k.want.begin(), k.want.end());
        EXPECT_EQ(show(out), show(want));
    }
    pts all;
    grid_nb8(all, 0, 0);
    EXPECT_EQ(show(all), show({{0, -1}, {0, 1}, {-1, 0}, {1, 0}, {-1, -1}, {-1, 1}, {1, -1}, {1, 1}}));
}

TEST(Grid, Directions)
{
    struct Case {
        pt_t to;
        int dir;
    };
    // Directions are 0 up, 1 down, 2 left, 3 right. The longer axis wins, and a tie goes to the
    // vertical one: (2, 2) gives 1 and (-2, -2) gives 0. No movement at all gives 0.
    const Case cases[] = {
        {{3, 2}, 3}, {{2, 3}, 1}, {{2, 2}, 1}, {{0, 0}, 0}, {{-3, 2}, 2}, {{1, -3}, 0}, {{-2, -2}, 0}, {{0, 1}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(show({c.to}));
        EXPECT_EQ(grid_main_dir({0, 0}, c.to), c.dir);
    }
    // The distance here is 4294967295, which does not fit a 32-bit int; a wrapped difference would
    // be -1 and point left.
    EXPECT_EQ(grid_main_dir({INT_MIN, 0}, {INT_MAX, 0}), 3);

    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(grid_dir_index(dir8_steps[i].x, dir8_steps[i].y), i);
        int o = dir8_opposite[i];
        EXPECT_EQ(dir8_steps[o].x, -dir8_steps[i].x);
        EXPECT_EQ(dir8_steps[o].y, -dir8_steps[i].y);
    }
    // Index 6 is the place of (1, -1) in the neighbour order above. Anything that is not a single
    // step gives -1.
    EXPECT_EQ(grid_dir_index(1, -1), 6);
    EXPECT_EQ(grid_dir_index(2, 0), -1);
    EXPECT_EQ(grid_dir_index(0, 0), -1);
}

TEST(Grid, SquarePoints)
{
    pts sq = grid_square_pts({5, 5}, 1);
    EXPECT_EQ(show(sq), show({{4, 4}, {5, 4}, {6, 4}, {4, 5}, {6, 5}, {4, 6}, {5, 6}, {6, 6}}));
    // A square of radius 2 has 5 x 5 cells, and the centre is left out: 24.
    EXPECT_EQ(grid_square_pts({0, 0}, 2).size(), 24u);
    EXPECT_TRUE(grid_square_pts({0, 0}, 0).empty());
    EXPECT_TRUE(grid_square_pts({0, 0}, -3).empty());
}

// Ragged grid drawn as rows:  1 2 3 / 4 / (empty) / 5 6
class IntGrid : public ::testing::Test {
protected:
    // Rows come first: point (1, 3) is g[3][1], which is 6.
    int_grid_t g{{1, 2, 3}, {4}, {}, {5, 6}};
};

TEST_F(IntGrid, CellsInsideAndOutside)
{
    struct Case {
        pt_t p;
        bool inside;
        int value;
    };
    const Case cases[] = {
        {{0, 0}, true, 1}, {{2, 0}, true, 3}, {{0, 1}, true, 4}, {{1, 3}, true, 6},
        {{1, 1}, false, 0}, // beyond a short row
        {{0, 2}, false, 0}, // empty row
        {{0, 4}, false, 0}, // missing row
        {{-1, 0}, false, 0}, {{0, -1}, false, 0}, {{INT_MAX, INT_MAX}, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(show({c.p}));
        EXPECT_EQ(grid_has(g, c.p), c.inside);
        // A value that no cell holds shows that grid_get leaves its output alone outside the grid,
        // while grid_at gives a readable 0 there.
        int32_t v = -77;
        EXPECT_EQ(grid_get(g, c.p, v), c.inside);
        EXPECT_EQ(v, c.inside ? c.value : -77);
        EXPECT_EQ(*grid_at(g, c.p), c.value);
    }
    EXPECT_EQ(grid_width(g), 3);
    EXPECT_EQ(grid_width({}), 0);
}

TEST_F(IntGrid, WritesOutsideChangeNoCell)
{
    const int_grid_t before = g;
    *grid_at(g, {-1, 0}) = 99;
    *grid_at(g, {5, 5}) += 7;
    // Both writes went to a place outside the grid's own cells.
    EXPECT_EQ(g, before);
    EXPECT_EQ(*grid_at(g, {0, 9}), 0); // an earlier write is not seen by the next reader
    *grid_at(g, {1, 0}) = 42;
    EXPECT_EQ(g[0][1], 42);
}

} // namespace
