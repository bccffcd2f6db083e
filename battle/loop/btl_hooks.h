// The battle hook set: the battle scene's operations, and the services of battle parts that the
// round loop calls but that live elsewhere or come later. Every empty hook gives the plain
// answer named beside it, so a battle runs headless and in tests.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "base/geom.h"
#include "base/str.h"
#include "units/record/u_unit.h"

// Battle hooks: scene operations, AI, orders, effects, areas, light, statistics and floaters.
struct btl_hooks_t {
    // Scene on command: a UI message code with zero arguments to the current scene (empty: nothing).
    // filled by battle_ui/battle_ui_bind.cpp
    std::function<void(int32_t code)> on_cmd;
    // Scene on action start: the unit's turn starts (empty: nothing).
    // filled by battle_ui/battle_ui_bind.cpp
    std::function<void(unit_t& u)> on_act_start;
    // Scene show unit info: the unit's state shown (empty: nothing).
    // filled by battle_ui/battle_ui_bind.cpp
    std::function<void(unit_t& u)> show_unit_info;
    // Scene add unit animation: the unit fell (empty: nothing).
    // filled by battle_ui/combat_feedback_bind.cpp
    std::function<void(unit_t& u)> add_unit_ani;
    // Scene player turn: waits for the player's orders for one step (empty: the AI plays the step).
    // filled by battle_ui/btl_orders.cpp and menus/arn_trace.cpp
    std::function<void(unit_t& u)> player_turn;
    // Scene step begin: a step starts, with the AI decision (empty: nothing).
    // filled by battle_ui/battle_ui_bind.cpp
    std::function<void(unit_t& u, bool ai)> step_begin;
    // Scene step end (empty: nothing).
    // filled by battle_ui/battle_ui_bind.cpp
    std::function<void(unit_t& u)> step_end;
    // Scene clear notice: the unit's turn ended (empty: nothing).
    // filled by battle_ui/battle_ui_bind.cpp
    std::function<void(unit_t& u)> clear_notice;
    // Scene focus unit: the current and the next unit (empty: nothing).
    // filled by battle_ui/battle_ui_bind.cpp
    std::function<void(unit_t* cur, unit_t* next)> focus_unit;
    // Scene rebuild units: the turn order changed (empty: nothing).
    // filled by battle_ui/battle_ui_bind.cpp
    std::function<void()> rebuild_units;
    // Battle scene current: the battle scene is the current scene (empty: false, headless).
    // filled by battle_ui/battle_ui_bind.cpp
    std::function<bool()> scene_current;
    // Quit requested: the program is quitting (empty: app_quit_requested).
    // seam: empty in the game, read through btl_quit_asked; tests replace it
    std::function<bool()> quit_requested;
    // Round limit: a round count that ends a battle with code 1 (empty: none; only headless runs
    // set it, against a stalemate).
    // seam: empty in the game, read through btl_round_cap; tests replace it
    std::function<int32_t()> round_limit;

    // AI take turn: the battle AI queues orders for the unit.
    // seam: empty calls ai_take_turn, read through btl_ai_turn; replaced by BtlLoopTest, BtlSimTest, BtlRunnerTest, btl_trace
    std::function<void(unit_t& u)> ai_take_turn;
    // Battle run order: runs one order; true when it went through (empty: only the wait and
    // end-turn orders run, every other is refused).
    // seam: empty calls btl_run_order, read through btl_order_run; replaced by BtlLoopTest, BtlPwrUse, BtlSimTest, BtlRunnerTest, btl_trace
    // (the arena trace of menus/arn_trace.cpp wraps it)
    std::function<bool(unit_t& u, const btl_order_t& o)> btl_run_order;
    // Unit can use action: the unit may use the action now.
    // seam: empty calls u_can_use_act, read through btl_act_usable; replaced by BtlLoopTest, BtlRunnerTest
    std::function<bool(const unit_t& u, int32_t act)> u_can_use_act;

    // Area turn tick: the lasting areas of the unit age.
    // seam: empty calls area_turn_tick, read through btl_area_tick; replaced by BtlLoopTest
    std::function<void(unit_t& u)> area_turn_tick;
    // Battlefield objects round tick.
    // seam: empty calls bfo_round_tick, read through btl_bfo_tick; replaced by BtlLoopTest
    std::function<void()> bfo_round_tick;
    // Pass grid: the battle's own line-of-fire node grid built (true) or freed.
    // seam: empty calls bf_build_pass_grid and bf_free_pass_grid, read through btl_pass_grid; replaced by summ_trace
    std::function<void(bool build)> pass_grid;
    // Light initialise: light and vision of the whole battlefield.
    // seam: empty calls btl_light_start at the set level, read through btl_light_init; replaced by summ_trace
    std::function<void()> light_init;
    // Light free: the light and vision grids freed.
    // seam: empty calls btl_light_end, read through btl_light_free; replaced by summ_trace
    std::function<void()> light_free;
    // Seen by player: the player sees the cell.
    // seam: empty calls btl_seen_by_player, read through btl_player_sees; replaced by BtlScene, BtlAni
    std::function<bool(pt_t cell)> seen_by_player;
    // Light level: the battlefield light level.
    // seam: empty reads btl_lit().lvl, read through btl_lit_lvl; replaced by BtlLoopTest
    std::function<int32_t()> lit_lvl;

    // Statistics begin: a battle's statistics start (empty: nothing).
    // filled by battle_ui/btl_stats.cpp
    std::function<void()> stats_begin;
    // Statistics turn: a turn counted (empty: nothing).
    // filled by battle_ui/btl_stats.cpp
    std::function<void(unit_t& u)> stats_turn;
    // Statistics end: the statistics end with the result (empty: nothing).
    // filled by battle_ui/btl_stats.cpp
    std::function<void(int32_t result)> stats_end;
    // Float text: a text floated over the unit with colour and flags (empty: nothing).
    // filled by battle_ui/combat_feedback_bind.cpp
    std::function<void(unit_t& u, const Str& text, uint32_t colour, int32_t flags)> float_txt;
    // Message over a unit: the text floated over the unit and logged as a coloured line with the
    // log flags (empty: nothing).
    // filled by battle_ui/combat_feedback_bind.cpp
    std::function<void(unit_t& u, const Str& text, uint32_t colour, int32_t flags)> msg_u;
    // Action feedback: the action's sound and, while the battle scene is shown, its animation on
    // the unit's cell (empty: the sound alone).
    // filled by battle_ui/combat_feedback_bind.cpp
    std::function<void(unit_t& u, int32_t act)> act_feedback;
};
// Battle hooks: the one set.
btl_hooks_t& btl_hooks();
// The seams' readers: the real service, or the seam's answer when a test set it.
// Act usable: u_can_use_act.
bool btl_act_usable(const unit_t& u, int32_t act);
// Area tick: area_turn_tick, the unit's lasting areas act and age.
void btl_area_tick(unit_t& u);
// Player sees: btl_seen_by_player.
bool btl_player_sees(pt_t cell);
// Light level: the battlefield's, btl_lit().lvl.
int32_t btl_lit_lvl();
// Read in battle/loop/btl_loop.cpp:
// Quit asked: app_quit_requested.
bool btl_quit_asked();
// Round cap: the round count that ends a battle with code 1; INT32_MAX (none) in the game.
int32_t btl_round_cap();
// AI turn: ai_take_turn, the battle AI queues the unit's orders.
void btl_ai_turn(unit_t& u);
// Order run: btl_run_order; true when the order went through.
bool btl_order_run(unit_t& u, const btl_order_t& o);
// Field-object tick: bfo_round_tick.
void btl_bfo_tick();
// Pass grid: bf_build_pass_grid, or bf_free_pass_grid.
void btl_pass_grid(bool build);
// Light initialise: btl_light_start at the set level.
void btl_light_init();
// Light free: btl_light_end.
void btl_light_free();
