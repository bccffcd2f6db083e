#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/rnd.h"
#include "base/snippet.h"
#include "base/str_test_util.h"
#include "battle/resolve/btl_roll.h"
#include "battle/roll_seed.h"
#include "gui/log.h"
#include "rules/pwr.h"
#include "support/bundled_rules_test.h"
#include "units/combat/u_atk_record.h"
#include "units/record/u_unit.h"
#include "units/stats/u_stat_q.h"

namespace btl_roll_test {

// Rolls against the bundled English texts, with the log switched on and a generator seeded so
// that the dice come out as each case needs.
class BtlRoll : public BundledRulesTest {
protected:
    void SetUp() override
    {
        BundledRulesTest::SetUp();
        saved_rd20 = rd20;
        saved_on = log_on;
        saved_pending = log_pending;
        rd20 = 4;
        log_on = true;
        log_pending = u"";
        roll_words_reset();
    }
    void TearDown() override
    {
        roll_words_reset();
        log_pending = saved_pending;
        log_on = saved_on;
        rd20 = saved_rd20;
        last_roll = 0;
        last_margin = 0;
        crt_srand(1);
        BundledRulesTest::TearDown();
    }

private:
    int saved_rd20 = 0;
    bool saved_on = false;
    Str saved_pending;
};

TEST(BtlChance, PercentFormulas)
{
    const auto hit = [](int64_t b, int64_t v) { return hit_pct(int32_t(b), int32_t(v)); };
    const struct {
        const char* what;
        int32_t (*fn)(int64_t, int64_t);
        int32_t b, v, want;
    } rows[] = {
        {"hit: a 20 always hits", hit, 5, 26, 5},
        {"hit: a 1 always misses", hit, 5, 6, 95},
        {"hit: middle", hit, 5, 16, 50},
        {"hit: just in reach of a 20", hit, 5, 25, 5},
        {"hit: no roll", hit, 1000000000, 5, 100},
        {"hit: nothing to beat", hit, -3, -1000000000, 100},
        {"hit: cannot succeed still gets a 20", hit, 5, 1000000000, 5},
        {"check: out of reach", chk_pct, 5, 26, 0},
        {"check: only a 20", chk_pct, 5, 25, 5},
        {"check: a 1 does it", chk_pct, 5, 6, 100},
        {"check: middle", chk_pct, 5, 16, 50},
        {"check: extreme bonus", chk_pct, 2147483647, -2147483647 - 1, 100},
        {"check: extreme value", chk_pct, -2147483647 - 1, 2147483647, 0},
    };
    for (const auto& r : rows)
        EXPECT_EQ(r.fn(r.b, r.v), r.want) << r.what;
    // Saving-throw kinds: the target rolls its save bonus against the difficulty.
    for (int32_t k : {2, 3, 4})
        EXPECT_EQ(hit_chance(k, 15, 4), 50) << k;
    EXPECT_EQ(hit_chance(4, 25, 4), 95);
    EXPECT_EQ(hit_chance(4, 5, 4), 5);
    EXPECT_EQ(hit_chance(1, 5, 16), 50);
    EXPECT_EQ(hit_chance(5, 5, 26), 5);
    EXPECT_EQ(hit_chance(3, 1000000000, 4), 100);
    EXPECT_EQ(hit_chance(3, 15, -1000000000), 100);
    // Aid another and critical threats.
    EXPECT_EQ(aid_dc(12), 10);
    EXPECT_EQ(aid_dc(15), 10);
    EXPECT_EQ(aid_dc(16), 11);
    EXPECT_EQ(aid_dc(20), 15);
    EXPECT_EQ(aid_dc(-2147483647 - 1), 10);
    const struct {
        int32_t t, n, cb, v;
        bool want;
    } threat[] = {
        {2, 19, 5, 15, true},   {2, 18, 5, 15, false},        {2, 19, 5, 30, false},
        {2, 20, 5, 30, true},   {0, 20, 5, 1, false},         {1, 19, 5, 1, false},
        {2, 19, 1000000000, 1000, true}, {3, 18, 0, -1000000000, true}, {-1, 20, 5, 1, false},
    };
    for (const auto& r : threat)
        EXPECT_EQ(crit_threat(r.t, r.n, r.cb, r.v), r.want) << r.t << " " << r.n << " " << r.cb << " " << r.v;
}

TEST_F(BtlRoll, D20CheckShiftAutomaticResultsAndText)
{
    int32_t n = 0;
    // A shift of +3 turns 19 into 20: it counts as a natural 20.
    next_d20({19});
    EXPECT_TRUE(roll_d20_chk(0, 30, n, 3, 0));
    EXPECT_EQ(n, 20);
    EXPECT_EQ(take_log(), "hit (<c=o b>20</c> + 0 vs 30). ");
    // Flag 0x100: no automatic success, no marked 20.
    next_d20({19});
    EXPECT_FALSE(roll_d20_chk(0, 30, n, 3, 0x100));
    EXPECT_EQ(take_log(), "<c=a>miss</c> (<c=u>20</c> + 0 vs 30). ");
    // A natural 1 fails whatever the bonus; a shift below 1 stays 1.
    next_d20({3});
    EXPECT_FALSE(roll_d20_chk(100, 5, n, -5, 0));
    EXPECT_EQ(n, 1);
    EXPECT_EQ(take_log(), "<c=a>miss</c> (<c=r b>1</c> + 100 vs 5). ");
    next_d20({12});
    EXPECT_TRUE(roll_d20_chk(-2, 10, n, 0, 0x40));
    EXPECT_EQ(take_log(), "succeeded (<c=u>12</c> - 2 vs 10). ");
    next_d20({11});
    EXPECT_FALSE(roll_d20_chk(-2, 10, n, 0, 0x40));
    EXPECT_EQ(take_log(), "<c=a>failed</c> (<c=u>11</c> - 2 vs 10). ");
}

// Callers that build their own line (a trap's attack and save) get the roll's text, not a log entry;
// whatever was pending before stays.
TEST_F(BtlRoll, RollsIntoTextLeaveThePendingLog)
{
    log_pending = u"before ";
    Str out;
    next_d20({12});
    EXPECT_TRUE(atk_roll_text(5, 16, out));
    EXPECT_EQ(u8(out), "hit (<c=u>12</c> + 5 vs 16).");
    EXPECT_EQ(take_log(), "before ");
    out = Str();
    next_d20({20});
    EXPECT_TRUE(atk_roll_text(-50, 16, out)) << "a natural 20 hits";
    out = Str();
    next_d20({1});
    EXPECT_FALSE(atk_roll_text(50, 16, out)) << "a natural 1 misses";
    out = Str();
    next_d20({9});
    EXPECT_FALSE(save_roll_text(2, 12, out));
    EXPECT_EQ(u8(out), "<c=a>failed</c> (<c=u>9</c> + 2 vs 12).");
    out = Str();
    next_d20({20});
    EXPECT_TRUE(save_roll_text(-40, 12, out)) << "a natural 20 saves";
    EXPECT_EQ(take_log(), "");
}

TEST_F(BtlRoll, SavesAndOpposedRolls)
{
    // Cannot succeed, or nothing to add: no roll, no line.
    EXPECT_FALSE(roll_d20_save(50, 1000000000));
    EXPECT_FALSE(roll_d20_save(-1000000000, 5));
    EXPECT_EQ(take_log(), "");
    next_d20({20});
    EXPECT_TRUE(roll_d20_save(0, 30));
    EXPECT_EQ(take_log(), "succeeded (<c=o b>20</c> + 0 vs 30). ");
    next_d20({1});
    EXPECT_FALSE(roll_d20_save(40, 5));
    EXPECT_EQ(take_log(), "<c=a>failed</c> (<c=r b>1</c> + 40 vs 5). ");
    // Ties go to the roller; the opposing roll is written unmarked.
    int32_t n = 0;
    roll_res_t r;
    next_d20({10, 12});
    EXPECT_TRUE(opposed_roll(5, 3, n, r, 0));
    EXPECT_EQ(r.opp, 12);
    EXPECT_EQ(take_log(), "succeeded (<c=u>10</c> + 5 vs <c=u>12</c> + 3). ");
    next_d20({20, 1});
    EXPECT_FALSE(opposed_roll(-10, 20, n, r, 0));
    EXPECT_EQ(take_log(), "<c=a>failed</c> (<c=u>20</c> - 10 vs <c=u>1</c> + 20). ");
}

TEST_F(BtlRoll, AttackRollsAndCriticalHits)
{
    roll_res_t r;
    // Threat range 2: a 19 that hits threatens; the confirmation has no automatic success.
    next_d20({19, 10});
    atk_roll(r, 5, 5, 15, 0x8, 2, 0);
    EXPECT_EQ(r.flags, rr_hit | rr_by5 | rr_crit);
    EXPECT_EQ(r.nat, 19);
    EXPECT_EQ(take_log(), "hit (<c=u>19</c> + 5 vs 15). Confirming the critical hit: "
                          "<c=r>Critical hit!</c> (<c=u>10</c> + 5 vs 15). ");
    next_d20({19, 9});
    atk_roll(r, 5, 5, 15, 0x8, 2, 0);
    EXPECT_EQ(r.flags, rr_hit | rr_by5);
    EXPECT_EQ(take_log(), "hit (<c=u>19</c> + 5 vs 15). Confirming the critical hit: "
                          "<c=a>failed</c> (<c=u>9</c> + 5 vs 15). ");
    // An 18 is outside range 2: no confirmation roll is made.
    next_d20({18});
    atk_roll(r, 5, 5, 15, 0x8, 2, 0);
    EXPECT_EQ(r.flags, rr_hit | rr_by5);
    EXPECT_EQ(take_log(), "hit (<c=u>18</c> + 5 vs 15). ");
    // Without flag 0x8 a 20 is no critical hit; a hit by less than 5 has no 0x10.
    next_d20({20});
    atk_roll(r, 0, 0, 17, 0, 2, 0);
    EXPECT_EQ(r.flags, rr_hit);
    take_log();
    // A miss: flags 0, or 5 with flag 0x4; the record keeps its figures.
    next_d20({4});
    atk_roll(r, 2, 2, 15, 0x4, 2, 0);
    EXPECT_EQ(r.flags, 5);
    EXPECT_EQ(r.bns, 2);
    EXPECT_EQ(r.val, 15);
    EXPECT_EQ(r.nat, 4);
    next_d20({4});
    atk_roll(r, 2, 2, 15, 0, 2, 0);
    EXPECT_EQ(r.flags, 0);
    take_log();
    // No roll needed: automatic, a die drawn without a line.
    next_d20({7});
    atk_roll(r, 1000000000, 0, 15, 0x8, 0, 0);
    EXPECT_EQ(r.flags, rr_auto | rr_hit | rr_by5);
    EXPECT_EQ(r.nat, 7);
    EXPECT_EQ(take_log(), "");
    // Opposed: the opposing die counts against the margin.
    next_d20({10, 3});
    atk_roll(r, 4, 4, 2, 0x20, 0, 0);
    EXPECT_EQ(r.opp, 3);
    EXPECT_EQ(r.flags, rr_hit | rr_by5);
    EXPECT_EQ(take_log(), "succeeded (<c=u>10</c> + 4 vs <c=u>3</c> + 2). ");
}

TEST_F(BtlRoll, ChecksWithTextsAndMargins)
{
    // Checks have no automatic success: a 20 short of the difficulty fails.
    EXPECT_FALSE(chk_log(S("Climb"), 20, 0, 25));
    EXPECT_EQ(last_roll, 20);
    EXPECT_EQ(last_margin, -5);
    EXPECT_EQ(take_log(), "Climb check: <c=a>failed</c> (<c=u>20</c> + 0 vs 25)");
    Str out;
    EXPECT_TRUE(chk_text(S("Climb"), 1, 14, 15, out));
    EXPECT_EQ(last_margin, 0);
    EXPECT_EQ(u8(out), "Climb check: succeeded (<c=u>1</c> + 14 vs 15)");
    out = u"";
    EXPECT_TRUE(u_chk_text(S("Ann"), S("Spot"), 8, 4, 12, out));
    EXPECT_EQ(u8(out), "Ann, Spot: succeeded (<c=u>8</c> + 4 vs 12)");
    out = u"";
    EXPECT_TRUE(take_chk(10, S("Swim"), 5, 15, out));
    EXPECT_EQ(u8(out), "Swim (taking 10) check: succeeded (<c=u>10</c> + 5 vs 15)");
    out = u"";
    EXPECT_FALSE(take_chk(20, S("Swim"), 5, 26, out));
    EXPECT_EQ(last_margin, -1);
    EXPECT_EQ(u8(out), "Swim (taking 20) check: <c=a>failed</c> (<c=u>20</c> + 5 vs 26)");
    out = u"";
    EXPECT_TRUE(u_take20_chk(S("Ann"), S("Search"), 0, 20, out));
    EXPECT_EQ(u8(out), "Ann, Search (taking 20): succeeded (<c=u>20</c> + 0 vs 20)");
    // Aid another: difficulty 10 until 15, the bonus text on success.
    out = u"";
    next_d20({8});
    EXPECT_TRUE(aid_chk(S("Bo"), 2, 12, out));
    EXPECT_EQ(last_roll, 8);
    EXPECT_EQ(last_margin, 0);
    EXPECT_EQ(u8(out), "Bo tries to help: succeeded (<c=u>8</c> + 2 vs 10) <c=tg>+2 to the check</c>");
    out = u"";
    next_d20({8});
    EXPECT_FALSE(aid_chk(S("Bo"), 2, 20, out));
    EXPECT_EQ(last_margin, -5);
    EXPECT_EQ(u8(out), "Bo tries to help: <c=a>failed</c> (<c=u>8</c> + 2 vs 15)");
    // Bare d20 rolls and totals.
    next_d20({11});
    EXPECT_TRUE(named_d20_vs_log(S("Trap"), 11));
    EXPECT_EQ(take_log(), " Trap: hit (<c=u>11</c> vs 11). ");
    next_d20({10});
    EXPECT_FALSE(d20_vs_log(11));
    EXPECT_EQ(take_log(), "<c=a>miss</c> (<c=u>10</c> vs 11). ");
    next_d20({7});
    EXPECT_EQ(total_roll_log(S("Spot"), S("Ann"), -2), 5);
    EXPECT_EQ(last_roll, 7);
    EXPECT_EQ(take_log(), "Ann: Spot check: 5 (<c=u>7</c> - 2). ");
}

TEST_F(BtlRoll, LabelsAndAttackTexts)
{
    chk_label_log(S("Spot"));
    roll_label_log(S("Ann"), true);
    roll_label_log(S("Bo"), false);
    save_label_log(4);
    EXPECT_EQ(take_log(), "Spot check:  Ann roll: Bo roll: Will save");
    EXPECT_EQ(u8(atk_vs_text(1, 1)), "Melee attack <c=taw>vs</c> Armour Class");
    EXPECT_EQ(u8(atk_vs_text(4, 4)), "Ranged touch <c=taw>vs</c> Will");
    EXPECT_EQ(u8(atk_vs_text(3, -15)), "Melee touch <c=taw>vs</c> DC 15");
    EXPECT_EQ(u8(atk_vs_text(3, 12)), "Melee touch <c=taw>vs</c> DC -12");
    EXPECT_EQ(u8(atk_vs_text(1, 0)), "Melee attack (true hit)");
    // Roll words follow the flags; reset rebuilds them.
    EXPECT_EQ(u8(roll_word(true, 0)), "hit");
    EXPECT_EQ(u8(roll_word(false, 0)), "<c=a>miss</c>");
    EXPECT_EQ(u8(roll_word(true, 0x40)), "succeeded");
    EXPECT_EQ(u8(roll_word(true, 0x200)), "<c=r>Critical hit! </c>");
    EXPECT_EQ(u8(roll_word(false, 0x200)), "<c=a>failed</c>");
    roll_words_reset();
    EXPECT_EQ(u8(roll_word(true, 0x40 | 0x200)), "succeeded");
    // Extreme bonuses are written whole.
    Str side;
    roll_side_text(side, -2147483647 - 1, 5, 0);
    EXPECT_EQ(u8(side), "<c=u>5</c> - 2147483648");
}

TEST_F(BtlRoll, PreliminaryRoll)
{
    act_t& touch = static_cast<act_t&>(*pwr_new(950, true));
    touch.pre_vs = 8, touch.rng = 1, touch.atk = 5;
    act_t& plain = static_cast<act_t&>(*pwr_new(951, true));
    plain.pre_vs = 0;
    act_t& fort = static_cast<act_t&>(*pwr_new(952, true));
    fort.pre_vs = 2;
    unit_t actor, tgt;
    atk_info_t rec;
    rec.atk = 7;
    rec.mod_sum = 2;
    pre_roll_t p;
    EXPECT_FALSE(pre_roll(p, plain, rec, actor, tgt));
    ASSERT_TRUE(pre_roll(p, fort, rec, actor, tgt));
    EXPECT_EQ(p.bns, 7);
    EXPECT_EQ(p.kind, 2);
    EXPECT_EQ(p.val, tgt.def(2));
    // A spell's touch attack adds the general attack modifier; power 1211 takes the target's
    // dexterity part off its touch defence, a negative part never raises it.
    actor.drv[drv_atk_mod] = 3;
    ASSERT_TRUE(pre_roll(p, touch, rec, actor, tgt));
    EXPECT_EQ(p.bns, actor.atk_val(3, nullptr) + 2 + 3);
    EXPECT_EQ(p.val, tgt.def(8));
    EXPECT_EQ(u8(p.name), "Melee touch");
    rec.stagger_blow = 1;
    tgt.drv[drv_ac_dex] = 4;
    ASSERT_TRUE(pre_roll(p, touch, rec, actor, tgt));
    EXPECT_EQ(p.val, tgt.def(8) - 4);
    tgt.drv[drv_ac_dex] = -4;
    ASSERT_TRUE(pre_roll(p, touch, rec, actor, tgt));
    EXPECT_EQ(p.val, tgt.def(8));
    touch.atk = 1;
    ASSERT_TRUE(pre_roll(p, touch, rec, actor, tgt));
    EXPECT_EQ(p.bns, actor.atk_val(3, nullptr) + 2);
}

TEST_F(BtlRoll, PercentRollsAndSavingThrows)
{
    EXPECT_FALSE(roll_pct(0, S("Confused"), S("<c=r>failed</c>"), S("succeeded")));
    EXPECT_FALSE(roll_vs_pct(-5, S("knocked down"), S("stands")));
    EXPECT_EQ(take_log(), "");
    next_d100(50);
    EXPECT_TRUE(roll_pct(50, S("Confused"), S("<c=r>failed</c>"), S("succeeded")));
    EXPECT_EQ(take_log(), " Confused roll: <c=r>failed</c> (<c=u>50</c> vs 50). ");
    next_d100(51);
    EXPECT_FALSE(roll_pct(50, S("Confused"), S("<c=r>failed</c>"), S("succeeded")));
    EXPECT_EQ(take_log(), " Confused roll: succeeded (<c=u>51</c> vs 50). ");
    next_d100(70);
    EXPECT_TRUE(roll_vs_pct(30, S("knocked down"), S("stands")));
    EXPECT_EQ(take_log(), "knocked down (<c=u>70</c> vs 70). ");
    next_d100(69);
    EXPECT_FALSE(roll_vs_pct(30, S("knocked down"), S("stands")));
    EXPECT_EQ(take_log(), "stands (<c=u>69</c> vs 70). ");
    // Saving throws: label, the defence's save name, then the roll.
    next_d20({12});
    EXPECT_TRUE(save_roll_kind(4, 3, 15, S("Sleep")));
    EXPECT_EQ(take_log(), "Sleep: Will save: succeeded (<c=u>12</c> + 3 vs 15). ");
    unit_t u;
    u.drv[46] = 6;  // Will
    next_d20({5});
    EXPECT_FALSE(u_save_throw(u, 4, 12, S("")));
    EXPECT_EQ(take_log(), "Will save: <c=a>failed</c> (<c=u>5</c> + 6 vs 12). ");
    // A negative kind is a fixed value.
    next_d20({2});
    EXPECT_TRUE(u_save_throw(u, -9, 11, S("Hold")));
    next_d20({2});
    EXPECT_FALSE(u_save_throw(u, -8, 11, S("Hold")));
}

}  // namespace btl_roll_test
