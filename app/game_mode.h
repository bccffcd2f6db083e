// The game mode and the world kind: which part of the game runs. They live this low because the
// frame routes commands and hooks by them; the rest of the session state is in rules/session.h.
#pragma once

#include <cstdint>

// Game mode type: what the program is running.
enum game_mode_t : int32_t {
    gm_main_menu = 0,  // the main menu
    gm_arena = 1,      // the arena
    gm_adv = 2,        // an adventure
};

// Game mode: the part of the game that runs now.
extern game_mode_t game_mode;
// Generated-world flag (adventure 2 mode): 1 generated world, 0 fixed world; selects the save
// tree's branch.
extern int adv2_mode;
