// Calls from the unit record into later subsystems, filled at start-up; empty ones give the
// plain answer named beside each.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "base/str.h"

class itm2_t;

// Unit hooks: the battle scene, the battle state and the item services.
struct unit_hooks_t {
    // Side colour wrap: the name wrapped in the colour of a side (empty: the name unchanged).
    std::function<Str(int32_t side, const Str& name)> side_colour_wrap;
    // Battle over: the current battle has ended (empty: false).
    std::function<bool()> btl_over;
    // Item class requirements: the class restriction list of an item (empty: none).
    std::function<std::vector<int32_t>(const itm2_t& item)> itm_cls_reqs;
};

// Unit hooks: the one set.
unit_hooks_t& unit_hooks();
