// Dungeon layout generator: one layer of rooms and corridors cut by recursive partition, with the
// room roles (entrance, arrivals, stairs, final room, second-kind rooms and corridor kinds).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "maps/tmap.h"

// Dungeon configuration: a site's dungeon record as the generator reads it (all 0 for none).
struct dgn_cfg_t {
    // Number of layers.
    int32_t layers = 0;
    // Layer width in cells.
    int32_t w = 0;
    // Layer height in cells.
    int32_t h = 0;
};

// Dungeon layer side cap: larger configured sides are clamped to it (a broken site record must not
// ask for gigabytes).
inline constexpr int32_t dgn_side_max = 1024;

// Dungeon room kind bits that the generator sets.
// Room.
inline constexpr uint32_t dgn_room = 0x2;
// Corridor cell (a 1 x 1 record).
inline constexpr uint32_t dgn_corridor = 0x4;
// Entrance room (layer 1).
inline constexpr uint32_t dgn_entrance = 0x8;
// Final room (last layer, when it is not layer 1).
inline constexpr uint32_t dgn_final = 0x10;
// Room with stairs down.
inline constexpr uint32_t dgn_stairs = 0x20;
// Arrival room under the previous layer's stairs.
inline constexpr uint32_t dgn_arrival = 0x40;
// Room of the second kind.
inline constexpr uint32_t dgn_second = 0x80;
// Corridor cell of the first kind.
inline constexpr uint32_t dgn_corr1 = 0x100;
// Corridor cell of the second kind.
inline constexpr uint32_t dgn_corr2 = 0x200;
// Largest second-kind room of the last layer.
inline constexpr uint32_t dgn_largest = 0x400;

// Dungeon stair lists: the stair points of each layer (index = layer number).
using dgn_stairs_t = std::vector<std::vector<pt_t>>;

// Dungeon partition node: a piece of the layer, its split, its room and the corridors joining its children.
struct dgn_node_t {
    // Rectangle of the piece.
    rect_t r;
    // Depth (root 0).
    int32_t depth = 0;
    // Split kind: 0 none, 1 across the width (left, right), 2 across the height (upper, lower).
    int32_t split = 0;
    // Children (node list indices).
    size_t first = 0, second = 0;
    // Room (all 0 for none).
    rect_t room;
    // Corridors joining the two children.
    std::vector<rect_t> corrs;
};

// Dungeon make level: lays out layer `layer` (1..cfg.layers) into the map; true when every role was
// given, false when some could not be (the layout stays). Rewrites stairs[layer] unless last.
// The partition can be copied out for inspection.
bool dgn_make_level(dgn_map_t& map, const dgn_cfg_t& cfg, dgn_stairs_t& stairs, int32_t layer,
                    std::vector<dgn_node_t>* nodes = nullptr);
// Dungeon split: cuts a piece in two (one or two draws); gives the split kind, 0 when it cannot be cut.
int32_t dgn_split(const rect_t& r, rect_t& first, rect_t& second);
// Dungeon leaf room: the room of a leaf (sizes shuffled, then the position drawn); w 0 for none.
rect_t dgn_leaf_room(const rect_t& leaf);
// Dungeon give roles: the role step over the map's room records; false when a role cannot be given.
bool dgn_give_roles(dgn_map_t& map, const dgn_cfg_t& cfg, dgn_stairs_t& stairs, int32_t layer);

// Dungeon size range: layer sides in units of 4 cells.
struct dgn_range_t {
    // Lowest side.
    int32_t low = 0;
    // Highest side.
    int32_t high = 0;
};

// Dungeon random size: a layer size in cells from a range ({8, 16} or {8, 12}).
void dgn_rand_size(int32_t& w, int32_t& h, dgn_range_t range);

// Dungeon hooks: what the sites give the dungeon code.
struct dgn_hooks_t {
    // Site configuration: the dungeon configuration of a site id (none: all 0).
    // filled by world/ in world_bind
    std::function<dgn_cfg_t(int32_t site)> site_cfg;
};
// Dungeon hooks accessor.
dgn_hooks_t& dgn_hooks();
// Dungeon site configuration: the hook's answer, all 0 without one.
dgn_cfg_t dgn_site_cfg(int32_t site);
