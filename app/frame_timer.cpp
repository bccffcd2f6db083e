#include "app/frame_timer.h"

#include <algorithm>

#include "app/clock.h"

void frame_timer_t::tick()
{
    frame_clock_t& clk = frame_clock();
    uint64_t now = clk.perf_counter();
    if (!started_) {
        // Measured from the first tick, so the first step is 0 and doubles keep their precision.
        started_ = true;
        base_ = now;
    }
    ++count_;
    double t = double(now - base_) / double(std::max<uint64_t>(clk.perf_freq(), 1));
    dt_ = t - prev_;
    prev_ = t;
    if (t - fps_time_ > 1.0) {
        fps_ = count_;
        count_ = 0;
        fps_time_ = t;
    }
}

frame_timer_t& frame_timer()
{
    static frame_timer_t timer;
    return timer;
}

double frame_dt() { return std::clamp(frame_timer().dt(), 0.0, frame_dt_max); }
