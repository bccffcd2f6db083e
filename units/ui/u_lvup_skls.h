// The skill list of the level-up dialog's skills page: one line per skill the unit has, grouped by
// key ability and skill group, with a minus button while ranks bought in this level-up remain and
// a plus button while a rank can be bought; and the skill-points line the pages show.
#pragma once

#include <cstdint>
#include <map>

#include "app/ui_msg.h"
#include "base/str.h"

class lv_t;
class unit_t;
class wnd_t;

// Level-up skill ranks: skill id to the ranks bought during the current level-up.
const std::map<int32_t, int32_t>& lvup_skl_rks();
// Level-up skill clear: forgets the ranks bought (a level-up starts).
void lvup_skl_clear();
// Level-up skill list fill: refills the list with the unit's skills for class cls.
void lvup_skl_list_fill(lv_t* l, unit_t& u, int32_t cls);
// Level-up skill button: a plus or minus of a line of that list buys or returns a rank and refills
// it; true when the message was such a button.
bool lvup_skl_btn(const ui_msg_t& m, wnd_t* sender, lv_t* l, unit_t& u, int32_t cls);
// Make skill points: "<t=$s_skl_pts_left><ico=ico/skl_pts>%d</t>" with the unit's points.
Str mk_skl_pts(const unit_t& u);

// Skill list headers: the grouping state of a skill list being filled, shared by the level-up list
// and the skills dialog's list.
struct skl_hdrs_t {
    int32_t abi = -1;   // key ability of the current header (-1, a missing ability, at the start)
    int32_t major = 0;  // the last skill group shown (0: none)
    // Add: the key-ability header and the skill-group header that the skill opens, if any.
    void add(lv_t* l, int32_t skl);
};
