// Auras and effects in progress: the lists of effects that auras and songs spread over the units
// around their source, kept in step with the battlefield, ticked at each turn's start and turned
// into statistics bonuses; their texts; and the turn effects of powers 297 and 316.
#pragma once

#include <cstdint>

#include "base/str.h"
#include "rules/dmg.h"
#include "units/record/u_unit.h"

// Aura of a unit for the displays: the power and its radius in cells.
struct u_aura_t {
    int32_t id = 0;   // aura power id
    int32_t rad = 0;  // radius in cells
};

// The fixed id lists of the aura rules.
namespace btl_aura {
// Condition auras: powers whose condition radiates (the group of power 1081, in its order).
inline constexpr int32_t cond_aura_ids[] = {1086, 1082, 1085, 1084, 1083, 1559, 1560, 1561};
// Music effects that outlast their aura.
inline constexpr int32_t mus_ids[] = {1082, 1084, 1083, 1561};
}  // namespace btl_aura

// Battle auras refresh: every standing unit's effects list rebuilt from the auras in reach; a
// unit whose list changed is recalculated.
void btl_auras_refresh();
// Aura spread: the source's aura power reaches the units within its Chebyshev radius.
void aura_spread(unit_t& src, int32_t id);
// Aura spread 2: the source's condition aura reaches the units within the action's range
// (Euclidean), carrying value.
void aura_spread2(unit_t& src, int32_t id, int32_t value);
// Aura radius: the reach in cells of a unit's aura power.
int32_t aura_radius(const unit_t& u, int32_t id);
// Aura is good: the aura helps the units of its source's side.
bool aura_is_good(int32_t id);
// Unit aura of: the unit's own aura for the displays; false without one.
bool u_aura_of(const unit_t& u, u_aura_t& out);
// Music duration default: "_mus_dur_def" read once (5 when missing, 0 when negative).
int32_t mus_dur_def();
// Aura values reset: the kept power values and "_mus_dur_def" are read again on next use.
void aura_vals_reset();

// Unit effect tick: the start-of-turn tick of the unit's effects in progress.
void u_eff_tick(unit_t& u);
// Unit effect statistics modifiers: the attack and damage bonuses of the effects, with their
// lines written to the attack and damage texts.
void u_eff_stat_mods(const unit_t& u, int32_t& atk, int32_t& dmg, Str& atk_txt, Str& dmg_txt);

// Unit has effect: an entry of the id is in the unit's list.
bool u_has_eff(const unit_t& u, int32_t id);
// Unit effect source: the source of that entry, or null.
const unit_t* u_eff_source(const unit_t& u, int32_t id);
// Unit effect source or default: the source, or the shared blank unit.
const unit_t& u_eff_source_or_default(const unit_t& u, int32_t id);
// Unit effect entry: the entry of the id, or an empty one.
u_eff_t u_eff_entry(const unit_t& u, int32_t id);
// Effect refresh if aura: a refresh when the condition is that of a condition aura.
void eff_refresh_if_aura(const unit_t& u, int32_t cond);

// Aura indicator text: the mark-up of one effect for the unit bars.
Str aura_ind_text(const u_eff_t& e);
// Condition end message: "s_ends"/"s_end" (ended by itself) or "s_dismisses"/"s_dismiss", then
// the word space and the condition's name.
Str cond_end_msg(int32_t cond, bool plural, bool ended);

// Turn effect of a fall (power 297): the fallen unit frightens the units next to it.
void turn_eff_fall(unit_t& u);
// Turn effect of a swarm (power 316): the unit's swarm attacks every unit within 4.
void turn_eff_swarm(unit_t& u);
// Simple grapple end: order 423 ends the unit's condition.
void simple_grap_end(unit_t& u, int32_t cond);
// Simple condition end: order 424 dismisses the unit's condition.
void simple_cond_end(unit_t& u, int32_t cond);

// Effect damage value: a plain amount (negative heals) applied from the source.
void eff_dmg_value(unit_t* src, unit_t& t, int32_t value, int32_t flags);
// Damage deal one term from the source through the damage application.
void eff_dmg_deal1(unit_t* src, unit_t& t, const dmg_term_t& term, int32_t flags);

// Battle aura bind: the round loop, movement, calculator and query hooks of the effects filled.
void btl_aura_bind();
