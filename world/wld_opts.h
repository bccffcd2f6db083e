// Settings of the world map, its display, travel, clock and mini-map (section "Main" of "config.ini").
// Each variable starts at its default; the settings reader may change it at start-up.
#pragma once

#include <cstdint>

// Automatic save on (non-zero) or off ("adv_auto_save").
extern int32_t adv_auto_save;
// Automatic save interval in days ("adv_auto_save_days").
extern int32_t adv_auto_save_days;
// World map tile size in pixels ("wld_ts").
extern int32_t wld_ts;
// World mini-map icon size, smallest map ("wmm_isz_1").
extern int32_t wmm_isz_1;
// World mini-map icon size ("wmm_isz").
extern int32_t wmm_isz;
// World mini-map icon size, largest ("wmm_isz_max").
extern int32_t wmm_isz_max;
// World mini-map scale, first size ("wld_mm_x_1").
extern int32_t wld_mm_x_1;
// World mini-map scale, tiny world ("wld_mm_x_t").
extern int32_t wld_mm_x_t;
// World mini-map scale, small world ("wld_mm_x_s").
extern int32_t wld_mm_x_s;
// World mini-map scale, medium world ("wld_mm_x_m").
extern int32_t wld_mm_x_m;
// World mini-map scale, large world ("wld_mm_x_l").
extern int32_t wld_mm_x_l;
// World mini-map scale, huge world ("wld_mm_x_h").
extern int32_t wld_mm_x_h;
// World mini-map configuration bits ("wmm_cfg").
extern int32_t wmm_cfg;
// World mini-map icon kinds shown (bits) ("wmm_max_icos").
extern int32_t wmm_max_icos;
// World display options word (key "wld_draw_cfg") ("wld_draw_cfg").
extern uint32_t wld_disp_opts;
// World display bit of smooth movement: an hour every frame while the party follows a path.
inline constexpr uint32_t wdo_soft_mov = 0x40000;
// World travel limit ("wld_tvl_lmt").
extern int32_t wld_tvl_lmt;
// World travel check ("wld_tvl_chk").
extern int32_t wld_tvl_chk;
// Date line format ("date_fmt").
extern int32_t date_fmt;

// Read world display options: folds the old display keys of a settings file older than version 4
// into wld_disp_opts; a key present as a number sets (non-zero) or clears (0) its bit.
void read_wld_disp_opts();
