// Damage against a unit: the roll of a damage list into one result, resistances and reductions,
// the expected damage, hit-point changes with temporary hit points, and the thin entry points
// around the battle rules' damage application.
#pragma once

#include <cstdint>
#include <functional>

#include "rules/dmg.h"

class unit_t;

// Damage result: what one damage list does to one target.
struct dmg_res_t {
    int32_t raw = 0;       // sum of the rolled amounts before resistance
    int32_t apart = 0;     // rolled amount of the last term reported apart
    int32_t amount = 0;    // final amount; negative heals
    int32_t absorbed = 0;  // taken away by reductions and absorbing conditions
    int32_t types = 0;     // damage-type bits of the groups whose final amount is not 0
    int32_t flags = 0;     // union of the terms' flags, plus 0x400 for a full percentage term

    bool operator==(const dmg_res_t&) const = default;
};

// Unit energy kind resistances: sets resistance to types 11..13 by creature kind; returns the
// unit's creature flags.
uint32_t u_energy_kind_res(unit_t& u);
// Unit temporary hit points from condition: tmp_hp becomes condition 15's value (0 without it).
void u_temp_hp_from_cond(unit_t& u);
// Unit temporary hit points condition sync: condition 15 takes tmp_hp, or ends when none is left.
void u_temp_hp_cond_sync(unit_t& u);
