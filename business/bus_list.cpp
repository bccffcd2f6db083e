#include "business/bus_ui.h"

#include "business/bus.h"

// Not built yet: no dialog.
void buss_dlg_run() {}
void fill_bus_list(lv_t*) {}
Str site_bus_lines(int32_t) { return {}; }
bool bus_take_prds(bus_t&) { return false; }
bool buss_take_all_prds() { return false; }
void bus_list_bind() {}
