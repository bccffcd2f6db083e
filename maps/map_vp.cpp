#include "maps/map_vp.h"

#include <algorithm>
#include <cmath>

#include "app/drag.h"
#include "app/run_loop.h"
#include "app/scene.h"
#include "app/screen.h"
#include "base/num.h"
#include "maps/geo.h"

namespace {

// Drag record: one for every viewport, since only one drag runs at a time.
struct drag_rec_t {
    pt_t scroll;  // scroll when the drag began
    pt_t mouse;   // mouse position when the drag began
};
drag_rec_t g_drag;

// Clamps v into lo..hi without asserting lo <= hi (a negative view can invert them).
int64_t clamp_range(int64_t v, int64_t lo, int64_t hi) { return std::max(lo, std::min(v, hi)); }

// Scroll limit: the clamped scroll for map length m and view length v in pixels.
int32_t clamp_scroll(int64_t x, int64_t m, int64_t v, bool centre)
{
    if (v < m)
        return clamp32(centre ? clamp_range(x, -(v / 2), m - v / 2) : clamp_range(x, 0, m - v));
    return clamp32(centre ? clamp_range(x, m / 2 - v, m / 2) : clamp_range(x, m - v, 0));
}

// Visible count: cells a view of v pixels touches plus one, no more than the map has from first.
int32_t vis_count(int64_t v, int64_t t, int64_t cells, int64_t first)
{
    if (t < 1)
        return 0;
    const int64_t n = std::min(std::max<int64_t>(v, 0) / t + (std::max<int64_t>(v, 0) % t != 0) + 1, cells - first);
    return clamp32(std::max<int64_t>(n, 0));
}

}  // namespace

bool map_vp_t::setup(int32_t tile_px, sz_t map, const rect_t& screen)
{
    if (tile_px < 1)
        return false;
    tile = tile_px;
    map_w = map.w;
    map_h = map.h;
    scr = screen;
    view_w = screen.w;
    view_h = screen.h;
    update_counts();
    return true;
}

void map_vp_t::set_screen_rect(const rect_t& r)
{
    scr = r;
    view_w = r.w;
    view_h = r.h;
    update_counts();
}

void map_vp_t::set_map_size(sz_t sz)
{
    map_w = sz.w;
    map_h = sz.h;
}

int32_t map_vp_t::col_to_x(int32_t col) const { return clamp32(int64_t(col) * tile + scr.x - scroll_x); }

int32_t map_vp_t::row_to_y(int32_t row) const { return clamp32(int64_t(row) * tile + scr.y - scroll_y); }

int32_t map_vp_t::cell_to_px(int32_t n) const { return clamp32(int64_t(n) * tile); }

int32_t map_vp_t::px_to_cell(int32_t p) const { return tile < 1 ? 0 : p / tile; }

pt_t map_vp_t::map_to_screen(pt_t p) const
{
    return {clamp32(int64_t(scr.x) + p.x - scroll_x), clamp32(int64_t(scr.y) + p.y - scroll_y)};
}

rect_t map_vp_t::map_screen_rect() const
{
    return {clamp32(int64_t(scr.x) - scroll_x), clamp32(int64_t(scr.y) - scroll_y), cell_to_px(map_w),
            cell_to_px(map_h)};
}

// Map pixel of a screen point in 64 bits, or false when it lies outside the screen or the map.
bool map_vp_t::map_px64(pt_t p, int64_t& mx, int64_t& my) const
{
    if (tile < 1 || !scr.contains(p))
        return false;
    mx = int64_t(p.x) - scr.x + scroll_x;
    my = int64_t(p.y) - scr.y + scroll_y;
    return mx >= 0 && my >= 0 && mx <= int64_t(map_w) * tile - 1 && my <= int64_t(map_h) * tile - 1;
}

pt_t map_vp_t::map_px_under(pt_t p) const
{
    int64_t mx = 0, my = 0;
    if (!map_px64(p, mx, my))
        return pt_none;
    return {clamp32(mx), clamp32(my)};
}

pt_t map_vp_t::cell_under(pt_t p) const
{
    int64_t mx = 0, my = 0;
    if (!map_px64(p, mx, my))
        return pt_none;
    return {clamp32(mx / tile), clamp32(my / tile)};
}

pt_t map_vp_t::screen_to_cell(pt_t p) const
{
    if (tile < 1)
        return {0, 0};
    return {clamp32((int64_t(p.x) + scroll_x - scr.x) / tile), clamp32((int64_t(p.y) + scroll_y - scr.y) / tile)};
}

rect_t map_vp_t::view_cells() const
{
    return {px_to_cell(scroll_x), px_to_cell(scroll_y), px_to_cell(view_w), px_to_cell(view_h)};
}

void map_vp_t::update_counts()
{
    vis_cols = vis_count(view_w, tile, map_w, first_col);
    vis_rows = vis_count(view_h, tile, map_h, first_row);
}

void map_vp_t::scroll_x_to(int32_t x)
{
    scroll_x = clamp_scroll(x, int64_t(map_w) * tile, view_w, (flags & map_vp_centre) != 0);
    first_col = px_to_cell(scroll_x);  // toward zero: a scroll of -T + 1 .. -1 shows column 0 first
    update_counts();
}

void map_vp_t::scroll_y_to(int32_t y)
{
    scroll_y = clamp_scroll(y, int64_t(map_h) * tile, view_h, (flags & map_vp_centre) != 0);
    first_row = px_to_cell(scroll_y);
    update_counts();
}

void map_vp_t::set_tile_size(int32_t t)
{
    if (t == tile || t < 1)
        return;
    const pt_t mouse = ui_mouse_pos();
    const pt_t p = map_px_under(mouse);
    const int32_t old = tile;
    map_vp_hooks_t& h = map_vp_hooks();
    if (h.wld_vp && h.wld_tile_size && h.wld_vp() == this)
        h.wld_tile_size(t);
    tile = t;
    update_counts();
    if (p == pt_none)
        return;
    const double r = double(t) / old;
    // The product is truncated after it is held to int32, so a huge zoom cannot overflow the cast.
    auto scaled = [r](int32_t v) { return int64_t(std::clamp(v * r, double(INT32_MIN), double(INT32_MAX))); };
    scroll_x_to(clamp32(scaled(p.x) + scr.x - mouse.x));
    scroll_y_to(clamp32(scaled(p.y) + scr.y - mouse.y));
}

bool vp_drag_msg(const ui_msg_t& m, pt_t scroll, pt_t& to)
{
    if (m.code != UI_DRAG_START && m.code != UI_DRAG_MOVE)
        return false;
    if (!drag_mgr().is_dragged(current_scene_wnd()))
        return false;
    const pt_t mouse = ui_mouse_pos();
    if (m.code == UI_DRAG_START) {
        g_drag = {scroll, mouse};
        to = scroll;
        return true;
    }
    to = {clamp32(int64_t(g_drag.scroll.x) + g_drag.mouse.x - mouse.x),
          clamp32(int64_t(g_drag.scroll.y) + g_drag.mouse.y - mouse.y)};
    return true;
}

bool map_vp_t::on_drag(const ui_msg_t& m)
{
    const scene_t* s = current_scene();
    if (s == nullptr || s->main_wnd == nullptr)
        return false;
    pt_t to;
    if (!vp_drag_msg(m, {scroll_x, scroll_y}, to))
        return false;
    if (m.code == UI_DRAG_MOVE) {
        scroll_x_to(to.x);
        scroll_y_to(to.y);
    }
    return true;
}

map_vp_hooks_t& map_vp_hooks()
{
    static map_vp_hooks_t h;
    return h;
}

void map_vp_drag_reset() { g_drag = {}; }

void map_vp_t::center_on_cell(pt_t c)
{
    if (tile < 1)
        return;
    const sz_t scr = ui_screen_size();
    scroll_x_to(clamp32((int64_t(c.x) - scr.w / 2 / tile) * tile));
    scroll_y_to(clamp32((int64_t(c.y) - scr.h / 2 / tile) * tile));
}
