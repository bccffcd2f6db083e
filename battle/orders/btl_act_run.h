// Running one battle order: the single entry every order of the battle comes through, the steps
// from the target check to the follow-ups, and the cool-down counters of actions.
#pragma once

#include <cstdint>

class act_t;
class unit_t;
struct btl_order_t;

// Battle run order: runs the unit's order; true when the action went through.
bool btl_run_order(unit_t& u, const btl_order_t& o);
// Song bind units: songs 1083 and 1084 hold the living units of their area that they may target,
// nearest first, as many as the singer may hold (at least one); the list replaces the last one.
void song_bind_units(unit_t& a, const btl_order_t& o);
// Simple action: the order's id is one of the simple actions without targets.
bool act_is_simple(int32_t id);

// Action has cool-down: "cd" 2 or more, subject to the spell and maneuver house rules.
bool act_has_cd(const act_t& a);
// Unit action cool-down left: rounds before the unit can use the action again (0 usable).
int32_t u_act_cd_left(const unit_t& u, const act_t& a);
// Unit action cool-down start: the action's cool-down starts.
void u_act_cd_start(unit_t& u, const act_t& a);
// Unit action cool-down tick: one of the unit's turns begins.
void u_act_cd_tick(unit_t& u);
// Unit action cool-down init: the counters at battle start (10, 0, 10, 0).
void u_act_cd_init(unit_t& u);
