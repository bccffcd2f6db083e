// Whether a unit can use an action now: the one gate that the round loop, the order check, the
// AI, the markers and the screens ask, in battle and outside it; with the full-attack and bow
// tests that the same callers use, and the equipment tests behind them.
#pragma once

#include <cstdint>

class Pwr;
class unit_t;

// Unit can use action: whether the unit may use the action id now.
bool u_can_use_act(const unit_t& u, int32_t id);
// Unit casting ability ok: a class of the unit that lists the spell has the casting ability score
// for its level.
bool u_cast_abi_ok(const unit_t& u, const Pwr& s);
// Bow ready: a bow in hand and arrows among the carried items; never in a changed form.
bool bow_ready(const unit_t& u);
// Unit full attack: the order of the action id with its flags gets the extra attacks of a full
// attack.
bool u_full_atk(const unit_t& u, int32_t id, uint32_t flags);

// Equipment tests of the rules.
// Unit defence ready: armed and aware for the class-38 defence.
bool u_def_ready(const unit_t& u);
// Equipment no guard: neither the body armour of kind 4 nor a shield of kind 2 in the off hand.
bool eqp_no_guard(const unit_t& u);
// Unit wears metal: metal body armour or a metal shield in the off hand.
bool u_wears_metal(const unit_t& u);
// Unit light pierce: a one-handed piercing melee weapon in hand and no shield in the off hand.
bool u_light_pierce(const unit_t& u);
// Unit free kit: no worn-equipment flag, load at most 1, no shield in hand outside a form.
bool u_free_kit(const unit_t& u);
// Unit spell only by class: the unit can cast the spell through that class and no other.
bool u_spl_only_by_cls(const unit_t& u, const Pwr& s, int32_t cls);
