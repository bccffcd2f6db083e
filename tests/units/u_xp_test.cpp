// Experience and levels: the tables and their queries, monster experience by speed, mode, rank
// and level difference, encounter ranges, sharing in the party, texts and the experience bar.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menus/save_tree.h"
#include "base/lua_test_util.h"
#include "base/str_test_util.h"
#include "base/text_rec.h"
#include "rules/hr.h"
#include "rules/race.h"
#include "rules/rconst.h"
#include "rules/enc.h"
#include "units/progress/u_xp.h"
#include "units/save/u_adv_cfg.h"
#include "units/record/u_unit.h"
#include "units/u_hooks.h"

namespace u_xp_test {

// Experience test: tables built, hooks, mode and speeds restored afterwards.
class XpTest : public ::testing::Test {
protected:
    // Each test gets a fresh fixture, so the party and notices start empty, the cap at 20 and the
    // speed at 4. The globals outlive it, so they are saved here before anything is overwritten.
    void SetUp() override
    {
        saved_hooks = xp_hooks();
        saved_mode = game_mode;
        saved_spds = rc::xp_spds;
        saved_pnt = hr_no_xcls_xp_pnt;
        xp_hooks() = xp_hooks_t();
        // The hooks capture this fixture and read its fields at each call, so a test steers them
        // by assigning pty, cap or spd in mid-test. TearDown must put the old hooks back before
        // the fixture is gone.
        xp_hooks().pty_members = [this] { return pty; };
        xp_hooks().lv_up_notice = [this](unit_t& u) { notices.push_back(u.lv); };
        xp_hooks().pc_lv_max = [this] { return cap; };
        xp_hooks().pc_lv_up_spd = [this] { return spd; };
        // Percentages indexed by speed: speed 1 gives 40, speed 4 leaves values unchanged and
        // speed 7 doubles them.
        rc::xp_spds = {100, 40, 60, 80, 100, 125, 150, 200};
        // The reduced shares in the sharing test are expected with this at 0.
        hr_no_xcls_xp_pnt = 0;
        set_mode(2);
        xp_tables_init();
    }
    void TearDown() override
    {
        xp_hooks() = saved_hooks;
        game_mode = game_mode_t(saved_mode);
        rc::xp_spds = saved_spds;
        hr_no_xcls_xp_pnt = saved_pnt;
    }
    static void set_mode(int m) { game_mode = game_mode_t(m); }

    // Holds plain pointers to units owned by the test body.
    std::vector<unit_t*> pty;
    // The unit's level at the moment of each notice, in call order.
    std::vector<int32_t> notices;
    int32_t cap = 20, spd = 4;
    xp_hooks_t saved_hooks;
    int saved_mode = 0;
    rc::ints_t saved_spds;
    int32_t saved_pnt = 0;
};

TEST_F(XpTest, TablesAndLevelQueries)
{
    EXPECT_EQ(xp_val[1], 90);
    EXPECT_EQ(xp_val[2], 166);
    EXPECT_EQ(xp_val[39], 795);
    EXPECT_EQ(xp_val[40], 800);
    EXPECT_EQ(xp_val[2000], 40000);
    const struct {
        // The values follow 500 * L * (L - 1), so level 4 needs 6000, and levels past 2000 take
        // the value of 2000. 1466 is the first level where L * (L - 1) * 1000 no longer fits in 32
        // signed bits, so it catches a product formed before halving.
        int32_t L, want;
    } need[] = {{-5, 0}, {0, 0}, {1, 0}, {2, 1000}, {3, 3000}, {4, 6000}, {1466, 1073845000},
                {2000, 1999000000}, {3000, 1999000000}};
    for (const auto& r : need) EXPECT_EQ(xp_for_lv(r.L), r.want) << r.L;
    // The whole table rises: no step overflowed.
    for (size_t L = 3; L < xp_need.size(); ++L) ASSERT_GT(xp_need[L], xp_need[L - 1]) << L;
    const struct {
        // The inverse query: a level begins exactly at its threshold, and anything below level 2,
        // even negative, counts as level 1. The largest int still gives 2000, the end of the
        // table.
        int32_t xp, want;
    } lvs[] = {{-1, 1}, {0, 1}, {999, 1}, {1000, 2}, {2999, 2}, {3000, 3}, {2147483647, 2000}};
    for (const auto& r : lvs) EXPECT_EQ(lv_of_xp(r.xp), r.want) << r.xp;
}

TEST_F(XpTest, ProgressNextAndLevelUpReadiness)
{
    unit_t u;
    u.kind = 2;
    u.lv = 3;
    const struct {
        // Level 3 spans 3000 to 6000, so 4500 is 1500 of 3000, or 50 percent. The division
        // truncates: 5999 stays at 99, and 100 coincides with being ready. Experience below the
        // span gives 0 instead of a negative share.
        int32_t xp, pct;
        bool ready;
    } rows[] = {{0, 0, false}, {-5, 0, false}, {4500, 50, false}, {2000, 0, false}, {5999, 99, false},
                {6000, 100, true}};
    for (const auto& r : rows) {
        u.xp = r.xp;
        EXPECT_EQ(xp_pct(u), r.pct) << r.xp;
        EXPECT_EQ(can_lv_up(u), r.ready) << r.xp;
    }
    // This is the total experience at which the next level begins, not the amount still missing.
    EXPECT_EQ(xp_next(u), 6000);
    set_xp_next(u);
    EXPECT_EQ(u.xp, 6000);
    // The unit still holds 6000 experience, so only the cap, now equal to its level, holds it
    // back.
    cap = 3;
    EXPECT_FALSE(can_lv_up(u)) << "at the cap";
    set_mode(1);
    EXPECT_EQ(lv_cap(), 2000);
    EXPECT_TRUE(can_lv_up(u)) << "the arena has no cap below 2000";
}

TEST_F(XpTest, BaseValuesBySpeedModeRankAndDifference)
{
    const struct {
        const char* name;
        int mode;
        // At speed 4 the result is the table value, 90 for level 1. Speeds outside 1 to 7 are
        // clamped: 9 acts as 7, so level 2 gives 166 * 200 / 100 = 332. Mode 0 ignores the speed,
        // and the arena row is one and a half times 90.
        int32_t spd, L, want;
    } rows[] = {
        {"below -22", 2, 4, -23, 1},   {"level 0", 2, 4, 0, 80},      {"level -22", 2, 4, -22, 2},
        {"normal speed", 2, 4, 1, 90}, {"speed 1", 2, 1, 1, 36},      {"speed 9 as 7", 2, 9, 2, 332},
        {"speed 0 as 1", 2, 0, 10, 200}, {"arena", 1, 4, 1, 135},     {"main menu", 0, 1, 1, 90},
        {"tiny value kept at 1", 2, 1, -20, 1},
    };
    for (const auto& r : rows) {
        set_mode(r.mode);
        spd = r.spd;
        EXPECT_EQ(xp_base(r.L), r.want) << r.name;
    }
    // The last row leaves speed 1 behind, which would turn the 500 below into 200.
    set_mode(2);
    spd = 4;
    // A level 10 monster: 500; rank percentages as the rank table gives them.
    EXPECT_EQ(xp_for_mon(10, 1), 500);
    // The first argument is the party level P, the second the monster's. Each level of difference
    // moves the percentage by 10: one above gives 110, ten above 200, nine below 10. The level is
    // clamped before the base value is looked up, so both factors use the clamped level.
    EXPECT_EQ(xp_rel(10, 10), 500);
    EXPECT_EQ(xp_rel(10, 11), xp_base(11) * 110 / 100);
    EXPECT_EQ(xp_rel(10, 40), xp_base(20) * 2) << "clamped to P + 10";
    EXPECT_EQ(xp_rel(10, -40), xp_base(1) * 10 / 100) << "clamped to P - 9";
    EXPECT_EQ(xp_rel_rank(10, 40, 1), xp_base(18) * 180 / 100) << "clamped to P + 8";
    EXPECT_EQ(xp_rel_rank(10, -40, 1), xp_base(2) * 20 / 100) << "clamped to P - 8";
}

// With no stand-in, the adventure's own settings give the experience speed and the level cap.
TEST_F(XpTest, TheAdventureSettingsGiveTheSpeedAndTheCap)
{
    xp_hooks().pc_lv_up_spd = nullptr;
    xp_hooks().pc_lv_max = nullptr;
    // The fixture does not restore these two globals, so the test does it at its end. The checks
    // in between must stay EXPECT, since a failing ASSERT would return before the restore.
    const int32_t kept_spd = adv_cfg.pc_lv_up_spd, kept_cap = pc_lv_max;
    const struct {
        int32_t spd, want;
    } rows[] = {{1, 36}, {4, 90}, {7, 180}};
    for (const auto& r : rows) {
        adv_cfg.pc_lv_up_spd = r.spd;
        EXPECT_EQ(xp_base(1), r.want) << "speed " << r.spd;
    }
    pc_lv_max = 12;
    EXPECT_EQ(lv_cap(), 12);
    adv_cfg.pc_lv_up_spd = kept_spd;
    pc_lv_max = kept_cap;
}

TEST_F(XpTest, EncounterLevelRanges)
{
    const struct {
        // In these rows the lower end is four levels down but at least 1, so level 4 starts at 1.
        // The upper end widens unevenly: level 4 ends at 4, level 7 at 9, level 15 at 19.
        int32_t L, lo, hi;
    } rows[] = {{1, 1, 2}, {7, 3, 9}, {12, 8, 14}, {20, 16, 24}, {4, 1, 4}, {15, 11, 19}};
    for (const auto& r : rows) {
        EXPECT_EQ(enc_lv_range(r.L)[0], r.lo) << r.L;
        EXPECT_EQ(enc_lv_range(r.L)[1], r.hi) << r.L;
    }
    EXPECT_EQ(clamp_to_enc_lv(30, 7), 9);
    EXPECT_EQ(clamp_to_enc_lv(1, 7), 3);
    EXPECT_EQ(clamp_to_enc_lv(5, 7), 5);
}

TEST_F(XpTest, SharingInTheParty)
{
    // Members: plain; penalty 20; penalty 100; dead; at the cap; about to be ready.
    std::vector<unit_t> m(6);
    for (unit_t& u : m) {
        u.kind = 2;
        u.lv = 1;
        u.hp = 10;
    }
    // The list holds pairs of class and level. Class 2 at level 1 trails class 1 at level 5 by
    // more than one level and costs 20 percent, while class 3 at level 4 is close enough.
    m[1].clss = {1, 5, 2, 1, 3, 4};
    // Six classes at level 1 trail one at level 9, which takes the whole share.
    m[2].clss = {1, 9, 2, 1, 3, 1, 4, 1, 5, 1, 7, 1, 8, 1};
    m[3].hp = 0;
    m[4].lv = 20;
    // A share of 100 brings this member to 1090, past the 1000 needed for level 2.
    m[5].xp = 990;
    // The party points into m, so m must not grow or shrink from here on.
    for (unit_t& u : m) pty.push_back(&u);
    std::vector<int32_t> before;
    for (const unit_t& u : m) before.push_back(u.xp);
    // 600 is divided by all six members, though the dead and the capped one gain nothing and their
    // parts are not passed on. The return value is the share before class penalties.
    EXPECT_EQ(share_xp(600, 0), 100);
    std::vector<int32_t> gained;
    for (size_t i = 0; i < m.size(); ++i) gained.push_back(m[i].xp - before[i]);
    EXPECT_EQ(gained, (std::vector<int32_t>{100, 80, 0, 0, 0, 100}));
    EXPECT_EQ(notices.size(), 1u) << "only the member that became ready";
    // Flag 1: undivided; flag 2: the dead gain too; a ready member is not announced again.
    EXPECT_EQ(share_xp(50, 1 | 2), 50);
    EXPECT_EQ(m[3].xp, 50);
    EXPECT_EQ(notices.size(), 1u);
    EXPECT_EQ(share_xp(0, 0), 0);
    EXPECT_EQ(share_xp(-5, 0), 0);
    // Three members and 100: 33 each.
    pty.resize(3);
    const int32_t x0 = m[0].xp;
    EXPECT_EQ(share_xp(100, 0), 33);
    EXPECT_EQ(m[0].xp - x0, 33);
    // Experience stops at two billion.
    m[0].xp = 1999999500;
    // Flag 1 gives the full 1000, and the sum of 2000000500 is cut to the ceiling.
    share_xp(1000, 1);
    EXPECT_EQ(m[0].xp, 2000000000);
    // An empty party must give 0 and not divide by its size.
    pty.clear();
    EXPECT_EQ(share_xp(100, 0), 0);
}

TEST_F(XpTest, GiveToAllCapsAtTwoBillion)
{
    std::vector<unit_t> m(3);
    m[1].xp = 1999999999;
    m[2].xp = 10;
    for (unit_t& u : m) pty.push_back(&u);
    // The amount goes undivided to each member.
    give_xp_all(5);
    EXPECT_EQ(m[0].xp, 5);
    EXPECT_EQ(m[1].xp, 2000000000);
    EXPECT_EQ(m[2].xp, 15);
    // The first member's sum is 5 - 100 = -95, so this function cannot be used to take experience
    // away down to zero.
    give_xp_all(-100);
    EXPECT_EQ(m[0].xp, 2000000000) << "below 0 becomes the ceiling";
}

TEST_F(XpTest, MarkUpTexts)
{
    unit_t u;
    u.kind = 1;
    u.lv = 4;
    u.xp = 1234;
    EXPECT_EQ(mk_caption(u"Name"), Str(u"<c=ty>Name: </c>"));
    EXPECT_EQ(mk_lv_badge(7), Str(u"<t=$s_pc_lv_nd tk=lv b><ico=ico/lv>7</t>"));
    EXPECT_EQ(mk_lv_badge_sz(7, 24), Str(u"<t=$s_pc_lv_nd tk=lv b><ico24=ico/lv la=b>7</t>"));
    EXPECT_EQ(mk_lv_icon(3), Str(u"<ico=ico/lv t=$s_pc_lv_nd tk=lv>3"));
    EXPECT_EQ(mk_hds_icon(5), Str(u"<ico=ico/hds t=$s_hds_nd>5"));
    EXPECT_EQ(mk_lv_link(u), Str(u"<ico=ico/lv t=$s_pc_lv_nd tk=lv><t=$s_pc_lv>4</t>"));
    u.kind = 2;
    // For a character the link carries the unit's address, so the text is only good while that
    // unit exists; the monster above gets a fixed link.
    EXPECT_EQ(mk_lv_link(u), str_fmt(u"<ico=ico/lv t=$s_pc_lv_nd tk=lv><t=&lv:%p>4</t>", static_cast<void*>(&u)));
    EXPECT_EQ(mk_xp_line(u), str_fmt(u"<hb c=ty>%s</hb>1234/10000<ico=ico/xp>", get_text(u"cur_next_xp").n.c_str()));
    u.xp = 2500;
    EXPECT_EQ(u8(mk_xp_short(u)), "2500/10K<ico=ico/xp>");
    // Level 20 equals the fixture's cap, so a text replaces the numbers.
    u.lv = 20;
    EXPECT_EQ(mk_xp_short(u), str_fmt(u"<c=ty>%s</c>", get_text(u"lv_maxed").n.c_str()));
}

// Progress by effective character level: a race's level adjustment counts for characters, not for
// monsters, and not under the house rule that drops it.
class XpEclTest : public LuaTest {
protected:
    void SetUp() override
    {
        LuaTest::SetUp();
        saved_race_ = race_hooks();
        races_reset();
        // The table must exist before load_races reads it. If the script fails, the test body is
        // skipped but TearDown still runs.
        ASSERT_TRUE(run("races = { [1] = { k = 'plain', sz = 5, t = 1 },\n"
                        "  [2] = { k = 'la1', sz = 5, t = 1, lv_adj = 1 },\n"
                        "  [3] = { k = 'la2', sz = 5, t = 1, lv_adj = 2 } }\n"));
        load_races();
        xp_tables_init();
    }
    void TearDown() override
    {
        races_reset();
        race_hooks() = saved_race_;
        LuaTest::TearDown();
    }
    race_hooks_t saved_race_;
};

TEST_F(XpEclTest, ProgressCountsTheLevelAdjustment)
{
    struct row_t {
        const char* what;
        int32_t race, kind, lv, xp;
        bool no_lv_adj;  // "hr_no_lv_adj"
        int32_t pct;
    };
    // The span is that of level plus adjustment: level 3 with adjustment 1 counts as 4, from 6000
    // to 10000, so 8000 is 50 percent. Unadjusted, the span ends at 6000 and the result stops at
    // 100.
    const row_t rows[] = {
        {"level adjustment 1, level 3: 6000 to 10000", 2, 2, 3, 8000, false, 50},
        {"the same experience without adjustment is past the next level", 1, 2, 3, 8000, false, 100},
        {"adjustment 1 at the start of its span", 2, 2, 3, 6000, false, 0},
        {"adjustment 1 below its span", 2, 2, 3, 5000, false, 0},
        {"adjustment 2, level 3: 10000 to 15000", 3, 2, 3, 12500, false, 50},
        {"a monster of the race ignores the adjustment", 2, 1, 3, 4500, false, 50},
        {"the house rule drops the adjustment", 2, 2, 3, 4500, true, 50},
    };
    for (const row_t& r : rows) {
        SCOPED_TRACE(r.what);
        // The flag is copied into the hook, which stays installed after the row until the next one
        // or TearDown replaces it.
        race_hooks().hr_no_lv_adj = [off = r.no_lv_adj] { return off; };
        unit_t u;
        u.kind = r.kind;
        u.race = r.race;
        u.lv = r.lv;
        u.xp = r.xp;
        EXPECT_EQ(xp_pct(u), r.pct);
    }
}

}  // namespace u_xp_test
