// Statistic queries of a unit that other rules share: ability-based difficulties, the low-ability
// adjustment and the fixed-damage multiplier.
#pragma once

#include <cstdint>

class unit_t;

// Unit ability difficulty class: base + the ability's modifier + level / 2 + the low-ability
// adjustment when the ability is not the unit's best.
int32_t u_abi_dc(const unit_t& u, int32_t abi, int32_t base);
// Unit low-ability adjustment of an ability (outside 0..5: strength); flag for armour class.
int32_t u_low_abi_adj(const unit_t& u, int32_t abi, bool flag);
// Unit fixed-damage multiplier: 1 + level / 10 under "hr_fix_dmg_10", else 1; 1 for no unit.
int32_t u_fix_dmg_mult(const unit_t* u);
