// The real start-up on the bundled data to the first frame of the main menu: every start-up step
// with the game's loaders, the start-up choice and one frame. Run once, as the tables are loaded
// once per process.
#include <benchmark/benchmark.h>

#include "app/run_loop.h"
#include "app/startup.h"
#include "bench_dir.h"
#include "base/debug_out.h"
#include "game_startup.h"

namespace {

void BM_StartToFirstMenuFrame(benchmark::State& state)
{
    bench_dir_t dir{"gfx", "sfx", "text", "fonts", "data"};
    debug_sink_t old = debug_sink_set([](std::u16string_view) {});
    bind_toolkit();
    bind_game_startup();
    for (auto _ : state) {
        run_loop_reset();
        bool ok = app_init();
        if (ok) {
            app_start_choice();
            ok = step_frame();
        }
        if (!ok)
            state.SkipWithError("the platform did not start");
    }
    shutdown_app();
    debug_sink_set(std::move(old));
}
BENCHMARK(BM_StartToFirstMenuFrame)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
