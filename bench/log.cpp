// Message log costs: one log_add into a bound log view that already shows n lines, and the log
// dialog on a 10,000-line store: made and opened the first time (without and with its first frame
// drawn), scrolled a page at a time, and opened again on a store that grew by a line since.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>

#include "app/clock.h"
#include "app/draw.h"
#include "app/draw_core.h"
#include "app/draw_mtxt.h"
#include "app/font.h"
#include "app/input.h"
#include "app/platform_sdl.h"
#include "app/run_loop.h"
#include "app/screen.h"
#include "gui_stage.h"
#include "gui/log.h"
#include "gui/mmo_paged.h"
#include "gui/wnd_frame.h"

namespace {

// Bench stage: a headless renderer with fonts and pictures and an empty desktop.
class log_stage_t : public gui_bench_stage_t {};

log_stage_t& stage()
{
    static log_stage_t s;
    return s;
}

// A store of n indented log lines.
Str log_bench_store(int64_t n)
{
    Str t;
    for (int64_t i = 0; i < n; ++i) {
        if (i)
            t += u"\n";
        t += u"Attack roll 14 + 5 = 19 against <c=#ffffd700>AC 17</c>: hit\n    damage 7 slashing";
    }
    return t;
}

// One log_add into a bound view holding n lines.
void BM_log_add_bound_view(benchmark::State& state)
{
    stage();
    log_reset();
    wnd_t* host = ui_new_panel(&ui_desktop_wnd(), ws_fill_w | ws_fill_h, 0, 0xFF000000);
    _log_mmo_t* v = log_view_new(host);
    host->layout();
    log_bind_adv(v, nullptr, nullptr);
    adv_log = log_bench_store(state.range(0));
    log_view_refresh();
    for (auto _ : state)
        log_add(u"Gold +12: the party now has <c=#ffffd700>1,204</c> gold");
    log_reset();
    ui_destroy_wnd(host);
}
BENCHMARK(BM_log_add_bound_view)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);

// The layout a frame of the dialog needs: the rows near its view (the whole log already, for a view
// that lays out all of it).
void log_bench_visible(log_dlg_t* d)
{
    if (auto* p = dynamic_cast<paged_mmo_t*>(d->mmo))
        p->show_visible();
}

// The log dialog made and switched to a 10,000-line store, with the layout its first frame needs
// (what the first opening costs besides drawing).
void BM_log_dlg_first_open_10000(benchmark::State& state)
{
    stage();
    log_reset();
    adv_log = log_bench_store(10000);
    for (auto _ : state) {
        log_dlg_t* d = log_dlg_prepare(&adv_log);
        log_bench_visible(d);
        state.PauseTiming();
        ui_destroy_wnd(d);
        state.ResumeTiming();
    }
    log_reset();
}
BENCHMARK(BM_log_dlg_first_open_10000)->Unit(benchmark::kMillisecond);

// The same with its first frame drawn.
void BM_log_dlg_first_frame_10000(benchmark::State& state)
{
    stage();
    log_reset();
    adv_log = log_bench_store(10000);
    for (auto _ : state) {
        log_dlg_t* d = log_dlg_prepare(&adv_log);
        wnd_tree().draw_tree(&ui_desktop_wnd());
        state.PauseTiming();
        ui_destroy_wnd(d);
        state.ResumeTiming();
    }
    log_reset();
}
BENCHMARK(BM_log_dlg_first_frame_10000)->Unit(benchmark::kMillisecond);

// Scrolling the open dialog on a 10,000-line store by a page and drawing the frame.
void BM_log_dlg_scroll_10000(benchmark::State& state)
{
    stage();
    log_reset();
    adv_log = log_bench_store(10000);
    log_dlg_t* d = log_dlg_prepare(&adv_log);
    int32_t y = 0;
    for (auto _ : state) {
        y = (y + d->mmo->view.h) % std::max(1, d->mmo->content.h);
        d->mmo->scroll_to_y(y);
        wnd_tree().draw_tree(&ui_desktop_wnd());
    }
    ui_destroy_wnd(d);
    log_reset();
}
BENCHMARK(BM_log_dlg_scroll_10000)->Unit(benchmark::kMillisecond);

// The log dialog opened again on a 10,000-line store that grew by one line since it was shown.
void BM_log_dlg_open_10000(benchmark::State& state)
{
    stage();
    log_reset();
    adv_log = log_bench_store(10000);
    log_dlg_prepare(&adv_log);
    for (auto _ : state) {
        log_add(u"Gold +12: the party now has <c=#ffffd700>1,204</c> gold");
        log_dlg_prepare(&adv_log);
    }
    log_reset();
}
BENCHMARK(BM_log_dlg_open_10000)->Unit(benchmark::kMillisecond);

}  // namespace
