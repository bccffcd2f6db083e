// Business specialists, the rule: the size factor of the pay and fees, the fee and the change of
// specialists. The dialog is in bus_spc_dlg.h.
#pragma once

#include <cstdint>
#include <vector>

#include "business/bus.h"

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

// Business specialists: no slots, for want of upgrade points or while the business is broken.
bool bus_spc_no_slots(const bus_t& b);
