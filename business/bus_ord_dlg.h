// Business craft orders, the windows: the order command and the questions of placing and
// cancelling; the rule is in bus_orders.h, with the hooks that answer these boxes in tests.
#pragma once

#include "business/bus.h"
#include "items/itm2.h"

// Business craft order: the order command.
void bus_craft_order(bus_t& b);
// Business place order: confirms when interactive, then pays the fee (bus_order_pay); false when
// not placed.
bool bus_place_order(bus_t& b, const itm2_t& it, bool interactive);
// Business cancel order: the orders cancelled for half their fees, when confirmed.
void bus_cancel_order(bus_t& b);
