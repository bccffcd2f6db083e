// Settings of the adventure scenes (section "Main" of "config.ini"); the world's own display and
// travel options are in world/wld_opts.h.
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
// World scene menu configuration ("wld_menu_cfg").
extern int32_t wld_menu_cfg;
// World marker: missing-site marks ("wld_mkr_mis").
extern int32_t wld_mkr_mis;
// World exploration: missing marks ("wld_exp_mis").
extern int32_t wld_exp_mis;
// Local mini-map visible ("lmm_vis").
extern int32_t lmm_vis;
// Quest tracker shown ("show_qst_trks").
extern int32_t show_qst_trks;
// Quest tracker expanded ("qst_trks_exp").
extern int32_t qst_trks_exp;
