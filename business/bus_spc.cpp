/*
 * Gives the specialist functions inert results; the split leaves its output vectors as passed,
 * without clearing them.
 */
#include "business/bus_ui.h"

#include "business/bus.h"

// Not built yet: no specialists.
void bus_spc_split(const bus_t&, std::vector<int32_t>&, std::vector<int32_t>&, std::vector<int32_t>&,
                   std::vector<int32_t>&)
{
}
// State 1 is the one a business without slots has.
int32_t bus_spc_state(const bus_t&) { return 1; }
Str bus_spcs_text(const bus_t&) { return {}; }
Str bus_spc_row_text(int32_t, int32_t, uint32_t) { return {}; }
// False tells the caller that nothing changed.
bool bus_spcs_dlg_run(bus_t&) { return false; }
std::vector<int32_t> site_hire_skls(const wsite_t&) { return {}; }
void bus_spc_bind() {}
