// Battle animations: the state the battle scene draws besides its units (the moving current-unit
// mark, the scene's view and waits), and the animations of actions, deaths, hit-point changes,
// lunges and move steps. Everything is an object of the animation manager; without a scene
// (headless runs, tests) waits are instant and nothing needs drawing.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "base/geom.h"
#include "base/str.h"

class act_t;
class itm2_t;
class unit_t;
struct atk_info_t;
struct btl_order_t;
struct dmg_res_t;

// Battle animation record: what the scene reads and the services it gives. An empty service gives
// the answer named beside it.
struct btl_ani_t {
    // Cell rectangle: the screen rectangle of a cell; false when outside the viewport.
    // seam: empty calls btl_scene_cell_rect, read through btl_ani_cell_rect; replaced by BtlAni, BtlFb
    std::function<bool(pt_t cell, rect_t& out)> cell_rect;
    // View cell: the view follows the cell.
    // seam: empty calls btl_scene_view_cell, read through btl_ani_view_cell; replaced by BtlFb, btl_try
    std::function<void(pt_t cell)> view_cell;
    // Wait: runs frames for that many milliseconds.
    // seam: empty calls btl_scene_wait_ms, read through btl_ani_wait_ms; replaced by BtlAni, BtlFb, btl_try
    std::function<void(int32_t ms)> wait_ms;
    // Wait blocking: runs frames until no blocking animation is left.
    // seam: empty calls btl_scene_wait_blocking, read through btl_wait_blocking; replaced by btl_try
    std::function<void()> wait_blocking;
    // Sound: plays a sound by name (empty: the sound player).
    // seam: its empty default is what the game runs, read through btl_ani_sound; tests set it
    std::function<void(const Str& name)> sound;
    // Image exists: a picture of that name exists (empty: the texture store).
    // seam: its empty default is what the game runs, read through btl_ani_pic_exists; tests set it
    std::function<bool(const Str& name)> image_exists;
    // Add text: a floating text handed on (empty: the animation manager's text animation).
    // seam: its empty default is what the game runs, read through btl_ani_add_text; tests set it
    std::function<void(const Str& text, pt_t pt, uint32_t colour, int32_t flags)> add_text;

    pt_t mark_pt{-1, -1};       // moving current-unit mark: its pixel point
    int32_t mark_sz = 0;        // its size, 0 while no move runs
    pt_t cur_mark{-1, -1};      // current-unit mark override while the unit glides (-1: none)
    const unit_t* unseen = nullptr;  // the unit whose last step started out of the player's sight
};
// Battle animation record: the one record.
btl_ani_t& btl_ani();
// Animation cell rectangle: btl_scene_cell_rect, or the record's seam when a test set it.
bool btl_ani_cell_rect(pt_t cell, rect_t& out);
// Animation wait: btl_scene_wait_ms, or the record's seam when a test set it.
void btl_ani_wait_ms(int32_t ms);
// Animation view cell: btl_scene_view_cell, or the record's seam when a test set it.
void btl_ani_view_cell(pt_t cell);
// Animation picture exists: the texture store has the picture, or the record's seam's answer.
bool btl_ani_pic_exists(const Str& name);
// Animation add text: the animation manager's floating text, or the record's seam when a test set it.
void btl_ani_add_text(const Str& text, pt_t pt, uint32_t colour, int32_t flags);

// The battle scene's side of the animations; while the scene is not on screen nothing is in view
// and nothing waits.
// Battle scene cell rectangle: the screen rectangle of a cell; false outside the view.
bool btl_scene_cell_rect(pt_t c, rect_t& out);
// Battle scene view cell: the view follows the cell.
void btl_scene_view_cell(pt_t c);
// Battle scene clear notice: the notice overlay cleared.
void btl_scene_clear_notice();
// Battle scene wait: runs frames for that many milliseconds (none while the pause setting is 0).
void btl_scene_wait_ms(int32_t ms);
// Battle scene wait blocking: runs frames until no blocking animation is left.
void btl_scene_wait_blocking();

// Battle animation sound: a sound by name through the sound player, or the record's seam.
void btl_ani_sound(const Str& name);
// Battle wait blocking: runs frames until the blocking animations are done (btl_scene_wait_blocking),
// or the record's seam when a test set it.
void btl_wait_blocking();
// Blocking: the animation flag the battle waits for (missiles, action effects).
inline constexpr uint32_t btl_ani_blocking = 0x1;

// Hit-point change flags.
inline constexpr int32_t hpf_crit = 0x100000;
inline constexpr int32_t hpf_sneak = 0x200000;
inline constexpr int32_t hpf_prc = 0x400000;
inline constexpr int32_t hpf_max = 0x800000;
inline constexpr int32_t hpf_ch = 0x1000000;
inline constexpr int32_t hpf_blunt = 0x2000000;

// Hit-point floater text: the text and colour for a change record (healing when amount < 0).
Str hp_floater_text(const dmg_res_t& r, uint32_t& colour);
// Hit-point floaters: the sound, the floating text, and with "act_ani" blood and a flash.
void hp_floaters(unit_t& u, const dmg_res_t& r);
// Add unit animation: the fallen unit tinted black under "effects/death" for 0.5 s.
void add_unit_ani(unit_t& u);

// Effect picture of an action for a unit ("" when none applies).
Str act_fx_pic(const act_t& a, const unit_t* u);
// Missile picture of an action, with an optional item.
Str act_missile_pic(const act_t& a, const itm2_t* itm);
// Missile picture of an action thrown or shot with a weapon of a group (0: no item).
Str act_missile_pic_grp(const act_t& a, int32_t wpn_grp);

// Battle missile: a blocking missile from the centre of the unit's cells to the target cell.
void btl_missile(const unit_t& u, pt_t cell, const Str& pic);
// Battle missile of an item: the action's missile picture (with the item) to a cell.
void btl_missile_itm(const unit_t& u, const act_t& a, const itm2_t* itm, pt_t cell);
// Battle missile of an order: the order's action's missile picture to the order's cell.
void btl_missile_order(const unit_t& u, const btl_order_t& o);
// Battle effect: the action's effect picture from one rectangle to another.
void btl_fx(const unit_t& u, const act_t& a, const rect_t& from, const rect_t& to, int32_t scale);
// Battle cell effect: an image animation of the picture on the cell while logging is on.
void btl_cell_fx(const Str& pic, pt_t cell);
// Unit action feedback: the action's sound (its own, else one by its kind and damage type) and,
// while the battle scene shows the unit's cell and "act_ani" is on, its effect picture there.
void u_act_feedback(unit_t& u, int32_t act);
// Action animation outside battle: the power's effect picture over the unit where the main
// interface's unit panel shows it (item use between battles); nothing while "act_ani" is off.
// Named apart from the "act_ani" option it reads.
void act_ani_out_btl(unit_t& u, int32_t pwr);
// Play action animation: missiles, sounds and effect pictures of one action.
void play_act_ani(unit_t& u, const btl_order_t& o, const atk_info_t& r, const std::vector<pt_t>& cells);
// Animation timed steps: an animation of `steps` steps of `step_ms` milliseconds each, timed by
// the frame clock. Before each frame `show` gets the number of steps done by then (1 to steps);
// the frames go on until the last step's time is over, and `show` gets the last step in the end.
// A slow frame skips steps rather than stretching the animation, and a wait that runs no frame
// (no scene on screen) still ends after `steps` calls.
void ani_timed_steps(int32_t steps, int32_t step_ms, const std::function<void(int32_t done)>& show,
                     const std::function<void(int32_t ms)>& wait);
// Battle focus move: the current-unit mark travels from one unit to the other, over the point
// animation's time for the distance (0.1 ms a pixel) times the animation speed divisor.
void btl_focus_move(const unit_t* from, const unit_t* to);
// Animation step in pixels: the step of a sliding token or unit for an animation speed level
// and a tile size (at least 1).
int32_t ani_step_px(int32_t lv, int32_t t);
// Battle step move: the glide of one move step; true when the unit's cell is seen.
bool btl_step_move(unit_t& u, pt_t to, int32_t flags);
// Battle lunge: a melee attacker leans half a cell towards the order's cell.
void btl_lunge(unit_t& u, const btl_order_t& o);
