// Calculator phases: spell resistance, attack and damage modifiers, difficulty and side modifiers,
// conditions 1283 and 1284, initiative and speed.
#include "units/u_stat_calc.h"

#include "units/unit.h"

void u_stat_calc_t::ph_sr() {}

void u_stat_calc_t::ph_atk_dmg() {}

void u_stat_calc_t::ph_diff() {}

void u_stat_calc_t::ph_side() {}

void u_stat_calc_t::ph_1283() {}

void u_stat_calc_t::ph_init() {}

void u_stat_calc_t::ph_spd() {}
