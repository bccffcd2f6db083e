/*
 * Defines the shared mode globals, starting at the main menu.
 */
#include "app/game_mode.h"

game_mode_t game_mode = gm_main_menu;
world_kind_t world_kind = wk_fixed;
