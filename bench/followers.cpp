// Followers: the travel hours of one cell as the world's path costs ask for them (the best hired
// ranger kept between calls), and the daily step of a 30th day with 500 followers not hired.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "app/game_mode.h"
#include "base/rnd.h"
#include "story/npcs.h"
#include "story/npcs_work.h"
#include "units/party/u_pty.h"
#include "units/record/u_unit.h"
#include "world/wld_clock.h"

namespace {

npc_rec_t bench_fol(int32_t skl, int32_t lv, int32_t seed)
{
    npc_rec_t f;
    f.cls = npc_cls_prof;
    f.skl = skl;
    f.lv = lv;
    f.race = 10;
    f.seed = seed;
    f.skls = {skl};
    return f;
}

// A table of n followers, the first `hired` of them hired: porters, rangers and sages in turn.
void bench_table(int32_t n, int32_t hired)
{
    npc_tbl_clear();
    npcs.clear();
    npc_tbl.assign(1, npc_rec_t{});
    const int32_t skls[] = {npc_skl_porter, npc_skl_ranger, npc_skl_sage};
    for (int32_t i = 1; i <= n; ++i) {
        npc_tbl.push_back(bench_fol(skls[i % 3], 1 + i % 20, 1000 + 37 * i));
        npc_tbl.back().id = i;
        if (i <= hired)
            npcs.push_back(i);
    }
    last_npc_id = n;
    npcs_cache_drop();
}

void BM_npcs_tvl_hours(benchmark::State& state)
{
    // The hire limit's most: twelve hired followers, four of them rangers.
    bench_table(12, 12);
    const int32_t terrs[] = {10, 12, 14, 7, 5, 4, 11, 13, 15, 8, 16, 6};
    size_t k = 0;
    for (auto _ : state) {
        int32_t h = 5;
        npcs_tvl_hours(terrs[k], h);
        benchmark::DoNotOptimize(h);
        k = k == 11 ? 0 : k + 1;
    }
}
BENCHMARK(BM_npcs_tvl_hours)->Unit(benchmark::kNanosecond);

void BM_npcs_day_step_30th(benchmark::State& state)
{
    world_kind = wk_generated;
    game_mode = gm_adv;
    plyr_pty().clear();
    auto u = std::make_unique<unit_t>();
    u->race = 10;
    u->lv = 12;
    u->hp = 10;
    plyr_pty().add_owned(std::move(u));
    game_day = 30;
    for (auto _ : state) {
        state.PauseTiming();
        bench_table(500, 0);
        state.ResumeTiming();
        npcs_day_step();
    }
    npc_tbl_clear();
    plyr_pty().clear();
}
BENCHMARK(BM_npcs_day_step_30th)->Unit(benchmark::kMicrosecond);

}  // namespace
