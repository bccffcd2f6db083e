// Party placement at the start of a battle: six members (three with swords) and four followers on
// a 64 x 64 pillar map, by template 0 toward an enemy to the right; once from a preferred cell
// (nearest-cell mode) and once through the candidates alone (exact mode). Each run starts from the
// same free candidates, which are copied back before the placement.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "base/rnd.h"
#include "battle/loop/btl_deploy.h"
#include "battle/loop/btl_state.h"
#include "battle/loop/btl_formation.h"
#include "items/itm.h"
#include "items/itm_db.h"
#include "pillar_map.h"
#include "units/party/u_pty.h"
#include "units/record/u_unit.h"

namespace {

constexpr int32_t sword = 300;  // a melee weapon template

// The party, the map and the deployment's free candidates.
struct bench_form_t {
    bench_form_t()
    {
        btl_st_reset();
        btl_st().map = &map;
        itm_t& tp = itm_db().by_id[sword];
        tp.t = 1;
        tp.wpn.hands = 1;
        keep_tpl = plyr_pty().fmt_tpl;
        plyr_pty().fmt_tpl = 0;
        for (int32_t i = 0; i < 6; ++i) {
            auto u = std::make_unique<unit_t>();
            u->id = 1001 + i;
            u->hp = 10;
            if (i % 2 == 0)
                u->eqpts.eqps[0].set(sword, 1);
            units.push_back(u.get());
            own.push_back(std::move(u));
        }
        for (int32_t i = 0; i < 4; ++i) {
            auto u = std::make_unique<unit_t>();
            u->id = 8001 + i;
            u->hp = 10;
            u->btl.sum.summoner = units[size_t(i)];
            units.push_back(u.get());
            own.push_back(std::move(u));
        }
        crt_srand(7);
        for (int32_t y = 0; y < 64; ++y)
            for (int32_t x = 0; x < 64; ++x)
                if (!map.wall(x, y) && x < 40)
                    cands.push_back({x, y});
        vec_shuffle(cands);
    }
    ~bench_form_t()
    {
        plyr_pty().fmt_tpl = keep_tpl;
        deploy_st() = deploy_state_t{};
        btl_st_reset();
        itm_db_clear();
    }
    pillar_map_t map{64};                       // the battle map
    std::vector<std::unique_ptr<unit_t>> own;   // the units, owned here
    std::vector<unit_t*> units;                 // members first, then followers
    std::vector<pt_t> cands;                    // free candidates before each placement
    int32_t keep_tpl = 0;                       // the party's template before the run
};

void BM_form_place_party_preferred(benchmark::State& state)
{
    bench_form_t b;
    for (auto _ : state) {
        deploy_st().cands = b.cands;
        benchmark::DoNotOptimize(form_place_party(b.units, {56, 30}, {20, 30}));
    }
}
BENCHMARK(BM_form_place_party_preferred)->Unit(benchmark::kMicrosecond);

void BM_form_place_party_candidates(benchmark::State& state)
{
    bench_form_t b;
    for (auto _ : state) {
        deploy_st().cands = b.cands;
        benchmark::DoNotOptimize(form_place_party(b.units, {56, 30}, {-1, -1}));
    }
}
BENCHMARK(BM_form_place_party_candidates)->Unit(benchmark::kMicrosecond);

// The copy of the candidates alone, to subtract from the two above.
void BM_form_cands_copy(benchmark::State& state)
{
    bench_form_t b;
    for (auto _ : state) {
        deploy_st().cands = b.cands;
        benchmark::DoNotOptimize(deploy_st().cands.data());
    }
}
BENCHMARK(BM_form_cands_copy)->Unit(benchmark::kMicrosecond);

}  // namespace
