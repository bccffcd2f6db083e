// Grid generation: counting, replacing, labelling, growing, scattering and connecting cell values
// on integer grids, and the few routines that read a tile map's pass classes or tile layer.
// All randomness is crt_rand(); a random element of a list is list[crt_rand() % size], the first
// element without a draw when the list holds fewer than two.
#pragma once

#include <cstddef>
#include <cstdint>
#include <set>
#include <vector>

#include "maps/geo.h"

class base_tmap_t;

// Grid pocket mark: the value a pocket search gives the cells it reaches (kept for callers that
// recognise it; the search itself marks cells on the side, so a grid may hold this value).
inline constexpr int32_t grid_pocket_mark = 13487566;
// Grid cave tries: attempts of grid_make_cave on a grid of 64 x 64 cells or fewer before it gives
// up; a larger grid gets as many fewer as it has more cells (at least one).
inline constexpr int grid_cave_tries = 2000;

// Grid blob flags.
// Blob grows over neighbours differing from old instead of those equal to it.
inline constexpr int grid_blob_differ = 0x1;
// Blob grows over all eight neighbours.
inline constexpr int grid_blob_diag = 0x8;
// Blob skips the filling of enclosed pockets.
inline constexpr int grid_blob_no_fill = 0x10000;

// Grid region size: a region's label and cell count.
struct grid_region_t {
    // Label (2 and up).
    int32_t label = 0;
    // Size in cells.
    int32_t size = 0;
};

// Counting, copying and replacing.
// Grid count: cells equal to v.
int grid_count(const grid_t& g, int32_t v);
// Grid replace: cells equal to v become w; gives the count.
int grid_replace(grid_t& g, int32_t v, int32_t w);
// Grid replace in rectangle: the same inside the rectangle (clipped to the grid).
int grid_replace_in_rect(const rect_t& r, grid_t& g, int32_t v, int32_t w);
// Grid replace if: cells passing the test become w; test flags 1 equal, 2 differs, 4 above, 8 below v.
int grid_replace_if(grid_t& g, int flags, int32_t v, int32_t w);
// Grid replace edge: cells of the outer edge equal to v become w; gives the count.
int grid_replace_edge(grid_t& g, int32_t v, int32_t w);
// Grid copy: cell k of src to cell k of dst by linear index (as many as both hold).
void grid_copy(grid_t& dst, const grid_t& src);
// Grid copy window: dst(x - origin.x, y - origin.y) = src(x, y) for the src cells under dst.
void grid_copy_window(grid_t& dst, const grid_t& src, pt_t origin);

// Regions.
// Grid flood label: (x, y) and the orthogonally joined cells holding key get label; gives the count.
int grid_flood_label(grid_t& g, int32_t x, int32_t y, int32_t key, int32_t label);
// Grid label regions: regions of 1 cells get labels 2, 3, ... in scan order; gives their number.
int grid_label_regions(grid_t& g);
// Grid region sizes: labels the regions and lists {label, size}, smallest first (stable).
int grid_region_sizes(grid_t& g, std::vector<grid_region_t>& out);
// Grid largest region: labels the regions; the first largest; false (0, 0) when there is none.
bool grid_largest_region(grid_t& g, int32_t& label, int32_t& size);
// Grid closest regions: the nearest pair of cells holding different non-zero values, first found.
bool grid_closest_regions(const grid_t& g, pt_t& first, pt_t& second);
// Grid connect regions: labels the 1 regions and joins them with 3-wide paths until one label is left;
// the paths are painted with value into other as well.
void grid_connect_regions(grid_t& labels, grid_t& other, int32_t value);
// Grid fill pockets: old cells of the rectangle not reached from its border become nv; gives the count.
int grid_fill_pockets(grid_t& g, const rect_t& r, int32_t nv, int32_t old);

// Growth and scatter.
// Grid grow recursive: ragged growth of nv over old from (x, y); the chance halves per generation.
void grid_grow_rec(grid_t& g, int32_t x, int32_t y, int chance, int32_t nv, int32_t old, int& budget);
// Grid scatter recursive: ragged blobs from random old cells until the budget is spent; gives the count.
int grid_scatter_rec(grid_t& g, int budget, int32_t nv, int32_t old);
// Grid scatter work: the cells grid_scatter_rec has looked at over the program run (one pass over
// the grid per call, then one step per cell taken), for tests that hold it to the grid's size.
extern int64_t grid_scatter_work;
// Grid grow blob: compact random frontier growth from the seeds; gives the cells placed.
int grid_grow_blob(grid_t& g, const std::vector<pt_t>& seeds, int count, int32_t nv, int32_t old, int flags,
                   rect_t* out);
// Grid revert rim: gives back up to c rim cells of nv to old, shuffled; gives the number turned.
int grid_revert_rim(grid_t& g, const rect_t& r, int c, int32_t nv, int32_t old);
// Grid grow blob at: grid_grow_blob from one seed.
int grid_grow_blob_at(grid_t& g, int32_t x, int32_t y, int count, int32_t nv, int32_t old, int flags, rect_t* out);
// Grid grow layers: nested blobs of several values sharing a total; gives the total placed.
int grid_grow_layers(grid_t& g, const std::vector<pt_t>& seeds, int total, const std::vector<int32_t>& values,
                     const std::vector<int32_t>& pcts, int32_t old, int flags, rect_t* out);
// Grid grow layers at: grid_grow_layers from one seed.
int grid_grow_layers_at(grid_t& g, int32_t x, int32_t y, int total, const std::vector<int32_t>& values,
                        const std::vector<int32_t>& pcts, int32_t old, int flags, rect_t* out);
// Grid scatter blobs: total cells of nv over old in blobs of random size; gives the number placed.
int grid_scatter_blobs(grid_t& g, int total, int32_t nv, int32_t old, int blob_limit);
// Grid rim cells: cells of the rectangle holding old beside a cell holding value, row by row.
std::vector<pt_t> grid_rim_cells(const grid_t& g, const rect_t& r, int32_t value, int32_t old);
// Grid scatter value: count shuffled cells of old become nv; gives the number changed.
int grid_scatter_value(grid_t& g, int count, int32_t old, int32_t nv);
// Grid scatter from: the same, each cell taking a random element of values.
int grid_scatter_from(grid_t& g, int count, int32_t old, const std::vector<int32_t>& values);
// Grid take random: a random cell holding v becomes 0, and value in other; pt_none when none.
pt_t grid_take_random(grid_t& g, int32_t v, grid_t& other, int32_t value);
// Grid random fill: cells of columns x0..x1-1, rows y0..y1-1 become 1 with the percent chance.
void grid_random_fill(grid_t& g, int percent, int32_t x0, int32_t y0, int32_t x1, int32_t y1);
// Grid smooth: one cellular-automaton step with birth and survive neighbour counts.
void grid_smooth(grid_t& g, int birth, int survive);
// Grid make cave: one cave region of low..high per cent of the cells as 1, the rest 0; gives its
// size, or -1 (grid all 0) when the bounds cannot be met or grid_cave_tries attempts missed them.
int grid_make_cave(grid_t& g, int low, int high);
// Random between: a..b inclusive (ends in either order).
int rand_between(int a, int b);
// Random index: crt_rand() % n, 0 without a draw when n is below 2.
size_t rand_index(size_t n);

// Tile map routines.
// Tile map open grid: the grid takes the map's size, 1 where walking is not blocked; gives the count.
int tmap_open_grid(const base_tmap_t& map, grid_t& g);
// Tile map main region: 1 on the largest open region, 0 elsewhere; gives its size.
int tmap_main_region(const base_tmap_t& map, grid_t& g);
// Tile map open cells shuffled: the walkable cells, shuffled.
std::vector<pt_t> tmap_open_cells_shuffled(const base_tmap_t& map);
// Tile map shape open points: walkable cells of a side (0 top, 1 bottom, 2 left, 3 right, else ring).
std::vector<pt_t> tmap_shape_open_pts(const base_tmap_t& map, int side);
// Tile map tile touches: an orthogonal neighbour inside the map holds the tile.
bool tmap_tile_touches(const base_tmap_t& map, pt_t cell, int32_t tile);
// Tile map place beside: a random tile cell beside a neighbour tile becomes the new tile.
bool tmap_place_beside(base_tmap_t& map, int32_t tile, int32_t nb_tile, int32_t new_tile);

// Points.
// Point less: by x, then y.
bool pt_less(pt_t a, pt_t b);
// Point less type: pt_less as a comparator.
struct pt_less_t {
    bool operator()(pt_t a, pt_t b) const { return pt_less(a, b); }
};
// Point set: an ordered set of points.
using pt_set_t = std::set<pt_t, pt_less_t>;
// Point set has: the set holds the point.
bool pt_set_has(const pt_set_t& set, pt_t p);
// Point vector shuffle: the shuffle of the map code.
void pt_vec_shuffle(std::vector<pt_t>& v);
// Point distance: Euclidean.
double pt_dist(pt_t a, pt_t b);
