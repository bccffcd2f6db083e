// Map generation: a dungeon layer, the saved form of a local map, and the joining of many regions.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "base/rnd.h"
#include "maps/dgn_gen.h"
#include "maps/grid_gen.h"
#include "maps/tmap.h"

namespace {

void BM_DgnMakeLevel64(benchmark::State& state)
{
    uint32_t seed = 1;
    dgn_stairs_t stairs;
    for (auto _ : state) {
        crt_srand(seed++);
        dgn_map_t m;
        benchmark::DoNotOptimize(dgn_make_level(m, {3, 64, 64}, stairs, 1));
    }
}
BENCHMARK(BM_DgnMakeLevel64)->Unit(benchmark::kMillisecond);

void BM_LocMapSaveLoad40(benchmark::State& state)
{
    loc_map_t m;
    m.resize({40, 40}, 0);
    for (int32_t y = 0; y < 40; ++y)
        for (int32_t x = 0; x < 40; ++x) {
            m.tiles.at(x, y) = 1000 + (x * 7 + y * 13) % 300;
            m.explored.at(x, y) = (x + y) % 3 == 0;
        }
    loc_map_t back;
    for (auto _ : state) {
        kv_doc_t out;
        m.save(out);
        kv_doc_t in;
        in.parse_text(out.out);
        if (!back.load(in))
            state.SkipWithError("load failed");
    }
}
BENCHMARK(BM_LocMapSaveLoad40)->Unit(benchmark::kMillisecond);

void BM_ConnectRegions64(benchmark::State& state)
{
    // 50 squares of 4 x 4 on an 8-cell lattice.
    grid_t start;
    start.reset(64, 64, 0);
    for (int i = 0; i < 50; ++i)
        grid_fill_rect(start, i % 8 * 8 + 2, i / 8 * 8 + 2, 4, 4, 1);
    for (auto _ : state) {
        grid_t g = start;
        grid_t other;
        other.reset(64, 64, 0);
        grid_connect_regions(g, other, 1);
        benchmark::DoNotOptimize(g.rows.data());
    }
}
BENCHMARK(BM_ConnectRegions64)->Unit(benchmark::kMillisecond);

}  // namespace
