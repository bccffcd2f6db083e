#include "story/guild.h"

#include "base/rnd.h"
#include "world/adv_state.h"
#include "world/wld_clock.h"

// Stand-ins until the guild membership rules are in: the state changes, no notice.
void alv_join(int32_t lv)
{
    guild_st().alv = lv;
}

void axp_add(int32_t amount)
{
    guild_st().axp += amount;
}

int32_t rnd_seed_month(int32_t n)
{
    const int kept = rnd();
    rnd_seed(static_cast<int>((game_day / month_len) * month_len + wld_seed + n));
    rnd();
    return kept;
}
