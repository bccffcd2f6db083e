// Arena: a wave of seven encounters made from its seed, and one frame of the encounters dialog.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/draw.h"
#include "base/rnd.h"
#include "app/game_mode.h"
#include "bundled_bench.h"
#include "gui/wnd_frame.h"
#include "gui_stage.h"
#include "items/arena/arn_state.h"
#include "menus/arn_scene.h"
#include "menus/arn_wave.h"
#include "menus/encs_dlg.h"
#include "units/party/u_pty.h"
#include "units/record/u_unit.h"

namespace {

// A seed whose wave holds seven encounters (the 5% case), found once.
int32_t arena_bench_seed7()
{
    std::vector<enc_spec_t> w;
    for (int32_t seed = 1; seed < 5000; ++seed) {
        arn_state().run.seed = seed;
        crt_srand(static_cast<uint32_t>(seed));
        rnd();
        if (rnd_weighted_index({70, 25, 5}) == 2) return seed;
    }
    return 1;
}

// The wave of seven encounters for a party of four at level 6.
void BM_arn_make_encs_7(benchmark::State& state)
{
    bundled_bench_data_t data;
    reset_arena_state();
    arn_state().run.init_pty_lv = 6;
    arn_state().run.init_pty_sz = 4;
    arn_state().run.seed = arena_bench_seed7();
    std::vector<enc_spec_t> wave;
    for (auto _ : state) {
        arn_make_encs(wave);
        benchmark::DoNotOptimize(wave.data());
    }
    state.counters["encounters"] = static_cast<double>(wave.size());
    reset_arena_state();
}
BENCHMARK(BM_arn_make_encs_7)->Unit(benchmark::kMillisecond);

// One painted frame of the encounters dialog with a wave and a party of four.
void BM_encs_dlg_frame(benchmark::State& state)
{
    bundled_bench_data_t data;
    gui_bench_stage_t stage;
    const game_mode_t mode = game_mode;
    game_mode = gm_arena;
    reset_arena_state();
    plyr_pty().clear();
    for (int i = 0; i < 4; ++i) {
        auto u = std::make_unique<unit_t>();
        u->lv = 6;
        u->hp = 20;
        u->kind = 2;
        plyr_pty().add_owned(std::move(u));
    }
    arn_state().run.init_pty_lv = 6;
    arn_state().run.init_pty_sz = 4;
    arn_state().run.seed = 20261214;
    encs_dlg_t* d = encs_dlg_new();
    d->rebuild();
    d->refill_ubar();
    d->layout();
    d->update();
    for (auto _ : state) {
        clear_screen(0xFF000000);
        wnd_tree().draw_tree(&ui_desktop_wnd());
    }
    ui_destroy_wnd(d);
    plyr_pty().clear();
    reset_arena_state();
    game_mode = mode;
}
BENCHMARK(BM_encs_dlg_frame)->Unit(benchmark::kMillisecond);

}  // namespace
