// Trade goods in the adventure's towns: the supply pattern set up from the adventure's seed, the
// price percentages that follow from it, each town's specialties and market quantities, the
// market's monthly stock, and the price of any item for a price type with its card lines.
#pragma once

#include <cstdint>
#include <vector>

#include "base/str.h"
#include "items/itm2.h"
#include "world/wsite.h"

// Supply of a good a town does not trade.
inline constexpr int32_t goods_not_traded = -100;

// Price types: the rows of "price_types".
enum price_type_t : int32_t {
    prc_none = 0,   // no price type
    prc_std = 1,     // standard price: the base price of goods, the value of other items
    prc_buy = 2,     // what the current town asks
    prc_sell = 3,    // what the current town pays
    prc_bought = 4,  // what the party paid
};
// Price types table: rows 0..4, with their texts from "price_types"; outside, row 0.
const text2_t& price_types_table(int32_t type);

// Production row: a good, its region in thirds of the map and how many towns there make it.
struct goods_prod_row_t {
    int32_t id;          // good id 179..228
    int32_t x, y, w, h;  // region in thirds of the map
    int32_t towns;       // producing towns
};
// Production table: the 50 rows, in the order they are spread.
const std::vector<goods_prod_row_t>& goods_prod_table();

// Is good: an item id of the trade goods range.
bool is_good_id(int32_t id);
// Good base price: the template's base price; a price that is no number or below 0 counts as 0.
double good_base_price(int32_t id);
// The three limits a town must meet to trade a good (the template's goods record).
int32_t good_min_town_size(int32_t id);
int32_t good_min_prs(int32_t id);
int32_t good_min_rep(int32_t id);

// Supply setup: every site untraded, then each production row spread around its region's towns.
void supply_setup();
// Supply spread: a good of a strength from a cell over every town, fading with the distance.
void supply_spread(int32_t good, int32_t strength, pt_t cell);
// Price percent of a supply: 10000 / (v + 100), 100, or 100 - v, held to 10..1000.
int32_t price_pct_of_supply(int32_t v);
// Prices setup: the supply, then each town's percentages (forts and other sites keep 0). A new game
// and a load call it right after the generator is seeded with the adventure's seed.
void prices_setup();

// Good price in: a good's price at a site (the base price without a site; 0 at a site without
// percentages).
double good_price_in(int32_t id, const wsite_t* s);
// Item prices: standard, here (the current site for goods), what the current site pays, what the
// party paid or else the standard, and by price type.
double itm_std_price(const itm2_t& it);
// Item buy and sell prices at a site (none: the base price of goods); goods are priced by the site,
// other items by their value and sell value.
double itm_buy_price_at(const wsite_t* s, const itm2_t& it);
double itm_sell_price_at(const wsite_t* s, const itm2_t& it);
double itm_price_here(const itm2_t& it);
double itm_sell_price_here(const itm2_t& it);
double itm_bought_or_std(const itm2_t& it);
double itm_price_by_type(const itm2_t& it, int32_t type);
// Item paid price: the purchase price above 0, else the base price for goods, else the value; the
// price that stacks of goods average.
double itm_paid_price(const itm2_t& it);

// Goods by size: the goods a town of a size level 1..8 may trade, in id order (built once).
const std::vector<int32_t>& goods_by_size(int32_t level);
// Traded goods flags: produced (supply above 0), lacking (supply 0 or below).
inline constexpr uint32_t tg_produced = 1, tg_lacking = 2;
// Traded goods: the goods of the town's size that pass the flags, its wealth, prosperity and the
// party's reputation (the current one, or the one given).
std::vector<int32_t> traded_goods(const wsite_t& s, uint32_t flags);
std::vector<int32_t> traded_goods(const wsite_t& s, uint32_t flags, int32_t rep);
// Local specialties: a town's specialties for the month, its best produced goods at the month's
// reputation.
void local_specialties(wsite_t& s);
// Good quantity: how many units of a good the town's market holds.
int32_t good_qty(const wsite_t& s, int32_t id);
// Market stock: the market tab's stock for the month appended to out, priced and sorted.
void market_stock(std::vector<itm2_t>& out, const wsite_t& s);

// Item price text: the item's card, its price lines for a price type, its weight and the quantity
// hints.
Str itm_price_text(const itm2_t& it, int32_t type);
// Goods tip: the tooltip of trade goods, their price text at the current market.
Str goods_itm_tip(const itm2_t& it);
