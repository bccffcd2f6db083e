// Frame timer: the clamped step of every frame and the interval timers built on it; the cursor
// table's fallbacks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "app/clock.h"
#include "app/cursors.h"
#include "app/frame_timer.h"

namespace {

// Each test runs the one frame timer on a manual clock from a fresh start.
class FrameTimerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        set_frame_clock(&clock);
        frame_timer().restart();
        interval_clear_all();
    }
    void TearDown() override
    {
        frame_timer().restart();
        interval_clear_all();
        set_frame_clock(nullptr);
    }
    // One frame that took that many milliseconds.
    void frame(uint32_t ms)
    {
        clock.advance_ms(ms);
        frame_timer().tick();
    }
    manual_clock_t clock;
};

TEST_F(FrameTimerTest, StepIsClampedSoASlowFrameSlowsTheGame)
{
    frame_timer().tick();
    EXPECT_EQ(frame_timer().dt(), 0.0);  // the first tick measures nothing
    EXPECT_EQ(frame_dt(), 0.0);
    struct case_t {
        uint32_t ms;
        double dt;
    } const cases[] = {{5, 0.005}, {16, 0.016}, {17, 0.016666}, {100, 0.016666}, {5000, 0.016666}, {0, 0.0}};
    for (const case_t& c : cases) {
        SCOPED_TRACE(c.ms);
        frame(c.ms);
        EXPECT_NEAR(frame_timer().dt(), c.ms / 1000.0, 1e-9);
        EXPECT_NEAR(frame_dt(), c.dt, 1e-9);
    }
    EXPECT_EQ(frame_dt_max, 0.016666);  // the constant, not 1/60
}

TEST_F(FrameTimerTest, FramesPerSecondAreCountedOverJustOverASecond)
{
    frame_timer().tick();
    for (int i = 0; i < 50; ++i)
        frame(20);  // one second exactly: not yet over it
    EXPECT_EQ(frame_timer().fps(), 0.0);
    frame(20);
    EXPECT_EQ(frame_timer().fps(), 52.0);  // the first tick counts too
}

TEST_F(FrameTimerTest, IntervalFiresOncePerPeriodOfClampedFrameTime)
{
    frame_timer().tick();
    frame(100);  // a slow frame still adds only 0.016666
    int fired = 0;
    for (int i = 0; i < 6; ++i)
        fired += interval_elapsed(0.1);
    EXPECT_EQ(fired, 0);  // 6 x 0.016666 = 0.099996
    EXPECT_TRUE(interval_elapsed(0.1));
    EXPECT_FALSE(interval_elapsed(0.1));  // the sum restarted at 0
}

TEST_F(FrameTimerTest, IntervalsAreKeyedBySinglePrecisionMilliseconds)
{
    // Two periods share one timer when their keys (the period as a float, times 1000, truncated)
    // agree: a step given to the first shows in the second's sum.
    struct case_t {
        double a, b;
        bool same;
    } const cases[] = {
        {0.3, 0.3001, true},     // 300 and 300
        {0.3, 0.2995, false},    // 300 and 299
        {0.03, 0.0299, true},    // 29 and 29: 0.03 is stored just below it
        {0.03, 0.0301, false},   // 29 and 30
        {0.15, 0.1505, true},    // 150 and 150
        {0.15, 0.1495, false},   // 150 and 149
        {0.029, 0.0285, true},   // 28 and 28
        {0.7, 0.6995, true},     // 699 and 699: a float just below 0.7
        {1.0, 1.0009, true},
        {1.0, 0.9999, false},
    };
    for (const case_t& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " and " << c.b);
        interval_clear_all();
        // Three quarters of the larger period on the first, then on the second: together above both.
        const double step = std::max(c.a, c.b) * 0.75;
        EXPECT_FALSE(interval_elapsed_dt(step, c.a));
        EXPECT_EQ(interval_elapsed_dt(step, c.b), c.same);
    }
}

TEST_F(FrameTimerTest, IntervalFiresOnlyWhenTheSumPassesThePeriod)
{
    // A step equal to the period is not enough: the period must be below the sum.
    for (double period : {0.3, 0.03, 0.15, 0.1, 0.5}) {
        SCOPED_TRACE(period);
        interval_clear_all();
        EXPECT_FALSE(interval_elapsed_dt(period, period));
        EXPECT_TRUE(interval_elapsed_dt(1e-9, period));
        EXPECT_FALSE(interval_elapsed_dt(period, period));  // the sum restarted at 0
    }
    // A separate period keeps its own sum; reset restarts it; an unknown period is left alone.
    interval_clear_all();
    EXPECT_FALSE(interval_elapsed_dt(0.2, 0.3));
    EXPECT_FALSE(interval_elapsed_dt(0.2, 0.5));
    interval_reset(0.3);
    interval_reset(7.0);
    EXPECT_FALSE(interval_elapsed_dt(0.2, 0.3));
    EXPECT_TRUE(interval_elapsed_dt(0.2, 0.3));
    EXPECT_TRUE(interval_elapsed_dt(0.4, 0.5));
}

TEST_F(FrameTimerTest, OutlandishPeriodsAreHarmless)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(interval_elapsed_dt(1.0, nan));
    interval_reset(nan);
    EXPECT_FALSE(interval_elapsed_dt(1.0, 1e300));  // no overflow in the key
    EXPECT_FALSE(interval_elapsed_dt(1.0, std::numeric_limits<double>::infinity()));
    EXPECT_TRUE(interval_elapsed_dt(0.0, -1.0));  // any sum is above a negative period
}

TEST(Cursors, MissingEntryOrUnknownNumberFallsBackToTheDefault)
{
    std::vector<bool> loaded(cursor_count, true);
    loaded[5] = false;
    struct case_t {
        int n, want;
    } const cases[] = {{0, 0}, {4, 4}, {18, 18}, {5, 0}, {19, 0}, {-7, 0}, {1000000000, 0}};
    for (const case_t& c : cases) {
        SCOPED_TRACE(c.n);
        EXPECT_EQ(cursor_pick(c.n, loaded), c.want);
    }
    // Without the default cursor either, SDL's own cursor (-1) is shown.
    loaded[0] = false;
    EXPECT_EQ(cursor_pick(5, loaded), -1);
    EXPECT_EQ(cursor_pick(3, {}), -1);
}

}  // namespace
