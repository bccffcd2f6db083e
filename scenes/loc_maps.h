// Site levels and fields behind the local-map scene: the seams of their questions and fights, the
// files under "locs/" and the field's deleted parties.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "base/geom.h"
#include "base/str.h"

class itm2_t;
class loc_map_t;
struct wld_pty_t;
struct wsite_t;

// Local map hooks: the boxes, fights and choices of the local maps; each empty default runs the
// real box or fight.
struct loc_maps_hooks_t {
    // Confirm: a yes/no question (empty: the standard confirmation box).
    // seam: its empty default is what the game runs, read through loc_maps_confirm; tests answer it
    std::function<bool(const Str& text)> confirm;
    // Level choice: the chosen value of the lines, 0 or below when cancelled (empty: the choice list).
    // seam: its empty default is what the game runs, read through loc_maps_pick_level; tests answer it
    std::function<int32_t(const std::vector<Str>& lines, const std::vector<int32_t>& values)> pick_level;
    // Level fight: the site-level monster encounter of a kind at a level; true when won (empty:
    // site_lyr_mon_enc).
    // seam: its empty default is what the game runs, read through loc_maps_lyr_fight; tests replace the
    // battle
    std::function<bool(wsite_t& s, int32_t kind, int32_t level)> lyr_fight;
    // Skill menu: the chosen option of the menu items under a title at a screen rectangle, 0 for none (empty:
    // the popup menu).
    // seam: its empty default is what the game runs, read through loc_maps_skill_menu; tests answer it
    std::function<int32_t(const Str& title, const std::vector<Str>& texts, const std::vector<int32_t>& values,
                          const std::vector<int32_t>& disabled, const rect_t& at)>
        skill_menu;
    // World scene shown after leaving a local map (empty: activate_world_scene).
    // seam: its empty default is what the game runs, read through loc_maps_show_world; tests keep their
    // scene
    std::function<void()> show_world;
    // World quest here: a world quest lies at the party's world cell (empty: none does).
    // filled by story/gen_quests_bind.cpp
    std::function<bool()> gen_quest_here;
    // World quest map: the quest at the party's cell builds the field map (empty: nothing).
    // filled by story/gen_quests_bind.cpp
    std::function<void(loc_map_t& map)> gen_quest_fill_loc_map;
    // World quest drop: the quest at the party's cell is given up (empty: nothing).
    // filled by story/gen_quests_bind.cpp
    std::function<void()> gen_quest_drop;
    // World quest marker tip: the texts of the markers on a world cell, each followed by "<hr>"
    // (empty: none).
    // filled by story/gen_quests_bind.cpp
    std::function<Str(pt_t cell)> gen_quest_marker_tip;
};
// Local map hooks: the one set.
loc_maps_hooks_t& loc_maps_hooks();
// Local map boxes, fights and choices: each asks the seam when a test set it, else runs the real
// one. Confirm: the standard confirmation box. Pick level: the choice list under a title; false
// when it was cancelled, else got is the chosen value (a seam's answer is taken as it is). Level
// fight: site_lyr_mon_enc. Skill menu: the popup menu (loc_trap.cpp). Show world:
// activate_world_scene.
bool loc_maps_confirm(const Str& text);
bool loc_maps_pick_level(const Str& title, const std::vector<Str>& lines, const std::vector<int32_t>& values,
                         int32_t& got);
bool loc_maps_lyr_fight(wsite_t& s, int32_t kind, int32_t level);
int32_t loc_maps_skill_menu(const Str& title, const std::vector<Str>& texts, const std::vector<int32_t>& values,
                            const std::vector<int32_t>& disabled, const rect_t& at);
void loc_maps_show_world();

// Deleted local parties of the current field ("ptys_del").
std::vector<int32_t>& loc_ptys_del();
// Field id of a world cell: world id x 100000000 + y x 10000 + x.
int64_t loc_fld_id(int32_t world, pt_t cell);
// Field seed: field id + world seed in unsigned 32 bits.
uint32_t loc_fld_seed(int64_t fld);
// Cell rectangle: a cell's screen rectangle, from the party marker (one cell) and the party's cell.
rect_t loc_cell_scr_rect(pt_t cell);

// Level file path: "<slot>locs/<world>_<site>_<level>.txt".
Str loc_lvl_path(const Str& slot, int32_t site, int32_t level);
// Old level file path: "<slot>sites/<n>.txt" of slots up to version 36.
Str loc_lvl_old_path(const Str& slot, int32_t site, int32_t level);
// Field file path: "<slot>locs/fld_<id>.txt".
Str loc_fld_path(const Str& slot, int64_t fld);
// Level read: a site level's file from the current slot; false when missing or unreadable.
bool loc_lvl_read(loc_map_t& map, int32_t site, int32_t level);
// Field text: the field file's text of the current field.
Str loc_fld_text();
// Field read text: "ptys_del", the party states and the explored grid from a field file's text.
void loc_fld_read_text(const Str& text);
// Field read: the current field's file from the current slot, when there is one.
void loc_fld_read();
// Trap DC: the search DC of a hidden trap at a cell from the party's cell (the cell's seeded draw).
int32_t loc_trap_dc(pt_t cell);
// Trap mark: a field cell's trap mark (found, disarmed, triggered, hidden; else its tile), 0 off the map.
int32_t loc_trap_mark(pt_t cell);
// Trap item: the random trap of the party's level that a field cell holds this month.
itm2_t loc_trap_item(pt_t cell);
// Curable: a local party suffers from a condition that a cure ends.
bool loc_pty_curable(const wld_pty_t& p);
// Speech bubble: a text over a local party, in a colour and font; flags add animation bits.
void loc_speech_bubble(const Str& text, const wld_pty_t& p, uint32_t colour, int32_t font, uint32_t flags);
// Use-skill counter: attempts of the skill menu since its last success (not saved).
extern int32_t loc_skl_ctr;
// Local maps bind: fills the hooks of the world, the start, the save routine and the game variables.
void loc_maps_bind();
