// Settings of the pickers and the message log (section "Main" of "config.ini").
// Each variable starts at its default; the settings reader may change it at start-up.
#pragma once

#include <cstdint>

// Portrait picker: selected tab ("sel_face_tab").
extern int32_t sel_face_tab;
// Sprite picker: selected tab ("sel_sprt_tab").
extern int32_t sel_sprt_tab;
// Message log shown ("show_log").
extern int32_t show_log;
// Message log line background opacity in percent ("log_ln_bg_a").
extern int32_t log_ln_bg_a;
