// The town's rules behind its scene: which tabs a town shows, the licence and resurrection
// switches, buying from and selling to a town with the town's gold held to its range, and the
// road into a town from the world.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "items/itm2.h"
#include "world/wsite.h"

class lv_t;

// Town gold ceiling: a town never holds more; it never holds less than 0 either.
inline constexpr int64_t town_gold_max = 1000000000;
// Service bits of a site type beyond the tab bits 0-6. The tavern's bit (tsv_tavern) also lets
// quests be given up, and the temple's (tsv_temple) offers the raising of the dead.
inline constexpr int32_t tsv_supplies = 0x100;   // supplies are sold
inline constexpr int32_t tsv_mats = 0x200;       // spell materials are sold
inline constexpr int32_t tsv_licence = 0x400;    // the market needs the town's trade licence
// Town tabs that trade: market, smith, shop, temple.
inline constexpr int32_t town_tab_market = 3, town_tab_temple = 6;

// Town hooks: services of the story, the businesses, the goods prices and the town services.
// Each empty default is the neutral answer beside it.
struct town_hooks_t {
    // Town-arrival adventure event check (story): nothing.
    // filled by story/adv_evt_run.cpp
    std::function<void(wsite_t& s)> arrival_evt;
    // Business specialists' notices in a town (business): nothing.
    // filled by business/bus_bar.cpp
    std::function<void(wsite_t& s)> bus_spc_notices;
    // Jobs list of the tavern tab (story): the list stays empty.
    // filled by story/qst_trk_bind.cpp
    std::function<void(lv_t& lv, wsite_t& s)> jobs_fill;
};
// Town hooks: the one set.
town_hooks_t& town_hooks();

// Town current tab: the tab shown; kept when the party leaves the town.
extern int32_t town_cur_tab;

// Town tabs shown: the tabs 0-6 whose bit is set in a site type's service flags, in order.
std::vector<int32_t> town_tabs_shown(int32_t services);
// Town licence needed: the type asks for a trade licence and the town has not granted one.
bool town_licence_needed(const wsite_t& s);
// Town resurrection offered: the type raises the dead and the game difficulty is 2.
bool town_res_offered(const wsite_t& s);

// Town buy price / sell price of one item through the hooks.
double town_buy_price(const wsite_t& s, const itm2_t& it);
double town_sell_price(const wsite_t& s, const itm2_t& it);
// Town gold change: adds (or takes) an amount, the result held to 0..town_gold_max.
void town_gold_change(wsite_t& s, double x);

// Trade result.
enum class trade_res_t : int32_t {
    none,          // nothing to trade (no item, a quantity below 1, a tab that does not trade)
    done,          // the trade went through
    lack_gp,       // the party is short of gold ("s_lack_gp_")
    lack_town_gp,  // the town is short of gold ("s_lack_town_gp_")
    no_room,       // the party has no room for the item ("s_bag_full")
};
// Trade outcome: the result, the units that changed hands and the price paid for them.
struct trade_out_t {
    trade_res_t res = trade_res_t::none;
    int32_t qty = 0;
    double price = 0;
};
// Town buy: up to qty units of stock entry idx of a trading tab; the party pays with a notice,
// the town's gold grows, the purchase is recorded for the month and the units enter the goods box
// (market) or the bag. Only the units that found room are paid for.
trade_out_t town_buy(wsite_t& s, int32_t tab, int32_t idx, int32_t qty);
// Town sell: up to qty units of a party item to a trading tab's town; a town other than a fort
// must hold the price. The goods box's emptied entries are removed, so it may be invalid after.
trade_out_t town_sell(wsite_t& s, int32_t tab, itm2_t& it, int32_t qty);

// Enter town: the arrival checks (skipped while the saved site is re-entered), the site made
// current with its month's offers, the spell materials to the bank, the business notices, then
// the town scene; false when a quest took the arrival over.
bool enter_town(wsite_t& s);
// Leave town: the offers released, no current site, the world scene shown.
void leave_town();
