// Founding bind: the town's found command.
#include "business/bus_ui.h"

#include "scenes/town_svc.h"

void bus_found_bind()
{
    town_svc_hooks().found_business = [](wsite_t&) { found_business(); };
}
