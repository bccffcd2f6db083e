// The towns of the fixed world: the goods prices set up over every town, and a capital's market
// stock for a month.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "app/game_mode.h"
#include "base/rnd.h"
#include "bench_dir.h"
#include "items/itm2.h"
#include "world/goods_prices.h"
#include "world/site_setup.h"
#include "world/sites.h"
#include "world/wmap.h"
#include "world/world_bind.h"

namespace {

// The fixed world with its sites read and their town values drawn; false when it is missing.
bool town_bench_fixed_world()
{
    adv2_mode = 0;
    world_bind();
    load_site_types();
    sites_clear();
    if (!load_fixed_world())
        return false;
    rnd_seed(20261215);
    sites_new_world_setup();
    return !sites_twn().empty();
}

void town_bench_world_reset()
{
    sites_clear();
    wld_map().resize({0, 0}, 0);
    wld_textures_reset();
}

void BM_PricesSetupFixedWorld(benchmark::State& state)
{
    bench_dir_t dir({"wlds", "text"});
    if (!town_bench_fixed_world())
        state.SkipWithError("the bundled fixed world is missing");
    for (auto _ : state) {
        rnd_seed(4242);
        prices_setup();
        benchmark::DoNotOptimize(sites_twn().front()->price_pct.data());
    }
    state.counters["towns"] = double(sites_twn().size());
    town_bench_world_reset();
}
BENCHMARK(BM_PricesSetupFixedWorld)->Unit(benchmark::kMillisecond);

void BM_CapitalMarketStock(benchmark::State& state)
{
    bench_dir_t dir({"wlds", "text"});
    if (!town_bench_fixed_world() || sites_cpt().empty())
        state.SkipWithError("the bundled fixed world has no capital");
    rnd_seed(4242);
    prices_setup();
    wsite_t& cpt = *sites_cpt().front();
    local_specialties(cpt);
    std::vector<itm2_t> stock;
    for (auto _ : state) {
        stock.clear();
        market_stock(stock, cpt);
        benchmark::DoNotOptimize(stock.data());
    }
    state.counters["stacks"] = double(stock.size());
    town_bench_world_reset();
}
BENCHMARK(BM_CapitalMarketStock)->Unit(benchmark::kMicrosecond);

}  // namespace
