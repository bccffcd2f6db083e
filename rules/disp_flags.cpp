// Display switches of the rule texts, with their defaults.
#include "rules/disp_flags.h"

bool act_desc_final_dmg = true;
bool disp_sum_dice = false;
