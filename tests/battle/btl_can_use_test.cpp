// Whether a unit can use an action: the checks that hold everywhere, the ones that hold only
// while the battle scene is current, and the full-attack test, on sketched records and units.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/lua_test_util.h"
#include "battle/orders/btl_can_use.h"
#include "battle/loop/btl_hooks.h"
#include "battle/loop/btl_state.h"
#include "battle/resolve/btl_valid.h"
#include "rules/cond.h"
#include "rules/pwr.h"
#include "support/hook_census_gen.h"
#include "units/stats/u_stat_q.h"
#include "units/record/u_unit.h"

namespace btl_can_use_test {

// Held condition application of an id from a source.
void hold(unit_t& u, int32_t id, unit_t* src = nullptr)
{
    cond_app_t a;
    a.id = id;
    a.src = src;
    u.conds.conds[id] = a;
}

class BtlCanUseTest : public LuaTest {
protected:
    void SetUp() override
    {
        LuaTest::SetUp();
        pwrs_free();
        btl_st_reset();
        saved_lists_ = {conds_trans, conds_mus, conds_no_spl, conds_no_itm, conds_end_act, conds_end_spl};
        // Condition 19 lasts: one held is not given again.
        conds_reset();
        ASSERT_TRUE(run("conds_data = { [19] = { k = 'dazzled', n = 'Dazzled', dur = 'perm' } }"));
        load_conds();
        conds_trans = {68}, conds_mus = {7}, conds_no_spl = {60}, conds_no_itm = {53}, conds_end_act = {9};
        conds_end_spl = {4};
        // Actions the unit always may use, each costing a standard action unless changed.
        for (int32_t id : {1, 5, 9, 10, 99, 150, 165, 423, 424, 900, 1087}) mk(id);
        Pwr& plain = *pwr_new(901, false);
        (void)plain;
        u_.emplace();
        u_->hp = 10;
        u_->btl.side = 0;
    }
    void TearDown() override
    {
        conds_reset();
        conds_trans = saved_lists_[0], conds_mus = saved_lists_[1], conds_no_spl = saved_lists_[2];
        conds_no_itm = saved_lists_[3], conds_end_act = saved_lists_[4], conds_end_spl = saved_lists_[5];
        u_.reset();
        others_.clear();
        btl_st_reset();
        pwrs_free();
        LuaTest::TearDown();
    }
    static act_t& mk(int32_t id)
    {
        act_t& r = static_cast<act_t&>(*pwr_new(id, true));
        r.cost = 3, r.rng = 1, r.flags = 0x20000 | 0x4;  // helpful, always usable
        return r;
    }
    static act_t& act(int32_t id) { return const_cast<act_t&>(*pwr_by_id(id).as_act()); }
    void in_battle(bool on)
    {
        btl_hooks().scene_current = on ? std::function<bool()>([] { return true; }) : nullptr;
    }
    unit_t& other(int32_t side)
    {
        others_.push_back(std::make_unique<unit_t>());
        others_.back()->btl.side = side;
        others_.back()->hp = 10;
        return *others_.back();
    }
    unit_t& u() { return *u_; }

    std::optional<unit_t> u_;                       // the unit asking
    std::vector<std::unique_ptr<unit_t>> others_;  // other units of the battle lists

private:
    hook_state_guard_t hooks_;  // every hook, put back afterwards
    std::vector<std::vector<int32_t>> saved_lists_;
};

TEST_F(BtlCanUseTest, NothingWithoutHitPointsOrARecord)
{
    for (bool battle : {false, true}) {
        SCOPED_TRACE(battle ? "in battle" : "outside battle");
        in_battle(battle);
        u().hp = 10;
        for (int32_t id : {0, -1, 4000, 3999, 901})
            EXPECT_FALSE(u_can_use_act(u(), id)) << id;
        EXPECT_TRUE(u_can_use_act(u(), 900));
        u().hp = 0;
        EXPECT_FALSE(u_can_use_act(u(), 900));
        EXPECT_FALSE(u_can_use_act(u(), 10));
    }
}

TEST_F(BtlCanUseTest, BattleLimitsHoldOnlyInBattle)
{
    // 900 cools down three rounds and was used one round ago: two rounds left.
    act(900).cd = 3;
    u().btl.cd_act_since = 1;
    u().btl.cd_act_left = 2;
    act(424).cost = 4;
    u().btl.act_lv = 2;
    u().conds.flags = cf_no_act;
    hold(u(), 58);
    in_battle(false);
    EXPECT_TRUE(u_can_use_act(u(), 900));   // cool-down running
    EXPECT_TRUE(u_can_use_act(u(), 1087));  // under 58
    hold(u(), 4);
    EXPECT_TRUE(u_can_use_act(u(), 424));   // costs more than is left
    in_battle(true);
    EXPECT_FALSE(u_can_use_act(u(), 1087));  // cannot act
    u().conds.flags = 0;
    u().conds.conds.erase(58);
    u().btl.act_lv = 4;
    EXPECT_TRUE(u_can_use_act(u(), 1087));
    u().conds.flags = cf_no_act;
    EXPECT_FALSE(u_can_use_act(u(), 1087));  // cannot act, though not gripped
    u().conds.flags = 0;
    EXPECT_TRUE(u_can_use_act(u(), 424));
    EXPECT_FALSE(u_can_use_act(u(), 900));  // cool-down running
    u().btl.act_lv = 3;
    EXPECT_TRUE(u_can_use_act(u(), 1087));  // costs 3 of 3 left
    EXPECT_FALSE(u_can_use_act(u(), 424));  // costs 4 of 3 left
}

TEST_F(BtlCanUseTest, GripsLeaveOnlyEndingActions)
{
    in_battle(true);
    hold(u(), 58);
    EXPECT_TRUE(u_can_use_act(u(), 10));
    EXPECT_FALSE(u_can_use_act(u(), 900));
    EXPECT_FALSE(u_can_use_act(u(), 423));
    u().conds.conds.erase(58);
    hold(u(), 57);
    EXPECT_TRUE(u_can_use_act(u(), 10));
    EXPECT_FALSE(u_can_use_act(u(), 900));
    EXPECT_FALSE(u_can_use_act(u(), 423));  // still needs a condition it can end
    hold(u(), 9);
    EXPECT_TRUE(u_can_use_act(u(), 423));
}

TEST_F(BtlCanUseTest, MusicNeedsRanksByTheRequirement)
{
    const struct {
        int32_t lv;
        std::vector<int_pair_t> req_ex;
        int32_t need;
    } rows[] = {
        {0, {}, 3}, {1, {}, 3}, {2, {}, 5}, {4, {}, 7}, {4, {{39, 10}}, 10}, {4, {{12, 39}}, 24},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE("lv " + std::to_string(row.lv) + " needs " + std::to_string(row.need));
        act_t& r = act(900);
        r.kws = 0x200000, r.lv_v = row.lv, r.req_ex = row.req_ex;
        u().skls[39].rks = row.need - 1;
        EXPECT_FALSE(u_can_use_act(u(), 900));
        u().skls[39].rks = row.need;
        EXPECT_TRUE(u_can_use_act(u(), 900));
    }
}

TEST_F(BtlCanUseTest, ConditionsThatBarKindsOfAction)
{
    act_t& spell = act(900);
    spell.flags |= 0x10;
    spell.cls_ids = {3}, spell.cls_lvs = {3}, spell.lv_v = 3;
    u().cls = 3;
    u().pwrs.add(309, false);  // casts by ability 5
    u().drv[drv_abi + 5] = 13;
    EXPECT_TRUE(u_can_use_act(u(), 900));
    u().drv[drv_abi + 5] = 12;
    EXPECT_FALSE(u_can_use_act(u(), 900));  // a spell of level 3 needs 13
    u().drv[drv_abi + 5] = 13;
    u().cls = 4;
    EXPECT_FALSE(u_can_use_act(u(), 900));  // no class of the unit lists it
    u().cls = 3;

    const struct {
        const char* what;
        int32_t cond;
        int32_t id;
    } barred[] = {
        {"changed form: spells", 68, 900}, {"changed form: item use", 68, 5}, {"music: spells", 7, 900},
        {"music: action 1087", 7, 1087},   {"no spells", 60, 900},             {"stance 2311: moving manoeuvres", 2311, 99},
    };
    for (const auto& row : barred) {
        SCOPED_TRACE(row.what);
        EXPECT_TRUE(u_can_use_act(u(), row.id) || row.id == 5);
        hold(u(), row.cond);
        EXPECT_FALSE(u_can_use_act(u(), row.id));
        u().conds.conds.erase(row.cond);
    }
    // Time stop: hostile actions without a lasting area wait.
    act(1087).flags = 0x4;
    hold(u(), 1567);
    EXPECT_FALSE(u_can_use_act(u(), 1087));
    act(1087).area_dur = 3;
    EXPECT_TRUE(u_can_use_act(u(), 1087));
}

TEST_F(BtlCanUseTest, ItemUseNeedsAPotion)
{
    EXPECT_FALSE(u_can_use_act(u(), 5));
    valid_hooks().bag_has_power_itm = [](const unit_t&) { return true; };
    EXPECT_TRUE(u_can_use_act(u(), 5));
    hold(u(), 53);
    EXPECT_FALSE(u_can_use_act(u(), 5));
}

TEST_F(BtlCanUseTest, ActionRulesInBattle)
{
    in_battle(true);
    // A move after a move was paid this turn, even with points left.
    EXPECT_TRUE(u_can_use_act(u(), 1));
    u().btl.turn_flags = 0x1;
    EXPECT_FALSE(u_can_use_act(u(), 1));
    // 9: an ally asleep somewhere in the turn order.
    unit_t& ally = other(0);
    unit_t& foe = other(1);
    btl_st().units = {&u(), &foe, &ally};
    hold(foe, 65);
    EXPECT_FALSE(u_can_use_act(u(), 9));
    hold(ally, 65);
    EXPECT_TRUE(u_can_use_act(u(), 9));
    // 150 and 165: fallen units; 165 only for the unit's own side.
    EXPECT_FALSE(u_can_use_act(u(), 150));
    btl_st().fallen = {&foe};
    EXPECT_TRUE(u_can_use_act(u(), 150));
    EXPECT_FALSE(u_can_use_act(u(), 165));
    btl_st().fallen = {&foe, &ally};
    EXPECT_TRUE(u_can_use_act(u(), 165));
    // A self action that only gives a condition: not while the unit has it; removal the reverse.
    act_t& self = act(900);
    self.rng = 0;
    cond_inst_t c;
    c.id = 19;
    self.conds = {c};
    EXPECT_TRUE(u_can_use_act(u(), 900));
    hold(u(), 19);
    EXPECT_FALSE(u_can_use_act(u(), 900));
    self.conds[0].flags = cif_remove;
    EXPECT_TRUE(u_can_use_act(u(), 900));
    // Outside battle none of these rules ask.
    in_battle(false);
    btl_st().fallen.clear();
    EXPECT_TRUE(u_can_use_act(u(), 165));
    EXPECT_TRUE(u_can_use_act(u(), 1));
}

TEST_F(BtlCanUseTest, FullAttack)
{
    const struct {
        int32_t id;
        int32_t act_lv;
        uint32_t flags;
        bool want;
    } rows[] = {
        {2, 4, 0, true},         {3, 4, 0, true},  {81, 4, 0, true},     {383, 4, 0, true}, {421, 4, 0, true},
        {900, 4, 0, false},      {2, 3, 0, false}, {2, 3, 0x10000, true}, {2, 4, 0x200, false},
        {2, 4, 0x10200, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.id) + " points " + std::to_string(row.act_lv) + " flags " +
                     std::to_string(row.flags));
        u().btl.act_lv = row.act_lv;
        EXPECT_EQ(u_full_atk(u(), row.id, row.flags), row.want);
    }
}

}  // namespace btl_can_use_test
