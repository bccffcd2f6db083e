// The arena market's rules apart from its window: tabs and categories with the one-offs that open
// them, the goods of each category (the limited stock drawn from its own seed), prices with the
// arena upgrades, buying, selling, crafting through the crafting hooks, restocks and reservations.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "base/str.h"
#include "business/cft_svc.h"
#include "items/itm2.h"

class unit_t;
struct arn_run_t;

// Market tabs.
enum shop_tab_t : int32_t { shop_buy = 0, shop_cft = 1, shop_sell = 2 };
// Market tab keys ("buy", "cft", "sell").
const char16_t* shop_tab_key(int32_t tab);

// Market category: icon key, text key, one-off needed, starts a group, enchantment level, material.
struct shop_cat_t {
    const char16_t* icon;  // picture "ico/" + icon
    const char16_t* text;  // name and description key
    int32_t upd;           // one-off that opens it (0 none)
    int32_t grp;           // starts a new group of the bar
    int32_t lv;            // enchantments of the category (1..4), else 0
    int32_t mat;           // material of the category, else 0
};
// Buy categories and craft categories, in bar order.
inline constexpr int32_t shop_buy_n = 15;
inline constexpr int32_t shop_cft_n = 14;
// Buy category indexes the rules name.
inline constexpr int32_t shop_cat_lmt = 0, shop_cat_pot = 13, shop_cat_ammo = 14;
// Category of a tab (sell: none).
const shop_cat_t* shop_cat(int32_t tab, int32_t cat);
// Category owned: no one-off needed, or it is owned (311 any of 311-315, 211 any of 211-215).
bool shop_cat_owned(int32_t upd);
// Category listed: the one-off is not a trial one-off, or "arn_ex" is on.
bool shop_cat_listed(int32_t upd);

// Limited stock seed: "extra_supplied" + "won_encs" + "seed" in 64 bits, modulo 2^32.
uint32_t shop_stock_seed(const arn_run_t& r);
// Limited stock: drawn from its seed for the run's party level with the generator's state kept;
// the slots bought ("shop_solds") emptied. n above 0 draws exactly n items.
void shop_lmt_stock(std::vector<itm2_t>& v, int32_t n = 0);

// Quantity entries of the quantity box: x1, x10, x100, the whole stack.
inline constexpr int32_t shop_qty_all = 3;
// Quantity of an entry; the whole stack is the item's count.
int32_t shop_qty(int32_t entry, const itm2_t& it);

// The market's state: the tab, category, goods and the party's items behind them.
struct shop_t {
    int32_t tab = shop_buy;           // tab
    int32_t cat = 0;                  // category of the tab (the bag page in the sell tab)
    std::vector<itm2_t> goods;        // goods of the list (copies of party items in craft and sell)
    std::vector<itm2_t*> srcs;        // craft and sell: the party's item behind each of goods
    std::vector<unit_t*> owners;      // craft: the member who wears it (null in the bag)
    std::vector<int32_t> slots;       // buy category 0: the stock slot of each of goods (-1 reserved)
    std::array<int32_t, 5> pre{-1, -1, -1, -1, -1};  // goods index of each reserved item (-1 none)
    uint32_t locks = 0;               // craft "cft_reenc": bit i keeps effect slot i
    int32_t lmt_n = 0;                // limited stock size (0: its own 3 to 5)

    // Fill: the goods of the tab and category.
    void fill();
    // Reserved slot of a goods index (-1 when not reserved).
    int32_t pre_slot(int32_t row) const;
    // Worn: the row's item is equipped by a member.
    bool worn(int32_t row) const;
    // Unit price of a row: buy price, sell price, or the craft cost changed by upgrade 2.
    double unit_price(int32_t row) const;
    // Price of a row for a quantity.
    double price(int32_t row, int32_t qty) const;
    // Can act: the stack holds the quantity; buy and craft: the gold covers the price; "cft_reenc":
    // an effect is left unlocked.
    bool can_act(int32_t row, int32_t qty) const;
    // Act: buy, craft or sell qty of a row; the notices of the items given; the number done.
    int32_t act(int32_t row, int32_t qty, std::vector<Str>& notes);
    // Improved: a copy of the row's item with the craft category applied (effects to roll marked).
    itm2_t improved(int32_t row) const;
    // Craft unit cost of the row before the upgrade.
    double cft_cost(int32_t row) const;
    // Lock entry i (1..4) enabled for the row: the item has i effects and one-off 216 + i is owned.
    bool lock_on(int32_t row, int32_t i) const;
    // Reserve: releases a reserved row (nothing refunded), else reserves a copy with the quantity
    // for a twentieth of the price; true when done.
    bool pre_buy(int32_t row, int32_t qty);
    // Can reserve: a reserved row while a slot is owned; any other row when the stack holds the
    // quantity, the gold covers a twentieth of the price and a slot is free.
    bool can_pre_buy(int32_t row, int32_t qty) const;

private:
    int32_t buy(int32_t row, int32_t qty, std::vector<Str>& notes);
    int32_t craft(int32_t row, int32_t qty, std::vector<Str>& notes);
    bool craft_one(int32_t row, itm2_t& it) const;
};

// Restock kinds: free, for glory, for gold.
enum shop_supply_t : int32_t { supply_free = 0, supply_glory, supply_gold };
// Restock price: the party's level cost x "_arn_redraw_pct" / 100, held to the int32 range.
int32_t shop_supply_price();
// Can restock: free restocks left, glory above 0, or the gold covers the price.
bool shop_can_supply(int32_t kind);
// Restock: pays, adds 1 to "extra_supplied" and clears "shop_solds"; reservations stay.
bool shop_supply(int32_t kind);
// Pre-buy slots owned: one-offs 401-405.
int32_t shop_pre_slots();
// Gold float text: the change coloured by its sign ("+" before income).
Str shop_gold_float(double delta);
