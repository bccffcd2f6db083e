// Running orders: the cool-down counters, the single entry with its routing and refusals, and the
// target walk's fresh record copies, on a small text map with sketched action records.
#include <gtest/gtest.h>

#include <vector>

#include "base/rnd.h"
#include "battle/orders/btl_act_ctx.h"
#include "battle/orders/btl_act_run.h"
#include "battle/btl_test_util.h"
#include "battle/roll_seed.h"
#include "gui/log.h"
#include "rules/hr.h"
#include "rules/pwr.h"
#include "units/stats/u_stat_q.h"

namespace act_run_test {

// Field of 15 x 15 open cells.
const std::vector<std::string> field(15, std::string(15, '.'));

// Action record of an id with a cool-down and an attack kind.
act_t& mk_act(int32_t id, int32_t cd, int32_t atk = 0)
{
    auto& a = static_cast<act_t&>(*pwr_new(id, true));
    a.cd = cd, a.atk = atk, a.rng = 5;
    return a;
}

class ActRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        pwrs_free();
        saved_cm_ = hr_cm_cd, saved_spl_ = hr_spl_cd;
        hr_cm_cd = 0, hr_spl_cd = 0;
        log_reset();
    }
    void TearDown() override
    {
        act_hooks() = act_hooks_t{};
        hr_cm_cd = saved_cm_, hr_spl_cd = saved_spl_;
        pwrs_free();
        log_reset();
    }
    int32_t saved_cm_ = 0, saved_spl_ = 0;
};

TEST_F(ActRunTest, CoolDownRowsByRoundAfterUse)
{
    // cd, rounds-left after use then after each turn start.
    struct row_t {
        int32_t cd, atk;
        std::vector<int32_t> left;
    };
    const row_t rows[] = {
        {1, 0, {0, 0, 0}},     // below 2: never
        {3, 0, {3, 2, 1, 0}},  // two rounds unusable, usable on the third
        {3, 5, {3, 2, 1, 0}},  // kind 5 has its own pair
        {2, 1, {2, 1, 0}},
    };
    int32_t id = 3900;
    for (const row_t& r : rows) {
        act_t& a = mk_act(id++, r.cd, r.atk);
        unit_t u;
        u_act_cd_init(u);
        EXPECT_EQ(u_act_cd_left(u, a), 0);
        u_act_cd_start(u, a);
        for (size_t i = 0; i < r.left.size(); ++i) {
            EXPECT_EQ(u_act_cd_left(u, a), r.left[i]) << "cd " << r.cd << " turn " << i;
            u_act_cd_tick(u);
        }
    }
}

TEST_F(ActRunTest, CoolDownPairsAreSeparateAndInitIsTenZero)
{
    act_t& k5 = mk_act(3900, 3, 5);
    act_t& k1 = mk_act(3901, 3, 1);
    unit_t u;
    u_act_cd_init(u);
    EXPECT_EQ(u.btl.cd_spl_since, 10);
    EXPECT_EQ(u.btl.cd_spl_left, 0);
    EXPECT_EQ(u.btl.cd_act_since, 10);
    EXPECT_EQ(u.btl.cd_act_left, 0);
    u_act_cd_start(u, k5);
    EXPECT_EQ(u_act_cd_left(u, k1), 0);
    EXPECT_EQ(u_act_cd_left(u, k5), 3);
    // Used twice in a row: the rounds-left pile up, but the rounds since the last use free it.
    u_act_cd_start(u, k1);
    u_act_cd_start(u, k1);
    EXPECT_EQ(u.btl.cd_act_left, 6);
    for (int32_t left : {3, 2, 1, 0, 0}) {
        EXPECT_EQ(u_act_cd_left(u, k1), left);
        u_act_cd_tick(u);
    }
}

TEST_F(ActRunTest, CoolDownHouseRules)
{
    act_t& mnv = mk_act(92, 3);
    act_t& spell = mk_act(3902, 3);
    spell.flags = 0x10;
    act_t& plain = mk_act(3903, 3);
    EXPECT_FALSE(act_has_cd(mnv));
    EXPECT_FALSE(act_has_cd(spell));
    EXPECT_TRUE(act_has_cd(plain));
    hr_cm_cd = 1;
    hr_spl_cd = 1;
    EXPECT_TRUE(act_has_cd(mnv));
    EXPECT_TRUE(act_has_cd(spell));
}

TEST_F(ActRunTest, SimpleActionsGoToTheSimpleHook)
{
    btl_scope_t b(field);
    unit_t& u = b.add(u_spec_t(0, {2, 2}));
    std::vector<int32_t> seen;
    act_hooks().simple_act = [&](unit_t&, const btl_order_t& o) {
        seen.push_back(o.id);
        return true;
    };
    for (int32_t id : {1, 4, 5, 6, 10, 423, 424})
        EXPECT_TRUE(btl_run_order(u, btl_order_t{id, 0, 2, 2, 0}));
    EXPECT_EQ(seen, (std::vector<int32_t>{1, 4, 5, 6, 10, 423, 424}));
    mk_act(2, 0, 1);
    btl_run_order(u, btl_order_t{2, 0, 2, 2, 0});
    EXPECT_EQ(seen.size(), 7u);
}

TEST_F(ActRunTest, BadOrdersAreRefusedAndPayNothing)
{
    btl_scope_t b(field);
    unit_t& u = b.add(u_spec_t(0, {2, 2}));
    pwr_new(3950, false);  // a plain power, no action
    mk_act(3951, 3);
    int32_t stats = 0;
    act_hooks().stats_act = [&](const unit_t&, const btl_order_t&, bool) { ++stats; };
    const btl_order_t bad[] = {
        {0, 0, 3, 3, 0}, {-1, 0, 3, 3, 0}, {4000, 0, 3, 3, 0}, {3950, 0, 3, 3, 0},
        {3951, 0, -1, 3, 0}, {3951, 0, 3, 15, 0}, {3951, 0, 99, 99, 0},
    };
    for (const btl_order_t& o : bad) {
        u.btl.act_lv = 4;
        EXPECT_FALSE(btl_run_order(u, o)) << o.id << " " << o.x << "," << o.y;
        EXPECT_EQ(u.btl.act_lv, 4);
        EXPECT_EQ(u.btl.cd_act_left, 0);
    }
    EXPECT_EQ(stats, 0);
    EXPECT_TRUE(log_pending.empty());
}

// Walk probe: a do_act_t whose outcomes are counted.
class probe_t : public do_act_t {
public:
    using do_act_t::do_act_t;
};

TEST_F(ActRunTest, EachUnitOutcomeGetsAFreshRecordCopy)
{
    btl_scope_t b(field);
    unit_t& a = b.add(u_spec_t(0, {2, 2}));
    unit_t& t = b.add(u_spec_t(1, {4, 2}));
    mk_act(3960, 0, 5);
    std::vector<int32_t> seen_atk;
    act_hooks().roll_mods = [](act_ctx_t&, atk_info_t& r, unit_t&, int32_t&) { r.atk += 5; };
    act_hooks().apply_unit = [&](do_act_t&, atk_info_t& r, const act_outcome_t& o) {
        EXPECT_EQ(o.kind, ok_unit);
        seen_atk.push_back(r.atk);
    };
    probe_t c(a, btl_order_t{3960, 0, 4, 2, 0});
    atk_info_t rec;
    rec.atk = 1;
    // The same unit in two cells of one record: handled twice, each from the untouched record.
    c.act_ctx_t::apply_all(rec, {t.pos, t.pos});
    ASSERT_EQ(seen_atk.size(), 2u);
    EXPECT_EQ(seen_atk[0], 6);
    EXPECT_EQ(seen_atk[1], 6);
    EXPECT_EQ(rec.atk, 1);
}

TEST_F(ActRunTest, OtherPlaneUnitIsNoUnitTarget)
{
    btl_scope_t b(field);
    unit_t& a = b.add(u_spec_t(0, {2, 2}));
    unit_t& t = b.add(u_spec_t(1, {4, 2}, {101}));
    mk_act(3961, 0, 5);
    int32_t units = 0;
    act_hooks().apply_unit = [&](do_act_t&, atk_info_t&, const act_outcome_t&) { ++units; };
    EXPECT_EQ(act_unit_in_cell(a, t.pos), nullptr);
    probe_t c(a, btl_order_t{3961, 0, 4, 2, 0});
    EXPECT_EQ(c.act_ctx_t::apply_at(atk_info_t{}, t.pos), 0);
    EXPECT_EQ(units, 0);
    // The actor in the same plane sees it as the unit in the cell.
    a.conds.conds[101] = cond_app_t{};
    a.conds.conds[101].id = 101;
    EXPECT_EQ(act_unit_in_cell(a, t.pos), &t);
}

TEST_F(ActRunTest, NestedContextClearsTheLastRollValues)
{
    btl_scope_t b(field);
    unit_t& a = b.add(u_spec_t(0, {2, 2}));
    mk_act(3962, 0, 1);
    act_charge_flag = 1, act_fe_bonus = 2, act_smite_bonus = 3;
    probe_t c(a, btl_order_t{3962, 0, 3, 2, 0});
    EXPECT_EQ(act_charge_flag, 0);
    EXPECT_EQ(act_fe_bonus, 0);
    EXPECT_EQ(act_smite_bonus, 0);
}

// Spell order fixture: a spell of attack kind 5 with a cool-down, an actor and a monster in reach.
struct spell_run_t {
    explicit spell_run_t(btl_scope_t& b)
        : a(b.add(u_spec_t(0, {2, 2}))), t(b.add(u_spec_t(1, {4, 2})))
    {
        act_t& s = mk_act(3970, 3, 5);
        s.flags = 0x10;
        act_hooks().apply_unit = [this](do_act_t&, atk_info_t&, const act_outcome_t&) { ++units; };
        act_hooks().follow_ups = [this](do_act_t&) { ++follow; return true; };
        act_hooks().stats_act = [this](const unit_t&, const btl_order_t&, bool used) { used_up.push_back(used); };
    }
    unit_t& a;
    unit_t& t;
    int32_t units = 0, follow = 0;
    std::vector<bool> used_up;
};

TEST_F(ActRunTest, OrderGoesThroughAndUsedUpPaysWithoutFollowUps)
{
    btl_scope_t b(field);
    spell_run_t f(b);
    hr_spl_cd = 1;  // spells cool down
    u_act_cd_init(f.a);
    EXPECT_TRUE(btl_run_order(f.a, btl_order_t{3970, 0, 4, 2, 0}));
    EXPECT_EQ(f.units, 1);
    EXPECT_EQ(f.follow, 1);
    EXPECT_EQ(f.used_up, std::vector<bool>{false});
    EXPECT_EQ(f.a.btl.cd_spl_left, 3);

    // A failure chance above any roll uses the spell up: it is paid and counted, nothing follows.
    act_hooks().arcane_fail = [](const unit_t&) { return 101; };
    u_act_cd_init(f.a);
    EXPECT_FALSE(btl_run_order(f.a, btl_order_t{3970, 0, 4, 2, 0}));
    EXPECT_EQ(f.units, 1);
    EXPECT_EQ(f.follow, 1);
    EXPECT_EQ(f.used_up, (std::vector<bool>{false, true}));
    EXPECT_EQ(f.a.btl.cd_spl_left, 3);
}

// The caster's own failure statistic, read with the seam left to the game: a chance above any roll
// uses the spell up.
TEST_F(ActRunTest, TheCastersOwnFailureChanceUsesTheSpellUp)
{
    ASSERT_FALSE(act_hooks().arcane_fail) << "the game's own road";
    btl_scope_t b(field);
    spell_run_t f(b);
    f.a.drv[drv_spl_fail] = 101;
    EXPECT_FALSE(btl_run_order(f.a, btl_order_t{3970, 0, 4, 2, 0}));
    EXPECT_EQ(f.units, 0);
    EXPECT_EQ(f.used_up, std::vector<bool>{true});
}

TEST_F(ActRunTest, SameSeedGivesTheSameLog)
{
    btl_scope_t b(field);
    spell_run_t f(b);
    act_hooks().arcane_fail = [](const unit_t&) { return 50; };
    std::vector<std::u16string> logs;
    for (int i = 0; i < 2; ++i) {
        log_reset();
        const int saved = rnd_last;
        rnd_seed(77);
        for (int k = 0; k < 4; ++k)
            btl_run_order(f.a, btl_order_t{3970, 0, 4, 2, 0});
        rnd_seed(saved);
        logs.push_back(std::u16string(adv_log.view()));
    }
    EXPECT_FALSE(logs[0].empty());
    EXPECT_EQ(logs[0], logs[1]);
}

TEST_F(ActRunTest, ArcaneFailureOnlyBelowTheChance)
{
    // The d100 roll fails the spell only when it is below the failure chance, and the log shows both.
    struct row_t {
        int32_t chance, roll;
        bool fails;
    };
    const row_t rows[] = {
        {30, 29, true}, {30, 30, false}, {30, 31, false}, {30, 1, true}, {1, 1, false},
    };
    btl_scope_t b(field);
    spell_run_t f(b);
    for (const row_t& r : rows) {
        act_hooks().arcane_fail = [&r](const unit_t&) { return r.chance; };
        do_act_t c(f.a, btl_order_t{3970, 0, 4, 2, 0});
        log_pending = u"";
        next_d100(r.roll);
        EXPECT_EQ(c.cast_fails(), r.fails) << r.roll << " against " << r.chance;
        EXPECT_EQ((c.res & ar_used_up) != 0, r.fails) << r.roll << " against " << r.chance;
        const std::string tail = " (<c=u>" + std::to_string(r.roll) + "</c> vs " + std::to_string(r.chance) + "). ";
        const std::string log = u8(log_pending);
        EXPECT_EQ(log.rfind("<c=r>", 0) == 0, r.fails) << log;  // a failure is written in red
        EXPECT_NE(log.find(tail), std::string::npos) << log;
    }
}

}  // namespace act_run_test
