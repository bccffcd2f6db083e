/*
 * Holds the shared crafting and business settings as plain globals with their starting values.
 */
#include "business/bus_opts.h"

int32_t fast_cft_ani = 0;
int32_t cft_scrn_text = 1;
int32_t cft_li_s = 64;
int32_t cft_i_bs = 0;
int32_t cft_i_wpn = 0;
int32_t cft_i_amr = 0;
int32_t cft_i_maa = 0;
int32_t cft_i_wond = 0;
int32_t itm_fltrs_bs = 0x10C02;
int32_t itm_fltrs_wpn = 0x10C02;
int32_t itm_fltrs_amr = 0x10C02;
int32_t itm_fltrs_maa = 0x11C02;
int32_t itm_fltrs_wond = 0x10C04;
int32_t cft_mod_srcs = 0x30000;
int32_t cft_seps = 1;
int32_t cft_use_bank = 1;
// Bit 29 starts set, so orders paid without questions are logged too.
int32_t bus_cfg = 0x3E10ECFE;
