// Stand-ins until the local-map scene and its site actions are built.
#include "scenes/loc_scene.h"

#include "maps/tmap.h"

loc_state_t& loc_state()
{
    static loc_state_t state;
    return state;
}

void loc_scene_activate(int32_t) {}
void loc_fov_update(pt_t) {}
void loc_minimap_update() {}
bool loc_in_view(pt_t) { return false; }
bool loc_walk_to(pt_t) { return false; }
