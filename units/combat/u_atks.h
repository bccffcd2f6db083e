// Attack lists: which attacks one action makes and with what (hand weapons, thrown weapons,
// natural weapons, unarmed strikes), and the unit's natural weapon list.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "base/str.h"
#include "items/itm2.h"
#include "rules/nwpn.h"

class unit_t;

// Attack entry: one attack of a list.
struct atk_ent_t {
    int32_t slot = 0;                // attack slot
    int32_t itm = 0;                 // item template id of the weapon
    int32_t flags = 0;               // entry flags (af_*)
    const itm2_t* ref = nullptr;     // the item instance (null for natural and special attacks)
};

// Attack list: the ordered attacks of one action.
struct atk_list_t {
    std::vector<int32_t> slots;      // attack slot of each attack, in order
    std::vector<atk_ent_t> atks;     // one entry per attack, same order
    int32_t n_extra = 0;             // attacks added beside the hand weapons
    int32_t flags = 0;               // list flags (alf_*)
};

// Entry flags.
inline constexpr int32_t af_later = 0x1;          // not the first attack
inline constexpr int32_t af_bab = 0x2;            // extra attack from the base attack bonus
inline constexpr int32_t af_dbl_end = 0x210;      // second end of a double weapon
inline constexpr int32_t af_nat_prim = 0x10000;   // natural weapon as the primary attack
inline constexpr int32_t af_nat_sec = 0x30000;    // secondary natural attack
inline constexpr int32_t af_nat_only = 0x50000;   // single natural weapon
// List flags.
inline constexpr int32_t alf_two = 0x10;          // two weapons held
inline constexpr int32_t alf_off_light = 0x100;   // off-hand weapon is light
inline constexpr int32_t alf_dbl = 0x310;         // double weapon used at both ends
// Request flags.
inline constexpr int32_t arf_unarmed = 0x100;     // one unarmed attack
inline constexpr int32_t arf_light = 0x200;       // light hand weapon or natural
inline constexpr int32_t arf_0x400 = 0x400;       // has_atk counts only weapons without item flag 0x20000
inline constexpr int32_t arf_0x800 = 0x800;       // weapon flag 0x400 required
inline constexpr int32_t arf_full = 0x1000;       // full attack
inline constexpr int32_t arf_tail_lash = 0x2000; // with the tail lash attacks (power 2401)
inline constexpr int32_t arf_ench_light = 0x4000; // enchanted light melee weapon (thrown as such)

// Attack hooks: statistics and battle state from higher layers; an empty hook gives the answer
// named beside it.
struct atk_hooks_t {
    // Unit base-attack extra attacks: 0..3 (empty: u_bab_xatks).
    // seam: its empty default is what the game runs, read through atk_bab_xatks; tests set it
    std::function<int32_t(const unit_t& u)> u_bab_xatks;
    // Unit power active (empty: u_pwr_active).
    // seam: its empty default is what the game runs, read through atk_pwr_active; tests set it
    std::function<bool(const unit_t& u, int32_t id)> u_pwr_active;
    // Unit power usable (empty: u_pwr_usable).
    // seam: its empty default is what the game runs, read through atk_pwr_usable; tests set it
    std::function<bool(const unit_t& u, int32_t id)> u_pwr_usable;
    // Battle forced attack slot: -1 none (empty: -1).
    // filled by battle/loop/battle_bind.cpp
    std::function<int32_t()> btl_forced_atk_slot;
};

// Attack hooks: the one set.
atk_hooks_t& atk_hooks();
// Power active for the attack list: u_pwr_active, or the seam's answer when a test set it.
bool atk_pwr_active(const unit_t& u, int32_t id);
// Power usable for the attack list: u_pwr_usable, or the seam's answer when a test set it.
bool atk_pwr_usable(const unit_t& u, int32_t id);
// Base-attack extra attacks of a unit, 0..3: u_bab_xatks, or the seam's answer when a test set it.
int32_t atk_bab_xatks(const unit_t& u);

// Item is one-hand weapon: a weapon of hand value 1.
bool itm_is_one_hand_wpn(const itm2_t& item);
// Natural weapon item: the built-in instance of template 1..26 (the empty item otherwise).
const itm2_t& nwpn_itm(int32_t id);

// Unit natural weapons: the list the unit fights with (empty with character flag 0x2).
const std::vector<nwpn_t>& u_nwpns(const unit_t& u);
// Unit has natural weapons: the list without the flag test is not empty.
bool u_has_nwpns(const unit_t& u);
// Unit natural weapon count: the attacks per round of the whole list.
int32_t u_nwpn_count(const unit_t& u);
// Unit natural weapon find: the first entry passing the filter, else a blank entry.
nwpn_t u_nwpn_find(const unit_t& u, int32_t filter);
// Unit natural weapon by item: the entry of a template (26: filter 55, else the default entry).
nwpn_t u_nwpn_by_itm(const unit_t& u, int32_t id);
// Unit attack slot item: the item of slots 26..33 and -7..-4; the empty item otherwise.
const itm2_t& u_atk_slot_itm(const unit_t& u, int32_t slot);

// Unit unarmed attack penalty: by the level in class 6 (above 8: 0, above 4: -1, else -2).
int32_t u_unarm_atk_pnl(const unit_t& u);
// Unit unarmed multiplier: b (3 above class-6 level 10, else 2) when a is below 2, else a + b - 1.
int32_t u_unarm_mul(const unit_t& u, int32_t a);
// Unit unarmed attack count of a template: 0 for other than unarmed or natural weapons.
int32_t u_unarm_n(const unit_t& u, int32_t id);
// Is natural weapon item: the unarmed strike or a weapon of the natural category.
bool is_nwpn_itm(int32_t id);
// Unit fights natural: power 109, condition 1475 or natural weapons.
bool u_fights_natural(const unit_t& u);
// Natural weapons text: "N " for several attacks, the name and the dice ("*" when secondary),
// entries joined by ", ".
Str nwpns_text(const std::vector<nwpn_t>& l);
class act_t;
// Action unarmed OK: a melee action, with an empty main hand or a melee list opening unarmed.
bool act_unarmed_ok(const unit_t& u, const act_t& act);
// Unit unarmed action: the power's action may go unarmed and the unit fights with nothing natural.
bool u_unarmed_act(const unit_t& u, int32_t pwr_id);
