// Local-map tile records as the map code reads them, looked up through a hook that the local tile
// table fills when it is loaded.
#pragma once

#include <cstdint>
#include <functional>

#include "base/text_rec.h"

// Local tile: a local-map tile type (name in n).
class tile2_t : public text_t {
public:
    // Move: walking pass class.
    int32_t mov = 0;
    // Vision: pass class for flying movement and sight.
    int32_t vis = 0;
    // Operation: role code (2030 a rock named differently in battle).
    int32_t op = 0;
    // Item template id the tile yields.
    int32_t itm = 0;
    // Flags combined over a cell's layers.
    int32_t flags = 0;

    void clear() override
    {
        text_t::clear();
        mov = vis = op = itm = flags = 0;
    }
};

// Local tile look-up hook: the record of a tile id, or null for an id the table does not hold.
using loc_tile_lookup_t = std::function<const tile2_t*(int32_t id)>;
// Local tile hook set: installs the table's look-up (an empty function for none); returns the old one.
loc_tile_lookup_t loc_tile_hook_set(loc_tile_lookup_t fn);

// Local tile by id: the record, or a shared empty one (all numbers 0, empty name).
const tile2_t& loc_tile_by_id(int32_t id);
// Local tile name: the tile's name; in battle the rock tile (op 2030) reads "n_lt_rock_o".
Str loc_tile_name(int32_t id);
