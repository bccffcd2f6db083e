/*
 * Defines the adventure scenes' settings with their defaults; the options menu flips several of
 * them in place.
 */
#include "scenes/scn_opts.h"

int32_t loc_fast = 0;
int32_t stop_on_chest_found = 1;
int32_t stop_on_trap_found = 1;
int32_t stop_on_monsters_found = 1;
int32_t stop_on_room_unknown = 1;
int32_t show_skl_anis = 1;
int32_t show_dgn_grid = 0;
int32_t wld_menu_cfg = 30;
int32_t wld_mkr_mis = 10;
int32_t wld_exp_mis = 10;
int32_t lmm_vis = 1;
int32_t show_qst_trks = 1;
int32_t qst_trks_exp = 1;
