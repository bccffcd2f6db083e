// A battle scene frame in the software renderer: a 40 x 40 battle map at 96 pixels in a 1280 x 800
// view with 12 units, movement marks, a tinted path, the current-unit mark, grid, hover mark and
// tip panel, and the mini-map with its unit dots.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "app/draw.h"
#include "app/draw_core.h"
#include "app/font.h"
#include "app/platform_sdl.h"
#include "app/scene.h"
#include "base/lang.h"
#include "battle/btl_state.h"
#include "battle_ui/btl_opts.h"
#include "battle_ui/btl_scene.h"
#include "btl_map_fill.h"
#include "draw_env.h"
#include "maps/map_opts.h"
#include "maps/tmap.h"
#include "units/unit.h"

namespace {

void BM_btl_scene_frame(benchmark::State& state)
{
    env();
    const int32_t ts = btl_ts, grid = show_grid;
    btl_ts = 96;
    show_grid = 1;
    {
        _btl_scene_t* s = btl_scene_get(nullptr);
        auto m = bench_btl_map();
        btl_st_reset();
        btl_st().map = m.get();
        s->map = std::move(m);
        s->vp->set_view_size({1280, 800});
        s->fit_view();
        btl_vp_center(*s->vp, {20, 20});
        s->built = 1;
        s->hover = {20, 20};
        s->tip = u"<r><c=tb>[020,020]</c> Grass <ico=ico/pass_1></r>";
        s->mm_cell = 8;
        s->mm_rect = {960, 0, 320, 320};
        std::vector<std::unique_ptr<unit_t>> units;
        for (int32_t i = 0; i < 12; ++i) {
            units.push_back(std::make_unique<unit_t>());
            unit_t& u = *units.back();
            u.btl.side = i < 6 ? 0 : 1;
            u.pos = {16 + (i % 6) * 2, 17 + (i / 6) * 5};
            u.hp = 10;
            btl_st().units.push_back(&u);
        }
        btl_st().cur_u = units.front().get();
        for (int32_t y = 13; y <= 21; ++y)
            for (int32_t x = 12; x <= 20; ++x)
                s->mov_cells.push_back({x, y});
        s->mov_marks = s->mov_cells;
        s->path_cells = {{17, 17}, {18, 18}, {19, 19}, {20, 20}};
        for (auto _ : state) {
            clear_screen(0xFF000000);
            s->draw();
            s->draw_minimap_into({960, 0, 320, 320});
        }
        btl_st_reset();
        delete_scenes();
        btl_scene_drop();
    }
    btl_ts = ts;
    show_grid = grid;
}
BENCHMARK(BM_btl_scene_frame)->Unit(benchmark::kMillisecond);

}  // namespace
