// Map generation: a dungeon layer, the saved form of a local map, the joining of many regions, and
// local maps generated from the bundled templates (a site level, a joined field and a cave).
#include <benchmark/benchmark.h>

#include <cstdint>

#include "base/rnd.h"
#include "bundled_bench.h"
#include "items/items_bind.h"
#include "items/itm.h"
#include "maps/loc_gen.h"
#include "maps/loc_tpl.h"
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

// The bundled local map tables (and the items behind their groups) for the life of one benchmark.
class loc_bench_data_t {
public:
    loc_bench_data_t() : dir_({"text"})
    {
        lang_reset();
        lua_open_all();
        items_bind();
        load_itms();
        load_loc_maps();
    }
    ~loc_bench_data_t()
    {
        loc_maps_clear();
        itm_db_clear();
        script_context().close();
    }
    loc_bench_data_t(const loc_bench_data_t&) = delete;
    loc_bench_data_t& operator=(const loc_bench_data_t&) = delete;

private:
    bundled_bench_quiet_t quiet_;
    bench_dir_t dir_;
};

// A site level of the bundled ruins (24 x 12, bordered clearing or cave by level).
void BM_LocSiteLevel(benchmark::State& state)
{
    loc_bench_data_t data;
    int32_t lv = 0;
    for (auto _ : state) {
        loc_map_t m;
        loc_map_make_level(m, {int32_t(lv / 8), 6}, lv % 8 + 1);
        ++lv;
        benchmark::DoNotOptimize(m.tiles.rows.data());
    }
}
BENCHMARK(BM_LocSiteLevel)->Unit(benchmark::kMillisecond);

// A 40 x 20 field of template 1 with its walkable regions joined (flag 0x1).
void BM_LocField40x20(benchmark::State& state)
{
    loc_bench_data_t data;
    uint32_t seed = 1;
    for (auto _ : state) {
        crt_srand(seed++);
        loc_map_t m;
        loc_map_make(m, 1, 40, 20, lgf_connect);
        benchmark::DoNotOptimize(m.tiles.rows.data());
    }
}
BENCHMARK(BM_LocField40x20)->Unit(benchmark::kMillisecond);

// A 24 x 24 cave of template 3.
void BM_LocCave24(benchmark::State& state)
{
    loc_bench_data_t data;
    uint32_t seed = 1;
    for (auto _ : state) {
        crt_srand(seed++);
        loc_map_t m;
        loc_map_make(m, 3, 24, 24, 0);
        benchmark::DoNotOptimize(m.tiles.rows.data());
    }
}
BENCHMARK(BM_LocCave24)->Unit(benchmark::kMillisecond);

// A battle map of a bundled battle template at the given side; 1024 is the largest side a map
// takes. Measured on a loaded 8-core machine (template 10, one map, -O1): before, the join of the
// walkable regions compared every pair of cells after every join and the scatter listed the free
// cells for every blob: 64: 0.017 s, 128: 2.1 s, 256: 25 s, 1024: over 2 minutes. After: 64: 0.002 s,
// 128: 0.008 s, 256: 0.038 s, 512: 0.22 s, 1024: 0.9 s (the cave template 20 at 1024: 616 s before,
// its attempts bounded by the cells, 5.3 s after).
void BM_LocBattleSide(benchmark::State& state)
{
    loc_bench_data_t data;
    const int32_t side = int32_t(state.range(0));
    uint32_t seed = 1;
    for (auto _ : state) {
        crt_srand(seed++);
        loc_map_t m;
        btl_map_make(m, side, side, -1, 0);
        benchmark::DoNotOptimize(m.tiles.rows.data());
    }
    state.SetComplexityN(int64_t(side) * side);
}
BENCHMARK(BM_LocBattleSide)->Arg(64)->Arg(256)->Arg(1024)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
