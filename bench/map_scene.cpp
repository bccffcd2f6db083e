// Map scene frames in the software renderer: the fog scene over an 80 x 50 local map at tile size
// 32 in a 1280 x 800 view (tiles, cell outlines, coarse grid, fog, hover mark and tip panel), and
// the battle map scene over a 40 x 40 map at 96 pixels in the same view (tiles, lines, grid, hover
// mark, tip panel and the 320-pixel mini-map with its view outline).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "app/draw.h"
#include "app/draw_core.h"
#include "app/font.h"
#include "app/platform_sdl.h"
#include "base/lang.h"
#include "battle_ui/btl_opts.h"
#include "battle_ui/map_scene.h"
#include "btl_map_fill.h"
#include "draw_env.h"
#include "maps/loc_draw.h"
#include "maps/map_vp.h"
#include "maps/tmap.h"
#include "maps/map_opts.h"
#include "scenes/map_scene_bases.h"
#include "scenes/scn_opts.h"

namespace {

// The fog scene of the benchmark: explored left half, viewer in the middle of the view.
class bench_fov_scene_t : public fog_map_scene_t {
public:
    bench_fov_scene_t()
    {
        lmap.resize({80, 50}, 1000);
        for (int32_t y = 0; y < 50; ++y)
            for (int32_t x = 0; x < 80; ++x) {
                if ((x * 7 + y * 13) % 11 == 0)
                    lmap.tiles.at(x, y) = 1001;
                lmap.explored.at(x, y) = x < 40 ? 1 : 0;
            }
        map = &lmap;
        vp = &view;
        view.setup(32, {80, 50}, {0, 0, 1280, 800});
        view.scroll_x_to(320);
        view.scroll_y_to(160);
        tip = u"<r><c=tb>[030,017]</c> Grass <ico=ico/pass_1></r>";
        flags &= ~ms_hover_mark;
    }
    bool is_explored(pt_t c) override { return lmap.is_explored_pt(c); }
    pt_t viewer_pos() override { return {30, 17}; }
    void draw() override
    {
        for (int32_t y = view.first_row - 1; y <= view.first_row + view.vis_rows; ++y)
            for (int32_t x = view.first_col - 1; x <= view.first_col + view.vis_cols; ++x)
                loc_draw_tile(lmap, {x, y}, {view.col_to_x(x), view.row_to_y(y), 32, 32});
        draw_cells();
        draw_coarse_grid();
        draw_fog();
        draw_tip_panel();
    }

    loc_map_t lmap;  // the shown map
    map_vp_t view;   // its viewport
};

void BM_fog_scene_frame(benchmark::State& state)
{
    env();
    show_dgn_grid = 1;
    map_hover().cell = {30, 17};
    bench_fov_scene_t s;
    for (auto _ : state) {
        clear_screen(0xFF000000);
        s.draw();
    }
    map_hover() = {};
}
BENCHMARK(BM_fog_scene_frame)->Unit(benchmark::kMillisecond);

void BM_battle_map_scene_frame(benchmark::State& state)
{
    env();
    const int32_t ts = btl_ts, grid = show_grid;
    btl_ts = 96;
    show_grid = 1;
    {
        map_scene_t s;
        auto m = bench_btl_map();
        s.map = std::move(m);
        s.vp->set_view_size({1280, 800});
        s.fit_view();
        btl_vp_center(*s.vp, {20, 20});
        s.built = 1;
        s.hover = {20, 20};
        s.tip = u"<r><c=tb>[020,020]</c> Grass <ico=ico/pass_1></r>";
        s.mm_cell = 8;
        s.mm_rect = {960, 0, 320, 320};
        for (auto _ : state) {
            clear_screen(0xFF000000);
            s.draw();
            s.draw_grid();
            s.draw_minimap_into({960, 0, 320, 320});
        }
    }
    btl_ts = ts;
    show_grid = grid;
}
BENCHMARK(BM_battle_map_scene_frame)->Unit(benchmark::kMillisecond);

}  // namespace
