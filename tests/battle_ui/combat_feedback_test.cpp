// Battle feedback: when texts float, the exact log lines, the percent rolls at their edges, the
// saves that cannot be made, the checks without automatic results and the into-view notice.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/ani.h"
#include "base/rnd.h"
#include "base/snippet.h"
#include "base/str_test_util.h"
#include "battle/orders/btl_act_ctx.h"
#include "battle/resolve/btl_dmg.h"
#include "battle/loop/btl_hooks.h"
#include "battle/loop/btl_loop.h"
#include "battle/field/btl_move.h"
#include "battle/resolve/btl_itm_eff.h"
#include "battle/resolve/btl_roll.h"
#include "battle/btl_test_util.h"
#include "battle/roll_seed.h"
#include "battle_ui/btl_ani.h"
#include "battle_ui/btl_ani_fixture.h"
#include "battle_ui/combat_feedback.h"
#include "battle_ui/btl_opts.h"
#include "battle_ui/btl_orders.h"
#include "gui/log.h"
#include "items/ie.h"
#include "items/itm2.h"
#include "rules/race.h"
#include "support/bundled_rules_test.h"
#include "units/combat/u_conds.h"
#include "units/powers/u_pwr_q.h"
#include "units/stats/u_stat_q.h"
#include "units/u_hooks.h"

namespace combat_feedback_test {

// A small battle with the bundled English texts, a view of 32-pixel cells over the whole map and
// a generator seeded for each roll.
class BtlFb : public BtlAniFixture {
protected:
    void SetUp() override
    {
        BtlAniFixture::SetUp();
        saved_pending = log_pending;
        log_pending = u"";
        roll_words_reset();
        u->name = u"Mira";
        btl_ani().add_text = [this](const Str& t, pt_t pt, uint32_t colour, int32_t flags) {
            floats.push_back({u8(t), pt, colour, flags});
        };
    }
    void TearDown() override
    {
        log_pending = saved_pending;
        roll_words_reset();
        crt_srand(1);
        BtlAniFixture::TearDown();
    }
    // A floating text as handed to the animations.
    struct float_t {
        std::string text;
        pt_t pt;
        uint32_t colour = 0;
        int32_t flags = 0;
    };
    // The floating text made last ("" when none).
    std::string last_float(uint32_t* colour = nullptr) const
    {
        if (floats.empty())
            return "";
        if (colour)
            *colour = floats.back().colour;
        return floats.back().text;
    }
    std::vector<float_t> floats;

private:
    Str saved_pending;
};

// "logging" is the log's own switch, which the round loop turns off while an unseen unit acts.
TEST_F(BtlFb, FloatsOnlyWhenEveryConditionHolds)
{
    struct row_t {
        bool text_opt, logging, over, in_view, seen;
        bool floats;
    };
    const row_t rows[] = {
        {true, true, false, true, true, true},   {false, true, false, true, true, false},
        {true, false, false, true, true, false}, {true, true, true, true, true, false},
        {true, true, false, false, true, false}, {true, true, false, true, false, false},
    };
    for (const row_t& r : rows) {
        floats.clear();
        bf_ani_text = r.text_opt;
        log_enable(r.logging);
        btl_st().result = r.over ? 1 : 0;
        hidden = r.seen ? pt_t{-9, -9} : u->pos;
        btl_ani().cell_rect = [&](pt_t c, rect_t& out) {
            out = {c.x * 32, c.y * 32, 32, 32};
            return r.in_view;
        };
        btl_float_txt(S("Ouch"), *u, fb_red, 22);
        EXPECT_EQ(floats.size(), r.floats ? 1u : 0u) << r.text_opt << r.logging << r.over << r.in_view << r.seen;
    }
    // Placed at the top centre of the unit's cell.
    btl_st().result = 0;
    bf_ani_text = true;
    log_enable(true);
    hidden = {-9, -9};
    btl_float_txt(S("Ouch"), *u, fb_red, 22);
    ASSERT_EQ(floats.size(), 1u);
    EXPECT_EQ(floats.back().pt, (pt_t{48, 32}));
    EXPECT_EQ(floats.back().flags, 22);
    EXPECT_EQ(floats.back().text, "Ouch");
}

TEST_F(BtlFb, LogLinesAreWrittenWithoutFloats)
{
    bf_ani_text = false;
    btl_msg_u(S("Stop"), *u, fb_red, fb_sp_before | fb_sp_after);
    EXPECT_TRUE(floats.empty());
    EXPECT_EQ(take_log(), " <c=#ffee3366>Stop! </c> ");
    btl_log_line(S("Go"), fb_green, 0);
    EXPECT_EQ(take_log(), "<c=#ff66ee99>Go! </c>");
    // The default colour writes plain text; any other colour wraps the line with its full stop.
    btl_msg_u_dot(S("x"), S("Mira waits"), *u, fb_white, 22);
    EXPECT_EQ(take_log(), "Mira waits. ");
    btl_msg_u_dot(S("x"), S("Mira trips"), *u, fb_grey, 22);
    EXPECT_EQ(take_log(), "<c=#ff808080>Mira trips. </c>");
    // Logging off discards.
    log_enable(false);
    btl_log_add(S("lost"));
    EXPECT_EQ(take_log(), "");
    EXPECT_FALSE(btl_log_is_on());
}

TEST_F(BtlFb, PercentRollsAtTheirEdges)
{
    // Chance 0: no roll, no text.
    crt_srand(7);
    const int next = crt_rand();
    crt_srand(7);
    EXPECT_FALSE(roll_pct(0, S("Blur"), S("missed"), S("hit")));
    EXPECT_EQ(crt_rand(), next);
    EXPECT_EQ(take_log(), "");
    // Chance 1 succeeds on 1 only; chance 100 on every roll.
    struct row_t {
        int chance, r;
        bool ok;
    };
    for (const row_t& c : {row_t{1, 1, true}, row_t{1, 2, false}, row_t{100, 100, true}, row_t{100, 1, true}}) {
        next_d100(c.r);
        EXPECT_EQ(roll_pct(c.chance, Str(), S("missed"), S("hit")), c.ok);
        EXPECT_EQ(take_log(), std::string(c.ok ? "missed" : "hit") + " (<c=u>" + std::to_string(c.r) + "</c> vs " +
                                  std::to_string(c.chance) + "). ");
    }
    // Avoiding: chance 1 needs 99 or 100, chance 100 always.
    for (const row_t& c : {row_t{1, 99, true}, row_t{1, 98, false}, row_t{100, 1, true}}) {
        next_d100(c.r);
        EXPECT_EQ(roll_vs_pct(c.chance, S("dodged"), S("caught")), c.ok);
        EXPECT_EQ(take_log(), std::string(c.ok ? "dodged" : "caught") + " (<c=u>" + std::to_string(c.r) + "</c> vs " +
                                  std::to_string(100 - c.chance) + "). ");
    }
    EXPECT_FALSE(roll_vs_pct(0, S("dodged"), S("caught")));
    EXPECT_EQ(take_log(), "");
}

TEST_F(BtlFb, RollsAreLabelledAndPunctuatedInTheLanguage)
{
    // A labelled percent roll: " <label> roll: ", the result and the full stop.
    next_d100(20);
    EXPECT_TRUE(roll_pct(20, S("Blur"), S("missed"), S("hit")));
    EXPECT_EQ(take_log(), " Blur roll: missed (<c=u>20</c> vs 20). ");
    // French punctuation puts a blank before the colon; every roll log follows it.
    const Str col = pm_col, dot = pm_dot;
    pm_col = u" : ";
    pm_dot = u" . ";
    next_d100(21);
    const bool pct = roll_pct(20, S("Flou"), S("rat\u00e9"), S("touch\u00e9"));
    const std::string pct_log = take_log();
    next_d100(70);
    const bool avoid = roll_vs_pct(30, S("esquiv\u00e9"), S("pris"));
    const std::string avoid_log = take_log();
    next_d20({12});
    const bool save = save_roll_kind(4, 3, 15, S("Sommeil"));
    const std::string save_log = take_log();
    pm_col = col;
    pm_dot = dot;
    EXPECT_FALSE(pct);
    EXPECT_EQ(pct_log, " Flou roll : touch\u00e9 (<c=u>21</c> vs 20) . ");
    EXPECT_TRUE(avoid);
    EXPECT_EQ(avoid_log, "esquiv\u00e9 (<c=u>70</c> vs 70) . ");
    EXPECT_TRUE(save);
    EXPECT_EQ(save_log, "Sommeil : Will save : succeeded (<c=u>12</c> + 3 vs 15) . ");
}

TEST_F(BtlFb, SavesThatCannotBeMadeWriteNothing)
{
    next_d20({20});
    EXPECT_FALSE(save_throw(4, 30, roll_none, S("Sleep")));
    EXPECT_FALSE(save_throw(4, roll_auto, 10, S("Sleep")));
    EXPECT_FALSE(u_save_throw(*u, 4, roll_none, S("Sleep")));
    EXPECT_EQ(take_log(), "");
    // A natural 20 saves against any possible difficulty.
    next_d20({20});
    EXPECT_TRUE(save_throw(4, 0, 40, S("Sleep")));
    EXPECT_EQ(take_log(), "Sleep: Will save: succeeded (<c=o b>20</c> + 0 vs 40). ");
}

TEST_F(BtlFb, ConditionSaveNamesItsSourceAndAddsTheBonus)
{
    const Str pwr_name = pwr_by_id(3).n;
    next_d20({10});
    // 10 + defence + 2 against 12: the bonus makes the difference.
    const int32_t def = u->def(2);
    EXPECT_TRUE(cond_save_throw(*u, 2, 12 + def, 2, 3));
    const std::string log = take_log();
    EXPECT_EQ(log.rfind(u8(pwr_name) + ": Fortitude save: succeeded (<c=u>10</c>", 0), 0u) << log;
    next_d20({10});
    EXPECT_FALSE(cond_save_throw(*u, 2, 13 + def, 2, 0));
    EXPECT_EQ(take_log().rfind("Fortitude save: ", 0), 0u);
}

TEST_F(BtlFb, ChecksAndTheirFloats)
{
    // Flags 320: a natural 20 decides nothing by itself.
    next_d20({20});
    EXPECT_FALSE(btl_cl_chk(0, 25));
    EXPECT_EQ(take_log().rfind(" Caster level roll: ", 0), 0u);
    // A failed resistance check floats "resist" and the label in grey, or "miss" with 0x80.
    next_d20({1});
    EXPECT_FALSE(btl_resist_chk(S("Web"), *u, 0, 30, 0));
    uint32_t colour = 0;
    EXPECT_EQ(last_float(&colour), "resists Web");
    EXPECT_EQ(colour, fb_grey);
    next_d20({1});
    EXPECT_FALSE(btl_resist_chk(S("Web"), *u, 0, 30, 0x80));
    EXPECT_EQ(last_float(), "miss");
    next_d20({15});
    floats.clear();
    EXPECT_TRUE(btl_resist_chk(S("Web"), *u, 5, 12, 0));
    EXPECT_TRUE(floats.empty());
    take_log();
    // Immunity: its log line and a light-grey float.
    btl_imm_notice(*u);
    EXPECT_EQ(take_log(), "<c=fc_ww>immune. </c>");
    EXPECT_EQ(last_float(&colour), "immune");
    EXPECT_EQ(colour, fb_lgrey);
}

// Every hook set the feedback bind fills, put back afterwards (the fixture keeps the battle's).
struct fb_bind_hooks_guard_t {
    ~fb_bind_hooks_guard_t()
    {
        u_pwr_q_hooks() = q;
        unit_hooks() = un;
        u_cond_hooks() = c;
        btl_dmg_hooks() = d;
        act_hooks() = a;
        btl_move_hooks() = m;
        btl_ord_scene() = o;
    }
    u_pwr_q_hooks_t q = u_pwr_q_hooks();
    unit_hooks_t un = unit_hooks();
    u_cond_hooks_t c = u_cond_hooks();
    btl_dmg_hooks_t d = btl_dmg_hooks();
    act_hooks_t a = act_hooks();
    btl_move_hooks_t m = btl_move_hooks();
    btl_ord_scene_t o = btl_ord_scene();
};

TEST_F(BtlFb, OrderTextsFloatByTheBattlesRules)
{
    // Action names, switches and warnings of the orders float over the unit's cell like every
    // battle text, not at the screen's corner, and not with floating texts off.
    btl_float_txt(S("Stance: on"), *u, fb_green, 16);
    ASSERT_EQ(floats.size(), 1u);
    EXPECT_EQ(floats[0].text, "Stance: on");
    EXPECT_EQ(floats[0].pt, (pt_t{48, 32}));
    EXPECT_EQ(floats[0].colour, fb_green);
    EXPECT_EQ(floats[0].flags, 16);
    bf_ani_text = false;
    btl_float_txt(S("Strike"), *u, fb_white, 22);
    bf_ani_text = true;
    hidden = u->pos;
    btl_float_txt(S("Strike"), *u, fb_white, 22);
    EXPECT_EQ(floats.size(), 1u);
}

// A condition the battle gives is announced: its icon and name float over the unit and its entry
// with the duration follows the action's line in the log (before, the line ended at the colon).
TEST_F(BtlFb, AGivenConditionFloatsAndIsLogged)
{
    fb_bind_hooks_guard_t keep;
    combat_feedback_bind();
    cond_give(55, nullptr, *u, 3, 0, 0);
    const std::string log = take_log();
    EXPECT_NE(log.find(">Prone</c> (3"), std::string::npos) << log;
    ASSERT_FALSE(floats.empty());
    EXPECT_NE(last_float().find("<ico32="), std::string::npos) << last_float();
    EXPECT_NE(last_float().find("Prone"), std::string::npos) << last_float();
}

TEST_F(BtlFb, IntoViewOnlyForAUnitThatWasUnseen)
{
    std::vector<int32_t> waits;
    std::vector<pt_t> follows;
    btl_ani().wait_ms = [&](int32_t ms) { waits.push_back(ms); };
    btl_ani().view_cell = [&](pt_t c) { follows.push_back(c); };
    // Seen before and after: nothing.
    btl_step_move(*foe, {4, 2}, 4);
    foe->pos = {4, 2};
    btl_into_view(*foe);
    EXPECT_TRUE(follows.empty());
    // Out of sight before the step, seen after it.
    hidden = foe->pos;
    EXPECT_FALSE(btl_step_move(*foe, {3, 2}, 4));
    foe->pos = {3, 2};
    btl_into_view(*foe);
    ASSERT_EQ(follows.size(), 1u);
    EXPECT_EQ(follows[0], (pt_t{3, 2}));
    EXPECT_EQ(waits, std::vector<int32_t>{500});
    EXPECT_NE(last_float().find("comes into view"), std::string::npos);
    // The notice is given once.
    btl_into_view(*foe);
    EXPECT_EQ(follows.size(), 1u);
}

// A weapon that slays says so as the battle's messages do: the effect's name floats over the
// target and is a coloured line of the log; out of sight the line is still written.
TEST_F(BtlFb, ASlayingWeaponsNameFloatsAndIsLogged)
{
    fb_bind_hooks_guard_t keep;
    combat_feedback_bind();
    ie_tables_reset();
    races_reset();
    load_races();
    const struct {
        int32_t eff;
        bool undead, seen;
    } rows[] = {{13, false, true}, {13, false, false}, {11, true, true}, {11, true, false}};
    for (const auto& r : rows) {
        const std::string name = u8(item_effect(r.eff).n);
        ASSERT_FALSE(name.empty()) << r.eff;
        itm2_t w;
        w.ies[0] = r.eff;
        foe->hp = 10;
        foe->drv[drv_max_hp] = 10;
        btl_st().result = 0;  // the last row's death may have ended the battle
        foe->race = r.undead ? 101 : 0;  // the bundled skeleton
        ASSERT_EQ(foe->is_undead(), r.undead);
        hidden = r.seen ? pt_t{-9, -9} : foe->pos;
        floats.clear();
        take_log();
        // A natural 20 for "kill"; a natural 1 fails the save against "kill_ud".
        next_d20({r.eff == 13 ? 20 : 1});
        ASSERT_TRUE(itm_on_hit_slay(w, *u, *foe)) << r.eff;
        EXPECT_EQ(foe->hp, 0);
        const std::string log = take_log();
        EXPECT_NE(log.find("<c=#fff8f8ee>" + name + "! </c>"), std::string::npos) << log;
        EXPECT_EQ(last_float(), r.seen ? name : "") << r.eff << " seen " << r.seen;
    }
    foe->race = 0;
    races_reset();
    ie_tables_reset();
}

}  // namespace combat_feedback_test
