// The shared cyclic timers: wrap points, wave shapes, blink halves and the three-flash record.
#include <gtest/gtest.h>

#include <vector>

#include "app/cycles.h"

namespace {

// The timers are shared state, so each test resets them before it runs and again afterwards,
// leaving no elapsed time behind.
class CyclesTest : public ::testing::Test {
protected:
    void SetUp() override { cycles_reset(); }
    void TearDown() override { cycles_reset(); }
};

TEST_F(CyclesTest, SumsWrapOnlyOnceTheyExceedTheirPeriod)
{
    update_cycles_by(0.5);
    EXPECT_DOUBLE_EQ(cycle_time(cyc_0_5), 0.5) << "equal to the period is not past it";
    EXPECT_DOUBLE_EQ(cycle_time(cyc_0_2), 0) << "0.5 > 0.2 wraps";
    // The sum becomes 0.51, past the 0.5 period, and restarts at 0 without keeping the 0.01 left
    // over.
    update_cycles_by(0.01);
    EXPECT_DOUBLE_EQ(cycle_time(cyc_0_5), 0);
    EXPECT_DOUBLE_EQ(cycle_time(cyc_90), 0.51);
    EXPECT_DOUBLE_EQ(cycle_time(cyc_count), 0);
}

TEST_F(CyclesTest, WavesAreTrianglesAndPulsesCarryThemInAlpha)
{
    struct row {
        double t;        // time since reset
        double w1, w2;   // expected 1 s and 2 s waves
        uint32_t alpha1; // alpha of the 1 s pulsing colour
    };
    // Alpha is the wave times 255, cut to a whole number: 0.5 gives 127. In the last row a single
    // 1.5 s step drops the 1 s sum to 0, not to a remainder of 0.5, so its wave is 0.
    const row rows[] = {{0.25, 0.5, 0.25, 127}, {0.5, 1.0, 0.5, 255}, {0.75, 0.5, 0.75, 127}, {1.5, 0.0, 0.5, 0}};
    for (const row& r : rows) {
        SCOPED_TRACE(r.t);
        cycles_reset();
        update_cycles_by(r.t);
        EXPECT_NEAR(cycle_wave(wave_1), r.w1, 1e-9);
        EXPECT_NEAR(cycle_wave(wave_2), r.w2, 1e-9);
        EXPECT_EQ(pulse_colour(wave_1), (r.alpha1 << 24) | 0xFFFFFFu);
        EXPECT_EQ(pulse_color(), pulse_colour(wave_1)) << "the highlight is the 1 s pulse";
    }
    cycles_reset();
    update_cycles_by(0.15);
    // 0.15 is three quarters through 0.2 s, on the falling side; it is 0.3 of 0.5 s, still rising,
    // hence 0.6.
    EXPECT_NEAR(cycle_wave(wave_0_2), 0.5, 1e-9);
    EXPECT_NEAR(cycle_wave(wave_0_5), 0.6, 1e-9);
}

TEST_F(CyclesTest, BlinksAreOnInTheFirstHalf)
{
    EXPECT_TRUE(blink_fast_on() && blink_mid_on() && blink_on());
    update_cycles_by(0.3);
    EXPECT_FALSE(blink_fast_on());
    EXPECT_TRUE(blink_mid_on());
    update_cycles_by(0.3);
    EXPECT_FALSE(blink_mid_on());
    EXPECT_TRUE(blink_on());
    // The steps add up to 1.1 s here.
    update_cycles_by(0.5);
    EXPECT_FALSE(blink_on());
}

TEST_F(CyclesTest, StartedFlashShowsThreeTimesThenStops)
{
    flash_rec_t f;
    EXPECT_FALSE(flash_step(f));
    flash_start(f);
    EXPECT_EQ(f.counter, 1);
    // 20 ms frames over 3 s: count the shown runs.
    int shows = 0;
    bool prev = false;
    for (int i = 0; i < 150; ++i) {
        // flash_step takes no time argument, so the shared timers must advance before each call.
        update_cycles_by(0.02);
        bool on = flash_step(f);
        // A flash can span several frames; only its change from off to on counts.
        if (on && !prev)
            ++shows;
        prev = on;
    }
    EXPECT_EQ(shows, 3);
    EXPECT_EQ(f.counter, 0);
    flash_start(f);
    flash_stop(f);
    EXPECT_EQ(f.counter, 0);
    EXPECT_EQ(f.latch, 0);
}

}  // namespace
