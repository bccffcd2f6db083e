// Crafts of a seeded party over the days, over several seeds: gold falls by the fee (half on a half
// loss) and never below 0, each ingredient's stock by its count (or half), a failure keeps the
// source (one piece lost on a failed take-apart), and the same seed gives the same trace.
#include <gtest/gtest.h>

#include "business/cft_rcp.h"
#include "support/bundled_item_rules.h"
#include "support/cft_sim.h"
#include "support/hook_census_gen.h"
#include "support/script_show_kit.h"

namespace cft_trace_test {

class CftTrace : public ScriptShowKit {
protected:
    void SetUp() override
    {
        ScriptShowKit::SetUp();
        bundled_item_rules_load();
        build_base_recipes();
    }
    void TearDown() override
    {
        recipes_clear();
        bundled_item_rules_reset();
        ScriptShowKit::TearDown();
    }
    hook_state_guard_t hooks;  // the rules' and the items' bind functions fill hooks
};

TEST_F(CftTrace, MoneyAndStockMoveByWhatEachCraftSaysOverSeeds)
{
    int32_t crafts = 0, halves = 0, fails = 0;
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u}) {
        const cft_sim_totals_t t = cft_sim_run(seed, 60);
        EXPECT_EQ(t.faults, 0) << "seed " << seed << "\n" << t.trace;
        crafts += t.crafts;
        halves += t.half;
        fails += t.crafts - t.ok;
    }
    EXPECT_GE(crafts, 200);
    EXPECT_GT(halves, 0) << "some near misses";
    EXPECT_GT(fails, halves) << "some clear misses";
}

TEST_F(CftTrace, SameSeedSameTrace)
{
    const std::string a = cft_sim_run(77, 20).trace;
    EXPECT_EQ(cft_sim_run(77, 20).trace, a);
    EXPECT_NE(cft_sim_run(78, 20).trace, a);
}

}  // namespace cft_trace_test
