// Condition store: loading the bundled conditions, look-ups by id and parsing condition-list texts.
#include <benchmark/benchmark.h>

#include <vector>

#include "base/lang.h"
#include "base/lua_sc.h"
#include "bench_dir.h"
#include "rules/cond.h"

namespace {

// Every pass runs conds_reset before load_conds, so the figure covers both; the folder, the
// language reset and the Lua start-up stay outside the timed loop.
void BM_LoadConds(benchmark::State& state) {
    bench_dir_t dir({"text"});
    lang_reset();
    lua_open_all();
    for (auto _ : state) {
        conds_reset();
        load_conds();
        benchmark::DoNotOptimize(cond_by_id(1).dur);
    }
    conds_reset();
    script_context().close();
}
BENCHMARK(BM_LoadConds)->Unit(benchmark::kMicrosecond);

void BM_CondById(benchmark::State& state) {
    bench_dir_t dir({"text"});
    lang_reset();
    lua_open_all();
    load_conds();
    int32_t id = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(cond_by_id(id).flags);
        // Walks ids 0 to 103 and wraps to 0, so 104 different ids are looked up in turn rather
        // than one repeated.
        id = id == 103 ? 0 : id + 1;
    }
    conds_reset();
    script_context().close();
}
BENCHMARK(BM_CondById);

// Power-derived ids once made: a hash look-up.
void BM_CondByPwrId(benchmark::State& state) {
    // The hooks are global, so they are copied here and put back at the end; otherwise later
    // benchmarks would keep the "Power %d" names.
    cond_hooks_t saved = cond_hooks();
    cond_hooks().pwr_info = [](int32_t p, cond_pwr_info_t& out) {
        out.n = str_fmt(u"Power %d", p);
        return true;
    };
    int32_t id = 1001;
    for (auto _ : state) {
        benchmark::DoNotOptimize(cond_by_id(id).flags);
        // Cycles through 1001 to 1999, 999 ids. No warm-up precedes the loop, so the first look-up
        // of each id is timed too.
        id = id == 1999 ? 1001 : id + 1;
    }
    conds_reset();
    cond_hooks() = saved;
}
BENCHMARK(BM_CondByPwrId);

void BM_CondListParse(benchmark::State& state) {
    bench_dir_t dir({"text"});
    lang_reset();
    lua_open_all();
    load_conds();
    std::vector<cond_inst_t> v;
    for (auto _ : state) {
        // clear() keeps the vector's capacity, so later passes can reuse its storage.
        v.clear();
        cond_list_parse(u"~-blind,2,r;poison,perm,,1d6+2;held,1d4/1+0/0+0,h,5", v);
        benchmark::DoNotOptimize(v.data());
    }
    conds_reset();
    script_context().close();
}
BENCHMARK(BM_CondListParse);

}  // namespace
