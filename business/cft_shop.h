// Crafting services of the arena shop's craft tab: which items a craft category can improve, the
// highest enhancement an item may get, and the change a crafting result makes.
#pragma once

#include <cstdint>
#include <functional>

class itm2_t;

// Shop crafting hooks: the crafting rules the shop applies, so tests can stand in for them; empty,
// the shop calls the crafting rules themselves.
struct shop_cft_hooks_t {
    // Craft test: category cat of the shop's craft table can improve the item.
    // seam: empty calls shop_cft_test, read through shop_cft_can; replaced by ShopTest
    std::function<bool(int32_t cat, const itm2_t& it)> test;
    // Apply a crafting result: item flag 1 << flag bit (0 none), a material (0 none), an enhancement
    // (0 none); true when the item changed.
    // seam: empty calls apply_item_change, read through shop_cft_apply; replaced by ShopTest
    std::function<bool(itm2_t& it, int32_t flag_bit, int32_t mat, int32_t enh)> apply;
};
// Shop crafting hooks: the one set.
shop_cft_hooks_t& shop_cft_hooks();
// Shop crafting: whether category cat can improve the item (shop_cft_test), and a crafting result
// applied (apply_item_change); each asks the seam instead when a test set it.
bool shop_cft_can(int32_t cat, const itm2_t& it);
bool shop_cft_apply(itm2_t& it, int32_t flag_bit, int32_t mat, int32_t enh);
