#include "app/game_mode.h"

game_mode_t game_mode = gm_main_menu;
int adv2_mode = 0;
