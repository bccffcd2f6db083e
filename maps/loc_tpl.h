// Local map tiles and templates: the tile table and its groups, the map templates, the templates
// of each site level, the two battle map lists, and the three picture caches of a tile.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "maps/loc_tile.h"
#include "maps/tile_set.h"
#include "maps/tmap.h"

class tex_t;

// Local tile group codes: a code stands for a random member wherever a template names a tile.
inline constexpr int32_t ltg_trees = 8100;       // the trees of "_lts_tree_s"
inline constexpr int32_t ltg_wood = 8110;        // tiles yielding wood
inline constexpr int32_t ltg_wood_lo = 8111;     // wood of rarity 2 or less
inline constexpr int32_t ltg_wood_hi = 8112;     // wood of rarity above 2
inline constexpr int32_t ltg_stone = 8120;       // tiles yielding stone
inline constexpr int32_t ltg_stone_lo = 8121;    // stone of rarity 2 or less
inline constexpr int32_t ltg_stone_hi = 8122;    // stone of rarity above 2
inline constexpr int32_t ltg_ore = 8130;         // tiles yielding ore
inline constexpr int32_t ltg_ore_lo = 8131;      // ore of rarity 2 or less
inline constexpr int32_t ltg_ore_hi = 8132;      // ore of rarity above 2
inline constexpr int32_t ltg_raw = 8140;         // stone, ore or rock salt
inline constexpr int32_t ltg_raw_lo = 8141;      // the same of rarity 2 or less
inline constexpr int32_t ltg_raw_hi = 8142;      // stone or ore of rarity above 2
// Local tile group code range: 8100 to 8142 are group codes, never tiles.
inline constexpr int32_t ltg_first = 8100, ltg_last = 8142;

// Local template none: the template of a level that no range of its site type holds.
inline constexpr int32_t loc_tpl_none = 9000;

// Local tile role ids that the generator places or the battle window removes.
inline constexpr int32_t lt_region_a = 4010;   // placed in the largest empty region (flag 0x400)
inline constexpr int32_t lt_region_b = 4011;   // placed in another empty region (flag 0x800)
inline constexpr int32_t lt_beside_a = 4020;   // placed beside a border tile (flag 0x1000)
inline constexpr int32_t lt_beside_b = 4021;   // placed beside a border tile (flag 0x2000)
inline constexpr int32_t lt_act_first = 4100;  // first interaction tile
inline constexpr int32_t lt_act_last = 4103;   // last interaction tile; also scattered (flag 0x4000)

// Local tile role codes (op) that mark where a party enters a map.
inline constexpr int32_t lt_op_rock = 2030;    // a rock named "n_lt_rock_o" on battle maps
inline constexpr int32_t lt_op_entry_first = 3020, lt_op_entry_last = 3023;

// Local item lists: the item database's id lists behind the tile groups 8110 to 8142.
struct loc_itm_lists_t {
    std::vector<int32_t> woods, woods_lo, woods_hi;     // item type 24 and its rarity halves
    std::vector<int32_t> stones, stones_lo, stones_hi;  // item type 19 and its halves
    std::vector<int32_t> ores, ores_lo, ores_hi;        // item type 22 and its halves
    std::vector<int32_t> raw_all, raw_lo, raw_hi;       // stones then ores (5320 ends the first two)
};

// Local template hooks: what the tile table reads from folders above the maps.
struct loc_tpl_hooks_t {
    // Item lists: the lists of the loaded item database (none: the item groups stay empty).
    // filled by items/items_bind.cpp
    std::function<loc_itm_lists_t()> itm_lists;
};
// Local template hooks: the one set.
loc_tpl_hooks_t& loc_tpl_hooks();

// Local tiles: the tile table by id.
const std::map<int32_t, tile2_t>& loc_tiles();
// Local tile group: true and the members for the thirteen group codes, false for any other number.
bool loc_tile_group(int32_t code, std::vector<int32_t>& out);
// Local tile pick: a random member of a group (rand() modulo the count, the first without a draw
// when the group has one), 0 for an empty group; any other number is given back as it is.
int32_t loc_tile_pick(int32_t id);

// Local map templates: the template table by id.
const std::map<int32_t, tmap_params_t>& loc_map_tpls();
// Local map template: the template of an id, or a shared empty one.
const tmap_params_t& loc_map_tpl(int32_t id);
// Local template amount: a percentage range as a template stores it (high in the high 16 bits).
inline int32_t loc_tpl_amount(int32_t low, int32_t high)
{
    return int32_t((uint32_t(high) << 16) | (uint32_t(low) & 0xFFFF));
}

// Local level list: the site type's list of template, first level, ..., last level; the default
// {9000, -1, -1} when it has none or it is not an odd count of at least three.
const std::vector<int32_t>& loc_level_list(int32_t site_type);
// Local level template: the template that serves a level of a site type, 9000 when none does.
int32_t loc_level_tpl(int32_t site_type, int32_t level);
// Local level range: {first level of the first entry, last level} of the site type's list.
pt_t loc_level_range(int32_t site_type);

// Battle map lists: the basic and the advanced template ids.
const std::vector<int32_t>& loc_btl_maps_bsc();
const std::vector<int32_t>& loc_btl_maps_adv();

// Load local maps: the start-up step; the tiles, the templates, then the level templates.
void load_loc_maps();
// Load local tiles: "_lts_tree_s" into group 8100, then the table "loc_tiles".
void load_loc_tiles();
// Load local map templates: the two battle lists, then the table "loc_map_tpls".
void load_loc_map_tpls();
// Load local level templates: the table "loc_tp_map_infos".
void load_loc_tp_map_infos();
// Local maps clear: every table and list emptied and the tile look-up uninstalled (tests, reloads).
void loc_maps_clear();

// Local tile pictures, each cut or looked up on first use and kept until exit.
// Local tile animation set: the autotile set of "loc_tiles/<id>_a".
const tile_set_t& loc_tile_anim_set(int32_t id);
// Local tile texture: the image "loc_tiles/<id>" (null when it has no file).
tex_t* loc_tile_tex(int32_t id);
// Local tile set: "loc_tiles/<id>" cut in square pieces, four to a row.
const tile_set_t& loc_tile_set(int32_t id);
// Local tile pictures clear: drops the three caches (tests; an emptied image cache drops them too).
void loc_tile_pics_clear();
