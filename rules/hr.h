// House rules: int switches read by the rules of the game, non-zero while a rule is on.
#pragma once

#include <cstdint>

// House rule "hr_eu_dist": movement ranges and reach use Euclidean distances.
extern int32_t hr_eu_dist;
