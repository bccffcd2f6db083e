// Default and random gear of generated units: class kits, and the upgrade of a generated unit's
// gear for its level and rank (enhancements, masterwork, bows, enchantments, wondrous items).
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

class unit_t;

// Gear hooks: builds and battle difficulty settings of later parts; an empty hook gives the answer
// beside it.
struct gear_hooks_t {
    // seam: empty calls u_bld_by_id, read through gear_bld_eqpts; replaced by GearTest, prev_trace
    std::function<std::vector<int32_t>(int32_t bld)> bld_eqpts;  // a build's equipment list
    // seam: empty reads btl_diff_cur, read through gear_mon_adv_wpns; replaced by BtlDiffTest
    std::function<bool()> mon_adv_wpns;   // "mon_adv_wpns": monsters' weapons enchanted
    // seam: empty reads btl_diff_cur, read through gear_mon_adv_amrs; replaced by BtlDiffTest
    std::function<bool()> mon_adv_amrs;   // "mon_adv_amrs": monsters' armour enchanted
    // seam: empty reads btl_diff_cur, read through gear_mon_adv_wonds; replaced by BtlDiffTest
    std::function<bool()> mon_adv_wonds;  // "mon_adv_wonds": monsters get wondrous items
};

// Gear hooks: the one set.
gear_hooks_t& gear_hooks();
// A build's equipment list: u_bld_by_id's, or the seam's answer when a test set it.
std::vector<int32_t> gear_bld_eqpts(int32_t bld);
// Whether monsters' weapons, armour are enchanted and monsters get wondrous items: the current
// battle difficulty's settings, or the seams' answers when a test set them.
bool gear_mon_adv_wpns();
bool gear_mon_adv_amrs();
bool gear_mon_adv_wonds();

// Unit default equipment: the build's list, else the class kit, else the race's list.
void u_default_eqpts(unit_t& u);
// Unit random gear: the upgrade of a generated unit's gear at a level (below 1: its own).
void u_rand_gear(unit_t& u, int32_t level);
// Unit give tier item: an item of a template at the tier (one lower on the decrement roll) in the
// first free fitting slot; with the single-tier flag only when the roll lowered it.
bool u_give_tier_itm(unit_t& u, int32_t tier, int32_t tmpl, bool single);
// Unit give first fit: the first template of the list that finds a place, at the tier.
bool u_give_first_fit(unit_t& u, int32_t tier, const std::vector<int32_t>& list);
// Monster enchantment count: enchantments at a level for a rank index (wondrous or not).
int32_t mon_ench_count(int32_t level, int32_t rank_idx, bool wondrous);
// Monster pick tier item: the entry of a quality-ordered list for a level and rank index; 0 none.
int32_t mon_pick_tier_itm(const std::vector<int32_t>& list, int32_t level, int32_t rank_idx);
// Unit natural armour grows: a monster of creature type 9, or one with natural armour, without
// body armour.
bool u_nac_grows(const unit_t& u);
