// Hit points set directly, with the fall and revive steps of a running battle.
#pragma once

#include <cstdint>

#include "units/record/u_unit.h"

// No character died: set to 1 by the battle runner when a battle starts, 0 once a built character
// (unit kind 2) falls.
extern int32_t no_pc_died;

// Unit change hit points: the hit points set, held to 0..maximum; a unit at 0 or fewer that gets
// hit points back is revived by src, a standing one brought to 0 falls; returns the maximum.
int32_t u_change_hp(unit_t& u, int32_t hp, unit_t* src);
