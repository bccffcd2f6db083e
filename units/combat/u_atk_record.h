// Attack record: one attack a unit makes with an action, with its bonus, damage, conditions,
// critical figures and the two explanation texts.
#pragma once

#include <cstdint>
#include <vector>

#include "base/str.h"
#include "items/itm2.h"
#include "rules/dmg.h"
#include "units/combat/u_atks.h"
#include "units/combat/u_conds.h"

// Attack pair: an 8-byte entry of the record's side list (kept and copied, not interpreted here).
struct atk_pair_t {
    int32_t a = 0;  // first word
    int32_t b = 0;  // second word
};

// Attack information: the record of one attack, in field order.
struct atk_info_t {
    int32_t range = 0;                     // range in squares
    int32_t atk = 0;                       // attack bonus, or the action's DC; 1000000000 always hits
    int32_t mod_sum = 0;                   // sum of the situational roll modifiers, set with them
    int32_t miss_pct = 0;                  // miss chance in percent (concealment), set with the modifiers
    dmg_vec_t dmgs;                        // damage of a normal hit (the first is the main one)
    std::vector<cond_app_t> conds;         // conditions a hit applies
    std::vector<atk_pair_t> pairs;         // side list, copied into the critical twin
    atk_ent_t entry;                       // the attack-list entry
    const itm2_t* hand = nullptr;          // the item of the entry's slot (not owned, may be null)
    itm2_t weapon;                         // copy of the attacking weapon
    Str atk_txt;                           // attack bonus breakdown
    Str dmg_txt;                           // damage breakdown
    Str txt;                               // not written by the breakdown
    int32_t sneak = 0;                     // 1: a hit deals the sneak attack dice
    int32_t stagger_blow = 0;              // 1: the stagger blow applies (dexterity ignored, its use spent)
    int32_t pwr1575_bns = 0;               // damage bonus added by power 1575
    int32_t threat = 0;                    // threat range (1: only the highest die result)
    int32_t crit_mult = 0;                 // critical multiplier
    dmg_vec_t crit_dmgs;                   // damage of a critical hit
    std::vector<cond_app_t> crit_conds;    // conditions of a critical hit
    std::vector<cond_app_t> crit_only_conds;  // conditions added only by a critical hit
    std::vector<atk_pair_t> crit_pairs;    // copy of the side list

    // Make critical: the critical damage, conditions and side list from the normal fields (the
    // battle rules call it again after changing the normal damage).
    void make_crit();
};

// Natural weapon dice line: resizes the dice to the size and explains it in the damage text
// (size 5 changes nothing).
void nwpn_dice_line(dice_plus_t& dice, int32_t size, atk_info_t& info);
// Natural weapon damage: the dice, explanation lines, damage-reduction kinds and enhancement of a
// natural or unarmed attack of an attack slot; the record's first damage term holds the weapon's dice.
void nwpn_dmg(const unit_t& u, int32_t slot, atk_info_t& info);
// Natural weapons text 2: the unit's natural weapons as primary and secondary attacks.
Str nwpns_text2(const unit_t& u);
// Damage-reduction material text of a level ("" below 4).
Str dr_mat_text(int32_t level);
