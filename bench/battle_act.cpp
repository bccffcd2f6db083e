// Targeting on a 64 x 64 battle map with pillars: the target cells of a range-12 action (every cell
// tested for its line of fire), and the cells of a whole-battlefield area (kind -4).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "battle/act_run.h"
#include "battle/btl_state.h"
#include "battle/btl_tgt.h"
#include "gui/log.h"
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
        foe.pos = {36, 32};
        foe.btl.side = 1;
        foe.hp = 10;
        u.hp = 10;
        btl_st().units.push_back(&foe);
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
    unit_t foe;        // the monster it aims at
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

// One order end to end: the target check, the validity check, the walk and the costs.
void BM_one_order_end_to_end(benchmark::State& state)
{
    bench_btl_t b;
    const btl_order_t o{3990, 0, 36, 32, 0};
    int64_t ran = 0;
    for (auto _ : state) {
        b.u.btl.act_lv = 4;
        ran += btl_run_order(b.u, o) ? 1 : 0;
        log_reset();  // the log would otherwise grow with every order
    }
    state.counters["went_through"] = double(ran) / double(state.iterations());
}
BENCHMARK(BM_one_order_end_to_end)->Unit(benchmark::kMicrosecond);

}  // namespace

// The AI's quick score of one order: a level-5 warrior of the bundled builds striking a level-5
// monster next to it (a full attack with its iterative attacks), and a miss against an empty cell.
#include "battle/btl_prev.h"
#include "bundled_bench.h"
#include "base/rnd.h"
#include "units/u_lv_dev.h"

namespace {

void BM_act_score_strike(benchmark::State& state)
{
    bundled_bench_data_t data;
    const u_gen_hooks_t keep_gen = u_gen_hooks();
    const u_lv_dev_hooks_t keep_lv = u_lv_dev_hooks();
    u_lv_dev_bind();
    rnd_seed(1);
    std::unique_ptr<unit_t> fighter = unit_t::from_bld(1, 0, 0, Str(u"Bench"), Str(), Str());
    u_gain_lvs(*fighter, 0, 4, true);
    std::unique_ptr<unit_t> foe = unit_t::from_mon(2, 5);
    pillar_map_t map;
    btl_st_reset();
    btl_st().map = &map;
    fighter->btl.side = 0, fighter->pos = {32, 32};
    foe->btl.side = 1, foe->pos = {33, 32};
    btl_st().units = {fighter.get(), foe.get()};
    const act_t& strike = static_cast<const act_t&>(pwr_by_id(2));
    int64_t total = 0;
    for (auto _ : state) {
        btl_order_t o{2, 0, 33, 32, 0};
        total += act_score(*fighter, o, strike, 0);
    }
    state.counters["score"] = double(total) / double(state.iterations());
    btl_st_reset();
    u_gen_hooks() = keep_gen;
    u_lv_dev_hooks() = keep_lv;
}
BENCHMARK(BM_act_score_strike)->Unit(benchmark::kMicrosecond);

}  // namespace
