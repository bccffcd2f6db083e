// Rule texts shared by the power and item descriptions: the critical-hit text.
#pragma once

#include <cstdint>

#include "base/str.h"

// Make critical: the threat range and multiplier, as a chance or as a die range by "show_dnd_ch".
Str mk_crit(int32_t faces, int32_t mult);
