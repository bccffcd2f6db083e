// What an action does for a given unit (the act_t members declared in rules/pwr.h), the chance of
// the check before an action, and the sound an action makes in battle.
#pragma once

#include <cstdint>
#include <functional>

#include "base/str.h"
#include "rules/pwr.h"

class itm2_t;
class unit_t;

// Action property hooks: battle rules, statistics and the mixer; an empty hook gives the answer
// named beside it.
struct act_props_hooks_t {
    // Unit action weapon range: the range of an action of range -1 (empty: 1, reach).
    // filled by battle/loop/battle_bind.cpp
    std::function<int32_t(const unit_t& u, int32_t act)> wpn_rng;
    // Unit power count value (empty: the power queries).
    // seam: its empty default is what the game runs, read through act_pwr_cnt_val; tests set it
    std::function<int32_t(const unit_t& u, int32_t pwr)> pwr_cnt_val;
    // Unit attack value of an attack kind (empty: the unit's statistic).
    // seam: its empty default is what the game runs, read through act_atk_val; tests set it
    std::function<int32_t(const unit_t& u, int32_t kind)> atk_val;
    // Chance percent of a value against a defence value of an index (empty: a d20 against it).
    // filled by battle/loop/battle_bind.cpp
    std::function<int32_t(int32_t def_idx, int32_t value, int32_t def_v)> chance_pct;
    // Play sound: a channel, -1 when nothing played (empty: the mixer's play_sound).
    // seam: its empty default is what the game runs, read through act_play_snd; tests set it
    std::function<int32_t(const Str& name)> play;
};
// Action property hooks: the one set.
act_props_hooks_t& act_props_hooks();
// Power count value of a unit: the seam's answer when a test set it, else the power queries.
int32_t act_pwr_cnt_val(const unit_t& u, int32_t pwr);
// Attack value of an attack kind: the seam's answer when a test set it, else the unit's statistic.
int32_t act_atk_val(const unit_t& u, int32_t kind);
// Plays a sound by name: the seam's answer when a test set it, else the mixer's; -1 when none played.
int32_t act_play_snd(const Str& name);

// Action pre-check chance: the percent chance of the check made before the action.
int32_t act_pre_chance(const unit_t& user, const unit_t& target, const act_t& act, int32_t value);
// Action in set 6: one of 126, 163, 351, 581, 583, 1020.
bool act_in_set6(int32_t id);

// Power sound own: plays "pwr_" + the action's key; true when a channel was given.
bool pwr_snd_own(const act_t& act);
// Attack sound: the action's own sound, else its effect sound, else the weapon's.
void atk_snd(const unit_t& u, const act_t& act, const itm2_t* item);
// Action sound: the action's own sound, else its effect sound.
void act_snd(const unit_t& u, const act_t& act);
// Action effect sound: by action, manoeuvre, damage type, or good or bad.
void act_eff_snd(const unit_t& u, const act_t& act);
// Action effect sound name: the sound act_eff_snd plays for a unit (none: the action's own figures).
Str act_eff_snd_name(const unit_t* u, const act_t& act);
// Race bites small: races 440, 620, 640, 720, 820, 840.
bool race_bite_s(int32_t race);
// Race bites: races 730, 740, 750.
bool race_bite(int32_t race);
