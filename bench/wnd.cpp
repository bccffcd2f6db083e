// The window tree's costs: routing 10,000 mouse moves (hover tracking and dispatch) through a
// tree of 500 windows, painting that tree on the headless software renderer, and linking
// thousands of children into one parent.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/clock.h"
#include "app/draw.h"
#include "app/draw_core.h"
#include "app/draw_mtxt.h"
#include "app/font.h"
#include "app/input.h"
#include "app/platform_sdl.h"
#include "app/run_loop.h"
#include "app/screen.h"
#include "base/ini.h"
#include "base/path.h"
#include "base/utf.h"
#include "gui_stage.h"
#include "gui/wnd.h"
#include "gui/wnd_frame.h"

namespace {

namespace fs = std::filesystem;

// Bench stage: a temporary program folder with the bundled pictures and fonts, a headless
// renderer and a tree of 500 windows: 25 panels of 19 labelled children each, on the desktop.
class bench_stage_t : public gui_bench_stage_t {
public:
    bench_stage_t()
    {
        build_tree();
    }

    // Moves the scripted mouse: hover is found again and the motion dispatched.
    void mouse_to(int x, int y)
    {
        input_.pos = {x, y};
        update_mouse_pos();
        track_hover();
        dispatch_message({UI_MOUSE_MOVE, x, y});
    }

private:
    void build_tree()
    {
        for (int p = 0; p < 25; ++p) {
            auto panel = std::make_unique<wnd_t>();
            rect_t pr{(p % 5) * 270, (p / 5) * 168, 260, 160};
            ui_setup_wnd(panel.get(), 0, &ui_desktop_wnd(), &pr, 0, 0, nullptr);
            panel->use_sub_bg();
            wnd_t* pw = ui_create_reg(std::move(panel));
            for (int k = 0; k < 19; ++k) {
                auto kid = std::make_unique<wnd_t>();
                rect_t kr{(k % 4) * 64 + 2, (k / 4) * 30 + 4, 60, 26};
                ui_setup_wnd(kid.get(), 0, pw, &kr, 1 + k, 0, nullptr);
                kid->bg_color = 0x40FFFFFF;
                wnd_t* kw = ui_create_reg(std::move(kid));
                kw->set_text(text_with_int(Str(u"Item "), k), true);
            }
        }
    }
};

bench_stage_t& stage()
{
    static bench_stage_t s;
    return s;
}

// Routing: 10,000 mouse moves sweeping over the screen, each finding the hover window and
// dispatching the motion through the tree.
void BM_route_10000_mouse_moves_500_windows(benchmark::State& state)
{
    bench_stage_t& s = stage();
    for (auto _ : state) {
        for (int i = 0; i < 10000; ++i)
            s.mouse_to((i * 37) % 1350, (i * 53) % 848);
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_route_10000_mouse_moves_500_windows)->Unit(benchmark::kMillisecond);

// Painting: one frame of the whole tree (skins, fills and 475 texts) on the software renderer.
void BM_paint_500_windows(benchmark::State& state)
{
    stage();
    for (auto _ : state) {
        clear_screen(0xFF000000);
        wnd_tree().draw_tree(&ui_desktop_wnd());
    }
}
BENCHMARK(BM_paint_500_windows)->Unit(benchmark::kMillisecond);

// Linking n children into one parent: all of one z-order (the usual case), or of five z-orders
// in a scattered order, so that most go into the middle of the list.
void link_children(benchmark::State& state, bool scattered)
{
    const auto n = static_cast<size_t>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        wnd_t parent;
        std::vector<std::unique_ptr<wnd_t>> kids;
        for (size_t i = 0; i < n; ++i) {
            kids.push_back(std::make_unique<wnd_t>());
            if (scattered)
                kids.back()->set_z(static_cast<int32_t>((i * 7919) % 5));
        }
        state.ResumeTiming();
        for (auto& k : kids)
            k->init(0, &parent, nullptr, 0, 0, nullptr);
        state.PauseTiming();
        kids.clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(n));
}
void BM_link_children_one_z(benchmark::State& state) { link_children(state, false); }
void BM_link_children_five_z(benchmark::State& state) { link_children(state, true); }
BENCHMARK(BM_link_children_one_z)->Arg(2000)->Arg(4000)->Arg(8000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_link_children_five_z)->Arg(2000)->Arg(4000)->Arg(8000)->Unit(benchmark::kMillisecond);

}  // namespace
