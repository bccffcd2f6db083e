// Random items: the makers of one item (wondrous, gear, enchanted gear, potions, extras, an item of
// a type), and the generators of chest contents, treasure, drops, common resources and the raw
// materials bought with part of a treasure's gold. All draws use the run-time generator.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "items/itm2.h"

struct loot_tbl_t;

// Supplies capacity at a level: 2 x level + 18 (levels taken within 0..1000); found supplies and
// spell materials are sized by it too.
int32_t sup_cap_at_lv(int32_t level);

// Chance that an enchanted item is first tried as a wondrous item, percent.
inline constexpr int32_t loot_wond_first_pct = 50;
// Extras: chance that a bow or crossbow gets its kind flag, percent.
inline constexpr int32_t loot_bow_kind_pct = 50;
// Extras: chance of a random material, percent.
inline constexpr int32_t loot_rnd_mat_pct = 5;
// Extras: chance of masterwork on a piece that shows no plus, percent.
inline constexpr int32_t loot_mw_pct = 10;
// Drop rates per 10000: enchanted, gear, ammunition, potion.
inline constexpr int32_t loot_rate_ench = 200;
inline constexpr int32_t loot_rate_gear = 2000;
inline constexpr int32_t loot_rate_ammo = 1000;
inline constexpr int32_t loot_rate_potion = 500;
// Gold factor of the treasure gold curve.
inline constexpr int32_t loot_gold_factor = 20;
// Default potion: its power and its chance in percent.
inline constexpr int32_t loot_def_potion_pwr = 126;
inline constexpr int32_t loot_def_potion_pct = 25;
// Ammunition of random drops and their weights.
inline constexpr std::array<int32_t, 3> loot_ammo_ids = {166, 167, 168};
inline constexpr std::array<int32_t, 3> loot_ammo_wts = {45, 45, 10};
// Extra treasure kinds and their weights (loot_xt_bag stands for a random bag).
inline constexpr int32_t loot_xt_bag = -1;
inline constexpr std::array<int32_t, 6> loot_xt_ids = {9120, 9110, 9020, 9030, 9124, loot_xt_bag};
inline constexpr std::array<int32_t, 6> loot_xt_wts = {1, 1, 4, 4, 8, 8};

// Loot kind codes of a bag's loot triples; any other code is an item type.
inline constexpr int32_t loot_k_wond = 111;    // a wondrous item
inline constexpr int32_t loot_k_gear = 112;    // a plain weapon or armour piece
inline constexpr int32_t loot_k_ench = 113;    // an enchanted piece
inline constexpr int32_t loot_k_potion = 130;  // a potion
inline constexpr int32_t loot_k_mat = 140;     // a raw material of a random kind of "valid_mat_tps"
inline constexpr int32_t loot_k_lady = 188;    // an entry of "lady_loot"

// Wondrous list selector of the crafted-master lists ("_itms_wond_cm", "_itms_wpn_amr_cm").
inline constexpr int32_t loot_sel_cm = 121;
// Flag of wond_candidates: only necks, rings and accessories.
inline constexpr int32_t loot_f_jewels = 4;
// gear_list flags: the light subset; the plain list without ammunition.
inline constexpr int32_t loot_f_light = 2;
inline constexpr int32_t loot_f_no_ammo = 8;

// Level tier: L / 5 + 1.
int32_t lv_band_tier(int32_t lv);
// Caster level of a tier: 1 for tier 1 (and below), else 5t - 5.
int32_t tier_cl(int32_t t);
// Treasure gold: the gold curve of a level scaled by q percent (before the random spread), held to
// the int32 range.
int32_t treasure_gold(int32_t lv, int32_t q);

// Wondrous candidates: ids of the wondrous list (selector 121: the crafted-master one) of rarity
// rare and a tier of at most tier; flag 4 keeps types 14..16.
std::vector<int32_t> wond_candidates(int32_t tier, int32_t rare, int32_t sel, int32_t flags = 0);
// Gear list: flag 2 the light subset of "itms_wpn_amr_2", flag 8 "itms_wpn_amr_2", else
// "itms_wpn_amr_amo_2".
const std::vector<int32_t>& gear_list(int32_t flags);
// Loot pick: one entry uniformly (no draw for a single one); 0 for an empty list.
int32_t loot_pick(const std::vector<int32_t>& ids);

// Random wondrous item of a tier; false (item untouched) when no candidate fits.
bool rnd_wond(itm2_t& it, int32_t tier, int32_t flags);
// Random gear: a plain piece of gear_list(flags) with extras.
void rnd_gear(itm2_t& it, int32_t flags);
// Random enchanted piece of a tier and a rarity range.
void rnd_ench(itm2_t& it, int32_t tier, int32_t flags, int32_t lo, int32_t hi);
// Random potion at a caster level.
void rnd_potion(itm2_t& it, int32_t cl);
// Random extras of a plain piece: bow kind, material, masterwork, ammunition count.
void rnd_extras(itm2_t& it);
// Make loot item: gold, supplies, spell materials, tools, worn items, bags or raw materials.
void make_loot_item(itm2_t& it, int32_t id, int32_t lv, int32_t pct);
// Make loot item, second form: a given count.
void make_loot_item2(itm2_t& it, int32_t id, int32_t lv, int32_t cnt);
// Random item of a type for a level, by drop weight; false when no candidate fits.
bool rnd_item_of_type(itm2_t& it, int32_t type, int32_t lv, int32_t cnt, int32_t flags, int32_t lo, int32_t hi);
// Chest for level: a random chest (a bag template with a lock) for a level, by drop weight, made
// with its contents level, a drawn seed, a material and maybe a colour; a plain bag when no chest
// fits the level; the item emptied when no bag fits either.
void chest_for_level(itm2_t& it, int32_t lv);
// Random gear of a rarity: a wondrous item of the rarity (chance pct) or a weapon or armour piece.
void rnd_gear_rarity(itm2_t& it, int32_t rare, int32_t tier, int32_t pct, int32_t flags, int32_t cnt);
// Random event gear: rarity b + L/5 + 1 held to lo..hi.
void rnd_event_gear(itm2_t& it, int32_t lv, int32_t bns, int32_t hi, int32_t lo);
// Random trap of at most a level, weighted by its level, in the shared item (empty when none).
const itm2_t& rnd_trap(int32_t lv);

// Chest open: a custom bag's copy when the chest's seed is a "cust_bags" key, else the contents.
void chest_open(std::vector<itm2_t>& v, const itm2_t& chest);
// Chest contents: the generated contents of a bag or chest, from its seed.
void chest_contents(std::vector<itm2_t>& v, const itm2_t& chest);
// Treasure: drops, gold (partly raw materials), extra treasure, sorted.
void treasure(std::vector<itm2_t>& v, int32_t lv, int32_t units, int32_t pct);
// Random drops: enchanted items, gear, ammunition and potions by their rates scaled by q.
void rnd_drops(std::vector<itm2_t>& v, int32_t lv, int32_t q);
// Random extra treasure: with 5u percent (at most 50) one tool, supplies or bag.
void rnd_extra_treasure(std::vector<itm2_t>& v, int32_t lv, int32_t units);
// Random common resources: a weighted number of weighted resources, counts scaled by pct.
void rnd_common_res(std::vector<itm2_t>& v, int32_t lv, int32_t pct);
// Chest loot materials: buys raw materials with part of the gold g of a treasure.
void chest_loot_mats(int32_t lv, int32_t& g, std::vector<itm2_t>& v, const loot_tbl_t& mat);

// "lady_loot" split into ids and weights.
struct lady_loot_t {
    std::vector<int32_t> ids;  // item ids
    std::vector<int32_t> wts;  // their weights
};
// Lady loot: the split list.
const lady_loot_t& lady_loot();
// Load lady loot: reads "lady_loot" (an odd last entry and negative weights are reported).
void load_lady_loot();
// Custom bags: item lists by key, read from "cust_bags".
const std::map<int32_t, std::vector<itm2_t>>& cust_bags();
// Load custom bags: reads "cust_bags" (keys outside int32 and values that are no text are reported).
void load_cust_bags();
// Loot data clear: drops "lady_loot" and the custom bags (tests and reloads).
void loot_data_clear();
