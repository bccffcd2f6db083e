// Dungeon layout generator: one layer of rooms and corridors cut by recursive partition, with the
// room roles (entrance, arrivals, stairs, final room, second-kind rooms and corridor kinds).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "base/str.h"
#include "maps/tmap.h"

// Dungeon configuration of a site: layers, layer size, monsters, monster flags and boss key (all
// empty for none). The generator reads the layers and the size.
struct dgn_cfg_t {
    dgn_cfg_t() = default;
    dgn_cfg_t(int32_t l, int32_t w_, int32_t h_, std::vector<int32_t> m = {}, int32_t f = 0, StrA b = StrA())
        : lyrs(l), w(w_), h(h_), mobs(std::move(m)), mob_flags(f), boss(std::move(b)) {}

    int32_t lyrs = 0;               // layers ("lyrs")
    int32_t w = 0, h = 0;           // layer size ("sz")
    std::vector<int32_t> mobs;      // monster ids ("mobs")
    int32_t mob_flags = 0;          // monster flags ("mob_flags")
    StrA boss;                      // boss encounter key ("boss")

    // Empty: nothing configured at all.
    bool empty() const { return lyrs == 0 && w <= 0 && h <= 0 && mobs.empty() && mob_flags == 0; }
};

// Dungeon layer side cap: larger configured sides are clamped to it (a broken site record must not
// ask for gigabytes).
inline constexpr int32_t dgn_side_max = 1024;

// Dungeon room kind bits that the layout sets.
inline constexpr uint32_t dgn_room = 0x2;       // room
inline constexpr uint32_t dgn_corridor = 0x4;   // corridor cell (a 1 x 1 record)
inline constexpr uint32_t dgn_entry = 0x8;      // entry room (layer 1): a way out
inline constexpr uint32_t dgn_exit = 0x10;      // exit room (last layer below the first): a way out
inline constexpr uint32_t dgn_down = 0x20;      // stairs down
inline constexpr uint32_t dgn_up = 0x40;        // stairs up, under the previous layer's stairs down
inline constexpr uint32_t dgn_monsters = 0x80;  // room with monsters
inline constexpr uint32_t dgn_chest = 0x100;    // corridor cell with a chest
inline constexpr uint32_t dgn_trap = 0x200;     // corridor cell with a trap
inline constexpr uint32_t dgn_boss = 0x400;     // boss room: the largest monster room of the last layer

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
