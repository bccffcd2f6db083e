#include "battle_ui/arn_tbl_bind.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "battle_ui/btl_runner.h"
#include "battle_ui/battle_rewards.h"
#include "items/arena/arn_state.h"
#include "items/arena/arn_tbl.h"
#include "items/stock.h"
#include "units/ui/u_itm_line.h"

void arn_tbl_bind()
{
    itm_line_hooks().buy_price = itm_buy_price;
    itm_line_hooks().sell_price = itm_sell_price;
    // The shop's numbered unlocks are the run's one-off upgrades.
    stock_hooks().arn_upd_owned = arn_has_sub;
    rwd_hooks().upd_apply = [](int32_t value, int32_t upd) {
        const double v = arn_upd_pct_apply(value, upd);
        constexpr double hi = std::numeric_limits<int32_t>::max();
        return static_cast<int32_t>(std::clamp(std::floor(v), -hi - 1, hi));
    };
    btl_run_hooks().arn_bright_pct = arn_bright_chance_bns;
    btl_run_hooks().arn_dim_pct = arn_dim_chance_bns;
    // The run's map settings: smallest and largest side, 0 unset.
    btl_run_hooks().arn_map_sz = [] {
        const arn_run_t& r = arn_state().run;
        return pt_t{r.map_min_sz, r.map_max_sz};
    };
}
