// The round loop: battle set-up, the rounds and turns until a result is set, delays, falls and
// revivals, attack stances, the end test and the clean-up. The state is btl_st(); the scene, the
// AI and the services of other battle parts come in through btl_hooks().
#pragma once

#include <cstdint>
#include <vector>

#include "base/str.h"
#include "maps/tmap.h"
#include "units/record/u_unit.h"

class act_t;

// Battle result codes.
namespace btl_res {
inline constexpr int32_t running = 0;  // the battle runs
inline constexpr int32_t left = 1;     // the scene was left or the program quits
inline constexpr int32_t won = 2;      // the enemy side no longer stands
inline constexpr int32_t lost = 3;     // the player's side no longer stands, or conceded
inline constexpr int32_t fled = 4;     // the party fled, someone still stands
inline constexpr int32_t fled_lost = 5;  // the party fled, nobody survived the pursuit
}  // namespace btl_res

// Battle order ids the loop itself knows.
inline constexpr int32_t ord_wait = 6;      // wait: delay the turn
inline constexpr int32_t ord_end_turn = 10;  // end the turn

// Turn flag bit: the unit delayed its turn this round.
inline constexpr int32_t tf_delayed = 0x4;

// Battle set-up: sides, initiative, companions, deployment, battle records, light.
void btl_setup(const std::vector<unit_t*>& party, const std::vector<unit_t*>& enemy, base_tmap_t* map);
// Run battle: rounds and turns until a result is set or quitting is requested; the result code.
int32_t run_battle();
// Battle clean-up: hand slots, grids, areas, summons and the orders freed.
void btl_cleanup();
// Battle is over: a result is set or quitting was requested.
bool btl_is_over();

// Battle turn begin: the start of one of the unit's turns.
void btl_turn_begin(unit_t& u);
// Battle turn end: the end of one of the unit's turns.
void btl_turn_end(unit_t& u);
// Battle next unit: the turn passes to the next unit of the turn order.
void btl_next_unit();
// Battle can delay: the unit has not delayed this round and is not last in the turn order.
bool btl_can_delay(const unit_t& u);
// Battle delay turn: the unit moves to the end of the initiative order; false when refused.
bool btl_delay_turn(unit_t& u);
// Battle run queued: the unit's queued orders run in order, then the queue is emptied.
void btl_run_queued(unit_t& u);

// Battle unit fell: the unit's hit points dropped from above 0 to 0.
void btl_u_fell(unit_t& u);
// Battle unit revived: the unit at 0 hit points was brought back by another (may be null).
void btl_u_revived(unit_t& u, unit_t* by);
// Battle check end: result 3 when the player's side no longer stands, else 2 for the enemy's.
void btl_check_end();

// Unit AI controlled: the battle AI plays the unit now.
bool u_ai_controlled(const unit_t& u);
// Unit damage value: a damage record of only an amount and a damage-type mask applied.
void u_dmg_value(unit_t& u, int32_t amount, uint32_t mask);
// Condition give: the condition applied with flag 8 added, from src to tgt.
void cond_give(int32_t id, unit_t* src, unit_t& tgt, int32_t dur, int32_t flags, int32_t value);
// Condition give self: cond_give with the target as its own source.
void cond_give_self(int32_t id, unit_t& u, int32_t dur, int32_t flags, int32_t value);
// Battle unit name: the unit's display name for log lines.
Str btl_u_name(const unit_t& u);

// Action is attack roll: attack kind 1, 2, 3, 4 or 6.
bool act_is_atk_roll(const act_t& a);
// Action is melee: range kind 1, attack kind 1, or id 92.
bool act_is_melee(const act_t& a);
// Stance roll modifier: the attack stance's modifier for an order, its condition through cond.
int32_t stance_roll_mod(const unit_t& u, int32_t pwr, uint32_t order_flags, int32_t& cond);
// Stance condition: the stance's condition applied to the unit before an order runs.
void stance_cond(unit_t& u, int32_t pwr);
