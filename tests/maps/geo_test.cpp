// Tests of the map geometry: directions, point lists, grid functions and grid text forms.
#include "maps/geo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "base/rnd.h"
#include "maps_test_util.h"

namespace {

using pts = std::vector<pt_t>;

TEST(MapDirs, StepsOppositesAndClosenessAgree)
{
    // The loops below index eight entries, so a wrong size has to stop the test here.
    ASSERT_EQ(dirs.size(), 8u);
    // The addresses are compared, not the contents: both names must refer to one list.
    EXPECT_EQ(&dirs8, &dirs);
    const char16_t* names[] = {u"Up", u"Down", u"Left", u"Right", u"Up Left", u"Down Left", u"Up Right", u"Down Right"};
    for (int i = 0; i < 8; ++i) {
        const dir_t& d = dirs[size_t(i)];
        EXPECT_EQ(std::u16string(d.name), std::u16string(names[i]));
        // The opp and close fields hold indexes into dirs, so changing the order of the list means
        // renumbering them in every entry.
        const dir_t& o = dirs[size_t(d.opp)];
        EXPECT_EQ(o.dx, -d.dx);
        EXPECT_EQ(o.dy, -d.dy);
        ASSERT_EQ(d.close.size(), 8u);
        EXPECT_EQ(d.close.front(), i);
        EXPECT_EQ(d.close.back(), d.opp);
        // Closeness: the angle to each entry never shrinks along the list.
        int prev = 0;
        for (int k : d.close) {
            const dir_t& e = dirs[size_t(k)];
            // The cosine of the angle between the two steps ranks them.
            double c = (d.dx * e.dx + d.dy * e.dy) / std::sqrt(double((d.dx * d.dx + d.dy * d.dy) * (e.dx * e.dx + e.dy * e.dy)));
            // Steps 45 degrees apart have cosines of 1, 0.707, 0, -0.707 and -1. The thresholds
            // lie between those values, so rounding in the square root cannot move an entry to
            // another level. Up against Up Left gives 1 / sqrt(2) = 0.707, level 1.
            int level = c > 0.99 ? 0 : c > 0.5 ? 1 : c > -0.01 ? 2 : c > -0.99 ? 3 : 4;
            // Equal levels are allowed because each direction has two neighbours at the same
            // angle, and the check leaves their order free.
            EXPECT_GE(level, prev) << "direction " << i << " entry " << k;
            prev = level;
        }
    }
}

TEST(MapGrid, ResetResizeFill)
{
    grid_t g;
    EXPECT_TRUE(g.empty());
    g.reset(3, 2, 7);
    EXPECT_EQ(g.rows, (int_grid_t{{7, 7, 7}, {7, 7, 7}}));
    g.at(2, 1) = 5;
    // Growing keeps the old cells in place and fills the new ones with 0, not with the 7 given to
    // reset.
    g.resize(4, 3);
    EXPECT_EQ(g.rows, (int_grid_t{{7, 7, 7, 0}, {7, 7, 5, 0}, {0, 0, 0, 0}}));
    g.resize(2, 1);
    EXPECT_EQ(g.rows, (int_grid_t{{7, 7}}));
    EXPECT_TRUE(g.contains({1, 0}));
    EXPECT_FALSE(g.contains({2, 0}));
    EXPECT_FALSE(g.contains({-1, 0}));
    // One bad dimension is enough to give an empty grid: the height of 5 leaves no empty rows
    // behind.
    g.reset(-4, 5);
    EXPECT_TRUE(g.empty());
    EXPECT_TRUE(g.rows.empty());
    // The rows serve the foundation's grid helpers.
    g.reset(2, 2, 1);
    int32_t v = 0;
    EXPECT_TRUE(grid_get(g.rows, {1, 1}, v));
    EXPECT_EQ(v, 1);
}

TEST(MapPts, LinesInTheirOrders)
{
    // The two lines differ in more than rounding. From (0,0) to (3,1), line moves to y = 1 at x =
    // 2, while euclid holds y = 0 until the last cell. Euclid also gives an empty list for equal
    // points and drops the start of a horizontal line, so its first cell cannot be taken to be a.
    struct Case {
        pt_t a, b;
        pts line, euclid;
    };
    const Case cases[] = {
        {{2, 2}, {2, 2}, {{2, 2}}, {}},
        {{0, 0}, {3, 0}, {{0, 0}, {1, 0}, {2, 0}, {3, 0}}, {{1, 0}, {2, 0}, {3, 0}}},
        {{0, 0}, {3, 1}, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}, {{0, 0}, {1, 0}, {2, 0}, {3, 1}}},
        // A tie of |dx| and |dy| runs y-major: the same cells as the diagonal.
        {{0, 0}, {2, 2}, {{0, 0}, {1, 1}, {2, 2}}, {{0, 0}, {1, 1}, {2, 2}}},
        {{3, 3}, {0, 2}, {{3, 3}, {2, 3}, {1, 2}, {0, 2}}, {{3, 3}, {2, 3}, {1, 3}, {0, 2}}},
        {{0, 0}, {1, -3}, {{0, 0}, {0, -1}, {1, -2}, {1, -3}}, {{0, 0}, {0, -1}, {0, -2}, {1, -3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(show_pts({c.a, c.b}));
        // Both sides are compared as text, so a failure prints readable cell lists.
        EXPECT_EQ(show_pts(pts_line(c.a, c.b)), show_pts(c.line));
        EXPECT_EQ(show_pts(pts_line_euclid(c.a, c.b)), show_pts(c.euclid));
    }
}

TEST(MapPts, RectangleSidesBorderAndRing)
{
    // The fields are x, y, width and height, so this covers columns 1 to 3 and rows 2 to 4.
    const rect_t r{1, 2, 3, 3};
    EXPECT_EQ(show_pts(pts_rect_top(r)), "(1,2)(2,2)(3,2)");
    EXPECT_EQ(show_pts(pts_rect_side(r, 1)), "(1,4)(2,4)(3,4)");
    EXPECT_EQ(show_pts(pts_rect_side(r, 2)), "(1,2)(1,3)(1,4)");
    EXPECT_EQ(show_pts(pts_rect_side(r, 3)), "(3,2)(3,3)(3,4)");
    // Side 1 is the bottom, 2 the left and 3 the right; a number outside the known sides, such as
    // 9, gives the whole border.
    EXPECT_EQ(show_pts(pts_rect_side(r, 9)), show_pts(rect_border_pts(r)));
    // The border runs clockwise from the top left and lists each corner once, so 3 by 3 gives 8
    // cells.
    EXPECT_EQ(show_pts(rect_border_pts(r)), "(1,2)(2,2)(3,2)(3,3)(3,4)(2,4)(1,4)(1,3)");
    // In a rectangle one cell thick, opposite sides fall on the same cells, so the walk must not
    // come back along them and list them twice.
    EXPECT_EQ(show_pts(rect_border_pts(5, 5, 1, 1)), "(5,5)");
    EXPECT_EQ(show_pts(rect_border_pts(0, 0, 1, 3)), "(0,0)(0,1)(0,2)");
    EXPECT_EQ(show_pts(rect_border_pts(0, 0, 3, 1)), "(0,0)(1,0)(2,0)");
    EXPECT_EQ(show_pts(rect_border_pts(0, 0, 4, 2)), "(0,0)(1,0)(2,0)(3,0)(3,1)(2,1)(1,1)(0,1)");
    EXPECT_TRUE(rect_border_pts(0, 0, 0, 3).empty());
    const rect_t s{1, 1, 2, 1};
    // The ring lies one cell outside the rectangle: top row, bottom row, then left and right. Flag
    // 2 drops its four corners, leaving 6 of 10 cells.
    EXPECT_EQ(show_pts(pts_ring_around(s, 0)), "(0,0)(1,0)(2,0)(3,0)(0,2)(1,2)(2,2)(3,2)(0,1)(3,1)");
    EXPECT_EQ(show_pts(pts_ring_around(s, 2)), "(1,0)(2,0)(1,2)(2,2)(0,1)(3,1)");
    EXPECT_EQ(show_pts(pts_in_rect({0, 0, 2, 2})), "(0,0)(1,0)(0,1)(1,1)");
}

TEST(MapPts, SquareCentreFlagAndClip)
{
    // The point already in the list shows that the cells are appended and the list is not cleared.
    pts out{{9, 9}};
    pts_in_square({1, 1}, 1, out, 0);
    EXPECT_EQ(show_pts(out), "(9,9)(0,0)(1,0)(2,0)(0,1)(1,1)(2,1)(0,2)(1,2)(2,2)");
    out.clear();
    const rect_t clip{0, 0, 2, 2};
    // Of the nine cells the clip keeps the four with x and y below 2, and flag 1 then leaves out
    // the centre (1,1).
    pts_in_square({1, 1}, 1, out, 1, &clip);
    EXPECT_EQ(show_pts(out), "(0,0)(1,0)(0,1)");
}

TEST(MapPts, SplitAndFlanks)
{
    // The parts come row by row, with corners relative to the rectangle, so its own (5,5) does not
    // appear. A width of 7 in two gives parts of 3, and the odd column is not added to the second
    // part.
    auto parts = rect_split({5, 5, 7, 4}, 2, 2);
    ASSERT_EQ(parts.size(), 4u);
    EXPECT_EQ(parts[1], (rect_t{3, 0, 3, 2}));
    EXPECT_EQ(parts[2], (rect_t{0, 2, 3, 2}));
    // The outputs are the cells beside b as seen when arriving from a: o1 on the right hand, o2 on
    // the left, with y growing downwards. Going up, o1 is therefore at x + 1, and going down at x
    // - 1. A step that is neither straight nor diagonal follows its longer axis, and equal points
    // give b twice.
    struct Case {
        pt_t a, b, o1, o2;
    };
    const Case cases[] = {
        {{0, 2}, {0, 0}, {1, 0}, {-1, 0}},  // straight up
        {{0, 0}, {0, 2}, {-1, 2}, {1, 2}},  // straight down
        {{2, 0}, {0, 0}, {0, -1}, {0, 1}},  // left
        {{0, 0}, {2, 0}, {2, 1}, {2, -1}},  // right
        {{0, 0}, {1, 1}, {0, 1}, {1, 0}},   // down right: the cells touching the one before
        {{1, 1}, {0, 0}, {1, 0}, {0, 1}},   // up left
        {{0, 0}, {2, -1}, {2, 0}, {2, -2}}, // mostly right
        {{3, 3}, {3, 3}, {3, 3}, {3, 3}},
    };
    for (const Case& c : cases) {
        // The outputs start at a value no case expects, so one left unwritten fails the
        // comparison.
        pt_t o1{-9, -9}, o2{-9, -9};
        pt_flank_cells(c.a, c.b, &o1, &o2);
        EXPECT_EQ(show_pts({o1, o2}), show_pts({c.o1, c.o2})) << show_pts({c.a, c.b});
    }
    pt_t o{};
    // A null output is skipped and the other one is still filled.
    pt_flank_cells({0, 0}, {1, 1}, nullptr, &o);
    EXPECT_EQ(o, (pt_t{1, 0}));
}

TEST(MapPts, MeanderIsAStaircaseWithLongRuns)
{
    const int min_run = 2;
    // A single path could meet the run rules by chance, so several are checked.
    for (int round = 0; round < 20; ++round) {
        pt_t a{0, 0}, b{12, 7};
        pts path = pts_meander(a, b, min_run, 5);
        ASSERT_FALSE(path.empty());
        EXPECT_EQ(path.front(), a);
        EXPECT_EQ(path.back(), b);
        // Each step goes one cell towards the goal, so the path always takes 12 + 7 steps plus the
        // start cell, 20 cells whatever its turns.
        ASSERT_EQ(path.size(), 12u + 7u + 1u) << show_pts(path);
        // Runs: lengths in steps along one axis.
        std::vector<int> runs;
        std::vector<bool> cut;  // the run ended on the goal's line
        int prev_axis = -1;
        for (size_t i = 1; i < path.size(); ++i) {
            int dx = path[i].x - path[i - 1].x, dy = path[i].y - path[i - 1].y;
            ASSERT_TRUE((dx == 1 && dy == 0) || (dx == 0 && dy == 1)) << show_pts(path);
            int axis = dx != 0 ? 0 : 1;
            if (axis != prev_axis) {
                runs.push_back(0);
                cut.push_back(false);
            }
            ++runs.back();
            // The flag is rewritten at each step, so it ends up describing the run's last cell. A
            // horizontal run counts as cut once x reaches 12, since only vertical steps remain
            // from there.
            cut.back() = axis == 0 ? path[i].x == b.x : path[i].y == b.y;
            prev_axis = axis;
        }
        // The first run starts without a turning step; a run that meets the goal's line turns early.
        ASSERT_GE(runs.size(), 2u);
        EXPECT_TRUE(runs.front() >= min_run || cut.front()) << show_pts(path);
        // Later runs include the turning step and so need 3 steps here, not 2. The final run ends
        // on the goal and always counts as cut, so it may be shorter.
        for (size_t i = 1; i < runs.size(); ++i)
            EXPECT_TRUE(runs[i] >= min_run + 1 || cut[i]) << show_pts(path);
    }
}

TEST(MapPts, SearchesInLists)
{
    const pts list{{3, 0}, {0, 3}, {1, 1}, {4, 4}};
    EXPECT_EQ(pts_nearest({}, {0, 0}), pt_none);
    EXPECT_EQ(pts_nearest(list, {0, 0}), (pt_t{1, 1}));
    EXPECT_EQ(pts_nearest(list, {5, 5}), (pt_t{4, 4}));
    // Two points at the same distance: the first in the list wins.
    EXPECT_EQ(pts_nearest(list, {0, 0 + 0}), (pt_t{1, 1}));
    EXPECT_EQ(pts_nearest({{3, 0}, {0, 3}}, {0, 0}), (pt_t{3, 0}));
    // Farther than the search's start distance counts as none.
    EXPECT_EQ(pts_nearest({{40000, 0}}, {0, 0}), pt_none);

    pt_t out{-9, -9};
    // The filter removes (4,4), the farthest point. (3,0) and (0,3) then tie at a squared distance
    // of 9, and the earlier one wins.
    EXPECT_TRUE(pts_farthest_if(list, {0, 0}, out, [](pt_t p) { return p.x < 4; }));
    EXPECT_EQ(out, (pt_t{3, 0}));
    out = {-9, -9};
    // Only (0,0) passes the filter, and it lies on the origin itself. Distance 0 does not count as
    // farther, so the search fails and leaves the output as it was.
    EXPECT_FALSE(pts_farthest_if({{0, 0}, {2, 2}}, {0, 0}, out, [](pt_t p) { return p.x == 0; }));
    EXPECT_EQ(out, (pt_t{-9, -9}));

    pts within;
    // The radius is inclusive, so points exactly 3 away are kept. The last argument caps how many
    // are taken, in list order and not by distance.
    pts_within({0, 0}, 3, list, within, 1000);
    EXPECT_EQ(show_pts(within), "(3,0)(0,3)(1,1)");
    within.clear();
    pts_within({0, 0}, 3, list, within, 2);
    EXPECT_EQ(show_pts(within), "(3,0)(0,3)");
    within = {{7, 7}};
    // With both limits this large the result is the list itself: the (7,7) put in beforehand is
    // replaced, not added to.
    pts_within({0, 0}, 1000000000, list, within, 1000000000);
    EXPECT_EQ(within, list);

    EXPECT_EQ(pts_min_y(list), 0);
    // An empty list has no smallest y, so callers get this large number and must not use it as a
    // row.
    EXPECT_EQ(pts_min_y({}), 1000000000);

    int side = -1;
    // In a field 10 wide, (9,2) lies on the last column. It wins over (5,1), which comes earlier
    // but is one row away from the top. Side 3 is the right edge and 0 the top.
    EXPECT_EQ(pts_near_edge({{5, 1}, {9, 2}}, 10, 4, 2, side), (pt_t{9, 2}));
    EXPECT_EQ(side, 3);
    EXPECT_EQ(pts_near_edge({{5, 5}, {5, 0}}, 10, 10, 2, side), (pt_t{5, 0}));
    EXPECT_EQ(side, 0);
    side = 7;
    // With no point near an edge, side keeps its old value, so the returned point has to be
    // checked first.
    EXPECT_EQ(pts_near_edge({{5, 5}}, 10, 10, 2, side), pt_none);
    EXPECT_EQ(side, 7);

    pts v{{1, 1}, {2, 2}, {1, 1}, {3, 3}, {2, 2}};
    // The order of v decides, not that of the wanted points: (2,2) comes first in v though (3,3)
    // is listed first.
    EXPECT_EQ(*pt_find_first_of(v.begin(), v.end(), {{3, 3}, {2, 2}}), (pt_t{2, 2}));
    EXPECT_EQ(pt_find_first_of(v.begin(), v.end(), {{8, 8}}), v.end());
    pts w = v;
    // The helper follows the erase-remove pattern: it moves the kept points forward and returns
    // their new end, so the list shrinks only through erase.
    w.erase(pt_remove_listed(w.begin(), w.end(), {{2, 2}}), w.end());
    EXPECT_EQ(show_pts(w), "(1,1)(1,1)(3,3)");
    // Repeats are removed even when they are not adjacent, and the first of each stays in its
    // place.
    pts_dedup(v);
    EXPECT_EQ(show_pts(v), "(1,1)(2,2)(3,3)");
}

TEST(MapGridFn, FillsAndOutline)
{
    grid_t g;
    g.reset(5, 4, 0);
    // The rectangle starts outside the grid, and only its overlap, (0,0) and (1,0), is filled. The
    // disc and the square are cut off at the edges in the same way.
    grid_fill_rect(g, -1, -1, 3, 2, 1);
    grid_fill_disc(g, 4, 3, 1, 2);
    EXPECT_EQ(map_rows(g), "11...|.....|....2|...22");
    grid_fill_square(g, {0, 3}, 1, 3);
    EXPECT_EQ(map_rows(g), "11...|.....|33..2|33.22");
    g.fill(0);
    grid_draw_rect_outline(g, 0, 0, 4, 4, 5);
    EXPECT_EQ(map_rows(g), "5555.|5..5.|5..5.|5555.");
}

TEST(MapGridFn, FloodFillStopsAndCounts)
{
    grid_t g = grid_from_rows({"..#..", "..#..", "#.#..", "....."});
    grid_t keep = g;
    // Filling with the value it replaces ends at once instead of looping.
    EXPECT_EQ(grid_flood_fill(g, g.bounds(), {{0, 0}}, 0, 0), 0);
    EXPECT_EQ(g.rows, keep.rows);
    // The wall in column 2 stops above the bottom row, so the fill reaches the right half through
    // that row and counts all 16 open cells.
    EXPECT_EQ(grid_flood_fill(g, g.bounds(), {{0, 0}}, 7, 0), 16);
    EXPECT_EQ(map_rows(g), "77#77|77#77|#7#77|77777");
    // The rectangle bounds the spread.
    g = keep;
    // Limited to columns 0 and 1, the fill cannot go round the wall along the bottom row: 2 + 2 +
    // 1 + 2 = 7 cells.
    EXPECT_EQ(grid_flood_fill(g, {0, 0, 2, 4}, {{0, 0}}, 7, 0), 7);
    EXPECT_EQ(map_rows(g), "77#..|77#..|#7#..|77...");
    // The pop order is last in, first out: a seed row filled from the right.
    g.reset(3, 1, 0);
    // Two seeds fill three cells and the count is 3, so no cell is counted twice where their fills
    // meet.
    EXPECT_EQ(grid_flood_fill(g, g.bounds(), {{0, 0}, {2, 0}}, 1, 0), 3);
}

TEST(MapGridFn, QueriesAndLists)
{
    grid_t g = grid_from_rows({"..#..", ".##..", ".....", "....#"});
    EXPECT_TRUE(grid_any_eq(g, {1, 0, 2, 2}, 6));
    // The rectangle runs past the right edge and is cut to the grid. It ends at row 2, so the wall
    // at (4,3) is outside it.
    EXPECT_FALSE(grid_any_eq(g, {3, 0, 9, 3}, 6));
    EXPECT_TRUE(grid_any_in_range(g, {-5, -5, 20, 20}, 5, 7));
    EXPECT_TRUE(grid_any_not(g, {0, 0, 2, 1}, 6));
    EXPECT_FALSE(grid_any_not(g, {2, 0, 1, 2}, 6));
    EXPECT_EQ(grid_count_nb_eq(g, {1, 0}, 6, 4, false), 2);
    EXPECT_EQ(grid_count_nb_eq(g, {1, 0}, 6, 8, false), 3);
    // A corner cell has three neighbours. Cells off the grid count neither as equal nor as
    // different, so the two results add up to 1 + 2 = 3.
    EXPECT_EQ(grid_count_nb_eq(g, {0, 0}, 6, 8, false), 1);
    EXPECT_EQ(grid_count_nb_ne(g, {0, 0}, 6, 8, false), 2);
    // Both (1,1) and (2,1) hold 6, yet the result is 1: with the last argument true it is not the
    // count of all eight neighbours.
    EXPECT_EQ(grid_count_nb_eq(g, {2, 2}, 6, 8, true), 1);

    pts list{{2, 1}};
    grid_push_nb(g, g.bounds(), list, {1, 0}, 6, 0);
    EXPECT_EQ(show_pts(list), "(2,1)(1,1)(2,0)");
    list.clear();
    // Bit 1 turns the test round, taking neighbours that differ from 6, and bit 8 adds the
    // diagonals. Cells come in the order of dirs: up, down, left, right, then the diagonals.
    grid_push_nb(g, g.bounds(), list, {3, 1}, 6, 1);
    EXPECT_EQ(show_pts(list), "(3,0)(3,2)(4,1)");
    list.clear();
    grid_push_nb(g, g.bounds(), list, {3, 1}, 6, 8 | 1);
    EXPECT_EQ(show_pts(list), "(3,0)(3,2)(4,1)(2,2)(4,0)(4,2)");

    EXPECT_EQ(show_pts(grid_cells_eq(g, 6)), "(2,0)(1,1)(2,1)(4,3)");
    EXPECT_EQ(show_pts(grid_find_in_rect(g, {2, 0, 9, 9}, 6)), "(2,0)(2,1)(4,3)");
    EXPECT_EQ(show_pts(grid_cells_listed(g, {0, 0, 3, 2}, {6})), "(2,0)(1,1)(2,1)");
    // The listed and unlisted cells together make up the rectangle, 3 + 3 of its 6 cells.
    EXPECT_EQ(show_pts(grid_cells_not_listed(g, {0, 0, 3, 2}, {6})), "(0,0)(1,0)(0,1)");
    EXPECT_EQ(show_pts(grid_cells_touching(g, {0, 0, 5, 1}, 0, 6, 4)), "(1,0)(3,0)");
    // The rectangle limits which cells are returned, not which neighbours are looked at: (0,2)
    // qualifies through the wall at (1,1), one row above it.
    EXPECT_EQ(show_pts(grid_cells_touching(g, {0, 2, 5, 1}, 0, 6, 8)), "(0,2)(1,2)(2,2)(3,2)(4,2)");

    grid_t r = grid_from_rows({"###.", "###.", "###."});
    // The border also counts the region's cells along the rim of the grid, so only the centre is
    // left out. The edge takes just those next to a cell of another value, here the right column.
    EXPECT_EQ(show_pts(grid_region_border(r, r.bounds(), 6)), "(0,0)(1,0)(2,0)(0,1)(2,1)(0,2)(1,2)(2,2)");
    EXPECT_EQ(show_pts(grid_region_edge(r, r.bounds(), 6)), "(2,0)(2,1)(2,2)");
}

TEST(MapGridFn, NearestCellPrefersTopRowThenLeft)
{
    grid_t g = grid_from_rows({".....", "....#", ".....", "#.#..", "....."});
    EXPECT_EQ(grid_nearest_cell(g, {2, 3}, 6), (pt_t{2, 3}));
    // (2,3) lies on the same ring as (4,1): the ring's top row comes first.
    EXPECT_EQ(grid_nearest_cell(g, {3, 2}, 6), (pt_t{4, 1}));
    // Both (0,3) and (2,3) lie on the bottom row of the first ring, so the left one is chosen.
    EXPECT_EQ(grid_nearest_cell(g, {1, 2}, 6), (pt_t{0, 3}));
    EXPECT_EQ(grid_nearest_cell(g, {0, 0}, 9), pt_none);
}

TEST(MapGridFn, CopyReplaceInvertMask)
{
    grid_t a = grid_from_rows({"#,.", "3.,"});
    grid_t b;
    b.reset(3, 2, 9);
    // Only cells of a holding 6 or 1 are written, and the result is their number. The other cells
    // of b keep their 9.
    EXPECT_EQ(grid_copy_listed(a, b, {6, 1}), 3);
    EXPECT_EQ(b.rows, (int_grid_t{{6, 1, 9}, {9, 9, 1}}));
    // The 9 marks the cells of b still to be filled; these take the value of a at the same place,
    // and the rest stay.
    grid_replace_from(a, b, 9);
    EXPECT_EQ(b.rows, (int_grid_t{{6, 1, 0}, {3, 0, 1}}));
    grid_t m = b;
    grid_mask_eq(m, 1);
    EXPECT_EQ(m.rows, (int_grid_t{{0, 1, 0}, {0, 0, 1}}));
    grid_invert(m);
    EXPECT_EQ(m.rows, (int_grid_t{{1, 0, 1}, {1, 1, 0}}));
}

TEST(MapGridText, WrittenForms)
{
    // A grid without cells writes nothing, whatever its row count.
    for (const auto& [w, h] : {std::pair{0, 0}, std::pair{0, 3}, std::pair{3, 0}}) {
        grid_t none;  // set by its fields, as a record read elsewhere may be
        none.w = w;
        none.h = h;
        // The 0 by 3 grid really has three rows without cells, so a writer that looked only at the
        // height would still put line breaks between them.
        none.rows.assign(size_t(h), std::vector<int32_t>(size_t(w), 0));
        EXPECT_EQ(to_u8(grid_to_bits_text(none)), "") << w << " x " << h;
        EXPECT_EQ(to_u8(grid_to_num_text(none, 2)), "") << w << " x " << h;
    }
    grid_t g;
    g.rows = {{7, 0, 1234}, {-5, 12, 3}};
    g.w = 3;
    g.h = 2;
    // Any value other than 0 is written as 1, negative ones included.
    EXPECT_EQ(to_u8(grid_to_bits_text(g)), "101\n111");
    // The width is a minimum: 1234 is written whole. The sign takes up one place, so -5 becomes
    // -05.
    EXPECT_EQ(to_u8(grid_to_num_text(g, 3)), "007 000 1234\n-05 012 003");
    grid_t back;
    back.reset(3, 2, 99);
    EXPECT_TRUE(grid_from_num_text(back, grid_to_num_text(g, 3)));
    EXPECT_EQ(back.rows, g.rows);
}

TEST(MapGridText, ReadersRefuseShortOrBadText)
{
    // The bits column also fixes what a refused text leaves behind. A short first row changes
    // nothing, but in "101" the first row is stored before the second is found missing, so callers
    // must not count on an unchanged grid.
    struct Case {
        const char* text;
        bool bits_ok, num_ok;
        int_grid_t bits;
    };
    // A 3 x 2 grid read from each text.
    const Case cases[] = {
        {"101\n010", true, false, {{1, 0, 1}, {0, 1, 0}}},
        {"1 0 1\n0 1 0", true, true, {{1, 1, 0}, {0, 1, 1}}},
        {"abc\r\nx0y\nmore", true, false, {{1, 1, 1}, {1, 0, 1}}},
        {"10\n010", false, false, {{9, 9, 9}, {9, 9, 9}}},
        {"101", false, false, {{1, 0, 1}, {9, 9, 9}}},
        {"", false, false, {{9, 9, 9}, {9, 9, 9}}},
        {"1 2\n3 4 5", true, false, {{1, 1, 1}, {1, 1, 1}}},
        {"99999999999999 x -3\n1 2 3 4", true, true, {{1, 1, 1}, {1, 1, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        grid_t g;
        g.reset(3, 2, 9);
        // Bits are read by character position, and anything but '0' counts as 1. In "1 0 1" the
        // first three characters are '1', a space and '0', giving 1, 1, 0. Extra characters and
        // lines are ignored.
        EXPECT_EQ(grid_from_bits_text(g, Str(u16(c.text).c_str())), c.bits_ok);
        EXPECT_EQ(g.rows, c.bits);
        g.reset(3, 2, 9);
        EXPECT_EQ(grid_from_num_text(g, Str(u16(c.text).c_str())), c.num_ok);
    }
    grid_t g;
    g.reset(3, 1, 9);
    ASSERT_TRUE(grid_from_num_text(g, u"99999999999999 x -3"));
    // A number too large for 32 bits is held at the maximum, and a word that is not a number reads
    // as 0 without failing the read.
    EXPECT_EQ(g.rows, (int_grid_t{{2147483647, 0, -3}}));
    grid_t none;
    EXPECT_TRUE(grid_from_bits_text(none, u""));
}

}  // namespace
