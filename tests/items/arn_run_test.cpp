// Arena run reset: the party's level and size are kept, the run's progress is emptied and a new
// seed is drawn.
#include "items/arena/arn_state.h"

#include <gtest/gtest.h>

#include "base/rnd.h"

namespace {

TEST(ArnRunReset, KeepsThePartyEmptiesTheProgressAndDrawsASeed)
{
    const uint32_t state = crt_state();
    rnd_clock_fix(1700000000);
    crt_srand(7);
    arn_run_t r{};
    r.init_pty_lv = 9;
    r.init_pty_sz = 6;
    r.seed = 4242;
    r.won_encs = 17;
    r.shop_solds = 0x7FFFFFFF;
    r.diff = 3;
    r.tier = 2;
    arn_run_reset(r, 4, 5);
    EXPECT_EQ(r.init_pty_lv, 4);
    EXPECT_EQ(r.init_pty_sz, 5);
    EXPECT_EQ(r.won_encs, 0);
    EXPECT_EQ(r.shop_solds, 0);
    EXPECT_EQ(r.tier, 2) << "the wave count stays";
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
