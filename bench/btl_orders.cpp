// Player orders: the hover plan over an enemy out of reach on an open 40 x 40 battle map with 12
// units, which searches the best cell to attack from (preview score, then path cost).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "battle/field/btl_default_marks.h"
#include "battle/field/btl_move.h"
#include "battle/loop/btl_state.h"
#include "battle_ui/btl_orders.h"
#include "maps/loc_tile.h"
#include "maps/tmap.h"
#include "rules/pwr.h"
#include "units/stats/u_stat_q.h"
#include "units/record/u_unit.h"

namespace {

void BM_hover_enemy_out_of_reach(benchmark::State& state)
{
    for (int32_t id : {383, 2}) {
        act_t& a = static_cast<act_t&>(*pwr_new(id, true));
        a.rng = 1, a.atk = 1, a.def = 1, a.cost = 3;
    }
    loc_map_t map;
    map.resize({40, 40}, 0);
    btl_st_reset();
    btl_st().map = &map;
    std::vector<std::unique_ptr<unit_t>> units;
    for (int32_t i = 0; i < 12; ++i) {
        auto u = std::make_unique<unit_t>();
        u->btl.side = i < 6 ? 0 : 1;
        u->pos = {4 + (i % 6) * 6, i < 6 ? 10 : 16};
        u->hp = 10;
        u->drv[drv_max_hp] = 10;
        u->drv[drv_spd] = 6;
        u->atk_left_383 = u->atk_left_mle = 1;
        btl_st().units.push_back(u.get());
        btl_st().init_order.push_back(u.get());
        units.push_back(std::move(u));
    }
    unit_t& hero = *units[0];
    btl_st().cur_u = &hero;
    def_act_marks_clear();
    btl_plan() = btl_plan_t{};
    btl_plan().input_off = false;
    bf_move_range(hero, &btl_plan().mov_cells, nullptr);
    const pt_t enemy = units[6]->pos;  // six rows away: a move, then the attack
    for (auto _ : state) {
        btl_plan_hover(enemy);
        benchmark::DoNotOptimize(btl_plan().orders.size());
    }
    state.counters["orders"] = double(btl_plan().orders.size());
    btl_plan() = btl_plan_t{};
    btl_st_reset();
}
BENCHMARK(BM_hover_enemy_out_of_reach)->Unit(benchmark::kMicrosecond);

}  // namespace
