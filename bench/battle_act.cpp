// Targeting on a 64 x 64 battle map with pillars: the target cells of a range-12 action (every cell
// tested for its line of fire), and the cells of a whole-battlefield area (kind -4).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "battle/btl_state.h"
#include "battle/btl_tgt.h"
#include "maps/tmap.h"
#include "rules/pwr.h"
#include "units/unit.h"

namespace {

// Pillar map: scattered solid walls, the rest open ground.
class pillar_map_t : public base_tmap_t {
public:
    pillar_map_t()
    {
        params.sz = {64, 64};
        tiles.reset(64, 64, 0);
        explored.reset(64, 64, 0);
    }
    int32_t pass_at(int32_t x, int32_t y) const override { return wall(x, y) ? 6 : 2; }
    int32_t fly_pass_at(int32_t x, int32_t y) const override { return wall(x, y) ? 6 : 2; }

private:
    static bool wall(int32_t x, int32_t y) { return (x * 7 + y * 13) % 29 == 0 && (x != 32 || y != 32); }
};

// Battle scope: the map and one unit in the middle, two action records; all dropped afterwards.
struct bench_btl_t {
    bench_btl_t()
    {
        btl_st_reset();
        btl_st().map = &map;
        u.pos = {32, 32};
        btl_st().units.push_back(&u);
        auto& bolt = static_cast<act_t&>(*pwr_new(3990, true));
        bolt.rng = 12, bolt.atk = 5, bolt.cost = 3;
        auto& quake = static_cast<act_t&>(*pwr_new(3991, true));
        quake.rng = 64, quake.aoe = -4, quake.atk = 5, quake.cost = 3;
    }
    ~bench_btl_t()
    {
        btl_st_reset();
        pwrs_free();
    }
    pillar_map_t map;  // the battle map
    unit_t u;          // the actor
};

void BM_act_tgt_cells_rng12(benchmark::State& state)
{
    bench_btl_t b;
    std::vector<pt_t> out;
    for (auto _ : state) {
        act_tgt_cells(b.u, 3990, out, 0);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["cells"] = double(out.size());
}
BENCHMARK(BM_act_tgt_cells_rng12)->Unit(benchmark::kMicrosecond);

void BM_act_area_cells_whole_map(benchmark::State& state)
{
    bench_btl_t b;
    std::vector<pt_t> out;
    for (auto _ : state) {
        act_area_cells(b.u, 3991, {10, 10}, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["cells"] = double(out.size());
}
BENCHMARK(BM_act_area_cells_whole_map)->Unit(benchmark::kMicrosecond);

}  // namespace
