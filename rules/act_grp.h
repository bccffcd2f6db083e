// Action groups: the named groups of actions that the action bars show, read from "act_grps".
#pragma once

#include <cstdint>
#include <vector>

#include "base/text_rec.h"

// Action group: key, name and description with two numbers of the bars.
class act_grp_t : public text_t {
public:
    int32_t f = 0;    // "f"
    int32_t bit = 0;  // "bit"

    // Clear: the three texts emptied, both numbers 0.
    void clear() override;
};

// Load action groups: start-up step; every entry of "act_grps" with a whole-number key and a "k"
// becomes (or replaces) the group of that id.
void load_act_grps();
// Action group by id: the group, or a shared empty record.
const act_grp_t& act_grp_by_id(int32_t id);
// Action group ids: every loaded id, ascending.
const std::vector<int32_t>& act_grp_ids();
// Action group icon: "ico/" + the group's key.
Str act_grp_ico(int32_t id);
// Action groups reset: forgets every group (tests, reloads).
void act_grps_reset();
