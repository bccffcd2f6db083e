// Local-map scene: the program-wide state of the local map (a site level or a field), the scene
// that shows it, and the site actions and maps that work on it.
// The scene object: a site level or a field drawn tile by tile with its field of view, the
// party's and the local parties' markers, the plan of site actions and the mini-map; its mouse
// routing and hover, and the tooltip shared with the world scene.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/cycles.h"
#include "base/geom.h"
#include "base/str.h"
#include "maps/geo.h"
#include "maps/map_vp.h"
#include "scenes/map_scene_bases.h"

class loc_map_t;
class tile2_t;
struct wsite_t;

// Display flags of the local-map scene: in a field, in a site level.
inline constexpr int32_t loc_df_field = 0x50006;
inline constexpr int32_t loc_df_site = 0x50004;

// Local action: an operation on a cell (planned or being worked).
struct loc_act_t {
    int32_t op = 0;
    int32_t x = 0;
    int32_t y = 0;
};

// Plan order: by x, then y.
struct loc_plan_less {
    bool operator()(pt_t a, pt_t b) const { return a.x != b.x ? a.x < b.x : a.y < b.y; }
};

// Local state: the current local map and what the scene and the site actions keep about it. The
// field id, the party's cell, its facing and the level are the saved loc_fld, loc_pt, loc_flip and
// loc_lyr (world/adv_state.h): one home, so a save and a loaded game's re-entry see the same place.
struct loc_state_t {
    loc_map_t* map = nullptr;             // current local map: a site level, or fld_map
    std::unique_ptr<loc_map_t> fld_map;   // the one field map object
    grid_t fov;                           // non-zero: in view now
    int32_t act_mode = 0;                 // what a left click on the hovered cell does
    const tile2_t* hover_tile = nullptr;  // hovered tile type, or none
    std::map<pt_t, loc_act_t, loc_plan_less> plan;  // the action plan
    std::optional<loc_act_t> work;        // the work in progress
    int32_t work_pct = 0;                 // its progress, 0..100
    bool batch = false;                   // a batch runs
    bool walk_only = false;               // only walking to a special operation's cell
    std::vector<pt_t> path;               // the current walking path
    std::size_t path_at = 0;              // cursor into it
    bool usable = false;                  // the hovered cell may be acted on (the world's left click reads it)
    pt_t tok_ofs{0, 0};                   // the party token's draw offset while it slides
};
loc_state_t& loc_state();

// ---- The scene and the site actions (scenes/loc_scene.cpp, scenes/loc_act.cpp) ----

// Scene activate: makes the scene if needed, sets its display flags and activates it.
void loc_scene_activate(int32_t flags);
// View centre: the scene's viewport takes the current map's size and is centred on the party.
void loc_view_centre();
// Field of view update: from a cell, added to the map's explored cells.
void loc_fov_update(pt_t cell);
// Mini-map update: the field's mini-map, when shown.
void loc_minimap_update();
// In view: the cell is in view now (everywhere while reveal-all is on).
bool loc_in_view(pt_t cell);
// Walk to: walks the party along a path to a cell; false when no path or the walk was stopped.
bool loc_walk_to(pt_t cell);
// Set party cell: the party's cell on the local map (the world's local parties read loc_pt too).
void loc_set_pt(pt_t cell);
// Sites gone: the world's sites are about to be dropped (a load, a new world); a level map they
// hold stops being the current map, so nothing reads it after it is freed.
void loc_sites_gone();

// ---- Site levels, fields, files, traps and the skill menu (scenes/loc_maps.cpp, loc_trap.cpp) ----

class Str;

// Enter site level: a local-map site's level, at a target cell or pt_none.
void enter_site_level(wsite_t& site, int32_t level, pt_t target);
// Enter field map: the field of the party's world cell.
void enter_field_map();
// Go level: switch to a level of the current site; false when the level has no arrival cell (the
// party stays where it was).
bool loc_go_level(wsite_t& site, int32_t level, pt_t target);
// Change level: level stairs, with the arrival encounter for unreached levels.
void loc_change_level(wsite_t& site, int32_t level, pt_t marker);
// Leave ask: the field question; true to leave.
bool loc_leave_ask();
// Leave: back to the world map.
void loc_leave();
// Leave quietly: no question and no scene switch.
void loc_leave_quiet();
// Save all: writes "locs/" under a slot folder (ending in "/").
void loc_save_all(const Str& slot_dir);
// Random start: the party on a random free edge cell of the field when its cell is none.
void loc_random_start(int32_t side);
// Step away: the party to the free neighbour farthest from a cell.
void loc_step_away(pt_t cell);
// Trap search: after every step of a walk in a field.
void loc_trap_search();
// Trap trigger and disarmed: a trap's cell set off, or disarmed.
void loc_trap_trigger(pt_t cell);
void loc_trap_disarmed(pt_t cell);
// Skill menu: action mode 1.
void loc_skill_menu();
// Trap found: the cell holds a found trap.
bool loc_trap_found(pt_t cell);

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
class loc_scene_t : public fog_map_scene_t {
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
