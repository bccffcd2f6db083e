// Arena run reset: the party's level and size are kept, the run's progress is emptied and a new
// seed is drawn.
#include "rules/arn_run.h"

#include <gtest/gtest.h>

#include "base/rnd.h"

namespace {

TEST(ArnRunReset, KeepsThePartyEmptiesTheProgressAndDrawsASeed)
{
    const uint32_t state = crt_state();
    rnd_clock_fix(1700000000);
    crt_srand(7);
    arn_run_t r{9, 6, 4242, 17, 0xFFFFFFFFFFull, 3};
    arn_run_reset(r, 4, 5);
    EXPECT_EQ(r.init_pty_lv, 4);
    EXPECT_EQ(r.init_pty_sz, 5);
    EXPECT_EQ(r.won_encs, 0);
    EXPECT_EQ(r.shop_solds, 0u);
    EXPECT_EQ(r.diff, 0);
    EXPECT_GE(r.seed, 10000000);
    EXPECT_LE(r.seed, 99999999);
    const int32_t first = r.seed;
    arn_run_reset(r, 4, 5);
    EXPECT_NE(r.seed, first) << "every run gets a seed of its own";
    rnd_clock_reset();
    crt_srand(state);
}

}  // namespace
