// The dungeon scene: one layer of a dungeon site as rooms and corridors; the party moves from room
// to room with the mouse; exits lead back to the world map and stairs to other layers.
#pragma once

#include <cstdint>

#include "base/geom.h"
#include "base/str.h"
#include "maps/dgn_files.h"
#include "maps/map_vp.h"
#include "scenes/map_scene_bases.h"

struct wsite_t;

// Dungeon scene: the scene of kind 3, made on first entry and kept.
class dgn_scene_t : public fog_map_scene_t {
public:
    int32_t hot = -1;        // hovered room's index (-1 none)
    int32_t tip_room = -2;   // room whose tooltip text is cached (-2 none)
    Str tip_text;            // the cached tooltip text
    int32_t pressed = -1;    // room under the mouse when the left button went down
    map_vp_t view;           // the scene's own map viewport

    dgn_scene_t() { build_flags = asb_local; }
    ~dgn_scene_t() override;

    bool on_cmd(const ui_msg_t& m, wnd_t* sender) override;
    void draw() override;
    bool enter() override;
    void resume() override;
    void leave() override;
    void on_hover_changed() override;
    void clear_hover() override;
    void draw_hover() override;
    bool cell_tip(Str& out) override;
    void after_tip() override;
    pt_t marker_top() const override;

    // Room click: the left button released over a room (the pressed one).
    void room_click(int32_t room);
    // Refit: the viewport sized to the map and centred on the party.
    void refit();
    // Centre on party: the view scrolled so the party's cell is in its middle.
    void centre_on_party();
    // Keep party in view: centred again after a walk that took the party near an edge or out.
    void keep_party_in_view();
};

// Dungeon scene made: the scene exists.
bool dgn_scene_made();
// Dungeon scene: the one dungeon scene, made on first use.
dgn_scene_t& dgn_scene();
// Enter dungeon: a site entered at a layer (0: walking in) and a cell (none: its arrival); false
// when the player declines or the arrival is refused.
bool enter_dungeon(wsite_t& s, int32_t layer, pt_t target);
// Dungeon marker rectangle: the party marker on the screen (the room's rectangle; a corridor's
// enlarged by a quarter tile); a fixed default before the scene was made.
rect_t dgn_marker_rect();

// Dungeon cursor: the cursor id of a room (the table of the dungeon's hover).
int32_t dgn_cursor_for(const dgn_room_t& r);
// Dungeon room tip: the tooltip text of a room.
Str dgn_room_tip(const dgn_room_t& r);
// Dungeon room picture: the images drawn for a room, in their order ("" entries none).
std::vector<Str> dgn_room_pics(const dgn_room_t& r);
