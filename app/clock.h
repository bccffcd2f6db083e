// The frame's time source: millisecond ticks, the performance counter and sleeping.
// Tests install a manual clock so that frames run without waiting.
#pragma once

#include <cstdint>

// Frame clock: what the run loop, the frame timer and double clicks read the time from.
class frame_clock_t {
public:
    virtual ~frame_clock_t() = default;
    // Milliseconds since start-up (the platform's tick count); wraps after 49 days.
    virtual uint32_t ticks_ms() = 0;
    // Performance counter: a monotonic count of `perf_freq` units per second.
    virtual uint64_t perf_counter() = 0;
    // Performance frequency: counter units per second.
    virtual uint64_t perf_freq() = 0;
    // Sleep: waits that many milliseconds.
    virtual void sleep_ms(uint32_t ms) = 0;
    // Wait event: waits that many milliseconds or until a platform event is queued, whichever
    // comes first; the event stays queued. A clock without events sleeps the whole time.
    virtual void wait_event_ms(uint32_t ms) { sleep_ms(ms); }
};

// The clock in use: the real SDL clock unless a test installed another.
frame_clock_t& frame_clock();
// Installs a clock (not owned); null puts the real clock back.
void set_frame_clock(frame_clock_t* clock);

// Tick count: frame_clock().ticks_ms().
uint32_t tick_count();

// Double-click time in milliseconds: our fixed platform value.
inline constexpr uint32_t double_click_time_ms = 500;

// Manual clock: time moves only when told to, and sleeping advances it, so a
// frame limiter or a timed wait completes at once.
class manual_clock_t : public frame_clock_t {
public:
    uint32_t ticks_ms() override { return static_cast<uint32_t>(now_us_ / 1000); }
    uint64_t perf_counter() override { return now_us_; }
    uint64_t perf_freq() override { return 1000000; }
    void sleep_ms(uint32_t ms) override
    {
        slept_ms_ += ms;
        now_us_ += uint64_t(ms) * 1000;
    }
    // Wait event: returns at once when SDL has an event queued, else the time moves on by the
    // whole wait (counted apart from sleeping).
    void wait_event_ms(uint32_t ms) override;
    // Advance: moves the time forward by that many milliseconds.
    void advance_ms(uint32_t ms) { now_us_ += uint64_t(ms) * 1000; }
    // Slept: milliseconds slept in total.
    uint64_t slept_ms() const { return slept_ms_; }
    // Waited: milliseconds spent in event waits in total.
    uint64_t waited_ms() const { return waited_ms_; }

private:
    uint64_t now_us_ = 1000000;  // current time in microseconds (starts at 1 s)
    uint64_t slept_ms_ = 0;      // total sleep requested
    uint64_t waited_ms_ = 0;     // total event waits that ran their time
};
