// Rule constants: single numbers and short number lists that tune the rules, with their built-in
// defaults, overridable by the data scripts (each is read from the Lua global "_" + its name,
// except def_pri_abis), and the fixed lists built before start-up.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

// Rule constants.
namespace rc {

// Integer lists and lists of lists, as the rule constants hold them.
using ints_t = std::vector<int32_t>;
using ints_list_t = std::vector<ints_t>;

// Character creation.
extern ints_list_t mo_abis;     // "_mo_abis": further ability presets, read and kept
extern ints_list_t pc_abis;     // ability score presets of the creation page
extern int32_t pc_abis_pow;     // index of the preset labelled powerful
extern int32_t pc_abis_bal;     // index of the preset labelled balanced
extern int32_t pc_abis_buy;     // points to spend in point buy
extern int32_t pc_abi_min;      // lowest point-buy score
extern int32_t pc_abi_max;      // highest point-buy score

// Advancement.
extern int32_t feat_lvs;        // a feat at level 1 and every level divisible by it
extern int32_t abi_lvs;         // an ability increase at every level divisible by it
extern int32_t all_abi_lvs;     // +1 to every ability at every level divisible by it (house rule)
extern int32_t relv_pct;        // price of a re-level in percent of the level price
extern int32_t arn_redraw_pct;  // price of a paid redraw of the arena shop's stock in percent of the party's level cost

// Adventure, rewards and checks.
extern ints_t xp_spds;          // experience speeds in percent, by speed setting
extern ints_t rare_rates;       // weights of the rarity tiers of random items
extern int32_t reward_g_amp;    // spread of reward gold in percent
extern int32_t adv_prc;         // percentage of the guild's service prices
extern int32_t pct_gold;        // percentage of the level cost in the starting gold and the hiring fee
extern int32_t dc_amp;          // random spread of DCs and trap attack values
extern std::pair<int32_t, int32_t> rd_dc_rng;  // lowest and highest random DC base
extern int32_t mob_pty_sz_min;  // smallest monster party size
extern int32_t mob_pty_sz_max;  // largest monster party size
extern ints_t spl_dmg_mod_divs; // divisors of the skill-operation value formula

// Equipment of generated monsters; the "mr_" lists are indexed by rank (rank 4 reads index 0).
extern int32_t mon_lv_of_std_bns;  // level from which a monster item's enhancement gets +1
extern int32_t mon_ench_lv;        // levels per enchantment tier of monster items
extern int32_t mon_ench_mod;       // added to that tier
extern ints_t mr_ench_maxs;        // highest enchantment tier of weapons and armour
extern ints_t mr_wond_maxs;        // highest enchantment tier of wondrous items
extern ints_t mr_ench_factors;     // x level = chance that a weapon or armour is enchanted
extern ints_t mr_wond_factors;     // x level = chance of each wondrous-item slot
extern ints_t mr_ench_dec_pcts;    // chance that an enchantment tier is lowered
extern ints_t mr_wond_dec_pcts;    // the same for wondrous items
extern ints_t mr_bns_dec_pcts;     // chance that the standard enhancement is lowered
extern ints_t mr_mw_pcts;          // chance of masterwork without enhancement
extern ints_t mr_cs_bow_pcts;      // chance of item flag 0x2 on a bow of type 10
extern ints_t mr_mg_bow_pcts;      // chance of item flag 0x4 on a weapon of type 11
extern ints_t mr_top_itm_pcts;     // chance that a tier-4 item becomes tier 5
extern ints_t mr_hr_pcts;          // chance of the hit-point items
extern ints_t mr_elm_pcts;         // chance of the element items
extern ints_t mr_imm_tox_pcts;     // chance of the poison-immunity items
extern ints_t mr_bnc_pcts;         // chance of the bounce items
extern ints_list_t mr_exc_enchs;   // enchantments excluded for the rank's items
// Item template pools of the equipment slots of generated monsters.
extern ints_t itms_dflcs, itms_saves, itms_boot, itms_robe, itms_hand_ca, itms_neck_nac, itms_neck_luck,
    itms_ring_luck, itms_acc_luck, itms_cloak_bounces, itms_acc_elms, itms_belt_hr, itms_ring_hr, itms_acc_hr,
    itms_imm_tox, itms_ring_unrs;
extern ints_t enchs_sort;          // order of enchantment ids when enchantments are sorted

// Classes.
extern std::array<int32_t, 6> def_pri_abis;  // default priority abilities of classes and unit types

// Battle maps, light and sight.
extern ints_t btl_map_szs;         // battle map sizes the arena offers (the data replaces the list)
extern int32_t btl_map_sz_lmt_min; // smallest allowed battle map size
extern int32_t btl_map_sz_lmt_max; // largest allowed battle map size
extern int32_t btl_map_sz_min;     // smallest generated battle map
extern int32_t btl_map_sz_max;     // largest generated battle map
extern int32_t btl_init_dist_min;  // smallest starting distance of the two sides
extern int32_t btl_init_dist_max;  // largest starting distance
extern int32_t bf_mob_spread;      // radius of a monster group's placement
extern int32_t def_lit_rng;        // light radius of an ordinary lit battle
extern int32_t ethereal_sight;     // sight range of an ethereal viewer
extern int32_t dgn_lit_1_pct;      // first percentage of a dungeon battle's light draw
extern int32_t dgn_lit_2_pct;      // second percentage of that draw
// Tile and unit shading colours of the battle map (ARGB).
extern uint32_t cx_lit_0, cx_lit_0_v, cx_exp, cx_lit_3, cx_lit_2, cx_u_0_v, cx_u_3, cx_u_2;

// Fixed lists, not overridable.
extern const std::array<int32_t, 11> guide_terrains;     // terrains a guide's saving is spread over
extern const std::array<int32_t, 7> aura_pwrs;           // powers treated as auras, in test order
extern const std::array<std::array<int32_t, 3>, 4> wld_small_ftrs;  // {terrain, lowest %, highest %}
extern const std::array<std::vector<int32_t>, 2> tgt_filters;      // filter codes tried in order

}  // namespace rc

// Load rule tables: reads every rule constant, then the colour ids, then the chest-loot table.
void load_rule_tables();
// Rule constants reset: every constant back to its built-in default (tests).
void rule_consts_reset();
// Chest loot reader: reads the global table "chest_loot" (filled by the loot rules; empty: nothing).
// filled by items/loot_tbl.cpp
std::function<void()>& chest_loot_reader();
