// Whole orders of bundled units run through the battle's one entry with every bound rule: the roll
// modifiers, the resolution, damage, the follow-ups and the attacks of opportunity meeting each
// other as they do in play. A fighter, a flanking pathfinder and a caster face two crawlers and the
// thorny warden, which answers missed blows.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "base/ini.h"
#include "base/lua_test_util.h"
#include "base/rnd.h"
#include "base/str_test_util.h"
#include "battle/field/btl_move.h"
#include "battle/field/btl_walk.h"
#include "battle/loop/btl_hooks.h"
#include "battle/orders/btl_act_ctx.h"
#include "battle/orders/btl_act_run.h"
#include "battle/orders/btl_opportunity_atks.h"
#include "battle/resolve/btl_dmg.h"
#include "battle/resolve/btl_hit.h"
#include "battle/resolve/btl_resolution.h"
#include "battle/loop/btl_state.h"
#include "battle/btl_test_util.h"
#include "gui/log.h"
#include "rules/cond.h"
#include "rules/fixed_ids.h"
#include "rules/hr.h"
#include "support/bundled_battle_rules.h"
#include "support/hook_census_gen.h"
#include "support/test_env.h"
#include "units/combat/u_conds.h"
#include "units/combat/u_dmg.h"
#include "units/make/u_gen.h"
#include "units/stats/u_stat_q.h"
#include "units/progress/u_lv_dev.h"
#include "units/record/u_unit.h"

namespace btl_chain_test {

// Cast indexes.
enum cast_idx_t { fighter, ranger, caster, crawler1, crawler2, warden };

class ChainTest : public LuaTest {
protected:
    void SetUp() override
    {
        LuaTest::SetUp();
        bundled_texts_in();
        for (const hr_t& h : hr_tbl)
            if (h.var != nullptr)
                saved_hrs_.push_back(*h.var);
        saved_acc_ = plyr_miss_acc;
        saved_rnd_ = rnd_last;
        lua_open_all();
        debug_capture_t quiet;
        bundled_battle_rules_load();
        log_reset();
        plyr_miss_reset();
    }
    void TearDown() override
    {
        b.reset();
        cast.clear();
        log_reset();
        bundled_battle_rules_reset();
        u_dev_cur_clear();
        u_reset_id_ctrs();
        size_t i = 0;
        for (const hr_t& h : hr_tbl)
            if (h.var != nullptr && i < saved_hrs_.size())
                *h.var = saved_hrs_[i++];
        plyr_miss_acc = saved_acc_;
        rnd_seed(saved_rnd_);
        LuaTest::TearDown();
        config_close();
    }

    // Builds the cast on a fresh 10 x 7 field: the first crawler lies prone and helpless with 4 hit
    // points between the fighter and the pathfinder; the warden stands between the pathfinder and
    // the caster.
    void build()
    {
        // The old field goes first: its end empties the battle state the new one fills.
        b.reset();
        cast.clear();
        b = std::make_unique<btl_scope_t>(std::vector<std::string>(7, std::string(10, '.')));
        cast.push_back(hero(130, 5, u"Brannoc"));
        cast.push_back(hero(42, 3, u"Ysolde"));
        cast.push_back(hero(111, 3, u"Merek"));
        cast.push_back(unit_t::from_mon(53, 3));
        cast.push_back(unit_t::from_mon(53, 2));
        cast.push_back(unit_t::from_mon(70, 5));
        unit_t& f = u(fighter);
        f.pwrs.add(fid::pwr_pwr_atk_melee, true);
        f.pwrs.add(fid::pwr_cleave, true);
        f.recalc_full(1);
        const pt_t at[] = {{3, 2}, {5, 2}, {7, 4}, {4, 2}, {3, 3}, {6, 3}};
        for (size_t i = 0; i < cast.size(); ++i) {
            unit_t& x = *cast[i];
            x.btl.side = i < 3 ? 0 : 1;
            x.pos = at[i];
            x.btl_start();
            x.btl.bflags |= 1;
            x.btl.act_lv = 4;
            u_act_cd_init(x);
            btl_st().units.push_back(&x);
            btl_st().init_order.push_back(&x);
            (i < 3 ? btl_st().side_a : btl_st().side_b).push_back(&x);
        }
        down(u(crawler1), 4);
    }
    unit_t& u(int i) { return *cast[static_cast<size_t>(i)]; }
    // Down: the unit prone and helpless with so many hit points.
    static void down(unit_t& x, int32_t hp)
    {
        for (const int32_t id : {fid::cond_prone, fid::cond_helpless}) {
            cond_app_t c;
            c.set(id, nullptr, 1, 0, 0);
            c.flags |= cif_own_roll;
            c.apply(x);
        }
        x.hp = hp;
    }
    // New round: every standing unit's turn starts with its actions and free attacks back.
    void new_round()
    {
        for (auto& x : cast) {
            if (x->hp <= 0)
                continue;
            x->turn_start();
            x->btl.aoo_made = 0;
            x->btl.act_lv = 4;
        }
    }
    // Runs an order and returns the log it wrote.
    static std::string run(unit_t& x, const btl_order_t& o)
    {
        adv_log = Str();
        btl_run_order(x, o);
        log_flush();
        return u8(adv_log);
    }
    // Every program-wide slot an order sets is back to its resting value.
    static void expect_slots_empty(const std::string& when)
    {
        SCOPED_TRACE(when);
        EXPECT_EQ(dmg_src_u, nullptr);
        EXPECT_EQ(dmg_src_kind, 0);
        EXPECT_FALSE(dmg_bounce_on);
        EXPECT_FALSE(dmg_skip_stats);
        EXPECT_FALSE(btl_share_guard);
        EXPECT_EQ(act_prog_u, nullptr);
        EXPECT_EQ(act_prog_act, nullptr);
        EXPECT_EQ(act_prog_ord, nullptr);
        EXPECT_EQ(btl_forced_slot, -1);
    }
    // The scripted melee from a seed: its whole log, each unit's hit points and the next draw.
    std::string script(int seed)
    {
        build();
        rnd_seed(seed);
        plyr_miss_reset();
        std::string out;
        const struct {
            int who;
            btl_order_t o;
        } orders[] = {
            {fighter, {2, 0, 4, 2, 0}},    // the kill and the cleave
            {ranger, {2, 0, 6, 3, 0}},     // a blow at the warden
            {caster, {700, 0, 3, 3, 0}},   // casting defensively beside the warden
            {ranger, {1, 0, 8, 1, 0}},     // out of the warden's reach
        };
        u(caster).flags |= 1u << 26;
        for (const auto& e : orders) {
            out += run(u(e.who), e.o);
            expect_slots_empty(std::to_string(e.o.id));
            warden_aoo = u(warden).btl.aoo_made;
            new_round();
        }
        for (const auto& x : cast)
            out += " " + std::to_string(x->hp);
        out += " next " + std::to_string(rnd());
        return out;
    }

    int32_t warden_aoo = 0;                     // the warden's free attacks in the last order's round
    std::unique_ptr<btl_scope_t> b;            // the field
    std::vector<std::unique_ptr<unit_t>> cast;  // the units, in the order of the enum

private:
    static std::unique_ptr<unit_t> hero(int32_t bld, int32_t lv, const char16_t* name)
    {
        std::unique_ptr<unit_t> x = unit_t::from_bld(bld, 0, 0, Str(name), Str(), Str());
        u_gain_lvs(*x, 0, lv - 1, true);
        return x;
    }

    hook_state_guard_t hooks_;      // every hook, put back afterwards
    std::vector<int32_t> saved_hrs_;  // every house rule's value before
    int32_t saved_acc_ = 0;           // the player's miss bonus before
    int32_t saved_rnd_ = 0;           // the generator's seed before
};

TEST_F(ChainTest, SameSeedSameTraceAndEveryOrderLeavesTheSlotsEmpty)
{
    const std::string first = script(46);
    // The script reaches the kill, the cleave, the free attack on the move and the check.
    EXPECT_NE(first.find("dies"), std::string::npos) << first;
    EXPECT_NE(first.find("Cleave"), std::string::npos) << first;
    EXPECT_NE(first.find("Casting defensively"), std::string::npos) << first;
    EXPECT_EQ(warden_aoo, 1) << first;
    EXPECT_EQ(script(46), first);
    EXPECT_NE(script(47), first);
}

TEST_F(ChainTest, ARealKillCleavesOnceATurnAndAgainOnlyWithGreatCleave)
{
    for (const bool great : {false, true}) {
        SCOPED_TRACE(great ? "great cleave" : "cleave");
        build();
        unit_t& f = u(fighter);
        if (great) {
            f.pwrs.add(fid::pwr_cleave_more, true);
            f.recalc_full(1);
        }
        rnd_seed(46);
        std::string log = run(f, {2, 0, 4, 2, 0});
        ASSERT_LE(u(crawler1).hp, 0) << log;
        EXPECT_NE(log.find("Cleave"), std::string::npos) << log;
        EXPECT_NE(f.btl.turn_flags & 0x2, 0);
        // A second helpless foe falls in the same turn.
        u(crawler2).pos = {4, 2};
        down(u(crawler2), 1);
        unit_t& third = *cast.emplace_back(unit_t::from_mon(53, 2));
        third.btl.side = 1, third.pos = {2, 2};
        btl_st().units.push_back(&third);
        btl_st().side_b.push_back(&third);
        f.btl.act_lv = 4;
        log = run(f, {2, 0, 4, 2, 0});
        ASSERT_LE(u(crawler2).hp, 0) << log;
        EXPECT_EQ(log.find("Cleave") != std::string::npos, great) << log;
    }
}

// The game's own roll modifiers on a blow: the crawler between the fighter and the pathfinder is
// flanked, and the fighter's attack sum in the roll's line is 2 higher than with the pathfinder
// away.
TEST_F(ChainTest, ABlowAtAFlankedFoeAddsTwoToTheAttack)
{
    ASSERT_FALSE(act_hooks().roll_mods) << "the game's own road";
    std::vector<int> sums;
    for (const bool flanked : {true, false}) {
        build();
        unit_t& c = u(crawler1);
        for (const int32_t id : {fid::cond_prone, fid::cond_helpless})
            c.conds.end(id, 1);
        c.hp = 20;
        if (!flanked)
            u(ranger).pos = {8, 6};
        rnd_seed(46);
        const std::string log = run(u(fighter), {2, 0, 4, 2, 0});
        std::smatch m;
        ASSERT_TRUE(std::regex_search(log, m, std::regex(R"(\+ (\d+) vs)"))) << log;
        sums.push_back(std::stoi(m[1].str()));
    }
    EXPECT_EQ(sums[0] - sums[1], 2) << sums[0] << " flanked, " << sums[1] << " not";
}

// The game's own move gate and move price: in the battle scene a walk goes on while the walker may
// still move and stops after one step once its points are spent; a trial move pays the move's
// price until it is undone.
TEST_F(ChainTest, AWalkGoesOnWhileTheWalkerMayMoveAndATrialMovePaysItsPrice)
{
    ASSERT_FALSE(btl_move_hooks().can_use_act) << "the game's own road";
    ASSERT_FALSE(btl_move_hooks().trial_cost) << "the game's own road";
    build();
    u(crawler2).pos = {9, 6};
    btl_hooks().scene_current = [] { return true; };
    unit_t& f = u(fighter);
    EXPECT_EQ(u_walk_path(f, {0, 2}, 0), walk_moved);
    EXPECT_EQ(f.pos, (pt_t{0, 2}));
    f.btl.act_lv = 0;
    EXPECT_EQ(u_walk_path(f, {3, 2}, 0), walk_stopped);
    EXPECT_EQ(f.pos, (pt_t{1, 2}));

    f.pos = {3, 2};
    f.btl.act_lv = 4;
    u_trial_move(f, {1, 2});
    EXPECT_EQ(f.pos, (pt_t{1, 2}));
    EXPECT_EQ(f.btl.act_lv, 3) << "a move out of a whole turn leaves the standard action";
    u_trial_undo(f);
    EXPECT_EQ(f.pos, (pt_t{3, 2}));
    EXPECT_EQ(f.btl.act_lv, 4);
}

TEST_F(ChainTest, TheFreeAttacksStopWhenTheMoverDrops)
{
    build();
    unit_t& r = u(ranger);
    // Three foes around the pathfinder, who has one hit point left.
    for (const int32_t id : {fid::cond_prone, fid::cond_helpless})
        u(crawler1).conds.end(id, 1);
    u(crawler1).hp = 20, u(crawler1).pos = {4, 1};
    u(crawler2).pos = {5, 1};
    r.hp = 1;
    rnd_seed(46);
    const std::string log = run(r, {1, 0, 8, 1, 0});
    ASSERT_LE(r.hp, 0) << log;
    // Threats in turn order: the two crawlers, then the warden; nobody strikes after the drop.
    const int made[] = {u(crawler1).btl.aoo_made, u(crawler2).btl.aoo_made, u(warden).btl.aoo_made};
    int i = 0;
    while (i < 3 && made[i] == 1)
        ++i;
    ASSERT_GT(i, 0) << log;
    for (int k = i; k < 3; ++k)
        EXPECT_EQ(made[k], 0) << "threat " << k << "\n" << log;
    EXPECT_LT(i, 3) << "the drop came only with the last threat: nothing shown\n" << log;
}

TEST_F(ChainTest, TheBundledWardenAnswersMissedBlowsAndBurnsThoseThatLand)
{
    build();
    unit_t& r = u(ranger);
    unit_t& w = u(warden);
    ASSERT_EQ(w.drv[32], 30);
    const std::regex roll(R"(<c=u>(\d+)</c> vs 70\))");
    int answered = 0, held = 0, burnt = 0;
    for (int seed = 1; seed <= 60; ++seed) {
        r.hp = r.drv[drv_max_hp], w.hp = w.drv[drv_max_hp];
        r.btl.act_lv = 4, w.btl.aoo_made = 0;
        rnd_seed(seed);
        const std::string log = run(r, {2, 0, w.pos.x, w.pos.y, 0});
        const bool hit = w.hp < w.drv[drv_max_hp];
        std::smatch m;
        const bool rolled = std::regex_search(log, m, roll);
        SCOPED_TRACE(log);
        if (hit) {
            // A blow that lands is not answered, but the thorns and embers strike back.
            EXPECT_FALSE(rolled);
            EXPECT_LT(r.hp, r.drv[drv_max_hp]);
            ++burnt;
            continue;
        }
        ASSERT_TRUE(rolled);
        const bool counters = std::stoi(m[1]) >= 71;
        EXPECT_EQ(w.btl.aoo_made, counters ? 1 : 0);
        EXPECT_EQ(log.find("strikes back") != std::string::npos, counters);
        ++(counters ? answered : held);
    }
    EXPECT_GT(answered, 0);
    EXPECT_GT(held, 0);
    EXPECT_GT(burnt, 0);
}

TEST_F(ChainTest, AHitsKnockBackRecordsPushThroughTheBoundRules)
{
    build();
    unit_t& f = u(fighter);
    unit_t& t = u(crawler2);  // just south of the fighter
    const struct {
        int32_t idx, flags;
        pt_t at;
        bool prone;
    } rows[] = {
        {1, rr_hit, {3, 4}, false},        // one cell back
        {2, rr_hit, {3, 4}, true},         // one cell back and down
        {3, rr_hit, {3, 5}, true},         // two cells back and down
        {1, rr_hit | rr_miss4, {3, 3}, false},  // a partial result carries no extra effect
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.idx);
        t.pos = {3, 3};
        t.conds.end(fid::cond_prone, 1);
        do_act_t c(f, btl_order_t{2, 0, 3, 3, 0});
        atk_info_t r;
        r.pairs = {atk_pair_t{row.idx, 1000000000}};
        act_run_extras(c, r, roll_res_t{0, 0, 10, 0, row.flags}, t);
        EXPECT_EQ(t.pos, row.at);
        EXPECT_EQ(t.conds.has(fid::cond_prone), row.prone);
    }
}

// Of the bundled orders, moving, changing weapons and using an item open the guard beside a foe;
// waiting, ending the turn and letting one's own effects end do not.
TEST_F(ChainTest, WaitingAndEndingTheTurnBesideAFoeProvokeNothing)
{
    build();
    unit_t& r = u(ranger);
    ASSERT_FALSE(act_aoo_list(r, {fid::pwr_ord_move, 0, 8, 1, 0}).empty()) << "the warden threatens the pathfinder";
    const struct {
        int32_t id;
        bool provokes;
    } rows[] = {{fid::pwr_ord_move, true},     {fid::pwr_ord_swap_wpns, true}, {fid::pwr_ord_use_itm, true},
                {fid::pwr_ord_delay, false},   {fid::pwr_ord_end_turn, false}, {fid::pwr_ord_end_state, false},
                {fid::pwr_ord_end_spell, false}, {fid::pwr_ord_end_area, false}};
    for (const auto& row : rows)
        EXPECT_EQ(!act_aoo_list(r, {row.id, 0, r.pos.x, r.pos.y, 0}).empty(), row.provokes) << row.id;
    // Ending the turn for real: the warden keeps its free attack.
    run(r, {fid::pwr_ord_end_turn, 0, r.pos.x, r.pos.y, 0});
    EXPECT_EQ(u(warden).btl.aoo_made, 0);
    EXPECT_GT(r.hp, 0);
}

}  // namespace btl_chain_test
