// Dice: the packed integer codes of the data scripts, dice records, their parsers, texts and rolls.
#pragma once

#include <cstdint>

#include "base/str.h"

// Dice: {count, sides}.
struct dice_t {
    int32_t count = 0;  // number of dice
    int32_t sides = 0;  // sides of each die
};

// Dice plus: {count, sides, bonus}; the bonus may be negative.
struct dice_plus_t {
    int32_t count = 0;  // number of dice
    int32_t sides = 0;  // sides of each die
    int32_t bonus = 0;  // added to the sum
};

// Dice by caster level: dice whose count and bonus grow with the caster's level.
struct dice_cl_t {
    int32_t count = 0;       // number of dice at one multiple
    int32_t sides = 0;       // sides of each die
    int32_t bonus = 0;       // bonus at one multiple
    int32_t count_step = 0;  // levels per multiple of the count
    int32_t bonus_step = 0;  // levels per multiple of the bonus
    int32_t count_cap = 0;   // largest multiple of the count, 0 = none
    int32_t bonus_cap = 0;   // largest multiple of the bonus, 0 = none
};

// Dice display: on shows dice as 'NdM+K', off as the range of their results ("Main" key "disp_dice").
extern bool disp_dice;

// Dice from code: count x 100 + sides (sides 0 means 6; 1..99 is one die); 0 or less gives {0, 0}.
dice_t dice_from_code(int32_t code);
// Dice plus from code: 1000000000 x s + count x 1000000 + sides x 1000 + |bonus| (s = 2 for a negative bonus).
dice_plus_t dice_plus_from_code(int32_t code);
// Big dice from code: 100000000 + count x 10000 + sides.
dice_t big_dice_from_code(int32_t code);
// Dice plus code: the packed code; each part is held within its packed range.
int32_t dice_plus_code(int32_t count, int32_t sides, int32_t bonus);
// Big dice code: the packed code; count and sides held within 0..9999.
int32_t big_dice_code(int32_t count, int32_t sides);
// Dice valid: count and sides above 0.
bool dice_valid(const dice_t& d);
// Dice code: 0 when not valid; sides alone for one die; else count x 100 + sides.
int32_t dice_code(const dice_t& d);
// Dice by caster level code at a level: the scaled dice packed with dice_plus_code.
int32_t dice_cl_code_at(const dice_cl_t& d, int32_t level);
// Dice text to code: the dice plus code of a dice text, else its leading number; always true.
bool dice_text_to_code(const char16_t* text, int32_t& out);
// True when the code packs a dice_plus_t.
bool is_dice_plus_code(int32_t code);
// True when the code packs big dice.
bool is_big_dice_code(int32_t code);

// Dice parse: 'NdM+K', 'NdM-K', 'dM' or a plain number (the bonus); never fails.
dice_plus_t dice_parse(const char16_t* text);
// Dice plus parse: false when the text holds no "d".
bool dice_plus_parse(const char16_t* text, dice_plus_t& out);
// Dice only parse: 'NdM'; false for an empty text or one without "d".
bool dice_only_parse(const char16_t* text, dice_t& out);
// Dice by caster level parse: 'NdM+K/A+B/X+Y'; true for an empty text (record all zero).
bool dice_cl_parse(const char16_t* text, dice_cl_t& out);
// True when the text holds both a "d" and a "/".
bool is_dice_cl_text(const char16_t* text);

// Dice notation: "%dd%d".
Str dice_notation(const dice_t& d);
// Dice plus notation: the bonus alone for no dice, the sum for one-sided dice, else 'NdM+K'.
Str dice_plus_notation(const dice_plus_t& d);
// Dice text: notation or range by disp_dice.
Str dice_text(const dice_t& d);
// Dice plus text: notation or range by disp_dice.
Str dice_plus_text(const dice_plus_t& d);
// Dice by caster level text: notation with the per-level suffixes, or the range.
Str dice_cl_text(const dice_cl_t& d);
// Value code text: a dice plus code as its notation, anything else as "%d".
Str value_code_text(int32_t code);

// Roll dice: the sum of count rolls of rand() mod sides + 1; 0 when count or sides is 0.
int32_t roll_dice(int32_t count, int32_t sides);
// Roll value code: a packed dice value rolled (count x 100 + sides), or the number itself; signed.
int32_t roll_value_code(int32_t code);
// Dice plus scale: count and (positive) bonus multiplied by the level's multiples.
void dice_plus_scale(dice_plus_t& d, const dice_cl_t& cl, int32_t level);
