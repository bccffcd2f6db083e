// Damage against a unit: the roll with its groups, resistances and reductions on a table of
// targets, the expected damage on the same rows, hit-point changes with temporary hit points,
// absorbing conditions, the globals of one damage application, and bad terms.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "base/lua_test_util.h"
#include "base/rnd.h"
#include "base/str_test_util.h"
#include "gui/log.h"
#include "rules/race.h"
#include "units/combat/u_conds.h"
#include "units/combat/u_dmg.h"
#include "units/record/u_unit.h"
#include "units/u_hooks.h"

namespace u_dmg_test {

// Type bits used below.
constexpr uint32_t t_slash = 0x2, t_fire = 0x10, t_cold = 0x20, t_sonic = 0x100;
// Damage types are single bits here, but the target figures below go by bit number: slash is 1,
// fire 4, cold 5, sonic 8 and silver 22. So res {4, 50} halves t_fire, which is 0x10.
constexpr uint32_t t_silver = 1u << 22;

// A term of a fixed amount (count 0) or of the given count, sides and bonus.
dmg_term_t fixed(int32_t bonus, uint32_t types, uint32_t flags = 0)
{
    dmg_term_t t;
    t.bonus = bonus, t.types = types, t.flags = flags;
    return t;
}
dmg_term_t dice(int32_t count, int32_t sides, int32_t bonus, uint32_t types)
{
    dmg_term_t t;
    t.count = count, t.sides = sides, t.bonus = bonus, t.types = types;
    return t;
}

// Target figures, set by name: hit points, resistances and flat reductions by type, the general
// reductions, the healing bonus, the powers known and the attack's reduction piercing.
struct tgt_t {
    // The defaults leave the unit 10 hit points short of its maximum. That gap is the most a heal
    // can be worth in the estimate, so rows that heal depend on it.
    int32_t hp_ = 20, tmp_ = 0, max_hp_ = 30;
    std::vector<std::pair<int32_t, int32_t>> res_, rd_;
    int32_t dr_ = 0, er_ = 0, be_heal_ = 0;
    std::vector<int32_t> pwrs_;
    int32_t pierce_ = 0;

    // The setters return the object itself, so a row can name just the figures it changes and
    // chain them. The trailing underscore on the fields keeps the short names free for these
    // calls.
    tgt_t& hp(int32_t v) { hp_ = v; return *this; }
    tgt_t& tmp(int32_t v) { tmp_ = v; return *this; }
    tgt_t& max_hp(int32_t v) { max_hp_ = v; return *this; }
    tgt_t& res(std::vector<std::pair<int32_t, int32_t>> v) { res_ = std::move(v); return *this; }
    tgt_t& rd(std::vector<std::pair<int32_t, int32_t>> v) { rd_ = std::move(v); return *this; }
    tgt_t& dr(int32_t v) { dr_ = v; return *this; }
    tgt_t& er(int32_t v) { er_ = v; return *this; }
    tgt_t& be_heal(int32_t v) { be_heal_ = v; return *this; }
    tgt_t& pwrs(std::vector<int32_t> v) { pwrs_ = std::move(v); return *this; }
    tgt_t& pierce(int32_t v) { pierce_ = v; return *this; }
};
tgt_t tg() { return {}; }

// Runs the damage code with its hooks emptied, so the built-in handling answers unless a test
// installs its own. The hooks are globals: they are saved first and put back at the end, or other
// tests would inherit the changes.
class UDmgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_dmg_ = u_dmg_hooks();
        saved_cond_ = u_cond_hooks();
        saved_unit_ = unit_hooks();
        unit_hooks().recalc_stand_in = [](unit_t&) {};  // the figures stay as set
        u_dmg_hooks() = {};
        u_cond_hooks() = {};
        u_cond_hooks().float_over = [this](unit_t&, const Str& text, uint32_t colour) {
            // Text and colour are joined as "text@colour", which lets a test pick out one kind of
            // float by the end of the string without knowing the wording.
            floats.push_back(u8(text) + "@" + std::to_string(colour));
        };
    }
    void TearDown() override
    {
        u_dmg_hooks() = saved_dmg_;
        u_cond_hooks() = saved_cond_;
        unit_hooks() = saved_unit_;
        // The piercing belongs to the current attack and not to a unit, so it would outlive the
        // test that set it.
        dmg_rd_pierce = 0;
        log_reset();
    }
    // Puts the figures on a unit and sets the piercing of the current attack.
    static void setup(unit_t& u, const tgt_t& t)
    {
        u.hp = t.hp_, u.tmp_hp = t.tmp_, u.drv[121] = t.max_hp_;
        // Resistances start at slot 86 and flat reductions at slot 53, both offset by bit number.
        // Reduction type 30 lands on slot 83, directly below the general reduction in 84, so a
        // higher type would overwrite the general figures.
        for (auto [type, v] : t.res_) u.drv[static_cast<size_t>(86 + type)] = v;
        for (auto [type, v] : t.rd_) u.drv[static_cast<size_t>(53 + type)] = v;
        u.drv[84] = t.dr_, u.drv[85] = t.er_, u.drv[124] = t.be_heal_;
        for (int32_t p : t.pwrs_) u.pwrs.add(p, false);
        dmg_rd_pierce = t.pierce_;
    }
    // Holds a condition on the unit directly (no start effects).
    static void hold(unit_t& u, int32_t id, int32_t value, int32_t pool = 0, int32_t dmg_tp = 0)
    {
        // The duration and the giver keep their defaults; the absorbing tests depend on value,
        // pool and damage type.
        cond_app_t a;
        a.id = id, a.value = value, a.pool = pool, a.dmg_tp = dmg_tp;
        u.conds.conds[id] = a;
    }

    std::vector<std::string> floats;  // texts floated over units

private:
    u_dmg_hooks_t saved_dmg_;
    u_cond_hooks_t saved_cond_;
    unit_hooks_t saved_unit_;
};

// Names the fields in the order in which the rows list them, so a failed comparison can be read
// against the table.
std::string show(const dmg_res_t& r)
{
    return "raw " + std::to_string(r.raw) + " apart " + std::to_string(r.apart) + " amount " +
           std::to_string(r.amount) + " absorbed " + std::to_string(r.absorbed) + " types " +
           std::to_string(r.types) + " flags " + std::to_string(r.flags);
}

// Terms of equal type are joined into a group, resistance is applied first and the flat reductions
// after it: 12 fire at 50 percent is 6, less 5 leaves 1. The other order would give 12 - 5 = 7,
// halved to 3. A reduction stops at 0 for its group.
TEST_F(UDmgTest, RollAndExpectedOverTargetFigures)
{
    const int32_t full = dmg_res_full_pct;
    const struct {
        const char* what;
        // With slash 3 and fire 4 against dr 5 and er 2, each group meets its own reduction: slash
        // is used up and fire keeps 2. The absorbed figure is 3 + 2 = 5, and the result names fire
        // alone, as a group with nothing left drops its type.
        dmg_vec_t list;
        // A resistance above 100 turns damage into healing: 10 at 200 percent becomes -10, and a
        // healing bonus of 3 makes it -13. Below 0 it adds damage, so 7 at -100 percent becomes
        // 14. Fractions are cut toward zero: 7 at 150 percent is -3.5 and counts as -3.
        tgt_t tgt;
        // Percent terms read the unit: 50 percent of current hit points counts temporary ones too,
        // (20 + 5) / 2 = 12, and a term of 100 percent also sets the full flag. The apart figure
        // is that of the last apart term, 5, not the sum 2 + 5, while the flags of all terms are
        // joined.
        dmg_res_t want;   // raw, apart, amount, absorbed, types, flags
        // Differs from the rolled amount on purpose in some rows. Terms are estimated singly, so
        // slash 3 and slash 4 each fall to 0 against dr 5, though together they roll 2. Healing
        // counts up to the missing hit points, so -13 is worth -10, and the sum is a double that
        // can pass INT32_MAX.
        double expected;  // dmg_expected of the same row
    } rows[] = {
        {"empty list", {}, {}, {}, 0.0},
        {"fire halved then cut by 5", {fixed(12, t_fire)}, tg().res({{4, 50}}).rd({{4, 5}}),
         {12, 0, 1, 5, int32_t(t_fire), 0}, 1.0},
        {"fire halved then cut, not below 0", {fixed(9, t_fire)}, tg().res({{4, 50}}).rd({{4, 5}}),
         {9, 0, 0, 4, 0, 0}, 0.0},
        {"two slash terms: one group cut once", {fixed(3, t_slash), fixed(4, t_slash)}, tg().dr(5),
         {7, 0, 2, 5, int32_t(t_slash), 0}, 0.0},
        {"slash and fire: two groups cut apart", {fixed(3, t_slash), fixed(4, t_fire)}, tg().dr(5).er(2),
         {7, 0, 2, 5, int32_t(t_fire), 0}, 2.0},
        {"heals: res 200 and the healing bonus", {fixed(10, t_slash)}, tg().res({{1, 200}}).dr(5).be_heal(3),
         {10, 0, -13, 0, int32_t(t_slash), 0}, -10.0},
        {"heals no more than missing in the estimate", {fixed(10, t_slash)}, tg().hp(27).res({{1, 200}}),
         {10, 0, -10, 0, int32_t(t_slash), 0}, -3.0},
        {"dr less piercing", {fixed(20, t_slash)}, tg().dr(10).pierce(3), {20, 0, 13, 7, int32_t(t_slash), 0}, 13.0},
        {"slash passes dr with its power", {fixed(20, t_slash)}, tg().dr(10).pwrs({200}),
         {20, 0, 20, 0, int32_t(t_slash), 0}, 20.0},
        {"pierce power does not pass slash", {fixed(20, t_slash)}, tg().dr(10).pwrs({201}),
         {20, 0, 10, 10, int32_t(t_slash), 0}, 10.0},
        {"silver overcomes its own kind only", {fixed(20, t_slash | t_silver)}, tg().rd({{22, 10}, {23, 5}}),
         {20, 0, 15, 5, int32_t(t_slash | t_silver), 0}, 15.0},
        {"the largest kind reduction counts", {fixed(20, t_slash)}, tg().rd({{22, 10}, {23, 5}}),
         {20, 0, 10, 10, int32_t(t_slash), 0}, 10.0},
        {"kind reduction less piercing", {fixed(20, t_slash)}, tg().rd({{30, 8}}).pierce(3),
         {20, 0, 15, 5, int32_t(t_slash), 0}, 15.0},
        {"silver power passes dr", {fixed(20, t_slash | t_silver)}, tg().dr(10).pwrs({198}),
         {20, 0, 20, 0, int32_t(t_slash | t_silver), 0}, 20.0},
        {"smallest resistance of the group", {fixed(8, t_slash | t_fire)}, tg().res({{1, 50}, {4, 100}}),
         {8, 0, 4, 0, int32_t(t_slash | t_fire), 0}, 4.0},
        {"resistance truncates toward zero", {fixed(7, t_fire)}, tg().res({{4, 150}}),
         {7, 0, -3, 0, int32_t(t_fire), 0}, -3.0},
        {"vulnerable doubles", {fixed(7, t_cold)}, tg().res({{5, -100}}), {7, 0, 14, 0, int32_t(t_cold), 0}, 14.0},
        {"energy resistance and type reduction", {fixed(10, t_fire)}, tg().rd({{4, 2}}).er(3),
         {10, 0, 5, 5, int32_t(t_fire), 0}, 5.0},
        {"sonic alone takes neither step", {fixed(10, t_sonic)}, tg().rd({{8, 5}}).er(3),
         {10, 0, 10, 0, int32_t(t_sonic), 0}, 10.0},
        {"fire and sonic: the smaller reduction", {fixed(10, t_fire | t_sonic)}, tg().rd({{4, 7}, {8, 2}}),
         {10, 0, 8, 2, int32_t(t_fire | t_sonic), 0}, 8.0},
        {"type reduction out of range ignored", {fixed(10, t_fire)}, tg().rd({{4, 1000000000}}),
         {10, 0, 10, 0, int32_t(t_fire), 0}, 10.0},
        {"open group: no resistance", {fixed(8, 0)}, tg().res({{1, 100}, {14, 100}}).dr(5), {8, 0, 8, 0, 0, 0}, 8.0},
        {"percent of current hit points", {dice(dmg_cnt_pct_chp, 50, 0, t_fire)}, tg().hp(20).tmp(5),
         {12, 0, 12, 0, int32_t(t_fire), 0}, 12.0},
        {"all current hit points", {dice(dmg_cnt_pct_chp, 100, 0, t_fire)}, tg().hp(20).tmp(5),
         {25, 0, 25, 0, int32_t(t_fire), full}, 25.0},
        {"percent of maximum", {dice(dmg_cnt_pct_mhp, 10, 0, t_cold)}, tg().max_hp(30), {3, 0, 3, 0, int32_t(t_cold), 0}, 3.0},
        {"all of maximum", {dice(dmg_cnt_pct_mhp, 100, 0, t_cold)}, tg().max_hp(30), {30, 0, 30, 0, int32_t(t_cold), full}, 30.0},
        {"last apart term and flag union",
         {fixed(2, t_slash, dmg_flag_apart), fixed(5, t_fire, dmg_flag_apart | 0x8), fixed(1, t_slash, 0x1)},
         {},
         {8, 5, 8, 0, int32_t(t_slash | t_fire), int32_t(dmg_flag_apart | 0x9)},
         8.0},
        {"one-sided dice: count plus bonus", {dice(3, 1, 2, t_slash)}, {}, {5, 0, 5, 0, int32_t(t_slash), 0}, 5.0},
        {"dice at least 1", {dice(2, 1, -9, t_slash)}, {}, {1, 0, 1, 0, int32_t(t_slash), 0}, 1.0},
        {"no sides: the bonus, at least 1", {dice(2, 0, 0, t_slash)}, {}, {1, 0, 1, 0, int32_t(t_slash), 0}, 1.5},
        {"unresolved weapon count", {dice(dmg_cnt_wpn, 2, 4, t_slash)}, {}, {4, 0, 4, 0, int32_t(t_slash), 0}, 1.0},
        {"huge count saturates", {dice(INT32_MAX, 6, 0, t_slash)}, {}, {INT32_MAX, 0, INT32_MAX, 0, int32_t(t_slash), 0},
         double(INT32_MAX)},
        {"huge sums saturate", {fixed(INT32_MAX, t_slash), fixed(INT32_MAX, t_fire)}, {},
         {INT32_MAX, 0, INT32_MAX, 0, int32_t(t_slash | t_fire), 0}, 2.0 * INT32_MAX},
        {"negative fixed amount heals", {fixed(-5, t_slash)}, tg().be_heal(2), {-5, 0, -7, 0, int32_t(t_slash), 0}, -7.0},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        unit_t u;
        setup(u, r.tgt);
        // Starts with 1 in all six fields, so a field that dmg_roll() adds to or leaves alone,
        // instead of setting it, shows up as a wrong figure.
        dmg_res_t got{1, 1, 1, 1, 1, 1};
        dmg_roll(got, r.list, u);
        EXPECT_EQ(got, r.want) << show(got);
        // Uses the same unit after the roll, which works because rolling reads the target and
        // changes none of its figures.
        EXPECT_DOUBLE_EQ(dmg_expected(r.list, u), r.expected);
        dmg_rd_pierce = 0;
    }
}

// The estimate is the middle of the two end results, not a true average over the dice. For 2d6
// fire only a 12 gets past the halving and the 5, so the real mean would be 1/36, yet the estimate
// is (0 + 1) / 2 = 0.5.
TEST_F(UDmgTest, ExpectedSpansTheLowestAndHighestRoll)
{
    unit_t u;
    setup(u, tg().res({{4, 50}}).rd({{4, 5}}));
    // 2d6 fire: low 2 -> 1 -> 0; high 12 -> 6 -> 1.
    EXPECT_DOUBLE_EQ(dmg_expected({dice(2, 6, 0, t_fire)}, u), 0.5);
    // Terms are estimated one by one: two 1d10 slash terms against dr 4 -> (0 + 6) x 2 / 2.
    setup(u, tg().dr(4));
    EXPECT_DOUBLE_EQ(dmg_expected({dice(1, 10, 0, t_slash), dice(1, 10, 0, t_slash)}, u), 6.0);
}

TEST_F(UDmgTest, SeededDiceAreHalvedThenReduced)
{
    // A fixed seed makes a failure repeatable, while 40 rolls cover a spread of totals. The checks
    // derive the result from the raw roll, so they hold for whatever numbers the seed gives.
    crt_srand(7);
    for (int i = 0; i < 40; ++i) {
        unit_t u;
        setup(u, tg().res({{4, 50}}).rd({{4, 5}}));
        dmg_res_t r;
        dmg_roll(r, {dice(2, 6, 0, t_fire)}, u);
        // The raw figure is the plain dice total before resistance and reduction; the formulas
        // below rely on that.
        ASSERT_GE(r.raw, 2);
        ASSERT_LE(r.raw, 12);
        // A raw 12 halves to 6 and leaves 1 with 5 absorbed; a raw 7 halves to 3, leaves 0 and has
        // 3 absorbed. Absorbed counts what the reduction really took and excludes the part lost to
        // resistance.
        EXPECT_EQ(r.amount, std::max(r.raw / 2 - 5, 0)) << r.raw;
        EXPECT_EQ(r.absorbed, std::min(r.raw / 2, 5)) << r.raw;
    }
}

TEST_F(UDmgTest, GroupsAreResolvedInAscendingTypeOrder)
{
    // Terms of one type form one group wherever they stand in the list.
    unit_t u;
    setup(u, tg().res({{4, 200}}));
    dmg_res_t a, b;
    // Fire 6 and 2 join to 8 and heal at 200 percent, slash deals 3, so the amount is 3 - 8 = -5.
    // The raw figure still sums the rolls, 11. The groups are added with their signs and the total
    // is not held at 0.
    dmg_roll(a, {fixed(6, t_fire), fixed(3, t_slash), fixed(2, t_fire)}, u);
    dmg_roll(b, {fixed(3, t_slash), fixed(2, t_fire), fixed(6, t_fire)}, u);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.amount, 3 - 8);
    EXPECT_EQ(a.raw, 11);
}

TEST_F(UDmgTest, UnresolvedCountsAreReported)
{
    unit_t u;
    setup(u, tg());
    // Must exist before the roll, since it collects the debug lines written while it is alive.
    debug_capture_t cap;
    dmg_res_t r;
    dmg_roll(r, {dice(dmg_cnt_self_sel, 0, 0, t_slash), dice(2, 0, 3, t_slash)}, u);
    // The term with an unresolved count still deals the least possible, 1, and the term without
    // sides deals its bonus of 3. An unresolved count is thus reported without stopping the
    // attack.
    EXPECT_EQ(r.amount, 1 + 3);
    EXPECT_TRUE(cap.has(u"-6"));
    // One line means that just the unresolved count was reported; the term without sides is
    // accepted quietly.
    EXPECT_EQ(cap.lines.size(), 1u);
}

TEST_F(UDmgTest, AddHpWithTemporaryHitPoints)
{
    const struct {
        int32_t hp, tmp, max, delta;
        bool use_temp;
        // The return value is the real change over both kinds of hit points, not the change asked
        // for. A loss of 40 from 20 + 5 gives -25, and a heal of 15 at 20 of 30 gives 10. From -4,
        // healing 2 returns 4, because the result -2 is lifted to 0.
        int32_t want_hp, want_tmp, want_ret;
    } rows[] = {
        {20, 5, 30, -8, true, 17, 0, -8},    // temporary ones first, the rest goes on
        {20, 5, 30, -3, true, 20, 2, -3},    // temporary ones take it all
        {20, 5, 30, -8, false, 12, 5, -8},   // temporary ones left alone
        {20, 5, 30, -40, true, 0, 0, -25},   // never below 0
        {20, 0, 30, INT32_MIN, true, 0, 0, -20},
        {20, 0, 30, 15, true, 30, 0, 10},    // capped at the maximum
        {-4, 0, 30, 2, true, 0, 0, 4},       // a result below 0 becomes 0
        {35, 0, 30, 5, true, 35, 0, 0},      // healing never lowers a unit above its maximum
        {20, 5, 30, 0, true, 20, 5, 0},
        {20, 0, 30, INT32_MAX, false, 30, 0, 10},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(::testing::Message() << r.hp << "/" << r.tmp << " by " << r.delta);
        unit_t u;
        setup(u, tg().hp(r.hp).tmp(r.tmp).max_hp(r.max));
        // The extreme deltas check the arithmetic: INT32_MIN and INT32_MAX have to be clamped
        // without overflowing on the way.
        EXPECT_EQ(u.add_hp(r.delta, r.use_temp), r.want_ret);
        EXPECT_EQ(u.hp, r.want_hp);
        EXPECT_EQ(u.tmp_hp, r.want_tmp);
    }
}

// Temporary hit points live in two places, the unit's tmp_hp and the value of condition 15, and
// both directions are tested: the condition fills the unit, and losses on the unit are written
// back to the condition.
TEST_F(UDmgTest, TemporaryHitPointsFollowCondition15)
{
    unit_t u;
    setup(u, tg().hp(20).tmp(0));
    u_temp_hp_from_cond(u);
    EXPECT_EQ(u.tmp_hp, 0);
    hold(u, 15, -4);
    u_temp_hp_from_cond(u);
    EXPECT_EQ(u.tmp_hp, 0);  // never below 0
    hold(u, 15, 6);
    u_temp_hp_from_cond(u);
    EXPECT_EQ(u.tmp_hp, 6);
    // Spending 4 of the 6 leaves 2, and the condition's value follows, so filling again from the
    // condition would not restore what was spent.
    u.add_hp(-4, true);
    EXPECT_EQ(u.conds.get(15).value, 2);
    // The 2 left are used first, which ends condition 15, and the other 3 come off the hit points:
    // 20 - 3 = 17.
    u.add_hp(-5, true);
    EXPECT_FALSE(u.conds.has(15));
    EXPECT_EQ(u.tmp_hp, 0);
    EXPECT_EQ(u.hp, 17);
}

TEST_F(UDmgTest, AbsorbingConditions)
{
    const int32_t cond = 1495;
    const struct {
        const char* what;
        int32_t amount, types;
        bool held;
        // A dmg_tp of 0 matches any type; otherwise it is a bit number, so 4 takes fire (0x10) and
        // ignores cold. The value limits what one hit may lose and the pool what the condition can
        // absorb in total; 0 means no limit for either.
        int32_t dmg_tp, value, pool;
        // The smaller of amount, value and pool is absorbed. Value 3 and pool 10 take 3 of 10
        // damage and leave a pool of 7; value 8 and pool 5 take 5, which empties the pool and ends
        // the condition. A condition that started without a pool stays at 0 and is kept.
        int32_t want_amount, want_absorbed, want_pool;
        bool want_held, want_float;
    } rows[] = {
        {"takes all without a limit", 10, int32_t(t_fire), true, 4, 0, 0, 0, 10, 0, true, true},
        {"wrong damage type", 10, int32_t(t_cold), true, 4, 0, 0, 10, 0, 0, true, false},
        {"any type, limited by value", 10, int32_t(t_cold), true, 0, 3, 0, 7, 3, 0, true, true},
        {"pool used up ends it", 10, int32_t(t_fire), true, 0, 0, 4, 6, 4, 0, false, false},
        {"value below the pool", 10, int32_t(t_fire), true, 0, 3, 10, 7, 3, 7, true, true},
        {"pool below the value", 10, int32_t(t_fire), true, 0, 8, 5, 5, 5, 0, false, false},
        {"nothing to absorb", 0, int32_t(t_fire), true, 0, 3, 10, 0, 0, 10, true, false},
        {"healing is left alone", -6, int32_t(t_fire), true, 0, 3, 10, -6, 0, 10, true, false},
        {"not held", 10, int32_t(t_fire), false, 0, 3, 0, 10, 0, 0, false, false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        floats.clear();
        unit_t u;
        setup(u, tg());
        if (r.held)
            hold(u, cond, r.value, r.pool, r.dmg_tp);
        dmg_res_t res;
        res.amount = r.amount, res.types = r.types, res.absorbed = 0;
        dmg_absorb_cond(u, res, cond);
        EXPECT_EQ(res.amount, r.want_amount);
        EXPECT_EQ(res.absorbed, r.want_absorbed);
        EXPECT_EQ(u.conds.has(cond), r.want_held);
        // The pool is read only while the condition is held: looking up a missing id gives a blank
        // entry, whose 0 would prove nothing.
        if (r.want_held) {
            EXPECT_EQ(u.conds.get(cond).pool, r.want_pool);
        }
        // Picks out the absorption's own float by its colour, because ending a used-up condition
        // can float a text of its own, which must not be counted.
        const std::string name_float = "@" + std::to_string(0xffaaaa99u);
        const auto n = std::count_if(floats.begin(), floats.end(),
                                     [&](const std::string& f) { return f.ends_with(name_float); });
        EXPECT_EQ(n, r.want_float ? 1 : 0);
    }
}

// The order decides who pays: absorbing conditions come before temporary hit points, and those
// before real ones. If temporary hit points came first, the 2 would be spent even on a hit that
// the conditions could have taken whole.
TEST_F(UDmgTest, PlainApplicationAbsorbsEnergyThenChangesHitPoints)
{
    unit_t u;
    setup(u, tg().hp(20).tmp(2));
    hold(u, 1495, 3);
    hold(u, 1494, 0, 4);
    dmg_res_t r;
    r.amount = 10, r.types = int32_t(t_fire);
    u_apply_dmg(u, r);
    // 3 by 1495, 4 by 1494's pool (which ends), 2 by temporary hit points, 1 off hit points.
    EXPECT_EQ(u.hp, 19);
    EXPECT_EQ(u.tmp_hp, 0);
    EXPECT_FALSE(u.conds.has(1494));
    // The same result object is applied again with a new type. It still says 10, as 19 - 10 = 9
    // shows, so the application leaves the caller's figures unchanged.
    r.types = int32_t(t_slash);
    u_apply_dmg(u, r);
    EXPECT_EQ(u.hp, 9);  // physical damage is not absorbed
    // Healing goes through the same maximum: 50 on 9 hit points stops at 30.
    u_heal(u, 50);
    EXPECT_EQ(u.hp, 30);
}

// What the damage application saw of the globals.
struct seen_t {
    unit_t* src;
    int32_t kind, amount;
    bool skip, bounce;
};

TEST_F(UDmgTest, EntryPointsSetAndClearTheGlobals)
{
    std::vector<seen_t> seen;
    // Reads the globals at the moment of application, since by the time an entry point returns
    // they are cleared again. It also replaces the built-in handling, so the target stays at 20
    // hit points through the six calls.
    u_dmg_hooks().apply = [&](unit_t&, const dmg_res_t& r) {
        seen.push_back({dmg_src_u, dmg_src_kind, r.amount, dmg_skip_stats, dmg_bounce_on});
    };
    unit_t src, tgt;
    setup(tgt, tg().hp(20));
    const dmg_term_t t = fixed(4, t_slash);
    dmg_res_t r;
    r.amount = 6;
    // The calls stand in the order of the table of expected sights below. A heal of 5 arrives as
    // an amount of -5 without a source, two equal terms of 4 arrive as one amount of 8, and the
    // bounce arrives with kind 3.
    u_apply_dmg_src(&src, tgt, r, 2);
    u_apply_dmg_term(tgt, t);
    u_apply_dmg_nostat(tgt, r);
    u_heal(tgt, 5);
    u_apply_dmg_by(&src, tgt, {t, t}, 7);
    EXPECT_EQ(dmg_bounce(tgt, &src, t), 1);
    // Has to stop the test on a mismatch, because the loop below uses the index into seen for the
    // expected table as well.
    ASSERT_EQ(seen.size(), 6u);
    const seen_t want[] = {
        {&src, 2, 6, false, false}, {nullptr, 0, 4, false, false}, {nullptr, 0, 6, true, false},
        {nullptr, 0, -5, false, false}, {&src, 7, 8, false, false}, {&src, 3, 4, false, true},
    };
    for (size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(seen[i].src, want[i].src);
        EXPECT_EQ(seen[i].kind, want[i].kind);
        EXPECT_EQ(seen[i].amount, want[i].amount);
        EXPECT_EQ(seen[i].skip, want[i].skip);
        EXPECT_EQ(seen[i].bounce, want[i].bounce);
    }
    EXPECT_EQ(dmg_src_u, nullptr);
    EXPECT_EQ(dmg_src_kind, 0);
    EXPECT_FALSE(dmg_skip_stats);
    EXPECT_FALSE(dmg_bounce_on);

    // A bounce is logged before the damage; a fallen target takes none.
    EXPECT_NE(u8(log_buf()).find(": "), std::string::npos);
    // At 0 hit points the bounce returns 0 and does not reach the hook, so the count of six seen
    // applications stays.
    tgt.hp = 0;
    EXPECT_EQ(dmg_bounce(tgt, &src, t), 0);
    EXPECT_EQ(seen.size(), 6u);
}

// The globals must be cleared while the exception passes through, not by a statement after the
// call. Otherwise dmg_src_u would keep pointing at a unit that is gone, and the next damage would
// be credited to it.
TEST_F(UDmgTest, GlobalsAreClearedWhenTheApplicationThrows)
{
    u_dmg_hooks().apply = [](unit_t&, const dmg_res_t&) { throw std::runtime_error("battle rules"); };
    unit_t src, tgt;
    setup(tgt, tg().hp(20));
    EXPECT_THROW(dmg_bounce(tgt, &src, fixed(1, t_slash)), std::runtime_error);
    // The bounce sets source, kind and bounce flag; this second call covers the remaining global,
    // the one that skips the statistics.
    EXPECT_THROW(u_apply_dmg_nostat(tgt, dmg_res_t{}), std::runtime_error);
    EXPECT_EQ(dmg_src_u, nullptr);
    EXPECT_EQ(dmg_src_kind, 0);
    EXPECT_FALSE(dmg_skip_stats);
    EXPECT_FALSE(dmg_bounce_on);
}

// Both helpers change the number in place, cut toward zero and keep a nonzero number from becoming
// 0: 1 halved stays 1, and -3 at 10 percent becomes -1. Even 0 percent of 7 leaves 1. Zero stays
// zero, and 300 percent of INT32_MAX stops at INT32_MAX.
TEST(UDmgHalves, HalfKeep1AndPctKeepSign)
{
    const struct {
        int32_t v, half;
    } halves[] = {{0, 0}, {1, 1}, {-1, -1}, {3, 1}, {-3, -1}, {10, 5}, {-11, -5}, {INT32_MIN, INT32_MIN / 2}};
    for (const auto& h : halves) {
        int32_t v = h.v;
        half_keep1(v);
        EXPECT_EQ(v, h.half) << h.v;
    }
    const struct {
        int32_t v, pct, want;
    } pcts[] = {{0, 50, 0}, {10, 50, 5}, {1, 50, 1}, {-1, 50, -1}, {-3, 10, -1}, {7, 0, 1}, {7, 200, 14}, {INT32_MAX, 300, INT32_MAX}};
    for (const auto& p : pcts) {
        int32_t v = p.v;
        pct_keep_sign(v, p.pct);
        EXPECT_EQ(v, p.want) << p.v << " at " << p.pct;
    }
}

class UDmgKindTest : public LuaTest {
protected:
    void SetUp() override
    {
        // The Lua state has to be up before the race table is written and loaded; TearDown goes
        // the other way, dropping the races before the state.
        LuaTest::SetUp();
        races_reset();
        // Flag 2 marks the living, 4 the undead and 8 constructs. Race 5 carries 2 and 4 together,
        // so the test can show which one takes precedence, and race 4 carries none.
        ASSERT_TRUE(run("races = { [1] = { k = 'l', flags = 2 }, [2] = { k = 'u', flags = 4 },"
                        " [3] = { k = 'c', flags = 8 }, [4] = { k = 'o', flags = 0 },"
                        " [5] = { k = 'lu', flags = 6 } }"));
        load_races();
    }
    void TearDown() override
    {
        races_reset();
        LuaTest::TearDown();
    }
};

// The figures are percent resistances: 200 turns the energy into healing, 100 cancels it and 0
// lets it through in full. A living unit therefore gets 200 against positive and 0 against
// negative energy, and an undead one the reverse.
TEST_F(UDmgKindTest, EnergyKindResistances)
{
    const struct {
        int32_t race, rpr, pe, ne;
    } rows[] = {
        {1, 100, 200, 0},    // living: healed by positive energy
        {2, 100, 0, 200},    // undead: healed by negative energy
        {3, 200, 100, 100},  // construct: repaired
        {4, 100, 100, 100},  // neither
        {5, 100, 200, 0},    // living wins over undead
    };
    for (const auto& r : rows) {
        unit_t u;
        u.race = r.race;
        u.drv[8] = 10;
        const uint32_t f = u_energy_kind_res(u);
        // The call both returns the creature's flags and writes resistances 11 to 13 into the
        // unit, which are read back from slots 97 to 99.
        EXPECT_EQ(f, u.creature_flags()) << r.race;
        EXPECT_EQ(u.drv[86 + 11], r.rpr) << r.race;
        EXPECT_EQ(u.drv[86 + 12], r.pe) << r.race;
        EXPECT_EQ(u.drv[86 + 13], r.ne) << r.race;
    }
}

}  // namespace u_dmg_test
