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
#include "battle/loop/btl_state.h"
#include "battle_ui/btl_opts.h"
#include "battle_ui/btl_scene.h"
#include "btl_scene_stage.h"
#include "draw_env.h"
#include "maps/map_opts.h"
#include "maps/tmap.h"
#include "units/record/u_unit.h"

namespace {

void BM_btl_scene_frame(benchmark::State& state)
{
    env();
    const int32_t ts = btl_ts, grid = show_grid;
    btl_ts = 96;
    show_grid = 1;
    {
        _btl_scene_t* s = bench_btl_scene();
        s->hover = {20, 20};
        s->tip = u"<r><c=tb>[020,020]</c> Grass <ico=ico/pass_1></r>";
        s->mm_cell = 8;
        s->mm_rect = {960, 0, 320, 320};
        const std::vector<std::unique_ptr<unit_t>> units = bench_btl_units(10);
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
