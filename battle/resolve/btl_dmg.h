// Damage and healing applied to a unit in or out of battle: absorbing conditions, shared pain,
// the battle difficulty, nonlethal damage, the log lines, once-per-battle healing, hurt reactions,
// and the battle scene's part (floaters, the fall, the statistics).
#pragma once

#include <cstdint>
#include <functional>

#include "units/combat/u_dmg.h"

class unit_t;

// Battle damage hooks: services of the scene, the statistics and the unit rules; an empty one gives
// the answer named beside it.
struct btl_dmg_hooks_t {
    // Hit-point floaters: the scene shows the record's change over the unit (empty: nothing).
    // filled by battle_ui/combat_feedback_bind.cpp
    std::function<void(unit_t& u, const dmg_res_t& r)> hp_floaters;
    // Statistics damage: the damage counted for the held source and kind, with whether it felled
    // the unit (empty: nothing).
    // filled by battle_ui/btl_stats.cpp
    std::function<void(unit_t& u, const dmg_res_t& r, bool killed)> stats_dmg;
};
// Battle damage hooks: the one set.
btl_dmg_hooks_t& btl_dmg_hooks();

// Shared-pain guard: on while the second half of shared pain runs, so it goes one hop only.
extern bool btl_share_guard;

// Battle apply damage: the whole application of a record to the unit (the damage hook's service).
void btl_apply_dmg(unit_t& t, const dmg_res_t& res);
// Condition absorb: the held condition takes its share of positive damage; its name is shown and
// logged, or it ends silently when its pool is used up.
void cond_absorb(unit_t& t, dmg_res_t& r, int32_t cond);
// Damage type bits of the energy kinds: fire, cold, lightning, acid.
inline constexpr uint32_t dmg_energy_bits = 0xF0u;
