/*
 * Holds the single definitions of these settings, with their default values.
 */
#include "gui/gui_opts.h"

int32_t sel_face_tab = 0;
int32_t sel_sprt_tab = 0;
int32_t show_log = 1;
int32_t log_ln_bg_a = 25;
