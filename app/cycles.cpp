/*
 * Adds each frame's time step to nine running sums and derives from them four triangle waves, four
 * white pulse colours and the blink answers. The queries only read what the last update stored, so
 * the update has to come first in a frame. Flashes share the 0.5 s sum and therefore blink in step
 * with each other.
 */
#include "app/cycles.h"

#include "app/frame_timer.h"

namespace {

// Periods of the nine cyclic sums, in seconds.
constexpr double cycle_periods[cyc_count] = {0.2, 0.5, 1, 2, 5, 10, 30, 60, 90};

// Cycles: the sums, waves and pulsing colours of the current frame.
struct cycles_state_t {
    double sums[cyc_count] = {};
    double waves[wave_count] = {};
    uint32_t pulses[wave_count] = {};
};
cycles_state_t cycles_now;

}  // namespace

void update_cycles() { update_cycles_by(frame_dt()); }

void update_cycles_by(double dt)
{
    cycles_state_t& c = cycles_now;
    for (int i = 0; i < cyc_count; ++i) {
        c.sums[i] += dt;
        // Restarts at 0 and drops the overshoot: 0.19 plus 0.03 in the 0.2 s cycle gives 0, not
        // 0.02. Sums thus stay within their periods, and the waves below never go negative.
        if (c.sums[i] > cycle_periods[i])
            c.sums[i] = 0;
    }
    double s = c.sums[cyc_0_2];
    c.waves[wave_0_2] = (s < 0.1 ? s : 0.2 - s) / 0.1;
    s = c.sums[cyc_0_5];
    c.waves[wave_0_5] = (s < 0.25 ? s : 0.5 - s) * 4;
    s = c.sums[cyc_1];
    c.waves[wave_1] = (s < 0.5 ? s : 1 - s) * 2;
    s = c.sums[cyc_2];
    c.waves[wave_2] = s < 1 ? s : 2 - s;
    // A wave of 0.5 gives alpha int(127.5) = 127, so the colour is 0x7FFFFFFF.
    for (int i = 0; i < wave_count; ++i)
        c.pulses[i] = (uint32_t(int(c.waves[i] * 255)) << 24) | 0xFFFFFFu;
}

void cycles_reset() { cycles_now = {}; }

double cycle_time(int i) { return i >= 0 && i < cyc_count ? cycles_now.sums[i] : 0; }
double cycle_wave(int i) { return i >= 0 && i < wave_count ? cycles_now.waves[i] : 0; }
uint32_t pulse_colour(int i) { return i >= 0 && i < wave_count ? cycles_now.pulses[i] : 0xFFFFFFu; }
uint32_t pulse_color() { return pulse_colour(wave_1); }

bool blink_fast_on() { return cycles_now.sums[cyc_0_5] < 0.25; }
bool blink_mid_on() { return cycles_now.sums[cyc_1] < 0.5; }
bool blink_on() { return cycles_now.sums[cyc_2] < 1; }

void flash_start(flash_rec_t& f) { f = {1, 0}; }
void flash_stop(flash_rec_t& f) { f = {0, 0}; }

// The latch makes a hidden half count once, however many frames it lasts. The counter goes 1, 2, 3
// and, after the third shown half, 4, which becomes 0.
bool flash_step(flash_rec_t& f)
{
    if (f.counter == 0)
        return false;
    if (cycles_now.sums[cyc_0_5] >= 0.25) {
        f.latch = 1;
        return true;
    }
    if (f.latch) {
        f.latch = 0;
        if (++f.counter > 3)
            f.counter = 0;
    }
    return false;
}
