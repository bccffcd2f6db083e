// Conditions part of a unit: the held and stronger-form tests, and merging re-applications.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "base/lang.h"
#include "base/lua_sc.h"
#include "bench_dir.h"
#include "gui/log.h"
#include "rules/cond.h"
#include "units/record/u_unit.h"

namespace {

// The bundled conditions loaded for one benchmark and dropped afterwards.
struct conds_loaded_t {
    bench_dir_t dir{"text"};
    conds_loaded_t()
    {
        lang_reset();
        lua_open_all();
        load_conds();
    }
    ~conds_loaded_t()
    {
        conds_reset();
        script_context().close();
    }
};

// A unit holding eight of the bundled conditions.
void hold_some(unit_t& u)
{
    for (int32_t id : {1, 5, 10, 22, 31, 34, 52, 101}) {
        cond_app_t a;
        a.id = id;
        a.dur = 5;
        u.conds.conds[id] = a;
    }
}

// One look-up per iteration over every id of the record table; stronger asks has2.
void run_has(benchmark::State& state, bool stronger)
{
    conds_loaded_t loaded;
    unit_t u;
    hold_some(u);
    int32_t id = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(stronger ? u.conds.has2(id) : u.conds.has(id));
        id = id == 103 ? 0 : id + 1;
    }
}

void BM_CondsHas(benchmark::State& state) { run_has(state, false); }
BENCHMARK(BM_CondsHas);

void BM_CondsHas2(benchmark::State& state) { run_has(state, true); }
BENCHMARK(BM_CondsHas2);

// Ten stores of a value-adding condition into a held one (no battle); arg 1 finds the notice
// sounds through the mixer's file look-up, arg 0 through a hook that knows none.
void BM_CondsTenMergingStores(benchmark::State& state)
{
    conds_loaded_t loaded;
    const u_cond_hooks_t saved = u_cond_hooks();
    if (state.range(0) == 0)
        u_cond_hooks().play_snd = [](const Str&) { return false; };
    unit_t u;
    cond_app_t a;
    a.id = 34;  // ability damage: values add
    a.value = 1;
    a.dur = 99999;
    for (auto _ : state) {
        state.PauseTiming();
        log_reset();  // a log grown over millions of runs would time its own growth
        u.conds.conds.clear();
        state.ResumeTiming();
        for (int i = 0; i < 10; ++i)
            benchmark::DoNotOptimize(u.conds.store(a));
    }
    u_cond_hooks() = saved;
}
BENCHMARK(BM_CondsTenMergingStores)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace
