// Carrying out one craft of the current job: the party's checks, the items made or changed, the
// ingredients, gold and hours spent, and the messages.
#pragma once

#include <cstdint>
#include <vector>

#include "business/cft_rules.h"

// Craft outcome: what one craft did, for the progress dialog's picture and for traces.
struct cft_outcome_t {
    bool ok = false;        // every check succeeded
    bool half = false;      // half loss: the last check missed by less than 5
    int32_t margin = 0;     // margin of the last check
    int32_t checks = 0;     // checks rolled
    std::vector<itm2_t> produced;  // copies of the items made or changed
};

// Run craft: repetition i (from 0) of r of the current job cft_cur.
cft_outcome_t run_craft(int32_t i, int32_t r);
// Finish craft: applies one craft's outcome (items, ingredients, fee) to the party; copies of the
// items made or changed go to produced.
void finish_craft(cft_job_t& job, bool success, bool half, std::vector<itm2_t>& produced);
// Run craft progress: the current job's repeats in the progress dialog (business/cft_prog.cpp).
void run_craft_progress();
