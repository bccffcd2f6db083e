// Small number texts: signed numbers, ranges, percentage suffixes, number columns.
#pragma once

#include <cstdint>

#include "base/str.h"

// Int to string: "%d", or "%+d" with flag 4.
Str int_to_str(int32_t v, int flags = 0);
// Range text: "%d-%d".
Str range_text(int32_t lo, int32_t hi);
// Percent suffix: " (%d%%)".
Str pct_suffix(int32_t pct);
// Int columns append: a row of numbers (flag 1 "index=" prefix, flag 2 width from the widest
// when width is 0; width > 0 right-aligned, < 0 left-aligned), separated; the last separator removed.
void int_columns_append(Str& out, const int32_t* values, int count, int width, int flags, char16_t sep);
// Value text append: a double by flags (8 grouped, 0x10 compact, else "%f").
void value_text_append(Str& out, double v, int flags);
