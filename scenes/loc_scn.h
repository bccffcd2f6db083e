// The local-map scene object: a site level or a field drawn tile by tile with its field of view,
// the party's and the local parties' markers, the plan of site actions and the mini-map; its mouse
// routing and hover, and the tooltip shared with the world scene.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "app/cycles.h"
#include "base/geom.h"
#include "base/str.h"
#include "maps/map_vp.h"
#include "scenes/map_scene_bases.h"

struct wld_pty_t;

// Local action codes of the hover: the skill menu, a monster party, plain walking, leaving the
// field, the stairs up and down, clearing a tile by hand.
inline constexpr int32_t la_skill_menu = 1;
inline constexpr int32_t la_monster = 2;
inline constexpr int32_t la_walk = 3010;
inline constexpr int32_t la_leave = 3021;
inline constexpr int32_t la_stairs_up = 3022;
inline constexpr int32_t la_stairs_down = 3023;
inline constexpr int32_t la_dig = 2010;
// Cursor shown with no action.
inline constexpr int32_t loc_csr_none = 8;
// Local tile flags: the hours halved, drawn only with "loc_god", one picture, joined to neighbours.
inline constexpr int32_t ltf_half_hours = 0x4;
inline constexpr int32_t ltf_hidden = 0x8;
inline constexpr int32_t ltf_one_pic = 0x1;
inline constexpr int32_t ltf_joined = 0x2;
// Special operation flag: walked to, then performed once; never planned.
inline constexpr int32_t sof_special = 0x80;

// Local scene: kind 2, made on first use and kept.
class loc_scene_t : public fov_map_scene2_t {
public:
    // Pressed positions of the left, right and middle buttons (pt_none when not pressed).
    std::array<pt_t, 3> pressed{pt_none, pt_none, pt_none};
    int32_t disp_flags = 0;                // loc_df_field or loc_df_site
    std::vector<wld_pty_t*> hov_ptys;      // local parties under the mouse (last drawn)
    wld_pty_t* hov_pty = nullptr;          // the last of them
    map_vp_t view;                         // the scene's own viewport
    flash_rec_t blink;                     // the party marker's blinking

    loc_scene_t() { build_flags = asb_local; }
    ~loc_scene_t() override;

    int on_game_cmd(const game_cmd_t& c) override;
    void draw() override;
    bool enter() override;
    void resume() override;
    void leave() override;
    void on_msg(const ui_msg_t& m) override;
    void clear_hover() override;
    bool cell_tip(Str& out) override;
    void after_tip() override;
    void init_zoom_steps() override;
    bool is_explored(pt_t c) override;
    bool in_view(pt_t c) override;
    pt_t viewer_pos() override;
    int32_t view_radius() override;
    pt_t marker_top() const override;

    // Drawing steps 2 to 5 and 8 to 9 (loc_paint.cpp).
    void draw_tiles();
    void draw_path();
    void draw_parties();
    void draw_player();
    void draw_plan();
    void draw_selection();

    // Press cell: a stored press position turned into a cell.
    pt_t press_cell(int32_t btn) const;
};

// Local scene made: the scene exists.
bool loc_scene_made();
// Local scene: the one scene, made on first use.
loc_scene_t& loc_scene();
// Local reveal all: "god_view" or "loc_god" is on.
bool loc_reveal_all();
// Local explored: the cell is explored on the current map, or reveal-all.
bool loc_explored(pt_t c);
// Local tile at: the tile type of a cell of the current map (the top layer that is set).
const tile2_t* loc_tile_at(pt_t c);
// Local needs missing skill: the operation needs a skill no party member has.
bool loc_op_skill_missing(int32_t op);
// Local on border: the cell lies on the current map's edge.
bool loc_on_border(pt_t c);
// Local hover action: the action mode and cursor from the hover (world scene kind 1 and local
// map kind 2; nothing in other scenes).
void loc_hover_action(adv_scene_t& s);
// Local tip text: the local-map part of the cell tooltip (without the world's part).
Str loc_tip_local();
// Local party rectangle: the player's marker (one tile, moved by the token's offset).
rect_t loc_pty_rect();
// Local cell rectangle: a cell's screen rectangle, w x h tiles.
rect_t loc_cell_rect(pt_t c, int32_t w, int32_t h);

// Mini-map layout: the cell size and the map's origin in a window of a size (0 cell size: none).
struct loc_mm_layout_t {
    int32_t cell = 0;
    pt_t org;
};
loc_mm_layout_t loc_mm_layout(sz_t wnd, sz_t map);
// Mini-map state: shown and its reserved width.
struct loc_mm_state_t {
    bool shown = false;
    int32_t reserved_w = 0;
    bool refresh = true;  // the refresh request
    rect_t rect;          // where it is on the screen
};
loc_mm_state_t& loc_mm_state();
// Mini-map paint: the mini-map over the scene when it is shown.
void loc_minimap_paint();
// Mini-map click: the view centred on the clicked cell; true when the point is on the mini-map.
bool loc_minimap_click(pt_t at);
