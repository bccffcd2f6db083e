// Game-state amounts: gold, glory, weight and time with their icons and tooltips, cost captions,
// dates, difficulty classes and durations as mark-up.
#pragma once

#include <cstdint>

#include "base/str.h"

// Make gold: the gold amount mark ("ico/gold", tooltip "$gp2"); a colour of 0 leaves it to the sign.
Str mk_gold(double amount, int flags, uint32_t colour = 0);
// Make glory: the arena glory points mark ("ico/glory", tooltip "$glory_pts_nd").
Str mk_glory(double points, int flags);
// Make weight: the weight mark ("ico/wt", tooltip "$s_wt_lb").
Str mk_weight(double weight, int flags);
// Make hours cost: the time spent mark ("ico/clock", tooltip "$s_time_consume_h").
Str mk_hours_cost(double hours, int flags);
// Make gold cost: a blank line, the "cost" caption and the gold mark.
Str mk_gold_cost(double amount);
// Make glory cost: a blank line, the "cost" caption and the glory mark.
Str mk_glory_cost(double points);
// Make date: the day number through the "s_date_f" format.
Str mk_date(int32_t day);
// Make difficulty class: the "s_dc_a" caption and the class in bold.
Str mk_dc(int32_t dc);
// Make difficulty class unknown: the caption and "??"; built once and kept.
const Str& mk_dc_unknown();
// Make hours: below a day hours with the clock icon, else days with the day icon and the rest.
Str mk_hours(int32_t hours);
// Make reputation: the reputation mark ("ico/rep", tooltip "$reputation_nd"), no colour of its own.
Str mk_rep(double points, int flags);
