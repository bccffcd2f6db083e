// Level tier: the step of a level that monster bonuses and monster items grow by.
#pragma once

#include <cstdint>

// Level tier: level / 5, plus 1 from the rule constant "_mon_lv_of_std_bns" on.
int32_t lv_tier(int32_t lv);
