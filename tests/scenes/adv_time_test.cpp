// The adventure's passing of time: the frame step by world, scene kind, speed and modal state; the
// generated world's kept seconds and deferred business events; a rest that ends inside one step;
// spans longer than a day; the watch for a fallen party in every adventure scene.
#include <gtest/gtest.h>

#include <memory>

#include "app/clock.h"
#include "app/run_loop.h"
#include "scenes/adv_time.h"
#include "units/party/u_pty_load.h"
#include "units/record/u_unit.h"
#include "world/pty_travel.h"
#include "world/sites.h"
#include "world/wld_opts.h"
#include "world/wld_pty.h"
#include "world/wld_test_util.h"

namespace adv_time_test {

// Game seconds since day 1, 00:00.
int64_t clock_secs()
{
    // Day 1 at midnight counts as zero, so day 1 at 08:00 gives 28800. The day is widened to 64
    // bits before the multiplication, so a late day cannot overflow 32 bits.
    return int64_t(game_day - 1) * day_secs + game_secs;
}

// Fixture with one living party member, a hand-driven clock and a start on day 1 at 08:00. The
// world settings the tests change are globals, so their old values are kept in fields and put back
// in TearDown.
class AdvTimeTest : public WldTest {
protected:
    void SetUp() override
    {
        WldTest::SetUp();
        sites_clear();
        wld_ptys_clear();
        wld_travel_reset();
        // Copied before the position is changed below, so TearDown puts back the party as it stood
        // after the clearing.
        wld_pty_ = plyr_wld_pty();
        set_frame_clock(&clock);
        adv_time_reset();
        adv_time_hooks().game_over = [this] { ++game_overs; };
        pty_hooks().game_diff = [] { return 2; };  // the fallen stay in the party
        auto u = std::make_unique<unit_t>();
        u->hp = 10;
        // The party list holds a plain pointer. The fixture owns the unit and deletes it in
        // TearDown.
        member = u.release();
        plyr_pty().members.push_back(member);
        game_day = 1;
        game_secs = 8 * 3600;
        scene_kind = 1;
        plyr_wld_pty().px = {100, 100};
        // A map of four blank rows, ten cells wide, which leaves the journey test an open top row
        // from cell 0 to cell 4.
        fixed_rows(std::vector<std::string>(4, std::string(10, ' ')));
        // The rest's restoration rebuilds units from rule tables this fixture has not loaded.
        clk_hooks().pty_restore = [](int32_t) {};
    }
    void TearDown() override
    {
        // The member leaves the party before it is deleted, so the list never holds a dangling
        // pointer. A test must leave it in the list, since erase needs a valid position.
        auto& m = plyr_pty().members;
        m.erase(std::find(m.begin(), m.end(), member));
        delete member;
        // The stack may still point at modal_wnd, which dies with the fixture.
        ui_modal_stack.clear();
        set_frame_clock(nullptr);
        wld_travel_reset();
        plyr_wld_pty() = wld_pty_;
        last_time_speed = last_speed_;
        hour_rest_secs = kept_;
        bus_evts_quiet = quiet_;
        wld_disp_opts = opts_;
        pty_load() = load_;
        adv_time_reset();
        WldTest::TearDown();
    }

    manual_clock_t clock;
    unit_t* member = nullptr;
    int game_overs = 0;
    wnd_t modal_wnd;

private:
    wld_pty_t wld_pty_;
    // These initialisers run when the fixture is constructed, before SetUp and the test body
    // change the globals.
    int32_t last_speed_ = last_time_speed, kept_ = hour_rest_secs, quiet_ = bus_evts_quiet;
    uint32_t opts_ = wld_disp_opts;
    pty_load_t load_ = pty_load();
};

// One frame row: the world and scene, the speed, a modal window, the frames run 100 ms apart, and
// what passes.
struct frame_row_t {
    const char* name;
    int adv2;
    int32_t kind, speed;
    bool modal, soft_path;
    int frames;
    int64_t secs;   // game seconds that pass
    bool load;      // the party load is recomputed
};

TEST_F(AdvTimeTest, FrameStepByWorldSceneSpeedAndModal)
{
    // In the fixed world a frame passes 120 s times the speed: 3 frames at speed 1 make 360 s, 2
    // frames at speed 4 make 960 s. In the generated world the ten steps fall at 0 to 900 ms, so
    // hours pass at 300, 600 and 900 ms, three in all.
    const frame_row_t rows[] = {
        {"fixed world, speed 8: 960 s a frame", 0, 1, 8, false, false, 1, 960, true},
        {"fixed world, speed 1 on a local map", 0, 2, 1, false, false, 3, 360, true},
        {"fixed world, dungeon at speed 4", 0, 3, 4, false, false, 2, 960, true},
        {"a modal window stops the clock", 0, 1, 8, true, false, 4, 0, true},
        {"no time in the town", 0, 4, 8, false, false, 4, 0, true},
        {"paused", 0, 1, 0, false, false, 4, 0, true},
        {"battle scene: nothing at all", 0, 7, 8, false, false, 4, 0, false},
        {"main menu: nothing at all", 0, 9, 8, false, false, 4, 0, false},
        {"generated world, speed 1: an hour each 300 ms", 1, 1, 1, false, false, 10, 3 * 3600, true},
        {"generated world, speed 8: the same rate", 1, 1, 8, false, false, 10, 3 * 3600, true},
        {"generated world, smooth movement on a path: an hour a frame", 1, 2, 1, false, true, 3, 3 * 3600, true},
        {"generated world, modal", 1, 1, 1, true, false, 10, 0, true},
    };
    for (const frame_row_t& r : rows) {
        SCOPED_TRACE(r.name);
        world_kind = world_kind_t(r.adv2);
        scene_kind = r.kind;
        time_speed = r.speed;
        game_day = 1;
        game_secs = 8 * 3600;
        // The manual clock runs on from row to row, so each row needs its own fresh start for the
        // frame timing.
        adv_time_reset();
        wld_travel_reset();
        if (r.soft_path) {
            wld_disp_opts |= wdo_soft_mov;
            // Set after the travel reset above, so that the reset cannot drop it.
            wld_travel_path = {{5, 5}};
        } else {
            wld_disp_opts &= ~wdo_soft_mov;
        }
        ui_modal_stack.clear();
        if (r.modal)
            ui_modal_stack.push_back(&modal_wnd);
        const int64_t before = clock_secs();
        bool load_each = true;
        for (int f = 0; f < r.frames; ++f) {
            // A marker value: if it survives the step, the load was not recomputed in that frame.
            // One such frame is enough to turn load_each false.
            pty_load().cap = -5;
            adv_time_step();
            load_each = load_each && pty_load().cap != -5;
            clock.advance_ms(100);
        }
        EXPECT_EQ(clock_secs() - before, r.secs);
        EXPECT_EQ(load_each, r.load);
        EXPECT_EQ(game_overs, 0);
    }
}

TEST_F(AdvTimeTest, GeneratedWorldKeepsTheSecondsBelowAnHour)
{
    world_kind = wk_generated;
    scene_kind = 2;
    const struct {
        // The rows run in order and each starts with the seconds the last one kept: 5000 passes
        // 3600 and keeps 1400; 1400 + 2300 = 3700 keeps 100; 100 + 3499 = 3599 passes nothing; one
        // more second completes the hour.
        int64_t add, passed;
        int32_t kept;
    } rows[] = {{5000, 3600, 1400}, {2300, 3600, 100}, {3499, 0, 3599}, {1, 3600, 0}, {86400 * 2 + 7, 86400 * 2, 7}};
    for (const auto& r : rows) {
        const int64_t before = clock_secs();
        advance_travel_time(r.add);
        EXPECT_EQ(clock_secs() - before, r.passed) << r.add;
        EXPECT_EQ(hour_rest_secs, r.kept) << r.add;
    }
}

TEST_F(AdvTimeTest, PassedHoursHoldBusinessEventsBackOnlyWhenDeferred)
{
    // Stays -1 if the hourly hook never runs, which matches no row and so fails the test.
    int32_t quiet_seen = -1;
    clk_hooks().hourly = [&](int32_t) { quiet_seen = bus_evts_quiet; };
    const struct {
        const char* name;
        int adv2;
        bool defer;
        int32_t quiet_before, quiet_during, quiet_after;
    } rows[] = {
        {"generated, deferred", 1, true, 0, 1, 0},
        {"generated, not deferred", 1, false, 0, 0, 0},
        {"fixed, deferred", 0, true, 0, 1, 0},
        {"not deferred leaves the switch alone", 0, false, 1, 1, 1},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        world_kind = world_kind_t(r.adv2);
        scene_kind = 2;
        hour_rest_secs = 1800;
        // The last row starts with the switch already at 1, to show that a call without deferral
        // does not clear it.
        bus_evts_quiet = r.quiet_before;
        quiet_seen = -1;
        const int64_t before = clock_secs();
        // The 1800 kept seconds must not be added to the span: the clock moves by 10800 s, not by
        // 12600 s rounded to hours.
        adv_pass_hours(3, r.defer);
        EXPECT_EQ(clock_secs() - before, 3 * 3600) << "exactly three hours";
        if (r.adv2 == 1)
            EXPECT_EQ(hour_rest_secs, 1800) << "the kept seconds stay kept";
        EXPECT_EQ(quiet_seen, r.quiet_during);
        EXPECT_EQ(bus_evts_quiet, r.quiet_after);
    }
}

TEST_F(AdvTimeTest, SpansLongerThanADayPassWhole)
{
    for (int adv2 : {0, 1}) {
        world_kind = world_kind_t(adv2);
        scene_kind = 2;
        game_day = 1;
        game_secs = 8 * 3600;
        hour_rest_secs = 0;
        // 08:00 plus 30 hours is 38 hours, that is day 2 at 14:00.
        adv_pass_hours(30, false);
        EXPECT_EQ(game_day, 2) << adv2;
        EXPECT_EQ(game_secs, 14 * 3600) << adv2;
    }
}

TEST_F(AdvTimeTest, RestReachingEightHoursInsideOneStepEndsAndPauses)
{
    for (int adv2 : {0, 1}) {
        SCOPED_TRACE(adv2);
        world_kind = world_kind_t(adv2);
        scene_kind = 1;
        plyr_pty().sup = 3;
        plyr_pty().today_rests = 0;
        // Both steps overshoot the missing 500 s, by 460 s for a 960 s frame and by 3100 s for an
        // hour. The surplus is dropped: the rest counter must read 0 afterwards.
        plyr_pty().rest_secs = rest_len_secs - 500;
        time_speed = rest_speed;
        adv_time_reset();
        // The hour step is called directly because the clock stands still here, and a frame step
        // in the generated world passes an hour only after 300 ms.
        if (adv2 == 1) {
            adv_hour_step();
        } else {
            adv_time_step();  // 960 s at speed 8
        }
        EXPECT_EQ(plyr_pty().today_rests, 1);
        EXPECT_EQ(plyr_pty().rest_secs, 0);
        EXPECT_EQ(plyr_pty().sup, 2) << "a supply eaten";
        EXPECT_EQ(time_speed, 0) << "time pauses";
    }
}

TEST_F(AdvTimeTest, FallenPartyEndsTheGameInEveryAdventureScene)
{
    // The only member falls, so the whole party has fallen.
    member->hp = 0;
    const struct {
        int32_t kind;
        int overs;
    } rows[] = {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {7, 0}, {9, 0}, {0, 0}};
    for (const auto& r : rows) {
        scene_kind = r.kind;
        // Time is set running, so an unchanged clock shows that the fallen party is noticed before
        // any time passes.
        time_speed = 8;
        game_overs = 0;
        const int64_t before = clock_secs();
        adv_time_step();
        EXPECT_EQ(game_overs, r.overs) << "scene kind " << r.kind;
        EXPECT_EQ(clock_secs(), before) << "no time passes once the party has fallen";
    }
}

TEST_F(AdvTimeTest, FixedWorldJourneyWalksItsPathAndArrives)
{
    world_kind = wk_fixed;
    scene_kind = 1;
    wld_ts = 32;
    wld_map_setup();
    // The centre of cell (0, 0) at 32 pixels a cell. The goal, cell (4, 0), has its centre at x =
    // 4 x 32 + 16 = 144.
    plyr_wld_pty().px = {16, 16};
    party_load();
    ASSERT_TRUE(wld_travel_to({4, 0}, false));
    EXPECT_GT(time_speed, 0) << "the order sets the clock going";
    time_speed = 1;  // a party of speed 30 on open land: 60 path points a frame
    int frames = 0;
    // The limit of 200 frames makes a journey that never arrives fail below instead of hanging the
    // test.
    for (; frames < 200 && wld_travel_idx < int32_t(wld_travel_path.size()); ++frames) {
        adv_time_step();
        // Checked after each frame, so a step past the goal shows even if a later frame corrects
        // it.
        EXPECT_LE(plyr_wld_pty().px.x, 4 * 32 + 16);
    }
    EXPECT_EQ(plyr_wld_pty().px, (pt_t{4 * 32 + 16, 16}));
    EXPECT_EQ(time_speed, 0) << "arrival stops the time";
    EXPECT_GT(frames, 1) << "a journey of four cells takes more than one frame";
    EXPECT_LT(frames, 200);
}

}  // namespace adv_time_test
