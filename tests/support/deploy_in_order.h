// A party placement for deployment tests that look at the deployment's own steps or need a layout
// the party's formation would not give: the units in list order on the first candidates, the
// reference cell first while it is one.
#pragma once

#include <algorithm>
#include <vector>

#include "battle/loop/btl_deploy.h"
#include "units/record/u_unit.h"

inline bool deploy_in_list_order(const std::vector<unit_t*>& units, pt_t, pt_t ref)
{
    const auto& cands = deploy_st().cands;
    bool first = true;
    for (unit_t* u : units) {
        if (u == nullptr)
            continue;
        if (cands.empty())
            return false;
        const bool ref_free = ref.x >= 0 && ref.y >= 0 && std::find(cands.begin(), cands.end(), ref) != cands.end();
        deploy_put(*u, first && ref_free ? ref : cands.front());
        first = false;
    }
    return true;
}
