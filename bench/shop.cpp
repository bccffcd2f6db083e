// The arena market's goods: each buy category filled over the bundled items for a party of level
// 12 that owns every one-off of the market, and the sell tab over a full bag page.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "bundled_bench.h"
#include "battle_ui/arn_tbl_bind.h"
#include "items/arena/arn_state.h"
#include "items/arena/arn_tbl.h"
#include "items/items_bind.h"
#include "items/itm.h"
#include "menus/shop.h"
#include "rules/rules_bind.h"
#include "rules/session.h"
#include "units/party/u_pty.h"
#include "units/record/u_unit.h"

namespace {

// The bundled items, the arena tables and a party with every market one-off.
struct bench_shop_t {
    bundled_bench_data_t data;
    bench_shop_t()
    {
        load_itms();
        rules_bind();
        items_bind();
        arn_load_tables();
        arn_tbl_bind();
        reset_arena_state();
        game_mode = gm_arena;
        arn_state().run.seed = 99;
        arn_state().run.init_pty_lv = 12;
        for (int32_t id = 301; id <= 316; ++id) arn_state().subs.push_back(id);
        plyr_pty().clear();
        auto u = std::make_unique<unit_t>();
        u->kind = 1;
        u->lv = 12;
        u->hp = 10;
        plyr_pty().add_owned(std::move(u));
        for (int32_t i = 0; i < 50; ++i) plyr_pty().bag[static_cast<size_t>(i)].set(itm_list("itms_wpn_amr").front(), 1 + i);
    }
    ~bench_shop_t()
    {
        plyr_pty().clear();
        reset_arena_state();
        itm_db_clear();
    }
};

void BM_ShopFill(benchmark::State& state)
{
    bench_shop_t b;
    shop_t s;
    s.tab = static_cast<int32_t>(state.range(0));
    s.cat = static_cast<int32_t>(state.range(1));
    for (auto _ : state) {
        s.fill();
        benchmark::DoNotOptimize(s.goods.data());
    }
    state.counters["goods"] = static_cast<double>(s.goods.size());
}
BENCHMARK(BM_ShopFill)
    ->ArgNames({"tab", "cat"})
    ->ArgsProduct({{shop_buy}, benchmark::CreateDenseRange(0, shop_buy_n - 1, 1)})
    ->Args({shop_sell, 0})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
