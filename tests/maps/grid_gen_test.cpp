// Tests of the grid generation routines: edge cases, seeded growth, regions and their joining,
// pockets on large grids and the tile-map routines.
#include "maps/grid_gen.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "base/rnd.h"
#include "maps/tmap.h"
#include "maps_test_util.h"

namespace {

// A tile map whose tiles are their own pass classes (6 blocks walking).
class class_map_t : public base_tmap_t {
public:
    // Size the map from its rows: params.sz and explored take their dimensions from tiles, so a
    // routine reading any of the three meets the same width and height. Other map settings keep
    // their defaults.
    explicit class_map_t(const std::vector<std::string>& rows)
    {
        tiles = grid_from_rows(rows);
        params.sz = {tiles.w, tiles.h};
        explored.reset(tiles.w, tiles.h, 0);
    }
    // The tile value itself is the pass class, so a '#' in the rows, read as 6, is an obstacle and
    // a ',' is open ground.
    int32_t pass_at(int32_t x, int32_t y) const override { return tiles.at(x, y); }
    int32_t fly_pass_at(int32_t x, int32_t y) const override { return tiles.at(x, y); }
};

// Collects the distinct values other than 0. After regions are joined, a set of one element means
// that a single label is left on the grid.
std::set<int32_t> nonzero_values(const grid_t& g)
{
    std::set<int32_t> s;
    for (int32_t y = 0; y < g.h; ++y)
        for (int32_t x = 0; x < g.w; ++x)
            if (g.at(x, y) != 0)
                s.insert(g.at(x, y));
    return s;
}

TEST(GridGen, EdgeCases)
{
    rand_keep_t keep;
    {
        SCOPED_TRACE("smooth 3 x 3 of 1: corners die, edges and centre stay");
        grid_t g = grid_from_rows({",,,", ",,,", ",,,"});
        // Inside the grid a corner has three neighbours, an edge cell five and the centre eight.
        // With the limits 6 and 4, three is too few to stay and five is enough.
        grid_smooth(g, 6, 4);
        EXPECT_EQ(map_rows(g), ".1.|111|.1.");
    }
    {
        SCOPED_TRACE("flood label from a 0 cell counts the start and its 1 neighbours");
        grid_t g = grid_from_rows({",.,", ".,,", ",.."});
        // The start cell is relabelled although it holds 0. The 1 at (0,2) meets the region just
        // at the corner of (1,1) and keeps its value, so the flood spreads through cell sides, not
        // diagonals.
        EXPECT_EQ(grid_flood_label(g, 1, 0, 1, 7), 5);
        EXPECT_EQ(map_rows(g), "777|.77|1..");
    }
    {
        SCOPED_TRACE("blob of 5 from a seed whose neighbours all differ from old places one cell");
        grid_t g = grid_from_rows({"222", "202", "222"});
        rect_t box{};
        // The result is the number of cells placed, not the five asked for: the seed becomes 9,
        // and no neighbour holds the old value 0 to grow into. The box is position then size, here
        // one cell.
        EXPECT_EQ(grid_grow_blob_at(g, 1, 1, 5, 9, 0, 0, &box), 1);
        EXPECT_EQ(map_rows(g), "222|292|222");
        EXPECT_EQ(box, (rect_t{1, 1, 1, 1}));
    }
    {
        SCOPED_TRACE("pockets: the ringed cell fills, the cell reached from a border seed stays");
        grid_t g = grid_from_rows({".....", ".555.", ".5.5.", ".555.", "....."});
        // The rectangle's border is the ring of 5, so no old cell on it can start a flood and
        // (2,2) counts as enclosed. In the second grid (3,2) lies on that border and is 0; the
        // flood from it reaches (2,2), and nothing fills.
        EXPECT_EQ(grid_fill_pockets(g, {1, 1, 3, 3}, 5, 0), 1);
        EXPECT_EQ(map_rows(g), ".....|.555.|.555.|.555.|.....");
        grid_t h = grid_from_rows({".....", ".555.", ".5...", ".555.", "....."});
        EXPECT_EQ(grid_fill_pockets(h, {1, 1, 3, 3}, 5, 0), 0);
        EXPECT_EQ(map_rows(h), ".....|.555.|.5...|.555.|.....");
        // Border cells on the grid's own edge seed nothing: the rectangle's old cells there fill.
        grid_t e = grid_from_rows({".5.", "5.5", ".5."});
        // The five are the four corners and the centre.
        EXPECT_EQ(grid_fill_pockets(e, e.bounds(), 5, 0), 5);
    }
    {
        SCOPED_TRACE("scatter blobs with total 1: one cell, no size drawn");
        crt_srand(7);
        crt_rand();
        // Read ahead to learn the seed's second draw, then seed again. If the next draw after the
        // scatter equals it, the scatter consumed exactly one.
        const int second = crt_rand();
        crt_srand(7);
        grid_t g;
        g.reset(4, 4, 0);
        EXPECT_EQ(grid_scatter_blobs(g, 1, 3, 0, 5), 1);
        EXPECT_EQ(grid_count(g, 3), 1);
        // Only the cell was drawn (61 % 16 = 13: row 3, column 1).
        EXPECT_EQ(g.at(1, 3), 3);
        EXPECT_EQ(crt_rand(), second);
    }
    {
        SCOPED_TRACE("take random without v: none, both grids unchanged");
        grid_t g = grid_from_rows({",2", "3,"}), o = grid_from_rows({"..", ".."});
        // A failed take must not write to either grid. A successful one clears the cell in the
        // first grid and writes 9 at the same place in the second.
        EXPECT_EQ(grid_take_random(g, 5, o, 9), pt_none);
        EXPECT_EQ(map_rows(g), "12|31");
        EXPECT_EQ(map_rows(o), "..|..");
        crt_srand(7);
        EXPECT_EQ(grid_take_random(g, 1, o, 9), (pt_t{1, 1}));  // 61 % 2 = 1: the second 1 cell
        EXPECT_EQ(map_rows(g), "12|3.");
        EXPECT_EQ(map_rows(o), "..|.9");
    }
    {
        SCOPED_TRACE("shape side 7 on 3 x 2: the ring clockwise, less the obstacles");
        class_map_t m({",,,", ",,,"});
        EXPECT_EQ(show_pts(tmap_shape_open_pts(m, 7)), "(0,0)(1,0)(2,0)(2,1)(1,1)(0,1)");
        class_map_t b({",#,", "#,,"});
        EXPECT_EQ(show_pts(tmap_shape_open_pts(b, 7)), "(0,0)(2,0)(2,1)(1,1)");
        // Sides 0 to 3 are top, bottom, left and right. A corner belongs to both of its sides, as
        // (0,0) does for 0 and 2. The bottom side alone runs left to right, whereas the ring
        // passes it right to left.
        EXPECT_EQ(show_pts(tmap_shape_open_pts(b, 0)), "(0,0)(2,0)");
        EXPECT_EQ(show_pts(tmap_shape_open_pts(b, 1)), "(1,1)(2,1)");
        EXPECT_EQ(show_pts(tmap_shape_open_pts(b, 2)), "(0,0)");
        EXPECT_EQ(show_pts(tmap_shape_open_pts(b, 3)), "(2,0)(2,1)");
    }
}

TEST(GridGen, GrowthFollowsItsDrawOrder)
{
    rand_keep_t keep;
    // Seed 7 draws 61, 17422, 15215, 7040.
    {
        SCOPED_TRACE("ragged growth tries right, left, down, up");
        crt_srand(7);
        grid_t g;
        g.reset(3, 3, 0);
        // The budget is passed by reference and counts down per cell placed, the start included,
        // so the cells grown are the starting budget less what remains.
        int budget = 3;
        // Centre; right (61 % 101 < 200); from there right is outside (50 < 100), left is taken
        // (65 < 100), down grows (71 < 100) and spends the budget.
        grid_grow_rec(g, 1, 1, 200, 3, 0, budget);
        EXPECT_EQ(budget, 0);
        EXPECT_EQ(map_rows(g), "...|.33|..3");
    }
    {
        SCOPED_TRACE("compact growth draws from the frontier in its order");
        crt_srand(7);
        grid_t g;
        g.reset(3, 3, 0);
        // Frontier after the centre: up, down, left, right; 61 % 4 picks down; then up, left, right,
        // and down's left and right: 17422 % 5 picks right.
        EXPECT_EQ(grid_grow_blob_at(g, 1, 1, 3, 3, 0, grid_blob_no_fill, nullptr), 3);
        EXPECT_EQ(map_rows(g), "...|.33|.3.");
    }
    {
        SCOPED_TRACE("ragged scatter draws the chance before the cell");
        crt_srand(7);
        grid_t g;
        g.reset(2, 2, 0);
        // Chance 50 * (1 + 61 % 4) = 100; cell 17422 % 4 = 2.
        EXPECT_EQ(grid_scatter_rec(g, 1, 3, 0), 1);
        EXPECT_EQ(map_rows(g), "..|3.");
    }
    {
        SCOPED_TRACE("blob scatter draws the cell before the size");
        crt_srand(7);
        grid_t g;
        g.reset(4, 1, 0);
        // Cell 61 % 4 = 1, size 1 + 17422 % 2 = 1; then cell 15215 % 3 = 2 of the three left, size 1.
        EXPECT_EQ(grid_scatter_blobs(g, 2, 3, 0, 5), 2);
        EXPECT_EQ(map_rows(g), ".3.3");
    }
}

TEST(GridGen, ShuffleDrawsPinned)
{
    rand_keep_t keep;
    crt_srand(1);
    std::vector<pt_t> v;
    // x records the starting position, so the shuffled list reads directly as the permutation.
    for (int i = 0; i < 10; ++i)
        v.push_back({i, 0});
    pt_vec_shuffle(v);
    std::string xs;
    for (pt_t p : v)
        xs += std::to_string(p.x) + " ";
    EXPECT_EQ(xs, "8 1 9 2 0 5 7 3 4 6 ");
    // The next draw pins how many draws the shuffle used, which the order of the points alone
    // would not show.
    EXPECT_EQ(crt_rand(), 24464);
    // Past 32767 positions the index joins two draws.
    crt_srand(20261214);
    std::vector<pt_t> big;
    for (int i = 0; i < 40000; ++i)
        big.push_back({i, 0});
    pt_vec_shuffle(big);
    // Pairs of position and expected x, taken from both ends and from around 32767, where a single
    // draw stops being enough.
    const int want[][2] = {{0, 12882}, {1, 33205}, {5, 12281}, {32767, 19758}, {32770, 31302}, {39999, 2170}};
    for (auto [at, x] : want)
        EXPECT_EQ(big[size_t(at)].x, x) << "position " << at;
    EXPECT_EQ(crt_rand(), 25394);
}

TEST(GridGen, CountReplaceCopy)
{
    grid_t g = grid_from_rows({"1203", "3021", "0112"});
    EXPECT_EQ(grid_count(g, 1), 4);
    // Marked cells become 99, drawn '?'.
    const struct {
        // Flags choose the cells to replace by comparing with v: 1 equal, 2 different, 4 greater,
        // 8 less. They combine as a union, so 4 | 8 marks the same cells as 2, and 0 marks none.
        int flags;
        int32_t v;
        int want;
        const char* rows;
    } cases[] = {
        {1, 2, 3, "1?.3|3.?1|.11?"},
        {2, 1, 8, "1???|???1|?11?"},
        {4, 1, 5, "1?.?|?.?1|.11?"},
        {8, 1, 3, "12?3|3?21|?112"},
        {4 | 8, 1, 8, "1???|???1|?11?"},
        {0, 1, 0, "12.3|3.21|.112"},
    };
    for (const auto& c : cases) {
        grid_t t = grid_from_rows({"1203", "3021", "0112"});
        EXPECT_EQ(grid_replace_if(t, c.flags, c.v, 99), c.want) << c.flags;
        EXPECT_EQ(map_rows(t), std::string(c.rows)) << c.flags;
    }
    grid_t edge = grid_from_rows({"1111", "1111", "1111"});
    // A 4 x 3 grid has 12 cells, two of them inside, which leaves 10 on the edge.
    EXPECT_EQ(grid_replace_edge(edge, 1, 0), 10);
    EXPECT_EQ(map_rows(edge), "....|.11.|....");
    grid_t r = grid_from_rows({"1111", "1111", "1111"});
    // The rectangle reaches past the grid and is clipped to columns 2 and 3 of rows 1 and 2, hence
    // four cells.
    EXPECT_EQ(grid_replace_in_rect({2, 1, 5, 5}, r, 1, 4), 4);
    EXPECT_EQ(map_rows(r), "1111|1144|1144");
    EXPECT_EQ(grid_replace(r, 4, 2), 4);
    EXPECT_EQ(map_rows(r), "1111|1122|1122");
    grid_t dst;
    dst.reset(6, 2, 0);
    // Cells are copied as one run in scan order, not row by row: the 4 x 3 source and the 6 x 2
    // target both hold 12, so the first target row takes "1203" and then "30".
    grid_copy(dst, g);
    EXPECT_EQ(map_rows(dst), "12.33.|21.112");
    grid_t win;
    win.reset(3, 2, 9);
    // The window starts at (2,2), where the source has two cells left in its last row. Target
    // cells that fall outside the source keep their 9.
    grid_copy_window(win, g, {2, 2});
    EXPECT_EQ(map_rows(win), "129|999");
    EXPECT_EQ(show_pts(grid_cells_eq(g, 3)), "(3,0)(0,1)");
}

TEST(GridGen, RegionsLabelledInScanOrder)
{
    grid_t g = grid_from_rows({",,..,", "...,,", ",.,..", ",...."});
    std::vector<grid_region_t> sizes;
    // Labels start at 2 because 0 and 1 already mean empty and unlabelled. The cell at (2,2) meets
    // (3,1) at a corner, so it forms a region of its own.
    EXPECT_EQ(grid_region_sizes(g, sizes), 4);
    EXPECT_EQ(map_rows(g), "22..3|...33|4.5..|4....");
    ASSERT_EQ(sizes.size(), 4u);
    // Smallest first, equal sizes in label order.
    const int want[][2] = {{5, 1}, {2, 2}, {4, 2}, {3, 3}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(sizes[i].label, want[i][0]) << i;
        EXPECT_EQ(sizes[i].size, want[i][1]) << i;
    }
    grid_t t = grid_from_rows({",,.,,", "....."});
    int32_t label = -1, size = -1;
    EXPECT_TRUE(grid_largest_region(t, label, size));
    // Both regions have two cells; the tie goes to the one labelled first.
    EXPECT_EQ(label, 2);
    EXPECT_EQ(size, 2);
    grid_t none = grid_from_rows({"...", "..."});
    // With no region the outputs are set to 0 rather than left at the 2 and 2 of the call before.
    EXPECT_FALSE(grid_largest_region(none, label, size));
    EXPECT_EQ(label, 0);
    EXPECT_EQ(size, 0);
}

TEST(GridGen, ClosestRegionsKeepsTheFirstPair)
{
    pt_t a{}, b{};
    grid_t g = grid_from_rows({"2...3", ".....", "..4.."});
    // (0,0)-(2,2) and (4,0)-(2,2) are both 8 apart, below the 16 between 2 and 3: the first found wins.
    ASSERT_TRUE(grid_closest_regions(g, a, b));
    EXPECT_EQ(a, (pt_t{0, 0}));
    EXPECT_EQ(b, (pt_t{2, 2}));
    grid_t one = grid_from_rows({"22.", "..2"});
    // Labels decide, not contact: the two pieces do not touch by a side, but both carry 2, so
    // there is no pair to give.
    EXPECT_FALSE(grid_closest_regions(one, a, b));
}

TEST(GridGen, ConnectRegionsLeavesOneLabel)
{
    grid_t g = grid_from_rows({",,........", ",,........", "..........", "........,,", "........,,", ",........."});
    grid_t other;
    other.reset(g.w, g.h, 0);
    grid_connect_regions(g, other, 7);
    EXPECT_EQ(nonzero_values(g), (std::set<int32_t>{2}));
    // 2 meets 4 first, (0,1) down to (0,5); then (1,3) along row 3 to (8,3); each step paints its 3 x 3 square.
    EXPECT_EQ(map_rows(g), "22........|22........|2222222222|2222222222|2222222222|22........");
    EXPECT_EQ(other.at(0, 0), 0);
    // This cell was part of a region beforehand and is marked all the same: the second grid
    // records the whole painted squares, not just the newly opened cells. (0,0) lies outside every
    // square and stays 0.
    EXPECT_EQ(other.at(0, 1), 7);
    EXPECT_EQ(other.at(9, 2), 7);
    EXPECT_EQ(other.at(9, 5), 0);

    rand_keep_t keep;
    crt_srand(99);
    grid_t r;
    r.reset(40, 40, 0);
    grid_random_fill(r, 30, 0, 0, 40, 40);
    // Labelling overwrites the 1 cells, so the regions are counted on a copy. More than 20 of them
    // ensure that the joining has real work to do.
    grid_t copy = r;
    ASSERT_GT(grid_label_regions(copy), 20);
    grid_t o;
    o.reset(40, 40, 0);
    grid_connect_regions(r, o, 1);
    EXPECT_EQ(nonzero_values(r).size(), 1u);
    grid_t flat = r;
    // Turn every value other than 0 back into 1, which labelling looks for. One region afterwards
    // shows that the cells really connect, beyond merely sharing a label.
    grid_replace_if(flat, 2, 0, 1);
    EXPECT_EQ(grid_label_regions(flat), 1);
}

TEST(GridGen, GrowthSeededTwiceEqualWithItsCount)
{
    rand_keep_t keep;
    struct growth_t {
        const char* name;
        std::function<int(grid_t&)> run;
        int want;  // the count it gives; -1 when the seed decides it
    };
    // Ragged growth from one start can run out of successful rolls with budget left, so its count
    // depends on the seed. The other routines reach the full number on an empty 20 x 20 grid.
    const std::vector<growth_t> cases = {
        {"grow_rec", [](grid_t& g) { int b = 12; grid_grow_rec(g, 10, 10, 200, 3, 0, b); return 12 - b; }, -1},
        {"scatter_rec", [](grid_t& g) { return grid_scatter_rec(g, 30, 3, 0); }, 30},
        {"grow_blob", [](grid_t& g) { return grid_grow_blob(g, {{5, 5}, {6, 5}}, 25, 3, 0, 0, nullptr); }, 25},
        {"grow_blob diagonal", [](grid_t& g) { return grid_grow_blob_at(g, 4, 4, 20, 3, 0, 0x8, nullptr); }, 20},
        {"scatter_blobs", [](grid_t& g) { return grid_scatter_blobs(g, 40, 3, 0, 4); }, 40},
        {"scatter_value", [](grid_t& g) { return grid_scatter_value(g, 17, 0, 3); }, 17},
        {"scatter_from", [](grid_t& g) { return grid_scatter_from(g, 9, 0, {3, 4}); }, 9},
        {"grow_layers", [](grid_t& g) { return grid_grow_layers_at(g, 10, 10, 60, {3, 4}, {40, 100}, 0, 0, nullptr); }, 60},
    };
    for (const growth_t& c : cases) {
        SCOPED_TRACE(c.name);
        grid_t a, b;
        a.reset(20, 20, 0);
        b.reset(20, 20, 0);
        crt_srand(4242);
        const int na = c.run(a);
        // The same seed again, so the second run sees the same sequence of draws on an equally
        // empty grid.
        crt_srand(4242);
        const int nb = c.run(b);
        EXPECT_EQ(na, nb);
        EXPECT_EQ(a.rows, b.rows);
        if (c.want >= 0)
            EXPECT_EQ(na, c.want);
        EXPECT_GT(na, 0);
        // Every case writes values other than 0, so the cells no longer 0 must match the returned
        // count. A cell counted twice would break this.
        EXPECT_EQ(20 * 20 - grid_count(a, 0), na);
    }
}

TEST(GridGen, LayersNest)
{
    rand_keep_t keep;
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        crt_srand(seed);
        grid_t g;
        g.reset(30, 30, 0);
        rect_t box{};
        // The percentages add up to 175, so they are not separate shares of the total. The first
        // gives 25 percent of 80, which is 20 cells of 3, and the three layers together make up
        // the 80.
        const int n = grid_grow_layers_at(g, 15, 15, 80, {3, 4, 5}, {25, 50, 100}, 0, 0, &box);
        EXPECT_EQ(n, 80) << seed;
        EXPECT_EQ(grid_count(g, 3), 20) << seed;
        EXPECT_EQ(grid_count(g, 3) + grid_count(g, 4) + grid_count(g, 5), 80) << seed;
        // Every later layer touches the one before; the last box holds the last layer.
        EXPECT_FALSE(grid_rim_cells(g, g.bounds(), 3, 4).empty()) << seed;
        EXPECT_FALSE(grid_rim_cells(g, g.bounds(), 4, 5).empty()) << seed;
        for (pt_t p : grid_cells_eq(g, 5))
            EXPECT_TRUE(box.contains(p)) << seed;
    }
}

TEST(GridGen, CaveWithinItsBounds)
{
    rand_keep_t keep;
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        crt_srand(seed);
        grid_t g;
        // Starting from 7 exposes any cell the cave leaves unwritten, because the counts of 1 and
        // 0 below must cover the whole grid.
        g.reset(24, 24, 7);
        const int n = grid_make_cave(g, 30, 60);
        ASSERT_GE(n, 24 * 24 * 30 / 100) << seed;
        EXPECT_LE(n, 24 * 24 * 60 / 100) << seed;
        EXPECT_EQ(grid_count(g, 1), n);
        EXPECT_EQ(grid_count(g, 0), 24 * 24 - n);
        // This comes after the counts since labelling replaces the 1 cells.
        EXPECT_EQ(grid_label_regions(g), 1);
    }
    grid_t g;
    g.reset(10, 10, 4);
    // A share above 100 percent cannot be met, and neither can a minimum above the maximum. The
    // result is -1, with the grid cleared to 0 instead of keeping its 4.
    EXPECT_EQ(grid_make_cave(g, 101, 120), -1);
    EXPECT_EQ(grid_count(g, 0), 100);
    EXPECT_EQ(grid_make_cave(g, 60, 40), -1);
    // Well-formed bounds that no attempt meets (smoothing always kills the corners): bounded tries.
    g.fill(4);
    EXPECT_EQ(grid_make_cave(g, 100, 100), -1);
    EXPECT_EQ(grid_count(g, 0), 100);
}

TEST(GridGen, RandomFillAndRandBetween)
{
    rand_keep_t keep;
    grid_t g;
    g.reset(4, 3, 5);
    // The last two arguments are an end corner, exclusive and clipped to the grid: columns 1 to 3
    // of row 1. Taken as a size, the height of 2 would have filled row 2 as well.
    grid_random_fill(g, 100, 1, 1, 9, 2);
    EXPECT_EQ(map_rows(g), "5555|5111|5555");
    // A chance of 0 leaves cells as they are; it does not clear them.
    grid_random_fill(g, 0, 0, 0, 4, 3);
    EXPECT_EQ(map_rows(g), "5555|5111|5555");
    // Seed 7 draws 61 first: 3 + 61 % 3.
    crt_srand(7);
    EXPECT_EQ(rand_between(3, 5), 4);
    crt_srand(7);
    EXPECT_EQ(rand_between(5, 3), 4);
    EXPECT_EQ(rand_between(9, 9), 9);
    EXPECT_EQ(crt_rand(), 17422);  // the equal ends drew nothing
    for (int i = 0; i < 200; ++i) {
        const int v = rand_between(-2, -6);
        ASSERT_GE(v, -6);
        ASSERT_LE(v, -2);
    }
}

TEST(GridGen, LargeFloodsNeedNoDeepStack)
{
    // A 1000 x 1000 serpentine: one region, reached cell by cell through every row.
    grid_t g;
    g.reset(1000, 1000, 1);
    // Odd rows become walls with one gap, at the right end for y = 1, at the left for y = 3, and
    // so on. That leaves 500 full rows and 500 gaps, 500500 cells.
    for (int32_t y = 1; y < g.h; y += 2)
        for (int32_t x = 0; x < g.w - 1; ++x)
            g.at((y / 2) % 2 ? x + 1 : x, y) = 0;
    const int ones = grid_count(g, 1);
    EXPECT_EQ(grid_flood_label(g, 0, 0, 1, 2), ones);
    EXPECT_EQ(grid_count(g, 2), ones);
    // A smaller serpentine inside a frame of 5 whose rectangle border opens at one cell only: the
    // flood walks the whole path from that seed, and nothing fills; closed, the whole path fills.
    grid_t q;
    q.reset(1002, 1002, 5);
    grid_fill_rect(q, 2, 2, 998, 998, 0);
    // The walls lie on rows 3 to 999 with their gap at alternating ends, inside the rectangle's
    // border at 1 and 1000. Open cells: 499 rows of 998 plus 499 gaps, 498501.
    for (int32_t y = 1; y < 998; y += 2)
        grid_fill_rect(q, (y / 2) % 2 ? 3 : 2, y + 2, 997, 1, 5);
    const int open = grid_count(q, 0);
    grid_t closed = q;
    // (2,1) is on the rectangle's border and adjoins the start of the path at (2,2). The copy was
    // taken before this, so it remains closed.
    q.at(2, 1) = 0;
    EXPECT_EQ(grid_fill_pockets(q, {1, 1, 1000, 1000}, 5, 0), 0);
    EXPECT_EQ(grid_count(q, 0), open + 1);
    EXPECT_EQ(grid_fill_pockets(closed, {1, 1, 1000, 1000}, 5, 0), open);
    EXPECT_EQ(grid_count(closed, 0), 0);
}

TEST(GridGen, TileMapRoutines)
{
    rand_keep_t keep;
    class_map_t m({",,#,,", ",,#,#", "###,,", ",,,#,"});
    grid_t g;
    EXPECT_EQ(tmap_open_grid(m, g), 13);
    EXPECT_EQ(map_rows(g), "11.11|11.1.|...11|111.1");
    // The right-hand region has 6 cells against 4 and 3 for the others; the grid keeps that one
    // alone.
    EXPECT_EQ(tmap_main_region(m, g), 6);
    EXPECT_EQ(map_rows(g), "...11|...1.|...11|....1");
    crt_srand(5);
    const std::vector<pt_t> open = tmap_open_cells_shuffled(m);
    EXPECT_EQ(open.size(), 13u);
    for (pt_t p : open)
        EXPECT_NE(m.tiles.at(p), 6);
    EXPECT_TRUE(tmap_tile_touches(m, {1, 1}, 6));
    EXPECT_FALSE(tmap_tile_touches(m, {0, 0}, 6));
    EXPECT_TRUE(tmap_tile_touches(m, {4, 3}, 6));
    EXPECT_TRUE(tmap_place_beside(m, 1, 6, 3));
    EXPECT_EQ(grid_count(m.tiles, 3), 1);
    const std::vector<pt_t> at3 = grid_cells_eq(m.tiles, 3);
    EXPECT_TRUE(tmap_tile_touches(m, at3[0], 6));
    // Open cells remain, but no tile is 8, so no cell qualifies.
    EXPECT_FALSE(tmap_place_beside(m, 1, 8, 3));
}

TEST(GridGen, Points)
{
    EXPECT_TRUE(pt_less({1, 9}, {2, 0}));
    EXPECT_TRUE(pt_less({1, 0}, {1, 1}));
    // The order must be strict, a point not less than itself, for a sorted set to recognise equal
    // points.
    EXPECT_FALSE(pt_less({1, 1}, {1, 1}));
    pt_set_t s{{3, 4}, {0, 1}};
    EXPECT_TRUE(pt_set_has(s, {3, 4}));
    EXPECT_FALSE(pt_set_has(s, {4, 3}));
    EXPECT_EQ(s.begin()->x, 0);
    EXPECT_DOUBLE_EQ(pt_dist({0, 0}, {3, 4}), 5.0);
}

}  // namespace

// Scattering once listed the free cells afresh for every blob of a few cells: quadratic in the cells,
// minutes for a 1024 x 1024 map. The work is one pass over the grid and one step per cell taken.
TEST(GridGenWork, ScatterWorkIsLinearInTheCells)
{
    for (int32_t side : {64, 256, 1024}) {
        SCOPED_TRACE(side);
        grid_t g;
        g.reset(side, side, 0);
        const int64_t cells = int64_t(side) * side;
        crt_srand(1);
        // The counter keeps running across calls, so the cost of one scatter is the difference.
        const int64_t before = grid_scatter_work;
        const int placed = grid_scatter_rec(g, int(cells * 3 / 10), 3, 0);
        EXPECT_EQ(placed, int(cells * 3 / 10));
        EXPECT_EQ(grid_count(g, 3), placed);
        // For side 64 the limit is 4096 + 1228 = 5324 steps. Listing the free cells again for each
        // blob would soon exceed it, and the gap widens as the side grows.
        EXPECT_LE(grid_scatter_work - before, cells + placed);
    }
}
