// Powers whose effect no data can express, keyed by id: lights and darkness on a cell, banishing,
// dispels, restorations, raising the fallen, teleports, summoning, clearing and burning webs,
// detecting auras; their preview values (does the power apply, and against what number) and the
// preview's verb.
#pragma once

#include <cstdint>
#include <functional>

#include "base/geom.h"
#include "base/str.h"
#include "battle/orders/btl_act_ctx.h"

class unit_t;
struct eff_area_t;

// Special power hooks: services of other battle parts; an empty hook gives the answer beside it.
struct spec_hooks_t {
    // Maneuver outcome: the maneuver moves handle a unit outcome first; true when handled.
    // seam: empty calls mnv_spec_outcome, read through spec_mnv_outcome; replaced by SpecOutcomes
    std::function<bool(do_act_t& c, int32_t flag, unit_t& a, const act_outcome_t& o)> mnv_outcome;
    // Summon at: the summoning power's creatures called onto the cell.
    // seam: empty calls summon_at, read through spec_summon_at; replaced by SpecOutcomes
    std::function<void(unit_t& a, int32_t pwr, pt_t cell)> summon_at;
    // Animate dead: new creatures raised from the fallen unit.
    // seam: empty calls animate_dead, read through spec_animate_dead; replaced by SpecOutcomes
    std::function<void(unit_t& a, unit_t& fallen, int32_t pwr)> animate_dead;
};
// Special power hooks: the one set.
spec_hooks_t& spec_hooks();
// The seams' readers: the real service, or the seam's answer when a test set it.
// Maneuver outcome: mnv_spec_outcome on the outcome's unit (which is set); true when handled.
bool spec_mnv_outcome(do_act_t& c, int32_t flag, unit_t& a, const act_outcome_t& o);
// Summon at: summon_at, the power's creatures called onto the cell.
void spec_summon_at(unit_t& a, int32_t pwr, pt_t cell);
// Animate dead: animate_dead, new creatures raised from the fallen unit.
void spec_animate_dead(unit_t& a, unit_t& fallen, int32_t pwr);

// Action special outcome: the outcome of the context's power handled by id; true when done here
// (its damage and conditions are then skipped). The flag is handed to the maneuver moves.
bool act_special_outcome(do_act_t& c, int32_t flag, unit_t& a, const act_outcome_t& o);
// Is special power: the ordinary effects of the power are skipped.
bool is_special_power(int32_t id);

// Special tile value of a cell outcome (t: the unit in the cell, may be null).
int32_t spec_tile_value(int32_t pwr, const unit_t& a, pt_t cell, const unit_t* t);
// Special unit value of a unit outcome into out; false when the power is none of its ids.
bool spec_unit_value(int32_t pwr, const unit_t& a, const unit_t& u, int32_t& out);
// Special unit value knows: spec_unit_value has a value for the power.
bool spec_unit_knows(int32_t pwr);
// Special fallen value into out; false when the fallen unit is no valid target.
bool spec_fallen_value(int32_t pwr, const unit_t& a, const unit_t& u, int32_t& out);
// Special area value of an area outcome.
int32_t spec_area_value(const unit_t& a, int32_t pwr, const act_ctx_t& c, const eff_area_t& area);
// Special cell value of an empty-cell outcome.
int32_t spec_cell_value(int32_t pwr, pt_t cell);
// Special verb: the preview's verb of the power for the outcome into out; false when none.
bool spec_verb(int32_t pwr, const act_ctx_t& c, const act_outcome_t& o, Str& out);

// Can ignite: a fire spell set against a flammable area.
bool can_ignite(int32_t pwr, const act_ctx_t& c, const eff_area_t& area);
// Can clear web: a melee power against an area of the web kind (area: the area's power).
bool can_clear_web(int32_t pwr, int32_t area);

// Detect aura: the unit's detected aura becomes the power and the log names its alignment.
bool detect_aura(int32_t pwr, unit_t& u);
// Banish: a summoned unit falls; another loses its first dispellable condition.
void banish(unit_t& u);
// Dispel: each dispellable condition on u checked against the level; by11: a's level in class 11.
void dispel(const unit_t& a, unit_t& u, bool by11);
// Dispel preview: the first candidate's level + 11, or 1000000000 for none.
int32_t dispel_value(const unit_t& u);
// Cure condition: a curing action ends the first curable condition of a living unit.
bool cure_cond(const act_ctx_t& c, unit_t& u);
// Restore lesser: exhaustion eased, fatigue ended, one ability damage healed by 1d4.
void restore_lesser(unit_t& u);
// Restore: the lesser drains ended, then the first ability drain.
void restore(unit_t& u);
// Resurrect: the fallen unit stands again on a free cell near its own, after the reviver.
void resurrect(unit_t& a, unit_t& u);
// Teleport random: the unit moved to a random standable cell within 4.
void teleport_random(unit_t& u);
// Teleport to: the actor moved to the cell when it may stand there.
void teleport_to(unit_t& a, pt_t cell);
// Ignite: the flammable areas connected to the cell burn.
void ignite(unit_t& a, pt_t cell);
