// Follow-ups after an action: what an order that went through sets in motion — shared and spread
// spells, battle fury's fear and rage, a cleave, counter attacks, a grab, attacks of opportunity
// against struck units, a new lasting area's first work and missiles thrown back.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "base/str.h"

class do_act_t;
class unit_t;
struct atk_info_t;
struct eff_area_t;
struct roll_res_t;

// Follow-up hooks: services of other battle parts and the battle scene; an empty hook gives the
// answer named beside it.
struct follow_hooks_t {
    // Companions: the unit's summons made by a companion power.
    // seam: empty calls u_summons_of (companions), read through follow_cmps; replaced by FollowTest
    std::function<std::vector<unit_t*>(const unit_t& u)> companions;
    // Give conditions: the record's conditions given to a target for a roll result.
    // seam: empty calls act_give_conds, read through follow_give_conds; replaced by FollowTest
    std::function<void(do_act_t& c, atk_info_t& r, const roll_res_t& rr, unit_t& t)> give_conds;
    // AI level of a unit, 1..3.
    // seam: empty calls ai_level, read through follow_ai_lv; replaced by FollowTest
    std::function<int32_t(const unit_t& u)> ai_lv;
    // Multi-select: the player picks units from a list under a title; false when cancelled
    // (empty: every unit, as for the AI).
    // filled by sheets/u_bar_bind.cpp
    std::function<bool(const std::vector<unit_t*>& from, const Str& title, int32_t flags,
                       std::vector<unit_t*>& out)>
        multi_sel;
};
// Follow-up hooks: the one set.
follow_hooks_t& follow_hooks();
// The seams' readers: the real service, or the seam's answer when a test set it.
// Companions: u_summons_of the unit's companion powers.
std::vector<unit_t*> follow_cmps(const unit_t& u);
// Give conditions: act_give_conds, the record's conditions for a roll result.
void follow_give_conds(do_act_t& c, atk_info_t& r, const roll_res_t& rr, unit_t& t);
// AI level: ai_level, 1..3.
int32_t follow_ai_lv(const unit_t& u);

// Pointer vector pick random: a random element, or the first when there are fewer than two
// (null for an empty list).
unit_t* ptr_vec_pick_random(const std::vector<unit_t*>& v);

// Action follow-ups: the follow-ups of an order that went through; the result of the order.
bool act_follow_ups(do_act_t& c);
// Counter attacks by the reached units every attack missed.
void act_counter_atks(do_act_t& c);
// Frighten effect (power 361): fear among the enemies around.
void frighten_effect(do_act_t& c);
// Ally fury effect (power 1535): fury given to the allies around.
void ally_fury_effect(do_act_t& c);
// Return missiles: the caught missiles thrown back at the actor.
void act_return_missiles(do_act_t& c);
