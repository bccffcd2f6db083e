// Hit points set directly, with the fall and revive steps of a running battle.
#pragma once

#include <cstdint>

#include "units/unit.h"

// Unit change hit points: the hit points set, held to 0..maximum; a unit at 0 or fewer that gets
// hit points back is revived by src, a standing one brought to 0 falls; returns the maximum.
int32_t u_change_hp(unit_t& u, int32_t hp, unit_t* src);
