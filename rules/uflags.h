// Creature-type flags: the keywords that powers, conditions and races use to name kinds of
// creatures, parsed into a bit mask, and the texts of a mask.
#pragma once

#include <cstdint>

#include "base/str.h"

// Unit flag bit: the bit number of a keyword; 0 for an unknown one (compared exactly).
int32_t uf_bit(const char16_t* keyword);
// Unit flags parse: the mask of a ","-separated keyword list (combined keywords set several bits).
uint32_t uf_parse(const char16_t* text);
// Unit flag text: the name of a bit's text key; empty for bits without one.
Str uf_text(int32_t bit);
// Unit flags mask text: appends the names of the mask's flags joined by the language's comma mark.
void uf_mask_text(Str& out, uint32_t mask);
// Unit flags specific text: for a mask other than 0 appends " (" + "s_specific_to" + word space +
// the flags text + ")".
void uf_specific_text(Str& out, uint32_t mask);
