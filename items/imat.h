// Item materials ("itm_mats") and unique items ("unique_itms"): their records, tables, loaders and
// the material rules that templates and instances answer.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "base/str.h"
#include "base/text_rec.h"

// Material ids that the rules key on; the data supplies their names and numbers.
inline constexpr int32_t imat_bane = 8;      // weapons and ammunition: extra damage-type flag, smaller damage
inline constexpr int32_t imat_light = 9;     // armour one category lighter, weight halved
inline constexpr int32_t imat_hard = 10;     // extra damage-type flag; armour gets damage reduction
inline constexpr int32_t imat_wood = 11;     // weight halved, shields easier to carry
inline constexpr int32_t imat_metal12 = 12;  // counts as metal, no other rule

// Material flag bits.
inline constexpr int32_t imat_f_rnd = 0x1;  // random material of loot
inline constexpr int32_t imat_f_cft = 0x2;  // offered by the crafting dialog

// Damage-type flags that two materials add to a weapon's attacks.
inline constexpr uint32_t imat_dmg_bane = 0x400000;
inline constexpr uint32_t imat_dmg_hard = 0x1000000;

// Item material record.
class itm_mat_t : public text_t {
public:
    Str sd;            // side note on the item card
    double cost = 0;   // price factor of items other than arms and armour
    double wt = 0;     // weight factor of items other than arms and armour
    int32_t rare = 0;  // rarity value
    int32_t drop = 0;  // weight as a chest material
    int32_t ore = 0;   // kept for other subsystems
    int32_t bar = 0;   // id the crafting rules use
    int32_t flags = 0; // imat_f_* bits and crafting bits

    // Empties the four strings and zeroes every number.
    void clear() override;
};

// Load item materials: reads "itm_mats" (first part of the item start-up).
void load_itm_mats();
// Item materials clear: drops every loaded material (tests and reloads).
void itm_mats_clear();
// Item material by id: the default record (empty, numbers 0) for an id not loaded.
const itm_mat_t& itm_mat_by_id(int32_t id);
// Item material exists: id above 0 and loaded.
bool itm_mat_exists(int32_t id);
// Item material id of a narrow key, 0 when not loaded.
int32_t itm_mat_id(std::string_view key);
// Item material bar: the material's crafting id.
int32_t itm_mat_bar(int32_t id);
// Item material in random list: id above 0 with flag 0x1.
bool itm_mat_in_rnd_list(int32_t id);
// Item material ids: every loaded id, ascending.
const std::vector<int32_t>& itm_mat_ids();
// Item material random ids: ids with flag 0x1, ascending.
const std::vector<int32_t>& itm_mat_rnd_ids();
// Item material crafting ids: ids with flag 0x2, in load order.
const std::vector<int32_t>& itm_mat_cft_ids();

// Item takes material, by template id.
bool itm_takes_mat(int32_t tmpl_id, int32_t m);
// Material is special: 9..11, counted as masterwork.
bool mat_is_special(int32_t m);
// Material halves weight: 9 or 11.
bool mat_halves_weight(int32_t m);
// Material is 8.
bool mat_is_8(int32_t m);
// Material damage bonus: -1 for material 8, else 0.
int32_t mat_dmg_bns(int32_t m);
// Material damage flag: the damage-type mask with the material's flag added.
uint32_t mat_dmg_flag(int32_t m, uint32_t mask);
// Material in damage mask: the mask holds the flag of material 8 or 10 and m is that material.
bool mat_in_dmg_mask(int32_t m, uint32_t mask);

// Unique item record.
struct unique_itm_t {
    int32_t id = 0;           // unique id
    int32_t base = 0;         // base template id
    int32_t bns = 0;          // enhancement
    std::vector<int32_t> es;  // effect ids
    StrA k;                   // key
    Str n;                    // name
    Str d;                    // description
};

// Load unique items: reads "unique_itms" (last part of the item start-up).
void load_unique_itms();
// Unique items clear: drops every loaded unique item (tests and reloads).
void unique_itms_clear();
// Unique item by id: a shared empty record for an id not loaded.
const unique_itm_t& unique_itm(int32_t id);
// Is unique item: the id is loaded.
bool is_unique_itm(int32_t id);
// Unique item id of a narrow key, 0 when not loaded.
int32_t unique_itm_id(std::string_view key);
// Unique item ids in load order.
const std::vector<int32_t>& unique_itm_ids();
