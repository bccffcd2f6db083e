// World parties: the one record of every party that walks the adventure's maps (monster bands,
// animals, civilians, adventurers, a quest's parties on a local map, the player's own), the two
// lists that own them, their creation, removal and population, their units and tooltip.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "base/geom.h"
#include "base/str.h"
#include "rules/enc.h"

// World party kinds.
inline constexpr int32_t wpt_mons = 1;     // monsters
inline constexpr int32_t wpt_anml = 2;     // wild animals
inline constexpr int32_t wpt_civ = 3;      // civilians at work
inline constexpr int32_t wpt_adv = 4;      // adventurers
inline constexpr int32_t wpt_qst = 5;      // a quest's encounter party (local maps)
inline constexpr int32_t wpt_anml_near = 6;  // animals allowed near towns and roads
inline constexpr int32_t wld_pty_player = 7;  // the player's party

// World party flags.
inline constexpr int32_t wpf_active = 0x1;      // moves even far from the player
inline constexpr int32_t wpf_tether = 0x2;      // tethered to home (16 cells; 8 on a local map)
inline constexpr int32_t wpf_tether4 = 0x4;     // tethered within 4 cells
inline constexpr int32_t wpf_rest_here = 0x8;   // resting in place (local maps)
inline constexpr int32_t wpf_mirror = 0x100000;  // picture mirrored (fixed world)

// World party states.
inline constexpr uint32_t wps_mirror = 0x1;  // picture mirrored (generated world, local maps)
inline constexpr uint32_t wps_seen = 0x2;    // already seen by the player (local maps)

// World party activities.
inline constexpr int32_t wpa_choose = 0, wpa_wander = 1, wpa_go_home = 2, wpa_home = 3, wpa_rest = 4, wpa_leave = 5,
                         wpa_go_site = 11, wpa_at_site = 12, wpa_chase = 13, wpa_patrol = 14, wpa_go_work = 21,
                         wpa_go_wsite = 22, wpa_work = 23, wpa_work_site = 24;
// World party pauses (sub_act).
inline constexpr int32_t wps_none = 0, wps_resting = 1, wps_camping = 2, wps_fighting = 3, wps_alert = 4;

// World party person: the least person record a civilian or adventurer party needs.
struct wld_npc_t {
    int32_t cls = 0;   // class
    int32_t skl = 0;   // profession skill (0 none)
    int32_t lv = 1;    // level
    Str name;          // one-line description
    Str face;          // face picture key
    Str sprite;        // sprite picture key
};

// World party: one party on the world map or a local map.
struct wld_pty_t {
    int32_t id = 0;               // party id (0: the shared empty record)
    int32_t tp = 0;               // kind (wpt_*)
    int32_t seed = 0;             // seed its units are built from
    int32_t init_lv = 0;          // level built for (0: the player's party's, at first build)
    int32_t init_sz = 0;          // party size built for
    int32_t qst = 0;              // quest it belongs to (0 none)
    int32_t mon = 0;              // monster it is built around (0: by level)
    int32_t flags = 0;            // wpf_* (kept as int32: the slot files read it as a number)
    uint32_t states = 0;          // wps_*
    int32_t act = 0;              // activity (wpa_*)
    int32_t sub_act = 0;          // pause
    int32_t npc_cls = 0;          // civilians: class of the members
    int32_t npc_skl = 0;          // civilians: profession skill
    int32_t npc_cnt = 0;          // civilians: number of members
    int32_t dir = -1;             // last step direction 0..7, -1 none
    int32_t hours = 0;            // hours into the current step or pause
    double secs = 0;              // seconds towards the next fixed-world decision
    int32_t steps = 0;            // steps since the last rest
    int32_t road_hours = 0;       // hours on the current round (adventurers)
    int32_t road_limit = 0;       // hours the round may last
    int32_t work_rounds = 0;      // terrain works done (civilians)
    Str talk, talk2;              // the placing quest's two texts (local maps)
    std::vector<int32_t> conds;   // conditions it suffers from (a quest's party to treat)
    pt_t pt;                      // cell (generated world, local maps)
    pt_t px;                      // pixel position (fixed world)
    pt_t src;                     // home cell
    pt_t goal{-1, -1};            // terrain work cell
    pt_t next_step{-1, -1};       // next step's cell
    std::vector<pt_t> path;       // pixel path (fixed world)
    double path_pos = 0;          // position on the path
    int32_t goal_site = 0;        // site heading for or staying at (0 none)
    std::vector<int32_t> visited; // sites visited on the current round
    enc_spec_t enc;               // monster or animal groups
    std::vector<wld_npc_t> npcs;  // persons of civilians and adventurers
    bool units_built = false;     // fill_units ran

    // The player's travel state (the slot's "my_pty_adv.txt").
    std::vector<pt_t> route;      // cells still to walk
    int32_t prog = 0;             // progress along the route's next step
    pt_t route_from{-1, -1};      // the step's start cell
    pt_t route_to{-1, -1};        // the route's end cell

    // Fill units: builds the groups or persons once, from the seed.
    void fill_units();
    // Size: monster groups (1, 2, 5, 6), persons (3, 4) or the player's members (7).
    int32_t size() const;
    // Flipped: the picture is mirrored.
    bool flipped() const;
    // Cell: the cell (generated world) or the pixel position's cell (fixed world).
    pt_t cell() const;
    // Friendly: civilians, adventurers and a quest's party.
    bool is_friendly() const { return tp == wpt_civ || tp == wpt_adv || tp == wpt_qst; }
    // Member image: the picture key of member i.
    Str member_img(int32_t i) const;
};

// Player's world party: the one record of the player's party on the world map.
wld_pty_t& plyr_wld_pty();

using wld_pty_list_t = std::vector<std::unique_ptr<wld_pty_t>>;
// World parties; local parties (the current local map).
wld_pty_list_t& wld_ptys();
wld_pty_list_t& loc_ptys();
// Next world id ("next_wld_pty_id"), next local id.
extern int32_t wld_pty_next_id;
extern int32_t loc_pty_next_id;
// Generated-world bookkeeping: ids created since their type's rewrite, ids deleted since, the deleted
// ids met per type 1..4 while reading, the dirty types (bits 1..4), and the creating switch.
extern std::vector<int32_t> wld_pty_news;
extern std::vector<int32_t> wld_pty_dels;
extern std::vector<int32_t> wld_pty_type_dels[5];
extern uint32_t wld_pty_dirty_types;
extern bool wld_pty_creating;
// Local parties that left the map or were beaten.
extern std::vector<int32_t> loc_pty_gone;
// Kept place row: a row of the generated world's places file whose party did not load (its kind's
// file was damaged and set aside); written again as read, so that one file set aside takes no rows
// of another with it.
struct wld_pty_kept_row_t {
    int32_t id = 0;       // the party's id
    pt_t pt;              // its cell
    uint32_t states = 0;  // its states
    int32_t dir = -1, act = 0, sub_act = 0;
};
extern std::vector<wld_pty_kept_row_t> wld_pty_kept_rows;

// World party hooks: the services above the world folder; each empty default is named beside it.
struct wld_pty_hooks_t {
    // Person: a person record of a class, skill and level (empty: the bare record, named by class).
    // filled by story/npcs_bind.cpp
    std::function<wld_npc_t(int32_t cls, int32_t skl, int32_t lv)> person;
    // Quest running: the quest is still running (empty: true).
    // filled by story/story_bind.cpp
    std::function<bool(int32_t qst)> qst_running;
    // Person icon: a person's portrait link at a size (empty: the person's name).
    // filled by story/npcs_bind.cpp
    std::function<Str(const wld_npc_t& p, int32_t size)> person_icon;
};
wld_pty_hooks_t& wld_pty_hooks();

// World party new: a new world party at a cell (the pixel cell's corner in the fixed world).
wld_pty_t* wld_pty_new(pt_t cell, int32_t tp, int32_t flags, int32_t npc_cls, int32_t npc_skl, int32_t npc_cnt);
// Local party new: a new party of the local map.
wld_pty_t* loc_pty_new(pt_t cell, int32_t tp, int32_t flags, int32_t npc_cls, int32_t npc_skl, int32_t npc_cnt);
// Find by id: the party or null.
wld_pty_t* wld_pty_find(int32_t id);
wld_pty_t* loc_pty_find(int32_t id);
// Remove: taken out of its list and deleted, with the bookkeeping of deleted ids.
void wld_pty_remove(wld_pty_t* p);
void loc_pty_remove(wld_pty_t* p);
// Clear the lists (the local ids start at 1 again).
void wld_ptys_clear();
void loc_ptys_clear();
// Reset for a new game: bookkeeping emptied, next id 1, nothing dirty.
void wld_ptys_reset();

// Pick alternative: alternative (index mod n) of a text of n alternatives.
Str pick_alt_by_index(const Str& text, int32_t index, char16_t sep);
// Members text: the encounter text (1, 2, 5, 6) or the persons' icons (3, 4).
Str wld_pty_members_text(const wld_pty_t& p);
// Description: the tooltip; empty for a party without id other than the player's.
Str wld_pty_desc(const wld_pty_t& p);

// Population: tops up the parties of a kind to the area per party at a percentage.
void wld_ptys_populate(int32_t tp, int32_t cells_per, int32_t pct);
// Start: a new game's population; daily: the clock's daily step.
void wld_ptys_start();
void wld_ptys_daily();
// Local-map parties: the monsters of a new local map from its points.
void loc_ptys_fill(const std::vector<pt_t>& pts);

// Files: the world parties of a slot folder (fixed world "wld_ptys.txt", generated "wlds/1_ptys_*").
bool wld_ptys_save(const Str& folder);
bool wld_ptys_load(const Str& folder);
// World parties rows problem: why a generated world's file of parties by kind (or of their
// places, `places`) is no whole file of its writer ("" when it is): every row after the column
// line scans whole, as its reader would otherwise drop that party without a word.
Str wld_ptys_rows_problem(const Str& path, bool places);
// Local map section "[ptys]" of a local map's document text.
void loc_ptys_write(Str& doc);
void loc_ptys_read(const std::vector<Str>& section);
