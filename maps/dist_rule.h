// The house rule that the path finder keys on. It lives with the maps, below the rules, and the
// house-rule table in rules/hr.h reads and writes it like every other rule.
#pragma once

#include <cstdint>

// House rule "hr_eu_dist": Euclidean distances for ranges and paths (0: grid steps).
extern int32_t hr_eu_dist;
