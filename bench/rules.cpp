// Rule tables: the start-up loaders of the bundled rules, from the rule constants to the classes,
// run in start-up order on an opened script context.
#include <benchmark/benchmark.h>

#include "bench_dir.h"
#include "base/debug_out.h"
#include "base/lang.h"
#include "base/lua_sc.h"
#include "rules/cls.h"
#include "rules/cond.h"
#include "rules/hr.h"
#include "rules/langs.h"
#include "rules/pwr.h"
#include "rules/race.h"
#include "rules/rconst.h"

namespace {

// Silences the developer output while it lives.
struct rules_bench_quiet_t {
    debug_sink_t old = debug_sink_set([](std::u16string_view) {});
    ~rules_bench_quiet_t() { debug_sink_set(std::move(old)); }
};

// Empties every table the loaders fill, so each run loads from scratch.
void rules_bench_reset()
{
    pwrs_free();
    conds_reset();
    clss_reset();
    races_reset();
    langs_reset();
    hr_tbl_reset();
    rule_consts_reset();
}

void BM_RuleLoadersInStartupOrder(benchmark::State& state)
{
    rules_bench_quiet_t q;
    bench_dir_t dir({"text"});
    lang_reset();
    lua_open_all();
    for (auto _ : state) {
        state.PauseTiming();
        rules_bench_reset();
        state.ResumeTiming();
        load_rule_tables();
        load_house_rules();
        load_alns_langs();
        load_u_tps();
        load_u_sub_tps_text();
        load_conds();
        pwrs_init();
        load_race_eds();
        load_races();
        load_nwpns_drg_ancs();
        load_elm_tps();
        load_clss();
        pwrs_finish();
    }
    if (!pwr_exists(13) || cls_by_id(1).n.empty()) state.SkipWithError("bundled rules not loaded");
    rules_bench_reset();
    script_context().close();
}
BENCHMARK(BM_RuleLoadersInStartupOrder)->Unit(benchmark::kMillisecond);

}  // namespace
