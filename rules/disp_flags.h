// Display switches of section "Main" of "config.ini" that the rule texts read.
// Each variable starts at its default; the settings reader may change it at start-up.
#pragma once

// Action description final damage: damage dice shown as rolled, without their per-level parts.
extern bool act_desc_final_dmg;
// Display sum of dice: damage amounts shown as summed dice instead of the range of the roll.
extern bool disp_sum_dice;
