// Map geometry: the direction table, the rectangular integer grid, point lists and searches over
// them, integer-grid functions and the grid text forms shared by every map.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "base/geom.h"
#include "base/grid.h"
#include "base/str.h"

// Point none: what point searches return when they find nothing.
inline constexpr pt_t pt_none{-1, -1};
// Point squared distance: in 64 bits, so no map side overflows it.
inline int64_t pt_sq_dist(pt_t a, pt_t b)
{
    const int64_t dx = int64_t(a.x) - b.x, dy = int64_t(a.y) - b.y;
    return dx * dx + dy * dy;
}

// Direction: name, steps, opposite and the eight directions ordered by closeness to this one.
struct dir_t {
    // Name ("Up", "Down Left", ...).
    const char16_t* name = u"";
    // Column step.
    int32_t dx = 0;
    // Row step.
    int32_t dy = 0;
    // Opposite: index of the opposite direction.
    int32_t opp = 0;
    // Closeness: direction indices from this one through its neighbours to its opposite.
    std::vector<int32_t> close;
};

// Directions: the eight grid directions; entries 0-3 are the orthogonal ones, order decides ties.
extern const std::vector<dir_t> dirs;
// Directions (the name the foundation code knows the table by).
inline const std::vector<dir_t>& dirs8 = dirs;

// Grid: a rectangular grid of integers, rows[y][x]; the rows serve the int_grid_t helpers too.
struct grid_t {
    // Width in cells.
    int32_t w = 0;
    // Height in cells.
    int32_t h = 0;
    // Rows: h rows of w cells.
    int_grid_t rows;

    // Reset: drops all rows, sets the size (negative counts as 0) and fills every cell with value.
    void reset(int32_t nw, int32_t nh, int32_t value = 0);
    void reset(pt_t size, int32_t value = 0) { reset(size.x, size.y, value); }
    // Resize: keeps the cells that still fit; new cells are 0.
    void resize(int32_t nw, int32_t nh);
    // Contains: the cell lies inside.
    bool contains(pt_t p) const { return p.x >= 0 && p.y >= 0 && p.x < w && p.y < h; }
    // Empty: no cells.
    bool empty() const { return w <= 0 || h <= 0; }
    // Fill: every cell becomes value.
    void fill(int32_t value);
    // Cell at (x, y), unchecked.
    int32_t& at(int32_t x, int32_t y) { return rows[size_t(y)][size_t(x)]; }
    int32_t at(int32_t x, int32_t y) const { return rows[size_t(y)][size_t(x)]; }
    int32_t& at(pt_t p) { return at(p.x, p.y); }
    int32_t at(pt_t p) const { return at(p.x, p.y); }
    // Bounds: {0, 0, w, h}.
    rect_t bounds() const { return {0, 0, w, h}; }
};

// Point lists of rectangles and lines.
// Points of the rectangle's top row, left to right.
std::vector<pt_t> pts_rect_top(const rect_t& r);
// Points of the bottom row, left to right.
std::vector<pt_t> pts_rect_bottom(const rect_t& r);
// Points of the left column, top to bottom.
std::vector<pt_t> pts_rect_left(const rect_t& r);
// Points of the right column, top to bottom.
std::vector<pt_t> pts_rect_right(const rect_t& r);
// Points of a side: 0 top, 1 bottom, 2 left, 3 right, else the whole border.
std::vector<pt_t> pts_rect_side(const rect_t& r, int side);
// Rectangle border points: clockwise from the top-left corner, without repeats.
std::vector<pt_t> rect_border_pts(const rect_t& r);
std::vector<pt_t> rect_border_pts(int32_t x, int32_t y, int32_t w, int32_t h);
// Points of the ring just outside the rectangle; flag 2 leaves out the corners.
std::vector<pt_t> pts_ring_around(const rect_t& r, int flags);
// Points in the rectangle, row by row.
std::vector<pt_t> pts_in_rect(const rect_t& r);
// Points in square: appends the square of radius r row by row; flag 1 skips the centre; clip optional.
void pts_in_square(pt_t c, int r, std::vector<pt_t>& out, int flags, const rect_t* clip = nullptr);
// Points of a Bresenham line, both ends included (ties y-major).
std::vector<pt_t> pts_line(pt_t from, pt_t to);
// Points of a Euclidean line: as many entries as the Euclidean length, cells may repeat.
std::vector<pt_t> pts_line_euclid(pt_t from, pt_t to);
// Points of a meander: a random orthogonal staircase whose runs are min_run + 1 .. cells long.
std::vector<pt_t> pts_meander(pt_t from, pt_t to, int min_run, int max_run);
// Rectangle split: cols x rows equal parts, row by row, the source's x and y not added.
std::vector<rect_t> rect_split(const rect_t& r, int cols, int rows);
// Point flank cells: the two cells beside b across the direction a -> b; outputs may be null.
void pt_flank_cells(pt_t a, pt_t b, pt_t* out1, pt_t* out2);

// Searches in point lists.
// Point in list.
bool pt_in_list(const std::vector<pt_t>& list, pt_t p);
// Points nearest: the first point with the smallest squared distance; pt_none for none.
pt_t pts_nearest(const std::vector<pt_t>& list, pt_t p);
// Points farthest if: the first passing point farthest from origin; true when that distance is above 0.
bool pts_farthest_if(const std::vector<pt_t>& list, pt_t origin, pt_t& out, const std::function<bool(pt_t)>& pred);
// Points within: appends the points whose truncated distance is at most radius, up to max_count.
void pts_within(pt_t c, int radius, const std::vector<pt_t>& list, std::vector<pt_t>& out, int max_count);
// Points minimum y: 1000000000 for none.
int pts_min_y(const std::vector<pt_t>& list);
// Points near edge of an a x b area: the first point within margin of the long sides' ends.
pt_t pts_near_edge(const std::vector<pt_t>& list, int a, int b, int margin, int& side);
// Point find first of: the first point of the range that is in the list, else last.
std::vector<pt_t>::iterator pt_find_first_of(std::vector<pt_t>::iterator first, std::vector<pt_t>::iterator last,
                                             const std::vector<pt_t>& list);
// Point remove listed: removes listed points keeping order; returns the new end.
std::vector<pt_t>::iterator pt_remove_listed(std::vector<pt_t>::iterator first, std::vector<pt_t>::iterator last,
                                             const std::vector<pt_t>& list);
// Points deduplicate: drops repeats, first occurrences kept.
void pts_dedup(std::vector<pt_t>& v);

// Integer-grid functions ("clipped" skip cells outside the grid, the others trust the caller).
// Grid fill rectangle (clipped).
void grid_fill_rect(grid_t& g, int x, int y, int w, int h, int32_t value);
// Grid fill rectangle raw (unclipped).
void grid_fill_rect_raw(grid_t& g, int x, int y, int w, int h, int32_t value);
// Grid fill square of radius r (clipped).
void grid_fill_square(grid_t& g, pt_t c, int r, int32_t value);
// Grid fill disc: dx^2 + dy^2 <= r^2 (clipped).
void grid_fill_disc(grid_t& g, int cx, int cy, int r, int32_t value);
// Grid draw rectangle outline (unclipped).
void grid_draw_rect_outline(grid_t& g, int x, int y, int w, int h, int32_t value);
// Grid flood fill from seeds over cells holding old inside rect; returns the points popped.
int grid_flood_fill(grid_t& g, const rect_t& r, std::vector<pt_t> seeds, int32_t value, int32_t old);
// Grid any in range: some cell of rect with lo <= value <= hi (clipped).
bool grid_any_in_range(const grid_t& g, const rect_t& r, int32_t lo, int32_t hi);
// Grid any equal (clipped).
bool grid_any_eq(const grid_t& g, const rect_t& r, int32_t key);
// Grid any not equal (clipped).
bool grid_any_not(const grid_t& g, const rect_t& r, int32_t key);
// Grid count neighbours equal among the first n directions; first_only returns 1 at the first.
int grid_count_nb_eq(const grid_t& g, pt_t c, int32_t v, int n, bool first_only);
// Grid count neighbours not equal.
int grid_count_nb_ne(const grid_t& g, pt_t c, int32_t v, int n, bool first_only);
// Grid push neighbours: 4 (8 with flag 8) neighbours in rect equal to v (differing with flag 1).
void grid_push_nb(const grid_t& g, const rect_t& r, std::vector<pt_t>& list, pt_t c, int32_t v, int flags);
// Grid cells equal to v, row by row.
std::vector<pt_t> grid_cells_eq(const grid_t& g, int32_t v);
// Grid find in rectangle: cells equal to key (clipped).
std::vector<pt_t> grid_find_in_rect(const grid_t& g, const rect_t& r, int32_t key);
// Grid cells listed: cells of rect whose value is one of values (unclipped).
std::vector<pt_t> grid_cells_listed(const grid_t& g, const rect_t& r, const std::vector<int32_t>& values);
// Grid cells not listed (unclipped).
std::vector<pt_t> grid_cells_not_listed(const grid_t& g, const rect_t& r, const std::vector<int32_t>& values);
// Grid cells touching: cells equal to key with a neighbour equal to v among the first n directions.
std::vector<pt_t> grid_cells_touching(const grid_t& g, const rect_t& r, int32_t key, int32_t v, int n);
// Grid region border: key cells on the grid edge or next to a different cell (clipped).
std::vector<pt_t> grid_region_border(const grid_t& g, const rect_t& r, int32_t key);
// Grid region edge: key cells with an in-grid orthogonal neighbour differing from key.
std::vector<pt_t> grid_region_edge(const grid_t& g, const rect_t& r, int32_t key);
// Grid nearest cell holding key: p itself, else rings of growing radius; pt_none when none.
pt_t grid_nearest_cell(const grid_t& g, pt_t p, int32_t key);
// Grid copy listed: copies the cells whose value is listed; returns how many.
int grid_copy_listed(const grid_t& src, grid_t& dst, const std::vector<int32_t>& values);
// Grid replace from: every dst cell equal to marker takes src's value.
void grid_replace_from(const grid_t& src, grid_t& dst, int32_t marker);
// Grid invert: 0 becomes 1, everything else 0.
void grid_invert(grid_t& g);
// Grid mask equal: v becomes 1, everything else 0.
void grid_mask_eq(grid_t& g, int32_t v);

// Grid text forms.
// Grid to bits text: "0"/"1" per cell, rows joined by "\n".
Str grid_to_bits_text(const grid_t& g);
// Grid to number text: zero-padded decimals and blanks, rows joined by "\n".
Str grid_to_num_text(const grid_t& g, int digits);
// Grid from bits text: fills the grid's w x h cells; false (partly filled) on short text.
bool grid_from_bits_text(grid_t& g, const Str& text);
// Grid from number text: fills the grid's cells; false (partly filled) on short text.
bool grid_from_num_text(grid_t& g, const Str& text);
