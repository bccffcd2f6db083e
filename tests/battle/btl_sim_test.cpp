// Whole battles from a seed: six random level-5 characters under the battle AI against an
// encounter built for them, on a generated battle map, without a battle scene.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "rules/cls.h"
#include "rules/ex_info.h"
#include "rules/mon.h"
#include "units/unit.h"

#include "battle/act_ctx.h"
#include "battle/btl_ai.h"
#include "battle/btl_hooks.h"
#include "battle/btl_loop.h"
#include "battle/btl_state.h"
#include "battle/btl_walk.h"
#include "support/btl_sim.h"
#include "support/hook_census_gen.h"
#include "support/test_env.h"

namespace {

class BtlSimTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        data_ = std::make_unique<btl_sim_data_t>(test_env::bundled_program_dir());
        ASSERT_TRUE(data_->ok());
    }
    void TearDown() override
    {
        data_.reset();
        ai_types_reset();
    }

    // Resolved: the attack resolution and the quick scorer are bound, so battles can end.
    static bool resolved() { return act_hooks().apply_unit && ai_hooks().act_score; }
    // Cap: the full cap once battles can end; else a short one, enough to compare replays.
    static int32_t cap() { return resolved() ? 500 : 12; }

    hook_state_guard_t hooks_;                // every hook, put back afterwards
    std::unique_ptr<btl_sim_data_t> data_;    // the bundled data
};

TEST_F(BtlSimTest, BundledMonstersCoverEveryAiLevel)
{
    std::set<int32_t> levels;
    for (int32_t id = 1; id < 1000; ++id) {
        if (mon_by_id(id).k.empty())
            continue;
        const std::unique_ptr<unit_t> u = unit_t::from_mon(id, 1);
        if (u) {
            u->btl.side = 1;
            levels.insert(ai_level(*u));
        }
    }
    EXPECT_EQ(levels, (std::set<int32_t>{1, 2, 3}));
    for (int32_t i = 1; i <= 3; ++i)
        EXPECT_FALSE(ai_type_text(i).n.empty()) << "ai_types " << i;
    EXPECT_FALSE(clss_cmn_mle.empty());
}

TEST_F(BtlSimTest, OneSeedReplaysAlikeAnotherDiffers)
{
    btl_sim_cfg_t cfg;
    cfg.seed = 11;
    cfg.round_cap = cap();
    const btl_sim_out_t a = btl_sim_run(cfg);
    const btl_sim_out_t b = btl_sim_run(cfg);
    ASSERT_EQ(a.error, "");
    EXPECT_GT(a.orders, 0);
    EXPECT_EQ(btl_sim_first_diff(a.events, b.events), "") << "seed " << cfg.seed << ", events";
    EXPECT_EQ(btl_sim_first_diff(a.log, b.log), "") << "seed " << cfg.seed << ", battle log";
    EXPECT_EQ(a.hash, b.hash);
    cfg.seed = 12;
    const btl_sim_out_t c = btl_sim_run(cfg);
    EXPECT_NE(a.hash, c.hash) << "seeds 11 and 12 played the same battle";
}

TEST_F(BtlSimTest, EveryAiTurnLeavesTheUnitAsItWas)
{
    // At every planned turn of two seeded battles: cell, action points, turn flags, facing and
    // hit points of the unit, and every other unit's cell, are as before; at least one order is
    // queued.
    int32_t turns = 0;
    std::string faults;
    const auto plan = btl_hooks().ai_take_turn;
    ASSERT_TRUE(plan);
    btl_hooks().ai_take_turn = [&](unit_t& u) {
        const u_turn_state_t st = u_turn_state_save(u);
        const int32_t hp = u.hp;
        std::vector<pt_t> cells;
        for (const unit_t* o : btl_st().units)
            cells.push_back(o->pos);
        const size_t queued = u.btl.orders.size();
        plan(u);
        ++turns;
        const u_turn_state_t after = u_turn_state_save(u);
        std::vector<pt_t> cells_after;
        for (const unit_t* o : btl_st().units)
            cells_after.push_back(o->pos);
        if (after.cell != st.cell || after.ap != st.ap || after.tflags != st.tflags || after.facing != st.facing ||
            u.hp != hp || cells_after != cells || u.btl.orders.size() <= queued)
            faults += "turn " + std::to_string(turns) + " of round " + std::to_string(btl_st().round) + "\n";
    };
    for (uint32_t seed : {5u, 6u}) {
        btl_sim_cfg_t cfg;
        cfg.seed = seed;
        cfg.round_cap = cap();
        ASSERT_EQ(btl_sim_run(cfg).error, "");
    }
    EXPECT_GT(turns, 20);
    EXPECT_EQ(faults, "");
}

TEST_F(BtlSimTest, TwentySeedsEndWithAResultUnderTheCap)
{
    if (!resolved())
        GTEST_SKIP() << "needs the attack resolution (act_hooks().apply_unit) and the quick scorer "
                        "(ai_hooks().act_score): without them nobody is hurt and no battle ends";
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        btl_sim_cfg_t cfg;
        cfg.seed = seed;
        const btl_sim_out_t o = btl_sim_run(cfg);
        ASSERT_EQ(o.error, "") << "seed " << seed;
        EXPECT_FALSE(o.capped) << "seed " << seed << " reached the round cap of " << cfg.round_cap;
        EXPECT_TRUE(o.result == btl_res::won || o.result == btl_res::lost)
            << "seed " << seed << " ended with " << o.result;
    }
}

TEST_F(BtlSimTest, SideThatCannotHurtStopsAtTheCap)
{
    // Without the resolution nobody is hurt: the round cap ends the battle, with code 1.
    if (resolved())
        GTEST_SKIP() << "the resolution is bound: battles end by themselves";
    btl_sim_cfg_t cfg;
    cfg.seed = 3;
    cfg.round_cap = 4;
    const btl_sim_out_t o = btl_sim_run(cfg);
    ASSERT_EQ(o.error, "");
    EXPECT_TRUE(o.capped);
    EXPECT_EQ(o.result, btl_res::left);
    EXPECT_EQ(o.rounds, 5) << "rounds 0..4";
}

}  // namespace
