// The arena tables reach the services that consult the run: the battle's light chances,
// the rewards' upgrade 1, the shop's one-off test and the item lines' prices.
#include "battle_ui/arn_tbl_bind.h"

#include <gtest/gtest.h>

#include <climits>

#include "base/lua_test_util.h"
#include "battle_ui/btl_runner.h"
#include "battle_ui/battle_rewards.h"
#include "items/arena/arn_state.h"
#include "items/arena/arn_tbl.h"
#include "items/itm2.h"
#include "items/stock.h"
#include "support/hook_census_gen.h"
#include "units/ui/u_itm_line.h"

namespace arn_tbl_bind_test {

// Puts two upgrade rows, 1 at 10 percent and 3 at 25, into the script state, loads them as arena
// tables and binds the hooks. The test then writes to the shared arena state and calls the hooks,
// which must follow each change without a new bind.
class ArnTblBindTest : public LuaTest {
protected:
    void SetUp() override
    {
        LuaTest::SetUp();
        reset_arena_state();
        ASSERT_TRUE(run("arn_upds_db = { [1] = { pct = 10 }, [3] = { pct = 25 } }"));
        arn_load_tables();
        arn_tbl_bind();
    }
    void TearDown() override
    {
        reset_arena_state();
        LuaTest::TearDown();
        // Loads once more after the base teardown, since the earlier load took in this test's own
        // rows.
        arn_load_tables();
    }
    hook_state_guard_t hooks_;
};

TEST_F(ArnTblBindTest, ServicesReadTheRun)
{
    arn_state_t& st = arn_state();
    // One id from 107..110 gives 10, two from 103..106 give 20; 301 serves the ownership check.
    st.subs = {103, 104, 107, 301};
    EXPECT_EQ(arn_bright_chance_bns(), 10) << "107..110 raise the first chance";
    EXPECT_EQ(arn_dim_chance_bns(), 20) << "103..106 the second";
    EXPECT_TRUE(stock_hooks().arn_upd_owned(301));
    EXPECT_FALSE(stock_hooks().arn_upd_owned(302));

    const auto up = rwd_upd_apply;
    EXPECT_EQ(up(100, 1), 100) << "no level bought";
    st.upds[1] = 3;
    EXPECT_EQ(up(100, 1), 130);
    // Level 3 at 10 percent makes 7 into 9.1, hence 9.
    EXPECT_EQ(up(7, 1), 9) << "rounded down";
    EXPECT_EQ(up(INT32_MAX, 1), INT32_MAX) << "held at the limit";
    st.upds[1] = 9;
    EXPECT_EQ(up(100, 1), 100) << "an edited level changes nothing";

    const itm2_t scroll(itm_id_scroll, 1);
    // Level 2 at 25 percent adds half to the buying price; the selling price stays.
    st.upds[3] = 2;
    EXPECT_DOUBLE_EQ(itm_line_hooks().buy_price(scroll), scroll.value() * 1.5);
    EXPECT_DOUBLE_EQ(itm_line_hooks().sell_price(scroll), scroll.sell_value());
}

}  // namespace arn_tbl_bind_test
