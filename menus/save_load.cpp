#include "menus/save_load.h"

bool save_game(int32_t) { return false; }

bool load_game(int32_t, int32_t) { return false; }
