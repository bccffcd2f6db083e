// World parties on the move: their hourly steps in the generated world and pixel paths in the
// fixed world, wandering, pauses, the adventurers' and civilians' rounds, fights between parties,
// meetings with the player's party, battles against them and the escape after a flight.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "base/str.h"
#include "world/wld_pty.h"

// World direction: a step and the directions in order of likeness (itself first, opposite last).
struct wld_dir_t {
    int32_t dx = 0, dy = 0;
    std::array<int32_t, 8> sim{};
};
// World direction by index; outside 0..7 the row of 0.
const wld_dir_t& wld_dir(int32_t i);

// Meeting answers.
inline constexpr int32_t meet_none = 0, meet_greeted = 1, meet_left = 6;

// World party move hooks; each empty default is named beside it.
struct wld_move_hooks_t {
    // Ask: the attack-or-not box with two buttons and their tips; true to attack.
    // seam: empty calls z_cfm2_box, read through wld_move_ask; replaced by WldMoveTest
    std::function<bool(const Str& text, const Str& yes, const Str& yes_tip, const Str& no, const Str& no_tip)> ask;
    // Greet: a message box with one button.
    // seam: empty calls wld_greet_box, read through wld_move_greet; replaced by WldMoveTest, WldScene
    std::function<void(const Str& text, const Str& button)> greet;
    // Fight: the battle against a party's encounter on the world or the local map; its result.
    // seam: empty calls btl_run_local or btl_run, read through wld_move_fight; replaced by WldMoveTest
    std::function<int32_t(const wld_pty_t& p, bool local)> fight;
    // Flee: the world-map flight at an enemy level; 4 escaped.
    // seam: empty calls flee_world, read through wld_move_flee; replaced by WldMoveTest
    std::function<int32_t(int32_t lv)> flee;
    // Battle animation over the player's party marker.
    // seam: empty calls ani_play_imgs, read through wld_move_ani; replaced by WldMoveTest, for it runs frames
    std::function<void(const Str& ani)> battle_ani;
    // Jobs told of a beaten party (empty: nothing).
    // filled by story/job_prog_bind.cpp
    std::function<void(const wld_pty_t& p)> pty_beaten;
    // Local escape: the player's party steps away from a party's cell on a local map after a
    // flight (empty: it stays).
    // filled by scenes/loc_maps.cpp
    std::function<void(pt_t from)> loc_escape;
    // Token slide: the player's token slides a step from a cell to its neighbour while frames are
    // drawn, with smooth movement on (empty: it stands on the new cell at once).
    // filled by scenes/scenes_bind.cpp
    std::function<void(pt_t from, pt_t to)> token_slide;
};
wld_move_hooks_t& wld_move_hooks();
// World party move hooks' readers: the seam when a test set it, else the service beside it.
bool wld_move_ask(const Str& text, const Str& yes, const Str& yes_tip, const Str& no, const Str& no_tip);  // z_cfm2_box
void wld_move_greet(const Str& text, const Str& button);  // wld_greet_box
int32_t wld_move_fight(const wld_pty_t& p, bool local);   // btl_run_local or btl_run
int32_t wld_move_flee(int32_t lv);                        // flee_world
void wld_move_ani(const Str& ani);                        // ani_play_imgs over the party's marker

// In the world scene (not on a local map): battles run on the world map.
bool wld_on_world_map();

// Moving: not at home and not staying at a site; working: at terrain or site work.
bool wld_pty_is_moving(const wld_pty_t& p);
bool wld_pty_is_working(const wld_pty_t& p);
// Set cell: the facing follows the step, then the cell.
void wld_pty_set_cell(wld_pty_t& p, pt_t cell);
// Wander: the next cell of a wandering step; false when none passes.
bool wld_pty_wander(wld_pty_t& p, pt_t& out);
// Toward: the open neighbour nearest to a target; from itself when none.
pt_t wld_pty_toward(pt_t from, pt_t target);
// Pace: pauses, their ends and the step onto the next cell.
void wld_pty_pace(wld_pty_t& p);
// Step: one hour of a party.
void wld_pty_step(wld_pty_t& p);
// Hourly: every party always active or near the player steps.
void wld_ptys_hourly();
// Update: the fights of the hour and the meetings on the player's cell.
void wld_ptys_update();
// Time step hour: the generated world's hour of the parties (the player's step, the others, the fights).
void wld_ptys_hour(bool in_world_scene);

// Greet box: the meeting's message box with one button.
void wld_greet_box(const Str& text, const Str& button);
// Meet a party; a list in turn (the first answer stops the time and the list).
int32_t wld_pty_meet(wld_pty_t& p);
int32_t wld_ptys_meet_list(const std::vector<wld_pty_t*>& list);
// Battle: the fight against a party with its reward adjustments; the result.
int32_t wld_pty_battle(wld_pty_t& p);
// Escape: the player's party steps onto a free neighbour cell; false when none.
bool wld_pty_escape();

// Fixed world: the path points a party earns in that many seconds on the ground under it.
double wld_px_steps(const wld_pty_t& p, double secs);
// Fixed world: a party's pixel movement by seconds; the meetings within 32 pixels.
void wld_pty_move_px(wld_pty_t& p, double secs);
void wld_ptys_meet_px();
// Speed: the lowest speed of the members.
int32_t wld_pty_speed(const wld_pty_t& p);

// Warm up: the parties at home near a cell make eight hours of steps.
void wld_ptys_warm_up(pt_t cell);
// Quest parties: one monster of a quest; a quest's band of monsters around a cell.
wld_pty_t* wld_pty_spawn_quest_one(int32_t qst, int32_t mon, pt_t cell);
bool wld_ptys_spawn_quest(int32_t qst, int32_t n, pt_t cell);
// Job parties: a job's boss at a cell; a job's count of monster parties around a cell (fewer
// when fewer wild cells lie 4 to 16 cells away); each carries the job id.
wld_pty_t* wld_pty_spawn_boss(int32_t job, int32_t mon, pt_t cell);
int32_t wld_pty_spawn_kills(int32_t job, int32_t n, pt_t cell);
// Wild cell at a distance from a cell; false when none.
bool wld_find_wild_cell_at_dist(pt_t cell, int32_t min, int32_t max, pt_t& out);

// Local maps: a step of every local party; the parties the player sees now (a meeting's answer,
// or whether new monsters were seen).
void loc_ptys_step();
int32_t loc_ptys_notice();
