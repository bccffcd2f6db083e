// Checks of a read key/value document that a damaged file fails: its lines and its numbers.
#pragma once

#include "base/kv_doc.h"
#include "base/str.h"

// Key/value bad line: the first entry line (top level, then each section) that is no "key=value"
// line, or null: a damaged file's lines no longer pair up.
const Str* kv_bad_line(const kv_doc_t& doc);
// Is whole number: an optional sign and digits only.
bool is_whole_number(const Str& s);
// Is int32 number: a whole number within the 32-bit signed range (a larger one reads clamped).
bool is_int32_number(const Str& s);
// Is number list: "_" (no items) or whole numbers joined by ",", nothing else between them.
bool is_number_list(const Str& s);
