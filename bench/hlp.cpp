// The help browser's creation on the bundled texts and rules: the guide's script run, its table
// walked, the builds, abilities, races, feats and spells generated into the tree, the panels made.
#include <benchmark/benchmark.h>

#include "bundled_bench.h"
#include "gui_stage.h"
#include "sheets/hlp_dlg.h"

namespace {

void BM_HlpCreate(benchmark::State& state)
{
    gui_bench_stage_t stage;
    bundled_bench_data_t data({"text", "gfx", "fonts"});
    size_t topics = 0;
    for (auto _ : state) {
        msg_dlg_t* d = new_msg_dlg(Str(u"Guide"), 0, 1280, 800, 0x300000);
        if (!d) {
            state.SkipWithError("the browser was not made");
            return;
        }
        topics = d->topics.size();
        ui_destroy_wnd(d);
    }
    state.counters["topics"] = double(topics);
}
BENCHMARK(BM_HlpCreate)->Unit(benchmark::kMillisecond);

}  // namespace
