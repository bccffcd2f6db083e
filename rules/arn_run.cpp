/*
 * Starts an arena run record afresh, overwriting every field and drawing a new seed.
 */
#include "rules/arn_run.h"

#include "base/rnd.h"

void arn_run_reset(arn_run_t& r, int32_t pty_lv, int32_t pty_sz)
{
    r.init_pty_lv = pty_lv;
    r.init_pty_sz = pty_sz;
    r.seed = rnd_seed8();
    r.won_encs = 0;
    r.shop_solds = 0;
    r.diff = 0;
}
