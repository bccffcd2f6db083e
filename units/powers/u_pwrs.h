// The rules around a unit's powers part: ability changes, power-group upgrades, the feat order,
// uses per day, and the calls into later subsystems that the powers part makes.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>

#include "units/record/u_unit.h"

class Pwr;

// Unit powers hooks: services of later subsystems; empty ones give the answer named beside each.
struct u_pwrs_hooks_t {
    // Unit can use action now (empty: every action is usable).
    // filled by battle/loop/battle_bind.cpp
    std::function<bool(const unit_t& u, int32_t id)> u_can_use_act;
    // Free spell slots of a spell's level, summed over the casting classes that have it (empty: 0).
    // filled by sheets/spl_slots.cpp
    std::function<int32_t(const unit_t& u, const Pwr& spl)> free_spls;
    // Spend free spell slot: uses one slot of the spell's level, first class that has one
    // (empty: nothing).
    // filled by sheets/spl_slots.cpp
    std::function<void(unit_t& u, const Pwr& spl)> spend_free_spl;
    // Unit spell day uses: the daily count of the unit's prepared spell (empty: 0).
    // filled by sheets/spl_slots.cpp
    std::function<int32_t(const unit_t& u, int32_t id)> u_spl_day_uses;
    // Item effect value: the value of an item effect record (empty: item_effect's val; a seam).
    // seam: its empty default is what the game runs, read through u_pwrs_itm_eff_val; tests set it
    std::function<int32_t(int32_t ie)> itm_eff_val;
    // Unit power level and uses: (uses left, uses per day) of a power for the unit (empty:
    // u_pwr_lv_uses).
    // seam: its empty default is what the game runs, read through u_pwrs_lv_uses; tests set it
    std::function<std::pair<int32_t, int32_t>(const unit_t& u, int32_t id)> pwr_lv_uses;
};
// Unit powers hooks: the one set.
u_pwrs_hooks_t& u_pwrs_hooks();
// Power level and uses of a unit: u_pwr_lv_uses, or the seam's answer when a test set it.
std::pair<int32_t, int32_t> u_pwrs_lv_uses(const unit_t& u, int32_t id);
// Item effect value of a record: item_effect's val, or the seam's answer when a test set it.
int32_t u_pwrs_itm_eff_val(int32_t ie);

// Power ability change: a power of handler 4 adds sign x v to the unit's ability scores.
void pwr_abi_change(unit_t& u, const Pwr& p, int32_t sign);
// Power group replace: true when the unit already holds a better power of the power's chain
// (do not add); an earlier one is removed.
bool pwr_grp_replace(unit_t& u, const Pwr& p);
// Power order less: a stands before b in "_pwrs_pc_feats" (ids not listed count as -1).
bool pwr_order_less(int32_t a, int32_t b);
// Unit power day uses: the uses per day of a power for the unit.
int32_t u_pwr_day_uses(const unit_t& u, int32_t id);
// Unit power race ok: the power counts daily uses for the unit.
bool u_pwr_race_ok(const unit_t& u, const Pwr& p);
// Unit power cached values reset: drops the values read once (tests).
void u_pwr_day_uses_reset();
