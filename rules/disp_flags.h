// Display switches of the rule texts (section "Main" of "config.ini").
// Each variable starts at its default; the settings reader may change it at start-up.
#pragma once

#include <cstdint>

// Action texts show the final damage ("act_desc_final_dmg").
extern bool act_desc_final_dmg;
// Dice shown summed ("disp_sum_dice").
extern bool disp_sum_dice;
