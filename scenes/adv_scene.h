// The adventure scene base in its least form: a scene whose parts are all empty; the world,
// local-map and dungeon scenes build on it. The hooks stand for the adventure's services that
// the map scenes call (neutral until the adventure fills them).
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "app/scene.h"
#include "base/geom.h"

class wnd_t;

// Adventure scene: every field 0; enter, resume, on_cmd and on_msg keep the scene's plain bodies.
class adv_scene_t : public scene_t {
public:
    adv_scene_t() = default;

    wnd_t* head_bar = nullptr;  // header bar at the top (none in the least form)
    wnd_t* foot_bar = nullptr;  // bottom bar (none in the least form)
    wnd_t* cfg_btn = nullptr;   // the header bar's configuration button (none in the least form)
};

// Adventure map area: the screen less the header and bottom bars when the scene has both.
rect_t adv_map_area(const adv_scene_t& s);
// Adventure map area without the header: the screen less the bottom bar when there is one.
rect_t adv_map_area_nohead(const adv_scene_t& s);

// Adventure scene hooks (neutral until the adventure scenes fill them).
struct adv_scene_hooks_t {
    // Adventure hover update: path preview and cursor after a map scene's hover (nothing).
    // waits for scenes
    std::function<void(adv_scene_t&)> hover_update;
    // Scene options dialog: the scene options menu, its first group the zoom steps with the
    // current tile size marked (nothing).
    // waits for scenes
    std::function<void(adv_scene_t&, const std::vector<int32_t>& zoom_steps, int32_t tile)> options_dialog;
};
// Adventure scene hooks: the one set.
adv_scene_hooks_t& adv_scene_hooks();
