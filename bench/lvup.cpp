// The level-up dialog's start over: the working unit copied from the given one, reset by the mode,
// the steps planned, the tabs set and the first page entered. A new character (mode 0: the build
// list's page) and a level-up of a custom level-3 warrior (mode 2: the class page).
#include <benchmark/benchmark.h>

#include <memory>

#include "bundled_bench.h"
#include "gui_stage.h"
#include "items/items_bind.h"
#include "rules/rules_bind.h"
#include "sheets/lvup_dlg.h"
#include "units/progress/u_lvup_svc.h"
#include "units/progress/u_lv_dev.h"
#include "units/progress/u_xp.h"
#include "units/units_bind.h"
#include "units/record/u_unit.h"

namespace {

// The stage, the bundled rules and the binds of the start-up that the pages call.
struct lvup_bench_t {
    gui_bench_stage_t stage;
    bundled_bench_data_t data;
    lvup_bench_t()
    {
        rules_bind();
        units_bind();
        xp_tables_init();
    }
    ~lvup_bench_t()
    {
        if (lvup_dlg()) lvup_end(0);
    }
};

void run_start_over(benchmark::State& state, unit_t& u, int32_t mode)
{
    lv_up_dlg_t* d = lvup_begin(u, mode);
    for (auto _ : state) {
        d->start_over();
        benchmark::DoNotOptimize(lvup_ctx().steps);
    }
}

void BM_LvupStartOverNew(benchmark::State& state)
{
    lvup_bench_t b;
    unit_t u;
    u.reset();
    u.race = 10;
    run_start_over(state, u, lvm_new);
}
BENCHMARK(BM_LvupStartOverNew)->Unit(benchmark::kMicrosecond);

void BM_LvupStartOverLevelUp(benchmark::State& state)
{
    lvup_bench_t b;
    std::unique_ptr<unit_t> u = unit_t::from_bld(1, 0, 0, Str(u"Bram"), Str(), Str());
    u_lv_up_to(*u, 0, 3, true);
    u->bld = -2;
    run_start_over(state, *u, lvm_lvup);
}
BENCHMARK(BM_LvupStartOverLevelUp)->Unit(benchmark::kMicrosecond);

}  // namespace
