// Supplies and spell materials of the adventure: the rule switch, the party's capacities and the
// unit prices a town asks, all growing with the party level.
#pragma once

#include <cstdint>

// Supply rules on: an adventure whose settings keep spell materials ("mat_on").
bool sup_rules_on();
// Supplies capacity at a level: 2 x level + 18.
int32_t sup_cap_at_lv(int32_t level);
// Supplies capacity of the party at its level.
int32_t sup_cap();
// Spell materials capacity: (party level + 10 x casters) x 2 + 18.
int32_t mat_cap();
// Price by party level: a base price grown by the party level in steps of five levels.
int32_t price_by_pty_lv(int32_t base);
// Unit prices of supplies (base 5) and spell materials (base 10).
int32_t sup_price();
int32_t mat_price();
