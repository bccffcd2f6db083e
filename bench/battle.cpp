// Battlefield light and vision on a 64 x 64 night map with 16 units carrying lights: the whole
// set-up computation, and the refresh after one unit moved. Movement: the cost preparation for a
// walker and its path across the same kind of field.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include <memory>
#include <vector>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>

#include "base/path.h"
#include "battle/loop/btl_hooks.h"
#include "battle/field/btl_light.h"
#include "battle/loop/btl_loop.h"
#include "battle/field/btl_move.h"
#include "battle/loop/btl_state.h"
#include "gui/log.h"
#include "rules/hr.h"
#include "units/stats/u_stat_q.h"
#include "units/u_hooks.h"
#include "support/btl_sim.h"

namespace {

// Night battlefield: scattered pillars and two broken walls; 16 units on two sides.
bf_lit_t night_field(grid_t& fly)
{
    fly.reset(64, 64, 0);
    for (int32_t y = 0; y < 64; ++y)
        for (int32_t x = 0; x < 64; ++x)
            if ((x * 7 + y * 13) % 29 == 0 || (x == 20 && y % 9 != 0) || (y == 40 && x % 11 != 0))
                fly.at(x, y) = 6;
    bf_lit_t st;
    st.lvl = 0;
    for (int32_t i = 0; i < 16; ++i) {
        lit_u_t u;
        u.side = i % 2;
        u.cell = {4 + (i % 4) * 15, 2 + (i / 4) * 15};
        fly.at(u.cell) = 0;
        u.lit_r = 6;
        u.dv = i % 3 == 0 ? 12 : 0;
        st.us.push_back(u);
    }
    return st;
}

void BM_light_init(benchmark::State& state)
{
    grid_t fly;
    bf_lit_t st = night_field(fly);
    for (auto _ : state) {
        bf_light_init(st, fly);
        benchmark::DoNotOptimize(st.seen[0].at(0, 0));
    }
}
BENCHMARK(BM_light_init)->Unit(benchmark::kMicrosecond);

void BM_light_refresh(benchmark::State& state)
{
    grid_t fly;
    bf_lit_t st = night_field(fly);
    bf_light_init(st, fly);
    int32_t step = 0;
    for (auto _ : state) {
        st.us[0].cell = {4 + (step++ % 2), 2};
        u_light_refresh(st, 0);
        benchmark::DoNotOptimize(st.seen[0].at(0, 0));
    }
}
BENCHMARK(BM_light_refresh)->Unit(benchmark::kMicrosecond);

// A round of 16 units: the set-up of two sides of eight and one round of turns in which every
// unit takes one step and ends its turn (the default AI), with the log kept.
void BM_round_16_units(benchmark::State& state)
{
    std::vector<std::unique_ptr<unit_t>> all;
    std::vector<unit_t*> a, b;
    for (int32_t i = 0; i < 16; ++i) {
        all.push_back(std::make_unique<unit_t>());
        unit_t& u = *all.back();
        u.btl.side = i % 2;
        u.drv[drv_max_hp] = 10;
        u.hp = 10;
        u.drv[drv_init] = i % 5;
        (i % 2 == 0 ? a : b).push_back(&u);
    }
    unit_hooks().recalc_stand_in = [](unit_t&) {};
    btl_hooks().round_limit = [] { return 1; };
    int64_t turns = 0;
    btl_hooks().on_act_start = [&turns](unit_t&) { ++turns; };
    for (auto _ : state) {
        log_reset();
        btl_setup(a, b, nullptr);
        benchmark::DoNotOptimize(run_battle());
        btl_cleanup();
    }
    state.counters["turns_per_round"] = double(turns) / double(state.iterations());
    btl_hooks() = btl_hooks_t{};
    unit_hooks().recalc_stand_in = nullptr;
}
BENCHMARK(BM_round_16_units)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace bench_move {

// Field map: the night field's pillars and broken walls as walking and flying classes.
class field_map_t : public base_tmap_t {
public:
    field_map_t()
    {
        params.sz = {64, 64};
        tiles.reset(64, 64, 0);
        explored.reset(64, 64, 0);
    }
    int32_t pass_at(int32_t x, int32_t y) const override { return wall(x, y) ? 6 : (x + y) % 5 == 0 ? 3 : 2; }
    int32_t fly_pass_at(int32_t x, int32_t y) const override { return wall(x, y) ? 6 : 2; }

private:
    static bool wall(int32_t x, int32_t y)
    {
        return (x * 7 + y * 13) % 29 == 0 || (x == 20 && y % 9 != 0) || (y == 40 && x % 11 != 0);
    }
};

// One cost preparation (search mode, 16 units with their threats) and the path from corner to corner.
void BM_move_costs_path(benchmark::State& state)
{
    field_map_t map;
    std::vector<std::unique_ptr<unit_t>> us;
    btl_st_reset();
    btl_st().map = &map;
    for (int32_t i = 0; i < 16; ++i) {
        auto u = std::make_unique<unit_t>();
        u->btl.side = i % 2;
        u->hp = 10;
        u->pos = {4 + (i % 4) * 15, 3 + (i / 4) * 15};
        btl_st().units.push_back(u.get());
        us.push_back(std::move(u));
    }
    unit_t& walker = *us[0];
    walker.pos = {1, 1};
    std::vector<pt_t> path;
    for (auto _ : state) {
        benchmark::DoNotOptimize(bf_path_to(walker, {62, 62}, path));
        benchmark::DoNotOptimize(path.size());
    }
    state.counters["path_cells"] = double(path.size());
    btl_st_reset();
}
BENCHMARK(BM_move_costs_path)->Unit(benchmark::kMicrosecond);

}  // namespace bench_move

// Auras: 30 units on two sides, ten of them spreading an aura or a song; one refresh after one
// unit stepped in or out of reach (the others keep their lists, so they are not recalculated).
#include "battle/field/btl_aura.h"
#include "bundled_bench.h"
#include "rules/cond.h"
#include "rules/pwr.h"

namespace bench_aura {

void BM_auras_refresh_30_units(benchmark::State& state)
{
    bundled_bench_data_t data;
    btl_st_reset();
    int64_t recalcs = 0;
    unit_hooks().recalc_stand_in = [](unit_t&) {};
    unit_hooks().recalc_seen = [&recalcs](unit_t&) { ++recalcs; };
    std::vector<std::unique_ptr<unit_t>> us;
    const int32_t auras[] = {271, 272, 273, 274, 275, 276, 1023};
    const int32_t songs[] = {1082, 1084, 1086};
    for (int32_t i = 0; i < 30; ++i) {
        auto u = std::make_unique<unit_t>();
        u->btl.side = i % 2;
        u->lv = 1 + i % 7;
        u->hp = 10;
        u->pos = {(i % 6) * 3, (i / 6) * 3};
        u->pwrs.owner = u.get();
        if (i < 7)
            u->pwrs.add(auras[i], false);
        else if (i < 10) {
            cond_app_t c;
            c.id = pwr_cond_id(songs[i - 7]);
            u->conds.conds[c.id] = c;
        }
        btl_st().units.push_back(u.get());
        us.push_back(std::move(u));
    }
    btl_auras_refresh();
    recalcs = 0;
    int32_t step = 0;
    for (auto _ : state) {
        us[29]->pos = {step++ % 2 == 0 ? 4 : 10, 1};
        btl_auras_refresh();
        benchmark::DoNotOptimize(us[0]->btl.effs.size());
    }
    state.counters["recalcs_per_refresh"] = double(recalcs) / double(state.iterations());
    unit_hooks().recalc_stand_in = nullptr;
    unit_hooks().recalc_seen = nullptr;
    btl_st_reset();
}
BENCHMARK(BM_auras_refresh_30_units)->Unit(benchmark::kMicrosecond);

}  // namespace bench_aura
namespace bench_ai {

// The program folder beside the bench folder.
std::filesystem::path game_dir()
{
    return std::filesystem::path(std::string(path_native(exe_dir_raw()))).parent_path() / "game";
}

// A whole battle: six level-5 characters under the battle AI against an encounter built for them,
// on a generated battle map, each iteration from the next seed; rounds and orders are counted.
void BM_battle_6_vs_level_5(benchmark::State& state)
{
    btl_sim_data_t data(game_dir());
    if (!data.ok()) {
        state.SkipWithError("no program folder");
        return;
    }
    uint32_t seed = 1;
    int64_t rounds = 0, orders = 0, capped = 0;
    for (auto _ : state) {
        btl_sim_cfg_t cfg;
        cfg.seed = seed++;
        const btl_sim_out_t o = btl_sim_run(cfg);
        rounds += o.rounds;
        orders += o.orders;
        capped += o.capped ? 1 : 0;
    }
    const double n = double(state.iterations());
    state.counters["rounds"] = double(rounds) / n;
    state.counters["orders"] = double(orders) / n;
    state.counters["capped"] = double(capped) / n;
}
BENCHMARK(BM_battle_6_vs_level_5)->Unit(benchmark::kMillisecond)->Iterations(5);

// The planner alone: every AI turn of a few seeded battles timed; mean and worst per turn.
void BM_ai_take_turn(benchmark::State& state)
{
    btl_sim_data_t data(game_dir());
    if (!data.ok()) {
        state.SkipWithError("no program folder");
        return;
    }
    int64_t turns = 0, total_ns = 0, worst_ns = 0;
    btl_sim_watch_t w;
    w.ai_turn = [&](int64_t ns) {
        ++turns;
        total_ns += ns;
        worst_ns = std::max(worst_ns, ns);
    };
    uint32_t seed = 1;
    for (auto _ : state) {
        btl_sim_cfg_t cfg;
        cfg.seed = seed++;
        cfg.round_cap = 30;
        benchmark::DoNotOptimize(btl_sim_run(cfg, w).orders);
    }
    state.counters["turns"] = double(turns);
    state.counters["mean_ms"] = turns > 0 ? double(total_ns) / double(turns) / 1e6 : 0.0;
    state.counters["worst_ms"] = double(worst_ns) / 1e6;
}
BENCHMARK(BM_ai_take_turn)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace bench_ai

#include <chrono>

#include "battle/ai/btl_action_preview.h"
#include "battle/ai/btl_ai.h"

namespace bench_ai_score {

// The quick scorer per call: every score the planner asks for in a few seeded battles, timed.
void BM_act_score_per_call(benchmark::State& state)
{
    btl_sim_data_t data(bench_ai::game_dir());
    if (!data.ok()) {
        state.SkipWithError("no program folder");
        return;
    }
    const auto score = ai_hooks().act_score;
    int64_t calls = 0, total_ns = 0;
    ai_hooks().act_score = [&](unit_t& u, btl_order_t& o, const act_t& a, int32_t kind) {
        const auto t0 = std::chrono::steady_clock::now();
        const double v = score ? score(u, o, a, kind) : double(act_score(u, o, a, kind));
        total_ns += std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - t0).count();
        ++calls;
        return v;
    };
    uint32_t seed = 1;
    for (auto _ : state) {
        btl_sim_cfg_t cfg;
        cfg.seed = seed++;
        cfg.round_cap = 30;
        benchmark::DoNotOptimize(btl_sim_run(cfg).orders);
    }
    ai_hooks().act_score = score;
    state.counters["calls"] = double(calls);
    state.counters["mean_us"] = calls > 0 ? double(total_ns) / double(calls) / 1e3 : 0.0;
}
BENCHMARK(BM_act_score_per_call)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace bench_ai_score

#include "battle/orders/btl_act_ctx.h"
#include "battle/resolve/btl_dmg.h"
#include "battle/resolve/btl_resolution.h"
#include "battle_ui/btl_stats.h"

namespace bench_stats {

// Timed: the hook run with its time added to a total.
template <class... A>
std::function<void(A...)> timed(std::function<void(A...)> fn, int64_t& ns)
{
    if (!fn)
        return fn;
    return [fn, &ns](A... a) {
        const auto t0 = std::chrono::steady_clock::now();
        fn(a...);
        ns += std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - t0).count();
    };
}

// The battle statistics' share of a whole battle: six level-5 characters against six monsters
// (twelve units), the same seeds played without the statistics (stats:0) and with them counting
// as in the game (stats:1). With them, the time spent inside the counting is timed as well and
// given as a share of the battles' time ("stats_pct", asked to stay under 3).
void BM_battle_12_stats(benchmark::State& state)
{
    btl_sim_data_t data(bench_ai::game_dir());
    if (!data.ok()) {
        state.SkipWithError("no program folder");
        return;
    }
    const bool counted = state.range(0) != 0;
    const btl_hooks_t btl_saved = btl_hooks();
    const act_hooks_t act_saved = act_hooks();
    const res_hooks_t res_saved = res_hooks();
    const btl_dmg_hooks_t dmg_saved = btl_dmg_hooks();
    const btl_move_hooks_t move_saved = btl_move_hooks();
    int64_t stats_ns = 0;
    if (counted) {
        btl_stats_bind();
        btl_stats_sides_clear();
        btl_hooks().stats_begin = timed(btl_hooks().stats_begin, stats_ns);
        btl_hooks().stats_turn = timed(btl_hooks().stats_turn, stats_ns);
        btl_hooks().stats_end = timed(btl_hooks().stats_end, stats_ns);
        act_hooks().stats_act = timed(act_hooks().stats_act, stats_ns);
        res_hooks().stats_atk = timed(res_hooks().stats_atk, stats_ns);
        btl_dmg_hooks().stats_dmg = timed(btl_dmg_hooks().stats_dmg, stats_ns);
        btl_move_hooks().stat = timed(btl_move_hooks().stat, stats_ns);
    } else {
        btl_hooks().stats_begin = nullptr;
        btl_hooks().stats_turn = nullptr;
        btl_hooks().stats_end = nullptr;
        act_hooks().stats_act = nullptr;
        res_hooks().stats_atk = nullptr;
        btl_dmg_hooks().stats_dmg = nullptr;
        btl_move_hooks().stat = nullptr;
    }
    uint32_t seed = 1;
    int64_t units = 0, orders = 0, total_ns = 0;
    for (auto _ : state) {
        btl_sim_cfg_t cfg;
        cfg.seed = seed++;
        cfg.mons = {41, 41, 72, 40, 16, 13};
        const auto t0 = std::chrono::steady_clock::now();
        const btl_sim_out_t o = btl_sim_run(cfg);
        total_ns += std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - t0).count();
        units += int64_t(cfg.n) + int64_t(cfg.mons.size());
        orders += o.orders;
    }
    btl_hooks() = btl_saved;
    act_hooks() = act_saved;
    res_hooks() = res_saved;
    btl_dmg_hooks() = dmg_saved;
    btl_move_hooks() = move_saved;
    btl_stats_sides_clear();
    const double n = double(state.iterations());
    state.counters["units"] = double(units) / n;
    state.counters["orders"] = double(orders) / n;
    if (counted)
        state.counters["stats_pct"] = total_ns > 0 ? 100.0 * double(stats_ns) / double(total_ns) : 0.0;
}
BENCHMARK(BM_battle_12_stats)->Arg(0)->Arg(1)->ArgName("stats")->Unit(benchmark::kMillisecond)->Iterations(8);

}  // namespace bench_stats
