// The world scene: the world map with the parties, the sites and the travel path; it takes the
// player's travel orders, the time speed and the right-click commands. One object for the run.
#pragma once

#include "scenes/wld_draw.h"

class wld_scene_t : public base_wld_scene_t {
public:
    wld_scene_t() { build_flags = asb_world; }
    ~wld_scene_t() override;

    bool enter() override;
    void resume() override;
};

// World scene made: the scene exists (made on the first activation).
bool wld_scene_made();
// World scene: the one world scene, made on first use.
wld_scene_t& wld_scene();
// Activate world scene: makes the scene on first use and switches to it.
void activate_world_scene();
// Activate world scene if away: the same unless the current scene is already the world.
void activate_world_scene_if_away();
