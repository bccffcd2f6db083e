#include "battle/loop/btl_state.h"

#include "battle/field/btl_move.h"
#include "units/save/u_game_vars.h"

int32_t btl_cycles = 0;
int32_t btl_ai_allies = 1;

void btl_ai_allies_follow()
{
    // One switch for the player: the AI decision reads the option, the signs and the save read
    // "us_ais_on". A new game's switch is 1, the option's value at a game's start.
    btl_ai_allies = game_vars().us_ais_on != 0 ? 1 : 0;
}

namespace {
btl_state_t g_btl;
}  // namespace

btl_state_t& btl_st()
{
    return g_btl;
}

void btl_st_reset()
{
    g_btl = btl_state_t{};
    // The search grid belongs to the battle too: a fresh battle reads none of the last one's.
    bf_srch_clear();
}

bool btl_no_result()
{
    return g_btl.result == 0;
}

void btl_set_result(int32_t code)
{
    g_btl.result = code;
}

unit_t* btl_cur_u()
{
    return g_btl.cur_u;
}
