// Item prices and weights: what an item costs in gold and what it weighs, the price of its effects,
// and the added costs of enhancement, masterwork, bow kinds and materials.
#pragma once

#include <cstdint>

#include "rules/fixed_ids.h"

class itm_t;
class itm2_t;

// Template of the tool roll that masterwork turns into a fixed-price item.
inline constexpr int32_t itm_id_mw_flask = fid::itm_tpl_m_lock_roll;

// Item-effect average price: the mean price of one random effect for a template at an enhancement
// (0 when the template takes none).
double ie_avg_price(int32_t tmpl_id, int32_t enh);
// Item-effect random price: n random effects, x 1.5 from two on.
double ie_rnd_price(int32_t tmpl_id, int32_t enh, int32_t n);
// Item-effect price: one effect of a template at an enhancement (doubled for a double weapon).
double ie_price(const itm_t& tp, int32_t e, int32_t enh);
// Enhancement price: e² x 1000, x 2 for weapons, x 2 again for double weapons, / 50 for ammunition.
double enh_price(const itm_t& tp, int32_t enh);
// Masterwork cost: ammunition 6, weapons 300 (double weapons 600), anything else 150.
int32_t mw_cost(const itm_t& tp);
// Composite bow cost: 300 without enhancement, else 500 x enh².
double bow_cs_cost(int32_t enh);
// Caster bow cost: twice the composite bow cost.
double bow_mg_cost(int32_t enh);
// Material cost: the price a material adds to a template.
int32_t mat_cost(int32_t tmpl_id, int32_t mat);
// Enhancement and material cost: mat_cost plus a quarter of the enhancement price, rounded down.
int32_t enh_mat_cost(int32_t tmpl_id, int32_t enh, int32_t mat);
