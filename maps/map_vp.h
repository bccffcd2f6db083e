// Map viewports: the cells of a tile map laid onto a screen rectangle and back, with the scroll
// position clamped to the map, zoom around the mouse and grab-and-drag scrolling.
#pragma once

#include <cstdint>
#include <functional>

#include "app/ui_msg.h"
#include "base/geom.h"

// Map viewport flag: the scroll may run half a view beyond the map's edges.
inline constexpr uint8_t map_vp_centre = 0x1;

// Map viewport: one per adventure map scene; its tile size changes with zoom. A viewport whose
// tile size is still 0 (not set up) answers every query with the no-cell point or 0.
class map_vp_t {
public:
    int32_t scroll_x = 0;   // map pixel at the screen rectangle's left edge (may be negative)
    int32_t scroll_y = 0;   // map pixel at the screen rectangle's top edge
    int32_t view_w = 0;     // view width in pixels
    int32_t view_h = 0;     // view height in pixels
    int32_t first_col = 0;  // first visible column
    int32_t first_row = 0;  // first visible row
    int32_t vis_cols = 0;   // visible columns
    int32_t vis_rows = 0;   // visible rows
    rect_t scr;             // screen rectangle
    int32_t map_w = 0;      // map width in cells
    int32_t map_h = 0;      // map height in cells
    int32_t tile = 0;       // tile size in pixels
    uint8_t flags = 0;      // map_vp_centre

    // Setup: tile size, map size and screen rectangle; the visible counts follow, the scroll stays.
    // A tile size below 1 is refused (false, nothing changes).
    bool setup(int32_t tile_px, sz_t map, const rect_t& screen);
    // Set screen rectangle: also the view size and the visible counts.
    void set_screen_rect(const rect_t& r);
    // Set map size: nothing recomputed.
    void set_map_size(sz_t sz);

    // Column to x: the screen x of a column's left edge.
    int32_t col_to_x(int32_t col) const;
    // Row to y: the screen y of a row's top edge.
    int32_t row_to_y(int32_t row) const;
    // Cell rectangle: a cell's square on the screen.
    rect_t cell_rect(pt_t c) const { return {col_to_x(c.x), row_to_y(c.y), tile, tile}; }
    // Cell to pixels: n cells in pixels.
    int32_t cell_to_px(int32_t n) const;
    // Pixels to cell: integer division by the tile size (0 before set-up).
    int32_t px_to_cell(int32_t p) const;
    // Map to screen: a map pixel's screen point.
    pt_t map_to_screen(pt_t p) const;
    // Map screen rectangle: where the whole map lies on the screen.
    rect_t map_screen_rect() const;
    // Cell under: the cell under a screen point inside the screen rectangle and the map; pt_none else.
    pt_t cell_under(pt_t p) const;
    // Map pixel under: the same test, giving the map pixel.
    pt_t map_px_under(pt_t p) const;
    // Screen to cell: (point + scroll - origin) / tile, without any test.
    pt_t screen_to_cell(pt_t p) const;
    // View cells: {scroll x, scroll y, view w, view h} in cells.
    rect_t view_cells() const;

    // Scroll x to: clamps and sets the horizontal scroll.
    void scroll_x_to(int32_t x);
    // Scroll y to: clamps and sets the vertical scroll.
    void scroll_y_to(int32_t y);
    // Center on cell: the cell at the screen's centre, in whole cells (column x - half the screen's
    // width in cells, row likewise), clamped as any scroll; nothing before set-up.
    void center_on_cell(pt_t c);
    // Set tile size: zoom keeping the map point under the mouse in place; below 1 is refused.
    void set_tile_size(int32_t t);
    // On drag: grab-and-drag scrolling by 0xA01E / 0xA01F on the current scene's main window.
    bool on_drag(const ui_msg_t& m);

    // Recomputes the visible columns and rows.
    void update_counts();

private:
    bool map_px64(pt_t p, int64_t& mx, int64_t& my) const;
};

// Map viewport hooks: the world scene's viewport, filled by the world map (none until then).
struct map_vp_hooks_t {
    // World viewport: the world map scene's viewport, or null.
    // filled by scenes/scenes_bind.cpp
    std::function<map_vp_t*()> wld_vp;
    // World tile size: the world map takes a new tile size.
    // filled by scenes/scenes_bind.cpp
    std::function<void(int32_t)> wld_tile_size;
};
// Map viewport hooks: the one set.
map_vp_hooks_t& map_vp_hooks();

// Map viewport drag reset: forgets the shared drag record (tests).
void map_vp_drag_reset();
// Viewport drag message: for 0xA01E / 0xA01F while the current scene's main window (or the
// desktop root without one) is dragged: the start remembers scroll and mouse in the one shared
// record; a move gives the scroll that keeps the map under the mouse in to. True when taken.
bool vp_drag_msg(const ui_msg_t& m, pt_t scroll, pt_t& to);
