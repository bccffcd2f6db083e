// Business specialists inside their own group: the size factor of the pay and fees, and the
// dialog's selection callback with the context it reads.
#pragma once

#include <cstdint>
#include <vector>

#include "business/bus.h"

class lv_t;
class btn_t;

// Business specialists' size factor: 1 for size 1, 2 for size 2, 4 for size 3, 1 for any other.
int32_t bus_spc_k(const bus_t& b);

// Business specialists' hiring fee: the fees of the employed followers; a follower from the
// party's hired or reserve list is free at size factor 1. Summed in 64 bits, so many large fees
// stay exact.
int64_t bus_spc_fee(const bus_t& b, const std::vector<int32_t>& employed);

// Business specialists change: the fee of the employed paid (notices, log, refresh; refused when
// the gold is short, and then nothing changes), then the change carried out: the fee added to
// spc_buy, the dismissed out of spcs and sent home, the employed out of the party's lists and the
// current site's offers into spcs, the change marks raised. The dialog ends here once confirmed.
bool bus_spcs_change(bus_t& b, const std::vector<int32_t>& employed, const std::vector<int32_t>& dismissed);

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
