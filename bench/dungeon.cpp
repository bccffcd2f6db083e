// Dungeon: entering a 64 x 64 layer (laid out from its seed, its arrival revealed), a frame of the
// dungeon scene with 60 shown rooms in a 1280 x 800 view, and storing plus applying the
// exploration text of a layer of 300 rooms.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "base/rnd.h"
#include "draw_env.h"
#include "maps/dgn_files.h"
#include "maps/grid_gen.h"
#include "scenes/dgn_scene.h"
#include "scenes/dgn_site.h"
#include "world/adv_state.h"
#include "world/sites.h"
#include "world/wsite.h"

namespace {

void BM_DgnEnterLayer64(benchmark::State& state)
{
    sites_clear();
    wsite_t* s = site_create({10, 10}, 5, 0, Str());
    s->dgn_cfg = {3, 64, 64};
    int32_t day = 0;
    for (auto _ : state) {
        // A new month each time: nothing is kept from the last entry.
        s->dgn_mon = dgn_cfg_t{};
        s->dgn_downs.clear();
        s->dgn_exps.clear();
        fix_loc_id = s->id;
        fix_loc_seed = ++day;
        benchmark::DoNotOptimize(dgn_enter_layer(*s, 1, pt_none));
    }
    dgn_leave();
    site_set_current(nullptr);
    sites_clear();
    fix_loc_id = 0;
}
BENCHMARK(BM_DgnEnterLayer64)->Unit(benchmark::kMillisecond);

void BM_DgnFrame60Rooms(benchmark::State& state)
{
    env();
    dgn_map_t& m = dgn_cur_map();
    // Ten rows of six 6 x 6 rooms, each joined to its right neighbour by a corridor cell.
    m.resize({64, 80}, 1);
    for (int32_t r = 0; r < 10; ++r)
        for (int32_t c = 0; c < 6; ++c) {
            m.rooms.push_back({dgn_room | (c % 3 == 0 ? dgn_monsters : 0u), {c * 10, r * 8, 6, 6}, {}, 0});
            m.rooms.back().state = dgs_revealed | (c % 2 ? dgs_explored : dgs_noticed);
            if (c < 5)
                m.rooms.push_back({dgn_corridor | dgn_chest, {c * 10 + 6, r * 8 + 2, 1, 1}, {}, dgs_revealed | dgs_noticed});
        }
    for (size_t i = 0; i < m.rooms.size(); ++i) {
        const rect_t& a = m.rooms[i].area;
        grid_fill_rect(m.room_idx, a.x, a.y, a.w, a.h, int32_t(i));
    }
    loc_pt = {0, 0};
    dgn_scene_t s;
    s.built = 1;
    s.view.setup(32, {64, 80}, {0, 0, 1280, 800});
    for (auto _ : state) {
        clear_screen(0xFF000000);
        s.draw();
    }
    loc_pt = pt_none;
}
BENCHMARK(BM_DgnFrame60Rooms)->Unit(benchmark::kMillisecond);

void BM_DgnStoreApply300(benchmark::State& state)
{
    dgn_map_t m;
    m.resize({300, 4}, 1);
    for (int32_t i = 0; i < 300; ++i) {
        m.rooms.push_back({dgn_room | (i % 4 == 0 ? dgn_monsters : 0u), {i, 0, 1, 3}, {i, 1, 3, 3}, uint32_t(i % 7)});
        grid_fill_rect(m.room_idx, i, 0, 1, 3, i);
    }
    for (auto _ : state) {
        const Str text = dgn_exp_store(m);
        benchmark::DoNotOptimize(dgn_exp_apply(m, text));
    }
}
BENCHMARK(BM_DgnStoreApply300)->Unit(benchmark::kMicrosecond);

}  // namespace
