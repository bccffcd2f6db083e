// Local-map scene: the program-wide state of the local map (a site level or a field), the scene
// that shows it, and the site actions and maps that work on it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/geom.h"
#include "maps/geo.h"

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
// Go level: switch to a level of the current site.
void loc_go_level(wsite_t& site, int32_t level, pt_t target);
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
