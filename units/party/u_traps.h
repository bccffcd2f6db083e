// Traps going off: the level figures, the run over the party members in reach and one attack or
// save of a trap on one unit, with its log lines, sounds and damage.
#pragma once

#include <cstdint>
#include <vector>

#include "base/geom.h"
#include "base/str.h"

class itm_t;
class itm2_t;
class unit_t;

// Trap attacks at most: a broken "atks" count is cut to this many attacks on one target.
inline constexpr int32_t trap_max_atks = 100;

// Trap attack value of level L: 10 + L/2 + L/8 + 2 x (L/5).
int32_t trap_atk_val(int32_t L);
// Trap save DC of level L: 15 + L/2 + L/5 + L/8.
int32_t trap_save_dc(int32_t L);
// Trap base damage of level L: (L/5 + 3) x L + 2 x (L/5) + 10.
int32_t trap_dmg(int32_t L);
// Trap attack count: "atks" drawn (n > 0: n; -1: 1; -n: 1..n; 0: none), cut to trap_max_atks.
int32_t trap_atk_count(int32_t atks);
// Trap effect type: the lowest type bit of the first damage term (0 without terms, -1 without a bit).
int32_t trap_fx_type(const itm_t& t);
// Trap effect name: "_dt_" and the effect type's key, a picture below "effects/".
Str trap_fx_name(const itm_t& t);

// Trap fire: the trap goes off at a level against the units in reach (an effect at pos); out of
// reach, it reaches nobody. True when it is spent ("rst" is not 2).
bool trap_fire(const itm2_t& trap, int32_t level, const std::vector<unit_t*>& units, const rect_t& pos,
               bool out_of_reach);
// Trap hit unit: one attack or save of trap t with attack value a, save DC d and base damage c on
// a unit, the target index halving the damage for later targets; a fallen unit is skipped. The
// damage share in percent (0: no damage).
int32_t trap_hit_unit(const itm_t& t, int32_t a, int32_t d, int32_t c, unit_t& u, int32_t index);
