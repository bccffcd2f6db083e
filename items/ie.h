// Item effects (enchantments): the built-in effect table with its key map, the rarity levels and
// enchantment categories, the kind rules that keep two effects of one kind off an item, and the
// random choice of effects for loot, shops and unit builds.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

#include "base/text_rec.h"
#include "rules/ex_info.h"

// Item effect: one row of the effect table; texts n, d, a and o come from "item_enchs".
class ie_t : public text2_t {
public:
    int32_t ench_lv = 0;   // enhancement-equivalent level: lowest enhancement to roll it, and its price level
    int32_t val = 0;       // base magnitude, or a big dice code
    int32_t cost_mul = 0;  // price factor
    int32_t kind = 0;      // effect kind; effects of one non-zero kind exclude each other
    int32_t flags = 0;     // ie_f_* bits
    int32_t pct = 0;       // roll weight in percent (0 or 100 and above never hold it back)
    int32_t dmg_tp = 0;    // damage type of an extra damage term (21: the attack's first type), 0 none
    int32_t ref = 0;       // condition, skill or ability the effect names
};

// Item effect flag bits.
inline constexpr int32_t ie_f_wpn = 0x1;         // may be rolled on weapons
inline constexpr int32_t ie_f_amr = 0x2;         // may be rolled on armour
inline constexpr int32_t ie_f_shd = 0x4;         // may be rolled on shields
inline constexpr int32_t ie_f_melee = 0x8;       // weapons without the ranged flag
inline constexpr int32_t ie_f_rng = 0x10;        // weapons with a range
inline constexpr int32_t ie_f_sp = 0x20;         // slashing or piercing weapons
inline constexpr int32_t ie_f_bl = 0x40;         // bludgeoning weapons
inline constexpr int32_t ie_f_cond = 0x80;       // condition effect, magnitude by the condition formula
inline constexpr int32_t ie_f_fixed = 0x100;     // magnitude not multiplied by the enhancement
inline constexpr int32_t ie_f_lv_add = 0x200;    // magnitude = level + val
inline constexpr int32_t ie_f_lv5_add = 0x400;   // magnitude = 5 x level + val
inline constexpr int32_t ie_f_d_twice = 0x800;   // the description takes the magnitude twice
inline constexpr int32_t ie_f_fired1 = 0x1000;   // condition effect of the first fired-effects list
inline constexpr int32_t ie_f_one_tgt = 0x4000;  // condition effect that strikes one unit

// Item effect ids the rules key on.
inline constexpr int32_t ie_count = 131;        // table size: 0 placeholder, 1..130
inline constexpr int32_t ie_last_rnd = 125;     // last effect that random rolls may pick
inline constexpr int32_t ie_id_dist = 8;        // "dist": longer range
inline constexpr int32_t ie_id_mis1 = 101;      // "mis1"
inline constexpr int32_t ie_id_mis2 = 102;      // "mis2": miss chance that fades by round
inline constexpr int32_t ie_id_adam_dr = 126;   // damage reduction of material-10 armour
inline constexpr int32_t ie_id_to_roll = 127;   // slot still to be rolled
inline constexpr int32_t ie_big_dice = 100000000;  // values from here on are dice codes

// Item effect: the entry of an id; entry 0 for ids outside 1..130.
const ie_t& item_effect(int32_t id);
// Item effect id by key: the id of the key map, 0 when the key is not mapped.
int32_t ie_id_by_key(std::string_view key);
// Load item-effect keys: the item start-up step that builds the key map.
void load_ie_keys();
// Item-effect tables reset: drops the effect, rarity and category tables and the key map, so that
// the next look-up builds them afresh (tests that load other texts).
void ie_tables_reset();

// Rarity levels 1..6 and their count.
inline constexpr int32_t rare_lv_count = 7;
// Colour of items that are masterwork or of a special material without enhancement.
inline constexpr uint32_t rare_mw_clr = 0xffeeeedd;
// Enchantment category count: 0 placeholder, 1..5.
inline constexpr int32_t ench_cat_count = 6;
// Rarity info: the rarity level entry (entry 0 outside 0..6).
const ex_info_t& rarity_info(int32_t level);
// Enchantment category: the category entry (entry 0 outside 0..5); v[0]..v[1] are its kinds.
const ex_info_t& enchant_category(int32_t i);

// Item-effect kind normalised: the kind that exclusion uses, by "hr_dmg_ench_1".
int32_t ie_kind_norm(int32_t kind);
// Item-effect candidates: the effects that may be rolled on a template at an enhancement level.
std::vector<int32_t> ie_candidates(int32_t tmpl_id, int32_t level);
// Item-effect choice count: the candidates, each non-zero kind counted once.
int32_t ie_choice_count(int32_t tmpl_id, int32_t level);
// Item-effect slots offered: how many of the four effect slots a roll can fill on a template at an
// enhancement level (one effect per kind, so the distinct choices bound it).
int32_t ie_slots_offered(int32_t tmpl_id, int32_t level);
// Item-effect roll order: the candidates shuffled, held-back ones last, one per kind.
std::vector<int32_t> ie_roll_order(int32_t tmpl_id, int32_t level);

// Item-effect exclusion set: effects the random order leaves out until cleared.
void ie_excl_set(std::vector<int32_t> ids);
// Item-effect exclusion clear.
void ie_excl_clear();
// Item-effect exclusion scope: sets the list for its lifetime and clears it afterwards.
class ie_excl_scope_t {
public:
    explicit ie_excl_scope_t(std::vector<int32_t> ids) { ie_excl_set(std::move(ids)); }
    ~ie_excl_scope_t() { ie_excl_clear(); }
    ie_excl_scope_t(const ie_excl_scope_t&) = delete;
    ie_excl_scope_t& operator=(const ie_excl_scope_t&) = delete;
};

// Item-effect slots sort: stable, by the position in "_enchs_sort" (else the id), empty slots last.
void ie_slots_sort(int32_t (&ies)[4]);

// Item-effect hooks: the battle state that "mis2" reads; empty hooks mean no battle is running.
struct ie_hooks_t {
    // filled by battle/loop/battle_bind.cpp
    std::function<bool()> btl_no_result;  // battle no result: a battle runs without a result yet
    // filled by battle/loop/battle_bind.cpp
    std::function<int32_t()> btl_round;   // battle round, counted from 0
};
// Item-effect hooks: the one set.
ie_hooks_t& ie_hooks();
