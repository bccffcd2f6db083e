// Frame timer: the time step of every frame, clamped so that a slow frame
// slows the game down instead of making it jump.
#pragma once

#include <cstdint>

// Largest frame step in seconds.
inline constexpr double frame_dt_max = 0.016666;

// Frame timer: measures frames with the frame clock's performance counter.
class frame_timer_t {
public:
    // Tick: once per frame; measures the time since the previous tick.
    void tick();
    // Frames per second counted over the last period of just over one second.
    double fps() const { return fps_; }
    // Delta time: seconds between the last two ticks (not clamped).
    double dt() const { return dt_; }
    // Restart: forgets every measurement (the next tick is a first tick again).
    void restart() { *this = frame_timer_t{}; }

private:
    bool started_ = false;   // a first tick happened
    uint64_t base_ = 0;      // counter value that time is measured from
    int count_ = 0;          // frames since the last fps update
    double fps_ = 0;         // frames counted in the last period
    double dt_ = 0;          // seconds between the last two ticks
    double prev_ = 0;        // time of the previous tick
    double fps_time_ = 0;    // time of the last fps update
};

// Frame timer: the one instance, made on first use.
frame_timer_t& frame_timer();
// Frame delta time: the last frame's step, at most `frame_dt_max`, plus the carry below.
double frame_dt();
// Frame delta carry: the summed steps of frames that ran without drawing, added to frame_dt while
// set (0 ends it), so that what times itself on drawn frames keeps its pace across them.
void frame_dt_carry(double seconds);

// Interval elapsed: adds frame_dt to the sum of that period (in seconds, keyed by the period held
// in single precision times 1000, truncated); when the sum exceeds the period it restarts at 0 and
// the result is true.
bool interval_elapsed(double period);
// Interval elapsed with a given time step instead of frame_dt.
bool interval_elapsed_dt(double dt, double period);
// Interval reset: the period's sum restarts at 0 (when the period has one).
void interval_reset(double period);
// Interval clear all: forgets every interval timer (tests and a second start-up).
void interval_clear_all();
