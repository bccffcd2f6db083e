// Resolving an action against one unit: the preliminary and main rolls with the player's miss
// bonus, miss chance, spell resistance, deflection and catching of missiles, the hit itself and
// its bookkeeping for the follow-ups, damage shields, the other outcome kinds, and a single attack
// made outside any action.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>

#include "battle/resolve/btl_roll.h"
#include "rules/dmg.h"
#include "units/combat/u_atk_record.h"

class act_t;
class do_act_t;
class unit_t;
struct act_outcome_t;
struct btl_order_t;

// The roll flag bits (rf_*) are atk_roll's (battle/resolve/btl_roll.h).

// Resolution hooks: the special rules by id, maneuvers, statistics and the battle scene; an empty
// hook gives the answer named beside it.
struct res_hooks_t {
    // Special outcome: the action's own rule on a hit unit, maneuvers included.
    // seam: empty calls act_special_outcome, read through res_special; replaced by ResUnit
    std::function<void(do_act_t& c, atk_info_t& r, unit_t& t, const roll_res_t& res)> special_outcome;
    // After hit: the action's own rule after its damage and conditions (empty: nothing).
    // norule: the hit's resolution reads it; no rule says what fills it
    std::function<void(do_act_t& c, atk_info_t& r, unit_t& t, const roll_res_t& res)> after_hit;
    // Maneuver greater: the actor has the greater feat of the order's maneuver.
    // seam: empty calls u_mnv_greater, read through res_mnv_greater; replaced by ResUnit
    std::function<bool(const unit_t& a, int32_t act)> mnv_greater;
    // Melee responses: the target's other responses to a melee hit by a (empty: nothing).
    // norule: no rule says what fills it; the game runs the empty default
    std::function<void(unit_t& t, unit_t& a)> melee_resp;
    // Statistics attack: one attack recorded with its result (empty: nothing).
    // filled by battle_ui/btl_stats.cpp
    std::function<void(unit_t& a, unit_t& t, const btl_order_t& o, const roll_res_t& res)> stats_atk;
    // Announces hit: the action names itself over each unit it hits (empty: false).
    // norule: no rule says what fills it; the game runs the empty default
    std::function<bool(int32_t act)> announces_hit;
    // Damage shields: the two packed dice codes of the unit's shields (empty: the "v" of powers
    // 3710 and 3711 when the unit has them).
    // seam: empty in the game, read through res_dmg_shields; tests replace it
    std::function<std::pair<int32_t, int32_t>(const unit_t& t)> dmg_shields;
    // Alternative deflection requirement (power 1307): the unit meets the power's own requirement (empty: true).
    // norule: the deflection reads it; no rule says what the requirement is
    std::function<bool(const unit_t& t)> deflect_alt_req;
};
// Resolution hooks: the one set.
res_hooks_t& res_hooks();
// The seams' readers: the real service, or the seam's answer when a test set it.
// Special: act_special_outcome, the action's own rule on a hit unit.
void res_special(do_act_t& c, atk_info_t& r, unit_t& t, const roll_res_t& res);
// Maneuver greater: u_mnv_greater, the actor has the greater feat of the maneuver.
bool res_mnv_greater(const unit_t& a, int32_t act);
// Damage shields: the "v" of powers 3710 and 3711 when the unit has them.
std::pair<int32_t, int32_t> res_dmg_shields(const unit_t& t);

// Player miss accumulator: the d20 bonus side 0 has earned by missing; only a rolled hit of side 0
// resets it, so it outlives battles.
extern int32_t plyr_miss_acc;
// Player miss reset: the accumulator back to 0 (a replay starts from it).
void plyr_miss_reset();
// Knock-down flag: the last main roll knocked its target down (the statistics read it).
extern bool btl_knock_down;

// Forced attack slot: the slot a returned missile is thrown from (-1 none); the attack lists
// read it through the attack hooks.
extern int32_t btl_forced_slot;
// Forced slot scope: the slot set while a returned missile flies, the old value put back after.
class forced_slot_scope_t {
public:
    explicit forced_slot_scope_t(int32_t slot) : old_(btl_forced_slot) { btl_forced_slot = slot; }
    ~forced_slot_scope_t() { btl_forced_slot = old_; }
    forced_slot_scope_t(const forced_slot_scope_t&) = delete;
    forced_slot_scope_t& operator=(const forced_slot_scope_t&) = delete;

private:
    int32_t old_;  // slot before
};

// Touch criticals: a weapon-damage action whose touch attack comes first ("pre_vs" 8), so the
// touch roll's critical doubles the damage.
bool act_touch_crits(const act_t& a);
// Action can critical: a weapon attack that may score a critical hit, or a touch attack whose
// critical doubles the damage.
bool act_can_crit(const act_t& a);

// Act roll: the main or preliminary roll of kind k (2, 3, 4 saving throws) with bonus b against
// value v, threat range w and roll flags; the miss bonus of side 0 kept.
roll_res_t act_roll(do_act_t& c, int32_t k, int32_t b, int32_t v, int32_t w, int32_t flags);
// Act pre-check: the preliminary roll; true when it ends the handling of the unit. pre gets the
// roll result (flags 0 when there was none).
bool act_pre_check(do_act_t& c, const atk_info_t& r, unit_t& t, int32_t v, roll_res_t& pre);
// Act miss chance: the record's miss chance rolled; true when it struck.
bool act_miss_chance(do_act_t& c, const atk_info_t& r, unit_t& t);
// Act spell resisted: the spell resistance check; true when it held.
bool act_spell_resisted(do_act_t& c, unit_t& t);
// Act deflect: the target deflects or catches the attack; true when negated.
bool act_deflect(do_act_t& c, const atk_info_t& r, unit_t& t);
// Act damage shields: the target's shields strike back at the actor of a melee hit.
void act_dmg_shields(do_act_t& c, unit_t& t);

// Act apply unit: everything one unit outcome does.
void act_apply_unit(do_act_t& c, atk_info_t& r, const act_outcome_t& o);
// Act apply other: a cell, fallen unit, area or empty cell outcome.
void act_apply_other(do_act_t& c, atk_info_t& r, const act_outcome_t& o);

// Battle show miss: the miss sound and text over a unit the player sees.
void btl_show_miss(unit_t& u);
// Battle show resisted: the same for a resisted spell.
void btl_show_resisted(unit_t& u);

// Unit simple attack: one attack of a with one damage term, attack kind k against defence kind d
// and roll flags f, outside any action.
void u_simple_atk(unit_t& a, unit_t& t, const dmg_term_t& d, int32_t k, int32_t def, int32_t f);
