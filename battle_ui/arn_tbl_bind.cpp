#include "battle_ui/arn_tbl_bind.h"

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
}
