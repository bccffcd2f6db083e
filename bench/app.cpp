// The frame's costs: from the start of the program to its first presented frame,
// and the processor time of one idle frame.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/clock.h"
#include "app/run_loop.h"
#include "app/startup.h"
#include "base/ini.h"
#include "base/path.h"
#include "base/utf.h"

namespace {

namespace fs = std::filesystem;

// A copy of the assembled program folder (beside the bench folder) with a windowed config,
// so the runs neither read nor write the build's own "config.ini".
class bench_program_dir_t {
public:
    bench_program_dir_t()
    {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        fs::path game = fs::path(std::string(path_native(exe_dir_raw()))).parent_path() / "game";
        std::string tmpl = (fs::temp_directory_path() / "ombrath-bench-XXXXXX").string();
        if (!mkdtemp(tmpl.data()))
            std::abort();
        root_ = tmpl;
        for (const char* sub : {"gfx", "sfx", "text", "fonts", "data"})
            if (fs::exists(game / sub))
                fs::copy(game / sub, root_ / sub, fs::copy_options::recursive);
        exe_dir_override(str_from_utf8(root_.c_str()));
        CQvConfig& cfg = get_config();
        cfg.set_int(u"full_screen", 0, u"Main");
        cfg.set_str(u"windowed_size", u"1350x848", u"Main");
        cfg.set_int(u"music", 0, u"Main");
    }
    ~bench_program_dir_t()
    {
        config_close();
        exe_dir_override(Str());
        std::error_code ec;
        fs::remove_all(root_, ec);
    }

private:
    fs::path root_;  // the temporary program folder
};

bench_program_dir_t& program_dir()
{
    static bench_program_dir_t dir;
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
