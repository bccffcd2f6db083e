// Targeting on a 64 x 64 battle map with pillars: the target cells of a range-12 action (every cell
// tested for its line of fire), and the cells of a whole-battlefield area (kind -4).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "battle/orders/btl_act_ctx.h"
#include "battle/orders/btl_act_run.h"
#include "battle/orders/btl_opportunity_atks.h"
#include "battle/orders/btl_follow.h"
#include "battle/field/btl_query.h"
#include "battle/resolve/btl_roll_modifiers.h"
#include "battle/resolve/btl_resolution.h"
#include "battle/loop/btl_state.h"
#include "battle/field/btl_targeting.h"
#include "gui/log.h"
#include "pillar_map.h"
#include "rules/pwr.h"
#include "units/record/u_unit.h"

namespace {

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
    pillar_map_t map{64};  // the battle map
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

// Attacks of opportunity of four threats around the unit, each a whole melee order with its
// follow-ups (no resolution is bound here, so nobody is hurt and all four strike).
void BM_aoo_resolve_four_threats(benchmark::State& state)
{
    bench_btl_t b;
    auto& strike = static_cast<act_t&>(*pwr_new(2, true));
    strike.atk = 1, strike.def = 1, strike.rng = 1, strike.cost = 3;
    const act_hooks_t saved_act = act_hooks();
    const btl_q_hooks_t saved_q = btl_q_hooks();
    act_hooks().follow_ups = [](do_act_t& c) { return act_follow_ups(c); };
    btl_q_hooks().can_aoo = [](const unit_t& u) { return u_can_aoo(u); };
    b.u.btl.side = 0;
    std::vector<std::unique_ptr<unit_t>> foes;
    std::vector<unit_t*> list;
    for (pt_t p : {pt_t{31, 32}, pt_t{33, 32}, pt_t{32, 31}, pt_t{32, 33}}) {
        foes.push_back(std::make_unique<unit_t>());
        unit_t& q = *foes.back();
        q.pos = p, q.btl.side = 1, q.hp = 10, q.lv = 3;
        q.drv[130] = 1;
        btl_st().units.push_back(&q);
        list.push_back(&q);
    }
    for (auto _ : state) {
        for (unit_t* q : list)
            q->btl.aoo_made = 0;
        aoo_resolve(list, b.u, 0);
        log_reset();
    }
    for (unit_t* q : list)
        q->btl.aoo_made = 0;
    state.counters["threats"] = double(u_threat_units(b.u).size());
    act_hooks() = saved_act;
    btl_q_hooks() = saved_q;
    btl_st().units.resize(2);
}
BENCHMARK(BM_aoo_resolve_four_threats)->Unit(benchmark::kMicrosecond);
// The roll modifiers of one melee record against one target: flanked, prone and helpless, with a
// concealment check and the breakdown text written.
void BM_roll_mods_one_target(benchmark::State& state)
{
    bench_btl_t b;
    auto& strike = static_cast<act_t&>(*pwr_new(3992, true));
    strike.rng = 1, strike.atk = 1, strike.def = 1, strike.cost = 3;
    unit_t ally;
    b.u.btl.side = 0;
    ally.btl.side = 0;
    ally.pos = {34, 32};
    ally.hp = 10;
    btl_st().units.push_back(&ally);
    b.foe.pos = {33, 32};
    b.foe.drv[121] = 10;
    b.foe.conds.conds[55] = cond_app_t{};
    b.foe.conds.conds[55].id = 55;
    b.foe.conds.flags = 0x200;
    const btl_order_t o{3992, 0, 33, 32, 0};
    do_act_t c(b.u, o);
    atk_info_t rec;
    rec.atk = 5;
    dmg_term_t d;
    d.count = 1, d.sides = 8;
    rec.dmgs = {d};
    int64_t lines = 0;
    for (auto _ : state) {
        atk_info_t r = rec;
        int32_t value = 15;
        roll_mods(c, r, b.foe, value);
        lines += r.atk - rec.atk;
        benchmark::DoNotOptimize(r.atk_txt.c_str());
    }
    state.counters["atk_mod"] = double(lines) / double(state.iterations());
}
BENCHMARK(BM_roll_mods_one_target)->Unit(benchmark::kMicrosecond);
// A full attack of three records against one foe: each record rolled, hit or missed, its damage
// applied and the reach recorded.
void BM_full_atk_three_records(benchmark::State& state)
{
    bench_btl_t b;
    auto& sword = static_cast<act_t&>(*pwr_new(3992, true));
    sword.rng = 1, sword.atk = 1, sword.def = 1, sword.cost = 4;
    b.foe.pos = {33, 32};
    b.foe.drv[121] = 1000000;
    b.foe.drv[43] = 14;
    std::vector<atk_info_t> recs(3);
    for (size_t i = 0; i < recs.size(); ++i) {
        recs[i].atk = 8 - 5 * int32_t(i);
        recs[i].threat = 2;
        dmg_term_t d;
        d.count = 1, d.sides = 8, d.bonus = 3;
        recs[i].dmgs = {d};
        recs[i].make_crit();
    }
    const btl_order_t o{3992, 0, 33, 32, 0};
    int64_t hits = 0;
    for (auto _ : state) {
        b.foe.hp = 1000000;
        do_act_t c(b.u, o);
        for (atk_info_t r : recs)
            act_apply_unit(c, r, act_outcome_t{ok_unit, b.foe.pos, 14, &b.foe, nullptr});
        hits += c.reached.empty() ? 0 : c.reached[0].hits;
        log_reset();
    }
    state.counters["hits"] = double(hits) / double(state.iterations());
}
BENCHMARK(BM_full_atk_three_records)->Unit(benchmark::kMicrosecond);

}  // namespace

// The AI's quick score of one order: a level-5 warrior of the bundled builds striking a level-5
// monster next to it (a full attack with its iterative attacks), and a miss against an empty cell.
#include "battle/ai/btl_action_preview.h"
#include "bundled_bench.h"
#include "base/rnd.h"
#include "units/progress/u_lv_dev.h"

namespace {

void BM_act_score_strike(benchmark::State& state)
{
    bundled_bench_data_t data;
    const u_gen_hooks_t keep_gen = u_gen_hooks();
    const u_lv_dev_hooks_t keep_lv = u_lv_dev_hooks();
    rnd_seed(1);
    std::unique_ptr<unit_t> fighter = unit_t::from_bld(1, 0, 0, Str(u"Bench"), Str(), Str());
    u_gain_lvs(*fighter, 0, 4, true);
    std::unique_ptr<unit_t> foe = unit_t::from_mon(2, 5);
    pillar_map_t map{64};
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
