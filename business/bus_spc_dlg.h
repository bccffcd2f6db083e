// The specialists dialog: its context and selection callback; the rule is in bus_specialists.h.
#pragma once

#include <cstdint>
#include <vector>

class lv_t;
class btn_t;

// The specialists dialog's context: the slots in the business skill, the present specialists and
// the counts last shown in the headers (-1 before the first call).
struct bus_spcs_sel_t {
    int32_t s = 0;
    std::vector<int32_t> present;
    int32_t shown_n = -1, shown_m = -1;
};
// Business specialists selection callback: counts the ticks of each group into its header and
// enables OK when a tick differs from the present specialists and both groups fit their slots.
void bus_spcs_sel_cb(lv_t* list, btn_t* ok, bus_spcs_sel_t& ctx);
