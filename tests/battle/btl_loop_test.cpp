#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/run_loop.h"
#include "base/rnd.h"
#include "battle/field/btl_field_objects.h"
#include "battle/field/btl_light.h"
#include "battle/field/btl_vis.h"
#include "battle/loop/battle_bind.h"
#include "battle/loop/btl_hooks.h"
#include "battle/loop/btl_hp.h"
#include "battle/loop/btl_loop.h"
#include "battle/loop/btl_state.h"
#include "battle/resolve/btl_valid.h"
#include "btl_test_util.h"
#include "support/hook_census_gen.h"
#include "gui/log.h"
#include "items/ie.h"
#include "maps/loc_gen.h"
#include "rules/cond.h"
#include "rules/fixed_ids.h"
#include "rules/hr.h"
#include "rules/pwr.h"
#include "units/combat/u_conds.h"
#include "units/stats/u_stat_calc.h"
#include "units/stats/u_stat_q.h"
#include "units/u_hooks.h"

namespace btl_loop_test {

// Test order ids: kill the unit named by the argument, revive it, spend two action points.
constexpr int32_t ord_kill = 900;
constexpr int32_t ord_revive = 901;
constexpr int32_t ord_std = 902;
constexpr int32_t ord_atk = 903;  // an attack-roll action: per-round flag bit 1

// Loop fixture: the bound battle hooks, scripted AI plans and a trace of turns and rounds; every
// hook set and global the loop touches is put back at the end.
class BtlLoopTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        cycles = btl_cycles;
        battle_bind();
        unit_hooks().recalc_stand_in = [](unit_t&) {};
        log_reset();
        btl_st_reset();
        crt_srand(7);
        btl_hooks_t& h = btl_hooks();
        // The scripted orders are no action records: the gate lets every one through.
        h.u_can_use_act = [](const unit_t&, int32_t) { return true; };
        h.on_act_start = [this](unit_t& u) { trace.push_back(name(u)); };
        h.bfo_round_tick = [this] { trace.push_back("R" + std::to_string(btl_st().round + 1)); };
        h.round_limit = [this] { return limit; };
        h.stats_end = [this](int32_t r) { ended.push_back(r); };
        h.ai_take_turn = [this](unit_t& u) {
            std::deque<std::vector<btl_order_t>>& q = plans[&u];
            if (q.empty()) {
                u.btl.orders.push_back({ord_end_turn});
                return;
            }
            u.btl.orders = q.front();
            q.pop_front();
        };
        h.btl_run_order = [this](unit_t& u, const btl_order_t& o) {
            switch (o.id) {
            case ord_wait: {
                const bool ok = btl_delay_turn(u);
                trace.push_back(name(u) + (ok ? ":wait" : ":wait refused"));
                return ok;
            }
            case ord_end_turn: u.btl.act_lv = 0; return true;
            case ord_kill: u_change_hp(*units[size_t(o.arg)], 0, &u); return true;
            case ord_revive: u_change_hp(*units[size_t(o.arg)], 5, &u); return true;
            case ord_std: u.btl.act_lv -= 2; return true;
            case ord_atk: u.btl.turn_bits = u.btl.turn_bits | 2u; return true;
            default: return false;
            }
        };
    }
    void TearDown() override
    {
        btl_st_reset();
        log_reset();
        btl_cycles = cycles;
        btl_time_stop_u = nullptr;
    }
    // Add: a unit of a side with an initiative modifier; the name is its letter in add order.
    unit_t& add(int32_t side, int32_t init_mod, int32_t hp = 10)
    {
        units.push_back(make_unit({side, {int32_t(units.size()), side == 0 ? 1 : 3}, {}, 0, hp}));
        unit_t& u = *units.back();
        u.drv[drv_max_hp] = 10;
        u.drv[drv_init] = init_mod;
        (side == 0 ? party : enemy).push_back(&u);
        return u;
    }
    // Index: the position of a unit in add order (the argument of the kill and revive orders).
    int32_t idx(const unit_t& u) const
    {
        for (size_t i = 0; i < units.size(); ++i)
            if (units[i].get() == &u)
                return int32_t(i);
        return -1;
    }
    std::string name(const unit_t& u) const { return std::string(1, char('A' + idx(u))); }
    // Plan: the orders of the unit's next AI step.
    void plan(unit_t& u, std::vector<btl_order_t> orders) { plans[&u].push_back(std::move(orders)); }
    // Set up with a fixed turn order: the initiative rolls are taken out by giving the units
    // far apart modifiers, so A, B, C ... act in add order.
    void setup()
    {
        btl_setup(party, enemy, nullptr);
        btl_st().map = &map;
    }
    // Names: the turn order as letters.
    std::string order(const std::vector<unit_t*>& v) const
    {
        std::string s;
        for (const unit_t* u : v)
            s += name(*u);
        return s;
    }

    hook_state_guard_t hooks_;  // every hook, put back afterwards
    int32_t cycles = 0;

    text_map_t map{{"......", "......", "......", "......"}};
    std::vector<std::unique_ptr<unit_t>> units;
    std::vector<unit_t*> party, enemy;
    std::map<unit_t*, std::deque<std::vector<btl_order_t>>> plans;
    std::vector<std::string> trace;
    std::vector<int32_t> ended;
    int32_t limit = 1000;
};

using trace_t = std::vector<std::string>;

TEST_F(BtlLoopTest, InitiativeSortsByTotalThenModifierAndShufflesTheRest)
{
    // Two pairs of equal modifiers: the totals decide; equal totals with equal modifiers keep
    // the shuffled order, so over many seeds both orders occur.
    add(0, 3);
    add(0, 3);
    add(1, 5);
    add(1, 0);
    int32_t ab = 0, ba = 0;
    for (uint32_t seed = 1; seed <= 400; ++seed) {
        crt_srand(seed);
        btl_setup(party, enemy, nullptr);
        const std::vector<unit_t*>& v = btl_st().units;
        ASSERT_EQ(v.size(), 4u);
        for (size_t i = 0; i < v.size(); ++i) {
            const int32_t mod = v[i]->drv[drv_init];
            EXPECT_GE(v[i]->btl.init, 1 + mod);
            EXPECT_LE(v[i]->btl.init, 20 + mod);
            if (i + 1 < v.size()) {
                const unit_t& n = *v[i + 1];
                ASSERT_TRUE(v[i]->btl.init > n.btl.init ||
                            (v[i]->btl.init == n.btl.init && mod >= n.drv[drv_init]))
                    << "seed " << seed << " order " << order(v);
            }
        }
        EXPECT_EQ(btl_st().init_order, v);
        if (units[0]->btl.init == units[1]->btl.init)
            (order(v).find('A') < order(v).find('B') ? ab : ba) += 1;
        if (units[2]->btl.init == units[3]->btl.init)
            EXPECT_LT(order(v).find('C'), order(v).find('D')) << "higher modifier first on equal totals";
    }
    EXPECT_GT(ab, 0);
    EXPECT_GT(ba, 0);
}

TEST_F(BtlLoopTest, RoundsWrapCountCyclesAndTheLimitEndsWithOne)
{
    add(0, 100);
    add(0, 50);
    add(1, 0);
    setup();
    limit = 2;
    std::string points;  // action points of the turn order at each round header
    btl_hooks().bfo_round_tick = [&] {
        trace.push_back("R" + std::to_string(btl_st().round + 1));
        for (const unit_t* u : btl_st().units)
            points += std::to_string(u->btl.act_lv);
        points += " ";
    };
    EXPECT_EQ(run_battle(), btl_res::left);
    EXPECT_EQ(trace, (trace_t{"R1", "A", "B", "C", "R2", "A", "B", "C", "R3"}));
    EXPECT_EQ(points, "444 444 444 ");  // the wrap gives every unit its points back
    EXPECT_EQ(btl_cycles - cycles, 2);
    EXPECT_EQ(ended, (std::vector<int32_t>{1}));
}

TEST_F(BtlLoopTest, AnAiStepWhoseFirstOrderIsRefusedEndsTheTurn)
{
    unit_t& a = add(0, 100);
    add(1, 0);
    setup();
    // The gate refuses A's standard action; B's end turn passes.
    btl_hooks().u_can_use_act = [](const unit_t&, int32_t id) { return id != ord_std; };
    plan(a, {{ord_std}, {ord_std}});
    limit = 2;
    EXPECT_EQ(run_battle(), btl_res::left);
    EXPECT_EQ(trace, (trace_t{"R1", "A", "B", "R2", "A", "B", "R3"}));
}

TEST_F(BtlLoopTest, DelayMovesToTheEndAndIsRefusedTheSecondTime)
{
    unit_t& a = add(0, 100);
    add(0, 50);
    add(1, 0);
    setup();
    plan(a, {{ord_std}});
    plan(a, {{ord_wait}});
    plan(a, {{ord_wait}});  // already delayed this round
    plan(a, {{ord_end_turn}});
    limit = 2;
    EXPECT_EQ(run_battle(), btl_res::left);
    // A spent two action points, waited, came back after C with its two points left (its turn
    // start is not run again) and keeps the last place in the next round.
    EXPECT_EQ(trace, (trace_t{"R1", "A", "A:wait", "B", "C", "A", "A:wait refused", "R2", "B", "C", "A", "R3"}));
    EXPECT_EQ(order(btl_st().init_order), "BCA");
    EXPECT_EQ(order(btl_st().units), "BCA");
}

TEST_F(BtlLoopTest, DelayIsRefusedToTheLastOfTheTurnOrder)
{
    add(0, 100);
    add(0, 50);
    unit_t& c = add(1, 0);
    setup();
    plan(c, {{ord_wait}});
    limit = 1;
    EXPECT_EQ(run_battle(), btl_res::left);
    EXPECT_EQ(trace, (trace_t{"R1", "A", "B", "C", "C:wait refused", "R2"}));
    EXPECT_EQ(order(btl_st().init_order), "ABC");
}

TEST_F(BtlLoopTest, TimeStopTakesTurnAfterTurnAsRoundsWithoutCycles)
{
    unit_t& a = add(0, 100);
    add(0, 50);
    add(1, 0);
    setup();
    btl_time_stop_u = &a;
    int32_t turns = 0;
    btl_hooks().ai_take_turn = [&](unit_t& u) {
        if (&u == &a && ++turns == 3)
            btl_time_stop_u = nullptr;  // the condition ends during its third turn
        u.btl.orders.push_back({ord_end_turn});
    };
    limit = 4;
    EXPECT_EQ(run_battle(), btl_res::left);
    EXPECT_EQ(trace, (trace_t{"R1", "A", "R2", "A", "R3", "A", "B", "C", "R4", "A", "B", "C", "R5"}));
    EXPECT_EQ(btl_cycles - cycles, 2);
}

TEST_F(BtlLoopTest, LastEnemyKilledMidStepEndsAtOnceWithTwo)
{
    unit_t& a = add(0, 100);
    unit_t& e = add(1, 0);
    add(1, 50, 0);  // down before the battle: not on the enemy side
    setup();
    plan(a, {{ord_kill, idx(e)}});
    plan(a, {{ord_std}});
    EXPECT_EQ(run_battle(), btl_res::won);
    EXPECT_EQ(trace, (trace_t{"R1", "A"}));
    EXPECT_EQ(a.btl.act_lv, 4);
    EXPECT_EQ(order(btl_st().fallen), "B");
    EXPECT_EQ(ended, (std::vector<int32_t>{2}));
}

TEST_F(BtlLoopTest, RevivedUnitActsRightAfterItsReviver)
{
    unit_t& a = add(0, 100);
    unit_t& b = add(0, 80);
    unit_t& c = add(0, 60);
    add(1, 0);
    setup();
    plan(a, {{ord_kill, idx(b)}});
    plan(c, {{ord_revive, idx(b)}});
    limit = 2;
    EXPECT_EQ(run_battle(), btl_res::left);
    EXPECT_EQ(trace, (trace_t{"R1", "A", "C", "B", "D", "R2", "A", "C", "B", "D", "R3"}));
    EXPECT_EQ(order(btl_st().init_order), "ACBD");
    EXPECT_TRUE(btl_st().fallen.empty());
}

TEST_F(BtlLoopTest, CurrentUnitFallingIsReplacedAndStillEndsItsTurn)
{
    unit_t& a = add(0, 100);
    add(0, 50);
    add(1, 0);
    setup();
    a.kind = 2;  // a built character
    plan(a, {{ord_kill, idx(a)}});
    std::vector<std::string> ends;
    btl_hooks().clear_notice = [&](unit_t& u) { ends.push_back(name(u)); };
    limit = 1;
    EXPECT_EQ(run_battle(), btl_res::left);
    EXPECT_EQ(trace, (trace_t{"R1", "A", "B", "C", "R2"}));
    EXPECT_EQ(ends, (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(btl_st().all_alive, 0);
}

TEST_F(BtlLoopTest, UnitFallingToAnAreaDuringTheHandOverIsPassedOver)
{
    add(0, 100);
    unit_t& b = add(0, 50);
    add(1, 0);
    setup();
    btl_hooks().area_turn_tick = [&](unit_t& u) {
        if (&u == &b && b.hp > 0)
            u_change_hp(b, 0, nullptr);
    };
    limit = 2;
    EXPECT_EQ(run_battle(), btl_res::left);
    EXPECT_EQ(trace, (trace_t{"R1", "A", "C", "R2", "A", "C", "R3"}));
}

TEST_F(BtlLoopTest, LastUnitOfTheOrderFallingDuringTheHandOverWrapsToTheNextRound)
{
    add(0, 100);
    add(1, 50);
    unit_t& c = add(1, 0);
    setup();
    btl_hooks().area_turn_tick = [&](unit_t& u) {
        if (&u == &c && c.hp > 0)
            u_change_hp(c, 0, nullptr);
    };
    limit = 2;
    EXPECT_EQ(run_battle(), btl_res::left);
    EXPECT_EQ(trace, (trace_t{"R1", "A", "B", "R2", "A", "B", "R3"}));
}

TEST_F(BtlLoopTest, EmptySideAtSetUpEndsBeforeTheFirstTurn)
{
    struct case_t {
        std::vector<int32_t> party_hp, enemy_hp;
        int32_t result;
    };
    const case_t cases[] = {
        {{10}, {0, 0}, btl_res::won},
        {{0}, {10}, btl_res::lost},
        {{}, {}, btl_res::lost},
        {{10}, {}, btl_res::won},
    };
    for (const case_t& k : cases) {
        units.clear();
        party.clear();
        enemy.clear();
        trace.clear();
        for (int32_t hp : k.party_hp)
            add(0, 0, hp);
        for (int32_t hp : k.enemy_hp)
            add(1, 0, hp);
        setup();
        EXPECT_EQ(run_battle(), k.result);
        EXPECT_EQ(trace, trace_t{});
        btl_cleanup();
    }
}

TEST_F(BtlLoopTest, PlayerTurnWaitsForThePlayerAndAutoTurnHandsOver)
{
    add(0, 100);
    add(1, 0);
    setup();
    int32_t asked = 0;
    btl_hooks().player_turn = [&](unit_t& u) {
        ++asked;
        if (asked == 1)
            u.btl.orders.push_back({ord_std});
        else
            btl_st().auto_turn = 1;  // the AI finishes this turn
    };
    std::vector<bool> ai;
    btl_hooks().step_begin = [&](unit_t&, bool d) { ai.push_back(d); };
    limit = 1;
    EXPECT_EQ(run_battle(), btl_res::left);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(ai, (std::vector<bool>{false, false, true, true}));  // A, A, A by the AI, then B
    EXPECT_EQ(trace, (trace_t{"R1", "A", "B", "R2"}));
}

// A mouse button or space released while the AI plays a party unit's turn stops the automatic play
// at the next step: the same unit's turn goes back to the player.
TEST_F(BtlLoopTest, AnInputBreakDuringAutomaticPlayGivesTheTurnBack)
{
    add(0, 100);
    add(1, 0);
    setup();
    int32_t asked = 0, ai_steps = 0;
    std::vector<int32_t> auto_when_asked;
    btl_hooks().player_turn = [&](unit_t& u) {
        ++asked;
        auto_when_asked.push_back(btl_st().auto_turn);
        if (asked == 1)
            btl_st().auto_turn = 1;  // the automatic-turns button
        else
            u.btl.orders.push_back({ord_end_turn});
    };
    btl_hooks().ai_take_turn = [&](unit_t& u) {
        if (u.btl.side != 0) {
            u.btl.orders.push_back({ord_end_turn});
            return;
        }
        ++ai_steps;
        btl_st().input_break = 1;  // released during the AI's step
        u.btl.orders.push_back({ord_std});
    };
    limit = 1;
    run_battle();
    EXPECT_EQ(ai_steps, 1) << "the AI played one step, then the break stopped it";
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(auto_when_asked, (std::vector<int32_t>{0, 0})) << "the player is asked again, automatic play off";
}

TEST_F(BtlLoopTest, QuitRequestedEndsAtTheNextStep)
{
    add(0, 100);
    add(1, 0);
    setup();
    bool quit = false;
    btl_hooks().quit_requested = [&] { return quit; };
    btl_hooks().ai_take_turn = [&](unit_t& u) {
        quit = true;
        u.btl.orders.push_back({ord_std});
    };
    EXPECT_EQ(run_battle(), btl_res::running);
    EXPECT_EQ(trace, (trace_t{"R1", "A"}));
}

TEST_F(BtlLoopTest, SameSeedGivesTheSameBattleWhateverTheClock)
{
    for (int i = 0; i < 4; ++i)
        add(i % 2, i % 2);
    const auto run = [&](uint32_t seed, int64_t clock) {
        rnd_clock_fix(clock);
        crt_srand(seed);
        trace.clear();
        for (auto& u : units)
            u->hp = 10;
        btl_setup(party, enemy, nullptr);
        btl_st().map = &map;
        btl_hooks().ai_take_turn = [&](unit_t& u) {
            // A random target loses three hit points; the order is then ended.
            unit_t& t = *units[size_t(rnd_below(int64_t(units.size())))];
            if (t.hp > 0)
                u_change_hp(t, t.hp - 3, &u);
            u.btl.orders.push_back({ord_end_turn});
        };
        limit = 40;
        const int32_t r = run_battle();
        std::string s = std::to_string(r) + ":";
        for (const std::string& e : trace)
            s += e + ",";
        for (auto& u : units)
            s += std::to_string(u->hp) + "/" + std::to_string(u->btl.init) + ",";
        btl_cleanup();
        return s;
    };
    const std::string first = run(99, 1);
    EXPECT_EQ(run(99, 2), first);
    EXPECT_EQ(run(99, 1), first);
    EXPECT_NE(run(100, 1), first);
    rnd_clock_reset();
}

}  // namespace btl_loop_test

namespace btl_loop_test {

TEST_F(BtlLoopTest, ChangeHpClampsAndRunsTheTransitionsOnlyInABattle)
{
    unit_t& a = add(0, 100);
    unit_t& b = add(0, 50);
    add(1, 0);
    // Outside a battle: only the clamp.
    EXPECT_EQ(u_change_hp(b, 25, nullptr), 10);
    EXPECT_EQ(b.hp, 10);
    EXPECT_EQ(u_change_hp(b, -4, nullptr), 10);
    EXPECT_EQ(b.hp, 0);
    EXPECT_TRUE(btl_st().fallen.empty());
    b.hp = 10;
    setup();
    btl_st().cur_u = &a;
    struct step_t {
        int32_t hp;          // hit points set
        int32_t expect_hp;   // held to 0..10
        const char* units;   // turn order afterwards
        const char* fallen;  // fallen list afterwards
    };
    const step_t steps[] = {
        {4, 4, "ABC", ""},    // plain change
        {-3, 0, "AC", "B"},   // falls
        {0, 0, "AC", "B"},    // set to 0 again: neither back nor fallen twice
        {7, 7, "ABC", ""},    // back after its reviver A
        {12, 10, "ABC", ""},  // held to the maximum
    };
    for (const step_t& s : steps) {
        u_change_hp(b, s.hp, &a);
        EXPECT_EQ(b.hp, s.expect_hp) << s.hp;
        EXPECT_EQ(order(btl_st().units), s.units) << s.hp;
        EXPECT_EQ(order(btl_st().fallen), s.fallen) << s.hp;
    }
    // The condition rules set hit points through the same steps.
    u_cond_hooks().change_hp(b, 0);
    EXPECT_EQ(order(btl_st().units), "AC");
}

TEST_F(BtlLoopTest, BoundHooksReadTheRoundAndTheEnd)
{
    add(0, 100);
    unit_t& e = add(1, 0);
    setup();
    btl_st().round = 6;
    EXPECT_EQ(cond_hooks().btl_round(), 6);
    EXPECT_EQ(ie_hooks().btl_round(), 6);
    EXPECT_FALSE(unit_hooks().btl_over());
    cond_app_t a;
    a.id = fid::cond_out;
    e.conds.conds[fid::cond_out] = a;
    u_cond_hooks().btl_cond64_hook(e);
    EXPECT_EQ(btl_st().result, btl_res::won);
    EXPECT_TRUE(unit_hooks().btl_over());
    btl_cleanup();
    EXPECT_TRUE(unit_hooks().btl_over()) << "no battle: every unit is known";
}

}  // namespace btl_loop_test

namespace btl_loop_test {

// Attack stances against actions of a small power table; the base attack is half the level.
TEST(BtlStance, ModifierAndConditionByStanceActionAndOrder)
{
    const int32_t no_bab = hr_no_bab;
    hr_no_bab = 1;
    struct act_row_t {
        int32_t id, atk, rng;
    };
    const act_row_t acts[] = {{3901, 2, 1}, {3902, 3, 12}, {3903, 5, 1}, {fid::pwr_mnv_trip, 4, 5}, {3904, 1, 6}};
    for (const act_row_t& r : acts) {
        auto& a = static_cast<act_t&>(*pwr_new(r.id, true));
        a.atk = r.atk;
        a.rng = r.rng;
    }
    constexpr uint32_t pa = 1u << 27, fd = 1u << 25;
    struct case_t {
        uint32_t uflags;
        int32_t pwr, lv;
        uint32_t order_flags;
        int32_t held;
        int32_t mod, cond;
    };
    const case_t cases[] = {
        {pa, 3901, 4, 0, 0, -2, 3811},               // melee by range kind
        {pa, 3901, 14, 0, 0, -5, 3811},              // at most 5
        {pa, fid::pwr_mnv_trip, 6, 0, 0, -3, 3811},  // melee by its id
        {pa, 3904, 6, 0, 0, -3, 3811},               // melee by attack kind
        {pa, 3902, 6, 0, 0, 0, 0},                   // ranged: no stance
        {pa | fd, 3902, 6, 0, 0, -4, 18},            // ranged: fighting defensively instead
        {pa | fd, 3901, 1, 0, 0, -4, 18},            // no base attack: fighting defensively
        {fd, 3901, 6, 0, 0, -4, 18},
        {fd, 3903, 6, 0, 0, 0, 0},                   // not an attack roll
        {0, 3901, 6, 0, 0, 0, 0},                    // no stance
        {pa, 3901, 6, 1, 0, 0, 0},                   // an extra attack
        {pa, 3901, 6, 0, 3811, 0, 0},                // already held
        {pa | fd, 3902, 6, 0, 18, 0, 0},
    };
    for (const case_t& k : cases) {
        unit_t u;
        u.flags = k.uflags;
        u.lv = k.lv;
        if (k.held != 0)
            u.conds.conds[k.held].id = k.held;
        int32_t cond = -1;
        EXPECT_EQ(stance_roll_mod(u, k.pwr, k.order_flags, cond), k.mod) << k.pwr << " lv " << k.lv;
        EXPECT_EQ(cond, k.cond) << k.pwr << " lv " << k.lv;
    }
    pwrs_free();
    hr_no_bab = no_bab;
}

}  // namespace btl_loop_test

namespace btl_loop_test {

TEST_F(BtlLoopTest, DelayedUnitCannotDelayAgainWhenNoLongerLast)
{
    unit_t& a = add(0, 100);
    unit_t& b = add(0, 80);
    add(0, 60);
    add(1, 0);
    setup();
    plan(a, {{ord_wait}});
    plan(a, {{ord_wait}});  // B waited after it: A is not last, but has delayed this round
    plan(a, {{ord_end_turn}});
    plan(b, {{ord_wait}});
    limit = 1;
    EXPECT_EQ(run_battle(), btl_res::left);
    EXPECT_EQ(trace, (trace_t{"R1", "A", "A:wait", "B", "B:wait", "C", "D", "A", "A:wait refused", "B", "R2"}));
    EXPECT_EQ(order(btl_st().init_order), "CDAB");
}

}  // namespace btl_loop_test

namespace btl_loop_test {

// The battle's own road: with the light seam left empty the loop reads the battlefield's light, so
// a dim battle's start blinds nobody and a bright one blinds the light-blind.
TEST_F(BtlLoopTest, TheBattlefieldsOwnLightDecidesWhoIsBlindedAtTheStart)
{
    ASSERT_FALSE(btl_hooks().lit_lvl) << "the game's own road";
    const int32_t keep = btl_lit().lvl;
    for (const int32_t lvl : {lit_dim, lit_bright}) {
        units.clear();
        party.clear();
        enemy.clear();
        unit_t& u = add(0, 100);
        add(1, 0);
        u.pwrs.add(fid::pwr_light_blind, false);
        btl_lit().lvl = lvl;
        setup();
        limit = 0;  // stops at the first round header
        run_battle();
        EXPECT_EQ(u.conds.has(fid::cond_blind), lvl == lit_bright) << lvl;
        btl_cleanup();
    }
    btl_lit().lvl = keep;
}

// The battle's own round tick: each round's header ages the battlefield's objects; one with a
// round left is gone, a lasting one stays.
TEST_F(BtlLoopTest, EachRoundAgesTheBattlefieldsObjects)
{
    btl_hooks().bfo_round_tick = nullptr;
    add(0, 100);
    add(1, 0);
    setup();
    bf_objs() = {{2, 1, 0, 0, 0, nullptr}, {2, 3, 0, 1, 0, nullptr}, {2, 10000, 0, 2, 0, nullptr}};
    limit = 0;  // stops at the first round header
    run_battle();
    ASSERT_EQ(bf_objs().size(), 2u);
    EXPECT_EQ(bf_objs()[0].dur, 2);
    EXPECT_EQ(bf_objs()[1].dur, 10000);
    bf_objs().clear();
}

// The battle's own light: the set-up lays it at the battlefield's level (a dim field leaves every
// target a 20 % miss chance), and the clean-up lifts it.
TEST_F(BtlLoopTest, TheSetUpLaysTheLightAndTheCleanUpLiftsIt)
{
    ASSERT_FALSE(btl_hooks().light_init) << "the game's own road";
    ASSERT_FALSE(btl_hooks().light_free) << "the game's own road";
    const int32_t keep = btl_lit().lvl;
    btl_lit().lvl = lit_dim;
    unit_t& a = add(0, 100);
    unit_t& b = add(1, 0);
    btl_setup(party, enemy, &map);
    EXPECT_TRUE(btl_lit_on());
    ASSERT_NE(btl_lit_u(a), nullptr);
    EXPECT_EQ(valid_light_miss(a, b.pos), 20);
    btl_cleanup();
    EXPECT_FALSE(btl_lit_on());
    EXPECT_EQ(btl_lit_u(a), nullptr);
    btl_lit().lvl = keep;
}

// No round limit in the game: with the seam left empty the battle runs on until a side is gone.
TEST_F(BtlLoopTest, WithoutARoundLimitTheBattleRunsUntilASideIsGone)
{
    unit_t& a = add(0, 100);
    unit_t& e = add(1, 0);
    setup();
    btl_hooks().round_limit = nullptr;
    for (int i = 0; i < 4; ++i)
        plan(a, {{ord_end_turn}});
    plan(a, {{ord_kill, idx(e)}});
    EXPECT_EQ(run_battle(), btl_res::won);
    EXPECT_EQ(btl_st().round, 4);
    EXPECT_EQ(ended, (std::vector<int32_t>{2}));
}

TEST_F(BtlLoopTest, BrightLightGivesTheStartConditionsOfPowers2015And2014)
{
    struct case_t {
        int32_t lvl, pwr;
        bool blind, dazzled;
    };
    const case_t cases[] = {
        {8, fid::pwr_light_blind, true, true},
        {8, fid::pwr_light_dazzle, false, true},
        {8, 0, false, false},
        {4, fid::pwr_light_blind, false, false},
        {0, fid::pwr_light_dazzle, false, false},
    };
    for (const case_t& k : cases) {
        units.clear();
        party.clear();
        enemy.clear();
        unit_t& u = add(0, 100);
        add(1, 0);
        if (k.pwr != 0)
            u.pwrs.add(k.pwr, false);
        setup();
        btl_hooks().lit_lvl = [&k] { return k.lvl; };
        limit = 0;  // stops at the first round header
        run_battle();
        EXPECT_EQ(u.conds.has(fid::cond_blind), k.blind) << k.lvl << " " << k.pwr;
        EXPECT_EQ(u.conds.has(fid::cond_dazzled), k.dazzled) << k.lvl << " " << k.pwr;
        if (k.blind)
            EXPECT_EQ(u.conds.at(fid::cond_blind).dur, 1);
        btl_cleanup();
    }
}

}  // namespace btl_loop_test

namespace btl_loop_test {

TEST_F(BtlLoopTest, Power1404GivesCondition2404AfterATurnWithoutAnAttack)
{
    // Limit 1 ends before the second round's turns; limit 2 after them.
    struct case_t {
        bool attacked;
        int32_t limit;
        bool has;
    };
    for (const case_t& k : {case_t{false, 1, false}, case_t{false, 2, true}, case_t{true, 2, false}}) {
        const bool attacked = k.attacked;
        units.clear();
        party.clear();
        enemy.clear();
        plans.clear();
        unit_t& b = add(0, 100);
        add(1, 0);
        b.pwrs.add(fid::pwr_fav_wpn_ready, false);
        setup();
        if (attacked)
            plan(b, {{ord_atk}});
        limit = k.limit;
        run_battle();
        EXPECT_EQ(b.conds.has(fid::pcond_fav_wpn_1404), k.has) << attacked << " " << k.limit;
        if (k.has)
            EXPECT_EQ(b.conds.at(fid::pcond_fav_wpn_1404).dur, 10000);
        btl_cleanup();
    }
}

TEST_F(BtlLoopTest, TurnBeginResetsTheTurnOfAStandingUndelayedUnit)
{
    // A unit's turn starts with no attacks of opportunity made, no last step direction, 4 action
    // points and its turn flags cleared; a delayed unit had its start already and keeps them.
    struct row_t {
        const char* what;
        bool delayed;
        int32_t aoo_made, facing, act_lv;
    };
    const row_t rows[] = {
        {"standing", false, 0, -1, 4},
        {"delayed", true, 2, 3, 1},
    };
    for (const row_t& r : rows) {
        units.clear();
        party.clear();
        enemy.clear();
        unit_t& b = add(0, 100);
        add(1, 0);
        setup();
        b.btl.aoo_made = 2;
        b.btl.facing = 3;
        b.btl.act_lv = 1;
        b.btl.turn_flags = r.delayed ? tf_delayed : 1;
        btl_turn_begin(b);
        EXPECT_EQ(b.btl.aoo_made, r.aoo_made) << r.what;
        EXPECT_EQ(b.btl.facing, r.facing) << r.what;
        EXPECT_EQ(b.btl.act_lv, r.act_lv) << r.what;
        EXPECT_EQ(b.btl.turn_flags, r.delayed ? tf_delayed : 0) << r.what;
        btl_cleanup();
    }
}

TEST_F(BtlLoopTest, DroppedWeaponsAreBackInHandAtTheStartAndAfterTheBattle)
{
    // Set-up: weapons left on the ground are taken up again; clean-up: the party picks up what it
    // dropped in the fight.
    unit_t& b = add(0, 100);
    add(1, 0);
    b.eqpts.dropped[0] = itm2_t(1, 1);
    setup();
    EXPECT_EQ(b.eqpts.eqps[0].id, 1);
    EXPECT_EQ(b.eqpts.dropped[0].id, 0);
    b.eqpts.eqps[1] = itm2_t();
    b.eqpts.dropped[1] = itm2_t(2, 1);
    btl_cleanup();
    EXPECT_EQ(b.eqpts.eqps[1].id, 2);
    EXPECT_EQ(b.eqpts.dropped[1].id, 0);
}

}  // namespace btl_loop_test
