// List view and memo costs: laying out 10,000 captioned rows and a grid of 2,000 icons, one hover
// frame over 10,000 items, and adding lines to a memo that already holds up to 2,000 lines (each
// added line lays the whole text out again).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "app/clock.h"
#include "app/draw.h"
#include "app/draw_core.h"
#include "app/draw_mtxt.h"
#include "app/font.h"
#include "app/input.h"
#include "app/platform_sdl.h"
#include "app/run_loop.h"
#include "app/screen.h"
#include "app/tex.h"
#include "gui_stage.h"
#include "gui/lv.h"
#include "gui/mmo.h"
#include "gui/wnd_frame.h"

namespace {

// Bench stage: a headless renderer with fonts and pictures and an empty desktop.
class lv_stage_t : public gui_bench_stage_t {
public:
    lv_stage_t()
    {
    }
    // A list at (100, 100) of 400 x 600, not live.
    lv_t* list(uint32_t ls)
    {
        auto l = std::make_unique<lv_t>();
        rect_t r{100, 100, 400, 600};
        ui_setup_wnd(l.get(), 0, &ui_desktop_wnd(), &r, 0, 0, nullptr);
        l->ex_style = ls;
        return ui_create_reg(std::move(l));
    }
};

lv_stage_t& stage()
{
    static lv_stage_t s;
    return s;
}

// Layout of 10,000 captioned rows, filled while not live and laid out once.
void BM_layout_10000_rows(benchmark::State& state)
{
    lv_t* l = stage().list(lvs_vlist);
    l->set_item_size(40, 24);
    for (int i = 0; i < 10000; ++i)
        l->add_item(Str(u"Row caption"), Str(), nullptr, 0, i, nullptr, nullptr);
    for (auto _ : state)
        l->refresh();
    ui_destroy_wnd(l);
}
BENCHMARK(BM_layout_10000_rows)->Unit(benchmark::kMillisecond);

// Layout of a grid of 2,000 icon-only items.
void BM_layout_2000_icon_grid(benchmark::State& state)
{
    lv_t* l = stage().list(lvs_no_captions);
    tex_t* icon = get_texture(Str(u"ico/ok"));
    for (int i = 0; i < 2000; ++i)
        l->add_item(Str(), Str(), icon, 0, i, nullptr, nullptr);
    for (auto _ : state)
        l->refresh();
    ui_destroy_wnd(l);
}
BENCHMARK(BM_layout_2000_icon_grid)->Unit(benchmark::kMillisecond);

// One hover frame over 10,000 rows, the mouse over the last visible one.
void BM_hover_frame_10000(benchmark::State& state)
{
    lv_t* l = stage().list(lvs_vlist);
    l->set_item_size(40, 24);
    for (int i = 0; i < 10000; ++i)
        l->add_item(Str(u"Row caption"), Str(), nullptr, 0, i, nullptr, nullptr);
    l->refresh();
    l->scroll_to_y(1000000000);  // the mouse over the last rows
    stage().input_.pos = {200, 690};
    update_mouse_pos();
    for (auto _ : state)
        l->on_msg({UI_UPDATE}, l);
    ui_destroy_wnd(l);
}
BENCHMARK(BM_hover_frame_10000)->Unit(benchmark::kMicrosecond);

// One line added to a memo of n lines.
void BM_memo_add_line(benchmark::State& state)
{
    mmo_t* m = ui_new_mmo_in(nullptr);
    m->set_rect({100, 100, 500, 400});
    m->layout();
    Str t;
    for (int64_t i = 0; i < state.range(0); ++i)
        t += u"A line of the message log.\n";
    for (auto _ : state) {
        state.PauseTiming();
        m->set_text(t, true);
        state.ResumeTiming();
        m->add_line(Str(u"One more line."));
    }
    ui_destroy_wnd(m);
}
BENCHMARK(BM_memo_add_line)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace
