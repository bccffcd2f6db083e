// Business craft orders: the catalogue a business crafts from with its labels, the order command
// (catalogue rows with their difficulty and fee, quantity), placing an order and paying its fee,
// cancelling the orders for half the fees, and the texts of orders and the next delivery.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "base/str.h"
#include "business/bus.h"
#include "items/itm2.h"

// Catalogue codes of a business type.
inline constexpr int32_t cft_cat_wpns = 1;
inline constexpr int32_t cft_cat_amrs = 4;
inline constexpr int32_t cft_cat_wond = 111;
inline constexpr int32_t cft_cat_magic = 113;
inline constexpr int32_t cft_cat_potions = 130;

// Order hooks: the boxes of the order command, so tests can answer them.
struct bus_ord_hooks_t {
    // Pick: the index of the chosen catalogue row, -1 for none; rows that are headers, cannot be
    // made or are not affordable are listed in disabled, the headers also in headers (empty: the
    // toolkit's list box, the headers as its header rows).
    // seam: its empty default is what the game runs, read through bus_ord_pick; tests set it
    std::function<int32_t(const Str& title, const std::vector<Str>& rows, const std::vector<Str>& descs,
                          const std::vector<int32_t>& disabled, const std::vector<int32_t>& headers)>
        pick;
    // Quantity: a count of 1 to hi, 0 when cancelled; text gives the fee text of a count and
    // whether it is affordable (empty: the toolkit's track box).
    // seam: its empty default is what the game runs, read through bus_ord_quantity; tests set it
    std::function<int32_t(int32_t hi, const std::function<Str(int32_t n, bool& affordable)>& text)> quantity;
    // Confirm: a question with a title; true when confirmed (empty: the toolkit's confirmation box).
    // seam: its empty default is what the game runs, read through bus_ord_confirm; tests set it
    std::function<bool(const Str& text, const Str& title)> confirm;
};
// Order hooks: the one set.
bus_ord_hooks_t& bus_ord_hooks();
// Order boxes: the toolkit's list box, track box (label under its title) and confirmation box, or
// the seam's answer when a test set it.
int32_t bus_ord_pick(const Str& title, const std::vector<Str>& rows, const std::vector<Str>& descs,
                     const std::vector<int32_t>& disabled, const std::vector<int32_t>& headers);
int32_t bus_ord_quantity(int32_t hi, const std::function<Str(int32_t n, bool& affordable)>& text, const Str& label);
bool bus_ord_confirm(const Str& text, const Str& title);

// One catalogue row of the order command.
struct bus_cft_row_t {
    itm2_t it;          // the item offered (count 1)
    int32_t dc = 0;     // difficulty
    bool can = false;   // the business's skill value reaches the difficulty
    int64_t fee = 0;    // the fee of one
    Str group;          // group heading
};

// Catalogue list of a code: the item list (weapons for an unknown code).
const std::vector<int32_t>& cft_catalogue(int32_t code);
// Catalogue label: the code's name with its note and tooltip; "ERR" for an unknown code.
Str cft_catalogue_label(int32_t code);
// Business craft fee: count x max(1, value / 2 rounded down); count at least 1, 0 for no item.
int64_t bus_craft_fee(const itm2_t& it, int32_t count);
// Business craft fee text: the fee line (red when the party cannot pay) and the chance line of
// masterwork or enchantment; affordable tells whether the party can pay.
Str bus_craft_fee_text(const bus_t& b, const itm2_t& it, int32_t count, bool& affordable);
// Business craft rows: the catalogue rows a business offers (the order command's list).
std::vector<bus_cft_row_t> bus_cft_rows(const bus_t& b);
// Business highest order quantity.
int32_t bus_order_max(const bus_t& b);
// Business add order: an order joins the list (same template and enhancement: the count grows).
void bus_add_order(bus_t& b, const itm2_t& it);
// Business order pay: the fee of an order paid (refused, with nothing changed, when the party
// cannot pay it); the log line and the gold notice when noted or when the options ask for them.
// False when not paid.
bool bus_order_pay(bus_t& b, const itm2_t& it, bool noted);
// Business cancel refund: half the fees of the orders, at least 1 each.
int64_t bus_cancel_refund(const bus_t& b);
// Business orders cancel: the orders dropped and half their fees paid back (bus_cancel_refund).
void bus_orders_cancel(bus_t& b);
// Business orders text: the ordered templates' icons with the order list as tooltip; empty when none.
Str bus_orders_text(const std::vector<int32_t>& orders);
// Business next delivery: the "day" icon and the date of the next tenth day.
Str bus_next_delivery();
