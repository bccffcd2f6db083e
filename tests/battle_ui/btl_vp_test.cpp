// The battle viewport: limits half a view beyond each edge, clamping, centring on a cell, a new
// tile size, and neutral answers before it is set up.
#include <gtest/gtest.h>

#include <climits>
#include <random>

#include "battle_ui/btl_opts.h"
#include "battle_ui/btl_vp.h"
#include "maps/geo.h"

namespace btl_vp_test {

// Battle tile size for one test, put back afterwards.
class TileSize {
public:
    // The initializer list saves the old size before the body overwrites the global, so later
    // direct writes to btl_ts in a test are undone too.
    explicit TileSize(int32_t t) : old_(btl_ts) { btl_ts = t; }
    // Also runs when a failed ASSERT leaves the test early, so the next test does not inherit the
    // size.
    ~TileSize() { btl_ts = old_; }

private:
    int32_t old_;
};

TEST(BtlVp, LimitsRunHalfAViewBeyondEachEdge)
{
    TileSize ts(96);
    btl_vp_t vp;
    vp.set_view_size({1200, 700});
    vp.set_map_size({20, 15});
    // Kept as a reference because the limits are read through it again after relayout(); a copy
    // would still hold the 96-pixel values.
    const btl_vp_data_t& d = vp.data();
    EXPECT_EQ(d.owner, &vp);
    // 1200 / 96 and 700 / 96 round up to 13 x 8 cells, so a partly visible cell counts.
    EXPECT_EQ(vp.first_cell(), (rect_t{0, 0, 13, 8}));
    // Half of 13 x 8 cells is 6 and 4, hence columns -6 to 20 - 6 = 14 and rows -4 to 15 - 4 = 11;
    // the pixel limits are these times 96.
    EXPECT_EQ((rect_t{d.min_col, d.max_col, d.min_row, d.max_row}), (rect_t{-6, 14, -4, 11}));
    EXPECT_EQ((rect_t{d.min_x, d.max_x, d.min_y, d.max_y}), (rect_t{-576, 1344, -384, 1056}));

    struct row_t {
        int32_t to, scroll, first;
    };
    // The first cell is the scroll divided by the tile size, rounded toward zero: -50 still gives
    // 0, and only -96 gives -1.
    const row_t rows[] = {
        {-10000, -576, -6}, {10000, 1344, 14}, {-50, -50, 0}, {-96, -96, -1}, {200, 200, 2},
        {INT32_MAX, 1344, 14}, {INT32_MIN, -576, -6},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.to);
        vp.set_scroll_x(r.to);
        EXPECT_EQ(vp.scroll().x, r.scroll);
        EXPECT_EQ(vp.first_cell().x, r.first);
    }
    vp.scroll_y_to(5000);
    EXPECT_EQ(vp.scroll().y, 1056);
    EXPECT_EQ(vp.first_cell().y, 11);

    // a smaller tile: the limits and the scroll follow
    btl_ts = 48;
    vp.relayout();
    // The view now holds 25 x 15 cells, half of which is 12 and 7. The vertical scroll of 1056 is
    // cut to (15 - 7) x 48 = 384, while -576 is exactly the new left limit, -12 x 48.
    EXPECT_EQ(vp.first_cell(), (rect_t{-12, 8, 25, 15}));
    EXPECT_EQ((rect_t{d.min_x, d.max_x, d.min_y, d.max_y}), (rect_t{-576, 384, -336, 384}));
    EXPECT_EQ(vp.scroll(), (pt_t{-576, 384}));
}

TEST(BtlVp, CentreAndScreenPositions)
{
    TileSize ts(96);
    btl_vp_t vp;
    vp.set_screen_rect({30, 20, 1200, 700});
    vp.set_map_size({40, 40});
    btl_vp_center(vp, {10, 7});
    // (10 - 600 / 96) x 96, (7 - 350 / 96) x 96
    EXPECT_EQ(vp.scroll(), (pt_t{384, 384}));
    EXPECT_EQ(vp.col_to_x(10), 10 * 96 + 30 - 384);
    EXPECT_EQ(vp.row_to_y(7), 7 * 96 + 20 - 384);
    EXPECT_EQ(vp.cell_at({vp.col_to_x(10), vp.row_to_y(7)}), (pt_t{10, 7}));
    // x = 29 is one pixel left of the screen rectangle, which starts at 30.
    EXPECT_EQ(vp.cell_at({29, 300}), pt_none);
    // near the corner: (0 - 6) x 96 and (0 - 3) x 96, inside the limits of half a view
    btl_vp_center(vp, {0, 0});
    EXPECT_EQ(vp.scroll(), (pt_t{-576, -288}));
    // Inside the view but off the map: 31 - 30 - 576 = -575 and 21 - 20 - 288 = -287 are both
    // negative map pixels.
    EXPECT_EQ(vp.cell_at({31, 21}), pt_none);
    EXPECT_TRUE(vp.in_map(39, 0));
    EXPECT_FALSE(vp.in_map(40, 0));
    EXPECT_FALSE(vp.in_map(0, -1));
}

TEST(BtlVp, EveryPixelOfACellIsThatCell)
{
    // A fixed seed repeats the same rounds, so a reported round number can be run again.
    std::mt19937 gen(4802);
    auto in = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(gen); };
    TileSize ts(96);
    for (int round = 0; round < 300; ++round) {
        btl_ts = in(1, 48);
        btl_vp_t vp;
        vp.set_screen_rect({in(-50, 200), in(-50, 200), in(1, 900), in(1, 700)});
        vp.set_map_size({in(1, 40), in(1, 40)});
        vp.scroll_x_to(in(-3000, 3000));
        vp.scroll_y_to(in(-3000, 3000));
        const pt_t c{in(0, vp.data().map_w - 1), in(0, vp.data().map_h - 1)};
        const rect_t cell{vp.col_to_x(c.x), vp.row_to_y(c.y), btl_ts, btl_ts};
        // The scan goes one pixel past the cell on every side. For column 0 that includes map
        // pixel -1, which a plain division rounding toward zero would wrongly place in column 0.
        for (int32_t y = cell.y - 1; y <= cell.y + btl_ts; ++y)
            for (int32_t x = cell.x - 1; x <= cell.x + btl_ts; ++x) {
                const pt_t p{x, y};
                // The view can be smaller than the cell or scrolled off it, so a pixel of the cell
                // outside the screen rectangle must not report it.
                if (cell.contains(p) && vp.screen_rect().contains(p))
                    ASSERT_EQ(vp.cell_under(p), c) << "round " << round << " pixel " << x << "," << y;
                else
                    ASSERT_NE(vp.cell_under(p), c) << "round " << round << " pixel " << x << "," << y;
            }
    }
}

TEST(BtlVp, NotSetUpOrBadSizesStayNeutral)
{
    TileSize ts(96);
    btl_vp_t fresh;
    EXPECT_EQ(fresh.cell_under({0, 0}), pt_none);
    fresh.scroll_x_to(500);
    EXPECT_EQ(fresh.scroll(), (pt_t{0, 0}));
    btl_vp_center(fresh, {5, 5});
    EXPECT_EQ(fresh.scroll(), (pt_t{0, 0}));

    // a 0 x 0 map: no cell anywhere
    btl_vp_t empty;
    empty.set_view_size({640, 480});
    empty.set_map_size({0, 0});
    empty.scroll_x_to(INT32_MAX);
    EXPECT_EQ(empty.cell_under({10, 10}), pt_none);
    // 640 / 96 rounds up to 7 cells, half is 3; with no columns both limits are -3 x 96 = -288, so
    // any scroll lands there.
    EXPECT_EQ(empty.scroll().x, -288);

    // a tile size of 0 divides by nothing
    btl_ts = 0;
    btl_vp_t zero;
    zero.set_view_size({640, 480});
    zero.set_map_size({10, 10});
    zero.scroll_x_to(100);
    btl_vp_center(zero, {3, 3});
    EXPECT_EQ(zero.cell_under({10, 10}), pt_none);
    EXPECT_EQ(zero.px_to_cell(100), 0);
    EXPECT_EQ(zero.first_cell(), (rect_t{0, 0, 0, 0}));

    // a map whose pixel size passes int32: limits held at the int32 maximum
    btl_ts = 128;
    btl_vp_t huge;
    huge.set_view_size({1000, 1000});
    huge.set_map_size({INT32_MAX, INT32_MAX});
    huge.scroll_x_to(INT32_MAX);
    // The right limit would be (INT32_MAX - 4) x 128, far beyond int32.
    EXPECT_EQ(huge.scroll().x, INT32_MAX);
    EXPECT_EQ(huge.col_to_x(INT32_MIN), INT32_MIN);
}

}  // namespace btl_vp_test
