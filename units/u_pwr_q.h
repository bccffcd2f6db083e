// Power queries for a unit: what a power is worth to one unit (values, targets, caster level),
// whether the unit can use it now, the choice lists of powers 1617 and 1618, the actions of an
// action-bar group and what the player picks before using an action.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "base/str.h"
#include "units/u_pwrs.h"

class Pwr;
class act_t;
class unit_t;

// Unit power query hooks: battle rules and dialogs of later subsystems; an empty hook gives the
// answer named beside it.
struct u_pwr_q_hooks_t {
    // Effect source: the unit whose effect in progress on u has that id (empty: none).
    std::function<const unit_t*(const unit_t& u, int32_t eff)> eff_src;
};
// Unit power query hooks: the one set.
u_pwr_q_hooks_t& u_pwr_q_hooks();

// ---- Values of a unit's power ----

// Unit power count value: times taken x the power's v; 0 when never taken.
int32_t u_pwr_cnt_val(const unit_t& u, int32_t id);
// Unit power value by level: for a power taken several times its count value (class-5 level for
// 348 under "hr_bbn_dr"), else v x level (v > 1) or level / -v (v < 0).
int32_t u_pwr_v_by_lv(const unit_t& u, const Pwr& p);
// Unit compare power 1566: the count value of 1566 of the source of the unit's effect eff.
int32_t u_cmp_pwr1566(const unit_t& u, int32_t eff);
