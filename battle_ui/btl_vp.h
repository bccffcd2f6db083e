// The battle map viewport: the battle map laid onto the map area with the battle tile size
// ("btl_ts"); its scroll may run half a view beyond each edge of the map.
#pragma once

#include <cstdint>
#include <memory>

#include "base/geom.h"

class btl_vp_t;

// Battle viewport data: the record a battle viewport owns.
struct btl_vp_data_t {
    btl_vp_t* owner = nullptr;  // the handle
    int32_t scroll_x = 0;       // map pixel at the screen rectangle's left edge
    int32_t scroll_y = 0;       // map pixel at its top edge
    int32_t view_w = 0;         // view width in pixels
    int32_t view_h = 0;         // view height in pixels
    int32_t first_col = 0;      // first visible column
    int32_t first_row = 0;      // first visible row
    int32_t vis_cols = 0;       // visible columns
    int32_t vis_rows = 0;       // visible rows
    int32_t min_x = 0;          // least scroll x
    int32_t max_x = 0;          // greatest scroll x
    int32_t min_y = 0;          // least scroll y
    int32_t max_y = 0;          // greatest scroll y
    int32_t min_col = 0;        // least first column
    int32_t max_col = 0;        // greatest first column
    int32_t min_row = 0;        // least first row
    int32_t max_row = 0;        // greatest first row
    rect_t scr;                 // screen rectangle
    int32_t map_w = 0;          // map width in cells
    int32_t map_h = 0;          // map height in cells
};

// Battle viewport: the handle the battle map scene holds. Its tile size is btl_ts read on every
// call; a tile size below 1 counts as not set up (no cells, no scroll).
class btl_vp_t {
public:
    btl_vp_t();
    btl_vp_t(const btl_vp_t&) = delete;
    btl_vp_t& operator=(const btl_vp_t&) = delete;

    // Set view size: the screen rectangle's size (its x and y stay) and the visible counts.
    void set_view_size(sz_t sz);
    // Set screen rectangle: the whole rectangle, the view size and the visible counts.
    void set_screen_rect(const rect_t& r);
    // Set map size: the map size and the limits.
    void set_map_size(sz_t sz);
    // Update limits: the limits for the current sizes and tile size.
    void update_limits();
    // Relayout: after a tile-size change: visible counts, limits, and the scroll clamped again.
    void relayout();

    // Column to x / row to y: the screen position of a column's or row's edge.
    int32_t col_to_x(int32_t col) const;
    int32_t row_to_y(int32_t row) const;
    // Cell to pixels / pixels to cell by the tile size.
    int32_t cell_to_px(int32_t n) const;
    int32_t px_to_cell(int32_t p) const;
    // Cell under: the cell under a screen point (inside the screen rectangle and the map), else pt_none.
    pt_t cell_under(pt_t p) const;
    // Cell at: the same query under its other name.
    pt_t cell_at(pt_t p) const { return cell_under(p); }
    // Map pixel under: the same test, giving the map pixel.
    pt_t map_px_under(pt_t p) const;
    // Scroll x to: clamped into the limits; the first column follows.
    void scroll_x_to(int32_t x);
    // Scroll y to: clamped into the limits; the first row follows.
    void scroll_y_to(int32_t y);
    void set_scroll_x(int32_t x) { scroll_x_to(x); }
    void set_scroll_y(int32_t y) { scroll_y_to(y); }
    // In map: the cell lies inside the map.
    bool in_map(int32_t x, int32_t y) const;

    // Screen rectangle, scroll pair, and {first column, first row, visible columns, visible rows}.
    const rect_t& screen_rect() const { return d_->scr; }
    pt_t scroll() const { return {d_->scroll_x, d_->scroll_y}; }
    rect_t first_cell() const { return {d_->first_col, d_->first_row, d_->vis_cols, d_->vis_rows}; }
    // Data: the owned record (read-only).
    const btl_vp_data_t& data() const { return *d_; }

private:
    // Map pixel of a screen point in 64 bits, or false outside the screen rectangle or the map.
    bool map_px64(pt_t p, int64_t& mx, int64_t& my) const;

    std::unique_ptr<btl_vp_data_t> d_;  // the owned record
};

// Battle viewport centre: centres the view on a cell at once through the clamped setters.
void btl_vp_center(btl_vp_t& vp, pt_t cell);
