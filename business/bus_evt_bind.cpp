// Business events bind: the tooltips of a business's events and of the item lists its records keep.
#include "business/bus_evt_dlg.h"

#include "business/bus.h"
#include "sheets/tip_hooks.h"

void bus_evt_bind()
{
    tip_hooks_t& h = tip_hooks();
    h.bus_evts_tip = [](int32_t id) {
        const bus_t* b = bus_find(id);
        return b ? bus_evts_text(b->evts) : Str();
    };
    h.itms_from_pairs = prds_items;
    h.itms_from_triples = cfts_items;
}
