// Paths under the program folder that the frame itself opens.
#pragma once

#include "base/str.h"

// Graphics absolute path: the program folder + "gfx/" + name.
Str gfx_abs_path(const char16_t* name);
