// The skills dialog's list: one line per skill of a unit, or of the party entry with the figures and
// face of the member best in each skill, grouped by key ability and skill group.
#pragma once

#include "base/str.h"

class li_t;
class lv_t;
class unit_t;

// Skill add button: the one item button of a line (buys a rank).
inline constexpr int skl_btn_add = 0;

// Skill list fill: refills the list for a unit, or for the party entry (the party placeholder) with
// a line per skill some member has; the selection is kept.
void skl_list_fill(unit_t* who, lv_t* l);
// Skill item description: the line's skill described for the line's unit, with the full text under
// "show_skl_desc"; empty for no item.
Str skl_item_desc(li_t* it);
