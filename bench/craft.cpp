// Crafting: the rows of the weaponsmith's plain list and of the enchanter's upgrade list over the
// bundled recipes with a bag of enhanced arms, and one job evaluated.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "bundled_bench.h"
#include "business/bus_opts.h"
#include "business/cft_list.h"
#include "business/cft_rcp.h"
#include "business/cft_rules.h"
#include "items/items_bind.h"
#include "items/itm.h"
#include "rules/rules_bind.h"
#include "units/party/u_pty.h"
#include "units/record/u_unit.h"

namespace {

// The bundled items and recipes, a party of one with a bag of enhanced weapons and stock.
struct bench_craft_t {
    bundled_bench_data_t data;
    bench_craft_t()
    {
        load_itms();
        rules_bind();
        items_bind();
        build_base_recipes();
        plyr_pty().clear();
        auto u = std::make_unique<unit_t>();
        u->kind = 1;
        u->lv = 12;
        u->hp = 10;
        plyr_pty().add_owned(std::move(u));
        const auto& wpns = itm_list("itms_wpn_amr");
        for (size_t i = 0; i < 100 && !wpns.empty(); ++i) {
            itm2_t& it = plyr_pty().bag[i];
            it.set(wpns[i % wpns.size()], 1);
            it.enh = 1 + static_cast<int32_t>(i % 4);
        }
        int32_t slot = 100;
        for (int32_t id : {5130, 5131, 5210, 5420, 5520, 6010, 6011, 5140, 5150})
            plyr_pty().bag[static_cast<size_t>(slot++)].set(id, 50);
        plyr_pty().gold = 100000;
        cft_enh_field = 5;
        cft_mod_srcs = 0x30000;
    }
    ~bench_craft_t()
    {
        plyr_pty().clear();
        recipes_clear();
        itm_db_clear();
    }
};

void BM_CraftListWeapons(benchmark::State& state)
{
    bench_craft_t b;
    cft_fltr = 0x10C02;
    for (auto _ : state) benchmark::DoNotOptimize(cft_rows(4050, cft_cat_plain).size());
}
BENCHMARK(BM_CraftListWeapons)->Unit(benchmark::kMillisecond);

void BM_CraftListUpgrades(benchmark::State& state)
{
    bench_craft_t b;
    cft_fltr = 0x11C00 | 0x2;
    for (auto _ : state) benchmark::DoNotOptimize(cft_rows(4070, 91103).size());
}
BENCHMARK(BM_CraftListUpgrades)->Unit(benchmark::kMillisecond);

void BM_EvalCraftJob(benchmark::State& state)
{
    bench_craft_t b;
    cft_tpl.skill = 4050;
    cft_tpl.enh = 3;
    const int32_t id = skill_recipes(4050).front();
    for (auto _ : state) {
        cft_job_t j;
        benchmark::DoNotOptimize(eval_craft_job(j, id, nullptr));
    }
}
BENCHMARK(BM_EvalCraftJob)->Unit(benchmark::kMicrosecond);

}  // namespace
