// Gear of generated units: class kits by class and powers, the build's and the race's lists, the
// quality picks and enchantment counts, tier items, and the random upgrade at all-or-nothing rates.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include "base/lua_test_util.h"
#include "base/rnd.h"
#include "items/itm.h"
#include "rules/cls.h"
#include "rules/mon.h"
#include "rules/race.h"
#include "rules/rconst.h"
#include "support/hook_census_gen.h"
#include "u_bundled_gen_fixture.h"
#include "units/record/u_gear.h"
#include "units/save/u_battle_difficulty.h"
#include "units/record/u_unit.h"
#include "units/u_hooks.h"

namespace u_gear_test {

using slots_t = std::map<int32_t, int32_t>;  // slot -> template of the non-empty slots

slots_t slots_of(const unit_t& u)
{
    slots_t out;
    for (int32_t s = 0; s < eqpts_t::n_places; ++s)
        if (u.eqpts.itm_at(s).id != 0) out[s] = u.eqpts.itm_at(s).id;
    return out;
}

// Gear test: unit types, a race and two monsters; rule constants and hooks restored afterwards.
class GearTest : public LuaTest {
protected:
    void SetUp() override
    {
        LuaTest::SetUp();
        saved_hooks = gear_hooks();
        saved_unit = unit_hooks();
        saved_pc = clss_pc;
        saved_rc = {rc::mr_bns_dec_pcts, rc::mr_mw_pcts, rc::mr_ench_factors, rc::mr_wond_maxs,
                    rc::mr_wond_dec_pcts, rc::mr_top_itm_pcts, rc::itms_dflcs, rc::itms_saves};
        gear_hooks() = gear_hooks_t();
        unit_hooks() = unit_hooks_t();
        itm_base_reset();
        mons_reset();
        races_reset();
        clss_reset();
        ASSERT_TRUE(run("items = {}\n"
                        "u_tps = { [7] = { k = 'beast', flags = 0x200000 }, [8] = { k = 'golem', flags = 0 } }\n"
                        "races = { [4] = { k = 'r', flags = 2, t = 7, hd_eqpts = { 29, 70 } }, [5] = { k = 'c', t = 8 } }\n"
                        "_mon_ids = { 1, 2 }\n"
                        "mons = { [1] = { k = 'orc', race = 4, rank = 1 }, [2] = { k = 'drake', race = 4, rank = 2, nac = 3 } }\n"));
        load_u_tps();
        load_races();
        mons_init();
        clss_pc = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 26, 27, 28, 33};
    }
    void TearDown() override
    {
        gear_hooks() = saved_hooks;
        unit_hooks() = saved_unit;
        clss_pc = saved_pc;
        rc::mr_bns_dec_pcts = saved_rc[0];
        rc::mr_mw_pcts = saved_rc[1];
        rc::mr_ench_factors = saved_rc[2];
        rc::mr_wond_maxs = saved_rc[3];
        rc::mr_wond_dec_pcts = saved_rc[4];
        rc::mr_top_itm_pcts = saved_rc[5];
        rc::itms_dflcs = saved_rc[6];
        rc::itms_saves = saved_rc[7];
        mons_reset();
        races_reset();
        clss_reset();
        itm_base_reset();
        LuaTest::TearDown();
    }
    // Every per-rank rate at a value.
    static void rates(int32_t pct)
    {
        const rc::ints_t v(5, pct);
        rc::mr_bns_dec_pcts = rc::mr_mw_pcts = rc::mr_top_itm_pcts = rc::mr_wond_dec_pcts = v;
        rc::mr_ench_factors = rc::ints_t(5, 0);
        rc::mr_wond_maxs = rc::ints_t(5, 4);
    }
    gear_hooks_t saved_hooks;
    unit_hooks_t saved_unit;
    std::vector<int32_t> saved_pc;
    std::vector<rc::ints_t> saved_rc;
};

TEST_F(GearTest, DefaultKitsByClassPowersBuildAndRace)
{
    gear_hooks().bld_eqpts = [](int32_t b) { return b == 5 ? std::vector<int32_t>{33, 68} : std::vector<int32_t>{}; };
    const slots_t bow_ammo = {{2, 166}, {3, 166}};
    auto with = [](slots_t a, const slots_t& b) {
        a.insert(b.begin(), b.end());
        return a;
    };
    const struct {
        const char* name;
        int32_t cls, bld;
        std::vector<int32_t> pwrs;
        slots_t want;
    } rows[] = {
        {"class 3", 3, 0, {}, {{0, 64}, {2, 167}, {3, 167}, {20, 27}}},
        {"class 1: b in hand, f behind", 1, 0, {}, with({{0, 34}, {20, 61}, {6, 70}}, bow_ammo)},
        {"class 33 counts as 1", 33, 0, {}, with({{0, 34}, {20, 61}, {6, 70}}, bow_ammo)},
        {"class 1 with 65: two weapons", 1, 0, {65}, with({{0, 29}, {1, 28}, {20, 61}, {6, 70}}, bow_ammo)},
        {"class 1 with 78: the bow first", 1, 0, {78}, with({{0, 61}, {20, 29}, {6, 70}}, bow_ammo)},
        {"class 26 of build 2: c and a shield", 26, 2, {}, with({{0, 45}, {1, 75}, {20, 61}, {6, 70}}, bow_ammo)},
        {"class 8", 8, 0, {}, with({{0, 46}, {20, 61}, {6, 70}}, bow_ammo)},
        {"class 5", 5, 0, {}, with({{0, 58}, {20, 61}, {6, 68}}, bow_ammo)},
        {"class 9 with 78", 9, 0, {78}, with({{0, 61}, {20, 29}, {6, 68}}, bow_ammo)},
        {"class 4", 4, 0, {}, {{0, 29}, {20, 64}, {2, 167}, {3, 167}, {6, 68}}},
        {"class 4 with 65", 4, 0, {65}, {{0, 29}, {1, 28}, {20, 64}, {2, 167}, {3, 167}, {6, 68}}},
        {"class 2", 2, 0, {}, {{0, 51}, {1, 75}, {20, 64}, {2, 167}, {3, 167}, {6, 70}}},
        {"class 27 with 78", 27, 0, {78}, {{0, 64}, {20, 51}, {21, 75}, {2, 167}, {3, 167}, {6, 70}}},
        {"class 6: nothing", 6, 0, {}, {}},
        {"class 10", 10, 0, {}, {{6, 68}, {0, 32}, {1, 75}, {20, 65}, {22, 47}, {2, 168}, {3, 168}}},
        {"class 11", 11, 0, {}, {{6, 68}, {0, 64}, {20, 33}, {2, 167}, {3, 167}}},
        {"a build's list wins over the kit", 1, 5, {}, {{0, 33}, {6, 68}}},
        {"no player class: the race's list", 40, 0, {}, {{0, 29}, {6, 70}}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        unit_t u;
        u.race = 4;
        u.cls = r.cls;
        u.lv = 3;
        u.bld = r.bld;
        u.eqpts.eqps[12].set(108, 1);  // emptied first
        for (int32_t p : r.pwrs) u.pwrs.add(p, false);
        u_default_eqpts(u);
        EXPECT_EQ(slots_of(u), r.want);
    }
}

TEST_F(GearTest, QualityPicksAndEnchantmentCounts)
{
    rates(0);
    const std::vector<int32_t> five = {1, 2, 3, 4, 5}, six = {1, 2, 3, 4, 5, 6};
    EXPECT_EQ(mon_pick_tier_itm({}, 40, 1), 0);
    EXPECT_EQ(mon_pick_tier_itm(five, 40, 1), 5) << "4 picks the last of five";
    rc::mr_top_itm_pcts = rc::ints_t(5, 100);
    EXPECT_EQ(mon_pick_tier_itm(five, 40, 1), 5) << "no top roll under six entries";
    EXPECT_EQ(mon_pick_tier_itm(six, 40, 1), 6) << "the sixth only through the top roll";
    rc::mr_top_itm_pcts = rc::ints_t(5, 0);
    EXPECT_EQ(mon_pick_tier_itm(six, 40, 1), 5);
    rc::mr_wond_dec_pcts = rc::ints_t(5, 100);
    EXPECT_EQ(mon_pick_tier_itm(six, 40, 1), 4) << "the decrement roll";
    rc::mr_wond_maxs = {0, 2, 2, 2, 2};
    EXPECT_EQ(mon_pick_tier_itm(six, 40, 0), 1) << "rank index 0 holds no more than entry 0";
    const int32_t saved_lv = rc::mon_ench_lv;
    rc::mon_ench_lv = 0;  // below 1: the default of 10
    rc::mr_ench_maxs = rc::ints_t(5, 4);
    rc::mr_ench_dec_pcts = rc::ints_t(5, 0);
    EXPECT_EQ(mon_ench_count(40, 1, false), 4);
    EXPECT_EQ(mon_ench_count(20, 1, false), 2) << "20 / 10 and no remainder";
    rc::mr_ench_maxs = {1};
    EXPECT_EQ(mon_ench_count(40, 0, false), 1);
    EXPECT_EQ(mon_ench_count(40, 3, false), 0) << "a missing rank entry is 0";
    rc::mon_ench_lv = saved_lv;
}

TEST_F(GearTest, TierItemsAndFirstFits)
{
    rates(0);
    unit_t u;
    u.rank = 1;
    EXPECT_FALSE(u_give_tier_itm(u, 3, 0, false)) << "template 0";
    EXPECT_FALSE(u_give_tier_itm(u, 3, 121, true)) << "single tier without the decrement";
    EXPECT_TRUE(u_give_tier_itm(u, 3, 121, false));
    EXPECT_EQ(slots_of(u).size(), 1u);
    EXPECT_EQ(u.eqpts.itm_at(slots_of(u).begin()->first).enh, 3);
    rates(100);
    EXPECT_TRUE(u_give_tier_itm(u, 3, 145, true)) << "single tier with the decrement";
    EXPECT_FALSE(u_give_tier_itm(u, 1, 146, false)) << "tier 1 lowered to 0";
    unit_t v;
    v.rank = 1;
    EXPECT_TRUE(u_give_first_fit(v, 3, {0, 9999, 114}));
    EXPECT_EQ(slots_of(v).size(), 1u);
    EXPECT_EQ(slots_of(v).begin()->second, 114);
}

TEST_F(GearTest, RandomUpgradeAtFullAndNoRates)
{
    rc::itms_dflcs = {121};
    rc::itms_saves = {146};
    auto monster = [](int32_t mon, int32_t lv) {
        unit_t u;
        u.mon = mon;
        u.race = 4;
        u.kind = 1;
        u.rank = mon_by_id(mon).rank;
        u.lv = lv;
        u.eqpts.eqps[0].set(33, 1);
        u.eqpts.eqps[6].set(70, 1);
        return u;
    };
    rates(100);
    rc::mr_bns_dec_pcts = rc::ints_t(5, 0);
    unit_t a = monster(1, 2);  // tier 0
    u_rand_gear(a, 0);
    EXPECT_EQ(a.eqpts.eqps[0].enh, 0);
    EXPECT_EQ(a.eqpts.eqps[0].flags & 0x10, 0x10u) << "masterwork instead of an enhancement";
    EXPECT_EQ(a.eqpts.eqps[6].flags & 0x10, 0x10u);
    EXPECT_EQ(slots_of(a).size(), 2u) << "tier 0: no deflection or save item";

    rates(0);
    unit_t b = monster(1, 12);
    u_rand_gear(b, 0);
    const int32_t t = 12 / 5 + 1;
    EXPECT_EQ(b.eqpts.eqps[0].enh, t);
    EXPECT_EQ(b.eqpts.eqps[0].flags & 0x10, 0u);
    slots_t want = {{0, 33}, {6, 70}};
    slots_t got = slots_of(b);
    std::vector<int32_t> extra;
    for (const auto& [s, id] : got)
        if (!want.count(s)) extra.push_back(id);
    std::sort(extra.begin(), extra.end());
    EXPECT_EQ(extra, (std::vector<int32_t>{121, 146})) << "deflection and save items at the tier";

    unit_t c = monster(2, 12);
    c.eqpts.eqps[6] = itm2_t();
    u_rand_gear(c, 0);
    for (const auto& [s, id] : slots_of(c)) EXPECT_NE(id, 121) << "natural armour grows: no deflection item";

    unit_t g = monster(1, 12);
    g.mon = 0;
    g.race = 5;  // a type without enchanted equipment
    u_rand_gear(g, 0);
    EXPECT_EQ(g.eqpts.eqps[0].enh, 0);
    EXPECT_EQ(slots_of(g).size(), 2u);
}

// With the difficulty seam empty, a monster's wondrous items follow the difficulty in force: at a
// certain chance a level-12 monster gets boots of the list (their quality by its tier) only while
// the difficulty gives monsters wondrous items.
TEST_F(GearTest, WondrousMonsterGearFollowsTheDifficultyInForce)
{
    hook_state_guard_t hooks;
    const btl_diff_cfg_t saved_diff = btl_diff_cur();
    const rc::ints_t saved_boot = rc::itms_boot, saved_wond = rc::mr_wond_factors;
    rates(0);
    rc::mr_wond_factors = rc::ints_t(5, 100);
    rc::itms_boot = {108, 109, 110, 111};
    for (int32_t on : {0, 1}) {
        btl_diff_cur().mon_adv_wonds = on;
        unit_t m;
        m.mon = 1;
        m.race = 4;
        m.kind = 1;
        m.rank = 1;
        m.lv = 12;
        m.eqpts.eqps[0].set(33, 1);
        m.eqpts.eqps[6].set(70, 1);
        u_rand_gear(m, 0);
        slots_t got = slots_of(m);
        const int32_t boots = got.count(10) ? got[10] : 0;
        got.erase(10);
        EXPECT_EQ(got, (slots_t{{0, 33}, {6, 70}})) << "wondrous items " << on;
        if (on) {
            EXPECT_TRUE(boots >= 108 && boots <= 111) << boots;
        } else {
            EXPECT_EQ(boots, 0);
        }
    }
    btl_diff_cur() = saved_diff;
    rc::itms_boot = saved_boot;
    rc::mr_wond_factors = saved_wond;
}

// With the difficulty seams empty, a monster's enchanted weapon and armour follow the difficulty in
// force: at a certain chance each takes item effects only while the difficulty enchants its kind.
TEST_F(GearTest, EnchantedMonsterWeaponsAndArmourFollowTheDifficultyInForce)
{
    hook_state_guard_t hooks;
    const btl_diff_cfg_t saved_diff = btl_diff_cur();
    const rc::ints_t saved_max = rc::mr_ench_maxs;
    rates(0);
    rc::mr_ench_factors = rc::ints_t(5, 100);
    rc::mr_ench_maxs = rc::ints_t(5, 2);
    const struct {
        int32_t wpns, amrs;
    } rows[] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << "weapons " << r.wpns << " armour " << r.amrs);
        btl_diff_cur().mon_adv_wpns = r.wpns;
        btl_diff_cur().mon_adv_amrs = r.amrs;
        unit_t m;
        m.mon = 1;
        m.race = 4;
        m.kind = 1;
        m.rank = 1;
        m.lv = 12;
        m.eqpts.eqps[0].set(33, 1);
        m.eqpts.eqps[6].set(70, 1);
        u_rand_gear(m, 0);
        EXPECT_EQ(m.eqpts.eqps[0].enh, 3);
        EXPECT_EQ(m.eqpts.eqps[6].enh, 3);
        EXPECT_EQ(m.eqpts.eqps[0].ies[0] != 0, r.wpns == 1);
        EXPECT_EQ(m.eqpts.eqps[6].ies[0] != 0, r.amrs == 1);
    }
    btl_diff_cur() = saved_diff;
    rc::mr_ench_maxs = saved_max;
}

}  // namespace u_gear_test

// The bundled monsters as the game makes them: a Warren Spearman (a goblin, unit type humanoid, of
// rank 1) with its spear in hand and studded leather on.
class GearBundledTest : public UBundledGenTest {};

// Its spear stays plain at level 1 (tier 0) and is +3 at level 12 (tier 3), +2 on the 25% decrement
// roll. Its effects come only with the difficulty's enchanted weapons on, then on a 12 x 2 = 24% roll
// each: of 200 spearmen none has any with the setting off, and between 20 and 80 have some with it on.
TEST_F(GearBundledTest, HumanoidWeaponsGrowWithTheLevelAndTakeEffectsByTheDifficulty)
{
    hook_state_guard_t hooks;
    open_bundled({});
    const btl_diff_cfg_t saved_diff = btl_diff_cur();
    constexpr int32_t spearman = 54, spear = 57, n = 200;
    crt_srand(17);
    const std::unique_ptr<unit_t> low = unit_t::from_mon(spearman, 1);
    EXPECT_EQ(low->eqpts.eqps[0].id, spear);
    EXPECT_EQ(low->eqpts.eqps[0].enh, 0) << "tier 0: no enhancement";
    for (int32_t on : {0, 1}) {
        SCOPED_TRACE(testing::Message() << "enchanted weapons " << on);
        btl_diff_cur().mon_adv_wpns = on;
        std::map<int32_t, int32_t> by_enh;
        int32_t with_effects = 0;
        for (int32_t i = 0; i < n; ++i) {
            const std::unique_ptr<unit_t> u = unit_t::from_mon(spearman, 12);
            const itm2_t& w = u->eqpts.eqps[0];
            ASSERT_EQ(w.id, spear);
            ++by_enh[w.enh];
            if (w.ies[0] != 0) ++with_effects;
        }
        EXPECT_EQ(by_enh.size(), 2u);
        EXPECT_GT(by_enh[3], by_enh[2]) << "+3 unless lowered";
        EXPECT_GT(by_enh[2], 0);
        if (on) {
            EXPECT_GE(with_effects, 20);
            EXPECT_LE(with_effects, 80);
        } else {
            EXPECT_EQ(with_effects, 0);
        }
    }
    btl_diff_cur() = saved_diff;
}

// People fight with what they carry: a natural weapon in an equipment list takes the main hand and
// empties the off hand, so a bandit listed with a bite and a kukri bites. Every bundled monster of a
// people unit type (humanoid, monstrous humanoid, giant) or race, and every monster listed with a
// made weapon, lists none; every listed template exists. The people's armour takes effects only with
// the difficulty's enchanted armour on: the spearman's studded leather at level 12, on the same
// 24% roll as its spear.
TEST_F(GearBundledTest, PeopleCarryMadeWeaponsAndArmourThatTakesEffectsByTheDifficulty)
{
    hook_state_guard_t hooks;
    open_bundled({});
    const btl_diff_cfg_t saved_diff = btl_diff_cur();
    auto people = [](int32_t t) { return t >= 1 && t <= 3; };
    int32_t armoured = 0;
    ASSERT_FALSE(mon_ids.empty());
    for (int32_t id : mon_ids) {
        const mon_t& m = mon_by_id(id);
        SCOPED_TRACE(testing::Message() << "monster " << id);
        bool made = false, natural = false;
        for (int32_t e : m.eqpts) {
            const itm_t& t = item_template(e);
            ASSERT_GE(t.t, 1) << "template " << e << " is not loaded";
            if (t.t == 1 && t.wpn.prof == 4) natural = true;
            else if (t.t == 1) made = true;
            if (t.t == 4 || t.t == 2) ++armoured;
        }
        if (people(m.u_tp()) || (m.race != 0 && people(race_by_id(m.race).t)))
            EXPECT_FALSE(natural) << "a person listed with a natural weapon";
        if (made) EXPECT_FALSE(natural) << "a natural weapon would push the made one out of the hand";
    }
    EXPECT_GT(armoured, 0);

    constexpr int32_t spearman = 54, studded = 68, n = 200;
    crt_srand(23);
    for (int32_t on : {0, 1}) {
        SCOPED_TRACE(testing::Message() << "enchanted armour " << on);
        btl_diff_cur().mon_adv_amrs = on;
        int32_t with_effects = 0;
        for (int32_t i = 0; i < n; ++i) {
            const std::unique_ptr<unit_t> u = unit_t::from_mon(spearman, 12);
            const itm2_t& a = u->eqpts.eqps[6];
            ASSERT_EQ(a.id, studded);
            EXPECT_GE(a.enh, 2);
            if (a.ies[0] != 0) ++with_effects;
        }
        if (on) {
            EXPECT_GE(with_effects, 20);
            EXPECT_LE(with_effects, 80);
        } else {
            EXPECT_EQ(with_effects, 0);
        }
    }
    btl_diff_cur() = saved_diff;
}
