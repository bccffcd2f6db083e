#include "business/bus_ui.h"

#include "business/bus.h"

// Not built yet: no founding.
void found_business() {}
bool run_mk_bus_dlg(bus_t&) { return false; }
Str bus_mk_desc_text(const bus_t&) { return {}; }
bool bus_pick_manager(bus_t&) { return false; }
std::vector<int32_t> bus_grp_skls_free(int32_t) { return {}; }
void bus_found_bind() {}
