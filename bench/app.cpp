// The frame's costs: from the start of the program to its first presented frame,
// and the processor time of one idle frame.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/clock.h"
#include "app/run_loop.h"
#include "app/startup.h"
#include "bench_dir.h"
#include "base/ini.h"
#include "base/path.h"
#include "base/utf.h"

namespace {

namespace fs = std::filesystem;


bench_dir_t& program_dir()
{
    static bench_dir_t dir{"gfx", "sfx", "text", "fonts", "data"};
    return dir;
}

// Start-up to the first presented frame: the frame's own start-up steps (platform, audio and
// the main theme, Lua and "main.lua"), then one frame (its pump sleeps 10 ms, as every frame does).
void BM_StartToFirstFrame(benchmark::State& state)
{
    program_dir();
    for (auto _ : state) {
        run_loop_reset();
        bool ok = app_init() && step_frame();
        state.PauseTiming();
        if (!ok)
            state.SkipWithError("the platform did not start");
        shutdown_app();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

// One idle frame: pump, update, render and present with nothing to do; the clock is manual,
// so the frame's sleeps cost nothing and the time measured is processor time.
void BM_IdleFrame(benchmark::State& state)
{
    program_dir();
    run_loop_reset();
    if (!platform_init()) {
        state.SkipWithError("the platform did not start");
        return;
    }
    manual_clock_t clock;
    set_frame_clock(&clock);
    for (auto _ : state)
        step_frame();
    set_frame_clock(nullptr);
    shutdown_app();
}
BENCHMARK(BM_IdleFrame)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

}  // namespace
