// Default action marks of an archer who has acted (all eight defaults usable) on a 40 x 40 battle
// map with pillars and 32 units around it: the eight cell lists built and made disjoint.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "battle/field/btl_default_marks.h"
#include "battle/loop/btl_state.h"
#include "items/itm.h"
#include "items/itm_db.h"
#include "pillar_map.h"
#include "rules/pwr.h"
#include "units/stats/u_stat_q.h"
#include "units/record/u_unit.h"

namespace {

constexpr int32_t bow = 301;  // a launcher template

// Battle scope: the map, the archer in the middle, 16 allies (half wounded) and 15 foes.
struct bench_btl_t {
    bench_btl_t()
    {
        btl_st_reset();
        btl_st().map = &map;
        for (int32_t id : {383, 59, 2, 421, 81, 2814, 3, 126}) {
            auto& a = static_cast<act_t&>(*pwr_new(id, true));
            const bool far = id == 421 || id == 81 || id == 2814 || id == 3;
            a.rng = far ? 12 : 1;
            a.atk = id == 126 ? 0 : far ? 2 : 1;
            a.cost = 3;
        }
        itm_t& tp = itm_db().by_id[bow];
        tp.t = 1;
        tp.wpn.wflags = wf_rng;
        me.pos = {20, 20};
        me.hp = 10;
        me.btl.act_lv = 3;
        me.eqpts.eqps[0].set(bow, 1);
        btl_st().units.push_back(&me);
        for (int32_t i = 0; i < 31; ++i) {
            auto u = std::make_unique<unit_t>();
            int32_t x = 8 + (i * 7) % 25, y = 8 + (i * 11) % 25;
            if (map.wall(x, y))
                ++x;
            u->pos = {x, y};
            u->btl.side = i % 2;
            u->hp = i % 4 == 0 ? 4 : 10;
            u->drv[drv_max_hp] = 10;
            btl_st().units.push_back(u.get());
            others.push_back(std::move(u));
        }
        // Two foes and a wounded ally next to the archer for the melee and healing lists.
        others[1]->pos = {21, 20};
        others[3]->pos = {19, 21};
        others[0]->pos = {20, 19};
    }
    ~bench_btl_t()
    {
        def_act_marks_clear();
        btl_st_reset();
        pwrs_free();
        itm_db_clear();
    }
    pillar_map_t map{40};                         // the battle map
    unit_t me;                                    // the archer
    std::vector<std::unique_ptr<unit_t>> others;  // the other units
};

void BM_def_act_marks_build(benchmark::State& state)
{
    bench_btl_t b;
    for (auto _ : state) {
        def_act_marks_build(b.me);
        benchmark::DoNotOptimize(def_act_marks().data());
    }
    size_t n = 0;
    for (const auto& l : def_act_marks())
        n += l.size();
    state.counters["marks"] = double(n);
}
BENCHMARK(BM_def_act_marks_build)->Unit(benchmark::kMicrosecond);

}  // namespace
