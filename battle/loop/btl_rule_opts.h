// Settings of the battle rules (section "Main" of "config.ini").
// Each variable starts at its default; the settings reader may change it at start-up.
#pragma once

#include <cstdint>

// Precise light levels shown ("show_precise_lit").
extern int32_t show_precise_lit;
// Target previews show all hits in range ("show_all_hits_in_rng").
extern bool show_all_hits_in_rng;
