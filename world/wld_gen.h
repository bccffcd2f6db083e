// World generation: a generated world made from one seed in fourteen steps (sea, tundra, biomes,
// small terrains, noise, land regions, towns and roads, villages and dungeons, names, the other
// sites, farms and works), painted into a working map and copied into the world map.
#pragma once

#include <cstdint>
#include <vector>

#include "base/geom.h"
#include "base/str.h"
#include "maps/geo.h"
#include "world/wmap.h"

struct wsite_t;

// World generation pause: milliseconds each step's text stays on screen (1 while Ctrl is held).
inline constexpr int32_t wld_gen_pause_ms = 1000;
// World generation pause off: no step waits (tests, benchmarks, the fuzz targets).
extern bool wld_gen_pause_off;
// World generation quadrant: the region the next site placement starts in; carries over from one
// generation to the next (0 when the program starts).
extern int32_t wld_gen_quadrant;
// World generation steps shown: the text keys the last generation showed, in order.
extern std::vector<Str> wld_gen_steps_shown;

// World generation group: a terrain (30 and 31 are the mixed kinds) and its share range in percent.
struct wld_gen_group_t {
    int32_t t = 0;    // terrain or mixed kind
    int32_t lo = 0;   // smallest share
    int32_t hi = 0;   // largest share
};
// World generation biomes and small terrains (split into groups at start-up).
const std::vector<wld_gen_group_t>& wld_gen_biomes();
const std::vector<wld_gen_group_t>& wld_gen_smalls();

// World generation size: the map size of a world size setting ("wld_sz_tp"); anything below 4
// is the smallest, anything above 6 the largest.
sz_t wld_gen_size(int32_t sz_tp);
// World generation sizes: the only sizes the generator makes (world files of other sizes are
// refused).
bool wld_gen_size_ok(sz_t sz);
// Load world generation tables: the start-up step that splits the built-in lists and reads the
// name parts.
void load_wld_gen_tables();

// World generate: the whole generation into a destination map from a seed (0: the clock), for
// the size "wld_sz_tp" names; the sites go into the site registry. The destination is marked
// dirty; the caller runs wld_map_setup and hides the progress notice the steps leave shown.
void wld_generate(wmap_t& dest, int32_t seed);

// World new generated: a new game's world from its seed on the world-making screen: generated
// into the world map, unexplored and set up; the screen stays for the rest of the new game's
// making (wld_gen_screen_hide ends it); true.
bool wld_new_generated(int32_t seed);
// World generation show text: a text key under the "s_mk_wld" heading on the world-making screen,
// kept wld_gen_pause_ms (1 ms while Ctrl is held).
void wld_gen_show_text(const char16_t* key);
// World generation screen hide: the world-making screen goes.
void wld_gen_screen_hide();

// The working state, kept between generations.
wmap_t& wld_gen_map();
grid_t& wld_gen_land_grid();
grid_t& wld_gen_site_grid();
std::vector<std::vector<pt_t>>& wld_gen_regions();

// The steps' operations, on the working state.
// Paint groups: groups painted over unpainted cells until the limit or no such cell is left;
// gives the cells painted.
int32_t wld_gen_paint_groups(const std::vector<wld_gen_group_t>& groups, int32_t base, int32_t limit);
// Paint terrain: a blob of a terrain (a layered one for a mixed kind) from a cell; gives the count.
int32_t wld_gen_paint_terrain(int32_t t, pt_t cell, int32_t count);
// Tundra: a blob of the terrain grown from the top of the unpainted cells along painted ones.
void wld_gen_tundra(int32_t t, int32_t count);
// Place site: a site of a type on the first fitting land cell of the regions, from the current
// quadrant on; spacing keeps it away from the related types low..high (the same type for low 0).
wsite_t* wld_gen_place_site(int32_t type, int32_t spacing, int32_t low, int32_t high);
// Resource site of a generated world: its type and the land cells per site (step 12).
struct wld_gen_res_t {
    int32_t type, land_per_site;
};
// Gen res sites: the resource sites that a generated world places, in order.
const std::vector<wld_gen_res_t>& wld_gen_res_sites();
// Put site: marks its square, makes its rough ground plain and creates the site.
wsite_t* wld_gen_put_site(int32_t type, pt_t cell);
// Place around: up to n sites of a type on land in the ring a..b around a site; gives how many.
int32_t wld_gen_place_around(const wsite_t& s, int32_t a, int32_t b, int32_t type, int32_t n);
// Fields: terrain t painted around a settlement with holes.
void wld_gen_fields(const wsite_t& s, int32_t t, int32_t k, int32_t keep, int32_t min);
// Roads: the chain of cities and capitals joined, then the road cells trimmed.
void wld_gen_roads();
// Road: a staircase road between the borders of two sites, added when it leaves the first and
// enters the second.
void wld_gen_road(const wsite_t& a, const wsite_t& b);
// Trim roads: repeats dropped, water crossed where one cell wide, other road cells dropped; the
// land grid cleared under the road.
void wld_gen_trim_roads(wmap_t& m, grid_t& land);
