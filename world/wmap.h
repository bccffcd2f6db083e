// The world map: the one grid of the adventure's world (fixed or generated), its two cell tables,
// its roads, the grids derived from it for the other world features and its two small textures.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "app/tex.h"
#include "base/text_rec.h"
#include "maps/pass_tbl.h"
#include "maps/tmap.h"
#include "maps/tile_set.h"
#include "world/wld_fog.h"

// World tile: a fixed-world tile kind, with its map character and its colour.
class wld_tile_t : public tile_t {
public:
    // Map character of the tile in "wld_1_map.txt".
    char16_t ch = 0;
    // Colour (ARGB).
    uint32_t c = 0;
};

// World terrain: a generated-world terrain record.
class wld_terr_t : public text_t {
public:
    // Colour on the overview (ARGB).
    int32_t c = 0;
    // Movement: the walk class.
    int32_t mov = 0;
};

// World terrain count: the terrains are exactly ids 0..21.
inline constexpr int32_t wld_terr_count = 22;
// World fixed size: the fixed world is 128 x 64 cells.
inline constexpr int32_t wld_fixed_w = 128;
inline constexpr int32_t wld_fixed_h = 64;
// World site type count: site sprite sets are indexed by type 1..79 (entry 0 stays empty).
inline constexpr int32_t wld_site_types = 80;
// World road colour default, when "wld_road_c" is not a number.
inline constexpr uint32_t wld_road_c_def = 0xFFEEDDBB;
// World explored pixel: a cell counted as explored; unexplored cells are opaque black.
inline constexpr uint32_t wld_px_explored = 0x01000000;
inline constexpr uint32_t wld_px_hidden = 0xFF000000;
// World site grid none: a cell without a site.
inline constexpr int32_t wld_no_site = -1;

// World tile by id: the fixed-world tile row; ids outside 0..6 give row 0. Built on first use.
const wld_tile_t& wld_tile_by_id(int32_t id);
// World tile by character: the tile id 1..6 whose character matches on the low 8 bits, else 1.
int32_t world_tile_by_char(char16_t c);
// World tiles reset: drops the tile table so the next look-up builds it again (tests).
void wld_tiles_reset();

// World terrains: the 22 terrain records (empty until loaded).
std::vector<wld_terr_t>& wld_terrs();
// World terrain by id: the record, or the shared default terrain outside 0..21 or before loading.
const wld_terr_t& wld_terr_by_id(int32_t id);
// Load world terrains: fills the terrains from the Lua table "_wld_terrs_db".
void load_wld_terrs();

// World site reference: what the map needs to know of a site (the site registry owns the site).
struct wld_site_ref_t {
    // Site id.
    int32_t id = 0;
    // Site type (1..4 are towns).
    int32_t type = 0;
    // Anchor cell.
    pt_t cell;
    // Area: the site's rectangle on the map.
    rect_t area;
};

// World map hooks: the site registry's answers; tests and the world benchmark set a map's own
// sites. Each empty default asks the site registry.
struct wld_map_hooks_t {
    // Sites: every site of the site list.
    // seam: empty calls wld_site_refs, read through wld_map_sites; replaced by WldTest, the world benchmark
    std::function<std::vector<wld_site_ref_t>()> sites;
    // Site size by type: the footprint 1, 2 or 3 of a site type.
    // seam: empty calls site_size_by_type, read through wld_site_size; replaced by WldTest, WldShowTest, the
    // world benchmark
    std::function<int32_t(int32_t type)> site_size;
    // Read sites section: reads the sites of the fixed world from a file.
    // seam: empty calls read_sites_section, read through wld_read_sites; replaced by WldFileTest
    std::function<void(const Str& file)> read_sites;
    // Sites link owners: links every site to its town.
    // seam: empty calls sites_link_owners, read through wld_link_owners; replaced by WldTest
    std::function<void()> link_owners;
};
// World map hooks: the one set.
wld_map_hooks_t& wld_map_hooks();
// World map hooks' readers: the site registry (wld_site_refs, read_sites_section,
// sites_link_owners), or the seam when a test set it.
std::vector<wld_site_ref_t> wld_map_sites();
void wld_read_sites(const Str& file);
void wld_link_owners();
// World site size: the footprint 1..3 of a site type (site_size_by_type), or the seam's answer
// when a test set it.
int32_t wld_site_size(int32_t type);

// World map: the world's grid; tiles hold tile ids (fixed world) or terrain ids (generated world).
class wmap_t : public pf_map_t {
public:
    // Id: the world id, part of the world file names.
    int32_t id = 1;
    // Dirty: set by the world generator so that the static world files get written.
    int32_t dirty = 0;
    // Road points: the road cells (generated world).
    std::vector<pt_t> road_ps;
    // Road sites: the ids of the sites a road joins, two per road.
    std::vector<int32_t> road_sites;
    // Bitmap: the fixed world's fog, one bit per cell, made at the map's size on every resize.
    bmp_t bmp;

    int32_t pass_at(int32_t x, int32_t y) const override;
    // Fly pass: always plain.
    int32_t fly_pass_at(int32_t x, int32_t y) const override;
    // Save: nothing (the world has files of its own).
    void save(kv_doc_t& doc) const override;
    // Load: nothing, and success.
    bool load(kv_doc_t& doc) override;
    Str tile_name(int32_t id) const override;
    void explore(pt_t p, int32_t radius) override;
    bool is_explored(int32_t x, int32_t y) const override;
    void on_resize() override;

    // Copy from: the parameters, tiles, explored grid and roads of another map.
    void copy_from(const wmap_t& o);
};

// World map: the one world map of the adventure.
wmap_t& wld_map();
// World tile pixels: screen pixels per world cell.
extern int32_t wld_tile_px;
// World columns and rows: the map size, set when the map is loaded or set up.
extern int32_t wld_cols;
extern int32_t wld_rows;

// World site grid: per cell the id of the site anchored there, else wld_no_site.
grid_t& wld_site_grid();
// World road grid: per cell its road shape 1..16, 0 off the roads.
grid_t& wld_road_grid();
// World open grid: 1 where the walk class is not an obstacle.
grid_t& wld_open_grid();
// World free grid: open, less every site area.
grid_t& wld_free_grid();
// World wild grid: open, less the towns (widened by 2 in the generated world) and the roads.
grid_t& wld_wild_grid();

// Road shape index of a cell by its road neighbours: 4 x vertical + horizontal.
int32_t wld_road_shape(bool left, bool right, bool up, bool down);
// World build site grid, road grid and zone grids from the map, the roads and the sites.
void wld_build_site_grid();
void wld_build_road_grid();
void wld_build_zone_grids();

// World overview pixels: the terrain colours with the roads (generated world), row-major.
const std::vector<uint32_t>& wld_overview_px();
// World explored pixels: wld_px_explored or wld_px_hidden per cell, row-major.
const std::vector<uint32_t>& wld_explored_px();
// World overview texture and explored texture (none without a renderer).
tex_t* wld_overview_tex();
tex_t* wld_explored_tex();
// World road colour: "wld_road_c", read once per run, else wld_road_c_def.
uint32_t wld_road_colour();
// World build overview texture: the terrain colours, then the road colour on the roads.
void wld_build_overview_tex();
// World refresh explored texture: every cell by wmap_t::is_explored.
void wld_refresh_explored_tex();
// World textures reset: drops both textures and their pixels and forgets the road colour (tests).
void wld_textures_reset();
// World explore around: explores the world map around a cell, then repaints the explored texture.
void wld_explore_around(pt_t p, int32_t radius);

// Load fixed world from a folder: reads "wld_1_map.txt" and "wld_1_sites.txt" of it; false (and
// the map all land) when the map file cannot be read.
bool load_fixed_world_from(const Str& folder);
// Load fixed world: from the program folder's "wlds/"; the caller then builds the zone grids.
bool load_fixed_world();
// World map set-up: after a generated world is made or loaded.
void wld_map_setup();

// World path cost: the A* cost from one cell to another in plain steps; false when there is none.
bool wld_path_cost(pt_t from, pt_t to, double& out);
// World distance in range: the truncated straight distance (and in the fixed world the truncated
// path cost too) lies within min..max.
bool wld_dist_in_range(pt_t a, pt_t b, int32_t min, int32_t max);

// World site sprite name: "wld/ws_%02d"; terrain sprite name: "wld/wt_%02d".
Str wld_site_sprite_name(int32_t type);
Str wld_terr_sprite_name(int32_t terr);
// World site sprites: the frame sets by site type (80 entries, entry 0 empty), cut on first use
// and again after the image cache was emptied.
std::vector<tile_set_t>& wld_site_sprites();
// World load site sprites: cuts every site sheet that exists into its frames.
void wld_load_site_sprites();
// Load world tables: the start-up step of the world: terrains and generator tables.
void load_world_tables();
