// Item templates: the record every item instance names by id, the look-up that never fails, the
// Lua loader with the global id lists, and the item data's start-up steps.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "base/str.h"
#include "base/text_rec.h"
#include "rules/dmg.h"

// "No limit" of a maximum dexterity bonus and other figures.
inline constexpr int32_t itm_no_limit = 1000000000;

// Weapon record of a template.
struct itm_wpn_t {
    int32_t prof = 0;      // proficiency class: 1 simple, 2 martial, 3 exotic, 4 natural
    int32_t hands = 0;     // 0 none, 1 one hand, 2 two hands, 4 double weapon
    int32_t crit_rng = 0;  // critical threat range
    int32_t crit_mul = 0;  // critical multiplier
    int32_t rng = 0;       // range in squares, 0 melee only
    int32_t n_atks = 0;    // natural attack count
    uint32_t wflags = 0;   // weapon flags
    dmg_term_t dmg;        // damage dice and types
};

// Weapon flags.
inline constexpr uint32_t wf_rng = 0x2;        // ranged weapon
inline constexpr uint32_t wf_reach = 0x4;      // reach 2
inline constexpr uint32_t wf_whip = 0x8;       // reach 3
inline constexpr uint32_t wf_light = 0x10;     // light weapon
inline constexpr uint32_t wf_trip = 0x80;      // trip weapon: counts as the improved trip feat
inline constexpr uint32_t wf_throw_s = 0x100;  // thrown weapon
inline constexpr uint32_t wf_throw_b = 0x200;  // thrown weapon, second kind
inline constexpr uint32_t wf_throw_any = 0x300;  // thrown (either kind)

// Armour record of a template.
struct itm_amr_t {
    int32_t max_dex = 0;  // maximum dexterity bonus (itm_no_limit = none)
    int32_t acp = 0;      // armour check penalty
    int32_t spd = 0;      // speed step
    int32_t asf = 0;      // arcane spell failure, percent
    int32_t amr_cls = 0;  // weight class 1..3
    int32_t ac = 0;       // armour bonus
};

// Item template: key, texts and what all items of one kind share.
class itm_t : public text2_t {
public:
    int32_t t = 0;                             // item type 0..34
    int32_t sub = 0;                           // sub-type: weapon group, armour class or trap kind
    int32_t f = 0;                             // template flags
    uint32_t mat_kinds = 0;                    // material kinds bit set
    double cost = 0;                           // base price
    double wt = 0;                             // weight
    std::array<int32_t, 4> bes = {};           // built-in effect ids
    itm_wpn_t wpn;                             // weapon record
    itm_amr_t amr;                             // armour record
    std::array<int32_t, 3> goods = {};         // trade goods: progress, market tier, site value
    int32_t lv = 0;                            // item level (0 any)
    int32_t rare = 0;                          // rarity level 0..6
    int32_t tier = 0;                          // tier
    int32_t drop = 0;                          // drop weight among its type
    int32_t hard = 0;                          // hardness
    int32_t lock_dc = 0;                       // lock difficulty (0 none)
    int32_t mine_dc = 0;                       // mining difficulty
    int32_t raw_mat = 0;                       // raw material yielded
    int32_t max_uses = 0;                      // charges of a new instance
    std::array<std::vector<int32_t>, 5> bag_loot;  // chances, amounts; kinds, weights, parameters
    int32_t tgr = 0;                           // trap trigger kind
    int32_t rst = 0;                           // trap reset kind
    int32_t srch_dc = 0;                       // trap search difficulty
    int32_t dis_dc = 0;                        // trap disarm difficulty
    int32_t bypass_srch = 0;                   // trap search bypass
    int32_t bypass_lock = 0;                   // trap lock bypass
    int32_t rush = 0;                          // trap rush kind (2: rushing exposes everyone)
    int32_t atk_tp = 0;                        // trap attack kind
    int32_t atk = 0;                           // trap attack bonus
    int32_t atks = 0;                          // trap attack count
    int32_t tgts = 0;                          // trap target count
    int32_t half_ref = 0;                      // Reflex save halves
    int32_t half_wil = 0;                      // Will save halves
    dmg_vec_t dmgs;                            // trap damage list

    // Empties the texts, zeroes every number (maximum dexterity too), empties every list.
    void clear() override;

    // Fits slot: whether the template may be worn in equipment slot s.
    bool fits_slot(int32_t s) const;
    // Slot stack maximum: how many of the template one equipment slot holds.
    int32_t slot_stack_max() const;
    // Ammunition id: the ammunition template of the weapon group, 0 for none.
    int32_t ammo_id() const;
    // Reach by kind: 1 melee reach, 12 reach or range, other kinds the range.
    int32_t reach(int32_t kind) const;
    // Is launcher: a ranged weapon without a thrown flag.
    bool is_launcher() const;
    // Is metal: material kinds bit 0x2 or 0x80000000.
    bool is_metal() const;
    // Takes material m.
    bool takes_mat(int32_t m) const;
    // Is arms for k: k 16 and type 1..4.
    bool is_arms_for(int32_t k) const;
    // Fixed built-in effects: every non-zero effect of bes has a fixed magnitude (true for none).
    bool fixed_bes() const;
    // Fixed wearable: a wearable (type 5..16) whose built-in effects are fixed.
    bool fixed_wearable() const;
    // Destroys the record's contents (records are owned by their tables, so nothing is freed).
    void dtor_delete(bool free_it) { (void)free_it; clear(); }
};

// Item template: built-in ids 1..249, else the Lua map, else the default record. Never fails.
const itm_t& item_template(int32_t id);
// Base item template: record id of the built-in table (0 the default record, 1..249 the built-in
// templates), the default record for any other id. The first call builds the table and reads its
// texts from the Lua table "items".
const itm_t& base_item_template(int32_t id);
// Base item templates reset: drops the built-in table, so that the next look-up builds it again and
// reads its texts from the script context of that moment (tests).
void itm_base_reset();
// Natural weapon defaults bind: natural weapon entries take their attack count and dice from the
// built-in templates.
void itm_base_bind();
// The default record: numbers 0, lists empty, type 0, maximum dexterity without limit.
const itm_t& itm_default();

// Item id by key: the id of a narrow key, 0 when unmapped.
int32_t itm_id_by_key(std::string_view key);
// Item id valid: 1..249 or a loaded Lua id.
bool itm_id_valid(int32_t id);
// Item ids of a type 1..34 in load order (a shared empty list otherwise).
const std::vector<int32_t>& itm_ids_of_type(int32_t t);
// Item drop weights of a type, parallel to itm_ids_of_type.
const std::vector<int32_t>& itm_drops_of_type(int32_t t);
// Loot candidates: ids and drop weights of a type that pass the filters.
struct itm_cands_t {
    std::vector<int32_t> ids;    // candidate ids in list order
    std::vector<int32_t> drops;  // their drop weights
    // Number of candidates.
    size_t size() const { return ids.size(); }
};
// Item loot candidates: flag 1 drops rarity below 3; a set level above lv and a set rarity outside
// lo..hi leave an id out (lv 0 passes every level).
itm_cands_t itm_loot_cands(int32_t t, int32_t lv, int32_t flags, int32_t rare_lo, int32_t rare_hi);
// Weapons of a class and group from "itms_wpn" (0 matches either).
std::vector<int32_t> itm_wpns_of(int32_t prof, int32_t group);
// Item list by loot kind: 1 weapons, 4 armour, 111 wondrous, 113 weapons and armour, 130 potions.
const std::vector<int32_t>& itm_list_by_kind(int32_t kind);
// Wondrous list of the world kind.
const std::vector<int32_t>& itm_wond_list();
// Is of type "esc".
bool itm_is_esc(int32_t id);

// Global id list names read by load_items, in reading order.
inline constexpr std::array<const char*, 30> itm_list_names = {
    "_swc_ies", "itms_wpn", "itms_amr", "itms_amo", "itms_wpn_amr", "_itms_wpn_amr_cm", "itms_wpn_amr_amo",
    "itms_wpn_amr_low", "itms_wpn_amr_2", "itms_wpn_amr_amo_2", "_itms_hr_dwpn", "_itms_wond", "_itms_wond_base",
    "_itms_wond_skl", "_itms_wond_cm", "itms_good", "_itms_chest_traps", "valid_mat_tps", "main_ress",
    "_itms_mat_a_vlg", "_itms_mat_a_cty", "_itms_mat_a_cpt", "_itms_mat_b_vlg", "_itms_mat_b_cty",
    "_itms_mat_b_cpt", "_itms_mat_c_vlg", "_itms_mat_c_cty", "_itms_mat_c_cpt", "cmn_res_rates",
    "cmn_res_rpt_rates"};
// Item list: a global id list by name (empty for an unknown name).
const std::vector<int32_t>& itm_list(std::string_view name);

// Lists derived from the templates.
struct itm_derived_t {
    std::vector<int32_t> all_ids;                 // 1..249, then the sorted Lua ids
    std::vector<int32_t> lua_ids;                 // Lua ids (sorted after loading)
    std::vector<int32_t> traps;                   // type 32, sorted
    std::vector<int32_t> woods, woods_lo, woods_hi;     // type 24; rarity below 3, 3 and above
    std::vector<int32_t> stones, stones_lo, stones_hi;  // type 19 and its halves
    std::vector<int32_t> ores, ores_lo, ores_hi;        // type 22 and its halves (ascending sets)
    std::vector<int32_t> spc_mats;                // type 29 (ascending set)
    std::vector<int32_t> cmn_res;                 // resource ids of "cmn_res_rates"
    std::vector<int32_t> raw_all, raw_lo, raw_hi; // stones then ores (then 5320 for the first two)
};
// Item derived lists.
const itm_derived_t& itm_derived();

// Seams of the item start-up steps: an empty member runs the real loader, a set one runs instead
// (tests put in no-op steps to load a bare script).
struct itm_hooks_t {
    // seam: empty calls load_itm_mats, read through itm_step_mats;
    // replaced by ItmLoadTest, BundledItmTest, ImatUniqTest
    std::function<void()> load_itm_mats;     // materials ("itm_mats")
    // seam: empty calls load_ie_keys, read through itm_step_ie_keys;
    // replaced by ItmLoadTest, BundledItmTest, ImatUniqTest
    std::function<void()> load_ie_keys;      // item-effect key map
    // seam: empty calls load_unique_itms, read through itm_step_unique;
    // replaced by ItmLoadTest, BundledItmTest, ImatUniqTest
    std::function<void()> load_unique_itms;  // unique items ("unique_itms")
    // seam: empty calls load_lady_loot, read through itm_step_lady_loot;
    // replaced by ItmLoadTest, BundledItmTest, ImatUniqTest
    std::function<void()> load_lady_loot;    // "lady_loot" pairs
    // seam: empty calls load_chests, read through itm_step_chests;
    // replaced by ItmLoadTest, BundledItmTest, ImatUniqTest
    std::function<void()> load_chests;       // "bag_cids" and "chest_vars"
    // seam: empty calls load_cust_bags, read through itm_step_cust_bags;
    // replaced by ItmLoadTest, BundledItmTest, ImatUniqTest
    std::function<void()> load_cust_bags;    // "cust_bags"
};
// Item hooks.
itm_hooks_t& itm_hooks();
// Item start-up steps: each runs its seam when a test set it, else the real loader.
void itm_step_mats();       // load_itm_mats
void itm_step_ie_keys();    // load_ie_keys
void itm_step_unique();     // load_unique_itms
void itm_step_lady_loot();  // load_lady_loot
void itm_step_chests();     // load_chests
void itm_step_cust_bags();  // load_cust_bags

// Load items: the id lists and the "itms" templates from the script context.
void load_items();
// Load itms: the item data's start-up step, its six parts in order.
void load_itms();
// Item database clear: drops every loaded template and list (tests and reloads).
void itm_db_clear();

// Item field double: a named field of the table on top as a number (numeric text too); false when
// there is no table, no such field or another kind of value.
bool itm_field_double(const char* name, double& out);
// Item field text: a named field of the table on top as narrow text (a number gives its text).
bool itm_field_stra(const char* name, StrA& out);
