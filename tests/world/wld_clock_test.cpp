// The game clock: the time step and the day's work in order, longer advances, the rest and the
// daily upkeep, reputation, the calendar and the small numbers taken from the time. The trace of
// days 9 to 31 is printed when OMBRATH_WLD_TRACE is set.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "app/game_mode.h"
#include "app/hooks.h"
#include "app/run_loop.h"
#include "base/lua_test_util.h"
#include "base/rnd.h"
#include "gui/log.h"
#include "gui/wnd.h"
#include "items/bank.h"
#include "maps/loc_gen.h"
#include "units/party/u_pty_gold.h"
#include "units/save/u_adv_cfg.h"
#include "world/sites.h"
#include "world/wld_pty.h"
#include "world/wld_opts.h"
#include "world/world_bind.h"
#include "units/stats/u_stat_q.h"
#include "units/record/u_unit.h"
#include "wld_test_util.h"

namespace {

// Drives the clock from a known moment and compares two things: the shared globals it leaves
// behind, such as game_day, game_secs and the party's supplies, and the recorded list of hook
// calls. The fixture puts a recorder in the clock's hooks, so the order of a day's work becomes a
// list of strings that can be compared whole, and take() hands that list over and empties it. Some
// tests replace a recorder with a hook that returns a chosen answer, and later ones set hooks to
// null so that the game's own step runs against the bank, the sites, the log or the confirmation
// box. Clock, party and world are globals, so a test first sets the values it depends on.
class ClockTest : public WldTest {
protected:
    void SetUp() override
    {
        WldTest::SetUp();
        world_kind = wk_generated;
        // Scene kind 0 gets no daily upkeep, so a trace holds no restore or hunger entries unless
        // a test picks a kind from 1 to 3.
        scene_kind = 0;
        adv_auto_save = 0;
        game_day = 1;
        // 28800 seconds are 08:00, and game_hour is set to match, so a first short step does not
        // count as a new hour.
        game_secs = 28800;
        game_hour = 8;
        plyr_pty().sup = 0;
        plyr_pty().rep = 0;
        plyr_pty().today_rests = 0;
        plyr_pty().rest_secs = 0;
        trace_all();
        // Texts of the clock's own, in a bare script state (a new state reads every text again).
        sc_t& sc = script_context();
        sc.lua_ex_t::open();
        // The texts keep their format codes, so a test sees the filled-in result: 'Month %d' turns
        // into "Month 2" on day 31.
        const char* src =
            "s_mon_x = 'Month %d' rest = 'Rest' rest_d = 'Camp.' s_cfm_post = 'Sure?' rest_fail_short = 'Hungry'"
            " rest_fail_long = 'Very hungry' rest_done_msg = 'Rested' add_reputation_msg = 'Rep %+d'"
            " add_relation_msg = 'Rel %s %+d' not_enough_reputation = 'Too low'";
        ASSERT_EQ(luaL_loadbuffer(sc.L, src, std::strlen(src), "=texts"), 0);
        ASSERT_TRUE(sc.pcall(0, 0));
    }
    void TearDown() override
    {
        script_context().close();
        WldTest::TearDown();
    }

    // Every hook the clock calls writes its name into the trace.
    void trace_all()
    {
        // Tests that need an answer from a hook, or the game's own step, overwrite single entries
        // after this has run.
        clk_hooks_t& h = clk_hooks();
        // The recorder keeps only the pointer to the name. That holds because the names passed in
        // are string literals, which live as long as the program.
        auto rec = [this](const char* name) { return [this, name] { trace.push_back(name); }; };
        h.hourly = [this](int32_t hr) { trace.push_back("hour " + std::to_string(hr)); };
        h.log_clear = rec("log_clear");
        h.adv_msg = [this](const Str& text, int32_t a, int32_t b) {
            trace.push_back("adv_msg " + u8(text) + " " + std::to_string(a) + "," + std::to_string(b));
        };
        h.scene_notice = [this](const Str& text) { trace.push_back("notice " + u8(text)); };
        h.bank_interest = rec("bank");
        h.jobs_daily = rec("jobs");
        h.sites_daily = rec("sites");
        h.businesses_daily = rec("businesses");
        h.followers_daily = rec("followers");
        h.reserves_daily = rec("reserves");
        h.wld_ptys_daily = rec("wld_ptys");
        h.adv_evts_daily = rec("adv_evts");
        h.auto_save = rec("auto_save");
        h.business_tick = rec("tick");
        h.pty_restore = [this](int32_t day) { trace.push_back("restore " + std::to_string(day)); };
        // This hook belongs to the application, not to the clock's own set. It is recorded as
        // "monthly" because the day runs it on days 30 and 60.
        app_hooks().clock = rec("monthly");
    }
    // The trace of the days run so far, with "day N" put before each day's work.
    std::vector<std::string> take()
    {
        // Swapping with an empty list returns the entries and clears the trace in one go, so the
        // next comparison sees only what happened after this call.
        std::vector<std::string> t;
        t.swap(trace);
        return t;
    }

    std::vector<std::string> trace;  // hook calls in order
};

// The daily steps, in their order.
const std::vector<std::string> daily = {"bank",     "jobs",     "sites",   "businesses",
                                        "followers", "reserves", "wld_ptys", "adv_evts"};

// A list joined from parts.
std::vector<std::string> seq(std::initializer_list<std::vector<std::string>> parts)
{
    // The parts are put together in the order given, so a day's expected trace can be written as
    // what comes before the daily steps, the steps, and what follows them.
    std::vector<std::string> out;
    for (const auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

TEST_F(ClockTest, MidnightReportsHour24ThenHour0)
{
    // 28800 + 57600 = 86400, exactly midnight. The hour is worked out before the day wraps, so it
    // is reported as 24, and the hour 0 of the new day is only reported by the next step.
    advance_game_time(57600);
    EXPECT_EQ(game_day, 2);
    EXPECT_EQ(game_secs, 0);
    EXPECT_EQ(take(), seq({{"hour 24"}, daily, {"tick"}}));
    advance_game_time(60);
    EXPECT_EQ(take(), (std::vector<std::string>{"hour 0", "tick"}));
    advance_game_time(60);
    EXPECT_EQ(take(), (std::vector<std::string>{"tick"})) << "the same hour is not reported again";
}

TEST_F(ClockTest, AdvancesOutsideOneDayDoNothing)
{
    // One step accepts 1 to 86400 seconds. Zero, negative and larger values must leave day, time
    // and trace alone, and the two extremes would overflow if they were simply added to the time.
    for (int32_t s : {0, -1, -86400, 86401, INT_MIN, INT_MAX}) {
        advance_game_time(s);
        EXPECT_EQ(game_day, 1) << s;
        EXPECT_EQ(game_secs, 28800) << s;
        EXPECT_TRUE(take().empty()) << s;
    }
    // The largest step allowed. 28800 + 86400 = 115200 seconds, which divided by 3600 gives hour
    // 32, while the time left after the wrap is 08:00 again.
    advance_game_time(86400);
    EXPECT_EQ(game_day, 2);
    EXPECT_EQ(game_secs, 28800);
    EXPECT_EQ(take(), seq({{"hour 32"}, daily, {"tick"}})) << "the hour is taken before the day wraps";
    // The same hour number comes up twice running here, yet it must be reported again because a
    // midnight was passed.
    advance_game_time(86400);
    EXPECT_EQ(take(), seq({{"hour 32"}, daily, {"tick"}})) << "the next whole day reports its midnight too";
}

TEST_F(ClockTest, DaysNineToThirtyOneInTheGeneratedWorld)
{
    game_day = 9;
    game_secs = 0;
    game_hour = 0;
    adv_auto_save = 1;
    adv_auto_save_days = 10;
    // One supply goes at each midnight in scene kind 1, so 100 is enough for the 23 days and
    // hunger never enters the trace.
    plyr_pty().sup = 100;
    scene_kind = 1;
    std::string printed;
    std::vector<int32_t> clears, monthly, msgs, saves;
    // The loop variable is the day being lived through. The checks below use game_day, which has
    // already moved on, so d = 9 is judged as day 10 and the last pass as day 32.
    for (int32_t d = 9; d <= 31; ++d) {
        // Four six-hour steps make a day.
        for (int i = 0; i < 4; ++i)
            advance_game_time(21600);
        ASSERT_EQ(game_day, d + 1);
        // Reads the trace without emptying it, since the whole-day comparisons below still need
        // it.
        for (const std::string& s : trace) {
            printed += "day " + std::to_string(game_day) + ": " + s + "\n";
            if (s == "log_clear") clears.push_back(game_day);
            if (s == "monthly") monthly.push_back(game_day);
            if (s.rfind("adv_msg", 0) == 0) msgs.push_back(game_day);
            if (s == "auto_save") saves.push_back(game_day);
        }
        // Day 30 is a multiple of 10 and the end of a month, so everything periodic meets here. It
        // fixes the order: log, monthly hook, upkeep, daily steps, auto save, and the tick last.
        if (game_day == 30)
            EXPECT_EQ(trace, seq({{"hour 6", "tick", "hour 12", "tick", "hour 18", "tick", "hour 24", "log_clear",
                                   "monthly", "restore 30", "notice -1<ico=ico/sup>"},
                                  daily, {"auto_save", "tick"}}));
        // The first day of month 2: the month message comes before the upkeep, and there is no log
        // clearing or saving.
        if (game_day == 31)
            EXPECT_EQ(trace, seq({{"hour 6", "tick", "hour 12", "tick", "hour 18", "tick", "hour 24",
                                   "adv_msg <ico=day_mm_96 sz=64>Month 2 21,4", "restore 31",
                                   "notice -1<ico=ico/sup>"},
                                  daily, {"tick"}}));
        // An ordinary day, with nothing but the upkeep and the daily steps between the midnight
        // hour and the tick.
        if (game_day == 13)
            EXPECT_EQ(trace, seq({{"hour 6", "tick", "hour 12", "tick", "hour 18", "tick", "hour 24",
                                   "restore 13", "notice -1<ico=ico/sup>"},
                                  daily, {"tick"}}));
        // Empties the trace for the next day. Without it the comparisons would also see the days
        // before.
        take();
    }
    EXPECT_EQ(clears, (std::vector<int32_t>{10, 20, 30}));
    EXPECT_EQ(monthly, (std::vector<int32_t>{30}));
    EXPECT_EQ(msgs, (std::vector<int32_t>{31}));
    EXPECT_EQ(saves, (std::vector<int32_t>{10, 20, 30}));
    EXPECT_EQ(plyr_pty().sup, 100 - 23);
    if (std::getenv("OMBRATH_WLD_TRACE"))
        std::fputs(printed.c_str(), stdout);

    // Day 60 runs the monthly hook again; day 61 in the fixed world shows no message.
    game_day = 59;
    advance_game_days(86400);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "monthly"), 1);
    take();
    world_kind = wk_fixed;
    advance_game_days(86400);
    EXPECT_EQ(game_day, 61);
    for (const std::string& s : take())
        EXPECT_EQ(s.rfind("adv_msg", 0), std::string::npos) << s;
}

TEST_F(ClockTest, MonthEndTakesThePartySnapshot)
{
    // The snapshot lives in globals, so the values found are kept and put back at the end.
    const int32_t lv = month_pty_lv, size = month_pty_size, rep = month_pty_rep;
    game_day = 29;
    // Cleared first, so that the checks cannot pass on values left from an earlier snapshot.
    month_pty_lv = 0;
    month_pty_size = 0;
    month_pty_rep = 0;
    plyr_pty().rep = 30;
    advance_game_time(86400);
    EXPECT_EQ(month_pty_lv, plyr_pty().lv());
    EXPECT_EQ(month_pty_size, int32_t(plyr_pty().members.size()));
    EXPECT_EQ(month_pty_rep, 30);
    month_pty_lv = lv, month_pty_size = size, month_pty_rep = rep;
}

TEST_F(ClockTest, AutoSaveNeedsAnIntervalAboveZero)
{
    adv_auto_save = 1;
    // An interval of 0 cannot be divided by, and 30 % -5 is 0 in C++, so a plain remainder test
    // would save on day 30. The interval has to be checked for being above zero first.
    for (int32_t days : {0, -5}) {
        adv_auto_save_days = days;
        game_day = 29;
        advance_game_time(86400);
        for (const std::string& s : take())
            EXPECT_NE(s, "auto_save") << days;
    }
    adv_auto_save = 0;
    // Day 30 is due with an interval of 30, so only the switch being off can hold the save back.
    adv_auto_save_days = 30;
    game_day = 29;
    advance_game_time(86400);
    for (const std::string& s : take())
        EXPECT_NE(s, "auto_save") << "switched off";
}

TEST_F(ClockTest, LongAdvanceEqualsTheStepByStepRun)
{
    // Three days and five hours, 277200 seconds: more than a single step accepts, so the long
    // advance has to split it up.
    const int64_t s = 3 * 86400 + 5 * 3600;
    // From 22:00 the last five hours pass a fourth midnight and end on day 12 at 03:00. From 00:00
    // they end on day 11 at 05:00. 86399 is the last second of a day, where an off-by-one would
    // show.
    for (int32_t start : {79200, 0, 86399}) {
        game_day = 8;
        game_secs = start;
        game_hour = start / 3600;
        advance_game_days(s);
        const auto long_run = take();
        const int32_t day = game_day, secs = game_secs, hour = game_hour;

        // Same starting point again, so the step-by-step run can be held against the long one
        // entry by entry. Both runs pass day 10 and its log clearing.
        game_day = 8;
        game_secs = start;
        game_hour = start / 3600;
        for (int i = 0; i < 3; ++i)
            advance_game_time(86400);
        advance_game_time(5 * 3600);
        EXPECT_EQ(take(), long_run) << start;
        EXPECT_EQ(game_day, day);
        EXPECT_EQ(game_secs, secs);
        EXPECT_EQ(game_hour, hour);
    }
    // Whole days leave no remainder: nothing more runs after them.
    game_day = 1;
    game_secs = 0;
    game_hour = 0;
    advance_game_days(2 * 86400);
    EXPECT_EQ(game_day, 3);
    // Each step that runs ends in one tick, so a third tick would mean that an empty remainder had
    // been run as a step.
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "tick"), 2);
    take();
    advance_game_days(0);
    advance_game_days(-3);
    EXPECT_TRUE(take().empty());
}

TEST_F(ClockTest, RestFromTenAtNightInTheFixedWorld)
{
    world_kind = wk_fixed;
    scene_kind = 1;
    game_secs = 22 * 3600;
    game_hour = 22;
    plyr_pty().sup = 2;
    Str asked, caption;
    // Plays the player's yes and keeps the two texts, so the wording of the question can be
    // checked after the rest has begun.
    clk_hooks().confirm = [&](const Str& text, const Str& cap) {
        asked = text;
        caption = cap;
        return true;
    };
    ASSERT_TRUE(rest_can_start());
    ASSERT_TRUE(rest_start());
    EXPECT_EQ(u8(caption), "Rest");
    EXPECT_EQ(u8(asked), "Camp.\n\nSure?");
    EXPECT_EQ(ui_busy, 1);
    EXPECT_EQ(time_speed, 8);
    EXPECT_TRUE(pty_is_resting());
    // A rest that is under way blocks a second one.
    EXPECT_FALSE(rest_can_start());
    // The fixed world advances time_speed x 120 seconds a frame while resting.
    const int32_t per_frame = time_speed * 120;
    ASSERT_EQ(per_frame, 960);
    int frames = 0;
    // The limit of 100 frames ends the loop if the rest never does. Each frame first moves the
    // clock and then credits the same seconds to the rest.
    while (pty_is_resting() && frames < 100) {
        advance_game_time(per_frame);
        rest_progress(per_frame);
        ++frames;
    }
    // The rest counter starts at 1, not 0. After 29 frames it is 1 + 29 x 960 = 27841, still short
    // of 28800, and the 30th brings it to 28801.
    EXPECT_EQ(frames, 30) << "28800 seconds from the first rested second";
    // Midnight falls in the eighth frame, 7200 seconds after 22:00. If the upkeep had also charged
    // there, both supplies would be gone.
    EXPECT_EQ(plyr_pty().sup, 1) << "one supply used; the midnight upkeep waited for the rest";
    EXPECT_EQ(plyr_pty().today_rests, 1);
    EXPECT_EQ(time_speed, 0);
    EXPECT_EQ(ui_busy, 0);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "restore 2"), 1);
    take();
    // The next daily upkeep only clears the finished rest.
    advance_game_days(86400);
    EXPECT_EQ(plyr_pty().sup, 1);
    EXPECT_EQ(plyr_pty().today_rests, 0);
    for (const std::string& s : take())
        EXPECT_EQ(s.rfind("restore", 0), std::string::npos) << s;
    // Refused, nothing starts.
    clk_hooks().confirm = [](const Str&, const Str&) { return false; };
    // The count of rests is back at 0 and a supply is left, so the refused question is what stops
    // this one.
    EXPECT_FALSE(rest_start());
    EXPECT_FALSE(pty_is_resting());
    EXPECT_EQ(ui_busy, 0);
}

// The end of a rest is announced over the map, and the announcement may draw frames of its own:
// by then the clock must be stopped, or each of those frames lets time pass at the rest's speed.
TEST_F(ClockTest, TheClockIsStoppedWhenTheRestsEndIsAnnounced)
{
    scene_kind = 1;
    plyr_pty().sup = 1;
    clk_hooks().confirm = [](const Str&, const Str&) { return true; };
    ASSERT_TRUE(rest_start());
    // Both start with values the checks reject, so the test also fails if the notice never comes.
    int32_t speed_at_notice = -1;
    bool resting_at_notice = true;
    clk_hooks().scene_notice = [&](const Str&) {
        speed_at_notice = time_speed;
        resting_at_notice = pty_is_resting();
    };
    // Eight hours in steps of 3600. The counter stands at 25201 after the seventh and at 28801
    // after the eighth, so the end and its notice come in the last call.
    for (int i = 0; i < 8; ++i)
        rest_progress(3600);
    EXPECT_EQ(speed_at_notice, 0) << "stopped before the notice";
    EXPECT_FALSE(resting_at_notice);
    EXPECT_EQ(time_speed, 0);
    EXPECT_EQ(plyr_pty().today_rests, 1);
}

TEST_F(ClockTest, UpkeepOnlyInTheWorldLocalMapsAndDungeons)
{
    plyr_pty().sup = 10;
    for (int32_t kind : {0, 1, 2, 3, 4, 7, 8}) {
        scene_kind = kind;
        // Set back each time, so each kind arrives on day 3 and the same "restore 3" can be looked
        // for.
        game_day = 2;
        advance_game_time(86400);
        const auto t = take();
        const bool restored = std::find(t.begin(), t.end(), "restore 3") != t.end();
        EXPECT_EQ(restored, kind >= 1 && kind <= 3) << kind;
    }
    // Three of the seven kinds charge a supply: 10 - 3 = 7.
    EXPECT_EQ(plyr_pty().sup, 7);
}

TEST_F(ClockTest, StarvationHurtsEveryMember)
{
    scene_kind = 2;
    plyr_pty_t& p = plyr_pty();
    const size_t before = p.members.size();
    // The expected losses fit a fifth of the maximum, rounded down: 23 gives 4 and 50 gives 10.
    // For 3 that would be 0, so the lower limit of 1 applies.
    const int32_t max_hp[] = {23, 3, 50};
    for (int32_t m : max_hp) {
        auto u = std::make_unique<unit_t>();
        u->drv[drv_max_hp] = m;
        u->hp = m;
        // The party holds plain pointers, so ownership is let go here, and the test takes these
        // units out and deletes them itself at the end.
        p.members.push_back(u.release());
    }
    // Skips the members who were there before, so the checks and the cleanup touch only the units
    // made here.
    std::vector<unit_t*> added(p.members.begin() + std::ptrdiff_t(before), p.members.end());
    advance_game_days(86400);
    EXPECT_EQ(added[0]->hp, 23 - 4);
    EXPECT_EQ(added[1]->hp, 3 - 1) << "at least 1";
    EXPECT_EQ(added[2]->hp, 50 - 10);
    EXPECT_NE(std::find(trace.begin(), trace.end(), "notice <ico=ico/sup> <c=tr>Hungry</c>"), trace.end());
    // With "god_view" on nothing happens.
    god_view = 1;
    advance_game_days(86400);
    EXPECT_EQ(added[0]->hp, 19);
    for (unit_t* u : added) {
        p.members.erase(std::find(p.members.begin(), p.members.end(), u));
        delete u;
    }
}

TEST_F(ClockTest, ReputationAndRelationsStayWithinBounds)
{
    const struct {
        int32_t start, change, after;
    } rows[] = {{-90, -30, -100}, {90, 30, 100}, {0, 0, 0}, {5, -3, 2}, {-100, INT_MIN, -100}, {100, INT_MAX, 100}};
    // The result is held within -100 and 100. The two extreme rows matter because -100 + INT_MIN
    // and 100 + INT_MAX do not fit in 32 bits, so the sum must not wrap round to the other end.
    for (const auto& r : rows) {
        plyr_pty().rep = r.start;
        pty_add_reputation(r.change);
        EXPECT_EQ(plyr_pty().rep, r.after) << r.start << " " << r.change;
    }
    plyr_pty().rep = 20;
    // The check is inclusive: a reputation of 20 meets a demand of 20.
    EXPECT_TRUE(rep_check(20));
    EXPECT_FALSE(rep_check(21));

    int32_t relation = 95;
    // Only site 4 exists. The hook returns a pointer to the local variable, so the clock's changes
    // can be read from it directly, and null stands for a site that is not there.
    clk_hooks().site_relation = [&relation](int32_t site) { return site == 4 ? &relation : nullptr; };
    clk_hooks().site_link = [](int32_t site) { return str_fmt(u"#wsite_%d", site); };
    EXPECT_TRUE(site_add_relation(10, 4));
    EXPECT_EQ(relation, 100);
    // A change of zero reports false even for a site that exists.
    EXPECT_FALSE(site_add_relation(0, 4));
    EXPECT_FALSE(site_add_relation(-10, 5)) << "no such site";
    Str text(u"Done.");
    // 100 - 250 is held at -100, yet the message shows the change asked for, -250, and not the 200
    // points really lost.
    add_rep_and_relation(-5, -250, 4, text);
    EXPECT_EQ(relation, -100);
    EXPECT_EQ(plyr_pty().rep, 15);
    EXPECT_EQ(u8(text), "Done.\nRep -5\nRel #wsite_4 -250");
    Str none(u"x");
    add_rep_and_relation(1, 1, 5, none);
    EXPECT_EQ(u8(none), "x\nRep +1") << "a missing site gets no message";
    clk_hooks().site_link = [](int32_t site) { return str_fmt(u"<l=#wsite_%d>Town</l>", site); };
    // The lines are appended, each with a line break in front, so an empty text begins with one. A
    // reputation change of 0 is still written, as +0.
    Str linked;
    add_rep_and_relation(0, 3, 4, linked);
    EXPECT_EQ(u8(linked), "\nRep +0\nRel <l=#wsite_4>Town</l> +3");
}

TEST_F(ClockTest, CalendarRows)
{
    const struct {
        int32_t day, month, dom;
    } rows[] = {{1, 1, 1}, {29, 1, 29}, {30, 1, 30}, {31, 2, 1}, {60, 2, 30}, {61, 3, 1}};
    // Months have 30 days and both numbers count from 1, so the day is lowered by one before
    // dividing: day 30 gives 29 / 30 = 0, month 1, and day 31 gives month 2, day 1.
    for (const auto& r : rows) {
        game_day = r.day;
        EXPECT_EQ(cal_month(), r.month) << r.day;
        EXPECT_EQ(cal_day_of_month(), r.dom) << r.day;
    }
}

TEST_F(ClockTest, ClockTextAndNightFactorRows)
{
    const struct {
        int32_t secs;
        const char* text;
        double night;
    } rows[] = {{0, "00:00", 1.0},       {3 * 3600, "03:00", 0.5},  {21600, "06:00", 0.0},
                {43200, "12:00", 0.0},   {64800, "18:00", 0.0},     {21 * 3600, "21:00", 0.5},
                {86399, "23:59", 21599.0 / 21600}, {28800 + 59, "08:00", 0.0}, {3661, "01:01", 17939.0 / 21600},
                {61200, "17:00", 0.0},   {18000, "05:00", 3600.0 / 21600}, {68400, "19:00", 3600.0 / 21600}};
    // Night is 0 from 06:00 to 18:00 and changes evenly over the 21600 seconds on either side of
    // midnight. 68400 is 3600 past 18:00, giving 3600 / 21600, and 3661 is 17939 short of 06:00.
    // The text drops odd seconds, so 28859 still reads 08:00.
    for (const auto& r : rows) {
        game_secs = r.secs;
        Str t;
        EXPECT_EQ(u8(clock_text(t)), r.text) << r.secs;
        EXPECT_DOUBLE_EQ(night_factor(), r.night) << r.secs;
    }
}

TEST_F(ClockTest, EncounterLevelModeByDifficulty)
{
    const struct {
        int32_t diff, mode;
    } rows[] = {{1, 1}, {2, -666666665}, {3, -666666666}, {4, -666666664}, {0, -666666665}, {9, -666666665}};
    const int32_t keep = adv_cfg.game_diff;
    // Difficulties outside 1 to 4, here 0 and 9, get the same mode as 2.
    for (const auto& r : rows) {
        adv_cfg.game_diff = r.diff;
        EXPECT_EQ(enc_lv_mode_by_diff(), r.mode) << r.diff;
    }
    adv_cfg.game_diff = keep;
}

TEST_F(ClockTest, ChanceTestsWithoutAChanceToFail)
{
    // A fixed seed makes the rolls the same in each run, so the counts below cannot change from
    // one run to the next.
    crt_srand(5);
    for (int i = 0; i < 20; ++i) {
        EXPECT_TRUE(chance_by_size(9));
        EXPECT_TRUE(chance_by_size(-9));
        plyr_pty().rep = 4;
        EXPECT_TRUE(rep_chance());
        EXPECT_TRUE(rep_chance_for(100)) << "n = 1 x 100 / 100 = 1, below 2";
        EXPECT_FALSE(rep_chance_for(0));
        EXPECT_FALSE(rep_chance_for(-3));
    }
    // With room to fail some rolls do.
    plyr_pty().rep = 100;
    int hits = 0;
    for (int i = 0; i < 200; ++i)
        hits += chance_by_size(1000) ? 1 : 0;
    // Strictly between the two ends: the chance must neither always succeed nor always fail.
    EXPECT_GT(hits, 0);
    EXPECT_LT(hits, 200);
    // Seeds again, so the rolls that follow do not depend on how many were made here.
    crt_srand(1);
}

TEST_F(ClockTest, StepHoursAndTravelEstimate)
{
    gen_rows({"..f#......",
              "..f.......",
              ".........."});
    wld_map().road_ps.push_back({1, 2});
    wld_map_setup();
    const struct {
        pt_t cell;
        int32_t hours;
    } rows[] = {{{0, 0}, 1}, {{2, 0}, 2}, {{3, 0}, 25}, {{1, 2}, 1}};
    // Open ground takes 1 hour, the forest at column 2 takes 2 and the mountain at column 3 takes
    // 25. The first argument is the party, and 7 is the player's.
    for (const auto& r : rows)
        EXPECT_EQ(step_hours(7, r.cell), r.hours) << r.cell.x;
    EXPECT_EQ(terr_hours(10), 25);
    EXPECT_EQ(terr_hours(6), 2);
    EXPECT_EQ(terr_hours(3), 1);
    // Lowers the forest to 1 and raises all else by 5, so both directions are tried: the lower of
    // the two values wins, and open ground stays at 1 although the hook answers 6.
    clk_hooks().follower_hours = [](int32_t h, int32_t terr) { return terr == 6 ? 1 : h + 5; };
    EXPECT_EQ(step_hours(7, {2, 0}), 1) << "the followers lower the forest";
    EXPECT_EQ(step_hours(7, {0, 0}), 1) << "and never raise a step";
    EXPECT_EQ(step_hours(3, {2, 0}), 2) << "only for the player's party";
    // Removed, so the travel estimates below count the plain hours of the ground.
    clk_hooks().follower_hours = nullptr;

    // Days of an A* path cost (the cost / 100 that wld_path_cost gives): fractions stay. The tile
    // size is the one each world's games start with, whatever the view's zoom is now.
    const struct {
        world_kind_t kind;
        int32_t view_tile;
        double cost, days;
    } day_rows[] = {
        {wk_fixed, 32, 1.0, 0.0444444},  {wk_fixed, 32, 22.5, 1.0},   {wk_fixed, 32, 0.5, 0.0222222},
        {wk_fixed, 32, 0.0, 0.0},        {wk_generated, 96, 75.0, 10.0},
        // Zoomed in or out: the same days.
        {wk_generated, 192, 75.0, 10.0}, {wk_generated, 32, 7.5, 1.0}, {wk_fixed, 128, 22.5, 1.0},
    };
    const world_kind_t kind = world_kind;
    // The days are the cost divided by 22.5 in the fixed world and by 7.5 in the generated one: 75
    // / 7.5 = 10. The expected values are rounded to seven places, hence the tolerance.
    for (const auto& r : day_rows) {
        world_kind = r.kind;
        wld_tile_px = r.view_tile;
        EXPECT_NEAR(path_cost_days(r.cost), r.days, 1e-6)
            << "world " << r.kind << ", view tile " << r.view_tile << ", cost " << r.cost;
    }
    world_kind = kind;

    Str t;
    clk_hooks().pty_cell = [] { return pt_none; };
    EXPECT_EQ(u8(travel_time_estimate({0, 0}, t)), "") << "no party on the map";
    clk_hooks().pty_cell = [] { return pt_t{0, 0}; };
    EXPECT_EQ(u8(travel_time_estimate({0, 0}, t)), "0<ico=ico/clock>");
    // Two cells of open ground at one hour each.
    EXPECT_EQ(u8(travel_time_estimate({0, 2}, t)), "2<ico=ico/clock>");
    // The text still holds the previous estimate, so this also shows that a failed search empties
    // it.
    EXPECT_EQ(u8(travel_time_estimate({3, 0}, t)), "") << "no path onto a mountain";
    wld_tvl_lmt = 0;
    EXPECT_EQ(u8(travel_time_estimate({1, 0}, t)), "0+<ico=ico/day>") << "farther than the limit";
}

// The day's own steps with their seams left empty, as the game runs them: on the bank's monthly day
// the account earns its 1%, and the rest's end frees every standing member of their conditions
// while the fallen stay down with theirs.
TEST_F(ClockTest, TheDaysOwnStepsPayTheBankAndRestoreTheRested)
{
    clk_hooks().bank_interest = nullptr;
    clk_hooks().pty_restore = nullptr;
    bank_t& b = bank();
    // The bank is shared by the whole program, so its balance and its changed flag are kept and
    // put back.
    const double gp = b.gp;
    const bool changed = b.changed;
    b.gp = 1000;
    game_day = 28;
    advance_game_days(86400);
    EXPECT_EQ(b.gp, 1000) << "day 29: no interest yet";
    advance_game_days(86400);
    EXPECT_EQ(b.gp, 1010) << "day 30 pays the month's interest";
    b.gp = gp;
    b.changed = changed;

    plyr_pty_t& p = plyr_pty();
    p.sup = 3;
    const size_t before = p.members.size();
    // One member who still stands and one who has fallen, with the same condition, so the only
    // difference between them is their hp.
    for (int32_t hp : {5, 0}) {
        auto u = std::make_unique<unit_t>();
        u->drv[drv_max_hp] = 20;
        u->hp = hp;
        u->conds.conds[7].id = 7;
        p.members.push_back(u.release());
    }
    std::vector<unit_t*> added(p.members.begin() + std::ptrdiff_t(before), p.members.end());
    // Called directly, without a rest having been started: it heals and takes the supply by
    // itself.
    rest_finish();
    EXPECT_TRUE(added[0]->conds.conds.empty()) << "the rested are freed of their conditions";
    EXPECT_EQ(added[1]->hp, 0) << "the fallen stay down";
    EXPECT_EQ(added[1]->conds.conds.size(), 1u) << "and keep theirs";
    EXPECT_EQ(p.sup, 2);
    for (unit_t* u : added) {
        p.members.erase(std::find(p.members.begin(), p.members.end(), u));
        delete u;
    }
}

// The day's own steps with their seams empty: the tenth day clears the log shown, a new month
// refreshes the town the party stands in, and the world's parties are topped up around a village.
TEST_F(ClockTest, TheDaysOwnStepsClearTheLogRefreshTheTownAndTopUpTheParties)
{
    clk_hooks().log_clear = nullptr;
    clk_hooks().sites_daily = nullptr;
    clk_hooks().wld_ptys_daily = nullptr;
    // Sites and parties left from elsewhere would spoil the count of civilian parties below.
    sites_clear();
    wld_ptys_clear();
    gen_rows({"..........",
              "..........",
              ".........."});
    wld_map_setup();
    wsite_t* v = site_create({5, 1}, st_vlg, 0, Str(u"Nettlefold"));
    ASSERT_NE(v, nullptr);
    v->town_size = 1;
    // Day 5 lies in month 1, so on day 31 the last visit belongs to an earlier month and the town
    // is due for a refresh.
    v->last_visit = 5;
    site_set_current(v);
    wnd_t view;
    view.set_text(Str(u"Old news."), false);
    // The log draws into a window of this test, which goes away at the end of the body, so the
    // earlier view has to be put back before then.
    wnd_t* const was = log_bound().view;
    log_bound().view = &view;

    game_day = 30;
    advance_game_days(86400);
    EXPECT_EQ(v->last_visit, 31) << "the first day of a month refreshes the town the party is in";
    EXPECT_EQ(u8(view.text()), "Old news.") << "day 31 keeps the log";
    size_t civs = 0;
    for (const auto& p : wld_ptys())
        civs += p->tp == wpt_civ;
    EXPECT_EQ(civs, 3u) << "a village of size 1 gets three civilian parties";
    game_day = 39;
    // Day 40 is a multiple of 10, which clears the log, and lies in month 2 like the last visit on
    // day 31.
    advance_game_days(86400);
    EXPECT_EQ(u8(view.text()), "") << "day 40 clears it";
    EXPECT_EQ(v->last_visit, 40) << "a town visited this month only notes the visit";

    log_bound().view = was;
    // The current site is let go before the sites are cleared, so it does not go on pointing at
    // the village.
    site_set_current(nullptr);
    wld_ptys_clear();
    sites_clear();
}

// The rest asks first in the game's own confirmation box (the seam empty): agreed, the party rests;
// declined, nothing changes.
TEST_F(ClockTest, TheRestAsksInTheGamesOwnBox)
{
    // The boxes are made once and kept on the desktop: the ones this test made go with it.
    struct drop_boxes_t {
        std::vector<wnd_t*> before = ui_desktop_wnd().children;
        ~drop_boxes_t()
        {
            // Walks a copy of the list, because destroying a window can change the desktop's own
            // list during the loop.
            const std::vector<wnd_t*> now = ui_desktop_wnd().children;
            for (wnd_t* w : now)
                if (std::find(before.begin(), before.end(), w) == before.end())
                    ui_destroy_wnd(w);
        }
    } boxes_made;
    clk_hooks().confirm = nullptr;
    const int32_t speed = time_speed, busy = ui_busy;
    plyr_pty().sup = 2;
    int frames = 0, boxes = 0;
    int32_t answer = modal_cancel;
    // Plays the player while the box holds up rest_start(): it runs with the frames and closes the
    // topmost box with the current answer. If no box has appeared after 100 frames it quits, so
    // the test cannot hang.
    app_hooks().layout = [&] {
        if (++frames > 100) {
            end_modal(modal_quit);  // the box never showed
            return;
        }
        if (modal_top()) {
            ++boxes;
            end_modal(answer);
        }
    };
    EXPECT_FALSE(rest_start());
    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(plyr_pty().rest_secs, 0) << "declined: no rest";
    // The hook refers to this variable, so changing it is enough to have the next box agreed to.
    answer = modal_ok;
    EXPECT_TRUE(rest_start());
    EXPECT_EQ(boxes, 2);
    EXPECT_LT(frames, 100);
    EXPECT_EQ(plyr_pty().rest_secs, 1) << "agreed: the rest begins";
    EXPECT_EQ(time_speed, rest_speed);
    // The hook refers to local variables and must be gone before they are.
    app_hooks().layout = nullptr;
    // This rest is never played to its end, so the counter, the speed and the busy mark are put
    // back by hand.
    plyr_pty().rest_secs = 0;
    time_speed = speed;
    ui_busy = busy;
}

// A town's relation and its link through the site registry, the seams left empty: the relation
// moves within its bounds and the message links the town by its name; a town that is not there
// takes nothing. The travel estimate starts from the player's own party cell.
TEST_F(ClockTest, ATownsRelationAndTheTravelEstimateThroughTheGamesOwnRoad)
{
    clk_hooks().site_relation = nullptr;
    clk_hooks().site_link = nullptr;
    clk_hooks().pty_cell = nullptr;
    sites_clear();
    gen_rows({"..........",
              "..........",
              ".........."});
    wld_map_setup();
    wsite_t* town = site_create({5, 1}, 3, 0, Str(u"Highwall"));
    ASSERT_NE(town, nullptr);
    town->relation = 95;
    Str text(u"Done.");
    add_rep_and_relation(2, 10, town->id, text);
    // 95 + 10 is held at 100, while the message below still shows the full +10.
    EXPECT_EQ(town->relation, 100);
    EXPECT_EQ(u8(text), "Done.\nRep +2\nRel <c=fc_bb t=#wsite_" + std::to_string(town->id) + ">Highwall</c> +10");
    Str none(u"x");
    // The registry was cleared and holds a single town, so the next id belongs to none.
    add_rep_and_relation(0, 5, town->id + 1, none);
    EXPECT_EQ(u8(none), "x\nRep +0") << "no such town";

    wld_pty_t& me = plyr_wld_pty();
    const pt_t at = me.pt;
    // Moves the player's real party, since the estimate now takes its start from there. Its old
    // cell is put back below.
    me.pt = {0, 2};
    Str t;
    EXPECT_EQ(u8(travel_time_estimate({0, 2}, t)), "0<ico=ico/clock>");
    EXPECT_EQ(u8(travel_time_estimate({0, 0}, t)), "2<ico=ico/clock>");
    me.pt = at;
    sites_clear();
}

TEST_F(ClockTest, NewGameStartsAtEightWithTheClockStopped)
{
    game_day = 40;
    time_speed = 8;
    game_hour = 5;
    clock_new_game();
    EXPECT_EQ(game_day, 1);
    EXPECT_EQ(game_secs, 28800);
    EXPECT_EQ(time_speed, 0);
    // Although the time is 08:00, the stored hour is 0 and not 8: a new game does not derive it
    // from game_secs.
    EXPECT_EQ(game_hour, 0);
    // The party snapshot is taken at the start too, so the first month has something to be
    // compared with.
    EXPECT_EQ(month_pty_size, int32_t(plyr_pty().members.size()));
}

TEST_F(ClockTest, BindServesTheLowerFolders)
{
    world_bind();
    // Set after the binding, so the hook must read the day when it is called and not keep the
    // value from when it was bound.
    game_day = 47;
    EXPECT_EQ(loc_gen_hooks().game_day(), 47);
    EXPECT_EQ(loc_gen_hooks().month_len(), 30);
    plyr_pty().rep = 12;
    // Inclusive, like rep_check(): 12 reaches 12 but not 13.
    EXPECT_TRUE(gold_hooks().rep_reaches(12));
    EXPECT_FALSE(gold_hooks().rep_reaches(13));
}

}  // namespace
