// The spell and scaling questions asked about one unit: its spells of a class, school or ring,
// whether a power is already within its reach, and a power's damage grown for it.
#pragma once

#include <cstdint>
#include <vector>

#include "base/dice.h"
#include "rules/dmg.h"

class Pwr;
class unit_t;

// Unit spell filter: spl_filter over the unit's action list.
std::vector<int32_t> u_spl_filter(const unit_t& u, int32_t c, int32_t r);
// Unit knows spell of: one of the unit's spells has that school and level.
bool u_knows_spl_of(const unit_t& u, int32_t school, int32_t lv);
// Unit knows top ring spell: for a class of the casting kind (1 arcane, 2 divine, 3 any caster,
// other any class), the unit knows a spell of the highest ring the class reaches.
bool u_knows_top_ring_spl(const unit_t& u, int32_t kind);
// Power beyond unit: no divine class of the unit reaches the power's casting level yet.
bool pwr_beyond_unit(const unit_t& u, const Pwr& p);
// Power class only: the unit can use the power through class c and through no other listed class.
bool pwr_cls_only(const unit_t& u, const Pwr& p, int32_t c);
// Damage term scale for a unit: by its caster level (spells) or level, plus its damage bonuses.
void dmg_term_scale_u(dmg_term_t& t, const Pwr& p, const unit_t& u);
// Damage terms scale for a unit: every term whose count is not negative.
void dmg_terms_scale_u(dmg_vec_t& list, const Pwr& p, const unit_t& u);
// Dice scale for a unit: plain dice as a damage term of power pwr scaled for the unit.
dice_plus_t dice_scale_u(const unit_t& u, const dice_plus_t& d, int32_t pwr);
