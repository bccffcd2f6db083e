// The art trace: with OMBRATH_ART_TRACE=<file> the program appends to that file, once each, every
// picture it loads that is still a generated stand-in of the kinds a player should meet painted
// ("stand-in <path> <kind>", from the program folder's "stand_ins.txt") and every picture name
// that has no file and draws as the missing-picture square ("missing <name>").
#pragma once

#include "base/str.h"

// Art trace loaded: notes a picture file that was loaded (a full path below the program folder).
void art_trace_loaded(const Str& file);
// Art trace missing: notes a picture name drawn as the missing-picture square.
void art_trace_missing(const Str& name);
