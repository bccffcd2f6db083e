// Stand-ins for the settlement, the events and the craft orders until their own files define them
// (delete this file then): no settlement, no event, no order is placed again.
#include "business/bus.h"

void bus_settle(bus_t&, bus_prf_t&, int32_t) {}
void bus_evt_roll(bus_t&, bool) {}
void bus_evts_monthly(bus_t&) {}
void bus_evt_rec_roll(bus_evt_rec_t&) {}
bool bus_place_order(bus_t&, const itm2_t&, bool) { return false; }
