/*
 * Keeps the state of a scrolling view over a map of square cells and converts between cells, map
 * pixels and screen pixels. View size, map size and the tile size btl_ts determine the scroll
 * limits, and both scroll functions clamp to those limits. The limits therefore have to be current
 * before scrolling; relayout recomputes everything in that order. Sums and products are formed in
 * 64 bits and clamped to 32.
 */
#include "battle_ui/btl_vp.h"

#include <algorithm>

#include "base/num.h"
#include "battle_ui/btl_opts.h"
#include "maps/geo.h"

namespace {

// Ceiling of v / t for a view length (a negative view counts as 0); 0 before set-up.
int32_t ceil_div(int32_t v, int32_t t)
{
    if (t < 1 || v <= 0)
        return 0;
    // Adding the remainder test avoids the overflow that v + t - 1 could cause. 100 pixels at 32
    // per cell give 3 + 1 = 4.
    return v / t + (v % t != 0);
}

}  // namespace

btl_vp_t::btl_vp_t() : d_(std::make_unique<btl_vp_data_t>()) { d_->owner = this; }

// Does not touch the scroll limits; they stay as they were until set_map_size, update_limits or
// relayout runs.
void btl_vp_t::set_view_size(sz_t sz)
{
    d_->scr.w = sz.w;
    d_->scr.h = sz.h;
    d_->view_w = sz.w;
    d_->view_h = sz.h;
    d_->vis_cols = ceil_div(sz.w, btl_ts);
    d_->vis_rows = ceil_div(sz.h, btl_ts);
}

void btl_vp_t::set_screen_rect(const rect_t& r)
{
    set_view_size({r.w, r.h});
    d_->scr.x = r.x;
    d_->scr.y = r.y;
}

void btl_vp_t::set_map_size(sz_t sz)
{
    d_->map_w = sz.w;
    d_->map_h = sz.h;
    update_limits();
}

void btl_vp_t::update_limits()
{
    const int64_t t = btl_ts;
    const int32_t c = ceil_div(d_->view_w, btl_ts);
    const int32_t r = ceil_div(d_->view_h, btl_ts);
    // Half a view may lie beyond each edge of the map. A view 10 cells wide on a map of 30 scrolls
    // from column -5 to 25.
    d_->min_col = -(c / 2);
    d_->max_col = clamp32(int64_t(d_->map_w) - c / 2);
    d_->min_row = -(r / 2);
    d_->max_row = clamp32(int64_t(d_->map_h) - r / 2);
    d_->min_x = clamp32(d_->min_col * t);
    d_->max_x = clamp32(d_->max_col * t);
    d_->min_y = clamp32(d_->min_row * t);
    d_->max_y = clamp32(d_->max_row * t);
}

// The old scroll position may lie outside the new limits, so it is clamped again last.
void btl_vp_t::relayout()
{
    set_view_size({d_->view_w, d_->view_h});
    update_limits();
    scroll_x_to(d_->scroll_x);
    scroll_y_to(d_->scroll_y);
}

int32_t btl_vp_t::col_to_x(int32_t col) const
{
    return clamp32(int64_t(col) * btl_ts + d_->scr.x - d_->scroll_x);
}

int32_t btl_vp_t::row_to_y(int32_t row) const
{
    return clamp32(int64_t(row) * btl_ts + d_->scr.y - d_->scroll_y);
}

int32_t btl_vp_t::cell_to_px(int32_t n) const { return clamp32(int64_t(n) * btl_ts); }

// Rounds toward zero: at 32 pixels per cell, -40 gives -1.
int32_t btl_vp_t::px_to_cell(int32_t p) const { return btl_ts < 1 ? 0 : p / btl_ts; }

// The outputs count only when the result is true. Pixels beyond the map's edge are refused,
// although the view can show them.
bool btl_vp_t::map_px64(pt_t p, int64_t& mx, int64_t& my) const
{
    const int64_t t = btl_ts;
    if (t < 1 || !d_->scr.contains(p))
        return false;
    mx = int64_t(p.x) - d_->scr.x + d_->scroll_x;
    my = int64_t(p.y) - d_->scr.y + d_->scroll_y;
    return mx >= 0 && my >= 0 && mx <= d_->map_w * t - 1 && my <= d_->map_h * t - 1;
}

pt_t btl_vp_t::map_px_under(pt_t p) const
{
    int64_t mx = 0, my = 0;
    if (!map_px64(p, mx, my))
        return pt_none;
    return {clamp32(mx), clamp32(my)};
}

pt_t btl_vp_t::cell_under(pt_t p) const
{
    int64_t mx = 0, my = 0;
    if (!map_px64(p, mx, my))
        return pt_none;
    // map_px64 has already refused a tile size below 1 and negative positions, so this division
    // rounds down.
    return {clamp32(mx / btl_ts), clamp32(my / btl_ts)};
}

void btl_vp_t::scroll_x_to(int32_t x)
{
    // The lower limit is applied last and wins if the two should cross.
    d_->scroll_x = std::max(d_->min_x, std::min(x, d_->max_x));
    d_->first_col = px_to_cell(d_->scroll_x);
}

void btl_vp_t::scroll_y_to(int32_t y)
{
    d_->scroll_y = std::max(d_->min_y, std::min(y, d_->max_y));
    d_->first_row = px_to_cell(d_->scroll_y);
}

bool btl_vp_t::in_map(int32_t x, int32_t y) const { return x >= 0 && y >= 0 && x < d_->map_w && y < d_->map_h; }

void btl_vp_center(btl_vp_t& vp, pt_t cell)
{
    const int32_t t = btl_ts;
    if (t < 1)
        return;
    const rect_t& s = vp.screen_rect();
    // Puts the cell half a view from the left edge: with a width of 320 and tiles of 32, cell 12
    // gives (12 - 5) x 32 = 224. Near the map's edge the scroll limits may still shift it.
    vp.scroll_x_to(clamp32((int64_t(cell.x) - (s.w / 2) / t) * t));
    vp.scroll_y_to(clamp32((int64_t(cell.y) - (s.h / 2) / t) * t));
}
