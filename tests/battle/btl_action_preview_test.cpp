// Action preview and scoring: the quick score's worked figures, the help score, the preview's
// texts and markers in map order, the preview score with its summon and sleeper rules, the weight
// of condition lists, and that neither tool changes a unit or the generator.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "base/lua_test_util.h"
#include "base/rnd.h"
#include "base/str_test_util.h"
#include "battle/orders/btl_act_ctx.h"
#include "battle/ai/btl_ai.h"
#include "battle/ai/btl_action_preview.h"
#include "battle/field/btl_area.h"
#include "battle/field/btl_query.h"
#include "battle/field/btl_targeting.h"
#include "battle/resolve/btl_valid.h"
#include "btl_test_util.h"
#include "gui/log.h"
#include "rules/cond.h"
#include "rules/pwr.h"
#include "rules/race.h"
#include "support/hook_census_gen.h"
#include "support/plain_unit_names.h"
#include "units/combat/u_atks.h"
#include "units/stats/u_stat_q.h"
#include "units/record/u_unit.h"

namespace action_preview_test {

// Conditions: 65 asleep (severity level 2), 20 a curable sickness worth 10, 30 a plain one that
// a will defence resists.
const char* const rules_lua =
    "conds_data = { [65] = { k = 'sleep', n = 'Asleep', dur = 'perm', def = 4, sev_lv = 2, sev_v = 100 },"
    " [20] = { k = 'sick', n = 'Sick', dur = 'perm', sev_v = 10 },"
    " [30] = { k = 'daze', n = 'Dazed', dur = 'perm', def = 4, sev_v = 50 } }\n"
    "_conds_cure = { 20 }\n"
    "races = { [1] = { k = 'l', flags = 2, t = 1 } }\n"
    "s_detect_area = 'Reveals the area.'\n"
    "s_inv_unk_tgt = 'No target'\n"
    "s_too_high_lv = 'too high'\n"
    "hit = 'hit'\n"
    "dmg = 'damage'\n"
    "s_heal = 'healing'\n"
    "area = 'area'\n";

// Damage term of dice.
dmg_term_t dice(int32_t count, int32_t sides)
{
    dmg_term_t d;
    d.count = count, d.sides = sides;
    return d;
}

// Give: the unit knows the power.
void give(unit_t& u, int32_t id)
{
    u.pwrs.ents[id] = std::make_unique<pwr_ent_t>();
}

// Hold: the unit is under a condition.
void hold(unit_t& u, int32_t id)
{
    cond_app_t a;
    a.id = id;
    u.conds.conds[id] = a;
}

class BtlPrevTest : public LuaTest {
protected:
    void SetUp() override
    {
        LuaTest::SetUp();
        pwrs_free();
        races_reset();
        ASSERT_TRUE(run(rules_lua));
        load_races();
        conds_reset();
        load_conds();
        saved_cure_ = conds_cure;
        conds_cure = {20};
        tgt_refusal = Str();
        log_reset();
        saved_seed_ = rnd_last;
        // A melee strike (atk 1 against defence 1), a 60 % roll against defence 11 with sum 2.
        mk(900, u"Cleave", 1, 1, 1);
        mk(2, u"Strike", 1, 1, 1);
        mk(3, u"Shoot", 2, 1, -1);
        mk(81, u"Rapid Shot", 2, 1, -1);
        prev_hooks().roll_mod_sum = [this](const unit_t&, const unit_t&, const btl_order_t&, const act_t&, int32_t& sum,
                                           int32_t& miss) {
            sum = sum_;
            miss = miss_;
        };
        atk_hooks().u_bab_xatks = [this](const unit_t&) { return xatks_; };
    }
    void TearDown() override
    {
        rnd_seed(saved_seed_);
        conds_cure = saved_cure_;
        tgt_refusal = Str();
        log_reset();
        conds_reset();
        pwrs_free();
        races_reset();
        LuaTest::TearDown();
    }
    // Action record: name, attack kind, defence index, range; pwr_v 100.
    static act_t& mk(int32_t id, const char16_t* name, int32_t atk, int32_t def, int32_t rng)
    {
        act_t& r = static_cast<act_t&>(*pwr_new(id, true));
        r.n = name;
        r.atk = atk, r.def = def, r.rng = rng;
        r.pwr_v = 100;
        r.dmgs = {dice(1, 6)};
        return r;
    }
    // Unit on a side at a cell: race 1, level 3, 100 of 100 hit points, defence d is 10 + d.
    static unit_t& put(btl_scope_t& b, int32_t side, pt_t p, int32_t hp = 100)
    {
        unit_t& u = b.add({side, p, {}, 0, hp});
        u.race = 1, u.lv = 3;
        u.drv[drv_max_hp] = 100;
        for (int32_t i = 0; i < 6; ++i) u.drv[size_t(drv_abi + i)] = 10;
        for (int32_t d = 1; d <= 9; ++d) u.drv[size_t(drv_def + d)] = 10 + d;
        return u;
    }
    // Score of an order at a cell.
    static int32_t score(unit_t& u, int32_t id, pt_t at, int32_t kind = 0)
    {
        btl_order_t o{id, 0, at.x, at.y, 0};
        return act_score(u, o, static_cast<const act_t&>(pwr_by_id(id)), kind);
    }

    int32_t sum_ = 2;    // attack sum the modifiers give
    int32_t miss_ = 0;   // miss chance the modifiers give
    int32_t xatks_ = 0;  // iterative attacks

private:
    hook_state_guard_t hooks_;  // every hook, put back afterwards
    std::vector<int32_t> saved_cure_;
    int saved_seed_ = 0;
};

const std::vector<std::string> open_map = {"........", "........", "........", "........", "........"};

TEST_F(BtlPrevTest, ActScoreWorkedFigures)
{
    struct row_t {
        const char* what;
        int32_t id, act_lv, xatks, sum, miss, pwr_v, mult;
        int32_t want;
    };
    const row_t rows[] = {
        {"a 60 % roll with a 20 % miss chance", 900, 4, 0, 2, 20, 100, 0, 48},
        {"full attack, p0 60, two extra", 2, 4, 2, 2, 0, 100, 0, 60 + 55 + 50},
        {"full attack, p0 8, two extra", 2, 4, 2, -8, 20, 100, 0, 8 + 5 + 5},
        {"full attack, p0 60, three extra", 2, 4, 3, 2, 0, 100, 0, 60 + 55 + 50 + 45},
        {"three action points: no full attack", 2, 3, 2, 2, 0, 100, 0, 60},
        {"not an attack id: no extra", 900, 4, 3, 2, 0, 100, 0, 60},
        {"pwr_v scales", 900, 4, 0, 2, 0, 150, 0, 90},
        {"a damage multiplier takes over pwr_v", 900, 4, 0, 2, 0, 150, 2, 120},
    };
    for (const row_t& r : rows) {
        btl_scope_t b(open_map);
        unit_t& a = put(b, 0, {2, 2});
        put(b, 1, {3, 2});
        a.btl.act_lv = r.act_lv;
        xatks_ = r.xatks, sum_ = r.sum, miss_ = r.miss;
        const_cast<act_t&>(static_cast<const act_t&>(pwr_by_id(r.id))).pwr_v = r.pwr_v;
        prev_hooks().dmg_mult_pwr = [&r](const unit_t&, int32_t) { return r.mult; };
        EXPECT_EQ(score(a, r.id, {3, 2}), r.want) << r.what;
    }
}

TEST_F(BtlPrevTest, RangedFullAttackBecomesRapidShot)
{
    btl_scope_t b(open_map);
    unit_t& a = put(b, 0, {1, 2});
    put(b, 1, {5, 2});
    xatks_ = 1;
    // The planner's flags, as it sets them for a unit with rapid shot.
    prev_hooks().ai_flags = [](const unit_t& u) { return u.pwrs.has(81) ? int32_t(ai_c::sf_rapid) : 0; };
    btl_order_t o{3, 0, 5, 2, 0};
    EXPECT_EQ(act_score(a, o, static_cast<const act_t&>(pwr_by_id(3)), 0), 60 + 55);
    EXPECT_EQ(o.id, 3);
    give(a, 81);
    o.id = 3;
    EXPECT_EQ(act_score(a, o, static_cast<const act_t&>(pwr_by_id(3)), 0), 60 + 55 + 50);
    EXPECT_EQ(o.id, 81);
    // The planner's own scratch flags decide once it keeps them.
    prev_hooks().ai_flags = [](const unit_t&) { return 0; };
    o.id = 3;
    EXPECT_EQ(act_score(a, o, static_cast<const act_t&>(pwr_by_id(3)), 0), 60 + 55);
    EXPECT_EQ(o.id, 3);
}

// The planner's own scratch flags, read with the seam left to the game: a ranged full attack
// becomes rapid shot, with one more attack, only while the planner's flags say so.
TEST_F(BtlPrevTest, ThePlannersScratchFlagsTurnAFullAttackIntoRapidShot)
{
    ASSERT_FALSE(prev_hooks().ai_flags) << "the game's own road";
    btl_scope_t b(open_map);
    unit_t& a = put(b, 0, {1, 2});
    put(b, 1, {5, 2});
    xatks_ = 1;
    const ai_scratch_t keep = ai_scratch();
    for (const bool rapid : {false, true}) {
        ai_scratch().flags = rapid ? ai_c::sf_rapid : 0u;
        btl_order_t o{3, 0, 5, 2, 0};
        EXPECT_EQ(act_score(a, o, static_cast<const act_t&>(pwr_by_id(3)), 0), rapid ? 60 + 55 + 50 : 60 + 55);
        EXPECT_EQ(o.id, rapid ? 81 : 3);
    }
    ai_scratch() = keep;
}

// The game's own modifier sum in the quick score: a plain blow hits on 10 or more, a flanking ally
// adds 2 to the roll, and a target's 30 % concealment takes 30 % of the chance.
TEST_F(BtlPrevTest, TheQuickScoreReadsTheGamesOwnModifiers)
{
    prev_hooks().roll_mod_sum = nullptr;
    const struct {
        const char* what;
        bool flanked;
        int32_t conceal;
        int32_t want;
    } rows[] = {{"plain", false, 0, 55}, {"flanked", true, 0, 65}, {"concealed", false, 30, 38}};
    for (const auto& r : rows) {
        btl_scope_t b(open_map);
        unit_t& a = put(b, 0, {2, 2});
        unit_t& t = put(b, 1, {3, 2});
        if (r.flanked)
            put(b, 0, {4, 2});
        t.drv[drv_miss_chance] = r.conceal;
        EXPECT_EQ(score(a, 900, {3, 2}), r.want) << r.what;
    }
}

TEST_F(BtlPrevTest, HelpScores)
{
    act_t& heal = mk(126, u"Mend Wounds", 10, 0, 1);
    heal.flags = 0x20000;
    act_t& wave = mk(950, u"Healing Wave", 10, 0, 8);
    wave.flags = 0x20000, wave.aoe = 1;
    struct row_t {
        const char* what;
        int32_t hp;  // the ally's hit points of 100
        int32_t want;
    };
    const row_t rows[] = {{"hurt 49: not worth it", 51, 0}, {"hurt 50: 50 + 25", 50, 75}, {"unhurt", 100, 0}};
    for (const row_t& r : rows) {
        btl_scope_t b(open_map);
        unit_t& a = put(b, 0, {2, 2});
        put(b, 0, {3, 2}, r.hp);
        EXPECT_EQ(score(a, 126, {3, 2}, 1), r.want) << r.what;
    }
    {
        // An area heal counts every hurt unit, the other side's against it, without the bonus.
        btl_scope_t b(open_map);
        unit_t& a = put(b, 0, {1, 1});
        put(b, 0, {3, 2}, 70);
        put(b, 1, {4, 2}, 60);
        EXPECT_EQ(score(a, 950, {3, 2}, 1), 30 - 40);
        // A curable condition adds its severity to the need of help.
        unit_t& sick = put(b, 0, {4, 3}, 100);
        hold(sick, 20);
        EXPECT_EQ(ai_hurt_value(sick), 10);
        EXPECT_EQ(score(a, 950, {3, 2}, 1), 30 - 40 + 10);
    }
    {
        btl_scope_t b(open_map);
        unit_t& a = put(b, 0, {2, 2});
        EXPECT_EQ(score(a, 126, {5, 4}, 1), 0) << "nobody in the cell";
    }
}

TEST_F(BtlPrevTest, PreviewTextAndMarkersOfAStrike)
{
    btl_scope_t b(open_map);
    unit_t& a = put(b, 0, {2, 2});
    put(b, 1, {3, 2});
    act_hooks().roll_mods = [](act_ctx_t&, atk_info_t& r, unit_t&, int32_t&) {
        r.atk = 2;
        r.miss_pct = 20;
        r.atk_txt = Str(u"<mods>");
        r.dmgs = {dice(1, 6)};
    };
    std::vector<stat_marker_t> marks;
    Str text;
    stat_preview(a, {900, 0, 3, 2, 0}, marks, text);
    EXPECT_EQ(u8(text), "<h2 c=y>Cleave</h2>"
                        "<f=b7>48<f=4>%</f></f><c=a> hit</c>"
                        "\n<f=b7 c=r>1-6</f><c=a> damage</c>"
                        "\n<mods>");
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks[0].cell, (pt_t{3, 2}));
    EXPECT_EQ(u8(marks[0].text), "<f=b7 shadow>48<f=n4>%");
    // The filtered markers keep foes only.
    std::vector<stat_marker_t> kept;
    stat_markers(a, {900, 0, 3, 2, 0}, kept);
    EXPECT_EQ(kept.size(), 1u);
}

// The battle scene's markers and preview through the game's own forecast: the hit chance over the
// foe, the preview's title, and a preview from another cell that leaves the actor where it stood.
TEST_F(BtlPrevTest, TheScenesMarkersAndPreviewAreTheGamesOwnForecast)
{
    const btl_tgt_hooks_t& th = btl_tgt_hooks();
    ASSERT_FALSE(th.stat_markers || th.stat_preview || th.trial_move || th.trial_undo) << "the game's own road";
    btl_scope_t b(open_map);
    unit_t& a = put(b, 0, {2, 2});
    unit_t& foe = put(b, 1, {3, 2});
    // The attack bonus stands in for the modifiers of the place: 2 beside the foe, -6 farther off.
    act_hooks().roll_mods = [](act_ctx_t& c, atk_info_t& r, unit_t& t, int32_t&) {
        r.atk = cheb_dist(c.actor->pos, t.pos) == 1 ? 2 : -6;
        r.miss_pct = 20;
        r.dmgs = {dice(1, 6)};
    };
    btl_tgt_hooks().can_use_act = [](const unit_t&, int32_t) { return true; };
    btl_tgt_hooks().view_cell = [](pt_t c, pt_t& scr, int32_t& tile) {
        scr = {c.x * 32, c.y * 32}, tile = 32;
        return true;
    };
    btl_marks_for_act(a, 900, 0);
    ASSERT_EQ(btl_marks.size(), 1u);
    EXPECT_EQ(btl_marks[0].cell, (pt_t{3, 2}));
    EXPECT_EQ(u8(btl_marks[0].text), "<f=b7 shadow>48<f=n4>%");

    btl_marks_preview(a, {900, 0, 3, 2, 0});
    EXPECT_EQ(btl_marks_mode, 1);
    EXPECT_EQ(btl_mark_units, std::vector<unit_t*>{&foe});
    EXPECT_EQ(u8(btl_preview_text).rfind("<h2 c=y>Cleave</h2><f=b7>48<f=4>%</f></f>", 0), 0u) << u8(btl_preview_text);

    a.pos = {0, 2};
    btl_marks_preview_at(a, {2, 2}, {900, 0, 3, 2, 0});
    ASSERT_EQ(btl_marks.size(), 1u);
    EXPECT_EQ(u8(btl_marks[0].text), "<f=b7 shadow>48<f=n4>%");
    EXPECT_EQ(a.pos, (pt_t{0, 2}));
    btl_marks_clear();
    btl_preview_text = Str();
}

TEST_F(BtlPrevTest, AreaPreviewInMapOrder)
{
    const plain_unit_names_t plain;  // the lines below name units without their side colour
    act_t& burst = mk(960, u"Burst", 0, 0, 8);
    burst.aoe = 1;
    btl_scope_t b(open_map);
    unit_t& a = put(b, 0, {0, 0});
    unit_t& first = put(b, 1, {4, 1});
    unit_t& second = put(b, 1, {3, 3});
    first.name = Str(u"Orc");
    second.name = Str(u"Imp");
    first.btl.bflags = second.btl.bflags = 1;  // seen before: shown by name
    std::vector<stat_marker_t> marks;
    Str text;
    stat_preview(a, {960, 0, 4, 2, 0}, marks, text);
    ASSERT_EQ(marks.size(), 2u);
    // By x, then y: (3, 3) before (4, 1).
    EXPECT_EQ(marks[0].cell, (pt_t{3, 3}));
    EXPECT_EQ(marks[1].cell, (pt_t{4, 1}));
    // Each entry: the title line, the chances, the damage; the last line break goes.
    EXPECT_EQ(u8(text), "<h2 c=y>Burst</h2>"
                        "<b>Imp</b>: <r>100<f=4>%</f>, <c=r>1-6</c></r>\n"
                        "<b>Orc</b>: <r>100<f=4>%</f>, <c=r>1-6</c></r>");
}

TEST_F(BtlPrevTest, NothingToForeseeAndDetection)
{
    btl_scope_t b(open_map);
    unit_t& a = put(b, 0, {2, 2});
    unit_t& t = put(b, 1, {3, 2});
    std::vector<stat_marker_t> marks;
    Str text;
    stat_preview(a, {900, 0, 5, 4, 0}, marks, text);
    EXPECT_EQ(u8(text), "<h2 c=y>Cleave</h2><f=b5 c=r>No target</f>");
    EXPECT_TRUE(marks.empty());
    // The reason of the last refusal follows; the next preview starts without it.
    act_t& low = mk(961, u"Lull", 1, 1, 1);
    low.tgt_lv_le = 2;
    t.lv = 9;
    stat_preview(a, {961, 0, 3, 2, 0}, marks, text);
    EXPECT_EQ(u8(text), "<h2 c=y>Lull</h2><f=b5 c=r>No target</f>\ntoo high");
    stat_preview(a, {900, 0, 5, 4, 0}, marks, text);
    EXPECT_EQ(u8(text), "<h2 c=y>Cleave</h2><f=b5 c=r>No target</f>");
    int32_t sc = -1;
    EXPECT_TRUE(act_preview_score(a, {900, 0, 5, 4, 0}, sc));
    EXPECT_EQ(sc, 0);

    act_t& detect = mk(962, u"Seek", 0, 0, 8);
    detect.tgt_flags = 0x1;
    detect.aoe = 1;
    stat_preview(a, {962, 0, 3, 2, 0}, marks, text);
    EXPECT_EQ(u8(text), "<h2 c=y>Seek</h2>Reveals the area.");
    EXPECT_TRUE(marks.empty());
    stat_markers(a, {962, 0, 3, 2, 0}, marks);
    EXPECT_TRUE(marks.empty());
}

TEST_F(BtlPrevTest, SummonScoreOutranksAndStaysInRange)
{
    // A summoning area over a walled pocket: each open cell is one foreseen outcome.
    act_t& summon = mk(970, u"Call Wolves", 0, 0, 8);
    summon.func = 82, summon.aoe = 1, summon.flags = 0x10000;
    mk(125, u"Call One", 0, 0, 8).func = 82;
    struct row_t {
        const char* what;
        std::vector<std::string> rows;
        int32_t id;
        int32_t summoned;  // creatures of the power already in battle
        int32_t want;
    };
    const row_t rows[] = {
        {"one roll", {"#####", "#####", "##.##", "#####", "A####"}, 970, 0, 1000000000},
        {"two rolls", {"#####", "#####", "##..#", "#####", "A####"}, 970, 0, 2000000000},
        {"three rolls pass int32", {"#####", "#####", "#...#", "#####", "A####"}, 970, 0, INT_MAX},
        {"one of two summoned", {"#####", "#####", "##.##", "#####", "A####"}, 970, 1, 1000000000},
        {"two of two summoned", {"#####", "#####", "##.##", "#####", "A####"}, 970, 2, 0},
        {"power 125 keeps one", {"#####", "#####", "##.##", "#####", "A####"}, 125, 1, 0},
    };
    for (const row_t& r : rows) {
        btl_scope_t b(r.rows);
        unit_t& a = put(b, 0, {0, 4});
        for (int32_t i = 0; i < r.summoned; ++i) {
            unit_t& s = put(b, 0, {0, 3});
            s.btl.sum.summoner = &a;
            s.btl.sum.pwr = r.id;
        }
        EXPECT_EQ(u_summon_count(a, r.id), r.summoned) << r.what;
        int32_t sc = -1;
        EXPECT_TRUE(act_preview_score(a, {r.id, 0, 2, 2, 0}, sc)) << r.what;
        EXPECT_EQ(sc, r.want) << r.what;
    }
}

TEST_F(BtlPrevTest, PreviewScoreSignsAndTheSleeperRule)
{
    act_t& burst = mk(960, u"Burst", 0, 0, 8);
    burst.aoe = 1;
    prev_hooks().dmg_value = [](const dmg_vec_t&, const unit_t&) { return 7.0; };
    btl_scope_t b(open_map);
    unit_t& a = put(b, 0, {0, 0});
    unit_t& foe = put(b, 1, {3, 2});
    int32_t sc = 0;
    ASSERT_TRUE(act_preview_score(a, {960, 0, 3, 2, 0}, sc));
    EXPECT_EQ(sc, 700);
    unit_t& ally = put(b, 0, {4, 2});
    ASSERT_TRUE(act_preview_score(a, {960, 0, 3, 2, 0}, sc));
    EXPECT_EQ(sc, 0) << "the ally's damage counts against it";
    ally.pos = {6, 4};
    // An AI-played ally leaves a sleeper alone while another foe is awake.
    a.flags |= 0x400;
    hold(foe, 65);
    unit_t& awake = put(b, 1, {7, 4});
    ASSERT_TRUE(act_preview_score(a, {960, 0, 3, 2, 0}, sc));
    EXPECT_EQ(sc, 0);
    hold(awake, 65);
    ASSERT_TRUE(act_preview_score(a, {960, 0, 3, 2, 0}, sc));
    EXPECT_EQ(sc, 700);
}

// The game's own damage value in the preview score: a sure burst counts a hundred for each point
// of the middle of its dice, 1d6 3.5 and 2d6 + 1 8.
TEST_F(BtlPrevTest, ThePreviewScoreWeighsTheMiddleOfTheDice)
{
    ASSERT_FALSE(prev_hooks().dmg_value) << "the game's own road";
    act_t& burst = mk(960, u"Burst", 0, 0, 8);
    burst.aoe = 1;
    btl_scope_t b(open_map);
    unit_t& a = put(b, 0, {0, 0});
    put(b, 1, {3, 2});
    int32_t sc = 0;
    ASSERT_TRUE(act_preview_score(a, {960, 0, 3, 2, 0}, sc));
    EXPECT_EQ(sc, 350);
    dmg_term_t d = dice(2, 6);
    d.bonus = 1;
    burst.dmgs = {d};
    ASSERT_TRUE(act_preview_score(a, {960, 0, 3, 2, 0}, sc));
    EXPECT_EQ(sc, 800);
}

// An area already on the cell keeps a lasting action of its kind from scoring there; an action that
// leaves no area scores as ever, whatever lies there.
TEST_F(BtlPrevTest, AnAreaOnTheCellStopsOnlyALastingActionOfItsKind)
{
    act_t& burst = mk(960, u"Burst", 0, 0, 8);
    burst.aoe = 1;
    act_t& fog = mk(961, u"Fog", 0, 0, 8);
    fog.aoe = 1;
    fog.area_dur = 3;
    prev_hooks().dmg_value = [](const dmg_vec_t&, const unit_t&) { return 7.0; };
    btl_scope_t b(open_map);
    unit_t& a = put(b, 0, {0, 0});
    put(b, 1, {3, 2});
    struct row_t {
        int32_t lying;  // power of the area on the foe's cell (0: none)
        int32_t act;    // power scored
        int32_t want;
    };
    const row_t rows[] = {{0, 961, 700}, {961, 961, 0}, {961, 960, 700}, {960, 960, 700}};
    for (const row_t& r : rows) {
        areas_free_all();
        if (r.lying != 0)
            ASSERT_NE(area_create(&a, r.lying, {{3, 2}}), nullptr);
        int32_t sc = -1;
        ASSERT_TRUE(act_preview_score(a, {r.act, 0, 3, 2, 0}, sc));
        EXPECT_EQ(sc, r.want) << "area " << r.lying << ", action " << r.act;
    }
    areas_free_all();
}

TEST_F(BtlPrevTest, ConditionListWeights)
{
    unit_t t;
    t.hp = 40, t.tmp_hp = 10;
    for (int32_t d = 1; d <= 9; ++d) t.drv[size_t(drv_def + d)] = 10 + d;
    const auto app = [](int32_t id, int32_t flags, int32_t str) {
        cond_app_t a;
        a.id = id, a.flags = flags, a.str = str;
        return a;
    };
    // Daze: 50 hit points at 50 %; against a DC of 24 will 14 saves 55 % of the time.
    EXPECT_DOUBLE_EQ(stat_conds_value({app(30, 0, 1000000000)}, t), 25.0);
    EXPECT_DOUBLE_EQ(stat_conds_value({app(30, 0, 24)}, t), 25.0 * 45 / 100);
    EXPECT_DOUBLE_EQ(stat_conds_value({app(30, cif_remove, 24)}, t), -25.0);
    t.imms = {30};
    EXPECT_DOUBLE_EQ(stat_conds_value({app(30, 0, 1000000000)}, t), 0.0);
    t.imms.clear();
    // A condition of severity 2 is worth nothing on a unit that already has one as severe.
    EXPECT_DOUBLE_EQ(stat_conds_value({app(65, 0, 1000000000)}, t), 50.0);
    hold(t, 65);
    EXPECT_TRUE(u_has_sev(t, 2));
    EXPECT_FALSE(u_has_sev(t, 3));
    EXPECT_DOUBLE_EQ(stat_conds_value({app(65, 0, 1000000000)}, t), 0.0);
    EXPECT_DOUBLE_EQ(stat_conds_value({app(65, cif_remove, 1000000000)}, t), -50.0);
}

// Snapshot: what a preview must leave alone on a unit.
std::string snapshot(const unit_t& u)
{
    std::string s = std::to_string(u.hp) + "/" + std::to_string(u.tmp_hp) + "@" + std::to_string(u.pos.x) + "," +
                    std::to_string(u.pos.y) + " lv" + std::to_string(u.btl.act_lv) + " tf" +
                    std::to_string(u.btl.turn_flags) + " f" + std::to_string(u.btl.facing) + " aoo" +
                    std::to_string(u.btl.aoo_made) + " dmg" + std::to_string(u.btl.dmg_taken);
    for (const auto& [id, c] : u.conds.conds)
        s += " c" + std::to_string(id) + ":" + std::to_string(c.dur) + ":" + std::to_string(c.value);
    return s;
}

TEST_F(BtlPrevTest, PreviewAndScoreChangeNothing)
{
    act_t& burst = mk(960, u"Burst", 0, 3, 8);
    burst.aoe = 1;
    burst.conds.push_back({});
    burst.conds.back().id = 30;
    act_t& heal = mk(126, u"Mend Wounds", 10, 0, 1);
    heal.flags = 0x20000;
    xatks_ = 2;
    int32_t foreseen = 0;  // markers made over all seeds: the walk did reach units
    for (int seed = 1; seed <= 25; ++seed) {
        rnd_seed(seed * 7919);
        btl_scope_t b(open_map);
        std::vector<unit_t*> us;
        std::vector<pt_t> used;
        while (us.size() < 5) {
            const pt_t p{int32_t(rnd_below(8)), int32_t(rnd_below(5))};
            if (std::find(used.begin(), used.end(), p) != used.end())
                continue;
            used.push_back(p);
            us.push_back(&put(b, us.empty() ? 0 : int32_t(rnd_below(2)), p, 20 + int32_t(rnd_below(81))));
        }
        if (rnd_below(2) != 0)
            hold(*us[1], 65);
        std::vector<std::string> before;
        for (const unit_t* u : us)
            before.push_back(snapshot(*u));
        const int probe = int(seed) * 31;
        rnd_seed(probe);
        unit_t& a = *us[0];
        for (size_t k = 1; k < us.size(); ++k) {
            const pt_t c = us[k]->pos;
            for (int32_t id : {900, 2, 960, 126}) {
                std::vector<stat_marker_t> marks;
                Str text;
                int32_t sc = 0;
                stat_preview(a, {id, 0, c.x, c.y, 0}, marks, text);
                stat_markers(a, {id, 0, c.x, c.y, 0}, marks);
                foreseen += int32_t(marks.size());
                act_preview_score(a, {id, 0, c.x, c.y, 0}, sc);
                for (int32_t kind : {0, 1}) {
                    btl_order_t o{id, 0, c.x, c.y, 0};
                    act_score(a, o, static_cast<const act_t&>(pwr_by_id(id)), kind);
                }
            }
        }
        const int after = rnd();
        rnd_seed(probe);
        EXPECT_EQ(after, rnd()) << "seed " << seed << ": the generator moved";
        for (size_t k = 0; k < us.size(); ++k)
            EXPECT_EQ(snapshot(*us[k]), before[k]) << "seed " << seed << ", unit " << k;
        EXPECT_TRUE(adv_log.empty() && log_pending.empty()) << "seed " << seed << ": " << u8(adv_log);
    }
    EXPECT_GT(foreseen, 100);
}

}  // namespace action_preview_test
