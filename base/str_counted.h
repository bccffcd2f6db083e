#pragma once
// Counted texts of the old party file: a 32-bit count, then that many UTF-16LE units.

#include "base/io.h"
#include "base/str.h"

// String read counted: reads the count and the units into out (terminated after them).
// False, with out holding what could be read, when the file ends early or the count is negative.
bool str_read_counted(io_t& f, Str& out);
