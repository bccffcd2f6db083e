// Reward test state: the game in arena mode with an empty party and fresh arena and reward
// settings; at the end the same emptied again and the game mode put back.
#pragma once

#include "app/game_mode.h"
#include "battle/loop/btl_hp.h"
#include "battle_ui/battle_rewards.h"
#include "items/arena/arn_state.h"
#include "units/party/u_pty.h"

// Reward case begin: the state set; the game mode it found is returned for the end.
inline game_mode_t rwd_case_begin()
{
    const game_mode_t keep = game_mode;
    game_mode = gm_arena;
    plyr_pty().clear();
    reset_arena_state();
    rwd_globals_reset();
    return keep;
}

// Reward case end: the party, the arena and reward settings and the dead-member mark emptied, the
// game mode put back.
inline void rwd_case_end(game_mode_t keep)
{
    plyr_pty().clear();
    reset_arena_state();
    rwd_globals_reset();
    no_pc_died = 0;
    game_mode = keep;
}
