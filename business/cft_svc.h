// Crafting services outside the crafting dialog: the checks and changes the arena shop's craft tab
// applies to an item, and the list of recipes that use a material on the item card.
#pragma once

#include <cstdint>

#include "base/str.h"

class itm2_t;

// Crafting enhancement cap: the highest enhancement an item may get now, the smaller of its
// template's limit and the party tier (1 + highest member level / 5).
int32_t cft_enh_cap(const itm2_t& it);
// Can enhance: below the cap, and either already enhanced without a fixed enhancement or, when
// allowed, masterwork.
bool can_enhance(const itm2_t& it, bool allow_mw);
// Can add enhancement: below the cap, no effect slot used, a weapon, shield, ammunition or armour.
bool can_add_enhancement(const itm2_t& it);
// Can make masterwork: not masterwork yet, a weapon, shield, ammunition or armour.
bool can_make_masterwork(const itm2_t& it);
// Can raise enhancement: enhanced, below the cap, not fixed; from rarity 2 on the arena one-off
// rarity + 209 must be owned.
bool can_raise_enhancement(const itm2_t& it);
// Can enchant slots: enhanced weapon, shield or armour.
bool can_enchant_slots(const itm2_t& it);
// Has enchant slots used: an effect slot used on a weapon, shield, ammunition or armour.
bool has_enchant_slots_used(const itm2_t& it);
// Arena has upgrade: the one-off upgrade is owned.
bool arena_has_upgrade(int32_t id);
// Lowest bit: index 0..31 of the lowest set bit, -1 for 0.
int32_t lowest_bit(uint32_t x);
// Apply item change: item flag 1 << flag bit (bit 0 none), a material (0 none), an enhancement
// (0 none); true when the item changed.
bool apply_item_change(itm2_t& it, int32_t flag_bit, int32_t mat, int32_t enh);
// Shop craft item: n pieces of the item changed (the item itself for the whole stack, else a copy
// given to the party); out becomes the changed item's line; false when fewer than n can be used or
// the copy does not fit the bag.
bool shop_craft_item(Str& out, itm2_t& it, int32_t n, int32_t flag_bit, int32_t mat, int32_t enh);
// Recipes for material text: the outputs of the recipes that use the item, at most ten lines.
void recipes_for_material_text(int32_t id, Str& text);

// Shop craft categories in the craft tab's bar order (the arena shop's craft tab uses this enum).
enum shop_cft_cat_t : int32_t {
    cft_up = 0, cft_reenc, cft_mw, cft_e0, cft_e1, cft_e2, cft_e3, cft_e4,
    cft_alsv, cft_mith, cft_adam, cft_dkwd, cft_csbow, cft_mxbow
};
// Shop craft test: category cat of the craft tab can improve the item.
bool shop_cft_test(int32_t cat, const itm2_t& it);

