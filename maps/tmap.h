// Tile maps: the shared base of every map (tile, ground and explored grids, fifteen operations),
// the searchable maps with an A* searcher, local maps, dungeon layers and the battle map.
#pragma once

#include <cstdint>
#include <vector>

#include "base/kv_doc.h"
#include "base/str.h"
#include "maps/astar.h"
#include "maps/geo.h"
#include "maps/pass_node.h"

// Tile map parameters: size and generation parameters of a map, saved with it.
struct tmap_params_t {
    // Size (w, h).
    sz_t sz;
    // Random seed of the generation.
    int32_t seed = 0;
    // Generation flags.
    int32_t flags = 0;
    // Ground tile id.
    int32_t grnd = 0;
    // Border tile id.
    int32_t bdr = 0;
    // Ground, wall, noise and border choices: pairs {tile id or group code (x), amount (y)}.
    std::vector<pt_t> grnds, walls, noiss, bdrs;
};

// Get pass: the two pass-class queries of a map.
class get_pass_t {
public:
    virtual ~get_pass_t() = default;
    // Pass class at a cell for walking.
    virtual int32_t pass_at(int32_t x, int32_t y) const = 0;
    // Pass class at a cell for flying movement and sight.
    virtual int32_t fly_pass_at(int32_t x, int32_t y) const = 0;
};

// Base tile map: size, parameters, the tile, ground and explored grids and the map operations.
class base_tmap_t : public get_pass_t {
public:
    // Parameters (the size is params.sz).
    tmap_params_t params;
    // Tiles: tile id per cell.
    grid_t tiles;
    // Ground: the tile ids under the tiles; empty on maps without it.
    grid_t ground;
    // Explored: 1 where the cell has been explored.
    grid_t explored;
    // Modified: 1 after a change since the map was last loaded or saved.
    int32_t modified = 0;

    base_tmap_t() = default;
    base_tmap_t(const base_tmap_t&) = delete;
    base_tmap_t& operator=(const base_tmap_t&) = delete;
    ~base_tmap_t() override = default;

    // Width and height.
    virtual int32_t width() const { return params.sz.w; }
    virtual int32_t height() const { return params.sz.h; }
    // Resize: new size, tiles filled with a value, explored cleared; then on_resize.
    virtual void resize(sz_t sz, int32_t fill);
    // Save into a key/value document (nothing here).
    virtual void save(kv_doc_t& doc) const;
    // Load from a key/value document (true here).
    virtual bool load(kv_doc_t& doc);
    // Tile name of a tile id (none here).
    virtual Str tile_name(int32_t id) const;
    // Explore: marks the cells within a radius as explored.
    virtual void explore(pt_t p, int32_t radius);
    // Is explored: the cell is explored (false outside the map).
    virtual bool is_explored(int32_t x, int32_t y) const;
    virtual bool is_explored_pt(pt_t p) const { return is_explored(p.x, p.y); }
    // Rebuild costs: refreshes the search costs from the tiles (nothing here).
    virtual void rebuild_costs() {}
    // Find path: the route after from up to to (false here).
    virtual bool find_path(pt_t from, pt_t to, std::vector<pt_t>& out);
    // On resize: rebuilds what follows the size (nothing here).
    virtual void on_resize() {}

    // Contains: the cell lies inside the map.
    bool contains(pt_t p) const { return tiles.contains(p); }
    // Tile same mask: bit i set when neighbour i holds the same tile id or lies outside the map.
    int32_t tile_same_mask(int32_t x, int32_t y) const;
    // Ground same mask: the same on the ground layer; 0 without one or outside it.
    int32_t ground_same_mask(int32_t x, int32_t y) const;
};

// Path-finding map: a map searched with its own A* searcher.
class pf_map_t : public base_tmap_t {
public:
    // Searcher: the A* cost grid of the map.
    astar_t srch;

    void rebuild_costs() override;
    bool find_path(pt_t from, pt_t to, std::vector<pt_t>& out) override;
    void on_resize() override;
};

// Local map: tiles are local tile ids, optionally over a ground layer.
class loc_map_t : public pf_map_t {
public:
    // Save: "lmap=1", the parameters, then the tile rows and explored rows as text sections.
    void save(kv_doc_t& doc) const override;
    // Load: parameters, then the layers reset to the size and filled from the rows; false on a row of
    // the wrong length, a row key outside the map or a refused size.
    bool load(kv_doc_t& doc) override;
    int32_t pass_at(int32_t x, int32_t y) const override;
    int32_t fly_pass_at(int32_t x, int32_t y) const override;
    Str tile_name(int32_t id) const override;

    // Find entry: for an entry code (-10, -11 .. -15), the first cell, row by row, whose tile has
    // the code's role; true with the cell stored in p, else false and p unchanged.
    bool find_entry(pt_t& p) const;
};

// Dungeon room: a room or corridor cell of a dungeon layer.
struct dgn_room_t {
    // Kind: role bits (0x2 room, 0x4 corridor cell, 0x8 entrance, 0x20 stairs down, 0x40 arrival).
    uint32_t kind = 0;
    // Area: the room's cells; its top-left cell is the anchor.
    rect_t area;
    // Glimpse: the part seen through a doorway.
    rect_t glimpse;
    // State: 1 revealed, 2 only the glimpse revealed, 4 entered.
    uint32_t state = 0;
};

// Dungeon map: a dungeon layer of tile kinds, walked orthogonally, with rooms.
class dgn_map_t : public pf_map_t {
public:
    // Rooms, in layout order.
    std::vector<dgn_room_t> rooms;
    // Room index per cell, -1 for none.
    grid_t room_idx;

    int32_t pass_at(int32_t x, int32_t y) const override;
    int32_t fly_pass_at(int32_t x, int32_t y) const override;
    Str tile_name(int32_t id) const override;
    bool find_path(pt_t from, pt_t to, std::vector<pt_t>& out) override;
    void on_resize() override;

    // Room at a cell, or null.
    dgn_room_t* room_at(pt_t p);
    const dgn_room_t* room_at(pt_t p) const;
    // Room or default: the room, else a shared default room {0, 0, 8, 8}.
    const dgn_room_t& room_or_default(pt_t p) const;
    // Shown room at a cell: the first revealed room, or glimpsed one, that shows the cell.
    const dgn_room_t* shown_room_at(pt_t p) const;
    // Entrance: the anchor of the first entrance room, else pt_none.
    pt_t entrance() const;
    // Arrival cell on the layer, from above (arrival room) or below (stairs down), near a cell.
    pt_t arrival_cell(bool from_above, pt_t near) const;
    // Reveal room at a cell: marks it entered and reveals what can be seen from it.
    void reveal_room_at(pt_t p);
};

// Battle map: tiles are local tile ids; searched with pass nodes.
class tmap_t : public base_tmap_t {
public:
    // Searcher: the path-finding nodes.
    pf_grid_t srch;
    // Nodes: plain pass nodes for the cover tests of targeting.
    pass_grid_t nodes;

    int32_t pass_at(int32_t x, int32_t y) const override;
    int32_t fly_pass_at(int32_t x, int32_t y) const override;
    Str tile_name(int32_t id) const override;
    bool find_path(pt_t from, pt_t to, std::vector<pt_t>& out) override;
    void on_resize() override;
};

// Cell tile flags: the flags of the cell's local tile, joined with its ground tile's.
int32_t cell_tile_flags(const base_tmap_t& map, pt_t p);

// Text forms.
// Tile map write info: key=version, a blank line, then the "[info]" section of the parameters.
void tmap_write_info(const base_tmap_t& map, kv_doc_t& doc, const char* key, int32_t version);
// Tile map save info: the same into a new document saved to a file.
bool tmap_save_info(const base_tmap_t& map, const Str& file, const char* key, int32_t version);
// Tile map read info: false when key is missing or below min_version; else reads the parameters.
bool tmap_read_info(base_tmap_t& map, kv_doc_t& doc, const char* key, int32_t min_version);
// Tile map load info: loads the file and reads it.
bool tmap_load_info(base_tmap_t& map, const Str& file, const char* key, int32_t min_version);
// Tile map save explored: the explored grid as bits text.
bool tmap_save_explored(const base_tmap_t& map, const Str& file);
// Tile map load explored: false when the file is missing or short.
bool tmap_load_explored(base_tmap_t& map, const Str& file);
// Tile map save tiles: the tile grid as number text with a digit width.
bool tmap_save_tiles(const base_tmap_t& map, const Str& file, int digits);
// Tile map load tiles: false when the file is missing or short.
bool tmap_load_tiles(base_tmap_t& map, const Str& file);
// Local map side maximum: a saved local map larger than this on a side is refused.
inline constexpr int32_t loc_map_side_max = 1024;
// Tile map load file: loads a key/value file into the map (slot load); clears modified on success.
bool tmap_load_file(base_tmap_t& map, const Str& file);
// Tile map save file: clears modified and saves the map (slot save) to a file.
bool tmap_save_file(base_tmap_t& map, const Str& file);
