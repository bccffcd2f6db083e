// Skill-use choices: the offer record that an adventure event or the local map's skill menu
// fills for its choices, and the two calls that fill and resolve it. The events live above this
// folder, so the calls are hooks.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "base/str.h"

class unit_t;
class itm2_t;

// Sure success and impossible, as a choice's bonus.
inline constexpr int32_t x_skl_sure = 1000000000;
inline constexpr int32_t x_skl_never = -1000000000;

// Skill-use offer: one per offer, filled per choice value.
struct x_skl_opts_t {
    std::map<int32_t, int32_t> bonus;     // check bonus of each choice
    std::map<int32_t, int32_t> dc;        // difficulty of each choice
    std::map<int32_t, unit_t*> actor;     // the member who would act (none: a follower or nobody)
    std::map<int32_t, Str> label;         // name of the check
    std::vector<Str> texts;               // choice texts, in the order of the values
    std::vector<int32_t> disabled;        // values whose chance is below 1 %
    int32_t pwr = 0;                      // spell chosen for choice -4
    itm2_t* itm = nullptr;                // bag item chosen for choice -5
};

struct x_skl_hooks_t {
    // Use skill: fills the record for the choice values; texts by value may be none.
    // filled by story/adv_evt_run.cpp
    std::function<void(x_skl_opts_t&, const std::vector<int32_t>& values,
                       const std::map<int32_t, Str>* texts)>
        use_x_skl;
    // Resolve: 1 success, 0 failure, -1 walked away; text in/out; monster ids may be none.
    // filled by story/adv_evt_run.cpp
    std::function<int32_t(int32_t choice, x_skl_opts_t&, Str& text, bool newline,
                          const std::vector<int32_t>* monsters)>
        adv_evt_resolve;
};
x_skl_hooks_t& x_skl_hooks();
