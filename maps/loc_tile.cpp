// Local tile look-up and names.
#include "maps/loc_tile.h"

#include <utility>

#include "app/scene.h"

namespace loc_tile {

loc_tile_lookup_t& hook()
{
    // Built on the first call, so the hook is ready even if another file's static set-up installs
    // a look-up.
    static loc_tile_lookup_t fn;
    return fn;
}

}  // namespace loc_tile

loc_tile_lookup_t loc_tile_hook_set(loc_tile_lookup_t fn)
{
    return std::exchange(loc_tile::hook(), std::move(fn));
}

const tile2_t& loc_tile_by_id(int32_t id)
{
    static const tile2_t empty;
    // An empty std::function tests false here; calling it would throw.
    if (const auto& fn = loc_tile::hook())
        if (const tile2_t* t = fn(id))
            return *t;
    return empty;
}

Str loc_tile_name(int32_t id)
{
    // An unknown id gives the shared empty record, so op is 0.
    const tile2_t& t = loc_tile_by_id(id);
    // Scene kind 7 is a battle.
    if (scene_kind == 7 && t.op == 2030)
        return get_text(u"n_lt_rock_o").n;
    return t.n;
}
