/*
 * Gives the sheet, panel, spell and help settings their storage and start values, as plain globals
 * that other files read directly.
 */
#include "sheets/sheet_opts.h"

int32_t u_xs_shows = 0x7FE;
int32_t u_xs_hide_0s = 1;
int32_t u_xs_wip_pwrs = 0;
int32_t u_xs_skl_mod = 0;
int32_t u_xs_skl_trn = 0;
int32_t u_pnl_combine_atks = 0;
int32_t u_pnl_show_wpn_bns = 1;
int32_t u_pnl_show_wpn_ico = 1;
int32_t u_pnl_show_wpn_name = 0;
int32_t u_pnl_unpreps = 0;
int32_t u_xs_bar_top = 0;
int32_t u_xs_bar_all = 1;
int32_t auto_prep_spls = 1;
bool show_dnd_ch = false;
Str hlp_last_k;
