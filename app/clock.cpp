/*
 * Routes every time reading through one pointer that starts at the SDL clock and is never null, so
 * a test clock can take its place without its callers noticing.
 */
#include "app/clock.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>

namespace {

// SDL clock: the platform's real tick count and performance counter.
class sdl_clock_t final : public frame_clock_t {
public:
    uint32_t ticks_ms() override { return SDL_GetTicks(); }
    uint64_t perf_counter() override { return SDL_GetPerformanceCounter(); }
    uint64_t perf_freq() override { return SDL_GetPerformanceFrequency(); }
    void sleep_ms(uint32_t ms) override { SDL_Delay(ms); }
    // SDL takes the timeout as a signed int, so longer waits are cut to INT32_MAX; the null event
    // pointer leaves the event queued.
    void wait_event_ms(uint32_t ms) override { SDL_WaitEventTimeout(nullptr, int(std::min<uint32_t>(ms, INT32_MAX))); }
};

sdl_clock_t sdl_clock;                         // the real clock
frame_clock_t* current_clock = &sdl_clock;     // the clock in use

}  // namespace

frame_clock_t& frame_clock() { return *current_clock; }

void set_frame_clock(frame_clock_t* clock) { current_clock = clock ? clock : &sdl_clock; }

void manual_clock_t::wait_event_ms(uint32_t ms)
{
    // Peeks with a null buffer, which counts queued events without removing them. With one
    // waiting, neither the time nor the waited total moves.
    if (SDL_WasInit(SDL_INIT_EVENTS) && SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0)
        return;
    waited_ms_ += ms;
    now_us_ += uint64_t(ms) * 1000;
}

uint32_t tick_count() { return current_clock->ticks_ms(); }
