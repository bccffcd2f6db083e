// The monthly settlement of a business: profit multiplier, wages, aid, the profit modifier with its
// breakdown, the settlement itself (applied, estimated, or as a status line), the products of a
// good month, the founding costs and the business notice line.
#pragma once

#include <cstdint>
#include <functional>

#include "base/str.h"
#include "business/bus.h"

// Settlement hooks: the modal boxes of a settlement, so tests can watch them.
struct bus_stl_hooks_t {
    // Stop message: a business was stopped for want of gold (empty: the toolkit's message box).
    // seam: its empty default is what the game runs, read through bus_stl_stop_msg; tests set it
    std::function<void(const Str& text)> stop_msg;
};
// Settlement hooks: the one set.
bus_stl_hooks_t& bus_stl_hooks();
// Settlement stop message: the toolkit's message box, or the seam's when a test set it.
void bus_stl_stop_msg(const Str& text);

// Percent rule: 100 keeps the value, a multiple of 100 multiplies by its quotient, else
// value x pct / 100 in integers; held within the int64 range.
int64_t bus_pct(int64_t value, int64_t pct);

// Business profit multiplier of a size, capital class and risk class.
int32_t bus_prf_mult(int32_t size, int32_t cap, int32_t rsk);
// Business operating cost: 20, 30, 40 by size 1, 2, 3 (20 for any other size).
int32_t bus_op_cost(const bus_t& b);
// Business specialists' pay: the monthly wages by size, raised by ras percent; saturated.
int32_t bus_spc_pay(const bus_t& b);
// Business specialists' weight: 2 for each specialist of the business skill, 1 for any other.
int32_t bus_spc_weight(const bus_t& b);
// Business aid bonus: +2 for every aide but the best whose roll (10 unless rolled) reaches the size's
// aid difficulty - 10.
int32_t bus_aid_bonus(const bus_t& b, bool rolled);
// Business profit modifier: adds the modifier to r.mod, the competition to r.hor_cpt and r.lcl_cpt,
// and writes the breakdown into r.brk.
void bus_prf_mod(const bus_t& b, bus_prf_t& r);
// Business settle: the settlement or estimate of one business by the mode bits.
void bus_settle(bus_t& b, bus_prf_t& r, int32_t mode);
// Business make products: a profitable month's products (10 % of the profit in goods).
void bus_make_products(bus_t& b, int64_t profit);

// Business investment: cap x the town size's investment factor x 1000.
int32_t bus_invest(const bus_t& b);
// Business open cost: the investment plus the premises.
int32_t bus_open_cost(const bus_t& b);
// Business log: a floating notice and a log line, the business label (16 px), ": " and the text.
void bus_log(const bus_t& b, const Str& text);
// Business next settlement: the "day" icon and the date of the next day that is a month's end.
Str bus_next_settlement();
// Relation gain text: "%+d relation" in green.
Str rel_gain_text(int32_t amount);
// Reputation gain text: "%+d" in green and the "rep" icon.
Str rep_gain_text(int32_t amount);
