// Calculator phases: resistances, immunities, item values and hit points.
#include "units/u_stat_calc.h"

#include "units/unit.h"

void u_stat_calc_t::ph_res_imm() {}

void u_stat_calc_t::ph_hp() {}
