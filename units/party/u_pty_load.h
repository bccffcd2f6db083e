// Queries over the player party's items: the load against the carrying capacity and its notices
// and texts, the wealth, the service selections, potions in the bag, the owner of a worn item,
// default ammunition, list categories and the enhancement label.
#pragma once

#include <cstdint>
#include <vector>

#include "base/str.h"
#include "items/itm2.h"

class unit_t;

// Party load: the last computed load of the player party (all truncated integers).
struct pty_load_t {
    int32_t load = 0;       // total weight carried
    int32_t cap = 0;        // carrying capacity
    int32_t bag_wt = 0;     // weight of the 200 bag slots
    int32_t goods_wt = 0;   // weight of the goods list
    int32_t eqp_wt = 0;     // weight of the members' equipment
    int32_t sup_wt = 0;     // supplies x 5
    int32_t overloaded = 0; // members at load level 4
};
// Party load record: the one global, replaced whole by party_load.
pty_load_t& pty_load();
// Party load: recomputes the record (no allocation).
void party_load();
// Party check load: true when the party can travel; else the notice "overloaded" or
// "pc_overloaded" and false.
bool pty_check_load();
// Load text: the load against the capacity, white when within, red above.
Str load_text(const pty_load_t& l);
// Party load text: load_text of the current record.
Str pty_load_text();
// Party load tip text: the load text wrapped as a tooltip.
Str pty_load_tip_text();

// Item sum: stacks, items and value counted.
struct itm_sum_t {
    int32_t stacks = 0;  // non-empty slots
    int32_t items = 0;   // items (a stack counts its count, at least 1)
    double value = 0;    // sum of value x count
};
// Party wealth: the item sum over every place, the gold and the bank's gold.
struct pty_wealth_t {
    itm_sum_t sum;       // items of every place
    double gold = 0;     // the party's gold
    double bank_gp = 0;  // the bank's gold (adventure, account open), else 0
    double total = 0;    // gold + bank gold + value
};
// Item sum add: one item into a sum (nothing for an empty one).
void itm_sum_add(itm_sum_t& sum, const itm2_t& it);
// Unit item sum: the unit's 26 places.
void unit_itm_sum(const unit_t& u, itm_sum_t& sum);
// Bag item sum: the party's 200 bag slots.
void bag_itm_sum(itm_sum_t& sum);
// Party item sum: the bag, then each member's places.
itm_sum_t party_itm_sum();
// Party wealth: members and reserve characters, bag, goods and bank store; the gold.
pty_wealth_t party_wealth();
// Item pointers value: value x count summed.
double itm_ptrs_value(const std::vector<itm2_t*>& list);
// Items value: the same over items.
double itms_value(const std::vector<itm2_t>& items);
// Item stack value: value x count (0 when empty).
double itm_stack_value(const itm2_t& it);
// Items weight: weight x count summed, each addition truncated.
int32_t itms_weight(const std::vector<itm2_t>& items);

// Upgradable items: the party's items (members first, then the bag) that can take a material.
std::vector<itm2_t*> upgradable_itms(int32_t mat);
// Enhanceable items: the party's items whose enhancement can be raised.
std::vector<itm2_t*> enhanceable_itms();
// Members' enhanceable items: the same over the members' places only.
std::vector<itm2_t*> members_enhanceable_itms();
// Unit enhanceable items: the same over one unit's places.
std::vector<itm2_t*> unit_enhanceable_itms(unit_t& u);
// Clear item owners: the owner fields of the listed items back to none.
void clear_itm_owners(const std::vector<itm2_t*>& list);

// Bag power items: appends the bag's potions; their number.
int32_t bag_power_itms(std::vector<itm2_t*>& out);
// Bag has power item: the bag holds a potion.
bool bag_has_power_itm();
// Bag power item for: the first bag potion whose power is listed, or null.
itm2_t* bag_power_itm_for(const std::vector<int32_t>& powers);

// Item owner: the member whose 26 places hold this very instance, or null.
unit_t* itm_owner(const itm2_t* it);
// Ammunition for weapon: 168 for the sling, 166 for group 10, 167 for group 11, else 0.
int32_t ammo_for_wpn(int32_t tmpl);
// Default ammunition: the shared ready-made stack of 166 x 30, 167 x 20 or 168 x 20 (else 166).
const itm2_t& default_ammo(int32_t tmpl);
// Item category: the list category of a template and its name (coarse or fine).
int32_t itm_category(int32_t tmpl, bool coarse, Str* name);
// Enhancement colour: the enhancement the label shows (0 none) and its colour.
int32_t enh_colour(const itm2_t& it, uint32_t& colour);
// Enhancement label flags: the item's link in the label, and as a tooltip.
inline constexpr uint32_t enh_lbl_link = 0x1000000;
inline constexpr uint32_t enh_lbl_tip = 0x100000;
// Enhancement label: the coloured "+N" of an item ("" when none).
Str enh_label(const itm2_t& it, uint32_t flags);
// Clear items: empties n consecutive instances.
void clear_itms(itm2_t* items, int32_t n);
