// Target values of actions: one row per rule in its order, with the refusal texts the preview
// shows; the concealment, the defences against conditions, the check before an order and the
// time it takes, on sketched records and units.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/lua_test_util.h"
#include "base/str_test_util.h"
#include "base/text_rec.h"
#include "battle/orders/btl_can_use.h"
#include "battle/resolve/btl_valid.h"
#include "rules/cond.h"
#include "rules/hr.h"
#include "rules/pwr.h"
#include "rules/race.h"
#include "support/hook_census_gen.h"
#include "units/combat/u_conds.h"
#include "units/powers/u_pwr_q.h"
#include "units/stats/u_stat_q.h"
#include "units/record/u_unit.h"

namespace btl_valid_test {

// Races of the fixture: 1 living of type 1, 2 undead of type 2, 3 living of type 3. Conditions
// 65 and 28 last, so that one held is not given again.
const char* const rules_lua =
    "conds_data = { [65] = { k = 'sleep', n = 'Asleep', dur = 'perm', def = 4 },"
    " [28] = { k = 'charm', n = 'Charmed', dur = 'perm', def = 4 } }\n"
    "races = { [1] = { k = 'l', flags = 2, t = 1 }, [2] = { k = 'u', flags = 4, t = 2 },"
    " [3] = { k = 'o', flags = 2, t = 3 } }\n"
    "s_too_high_lv = 'too high'\n"
    "s_no_int = 'no mind'\n"
    "s_imm_fear = 'fearless'\n"
    "s_unhurt = 'unhurt'\n"
    "s_treated = 'treated'\n";

// Condition entry of an id with entry flags.
cond_inst_t ci(int32_t id, int32_t flags = 0)
{
    cond_inst_t c;
    c.id = id;
    c.flags = flags;
    return c;
}

// Damage term of a type mask.
dmg_term_t dt(int32_t count, int32_t sides, uint32_t types)
{
    dmg_term_t d;
    d.count = count, d.sides = sides, d.types = types;
    return d;
}

// Held condition application of an id from a source with a value.
void give(unit_t& u, int32_t id, unit_t* src = nullptr, int32_t value = 0)
{
    cond_app_t a;
    a.id = id;
    a.src = src;
    a.value = value;
    u.conds.conds[id] = a;
}

class BtlValidTest : public LuaTest {
protected:
    void SetUp() override
    {
        LuaTest::SetUp();
        pwrs_free();
        races_reset();
        ASSERT_TRUE(run(rules_lua));
        load_races();
        saved_fear_ = conds_fear;
        saved_charm_ = conds_charm;
        conds_reset();
        load_conds();
        saved_heal_ = hr_heal;
        saved_zdu_ = hr_zdu_ac_def;
        conds_fear = {30, 31, 32};
        conds_charm = {28};
        hr_heal = 0;
        hr_zdu_ac_def = 0;
        tgt_refusal = u"";
        u_cond_hooks().caster_lv_for = [](const unit_t& u, int32_t) { return u.lv; };
        fresh_units();
    }
    // Actor: side 0, caster level 5. Target: side 1, living, 10 of 20 hit points, defence d 10 + d.
    void fresh_units()
    {
        a_.emplace(), t_.emplace();
        unit_t& a = *a_;
        unit_t& t = *t_;
        a.btl.side = 0, a.lv = 5, a.race = 1, a.hp = 10;
        t.btl.side = 1, t.lv = 3, t.race = 1, t.hp = 10;
        for (unit_t* u : {&a, &t}) {
            u->drv[drv_max_hp] = 20;
            for (int32_t i = 0; i < 6; ++i) u->drv[static_cast<size_t>(drv_abi + i)] = 10;
            for (int32_t d = 1; d <= 9; ++d) u->drv[static_cast<size_t>(drv_def + d)] = 10 + d;
        }
    }
    void TearDown() override
    {
        conds_reset();
        conds_fear = saved_fear_;
        conds_charm = saved_charm_;
        hr_heal = saved_heal_;
        hr_zdu_ac_def = saved_zdu_;
        tgt_refusal = u"";
        a_.reset(), t_.reset();
        pwrs_free();
        races_reset();
        LuaTest::TearDown();
    }
    // The action record of an id: a will-save action of range 8 unless the row changes it.
    static act_t& mk(int32_t id)
    {
        act_t& r = static_cast<act_t&>(*pwr_new(id, true));
        r.atk = 5, r.def = 4, r.rng = 8;
        return r;
    }
    // A plain power with a value "v".
    static void pwr_v(int32_t id, int32_t v, int32_t v_max = 0)
    {
        Pwr& p = *pwr_new(id, false);
        p.v = v, p.v_max = v_max;
    }
    // Value of the order against the target.
    int32_t value(int32_t id, uint32_t flags = 0, int32_t arg = 0)
    {
        btl_order_t o;
        o.id = id, o.flags = flags, o.arg = arg;
        return act_tgt_value(o, a(), t());
    }
    unit_t& a() { return *a_; }
    unit_t& t() { return *t_; }

    std::optional<unit_t> a_;  // actor
    std::optional<unit_t> t_;  // target

private:
    hook_state_guard_t hooks_;  // every hook, put back afterwards
    std::vector<int32_t> saved_fear_, saved_charm_;
    int32_t saved_heal_ = 0, saved_zdu_ = 0;
};

// One row: the action id, what the row changes, the value and the refusal text key (empty: none).
struct row_t {
    const char* what;
    int32_t id;
    std::function<void(act_t& r, unit_t& a, unit_t& t)> set;
    int32_t want;
    std::u16string refusal;
};

TEST_F(BtlValidTest, TargetValueRulesInOrder)
{
    const int32_t will = 14;  // the target's defence 4
    const std::vector<row_t> rows = {
        {"plain will action", 900, [](act_t&, unit_t&, unit_t&) {}, will, u""},
        {"1: targets cells", 900, [](act_t& r, unit_t&, unit_t&) { r.flags = 0x10000; }, TGT_NONE, u""},
        {"1: living only, undead target", 900,
         [](act_t& r, unit_t&, unit_t& t) { r.flags = 0x4000000, t.race = 2; }, TGT_NONE, u""},
        {"1: undead only, living target", 900, [](act_t& r, unit_t&, unit_t&) { r.flags = 0x200000; }, TGT_NONE, u""},
        {"1: creature flags shared", 900, [](act_t& r, unit_t&, unit_t&) { r.u_flags = 0x2; }, will, u""},
        {"1: creature flags not shared", 900, [](act_t& r, unit_t&, unit_t&) { r.u_flags = 0x8; }, TGT_NONE, u""},
        {"2: alignment asked, none held", 900, [](act_t& r, unit_t&, unit_t&) { r.tgt_aln = 1; }, TGT_NONE, u""},
        {"3: every condition held", 900,
         [](act_t& r, unit_t&, unit_t& t) { r.conds = {ci(65)}, give(t, 65); }, TGT_NONE, u""},
        {"3: immune to every condition", 900,
         [](act_t& r, unit_t&, unit_t& t) { r.conds = {ci(65)}, t.imms = {65}; }, TGT_NONE, u""},
        {"3: one condition still open", 900,
         [](act_t& r, unit_t&, unit_t& t) { r.conds = {ci(65), ci(28)}, give(t, 65); }, will, u""},
        {"3: removes, none held", 900, [](act_t& r, unit_t&, unit_t&) { r.conds = {ci(65, cif_remove)}; },
         TGT_NONE, u""},
        {"3: removes, one held", 900,
         [](act_t& r, unit_t&, unit_t& t) { r.conds = {ci(65, cif_remove)}, give(t, 65); }, will, u""},
        {"3: damage terms skip the test", 900,
         [](act_t& r, unit_t&, unit_t& t) { r.conds = {ci(65)}, r.dmgs = {dt(1, 6, 0x10)}, give(t, 65); }, will, u""},
        {"4: level 8 over 5 + 2", 900, [](act_t& r, unit_t&, unit_t& t) { r.tgt_lv_le = 2, t.lv = 8; }, TGT_NONE,
         u"s_too_high_lv"},
        {"4: level 7 within 5 + 2", 900, [](act_t& r, unit_t&, unit_t& t) { r.tgt_lv_le = 2, t.lv = 7; }, will, u""},
        {"5: kws 0x2000 against trait 2", 900,
         [](act_t& r, unit_t&, unit_t& t) { r.kws = 0x2000, t.traits = {2}; }, TGT_NONE, u""},
        {"5: kws 0x200000 against trait 2", 900,
         [](act_t& r, unit_t&, unit_t& t) { r.kws = 0x200000, t.traits = {2}; }, TGT_NONE, u""},
        {"5: kws 0x200000, actor with power 1567", 900,
         [](act_t& r, unit_t& a, unit_t& t) { r.kws = 0x200000 | 0x2000, t.traits = {2}, a.pwrs.add(1567, false); },
         will, u""},
        {"6: immune to all its damage", 900,
         [](act_t& r, unit_t&, unit_t& t) { r.dmgs = {dt(2, 6, 0x10)}, t.drv[drv_res + 4] = 100; }, TGT_NONE, u""},
        {"6: a weapon attack still tries", 900,
         [](act_t& r, unit_t&, unit_t& t) { r.atk = 1, r.dmgs = {dt(2, 6, 0x10)}, t.drv[drv_res + 4] = 100; }, will,
         u""},
        {"7: 153 needs creature type 1", 153, [](act_t&, unit_t&, unit_t& t) { t.race = 3; }, TGT_NONE, u""},
        {"7: 147 above a fifth", 147, [](act_t&, unit_t&, unit_t& t) { t.hp = 4, t.tmp_hp = 1; }, TGT_NONE, u""},
        {"7: 147 at a fifth", 147, [](act_t&, unit_t&, unit_t& t) { t.hp = 4; }, will, u""},
        {"7: 179 over 150 but within a fifth", 179,
         [](act_t&, unit_t&, unit_t& t) { t.hp = 151, t.drv[drv_max_hp] = 1000; }, will, u""},
        {"7: 179 over both", 179, [](act_t&, unit_t&, unit_t& t) { t.hp = 201, t.drv[drv_max_hp] = 1000; },
         TGT_NONE, u""},
        {"7: 184 over 100 and a tenth", 184, [](act_t&, unit_t&, unit_t& t) { t.hp = 101, t.drv[drv_max_hp] = 1000; },
         TGT_NONE, u""},
        {"7: 463 at 200", 463, [](act_t&, unit_t&, unit_t& t) { t.hp = 200, t.drv[drv_max_hp] = 400; }, will, u""},
        {"7: 154 on the living", 154, [](act_t&, unit_t&, unit_t&) {}, TGT_NONE, u""},
        {"7: 154 on a mindless undead", 154,
         [](act_t&, unit_t&, unit_t& t) { t.race = 2, t.drv[drv_abi_none + 3] = 1; }, TGT_AUTO, u""},
        {"7: 445 against trait 3", 445, [](act_t&, unit_t&, unit_t& t) { t.traits = {3}; }, TGT_NONE, u""},
        {"7: 349 mindless and fearless", 349,
         [](act_t&, unit_t&, unit_t& t) { t.drv[drv_abi_none + 3] = 1, t.imms = {31}; }, TGT_NONE, u"s_no_int"},
        {"7: 349 fearless", 349, [](act_t&, unit_t&, unit_t& t) { t.imms = {31}; }, TGT_NONE, u"s_imm_fear"},
        {"7: 350 mindless", 350, [](act_t&, unit_t&, unit_t& t) { t.drv[drv_abi_none + 3] = 1; }, TGT_NONE,
         u"s_no_int"},
        {"7: 351 unhurt", 351, [](act_t&, unit_t&, unit_t& t) { t.hp = 20; }, TGT_NONE, u"s_unhurt"},
        {"7: 351 hurt and treated", 351, [](act_t&, unit_t&, unit_t& t) { t.btl.bflags = 0x8; }, TGT_NONE,
         u"s_treated"},
        {"7: 351 hurt", 351, [](act_t&, unit_t&, unit_t&) {}, will, u""},
        {"7: 422 without the actor's 1394", 422, [](act_t&, unit_t&, unit_t& t) { give(t, 1394); }, TGT_NONE, u""},
        {"7: 422 with the actor's 1394", 422, [](act_t&, unit_t& a, unit_t& t) { give(t, 1394, &a); }, will, u""},
        {"7: 1240 against condition 103", 1240, [](act_t&, unit_t&, unit_t& t) { give(t, 103); }, TGT_NONE, u""},
        {"8: spell against trait 1", 900, [](act_t& r, unit_t&, unit_t& t) { r.flags = 0x10, t.traits = {1}; },
         TGT_NONE, u""},
        {"8: full-percent damage against trait 4", 900,
         [](act_t& r, unit_t&, unit_t& t) { r.dmgs = {dt(-7, 100, 0)}, t.traits = {4}; }, TGT_NONE, u""},
        {"8: own side only", 900, [](act_t& r, unit_t&, unit_t&) { r.flags = 0x1000000; }, TGT_NONE, u""},
        {"8: other sides only, an ally", 900, [](act_t& r, unit_t&, unit_t& t) { r.flags = 0x2000000, t.btl.side = 0; },
         TGT_NONE, u""},
        {"9: 92 against the prone", 92, [](act_t&, unit_t&, unit_t& t) { give(t, 55); }, TGT_NONE, u""},
        {"9: 468 against 22", 468, [](act_t&, unit_t&, unit_t& t) { give(t, 22); }, TGT_NONE, u""},
        {"11: helpful", 900, [](act_t& r, unit_t&, unit_t&) { r.flags = 0x20000; }, TGT_AUTO, u""},
        {"12: fortitude without constitution", 900,
         [](act_t& r, unit_t&, unit_t& t) { r.def = 2, t.drv[drv_abi_none + 2] = 1; }, TGT_NONE, u""},
        {"12: 444 rolls fortitude anyway", 444,
         [](act_t& r, unit_t&, unit_t& t) { r.def = 2, t.drv[drv_abi_none + 2] = 1; }, 12, u""},
        {"12: manoeuvre on an ally", 900, [](act_t& r, unit_t&, unit_t& t) { r.atk = 6, t.btl.side = 0; }, 5, u""},
        {"12: def 0", 900, [](act_t& r, unit_t&, unit_t&) { r.def = 0; }, TGT_AUTO, u""},
        {"12: def -15", 900, [](act_t& r, unit_t&, unit_t&) { r.def = -15; }, 15, u""},
        {"12: kws 0x4000 adds 2 for trait 70", 900,
         [](act_t& r, unit_t&, unit_t& t) { r.kws = 0x4000, t.traits = {70}; }, will + 2, u""},
        {"13: spell against 1181", 900, [](act_t& r, unit_t&, unit_t& t) { r.flags = 0x10, give(t, 1181); }, will + 8,
         u""},
        {"13: 459 across creature types", 459,
         [](act_t& r, unit_t&, unit_t& t) { r.flags = 0x10, t.race = 3; }, will + 4, u""},
    };
    for (const row_t& row : rows) {
        SCOPED_TRACE(row.what);
        pwrs_free();
        fresh_units();
        act_t& r = mk(row.id);
        row.set(r, a(), t());
        tgt_refusal = u"";
        EXPECT_EQ(value(row.id), row.want);
        if (row.refusal.empty())
            EXPECT_TRUE(tgt_refusal.empty()) << u8(tgt_refusal);
        else
            EXPECT_EQ(u8(tgt_refusal), u8(get_text(row.refusal).n));
    }
}

TEST_F(BtlValidTest, BadIdsAreRefusedQuietly)
{
    pwr_new(901, false);  // a plain power
    for (int32_t id : {0, -1, 4000, 3999, 901}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(value(id), TGT_NONE);
        EXPECT_TRUE(tgt_refusal.empty());
    }
}

TEST_F(BtlValidTest, AttacksOfOpportunityAddTheirBonusesLast)
{
    pwr_v(1302, 3);
    act_t& r = mk(900);
    r.atk = 1, r.def = 1;  // a melee attack against armour: 11
    t().pwrs.add(19, false);
    t().pwrs.add(1302, false);
    t().pwrs.add(301, false);
    const struct {
        const char* what;
        uint32_t flags;
        int32_t want;
    } rows[] = {
        {"no attack of opportunity", 0x0, 11},
        {"attack of opportunity: 301", 0x2, 13},
        {"provoked by movement: 19, 1302 and 301", 0x22, 11 + 4 + 3 + 2},
        {"movement flag alone does nothing", 0x20, 11},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(value(900, row.flags), row.want);
    }
    // A target denied its dexterity is exempt from all three.
    t().conds.flags = cf_no_dex_def;
    EXPECT_EQ(value(900, 0x22), 11);
    t().conds.flags = 0;
    // Opened by the actor's 1350 to a melee attack: exempt, and the 1350 part comes off armour.
    give(t(), 1350, &a());
    t().drv[drv_ac_dex] = 2;
    EXPECT_EQ(value(900, 0x22), 9);
    // A fixed value is returned before the bonuses; no-roll answers never get them.
    t().conds.conds.erase(1350);
    EXPECT_EQ(value(900, 0x22), 11 + 4 + 3 + 2);
    r.def = -15;
    EXPECT_EQ(value(900, 0x22), 15);
    r.def = 0;
    EXPECT_EQ(value(900, 0x22), TGT_AUTO);
}

TEST_F(BtlValidTest, FixedDefenceUnderTheHealingRule)
{
    act_t& r = mk(900);
    r.def = -15;
    EXPECT_EQ(value(900), 15);
    hr_heal = 1;
    t().drv[drv_abi_mod + 2] = 3;
    t().lv = 6;
    EXPECT_EQ(value(900), 3 + 6 + 10);
}

TEST_F(BtlValidTest, DefenceBonusesOfMeleeRangedAndSongs)
{
    act_t& r = mk(900);
    r.atk = 1, r.def = 1;
    // Power 1306: class-38 levels while defending and armed, capped by "v_max" under the rule.
    pwr_v(1306, 0, 2);
    t().pwrs.add(1306, false);
    t().clss = {38, 5};
    give(t(), 17);
    t().pwrs.add(109, false);  // counts as armed
    EXPECT_EQ(value(900), 11 + 5);
    hr_zdu_ac_def = 1;
    EXPECT_EQ(value(900), 11 + 2);
    t().conds.conds.erase(17);
    EXPECT_EQ(value(900), 11);
    // The manoeuvre bonus and the ranged bonus come through their hooks.
    valid_hooks().u_mnv_def_bns = [](const unit_t&, int32_t id) { return id == 900 ? 2 : 0; };
    valid_hooks().u_def_bns = [](const unit_t&, int32_t kind) { return kind == 0 ? 3 : 0; };
    EXPECT_EQ(value(900), 13);
    r.atk = 2;
    EXPECT_EQ(value(900), 16);
    // A calming song: a spell of "atk" 5 with kws 0x40080 meets the song's check total.
    unit_t singer;
    singer.btl.btl_val2 = 30;
    u_pwr_q_hooks().eff_src = [&singer](const unit_t&, int32_t eff) { return eff == 1086 ? &singer : nullptr; };
    r.atk = 5, r.def = 4, r.flags = 0x10, r.kws = 0x40080;
    valid_hooks().u_mnv_def_bns = nullptr;
    EXPECT_EQ(value(900), 30);
    singer.btl.btl_val2 = 3;
    EXPECT_EQ(value(900), 14);
}

TEST_F(BtlValidTest, SpecialValueRuleDecidesBeforeNoRoll)
{
    act_t& r = mk(900);
    r.flags = 0x20000;
    valid_hooks().spec_knows = [](int32_t id) { return id == 900; };
    valid_hooks().spec_value = [](const btl_order_t&, const unit_t&, const unit_t&) { return 21; };
    EXPECT_EQ(value(900), 21);
    valid_hooks().spec_value = nullptr;  // known, but no value yet: not a valid target
    EXPECT_EQ(value(900), TGT_NONE);
}

TEST_F(BtlValidTest, RelationsForMarkers)
{
    unit_t& ud = t();
    const struct {
        int32_t id;
        int32_t side;
        int32_t race;
        bool want;
    } rows[] = {
        {126, 0, 1, true},  {126, 1, 1, false}, {126, 1, 2, true},  {126, 0, 2, false},
        {127, 0, 2, true},  {127, 1, 1, true},  {127, 0, 1, false}, {165, 0, 1, true},
        {351, 1, 1, false}, {900, 1, 1, true},  {900, 0, 1, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.id) + " side " + std::to_string(row.side) + " race " +
                     std::to_string(row.race));
        ud.btl.side = row.side, ud.race = row.race;
        EXPECT_EQ(act_relation_ok(row.id, a(), ud), row.want);
    }
    a().btl.side = 3;  // a neutral actor has no foes
    ud.btl.side = 1, ud.race = 2;
    EXPECT_FALSE(act_relation_ok(126, a(), ud));
    EXPECT_FALSE(act_relation_ok(900, a(), ud));
}

TEST_F(BtlValidTest, SpellResistanceAndPreliminaryRoll)
{
    act_t& r = mk(900);
    r.flags = 0x10, r.pre_vs = 8;
    t().drv[drv_sr] = 15;
    EXPECT_TRUE(act_sr_applies(r, a(), t()));
    EXPECT_EQ(act_pre_vs(r, a(), t()), 8);
    r.flags = 0x10 | 0x4000;
    EXPECT_FALSE(act_sr_applies(r, a(), t()));
    r.flags = 0x10 | 0x20000;  // helpful: no roll at all
    EXPECT_FALSE(act_sr_applies(r, a(), t()));
    EXPECT_EQ(act_pre_vs(r, a(), t()), 0);
    r.flags = 0x10;
    t().drv[drv_sr] = 0;
    EXPECT_FALSE(act_sr_applies(r, a(), t()));
}

TEST_F(BtlValidTest, ConditionDefencesByKind)
{
    // Rule A (flag 0x400 conditions): 2 for a sense of power 308, 6 with power 1052 too,
    // + 4 with power 345 while furious. Rule B (fear): trait 70 adds 2.
    cond_app_t p;
    p.id = 31;  // fear
    p.def_over = 4;
    t().traits = {70};
    EXPECT_EQ(cond_def_value(t(), p, 0), 14 + 2);
    EXPECT_EQ(cond_def_value(t(), p, 3), 13 + 2);
    EXPECT_EQ(kws_def_bonus(t(), 0x4000), 2);
    t().pwrs.add(308, false);
    EXPECT_EQ(kws_def_bonus(t(), 0x2000), 2);
    t().pwrs.add(1052, false);
    EXPECT_EQ(kws_def_bonus(t(), 0x2000), 6);
    t().pwrs.add(345, false);
    give(t(), 1343);
    EXPECT_EQ(kws_def_bonus(t(), 0x2000 | 0x4000), 10 + 2);
    // A race of trait 60 has no sense for rule A.
    t().traits = {60};
    EXPECT_EQ(kws_def_bonus(t(), 0x2000), 4 + 4);
    // Poison adds the "v" of every handler-50 power held; the prone hook adds its bonus.
    Pwr& f50 = *pwr_new(950, false);
    f50.func = 50, f50.v = 3;
    t().pwrs.add(950, false);
    p = cond_app_t();
    p.id = 12;
    p.def_over = 2;
    valid_hooks().u_prone_resist = [](const unit_t&, const cond_app_t&) { return 1; };
    EXPECT_EQ(cond_def_value(t(), p, 0), 12 + 3 + 1);
}

TEST_F(BtlValidTest, ConcealmentTakesTheLargestNotTheSum)
{
    act_t& r = mk(900);
    r.atk = 2, r.def = 1, r.rng = 8;
    auto& h = valid_hooks();
    h.light_miss = [](const unit_t&, pt_t) { return 50; };
    EXPECT_EQ(act_concealment(r, a(), t()), 50);
    h.light_miss = [](const unit_t&, pt_t) { return 20; };
    h.u_conceal = [](const unit_t&) { return 30; };
    EXPECT_EQ(act_concealment(r, a(), t()), 30);
    give(t(), 1508, nullptr, 40);  // ranged miss chance
    EXPECT_EQ(act_concealment(r, a(), t()), 40);
    r.atk = 1, r.rng = 1;  // not for melee
    EXPECT_EQ(act_concealment(r, a(), t()), 30);
    r.atk = 2, r.rng = 8;
    a().pwrs.add(80, false);  // ignores concealment below 50
    EXPECT_EQ(act_concealment(r, a(), t()), 0);
    a().pwrs.remove(80);
    give(t(), 598 + 1000);  // under the condition of power 598: none at all
    EXPECT_EQ(act_concealment(r, a(), t()), 0);
}

// The game's own road: with the concealment seams left empty, a target outside any light record
// is concealed by its own miss-chance statistic.
TEST_F(BtlValidTest, TheGamesOwnConcealmentIsTheMissChanceStatistic)
{
    ASSERT_FALSE(valid_hooks().u_conceal) << "the game's own road";
    ASSERT_FALSE(valid_hooks().light_miss) << "the game's own road";
    act_t& r = mk(900);
    r.atk = 2, r.def = 1, r.rng = 8;
    EXPECT_EQ(act_concealment(r, a(), t()), 0);
    t().drv[drv_miss_chance] = 30;
    EXPECT_EQ(act_concealment(r, a(), t()), 30);
}

TEST_F(BtlValidTest, PrecheckAndTimeUse)
{
    mk(900).cost = 3;
    auto& h = valid_hooks();
    btl_order_t o;
    o.id = 900;
    EXPECT_EQ(act_precheck(a(), o), 0);  // nothing provoked
    std::vector<unit_t*> foes = {&t()};
    h.act_aoo_list = [&foes](unit_t&, const btl_order_t&) { return foes; };
    h.confirm_ao = [](const unit_t&, const std::vector<unit_t*>&) { return false; };
    EXPECT_EQ(act_precheck(a(), o), 1);  // the player declined
    h.u_cast_def = [](unit_t&, const btl_order_t&, const std::vector<unit_t*>&) { return -1; };
    EXPECT_EQ(act_precheck(a(), o), 2);
    h.u_cast_def = nullptr;
    h.confirm_ao = nullptr;
    int32_t mode = -1;
    h.aoo_resolve = [&mode](unit_t& u, const std::vector<unit_t*>&, int32_t m) {
        mode = m;
        u.hp = 0;
    };
    EXPECT_EQ(act_precheck(a(), o), 2);  // fell: can no longer use the action
    EXPECT_EQ(mode, 0);
    o.flags = 0x1;  // an extra attack goes ahead unchecked
    EXPECT_EQ(act_precheck(a(), o), 0);

    // Time: an extra attack pays nothing, an attack of opportunity is counted.
    a().hp = 10;
    act_time_use(a(), o);
    EXPECT_EQ(a().btl.act_lv, 4);
    o.flags = 0x3;
    act_time_use(a(), o);
    EXPECT_EQ(a().btl.act_lv, 4);
    EXPECT_EQ(a().btl.aoo_made, 1);
    o.flags = 0;
    act_time_use(a(), o);
    EXPECT_EQ(a().btl.act_lv, 2);
}

}  // namespace btl_valid_test
