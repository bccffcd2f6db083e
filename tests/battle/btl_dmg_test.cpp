#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/str_test_util.h"
#include "battle/loop/battle_bind.h"
#include "battle/resolve/btl_dmg.h"
#include "battle/loop/btl_hooks.h"
#include "battle/field/btl_query.h"
#include "battle/loop/btl_state.h"
#include "battle/roll_seed.h"
#include "btl_test_util.h"
#include "gui/log.h"
#include "rules/fixed_ids.h"
#include "rules/cls.h"
#include "rules/mon.h"
#include "support/bundled_rules_test.h"
#include "units/save/u_battle_difficulty.h"
#include "units/combat/u_dmg.h"
#include "units/stats/u_stat_q.h"
#include "units/record/u_unit.h"
#include "units/u_hooks.h"

namespace btl_dmg_test {

// Damage applied through the bound battle rules, against the bundled texts, with the log on and
// the statistics recalculation standing still (the units carry hand-set figures).
class BtlDmg : public BundledRulesTest {
protected:
    void SetUp() override
    {
        BundledRulesTest::SetUp();
        battle_bind();
        unit_hooks().recalc_stand_in = [](unit_t&) {};
        saved_on = log_on;
        log_on = true;
        log_pending = u"";
        saved_diff = btl_diff_cur();
    }
    void TearDown() override
    {
        btl_diff_cur() = saved_diff;
        log_pending = u"";
        log_on = saved_on;
        EXPECT_FALSE(btl_share_guard);
        EXPECT_EQ(dmg_src_u, nullptr);
        BundledRulesTest::TearDown();
    }
    // A unit with hit points, temporary ones and a maximum, on a side.
    unit_t& unit(int32_t hp, int32_t max_hp, int32_t tmp = 0, int32_t side = 1)
    {
        units.push_back(std::make_unique<unit_t>());
        unit_t& u = *units.back();
        u.hp = hp;
        u.tmp_hp = tmp;
        u.drv[drv_max_hp] = max_hp;
        u.btl.side = side;
        return u;
    }
    // Hold: the unit holds a condition from a source, with a value and a pool.
    static void hold(unit_t& u, int32_t id, unit_t* src = nullptr, int32_t value = 0, int32_t pool = 0)
    {
        cond_app_t a;
        a.id = id;
        a.src = src;
        a.value = value;
        a.pool = pool;
        u.conds.conds[id] = a;
    }
    static void deal(unit_t& u, int32_t amount, int32_t flags = 0, int32_t types = 0)
    {
        dmg_res_t r;
        r.amount = amount;
        r.flags = flags;
        r.types = types;
        u_apply_dmg(u, r);
    }

    std::vector<std::unique_ptr<unit_t>> units;

private:
    bool saved_on = false;
    btl_diff_cfg_t saved_diff;
};

TEST_F(BtlDmg, SharedPainHalvesForBothAndGoesOneHopOnly)
{
    struct row_t {
        int32_t amount, tgt_hp, src_hp;  // dealt; the target's and the source's hit points after
    };
    const row_t rows[] = {{7, 17, 17}, {1, 19, 20 - 1}, {-1, 11, 20}, {-7, 13, 20}};
    for (const row_t& r : rows) {
        unit_t& src = unit(20, 20);
        unit_t& t = unit(r.amount < 0 ? 10 : 20, 20);
        hold(t, fid::pcond_act_tether, &src);
        deal(t, r.amount);
        EXPECT_EQ(t.hp, r.tgt_hp) << r.amount;
        EXPECT_EQ(src.hp, r.src_hp) << r.amount;
    }
    // Both tethered to each other: the source's own tether does not send the pain back.
    unit_t& a = unit(20, 20);
    unit_t& b = unit(20, 20);
    hold(a, fid::pcond_act_tether, &b);
    hold(b, fid::pcond_act_tether, &a);
    deal(a, 8);
    EXPECT_EQ(a.hp, 16);
    EXPECT_EQ(b.hp, 16);
}

TEST_F(BtlDmg, NonlethalDamageLeavesOneHitPointAndShowsTheRest)
{
    unit_t& t = unit(5, 10, 3);
    deal(t, 20, 0x200);
    EXPECT_EQ(t.hp, 1);
    EXPECT_EQ(t.tmp_hp, 0);
    EXPECT_NE(take_log().find("<c=a> (-13)</c>"), std::string::npos);
    // Lethal damage of the same size drops the unit and says so.
    unit_t& u = unit(5, 10, 3);
    deal(u, 20);
    EXPECT_EQ(u.hp, 0);
    const std::string log = take_log();
    EXPECT_EQ(log.find("(-"), std::string::npos) << log;
    EXPECT_NE(log.find("<c=r>dies.</c>"), std::string::npos) << log;
}

TEST_F(BtlDmg, NonlethalDamageStopsAtOneHitPoint)
{
    // Damage that would bring hit points plus temporary ones to 0 or below leaves exactly 1.
    struct row_t {
        int32_t hp, tmp, amount, want_hp, want_tmp;
    };
    const row_t rows[] = {
        {5, 0, 5, 1, 0},   // exactly the life left
        {5, 3, 8, 1, 0},   // exactly the life left, temporary points included
        {5, 0, 4, 1, 0},   // one short of it
        {5, 0, 3, 2, 0},   // not enough to reach 0
        {5, 3, 6, 2, 0},
        {5, 0, 9, 1, 0},
    };
    for (const row_t& r : rows) {
        unit_t& t = unit(r.hp, 10, r.tmp);
        deal(t, r.amount, 0x200);
        EXPECT_EQ(t.hp, r.want_hp) << r.hp << "+" << r.tmp << " takes " << r.amount;
        EXPECT_EQ(t.tmp_hp, r.want_tmp) << r.hp << "+" << r.tmp << " takes " << r.amount;
    }
}

TEST_F(BtlDmg, DamageWakesSleepersAndFreesTheUndeadFromBinding)
{
    // Condition 65 ends on any damage that leaves hit points; 63 ends too, but only on the undead.
    load_u_tps();
    mons_init();
    struct row_t {
        int32_t amount, mon;  // dealt; the monster record (10 is undead)
        bool sleeps, bound;   // still under 65, under 63 afterwards
    };
    const row_t rows[] = {
        {1, 0, false, true},
        {1, 10, false, false},
        {0, 10, true, true},
        {-3, 10, true, true},
    };
    for (const row_t& r : rows) {
        unit_t& t = unit(10, 20);
        t.mon = r.mon;
        hold(t, fid::cond_sleep);
        hold(t, fid::cond_spellbound);
        ASSERT_EQ(t.is_undead(), r.mon == 10);
        deal(t, r.amount);
        EXPECT_EQ(t.conds.has(fid::cond_sleep), r.sleeps) << r.amount << " on mon " << r.mon;
        EXPECT_EQ(t.conds.has(fid::cond_spellbound), r.bound) << r.amount << " on mon " << r.mon;
    }
    mons_reset();
}

TEST_F(BtlDmg, DamageOfAPassingTypeStopsHardnessRegeneration)
{
    // A type that passes the unit's damage reduction (by its type power or power 198/199 by
    // material) also stops the regeneration that hardness gives, for this round.
    struct row_t {
        int32_t pwr, types, hr_pwr;
        bool stops;
    };
    const row_t rows[] = {
        {203, 1 << 4, 4, true},    // fire passes through power 203
        {203, 1 << 5, 4, false},   // cold does not
        {198, 1 << 22, 4, true},   // material 8
        {199, 1 << 24, 4, true},   // material 10
        {199, 1 << 22, 4, false},
        {203, 1 << 4, 0, false},   // no regeneration from hardness to stop
    };
    for (const row_t& r : rows) {
        unit_t& t = unit(20, 20);
        t.pwrs.add(r.pwr, false);
        t.drv[123] = r.hr_pwr;
        deal(t, 2, 0, r.types);
        EXPECT_EQ((t.btl.turn_bits & 1u) != 0, r.stops) << r.pwr << " types " << r.types;
        EXPECT_EQ(take_log().find("regeneration stops") != std::string::npos, r.stops) << r.pwr;
    }
}

// A healing line gives the hit points actually regained: a unit at its maximum regains none.
TEST_F(BtlDmg, TheHealingLineSaysWhatWasRegained)
{
    struct row_t {
        int32_t hp, max_hp, heal;
        const char* line;
    };
    const row_t rows[] = {
        {10, 20, 8, " regains 8 hit points."},
        {18, 20, 8, " regains 2 hit points."},
        {26, 26, 8, " regains no hit points."},
    };
    for (const row_t& r : rows) {
        unit_t& t = unit(r.hp, r.max_hp, 3);
        deal(t, -r.heal);
        EXPECT_EQ(take_log(), u8(t.disp_name()) + r.line) << r.hp << "/" << r.max_hp;
    }
}

TEST_F(BtlDmg, HealingNeverTouchesTemporaryHitPoints)
{
    unit_t& t = unit(4, 10, 3);
    deal(t, -5);
    EXPECT_EQ(t.hp, 9);
    EXPECT_EQ(t.tmp_hp, 3);
    EXPECT_EQ(take_log(), u8(t.disp_name()) + " regains 5 hit points.");
    u_heal(t, 50);
    EXPECT_EQ(t.hp, 10);
    EXPECT_EQ(t.tmp_hp, 3);
}

// The damage and healing lines name the unit unless the line being written already does: an attack
// line starts with its target, a trap or a hazard writes the amount on a line of its own.
TEST_F(BtlDmg, TheDamageLineNamesItsUnitOnce)
{
    struct row_t {
        const char* before;  // the line being written; {n} stands for the unit's name
        int32_t amount;      // dealt (negative heals)
        const char* after;
    };
    const row_t rows[] = {
        {"", 4, "{n} takes 4 damage."},
        {"{n}: 17 vs 12: ", 4, "{n}: 17 vs 12: takes 4 damage."},
        {"Orc: 3 vs 15. ", 4, "Orc: 3 vs 15. {n} takes 4 damage."},
        {"{n}: hit.\n    ", 4, "{n}: hit.\n    {n} takes 4 damage."},
        {"", -5, "{n} regains 5 hit points."},
    };
    for (const row_t& r : rows) {
        unit_t& t = unit(10, 20);
        t.name = u"Pat";
        t.btl.bflags |= 1u;  // seen: its own name, not the unknown creature's
        const std::string name = u8(t.disp_name());
        ASSERT_NE(name.find("Pat"), std::string::npos);
        auto fill = [&](std::string s) {
            for (size_t at; (at = s.find("{n}")) != std::string::npos;) s.replace(at, 3, name);
            return s;
        };
        log_pending = S(fill(r.before).c_str());
        deal(t, r.amount);
        EXPECT_EQ(take_log(), fill(r.after)) << r.before;
    }
}

TEST_F(BtlDmg, OnceABattleHealingFiresOnceEach)
{
    unit_t& t = unit(20, 20);
    t.drv[125] = 1;  // "auto_heal1": any wound
    t.drv[126] = 5;  // "auto_heal2": at half hit points
    deal(t, 11);     // 9 left, +1, then at most half: +5
    EXPECT_EQ(t.hp, 15);
    deal(t, 10);     // 5 left; both used already
    EXPECT_EQ(t.hp, 5);
    // Exactly half counts as at most half.
    unit_t& u = unit(20, 20);
    u.drv[126] = 5;
    deal(u, 10);
    EXPECT_EQ(u.hp, 15);
    // A value of 0 or less is no healing item.
    unit_t& v = unit(20, 20);
    v.drv[125] = -4;
    deal(v, 3);
    EXPECT_EQ(v.hp, 17);
}

TEST_F(BtlDmg, EnergyAbsorbingConditionsTakeTheirShareFirst)
{
    unit_t& t = unit(20, 20);
    hold(t, fid::pcond_spl_elem_ward, nullptr, 0, 4);  // pool 4: used up and ends
    hold(t, fid::pcond_spl_elem_resist, nullptr, 5);   // at most 5 of each blow
    deal(t, 10, 0, 0x10);
    EXPECT_EQ(t.hp, 19);
    EXPECT_FALSE(t.conds.has(fid::pcond_spl_elem_ward));
    EXPECT_TRUE(t.conds.has(fid::pcond_spl_elem_resist));
    EXPECT_NE(take_log().find("(-9)"), std::string::npos);
    // Physical damage passes by them.
    deal(t, 6, 0, 0x1);
    EXPECT_EQ(t.hp, 13);
}

TEST_F(BtlDmg, DifficultyScalesPlayerDamageWithoutOverflow)
{
    struct row_t {
        int32_t pct, side, flags, amount, lost;
    };
    const row_t rows[] = {
        {50, 0, 0, 10, 5},    {50, 0, 0, 1, 1},     {50, 1, 0, 10, 10},
        {50, 0, 0x400, 10, 10}, {200, 0, 0, 10, 20}, {0, 0, 0, 10, 10},
        {INT32_MAX, 0, 0, 1000, 1000000},
    };
    for (const row_t& r : rows) {
        btl_diff_cur().plyr_take_dmg = r.pct;
        unit_t& t = unit(1000000, 1000000, 0, r.side);
        deal(t, r.amount, r.flags);
        EXPECT_EQ(1000000 - t.hp, r.lost) << r.pct << " " << r.side << " " << r.amount;
    }
}

TEST_F(BtlDmg, AUnitFallsOnlyWhileTheBattleSceneIsCurrent)
{
    btl_scope_t btl({"...."});
    unit_t& a = btl.add({0, {0, 0}});
    unit_t& b = btl.add({1, {1, 0}});
    unit_t& c = btl.add({1, {2, 0}});
    for (unit_t* u : {&a, &b, &c})
        u->drv[drv_max_hp] = 10;
    btl_st().side_a = {&a};
    btl_st().side_b = {&b, &c};
    // Headless, the running battle is the scene.
    deal(b, 30);
    EXPECT_EQ(b.hp, 0);
    EXPECT_FALSE(u_vec_has(btl_st().units, &b));
    // With a scene that is not the battle's, nobody falls.
    btl_hooks().scene_current = [] { return false; };
    deal(c, 30);
    EXPECT_EQ(c.hp, 0);
    EXPECT_TRUE(u_vec_has(btl_st().units, &c));
    take_log();
    // Damage to a fallen unit only says so again.
    deal(b, 5);
    EXPECT_EQ(b.hp, 0);
    EXPECT_NE(take_log().find("<c=r>dies.</c>"), std::string::npos);
}

TEST_F(BtlDmg, SourceSlotsAreHeldForTheCallAndPutBack)
{
    unit_t& src = unit(10, 10);
    unit_t& t = unit(10, 10);
    unit_t* seen = nullptr;
    int32_t kind = -1;
    btl_dmg_hooks().stats_dmg = [&](unit_t&, const dmg_res_t&, bool) {
        seen = dmg_src_u;
        kind = dmg_src_kind;
    };
    btl_scope_t btl({".."});
    dmg_term_t term;
    term.bonus = 3;
    u_apply_dmg_by(&src, t, dmg_vec_t{term}, 2);
    EXPECT_EQ(seen, &src);
    EXPECT_EQ(kind, 2);
    EXPECT_EQ(t.hp, 7);
}

}  // namespace btl_dmg_test
