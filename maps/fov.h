// Line of fire and cover between cells, fields of view by shadowcasting, the spread of light, and
// the fixed table of per-cell random values.
#pragma once

#include <cstdint>
#include <functional>

#include "maps/geo.h"
#include "maps/pass_node.h"

// Cover levels between two cells.
// Field of view cover: 0 none, 2 cover, 3 more cover, 4 fully blocked. Mode 0: the best corner
// of a's cell decides; any other mode: all four corners must agree.
int fov_cover_between(const pass_grid_t& g, pt_t a, pt_t b, int mode);
// Field of view cast with a function: marks 1 in out for every cell seen from origin within radius.
void fov_cast_fn(grid_t& out, const std::function<bool(pt_t)>& blocks, pt_t origin, int radius, bool light_walls);
// Field of view cast over a light grid: marks 1 for the cells seen and lit (value 2 or more).
void fov_cast_grid(grid_t& out, const grid_t& light, pt_t origin, int limit);
// Light spread: levels 8, 4, 2 of up to three radii and the distance values around a source.
void light_spread(grid_t& out_light, grid_t& out_dist, const grid_t& opacity, pt_t origin, int r1, int r2, int r3);
// Field of view distance ratio: (dx^2 + dy^2) / radius^2, at most 1.
double fov_dist_ratio(pt_t a, pt_t b, int radius);

// Random table initialise: fills the 256 x 256 table once from a fixed seed, then reseeds.
void rand_table_init();
// Initialise random grid (the start-up step's name for rand_table_init).
inline void init_rnd_grid() { rand_table_init(); }
// Random table at: the value at a cell, 0 outside the table.
int32_t rand_table_at(pt_t p);
// Random table modulo: the value at the cell wrapped into the table.
int32_t rand_table_mod(pt_t p);
// Random table reset: empties the table so that it can be built again (tests).
void rand_table_reset();
