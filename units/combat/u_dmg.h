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

// Damage group: the summed terms of one exact set of damage types, as the reductions see it.
struct dmg_grp_t {
    int32_t amount = 0;    // summed rolls, then the final value
    int32_t absorbed = 0;  // taken away by the reductions
    uint32_t types = 0;    // damage-type bits shared by the group's terms
};

// Result flag: a percentage term took the full hundred percent.
inline constexpr int32_t dmg_res_full_pct = 0x400;

// Globals of one damage application, set and cleared around it by the entry points below.
extern unit_t* dmg_src_u;       // damage source unit (null: none)
extern int32_t dmg_src_kind;    // damage source kind
extern bool dmg_skip_stats;     // damage statistics skipped
extern bool dmg_bounce_on;      // bounced damage: the log line uses "dmg_log2"
extern int32_t dmg_rd_pierce;   // damage reduction piercing of the current attack (battle rules)

// Damage hooks: the battle rules' damage application; an empty one gives the plain answer.
struct u_dmg_hooks_t {
    // Apply damage: the result applied to the unit (empty: absorbing conditions 1495 and 1494
    // for fire, cold, lightning and acid, then the hit points changed with temporary ones).
    // filled by battle/loop/battle_bind.cpp
    std::function<void(unit_t& u, const dmg_res_t& res)> apply;
};
// Unit damage hooks: the one set.
u_dmg_hooks_t& u_dmg_hooks();

// Damage roll: every term rolled, grouped by exact types, resisted and reduced into out.
void dmg_roll(dmg_res_t& out, const dmg_vec_t& list, const unit_t& target);
// Damage expected: the mean of the lowest and highest outcomes after resistance and reductions.
double dmg_expected(const dmg_vec_t& list, const unit_t& target);
// Damage passes damage reduction: the target's powers let damage of these types through.
bool dmg_dr_pass(uint32_t types, const unit_t& target);
// Damage reduce by damage reduction: the physical and the kind reductions of the target.
void dmg_reduce_dr(const unit_t& target, dmg_grp_t& grp);
// Damage reduce by energy resistance: fire, cold, lightning and acid groups only.
void dmg_reduce_energy(const unit_t& target, dmg_grp_t& grp);
// Damage absorbing condition: the held condition takes its share of the result.
void dmg_absorb_cond(unit_t& target, dmg_res_t& res, int32_t cond);

// Unit energy kind resistances: sets resistance to types 11..13 by creature kind; returns the
// unit's creature flags.
uint32_t u_energy_kind_res(unit_t& u);
// Unit temporary hit points from condition: tmp_hp becomes condition 15's value (0 without it).
void u_temp_hp_from_cond(unit_t& u);
// Unit temporary hit points condition sync: condition 15 takes tmp_hp, or ends when none is left.
void u_temp_hp_cond_sync(unit_t& u);

// Unit apply damage: the battle rules' damage application (see u_dmg_hooks_t::apply).
void u_apply_dmg(unit_t& target, const dmg_res_t& res);
// Unit apply damage by: the list rolled against the target and applied from source and kind.
void u_apply_dmg_by(unit_t* src, unit_t& target, const dmg_vec_t& list, int32_t kind);
// Damage deal one: u_apply_dmg_by with a one-term list.
void dmg_deal1(unit_t* src, unit_t& target, const dmg_term_t& term, int32_t kind);
// Damage bounce: the term dealt back from source to a standing target, logged as bounced;
// 1 when dealt, 0 when the target has no hit points.
int32_t dmg_bounce(unit_t& target, unit_t* src, const dmg_term_t& term);
// Unit apply damage with source: a ready result applied with the source globals set.
void u_apply_dmg_src(unit_t* src, unit_t& target, const dmg_res_t& res, int32_t kind);
// Unit apply damage term: a one-term list rolled and applied without a source.
void u_apply_dmg_term(unit_t& target, const dmg_term_t& term);
// Unit apply damage without statistics: applied with the statistics skipped.
void u_apply_dmg_nostat(unit_t& target, const dmg_res_t& res);
// Unit heal: n hit points given back through the damage application.
void u_heal(unit_t& target, int32_t n);

// Half keeping one: halves toward zero, a non-zero value never becoming 0.
void half_keep1(int32_t& v);
// Percent keeping sign: scales by a percentage, a non-zero value never becoming 0.
void pct_keep_sign(int32_t& v, int32_t pct);
