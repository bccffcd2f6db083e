// Local maps: the field of view of a 64 x 24 field from its middle, one frame of the local-map
// scene over a 1920 x 1080 view at 64 pixels (tiles, plan marks, fog, hover), and choosing the next
// of 200 planned cells (an A* search for each when none is beside the party).
#include <benchmark/benchmark.h>

#include "app/draw.h"
#include "app/draw_core.h"
#include "base/lua_sc.h"
#include "base/rnd.h"
#include "draw_env.h"
#include "items/items_bind.h"
#include "items/itm.h"
#include "maps/loc_gen.h"
#include "maps/loc_tpl.h"
#include "maps/tmap.h"
#include "rules/skl.h"
#include "scenes/loc_act.h"
#include "scenes/loc_scene.h"

namespace {

// Local bench data: texts, items, tiles and operations, and one field made from template 1.
loc_map_t& locb_field()
{
    static loc_map_t m;
    static bool done = false;
    if (done)
        return m;
    done = true;
    static draw_env_t e({"gfx", "fonts", "text"});
    lua_open_all();
    items_bind();
    load_itms();
    load_loc_maps();
    load_skls();
    crt_srand(20261215);
    loc_map_make(m, 1, 64, 24, 0);
    return m;
}

void BM_LocFov64x24(benchmark::State& state)
{
    loc_map_t& m = locb_field();
    loc_state().map = &m;
    for (auto _ : state)
        loc_fov_update({32, 12});
    benchmark::DoNotOptimize(loc_state().fov.at(32, 12));
}
BENCHMARK(BM_LocFov64x24)->Unit(benchmark::kMicrosecond);

void BM_LocFrame1920x1080(benchmark::State& state)
{
    loc_map_t& m = locb_field();
    loc_state().map = &m;
    loc_set_pt({32, 12});
    loc_fov_update({32, 12});
    static loc_scene_t s;
    s.built = 1;
    s.kind = 2;
    s.map = &m;
    s.vp = &s.view;
    s.view.setup(64, {m.width(), m.height()}, {0, 0, 1920, 1080});
    s.view.scroll_x_to(32 * 64 - 960);
    s.view.scroll_y_to(12 * 64 - 540);
    for (int32_t x = 20; x < 44; x += 2)
        loc_state().plan[{x, 10}] = {2020, x, 10};
    for (auto _ : state) {
        clear_screen(0xFF000000);
        s.draw();
    }
    loc_state().plan.clear();
}
BENCHMARK(BM_LocFrame1920x1080)->Unit(benchmark::kMillisecond);

void BM_LocPlanNext200(benchmark::State& state)
{
    loc_map_t& m = locb_field();
    loc_state().map = &m;
    m.rebuild_costs();
    loc_set_pt({1, 1});
    loc_state().plan.clear();
    // 200 cells far from the party, none beside it.
    for (int32_t i = 0; i < 200; ++i) {
        const pt_t c{20 + (i * 7) % 44, (i * 5) % 24};
        loc_state().plan[c] = {2020, c.x, c.y};
    }
    pt_t next;
    for (auto _ : state)
        benchmark::DoNotOptimize(loc_plan_next(next));
    state.counters["planned"] = double(loc_state().plan.size());
    loc_state().plan.clear();
}
BENCHMARK(BM_LocPlanNext200)->Unit(benchmark::kMillisecond);

}  // namespace
