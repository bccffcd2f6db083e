#include "app/clock.h"

#include <SDL.h>

namespace {

// SDL clock: the platform's real tick count and performance counter.
class sdl_clock_t final : public frame_clock_t {
public:
    uint32_t ticks_ms() override { return SDL_GetTicks(); }
    uint64_t perf_counter() override { return SDL_GetPerformanceCounter(); }
    uint64_t perf_freq() override { return SDL_GetPerformanceFrequency(); }
    void sleep_ms(uint32_t ms) override { SDL_Delay(ms); }
};

sdl_clock_t sdl_clock;                         // the real clock
frame_clock_t* current_clock = &sdl_clock;     // the clock in use

}  // namespace

frame_clock_t& frame_clock() { return *current_clock; }

void set_frame_clock(frame_clock_t* clock) { current_clock = clock ? clock : &sdl_clock; }

uint32_t tick_count() { return current_clock->ticks_ms(); }
