// Local map generator: fills a local map's ground and tile layers from a map template with the
// grid generation routines, checks the result, and makes the maps of site levels, fields, battles
// and battle windows cut out of a local map. All randomness is crt_rand().
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "base/geom.h"
#include "maps/geo.h"
#include "maps/tmap.h"

// Local generator flags (a template's flags, with a caller's extra flags).
inline constexpr int32_t lgf_connect = 0x1;        // corridors join every walkable region
inline constexpr int32_t lgf_bordered = 0x2;       // a border ring with bites, decorated
inline constexpr int32_t lgf_cave = 0x4;           // a cellular-automaton cave
inline constexpr int32_t lgf_region_a = 0x400;     // tile 4010 in the largest empty region
inline constexpr int32_t lgf_region_b = 0x800;     // tile 4011 in another empty region
inline constexpr int32_t lgf_beside_a = 0x1000;    // tile 4020 beside a border tile
inline constexpr int32_t lgf_beside_b = 0x2000;    // tile 4021 beside a border tile
inline constexpr int32_t lgf_scatter = 0x4000;     // tile 4103 scattered over empty cells
inline constexpr int32_t lgf_wide = 0x100000;      // field maps: the wide size
inline constexpr int32_t lgf_square = 0x200000;    // battle maps: a square size

// Local generator tries: attempts of loc_map_make before a plain map stands in (no bundled
// template comes near it; a template that can never succeed stops here).
inline constexpr int loc_gen_tries = 200;

// Local generator hooks: what the generator reads from the folders above it. Each empty default
// is the neutral value named beside it.
struct loc_gen_hooks_t {
    // Battle map size: {smallest, largest} side of a battle map (none: {16, 24}).
    // filled by rules/rules_bind.cpp
    std::function<pt_t()> btl_map_sz;
    // Party level: the player party's level (none: 1).
    // filled by units/units_bind.cpp
    std::function<int32_t()> pty_lv;
    // World template grid: a local-map template id per world cell (none: every cell template 1).
    // norule: the template of the party's world cell reads it; no rule says what fills it
    std::function<const grid_t*()> wld_tpl_grid;
    // World party cell: the party's cell on the world map (none: pt_none).
    // filled by world/world_bind.cpp
    std::function<pt_t()> wld_pty_cell;
    // Game day: the clock's day number (none: day 0).
    // filled by world/world_bind.cpp
    std::function<int32_t()> game_day;
    // Month length: days in a month (none: 30).
    // filled by world/world_bind.cpp
    std::function<int32_t()> month_len;
    // Site seed: the seed of a site's contents, by site id (none: 0).
    // filled by world/world_bind.cpp
    std::function<int32_t(int32_t site)> site_seed;
    // Current local map: the map of the local-map scene (none: no map).
    // filled by scenes/scenes_bind.cpp
    std::function<loc_map_t*()> cur_loc_map;
    // Local party cell: the party's cell on the current local map (none: pt_none).
    // filled by scenes/scenes_bind.cpp
    std::function<pt_t()> loc_party_cell;
    // Battle start cells: the player party's and the opposing party's cells kept for a battle on a
    // local map (none: there are none).
    // filled by battle/loop/battle_bind.cpp
    std::function<std::array<pt_t, 2>*()> btl_start_cells;
};
// Local generator hooks: the one set.
loc_gen_hooks_t& loc_gen_hooks();

// Local site: what a site level is made from (the site record lives with the world).
struct loc_site_t {
    // Site id (its seed comes from the site_seed hook).
    int32_t id = 0;
    // Site type: its level list in "loc_tp_map_infos".
    int32_t type = 0;
};

// Local map generate: one attempt with the map's own sized and resolved parameters; false when it
// failed (no cell left free, no place for a required tile, no empty region, or no cave).
bool loc_map_gen(loc_map_t& map, const tmap_params_t& p);
// Local map generate try: loc_map_gen, giving 1 made, 0 failed, -1 failed for good (the map is
// too small for a cave of its bounds, so no later attempt can succeed).
int loc_map_gen_try(loc_map_t& map, const tmap_params_t& p);
// Local layer place: places a pair list's tiles on the empty cells of a layer, each pair's share
// taken from the budget (mode 1 grown blobs, mode 2 scattered cells); counter drops by what was placed.
void loc_layer_place(grid_t& layer, const std::vector<pt_t>& list, int budget, int& counter, int mode);
// Local amounts resolve: every amount range of the four lists becomes one value of its range.
void loc_amounts_resolve(tmap_params_t& p);
// Local map make: the template with extra flags and the size, generated until an attempt succeeds
// (a plain map after loc_gen_tries, with a developer line); sets the modified flag.
void loc_map_make(loc_map_t& map, int32_t tpl, int32_t w, int32_t h, int32_t flags);
// Battle map pick: a template of the basic list, or from party level 5 on of the basic list and
// the first level - 4 advanced ones; template 1 when both lists are empty.
int32_t btl_map_pick();
// Battle map make: a battle map of a template (below 0: picked by the party's level).
void btl_map_make(loc_map_t& map, int32_t w, int32_t h, int32_t tpl, int32_t flags);
// Local map make battle: a battle map of random size from the template of the party's world cell.
void loc_map_make_btl(loc_map_t& map);
// Local map make field: the field of the party's world cell, of random size.
void loc_map_make_field(loc_map_t& map, int32_t flags);
// Local map make level: a site's level, the same all month (the generator is seeded for it and
// reseeded after).
void loc_map_make_level(loc_map_t& map, const loc_site_t& site, int32_t level);
// Local map cut battle: a 16 x 16 window of the current local map around the party, its
// interaction tiles grounded and the battle start cells moved into it.
void loc_map_cut_btl(loc_map_t& map);
// World cell local template: the template of the party's world cell; 1 without one.
int32_t wld_cell_loc_tpl();

// Random map size in: an even width of min..max, a height drawn alike (the width with 0x200000).
sz_t rand_map_sz_in(int32_t min, int32_t max, int32_t flags);
// Random battle map size: rand_map_sz_in over the battle map sizes.
sz_t rand_btl_map_sz();
// Random field map size: 64 to 56 wide and 16 to 24 high with 0x100000, else 20 to 40 by 60 - w.
sz_t rand_field_map_sz(int32_t flags);
// Rectangle side bite: a random strip along a side of r (0 top, 1 bottom, 2 left, 3 right); a
// strip one cell thick where a quarter of the other side is below 2; empty for an empty r.
rect_t rect_side_bite(const rect_t& r, int side);
