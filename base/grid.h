#pragma once
// Square-grid neighbours and directions, and grids of integers (a vector of rows).

#include <cstdint>
#include <vector>

#include "base/geom.h"

// Direction steps: column and row step of the eight directions, in the map code's order
// Up, Down, Left, Right, Up Left, Down Left, Up Right, Down Right (rows grow downwards).
inline constexpr pt_t dir8_steps[8] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}, {-1, -1}, {-1, 1}, {1, -1}, {1, 1}};
// Direction opposites: the index of the opposite of each direction.
inline constexpr int dir8_opposite[8] = {1, 0, 3, 2, 7, 6, 5, 4};

// Grid: rows of integers; rows may differ in length. A cell is row y, element x.
using int_grid_t = std::vector<std::vector<int32_t>>;

// Grid 4-neighbours inside: the side neighbours of (c, r) inside the rectangle, Up, Down, Left, Right.
void grid_nb4_in(std::vector<pt_t>& out, int c, int r, const rect_t& bounds);
// Grid 8-neighbours inside: the eight neighbours inside the rectangle, in direction order.
void grid_nb8_in(std::vector<pt_t>& out, int c, int r, const rect_t& bounds);
// Grid 8-neighbours: all eight neighbours in direction order, unbounded.
void grid_nb8(std::vector<pt_t>& out, int c, int r);
// Grid main direction: 0 Up, 1 Down, 2 Left, 3 Right; ties and equal cells count as vertical.
int grid_main_dir(pt_t from, pt_t to);
// Grid direction index: the direction with exactly these steps, or -1.
int grid_dir_index(int dc, int dr);
// Grid square points: the square of side 2 * radius + 1 around the centre without it, row by row.
std::vector<pt_t> grid_square_pts(pt_t centre, int radius);

// Grid at: the cell at the point, or a spare cell (reset to 0 on every such call) outside.
int32_t* grid_at(int_grid_t& g, pt_t p);
// Grid get: true and the cell's value; false outside.
bool grid_get(const int_grid_t& g, pt_t p, int32_t& out);
// Grid has: true when the point lies inside.
bool grid_has(const int_grid_t& g, pt_t p);
// Grid width: the length of the longest row.
int grid_width(const int_grid_t& g);
