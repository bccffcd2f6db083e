// Carrying out one craft of the current job: the party's checks, the items made or changed, the
// ingredients, gold and hours spent, and the messages.
#pragma once

#include <cstdint>
#include <functional>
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

// Crafting hooks.
struct cft_hooks_t {
    // Progress run: runs the current job's repeats with the progress dialog (empty: every repeat at
    // once through run_craft, logged).
    // waits for business
    std::function<void()> progress;
};
// Crafting hooks: the one set.
cft_hooks_t& cft_hooks();

// Run craft: repetition i (from 0) of r of the current job cft_cur.
cft_outcome_t run_craft(int32_t i, int32_t r);
// Finish craft: applies one craft's outcome (items, ingredients, fee) to the party; copies of the
// items made or changed go to produced.
void finish_craft(cft_job_t& job, bool success, bool half, std::vector<itm2_t>& produced);
// Run craft progress: the progress hook, or every repeat at once.
void run_craft_progress();
