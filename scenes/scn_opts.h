// Settings of the adventure scenes (section "Main" of "config.ini").
// Each variable starts at its default; the settings reader may change it at start-up.
#pragma once

#include <cstdint>

// Local map: fast mode ("loc_fast").
extern int32_t loc_fast;
// Dungeon walk stops when a chest is found ("stop_on_chest_found").
extern int32_t stop_on_chest_found;
// Dungeon walk stops when a trap is found ("stop_on_trap_found").
extern int32_t stop_on_trap_found;
// Dungeon walk stops when monsters are found ("stop_on_monsters_found").
extern int32_t stop_on_monsters_found;
// Dungeon walk stops at an unexplored room ("stop_on_room_unknown").
extern int32_t stop_on_room_unknown;
// Skill-attempt animations shown ("show_skl_anis").
extern int32_t show_skl_anis;
// Dungeon grid shown ("show_dgn_grid").
extern int32_t show_dgn_grid;
// World display options word (key "wld_draw_cfg") ("wld_draw_cfg").
extern uint32_t wld_disp_opts;
// World scene menu configuration ("wld_menu_cfg").
extern int32_t wld_menu_cfg;
// World marker: missing-site marks ("wld_mkr_mis").
extern int32_t wld_mkr_mis;
// World exploration: missing marks ("wld_exp_mis").
extern int32_t wld_exp_mis;
// World travel limit ("wld_tvl_lmt").
extern int32_t wld_tvl_lmt;
// World travel check ("wld_tvl_chk").
extern int32_t wld_tvl_chk;
// Local mini-map visible ("lmm_vis").
extern int32_t lmm_vis;
// Date line format ("date_fmt").
extern int32_t date_fmt;

// Read world display options: folds the old display keys of a settings file older than version 4
// into wld_disp_opts; a key present as a number sets (non-zero) or clears (0) its bit.
void read_wld_disp_opts();
