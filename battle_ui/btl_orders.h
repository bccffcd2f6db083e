// Player orders: the wait for a player's decision, planning orders from the hovered cell, the
// selected action, confirming, and the two scene hooks around every executed order.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "base/geom.h"
#include "base/str.h"
#include "units/record/u_unit.h"

struct ui_msg_t;

// What the orders need of the battle scene, where tests stand in for it; each empty one calls the
// scene's own.
struct btl_ord_scene_t {
    // One frame of the nested loop.
    // seam: empty calls btl_scene_run_frame, read through btl_ord_run_frame; replaced by BtlOrders,
    // BtlSceneOrders, ActBar
    std::function<void()> run_frame;
    // The unit shown in the party panel.
    // seam: empty calls main_ui_show_unit, read through btl_ord_show_unit; replaced by BtlOrders
    std::function<void(const unit_t& u)> show_in_panel;
    // Brings the cell into view.
    // seam: empty calls btl_scene_view_cell, read through btl_ord_view_cell; replaced by btl_try
    std::function<void(pt_t cell)> view_cell;
    // The scene waits before a computer's order.
    // seam: empty calls btl_scene_order_wait, read through btl_ord_wait; replaced by BtlOrders, btl_try
    std::function<void(int32_t ms)> wait;
    // Until no blocking animation is left.
    // seam: empty calls btl_wait_blocking, read through btl_ord_wait_anis; replaced by btl_try
    std::function<void()> wait_anis;
    // Battle actions menu.
    // seam: empty calls btl_actions_menu, read through btl_ord_actions_menu; replaced by BtlOrders
    std::function<void(unit_t& u, pt_t at)> actions_menu;
    // Asks an order's argument; false: cancelled.
    // seam: empty calls btl_ord_arg_prompt, read through btl_ord_arg_ask; replaced by BtlOrders
    std::function<bool(unit_t& u, int32_t id, intptr_t& arg)> arg_prompt;
    // filled by world/world_bind.cpp
    std::function<bool(unit_t& u, int32_t id)> materials_ok;      // spell-material check of the adventure; a refusal shows its notice (empty: true)
    // Switches the mode; its new state.
    // seam: empty switches the unit's power, read through btl_ord_toggle; replaced by BtlOrders
    std::function<bool(unit_t& u, int32_t id)> toggle_mode;
    // The lunge animation starts.
    // seam: empty calls btl_lunge, read through btl_ord_lunge; replaced by BtlOrders
    std::function<void(unit_t& u, const btl_order_t& o)> lunge;
    // A text floats over the unit.
    // seam: empty calls btl_float_txt, read through btl_ord_float; replaced by BtlOrders
    std::function<void(const Str& t, const unit_t& u, uint32_t colour, uint32_t flags)> float_text;
};
// Battle order scene hooks: the one set.
btl_ord_scene_t& btl_ord_scene();
// The order scene's readers: each runs the scene's own service named on its seam, or the seam
// when a test set it.
void btl_ord_run_frame();
void btl_ord_show_unit(const unit_t& u);
void btl_ord_view_cell(pt_t cell);
void btl_ord_wait(int32_t ms);
void btl_ord_wait_anis();
void btl_ord_actions_menu(unit_t& u, pt_t at);
bool btl_ord_arg_ask(unit_t& u, int32_t id, intptr_t& arg);
// Order toggle: the unit's kind-2 power switched; its new state.
bool btl_ord_toggle(unit_t& u, int32_t id);
void btl_ord_lunge(unit_t& u, const btl_order_t& o);
void btl_ord_float(const Str& t, const unit_t& u, uint32_t colour, uint32_t flags);

// Planning state of the player's orders.
struct btl_plan_t {
    int32_t sel_act = 0;             // `btl_sel_act`: the selected action, 0 none
    intptr_t sel_arg = 0;            // `btl_sel_arg`: its argument
    std::vector<pt_t> mov_cells;     // movement cells of the current unit
    std::vector<pt_t> path_cells;    // planned path
    std::vector<pt_t> rng_cells;     // cells in range of the selected action
    std::vector<pt_t> aoe_cells;     // area of the planned action
    std::vector<btl_order_t> orders; // planned orders
    unit_t* hover_u = nullptr;       // `btl_hover_u`: the hovered unit
    Str hover_text;                  // `btl_hover_text`
    bool input_off = true;           // `btl_input_off`
    bool alt_shown = false;          // the scene's Alt preview flag
    int32_t cursor = 0;              // cursor kind (5..22)
    pt_t last_hover{-1, -1};         // last planned cell (forgotten: none)
};
// Battle plan: the one planning state of the battle scene.
btl_plan_t& btl_plan();

// Cursor kinds.
inline constexpr int32_t cur_move = 5, cur_step = 6, cur_fly = 7, cur_own = 10;
inline constexpr int32_t cur_melee = 11, cur_ranged = 15, cur_other = 19;

// Player turn: waits for one decision of the unit.
void btl_player_turn(unit_t& u);
// On hover changed: plans orders for the hovered cell.
void btl_plan_hover(pt_t cell);
// Select action: from the action bar or a menu; the result of an immediate commit, else false.
bool btl_select_act(int32_t id, intptr_t arg);
// Cancel selection.
void btl_cancel_sel();
// Commit orders: the planned orders go to the current unit's queue; false when refused.
bool btl_commit_orders();
// Bar pick: a mode power toggles, anything else is selected.
bool btl_bar_pick(int32_t id, intptr_t arg);
// Toggle mode: the current unit's mode of a kind-2 power; false for other ids.
bool btl_toggle_mode(int32_t id);
// Cursor kind for the action from the unit's cell (where it will stand) to the hovered cell.
int32_t btl_cursor_kind(const unit_t& u, int32_t id, pt_t cell);
// Map click: left release commits, right release cancels or opens the menu; true when handled.
bool btl_map_click(const ui_msg_t& m);
// Announce action: before an executed order.
void btl_announce_act(unit_t& u, const btl_order_t& o);
// After action: after an executed order.
void btl_after_act(unit_t& u, const btl_order_t& o);
// Battle orders bind: the round loop's player turn and the order scene hooks.
void btl_orders_bind();
