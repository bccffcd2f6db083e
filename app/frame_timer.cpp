#include "app/frame_timer.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>
#include <optional>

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

namespace {

double dt_carried = 0;  // steps of undrawn frames handed to the frame that draws now

}  // namespace

double frame_dt() { return std::clamp(frame_timer().dt(), 0.0, frame_dt_max) + dt_carried; }

void frame_dt_carry(double seconds) { dt_carried = std::max(0.0, seconds); }

namespace {

// Interval sums: period in milliseconds (truncated) -> summed seconds.
std::map<int32_t, double>& intervals()
{
    static std::map<int32_t, double> m;
    return m;
}

// Interval key: the period in milliseconds, truncated; none for a period that is not a number.
std::optional<int32_t> interval_key(double period)
{
    if (std::isnan(period))
        return std::nullopt;
    // Periods are keyed as single-precision seconds times 1000: 0.3 s is key 300 and 0.03 s key 29,
    // as the timers have always been keyed. Clamped first, as a float or an int32 cannot hold
    // every double; 3e6 s is already past the largest key.
    const double secs = std::clamp(period, -3e6, 3e6);
    const double ms = double(static_cast<float>(secs)) * 1000;
    return static_cast<int32_t>(std::clamp(ms, double(INT32_MIN), double(INT32_MAX)));
}

}  // namespace

bool interval_elapsed(double period) { return interval_elapsed_dt(frame_dt(), period); }

bool interval_elapsed_dt(double dt, double period)
{
    std::optional<int32_t> key = interval_key(period);
    if (!key)
        return false;
    double& sum = intervals()[*key];
    sum += dt;
    if (period < sum) {
        sum = 0;
        return true;
    }
    return false;
}

void interval_reset(double period)
{
    std::optional<int32_t> key = interval_key(period);
    if (!key)
        return;
    auto it = intervals().find(*key);
    if (it != intervals().end())
        it->second = 0;
}

void interval_clear_all() { intervals().clear(); }
