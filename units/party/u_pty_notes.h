// The player party's marker on the current map scene and the notices placed at it or at a unit:
// floating texts with their log lines, and a unit's spoken line.
#pragma once

#include <cstdint>
#include <functional>

#include "base/geom.h"
#include "base/str.h"

class unit_t;
// Local-map object: an object standing on the local map (the map code's own class).
class loc_obj_t;

// Marker hooks: the screen rectangles the map scenes know; an empty hook gives the stand-in
// rectangle {0, 0, 64, 64}.
struct marker_hooks_t {
    // filled by scenes/scenes_bind.cpp
    std::function<rect_t(int32_t kind)> pty_rect;           // the party marker on a map scene of a kind
    // filled by scenes/scenes_bind.cpp
    std::function<rect_t(const unit_t& u)> unit_rect;       // a unit on the local-map scene
    // norule: the local map holds parties and tiles, no objects
    std::function<rect_t(const loc_obj_t& o)> obj_rect;     // an object on the local-map scene
    // seam: a speaker is named by its own name, read through speaker_name; tests set it
    std::function<Str(const unit_t& u)> speaker_name;       // a speaker's name (empty: the unit's name)
};
// Marker hooks: the one set.
marker_hooks_t& marker_hooks();
// Speaker name: the unit's own name, or the seam's answer when a test set it.
Str speaker_name(const unit_t& u);

// Stand-in rectangle of every scene that is not a map scene.
inline constexpr rect_t pty_rect_none{0, 0, 64, 64};
// Floating text layer flag; spoken line flags.
inline constexpr uint32_t float_text_layer = 0x20000000;
inline constexpr uint32_t say_flags = 0x24000040;

// Is map scene: the current scene is the world, a local map or a dungeon (kinds 1, 2, 3).
bool is_map_scene();
// Current party rectangle: the marker's screen rectangle on a map scene, else {0, 0, 64, 64}.
rect_t cur_pty_rect();
// Party rectangle square: a square of a size standing on top of the marker, centred on it.
rect_t pty_rect_sq(int32_t size);
// Object float text: a floating text at the top centre of the object and the same text as a log line.
void obj_float_text(const Str& text, const loc_obj_t& obj, uint32_t colour, int32_t font, uint32_t flags);
// Unit float text: a floating text at the top centre of the unit and the same text as a log line.
void unit_float_text(const Str& text, const unit_t& u, uint32_t colour, int32_t font, uint32_t flags);
// Unit say: nothing for an empty text; else a floating text and the line "name: text" in the log.
void unit_say(const Str& text, const unit_t& u, uint32_t colour, int32_t font, uint32_t flags);
