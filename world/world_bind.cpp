#include "world/world_bind.h"

#include "maps/loc_gen.h"
#include "world/wld_clock.h"

void world_bind()
{
    loc_gen_hooks_t& g = loc_gen_hooks();
    g.game_day = [] { return game_day; };
    g.month_len = [] { return month_len; };
}
