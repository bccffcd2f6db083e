// The command menu of one business: the prices of its priced commands, the upgrade gain, and the
// seam through which tests answer the manager choice.
#pragma once

#include <cstdint>
#include <functional>

#include "business/bus.h"

// Command menu hooks: the choices the menu hands to other dialogs, so tests can answer them.
struct bus_cmd_hooks_t {
    // Pick manager: the manager choice; true when one was chosen (empty: bus_pick_manager).
    // seam: its empty default is what the game runs, read through bus_cmd_pick_manager; tests set it
    std::function<bool(bus_t& b)> pick_manager;
};
// Command menu hooks: the one set.
bus_cmd_hooks_t& bus_cmd_hooks();
// Command menu manager choice: bus_pick_manager, or the seam's when set; true when one was chosen.
bool bus_cmd_pick_manager(bus_t& b);

// Upgrade price: a quarter of the investment.
int64_t bus_upg_price(const bus_t& b);
// Growth price: the premises of the next size (1000, 5000, 100000) plus half the investment.
int64_t bus_exp_price(const bus_t& b);
// Top configuration price: 35 % of the opening cost.
int64_t bus_top_price(const bus_t& b);
// Repair price of a closed business: the investment.
int64_t bus_re_price(const bus_t& b);
// Sale price: half the investment, a quarter when the business is closed.
int64_t bus_sale_price(const bus_t& b);
// Upgrade gain: 1..4, drawn from the site's seed with the upgrade points and the id; the
// generator is left seeded from a number drawn before.
int32_t bus_upg_gain(const bus_t& b);
