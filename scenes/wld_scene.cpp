#include "scenes/wld_scene.h"

#include "app/scene.h"

namespace {
wld_scene_t* the_wld_scene = nullptr;
}  // namespace

// The registry owns the scene; deleting the scenes forgets it here too.
wld_scene_t::~wld_scene_t()
{
    if (the_wld_scene == this)
        the_wld_scene = nullptr;
}

bool wld_scene_t::enter()
{
    kind = 1;
    return base_wld_scene_t::enter();
}

void wld_scene_t::resume() { base_wld_scene_t::resume(); }

bool wld_scene_made() { return the_wld_scene != nullptr; }

wld_scene_t& wld_scene()
{
    if (!the_wld_scene)
        the_wld_scene = static_cast<wld_scene_t*>(register_scene(std::make_unique<wld_scene_t>()));
    return *the_wld_scene;
}

void activate_world_scene() { activate_scene(&wld_scene()); }

void activate_world_scene_if_away()
{
    if (scene_kind != 1)
        activate_world_scene();
}
