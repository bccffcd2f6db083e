// Roll modifiers: the situational bonuses and penalties of one attack record against one unit
// (cover, flanking, charges, prone and helpless targets, smites, range, teamwork, favoured enemies,
// alignment and precision damage, concealment), with the coloured breakdown lines they write, and
// the number-only sum the preview uses.
#pragma once

#include <cstdint>
#include <functional>

#include "base/dice.h"
#include "base/str.h"
#include "units/combat/u_atk_record.h"

class act_ctx_t;
class act_t;
class unit_t;
struct btl_order_t;

// Roll modifier hooks: services of the unit and item rules; an empty one gives the answer beside it.
struct rmod_hooks_t {
    // Favoured-enemy bonus of the unit against the target.
    // seam: empty calls u_fav_enm_bns, read through rmod_fav_enm; replaced by BtlRmod
    std::function<int32_t(const unit_t& u, const unit_t& t)> fav_enm_bns;
};
// Roll modifier hooks: the one set.
rmod_hooks_t& rmod_hooks();
// Favoured-enemy bonus: u_fav_enm_bns, or the seam's answer when a test set it.
int32_t rmod_fav_enm(const unit_t& u, const unit_t& t);

// Dice scaled: a dice code's count times (n < 2 ? 2 : n + 1) / 2 (by a weapon's enhancement or a
// level step).
dice_t dice_scaled(int32_t code, int32_t n);

// Circumstance record of an index 0..12 of "cirs"; a shared empty record outside.
const text2_t& cir_by_idx(int32_t i);

// Roll modifiers: the modifiers of record r of context c against unit t, with the outcome value.
void roll_mods(act_ctx_t& c, atk_info_t& r, unit_t& t, int32_t& value);
// Charge modifiers: what a charge adds beyond its attack bonus (a shared circumstance): its damage,
// knock-back or trip, the braced weapon's damage and the charge powers.
void charge_mods(act_ctx_t& c, atk_info_t& r, int32_t& d, Str& dt);
// Hand adjust: a damage value for a two-handed grip (x 3 / 2) or the off hand (/ 2).
int32_t hand_adj(const act_ctx_t& c, const atk_info_t& r, int32_t v);
// Power attack: damage up to the margin by which the attack hits on a roll of 1.
void power_atk(act_ctx_t& c, atk_info_t& r, int32_t value, Str& dt);
// Sneak modifiers: precision damage and power 1211; m is true when the record has no miss chance.
void sneak_mods(act_ctx_t& c, atk_info_t& r, unit_t& t, int32_t& value, bool m, Str& at, Str& dt);
// Action alignment damage: favoured-enemy power 1547, else the weapon's or a class power's dice.
void act_align_dmg(act_ctx_t& c, atk_info_t& r, const unit_t& t, int32_t& s, int32_t& d, Str& at, Str& dt);
// Unit damage multiplier power: the multiplier of actions 59 and 2814 from the unit's powers, else 0.
int32_t u_dmg_mult_pwr(int32_t act, const unit_t& a);
// The same x 100, or 0.
int32_t u_dmg_mult_pwr100(int32_t act, const unit_t& a);
// Action roll modifier sum: the preview's sum of the attack modifiers it covers; the concealment
// miss chance through miss.
void act_roll_mod_sum(const unit_t& a, const unit_t& t, const btl_order_t& o, const act_t& act, int32_t& sum,
                      int32_t& miss);

// Unit flanks: a and the unit beyond t both flank t.
bool u_flanks(const unit_t& a, const unit_t& t);
// Unit can flank: u could take part in flanking t.
bool u_can_flank(const unit_t& u, const unit_t& t);
// Unit threat reach: the reach of the attacks it threatens with, 0 when it threatens nothing.
int32_t u_threat_reach(const unit_t& u);
// Unit threatened: an enemy that is not helpless stands next to u.
bool u_threatened(const unit_t& u);
// Unit in melee: an enemy stands next to u (with extra filter flags).
bool u_in_melee(const unit_t& u, uint32_t extra);
// Units adjacent: cells differ by at most 1 each way and are not the same cell.
bool u_adjacent(const unit_t& a, const unit_t& b);
