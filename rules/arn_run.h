// Arena run record: the part of an arena run that the rules reset when a new run starts. The
// arena keeps the rest of the run (glory, upgrades, totals) beside it.
#pragma once

#include <cstdint>

// Arena run record.
struct arn_run_t {
    int32_t init_pty_lv = 0;   // party level at the run's start
    int32_t init_pty_sz = 0;   // party size at the run's start
    int32_t seed = 0;          // seed of the run's encounters
    int32_t won_encs = 0;      // encounters won
    uint64_t shop_solds = 0;   // bit set of the limited stock's bought slots
    int32_t diff = 0;          // difficulty
};

// Arena run reset: a new run for a party of that level and size, with a new seed.
void arn_run_reset(arn_run_t& r, int32_t pty_lv, int32_t pty_sz);
