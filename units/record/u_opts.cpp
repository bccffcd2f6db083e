/*
 * Gives the shared settings their storage and the values they hold at start-up.
 */
#include "units/record/u_opts.h"

int32_t show_skl_desc = 1;
int32_t show_skl_rank = 1;
int32_t show_skl_mods = 0;
int32_t skl_li_s = 64;
int32_t act_bar_preps = 1;
int32_t face_flags = 0x1F9;
int32_t sprt_flags = 0x63A;
int32_t xp_bar = 1;
int32_t axp_bar = 1;
bool auto_load_ammos = false;
