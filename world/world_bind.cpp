#include "world/world_bind.h"

#include "battle_ui/btl_runner.h"
#include "maps/loc_gen.h"
#include "units/party/bank_ops.h"
#include "units/party/pty_gold.h"
#include "units/party/u_pty.h"
#include "world/wld_clock.h"

void world_bind()
{
    loc_gen_hooks_t& g = loc_gen_hooks();
    g.game_day = [] { return game_day; };
    g.month_len = [] { return month_len; };
    // The purse asks the reputation itself and shows its own refusal.
    gold_hooks().rep_reaches = [](int32_t rep) { return plyr_pty().rep >= rep; };
    // The bank pays its monthly interest on the clock's daily step.
    clk_hooks().bank_interest = [] { bank_interest_day(game_day); };
    // Battles outdoors take their light from the clock's hour.
    btl_run_hooks().hour = [] { return game_hour; };
}
