// Tests of the unit's battle lifecycle (battle and turn start, the full-turn action), the
// recalculation and healing entry points, and the class-, build- and proficiency-based accessors.
#include <gtest/gtest.h>

#include <vector>

#include "base/lua_test_util.h"
#include "items/itm.h"
#include "items/itm2.h"
#include "items/itm_db.h"
#include "rules/mon.h"
#include "rules/cls.h"
#include "units/record/u_unit.h"
#include "units/u_hooks.h"

namespace {

// Classes: 3 casts by intelligence (3), 4 by none (9), 5 takes the default (2), 6 by constitution;
// the players' classes are 3 and 4; 5 and 6 are the common melee classes.
class UnitTurnTest : public LuaTest {
protected:
    void SetUp() override
    {
        LuaTest::SetUp();
        clss_reset();
        saved_hooks = unit_hooks();
        unit_hooks() = unit_hooks_t();
        unit_hooks().recalc_seen = [this](unit_t& u) {
            ++recalcs;
            u.drv[121] = 40;
        };
        ASSERT_TRUE(run("_clss_pc = { 3, 4 }\n_clss_cmn_mle = { 5, 6 }\n"
                        "clss2 = { [3] = { k = 'a', spl_abi = 3 }, [4] = { k = 'b', spl_abi = 9 },\n"
                        "          [5] = { k = 'c' }, [6] = { k = 'd', spl_abi = 2 } }\n"));
        load_clss();
    }
    void TearDown() override
    {
        unit_hooks() = saved_hooks;
        clss_reset();
        LuaTest::TearDown();
    }
    unit_hooks_t saved_hooks;
    int recalcs = 0;
};

TEST_F(UnitTurnTest, BattleStartResetsRecordCoolDownsAndTurn)
{
    unit_t u;
    u.btl.bflags = 0x3f;
    u.btl.btl_val = 5;
    u.btl.btl_ids = {1, 2};
    u.btl.btl_marks = {7};
    u.btl.cd_spl_since = 2;
    u.btl.cd_spl_left = 3;
    u.btl.cd_act_since = 4;
    u.btl.cd_act_left = 5;
    u.btl.act_lv = 1;
    u.btl.turn_tgt = 9;
    u.btl.turn_flags = 3;
    u.btl_start();
    EXPECT_EQ(u.btl.bflags, 0u);
    EXPECT_EQ(u.btl.btl_val, 0);
    EXPECT_TRUE(u.btl.btl_ids.empty());
    EXPECT_TRUE(u.btl.btl_marks.empty());
    EXPECT_EQ(u.btl.cd_spl_since, 10);
    EXPECT_EQ(u.btl.cd_spl_left, 0);
    EXPECT_EQ(u.btl.cd_act_since, 10);
    EXPECT_EQ(u.btl.cd_act_left, 0);
    EXPECT_EQ(u.btl.act_lv, 4);
    EXPECT_EQ(u.btl.turn_tgt, -1);
    EXPECT_EQ(u.btl.turn_flags, 0);
}

TEST_F(UnitTurnTest, TurnStartLimitsActionsByConditionFlags)
{
    const struct {
        uint32_t cond_flags;
        int32_t want_lv;
    } cases[] = {{0, 4}, {0x10, 3}, {0x10 | 0x8, 3}, {0x8, 4}};
    for (const auto& c : cases) {
        unit_t u;
        u.btl.act_lv = 1;
        u.conds.flags = c.cond_flags;
        u.turn_start();
        EXPECT_EQ(u.btl.act_lv, c.want_lv) << "flags " << c.cond_flags;
    }
}

TEST_F(UnitTurnTest, FullTurnActionByBudgetAndAbility)
{
    const struct {
        int32_t hp, act_lv;
        uint32_t cond_flags;
        int32_t want;
    } cases[] = {
        {5, 4, 0, 17}, {5, 3, 0, 16}, {5, 2, 0, 0}, {5, 1, 0, 0},
        // Cannot act: no hit points left, flag 0x8, or helpless (0x200).
        {0, 4, 0, 0}, {-3, 4, 0, 0}, {5, 4, 0x8, 0}, {5, 4, 0x200, 0}, {1, 4, 0x10, 17},
    };
    for (const auto& c : cases) {
        unit_t u;
        u.hp = c.hp;
        u.btl.act_lv = c.act_lv;
        u.conds.flags = c.cond_flags;
        EXPECT_EQ(u.full_turn_act(), c.want) << "hp " << c.hp << " act_lv " << c.act_lv << " flags " << c.cond_flags;
    }
}

TEST_F(UnitTurnTest, RecalculationAndHealingEntryPoints)
{
    {
        // Side by kind; hit points only with bit 0 of heal (a blank unit's maximum is 0, so hit
        // points below 0 are what the calculation keeps).
        const struct {
            int32_t kind, heal, want_side, want_hp;
        } cases[] = {{1, 0, 1, -2}, {2, 0, 0, -2}, {0, 1, 0, 40}, {1, 3, 1, 40}, {2, 2, 0, -2}};
        for (const auto& c : cases) {
            unit_t u;
            u.kind = c.kind;
            u.hp = -2;
            u.btl.side = 3;
            recalcs = 0;
            u.recalc_full(c.heal);
            EXPECT_EQ(u.btl.side, c.want_side) << "kind " << c.kind;
            EXPECT_EQ(u.hp, c.want_hp) << "heal " << c.heal;
            EXPECT_EQ(recalcs, 1);
        }
    }
    unit_t u;
    u.hp = 2;
    recalcs = 0;
    EXPECT_EQ(u.recalc_heal(), 40);
    EXPECT_EQ(u.hp, 40);
    EXPECT_EQ(recalcs, 1);

    // Healing fully takes the maximum known before the conditions end; both empty the marks and
    // end every condition, which recalculates once.
    // The calculation keeps the hit points lost: full health stays full under the new maximum,
    // 1 of 33 stays at least 1.
    unit_hooks().recalc_seen = [this](unit_t&) { ++recalcs; };
    for (bool heal : {true, false}) {
        unit_t v;
        v.lv = 1;
        v.drv[121] = 33;
        v.hp = 1;
        v.btl.btl_marks = {4, 5};
        v.conds.flags = 0x18;
        recalcs = 0;
        if (heal)
            v.heal_full();
        else
            v.btl_end_reset();
        EXPECT_EQ(v.hp, heal ? v.drv[121] : 1);
        EXPECT_GE(v.drv[121], 1);
        EXPECT_TRUE(v.btl.btl_marks.empty());
        EXPECT_EQ(v.conds.flags, 0u);
        EXPECT_EQ(recalcs, 1);
    }
}

TEST_F(UnitTurnTest, BestModifierTimesLevel)
{
    unit_t u;
    for (int32_t i = 0; i < 6; ++i)
        u.drv[static_cast<size_t>(23 + i)] = -2;
    u.drv[27] = 3;
    u.drv[29] = 9;  // past the six modifiers
    u.lv = 4;
    EXPECT_EQ(u.best_mod_x_lv(), 17);
    u.drv[27] = -2;
    EXPECT_EQ(u.best_mod_x_lv(), -3);
}

TEST_F(UnitTurnTest, CastingAbilityAndMeleeFighters)
{
    unit_t u;
    EXPECT_EQ(u.cast_abi(3), 3);
    EXPECT_EQ(u.cast_abi(4), 9);
    EXPECT_EQ(u.cast_abi(5), 2);

    unit_hooks().bld_flags = [](int32_t bld) { return bld == 7 ? 1u : 0u; };
    const struct {
        int32_t bld, cls;
        bool want;
    } cases[] = {
        // A build decides by its flag bit 0, whatever the class.
        {7, 5, false}, {8, 3, true},
        // Without one: unit types and the common melee classes.
        {0, 1003, true}, {-2, 5, true}, {0, 6, true}, {0, 3, false}, {0, 1000, false},
    };
    for (const auto& c : cases) {
        unit_t v;
        v.bld = c.bld;
        v.cls = c.cls;
        EXPECT_EQ(v.fights_melee(), c.want) << "bld " << c.bld << " cls " << c.cls;
    }
}

TEST_F(UnitTurnTest, BestCastingModifierOverClasses)
{
    unit_t u;
    u.drv[23 + 3] = 2;  // intelligence
    u.drv[23 + 2] = 4;  // constitution, the default casting ability of class 5
    const struct {
        std::vector<int32_t> clss, only;
        int32_t want, want_cls, want_abi;
    } cases[] = {
        // Class 4 casts by no ability (9) and is skipped.
        {{4, 3}, {}, 0, 0, 0},
        {{3, 2, 4, 1}, {}, 2, 3, 3},
        {{3, 2, 5, 1}, {}, 4, 5, 2},
        {{3, 2, 5, 1}, {3}, 2, 3, 3},
        {{3, 2, 5, 1}, {7}, 0, 0, 0},
        // Equal modifiers: the first class wins.
        {{5, 1, 6, 1}, {}, 4, 5, 2},
    };
    for (const auto& c : cases) {
        u.clss = c.clss;
        int32_t cls_out = -1, abi_out = -1;
        EXPECT_EQ(u.best_cast_mod_in(c.only, cls_out, abi_out), c.want) << "case " << &c - cases;
        EXPECT_EQ(cls_out, c.want_cls) << "case " << &c - cases;
        EXPECT_EQ(abi_out, c.want_abi) << "case " << &c - cases;
    }
    u.clss = {3, 2, 5, 1};
    int32_t cls_out = 0, abi_out = 0;
    EXPECT_EQ(u.best_cast_mod(cls_out, abi_out), 4);
    EXPECT_EQ(cls_out, 5);
}

TEST_F(UnitTurnTest, ClassListsSkipPlayerClasses)
{
    unit_hooks().blds_of_cls = [](bool pc, int32_t c) {
        return std::vector<int32_t>{(pc ? 100 : 200) + c, (pc ? 100 : 200) + c + 50};
    };
    const struct {
        int32_t kind, cls;
        std::vector<int32_t> clss, want;
    } cases[] = {
        {2, 5, {}, {105, 155}},
        {1, 5, {}, {205, 255}},
        {0, 5, {}, {}},
        // Player classes are left out; none left counts as class 1.
        {2, 0, {3, 2, 6, 1, 5, 4}, {106, 156, 105, 155}},
        {2, 0, {3, 2, 4, 1}, {101, 151}},
        // A lone last id is ignored.
        {1, 0, {6, 2, 5}, {206, 256}},
    };
    for (const auto& c : cases) {
        unit_t u;
        u.kind = c.kind;
        u.cls = c.cls;
        u.clss = c.clss;
        EXPECT_EQ(u.cls_lists(), c.want) << "kind " << c.kind;
    }
}

TEST_F(UnitTurnTest, WeaponProficiencyByPowersAndEffects)
{
    unit_hooks().itm_prof_pwrs = [](const unit_t&, int32_t tmpl, bool all) {
        EXPECT_FALSE(all);
        if (tmpl == 60 || tmpl == 61 || tmpl == 5)
            return std::vector<int32_t>{29};
        if (tmpl == 6)
            return std::vector<int32_t>{29, 420};
        return std::vector<int32_t>{};
    };
    const struct {
        int32_t tmpl;
        bool strict;
        std::vector<int32_t> effs;
        bool want;
    } cases[] = {
        {5, true, {}, false}, {6, true, {}, true}, {7, true, {}, true},
        // Effects 103/104 cover templates 60 and 61, only when strict.
        {60, true, {103}, true}, {61, true, {104}, true}, {61, false, {104}, false},
        {60, true, {105}, false}, {5, true, {103}, false},
    };
    for (const auto& c : cases) {
        unit_t u;
        u.itm_effs = c.effs;
        EXPECT_EQ(u.wpn_prof(c.tmpl, c.strict), c.want) << "tmpl " << c.tmpl << " strict " << c.strict;
    }
}

// Templates placed in the item database: a long sword, a bow, two armours and a shield.
class UnitProfTest : public UnitTurnTest {
protected:
    void SetUp() override
    {
        UnitTurnTest::SetUp();
        itm_db_clear();
        auto put = [](int32_t id, int32_t t, int32_t sub, int32_t hands, uint32_t wflags, int32_t acp) {
            itm_t& tp = itm_db().by_id[id];
            tp.t = t;
            tp.sub = sub;
            tp.wpn.hands = hands;
            tp.wpn.wflags = wflags;
            tp.amr.acp = acp;
        };
        put(sword, 1, 0, 1, 0, 0);
        put(bow, 1, 0, 2, wf_rng, 0);
        put(light, 1, 0, 1, wf_light, 0);
        put(heavy, 4, 2, 0, 0, -3);
        put(robe, 4, 1, 0, 0, 0);
        put(shield, 2, 1, 0, 0, -1);
    }
    void TearDown() override
    {
        itm_db_clear();
        itm_base_reset();
        UnitTurnTest::TearDown();
    }
    static constexpr int32_t sword = 300, bow = 301, light = 302, heavy = 303, robe = 304, shield = 305;
};

TEST_F(UnitProfTest, AttackActionAndBackRowByTheMainHand)
{
    const struct {
        int32_t main, cls;
        std::vector<int32_t> clss;
        bool form;
        int32_t want_act;
        bool want_back;
    } cases[] = {
        {0, 0, {}, false, 2, true},
        {sword, 0, {}, false, 2, false},
        {bow, 0, {}, false, 3, true},
        {heavy, 0, {}, false, 2, true},
        // A shape, or levels of class 6, always strike in melee.
        {bow, 0, {}, true, 2, true},
        {bow, 0, {6, 2, 5, 1}, false, 2, true},
        {bow, 6, {}, false, 2, true},
    };
    mon_t shape;
    for (const auto& c : cases) {
        unit_t u;
        u.cls = c.cls;
        u.lv = 3;
        u.clss = c.clss;
        if (c.main != 0)
            u.eqpts.eqps[0].set(c.main, 1);
        if (c.form)
            u.form = &shape;
        EXPECT_EQ(u.atk_act(), c.want_act) << "case " << &c - cases;
        EXPECT_EQ(u.is_back_row(), c.want_back) << "case " << &c - cases;
    }
}

TEST_F(UnitProfTest, ProficiencyByArmourGroupAndWeapons)
{
    unit_hooks().itm_prof_pwrs = [](const unit_t&, int32_t tmpl, bool) {
        return tmpl == shield ? std::vector<int32_t>{43} : std::vector<int32_t>{};
    };
    const struct {
        int32_t tmpl;
        std::vector<int32_t> pwrs;
        bool want;
    } cases[] = {
        // Armour without a check penalty needs nothing; with one, the power of its group.
        {robe, {}, true}, {heavy, {}, false}, {heavy, {47}, false}, {heavy, {48}, true},
        // A shield with a penalty goes on to the weapon rule.
        {shield, {}, false}, {shield, {43}, true}, {sword, {}, true},
    };
    for (const auto& c : cases) {
        unit_t u;
        u.reset();
        for (int32_t p : c.pwrs)
            u.pwrs.add(p, false);
        itm2_t it;
        it.set(c.tmpl, 1);
        EXPECT_EQ(u.is_prof(it), c.want) << "tmpl " << c.tmpl << " case " << &c - cases;
    }
}

TEST_F(UnitProfTest, TwoHandedGripOfTheMainHandWeapon)
{
    // 236 and 238 are built-in one-handed weapons that are not light.
    unit_hooks().itm_prof_pwrs = [](const unit_t&, int32_t, bool) { return std::vector<int32_t>{29}; };
    const struct {
        int32_t tmpl;
        bool in_hand, off_hand;
        std::vector<int32_t> pwrs;
        bool want;
    } cases[] = {
        {236, true, false, {20}, true}, {236, true, false, {21}, false}, {238, true, false, {21}, true},
        {236, true, false, {2052}, true},
        // Only for the main hand's own item, with the off hand free.
        {236, false, false, {20}, false}, {236, true, true, {20}, false},
        // Without a grip power the weapon rule still decides.
        {236, true, false, {29}, true},
    };
    for (const auto& c : cases) {
        unit_t u;
        u.reset();
        for (int32_t p : c.pwrs)
            u.pwrs.add(p, false);
        u.eqpts.eqps[0].set(c.tmpl, 1);
        if (c.off_hand)
            u.eqpts.eqps[1].set(shield, 1);
        itm2_t loose;
        loose.set(c.tmpl, 1);
        const itm2_t& it = c.in_hand ? u.eqpts.eqps[0] : loose;
        EXPECT_EQ(u.is_prof(it), c.want) << "case " << &c - cases;
    }
}

}  // namespace
