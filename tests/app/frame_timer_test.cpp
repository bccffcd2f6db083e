// Frame timer: the clamped step of every frame and the interval timers built on it; the cursor
// table's fallbacks.
#include <gtest/gtest.h>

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

TEST_F(FrameTimerTest, IntervalsAreKeyedByTruncatedMilliseconds)
{
    // 0.03 s and 0.029 s are both key 29 (0.03 is stored just below it), so they share one sum.
    EXPECT_FALSE(interval_elapsed_dt(0.02, 0.03));
    EXPECT_TRUE(interval_elapsed_dt(0.02, 0.029));
    // 0.3 s is key 300, a sum of its own.
    EXPECT_FALSE(interval_elapsed_dt(0.02, 0.3));
    // A separate period keeps its own sum; reset restarts it; an unknown period is left alone.
    EXPECT_FALSE(interval_elapsed_dt(0.2, 0.3));
    interval_reset(0.3);
    interval_reset(7.0);
    EXPECT_FALSE(interval_elapsed_dt(0.2, 0.3));
    EXPECT_TRUE(interval_elapsed_dt(0.2, 0.3));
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
