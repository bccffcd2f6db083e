// Calculator phases of armour and the defences: the armour summary, armour class with its touch
// and flat-footed forms, the saves, the further defences and the neighbour bonuses.
#include "units/u_stat_calc.h"

#include "units/unit.h"

void u_stat_calc_t::ph_amr_sum() {}

void u_stat_calc_t::ph_ac() {}

void u_stat_calc_t::ph_saves() {}

void u_stat_calc_t::ph_def_5_7() {}

void u_stat_calc_t::ph_pos_saves() {}
