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
// World kind type: which world an adventure plays on (saved as "last_adv2": 0 or 1).
enum world_kind_t : int32_t {
    wk_fixed = 0,      // the fixed world of the bundled map
    wk_generated = 1,  // a world generated from a seed
};

// World kind: the world the adventure plays on; selects the save tree's branch.
extern world_kind_t world_kind;
