#pragma once
// Text pool: copies of texts that stay valid until the program ends.

#include "base/str.h"

// String persist: a copy of the text valid until exit; null for a null or empty text.
// Every call makes a new copy (equal texts are not shared).
const char16_t* str_persist(const char16_t* text);
// String persist of a Str.
const char16_t* str_persist(const Str& text);
