// Timed triggers: the built-in trigger, the hours and chances it fires at, the deferred grant in a
// city, the midnights of the real clock's steps and jumps, and "tgrs.txt" with bad lines. The
// 72-hour run under a seed prints its hours and file when OMBRATH_TGR_TRACE is set.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "app/game_mode.h"
#include "base/game_cmd.h"
#include "base/lua_test_util.h"
#include "base/rnd.h"
#include "base/str_test_util.h"
#include "story/qst.h"
#include "story/timed_triggers.h"
#include "units/party/u_pty.h"
#include "world/pty_travel.h"
#include "world/sites.h"
#include "world/wld_clock.h"

namespace {

// Two quests with the keys the built-in trigger names.
constexpr const char* tgr_qsts = R"(
qsts = { [21] = { k = "wait_cmd", n = "Wait", d = "D.", { n = "S", d = "D." } },
         [22] = { k = "banker", n = "Banker", d = "D.", { n = "S", d = "D." } } })";

class TgrTest : public LuaTest {
protected:
    void SetUp() override
    {
        LuaTest::SetUp();
        world_kind = wk_fixed;
        game_cmd_queue_clear();
        qst_reset_all();
        qst_st().keys.clear();
        tgr_table() = tgr_table_t();
        ASSERT_TRUE(run(tgr_qsts));
        qst_load_keys();
        tgr_init_all();
        tgr_reset();
        wld_travel_path.clear();
        wld_travel_idx = 0;
        crt_srand(7);
    }
    void TearDown() override
    {
        tgr_table() = tgr_table_t();
        qst_reset_all();
        qst_st().keys.clear();
        sites_clear();
        wld_travel_path.clear();
        wld_travel_idx = 0;
        game_cmd_queue_clear();
        world_kind = world_kind_t(adv2_);
        LuaTest::TearDown();
    }
    // The built-in trigger.
    tgr_t& t1001() { return tgr_table().map.at(1001); }
    // The condition quest known, as once it was granted.
    void know_wait_cmd() { qst_get(21); }
    // Quest grants waiting in the queue, as "id/flags", taken out.
    std::vector<std::string> grants()
    {
        std::vector<std::string> out;
        while (auto c = game_cmd_take(false))
            if (c->code == gcmd_grant_qst)
                out.push_back(std::to_string(c->a) + "/" + std::to_string(c->b));
        return out;
    }
    // The party standing in a new site of a type, or still on its way there.
    void stand_in(int32_t type, bool travelling)
    {
        site_set_arrival(site_create({2, 2}, type, 0, Str(u"Here")));
        wld_travel_path = {{0, 0}, {10, 10}};
        wld_travel_idx = travelling ? 1 : 2;
    }
    int adv2_ = world_kind;
};

TEST_F(TgrTest, BuiltInTriggerTakesItsQuestsByKey)
{
    const tgr_t& t = t1001();
    EXPECT_EQ(t.period, 24);
    EXPECT_EQ(t.chance, 25);
    EXPECT_EQ(t.cond_qst, 21);
    EXPECT_EQ(t.act_qst, 22);
    EXPECT_EQ(t.flags, 3);
    EXPECT_EQ(t.state, 0);
    EXPECT_EQ(tgr_table().map.size(), 1u);

    // Without the keys: no condition, nothing granted.
    qst_st().keys.clear();
    tgr_init_all();
    EXPECT_EQ(t1001().cond_qst, 0);
    EXPECT_EQ(t1001().act_qst, 0);
}

TEST_F(TgrTest, FiresOnlyAtHoursThePeriodDivides)
{
    know_wait_cmd();
    t1001().chance = 100;
    struct row_t {
        int32_t hour;
        bool fires;
    };
    for (const row_t& r : std::vector<row_t>{{0, true}, {1, false}, {12, false}, {23, false}, {24, true}}) {
        tgr_reset();
        tgr_on_hour(r.hour);
        EXPECT_EQ(t1001().state == tgr_armed, r.fires) << "hour " << r.hour;
        EXPECT_EQ(tgr_table().changed, r.fires) << "hour " << r.hour;
    }
}

TEST_F(TgrTest, ConditionChanceAndPeriodGateTheFiring)
{
    // The condition quest unknown: never.
    t1001().chance = 100;
    tgr_on_hour(0);
    EXPECT_EQ(t1001().state, 0);

    know_wait_cmd();
    t1001().period = 0;
    tgr_on_hour(0);
    EXPECT_EQ(t1001().state, 0) << "period 0 never fires";

    t1001().period = 24;
    t1001().chance = 0;
    for (int i = 0; i < 200; ++i)
        tgr_on_hour(0);
    EXPECT_EQ(t1001().state, 0) << "chance 0";

    // 25 percent: some of 400 midnights, never all.
    t1001().chance = 25;
    int fired = 0;
    for (int i = 0; i < 400; ++i) {
        tgr_reset();
        tgr_on_hour(0);
        fired += t1001().state == tgr_armed;
    }
    EXPECT_GT(fired, 40);
    EXPECT_LT(fired, 160);
}

TEST_F(TgrTest, DeferredGrantWaitsForACityAndComesOnce)
{
    know_wait_cmd();
    t1001().chance = 100;
    tgr_on_hour(0);
    ASSERT_EQ(t1001().state, tgr_armed);
    EXPECT_TRUE(grants().empty()) << "a deferred trigger only arms";

    // Armed: the next midnight does not arm it again or roll.
    const uint32_t seed = crt_state();
    tgr_on_hour(0);
    EXPECT_EQ(crt_state(), seed);

    struct row_t {
        int32_t type;
        bool travelling;
        bool grants;
    };
    const std::vector<row_t> rows = {
        {2, true, false},   // on the way into a city
        {1, false, false},  // a village
        {4, false, false},  // a fort
        {3, false, true},   // a capital
    };
    for (const row_t& r : rows) {
        sites_clear();
        stand_in(r.type, r.travelling);
        tgr_tick();
        EXPECT_EQ(grants(), r.grants ? std::vector<std::string>{"22/31"} : std::vector<std::string>{})
            << "site type " << r.type << (r.travelling ? " travelling" : "");
    }
    EXPECT_EQ(t1001().state, tgr_armed | tgr_fired);
    tgr_tick();
    tgr_on_hour(0);
    tgr_tick();
    EXPECT_TRUE(grants().empty()) << "once only";
}

TEST_F(TgrTest, ATriggerThatIsNotDeferredGrantsAtOnce)
{
    tgr_t t;
    t.id = 5;
    t.period = 6;
    t.chance = 100;
    t.act_qst = 22;
    tgr_table().map[5] = t;
    tgr_on_hour(12);
    EXPECT_EQ(grants(), std::vector<std::string>{"22/31"});
    EXPECT_EQ(tgr_table().map[5].state, 0);
    EXPECT_TRUE(tgr_table().changed);
}

// A deferred trigger that is not once-only grants once per arming: ticks in a city after the grant
// give nothing more until an hour arms it again.
TEST_F(TgrTest, RepeatingDeferredTriggerGrantsOncePerArming)
{
    tgr_t t;
    t.id = 6;
    t.period = 6;
    t.chance = 100;
    t.act_qst = 22;
    t.flags = tgr_deferred;
    tgr_table().map[6] = t;
    const tgr_t& r = tgr_table().map[6];
    stand_in(2, false);
    tgr_on_hour(6);
    EXPECT_EQ(r.state, tgr_armed);
    tgr_tick();
    tgr_tick();
    tgr_tick();
    EXPECT_EQ(grants(), std::vector<std::string>{"22/31"}) << "one grant for one arming";
    EXPECT_EQ(r.state, 0);
    tgr_on_hour(7);
    tgr_tick();
    EXPECT_TRUE(grants().empty()) << "an hour the period does not divide arms nothing";
    tgr_on_hour(12);
    EXPECT_EQ(r.state, tgr_armed) << "armed again";
    tgr_tick();
    tgr_tick();
    EXPECT_EQ(grants(), std::vector<std::string>{"22/31"});
}

// The real clock with the timed triggers on its hourly hook and none of the world's daily steps;
// the clock and its hooks are put back afterwards.
struct tgr_clock_t {
    tgr_clock_t()
    {
        clk_hooks() = clk_hooks_t();
        clk_hooks().hourly = tgr_clock_hour;
        clk_hooks().log_clear = [] {};
        for (auto* f : {&clk_hooks().bank_interest, &clk_hooks().sites_daily, &clk_hooks().reserves_daily,
                        &clk_hooks().wld_ptys_daily})
            *f = [] {};
    }
    ~tgr_clock_t()
    {
        clk_hooks() = saved;
        game_day = day;
        game_secs = secs;
        game_hour = hour;
    }
    tgr_clock_t(const tgr_clock_t&) = delete;
    tgr_clock_t& operator=(const tgr_clock_t&) = delete;
    // The clock at a time of day 1, as a new game or a load leaves it.
    static void set(int32_t secs_of_day)
    {
        game_day = 1;
        game_secs = secs_of_day;
        game_hour = secs_of_day / 3600;
    }
    clk_hooks_t saved = clk_hooks();
    int32_t day = game_day, secs = game_secs, hour = game_hour;
};

TEST_F(TgrTest, EveryMidnightTheClockPassesCountsOnce)
{
    // Jumps of the clock (long crafts, events and local-map actions pass whole days at once) and
    // ordinary steps, each from a time of day; a trigger of period 24 fires at each midnight.
    constexpr int32_t h = 3600;
    struct row_t {
        const char* what;
        int32_t start;
        std::vector<int64_t> steps;
        int32_t midnights;
    };
    const std::vector<row_t> rows = {
        {"48 hours from 05:00", 5 * h, {48 * h}, 2},
        {"72 hours from 12:00", 12 * h, {72 * h}, 3},
        {"24 hours from 00:30", h / 2, {24 * h}, 1},
        {"30 hours from 20:00", 20 * h, {30 * h}, 2},
        {"a day, then the next hour", 5 * h, {24 * h, h}, 1},
        {"evening to morning hour by hour", 21 * h, {h, h, h, h}, 1},
        {"a step past midnight, then an hour", 23 * h, {2 * h, h}, 1},
        {"ending at midnight, then a minute", 23 * h, {h, 60}, 1},
        {"no midnight", 8 * h, {h, h, h}, 0},
        {"a minute before midnight, two minutes on", 24 * h - 60, {120, 60}, 1},
    };
    tgr_t t;
    t.id = 9;
    t.period = 24;
    t.chance = 100;
    t.act_qst = 22;
    tgr_table().map = {{9, t}};
    const tgr_clock_t clock;
    for (const row_t& r : rows) {
        tgr_reset();
        tgr_clock_t::set(r.start);
        for (int64_t s : r.steps)
            advance_game_days(s);
        EXPECT_EQ(int32_t(grants().size()), r.midnights) << r.what;
    }
    world_kind = wk_generated;
    tgr_reset();
    tgr_clock_t::set(5 * h);
    advance_game_days(48 * h);
    EXPECT_TRUE(grants().empty()) << "the generated world has no timed triggers";
}

TEST_F(TgrTest, FileIsWrittenOnlyWhenChangedAndReadById)
{
    const Str dir = prog.dir();
    tgr_save(dir);
    EXPECT_EQ(prog.read("tgrs.txt"), "") << "nothing changed";

    know_wait_cmd();
    t1001().chance = 100;
    tgr_on_hour(0);
    tgr_save(dir);
    EXPECT_EQ(prog.read("tgrs.txt"), "1001=1\r\n");
    EXPECT_FALSE(tgr_table().changed);

    tgr_reset();
    EXPECT_EQ(t1001().state, 0);
    EXPECT_TRUE(tgr_load(dir));
    EXPECT_EQ(t1001().state, tgr_armed);

    // Bad files: no crash; a line of the trigger's id with a number sets it, the rest is skipped.
    struct row_t {
        const char* text;
        int32_t state;
    };
    const std::vector<row_t> rows = {
        {"1001=3\n", 3},
        {"1001=abc\n", 2},
        {"not a file at all", 2},
        {"77=1\n-1=3\n", 2},
        {"1001=-1\n", 3},
        {"1001=2147483647999\n", 3},
        {"", 2},
    };
    for (const row_t& r : rows) {
        t1001().state = 2;
        prog.write("tgrs.txt", r.text);
        EXPECT_TRUE(tgr_load(dir));
        EXPECT_EQ(t1001().state, r.state) << r.text;
        EXPECT_EQ(tgr_table().map.size(), 1u) << r.text;
    }
    std::filesystem::remove(prog.path() / "tgrs.txt");
    t1001().state = 2;
    EXPECT_TRUE(tgr_load(dir));
    EXPECT_EQ(t1001().state, 2) << "no file leaves the states";
}

// 72 game hours of the real clock from day 1 at 08:00 under seed 2 (the rolls of the three
// midnights are 45, 16 and 98), the party in a capital from the second day: the hours the
// trigger fires and the file it leaves.
TEST_F(TgrTest, SeventyTwoHoursOfTheClock)
{
    std::optional<tgr_clock_t> clock(std::in_place);
    tgr_clock_t::set(28800);
    know_wait_cmd();
    crt_srand(2);
    std::vector<std::string> lines;
    for (int32_t i = 1; i <= 72; ++i) {
        const int32_t before = t1001().state;
        advance_game_time(3600);
        if (game_day >= 2 && !arr_site())
            stand_in(3, false);
        tgr_tick();
        const auto g = grants();
        if (t1001().state != before || !g.empty())
            lines.push_back("hour " + std::to_string(i) + " (day " + std::to_string(game_day) + " " +
                            std::to_string(game_secs / 3600) + ":00): state " + std::to_string(t1001().state) +
                            (g.empty() ? "" : ", grant " + g[0]));
    }
    tgr_save(prog.dir());
    const std::string file = prog.read("tgrs.txt");
    clock.reset();
    if (std::getenv("OMBRATH_TGR_TRACE")) {
        for (const auto& l : lines)
            std::printf("%s\n", l.c_str());
        std::printf("tgrs.txt: %s\n", file.c_str());
    }
    // The second midnight fires, and the capital grants the banker at the tick of the same hour.
    EXPECT_EQ(lines, std::vector<std::string>{"hour 40 (day 3 0:00): state 3, grant 22/31"});
    EXPECT_EQ(file, "1001=3\r\n");
}

}  // namespace
