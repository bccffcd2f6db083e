// Settings of crafting and businesses (section "Main" of "config.ini").
// Each variable starts at its default; the settings reader may change it at start-up.
#pragma once

#include <cstdint>

// Fast crafting animation ("fast_cft_ani").
extern int32_t fast_cft_ani;
// Crafting full-screen text ("cft_scrn_text").
extern int32_t cft_scrn_text;
// Crafting list item size ("cft_li_s").
extern int32_t cft_li_s;
// Crafting item list: basic tab state ("cft_i_bs").
extern int32_t cft_i_bs;
// Crafting item list: weapons tab state ("cft_i_wpn").
extern int32_t cft_i_wpn;
// Crafting item list: armour tab state ("cft_i_amr").
extern int32_t cft_i_amr;
// Crafting item list: magic arms and armour tab state ("cft_i_maa").
extern int32_t cft_i_maa;
// Crafting item list: wondrous items tab state ("cft_i_wond").
extern int32_t cft_i_wond;
// Item filters: basic ("itm_fltrs_bs").
extern int32_t itm_fltrs_bs;
// Item filters: weapons ("itm_fltrs_wpn").
extern int32_t itm_fltrs_wpn;
// Item filters: armour ("itm_fltrs_amr").
extern int32_t itm_fltrs_amr;
// Item filters: magic arms and armour ("itm_fltrs_maa").
extern int32_t itm_fltrs_maa;
// Item filters: wondrous items ("itm_fltrs_wond").
extern int32_t itm_fltrs_wond;
// Crafting modification sources (bits) ("cft_mod_srcs").
extern int32_t cft_mod_srcs;
// Crafting list separators ("cft_seps").
extern int32_t cft_seps;
// Crafting takes materials from the bank ("cft_use_bank").
extern int32_t cft_use_bank;
// Business display and confirmation options (bits) ("bus_cfg").
extern int32_t bus_cfg;
