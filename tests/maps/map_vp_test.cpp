// The map viewport: clamping with and without centring, visible counts, the cell under a point,
// zoom around the mouse, drag scrolling with its one shared record, and bad sizes.
#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <string>

#include "app/drag.h"
#include "app/input.h"
#include "gui/wnd_kit.h"
#include "maps/geo.h"
#include "maps/map_vp.h"

namespace map_vp_test {

// Viewport of tile t over a w x h map shown in a view of vw x vh at the screen origin.
map_vp_t make_vp(int32_t t, int32_t w, int32_t h, int32_t vw, int32_t vh, bool centre)
{
    map_vp_t vp;
    EXPECT_TRUE(vp.setup(t, {w, h}, {0, 0, vw, vh}));
    vp.flags = centre ? map_vp_centre : 0;
    return vp;
}

struct scroll_row_t {
    const char* name;
    int32_t tile, map_w, view_w;
    bool centre;
    int32_t to;         // asked scroll
    int32_t scroll;     // scroll after clamping
    int32_t first;      // first visible column
    int32_t vis;        // visible columns
};

TEST(MapVp, ScrollClampsAndCountsFollow)
{
    const scroll_row_t rows[] = {
        // whole map fits, no centring: the map sits anywhere inside the view (-680 .. 0)
        {"fits, right of range", 32, 10, 1000, false, 50, 0, 0, 10},
        {"fits, inside range", 32, 10, 1000, false, -800, -680, -21, 31},
        {"fits, left of range", 32, 10, 1000, false, -900, -680, -21, 31},
        // whole map fits, centring: -840 .. 160
        {"fits centred, low", 32, 10, 1000, true, -900, -840, -26, 33},
        {"fits centred, high", 32, 10, 1000, true, 500, 160, 5, 5},
        // map larger than the view, no centring: 0 .. 2200
        {"large, past the end", 32, 100, 1000, false, 2500, 2200, 68, 32},
        {"large, before the start", 32, 100, 1000, false, -5, 0, 0, 33},
        // map larger than the view, centring: -500 .. 2700
        {"large centred, just left of 0", 32, 100, 1000, true, -20, -20, 0, 33},
        {"large centred, one tile left", 32, 100, 1000, true, -32, -32, -1, 33},
        {"large centred, past the end", 32, 100, 1000, true, 5000, 2700, 84, 16},
        {"large centred, before the start", 32, 100, 1000, true, -5000, -500, -15, 33},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        map_vp_t vp = make_vp(r.tile, r.map_w, r.map_w, r.view_w, r.view_w, r.centre);
        vp.scroll_x_to(r.to);
        EXPECT_EQ(vp.scroll_x, r.scroll);
        EXPECT_EQ(vp.first_col, r.first);
        EXPECT_EQ(vp.vis_cols, r.vis);
        // y follows the same rule with the height
        vp.scroll_y_to(r.to);
        EXPECT_EQ(vp.scroll_y, r.scroll);
        EXPECT_EQ(vp.first_row, r.first);
        EXPECT_EQ(vp.vis_rows, r.vis);
    }
}

TEST(MapVp, CellUnderStopsAtTheScreenRectangleAndTheMap)
{
    map_vp_t vp;
    ASSERT_TRUE(vp.setup(32, {100, 100}, {100, 50, 400, 300}));
    vp.flags = map_vp_centre;
    vp.scroll_x_to(320);
    vp.scroll_y_to(-40);
    // one pixel left of the screen rectangle: the map extends there, but no cell
    EXPECT_EQ(vp.cell_under({99, 100}), pt_none);
    EXPECT_EQ(vp.cell_under({100, 100}), (pt_t{10, 0}));
    // above row 0 (negative scroll shows empty space)
    EXPECT_EQ(vp.cell_under({200, 50 + 39}), pt_none);
    EXPECT_EQ(vp.cell_under({200, 50 + 40}), (pt_t{13, 0}));
    EXPECT_EQ(vp.map_px_under({200, 50 + 40}), (pt_t{420, 0}));
    // the test-free form answers anyway
    EXPECT_EQ(vp.screen_to_cell({99, 100}), (pt_t{9, 0}));
    EXPECT_EQ(vp.col_to_x(10), 100);
    EXPECT_EQ(vp.row_to_y(0), 90);
    EXPECT_EQ(vp.map_screen_rect(), (rect_t{-220, 90, 3200, 3200}));
    EXPECT_EQ(vp.view_cells(), (rect_t{10, -1, 12, 9}));
}

// Every pixel of a cell's screen rectangle that lies in the screen rectangle is that cell; the
// pixels just outside it are not.
TEST(MapVp, EveryPixelOfACellIsThatCell)
{
    std::mt19937 gen(4801);
    auto in = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(gen); };
    for (int round = 0; round < 300; ++round) {
        map_vp_t vp;
        const int32_t t = in(1, 48);
        ASSERT_TRUE(vp.setup(t, {in(1, 40), in(1, 40)}, {in(-50, 200), in(-50, 200), in(1, 900), in(1, 700)}));
        vp.flags = in(0, 1) ? map_vp_centre : 0;
        vp.scroll_x_to(in(-3000, 3000));
        vp.scroll_y_to(in(-3000, 3000));
        const pt_t c{in(0, vp.map_w - 1), in(0, vp.map_h - 1)};
        const rect_t cell{vp.col_to_x(c.x), vp.row_to_y(c.y), t, t};
        for (int32_t y = cell.y - 1; y <= cell.y + t; ++y)
            for (int32_t x = cell.x - 1; x <= cell.x + t; ++x) {
                const pt_t p{x, y};
                const pt_t got = vp.cell_under(p);
                if (cell.contains(p) && vp.scr.contains(p))
                    ASSERT_EQ(got, c) << "round " << round << " pixel " << x << "," << y;
                else
                    ASSERT_NE(got, c) << "round " << round << " pixel " << x << "," << y;
            }
    }
}

TEST(MapVp, BadSizesAndLimitsGiveNeutralAnswers)
{
    // not set up: tile size 0
    map_vp_t none;
    EXPECT_EQ(none.cell_under({0, 0}), pt_none);
    EXPECT_EQ(none.map_px_under({0, 0}), pt_none);
    EXPECT_EQ(none.px_to_cell(500), 0);
    EXPECT_EQ(none.screen_to_cell({5, 5}), (pt_t{0, 0}));
    none.scroll_x_to(77);
    EXPECT_EQ(none.scroll_x, 0);
    EXPECT_EQ(none.vis_cols, 0);
    // a tile size below 1 is refused
    EXPECT_FALSE(none.setup(0, {10, 10}, {0, 0, 100, 100}));
    EXPECT_FALSE(none.setup(-4, {10, 10}, {0, 0, 100, 100}));
    EXPECT_EQ(none.tile, 0);
    none.set_tile_size(0);
    EXPECT_EQ(none.tile, 0);

    // a 0 x 0 map has no cells and scrolls nowhere
    map_vp_t empty = make_vp(32, 0, 0, 640, 480, false);
    empty.scroll_x_to(100);
    empty.scroll_y_to(-100);
    EXPECT_EQ(empty.scroll_x, 0);
    EXPECT_EQ(empty.scroll_y, -100);
    EXPECT_EQ(empty.vis_cols, 0);
    EXPECT_EQ(empty.cell_under({10, 10}), pt_none);

    // scrolls at the int32 limits
    map_vp_t vp = make_vp(32, 100, 100, 1000, 1000, false);
    vp.scroll_x_to(INT32_MAX);
    vp.scroll_y_to(INT32_MIN);
    EXPECT_EQ(vp.scroll_x, 2200);
    EXPECT_EQ(vp.scroll_y, 0);
    // a map whose pixel size passes int32: the scroll holds at the int32 limit
    map_vp_t huge = make_vp(128, INT32_MAX, INT32_MAX, 1000, 1000, true);
    huge.scroll_x_to(INT32_MAX);
    huge.scroll_y_to(INT32_MIN);
    EXPECT_EQ(huge.scroll_x, INT32_MAX);
    EXPECT_EQ(huge.first_col, INT32_MAX / 128);
    EXPECT_EQ(huge.scroll_y, -500);
    EXPECT_EQ(huge.col_to_x(INT32_MIN), INT32_MIN);
    EXPECT_EQ(huge.cell_under({999, 999}), (pt_t{int32_t((int64_t(INT32_MAX) + 999) / 128), 3}));
}

// Mouse position of the frame, put back afterwards.
class MouseAt {
public:
    explicit MouseAt(pt_t p) : old_(mouse_logical_pos()) { set_mouse_logical_pos(p); }
    ~MouseAt() { set_mouse_logical_pos(old_); }

private:
    pt_t old_;
};

TEST(MapVp, ZoomKeepsTheMapPointUnderTheMouse)
{
    map_vp_hooks_t saved = map_vp_hooks();
    int32_t world_tile = 0;
    map_vp_t vp = make_vp(32, 100, 100, 1000, 800, true);
    map_vp_hooks().wld_vp = [&] { return &vp; };
    map_vp_hooks().wld_tile_size = [&](int32_t t) { world_tile = t; };
    vp.scroll_x_to(-180);
    vp.scroll_y_to(-140);
    {
        MouseAt m({500, 300});
        ASSERT_EQ(vp.map_px_under({500, 300}), (pt_t{320, 160}));
        vp.set_tile_size(48);
    }
    // 320 x 1.5 - 500, 160 x 1.5 - 300
    EXPECT_EQ(vp.scroll_x, -20);
    EXPECT_EQ(vp.scroll_y, -60);
    EXPECT_EQ(vp.tile, 48);
    EXPECT_EQ(world_tile, 48);
    // the ratio is taken in double and the product truncated: 48 -> 20 gives 5/12
    {
        MouseAt m({500, 300});
        ASSERT_EQ(vp.map_px_under({500, 300}), (pt_t{480, 240}));
        vp.set_tile_size(20);
    }
    EXPECT_EQ(vp.scroll_x, 200 - 500);
    EXPECT_EQ(vp.scroll_y, 100 - 300);
    // off the map: the scroll stays, the tile changes; another viewport leaves the world's tile
    map_vp_t other = make_vp(32, 10, 10, 1000, 800, true);
    other.scroll_x_to(-700);
    {
        MouseAt m({10, 10});
        other.set_tile_size(16);
    }
    EXPECT_EQ(other.scroll_x, -700);
    EXPECT_EQ(other.tile, 16);
    EXPECT_EQ(world_tile, 20);
    map_vp_hooks() = saved;
}

class MapVpDrag : public WndKit {};

TEST_F(MapVpDrag, DragFollowsTheMouseWithOneSharedRecord)
{
    map_vp_drag_reset();
    kit_scene_t* s = add_scene();
    kit_wnd_t* main = make("main", nullptr, {0, 0, 1350, 848});
    s->main_wnd = main;
    map_vp_t a = make_vp(32, 100, 100, 1000, 800, false);
    map_vp_t b = make_vp(32, 100, 100, 1000, 800, false);
    a.scroll_x_to(400);
    a.scroll_y_to(300);
    b.scroll_x_to(1000);
    // another window being dragged: not taken
    kit_wnd_t* other = make("other", nullptr, {0, 0, 10, 10});
    drag_mgr().src = other;
    EXPECT_FALSE(a.on_drag({UI_DRAG_START}));
    drag_mgr().src = main;
    EXPECT_FALSE(a.on_drag({UI_MOUSE_MOVE, 5, 5}));
    {
        MouseAt m({600, 500});
        EXPECT_TRUE(a.on_drag({UI_DRAG_START}));
    }
    {
        MouseAt m({550, 530});
        EXPECT_TRUE(a.on_drag({UI_DRAG_MOVE}));
    }
    EXPECT_EQ(a.scroll_x, 450);
    EXPECT_EQ(a.scroll_y, 270);
    // the record is shared: b moves from a's remembered scroll, not its own
    {
        MouseAt m({500, 500});
        EXPECT_TRUE(b.on_drag({UI_DRAG_MOVE}));
    }
    EXPECT_EQ(b.scroll_x, 500);
    EXPECT_EQ(b.scroll_y, 300);
    drag_mgr().reset();
    map_vp_drag_reset();
}

}  // namespace map_vp_test
