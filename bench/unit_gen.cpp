// Unit generation from the bundled data: a level-1 character from a build, a level-1 monster, and an
// encounter for six members at level 5, its plan and its units.
#include <benchmark/benchmark.h>

#include "bundled_bench.h"
#include "base/rnd.h"
#include "rules/enc.h"
#include "rules/mon.h"
#include "rules/u_bld.h"
#include "units/make/u_encounter_units.h"
#include "units/make/u_gen.h"
#include "units/progress/u_lv_dev.h"
#include "units/stats/u_stat_calc.h"
#include "units/record/u_unit.h"

namespace {

void BM_UnitFromBuild(benchmark::State& state)
{
    bundled_bench_data_t data;
    rnd_seed(1);
    const Str name(u"Bench");
    for (auto _ : state) benchmark::DoNotOptimize(unit_t::from_bld(1, 0, 0, name, Str(), Str()));
    if (u_bld_by_id(1).k.empty()) state.SkipWithError("bundled builds not loaded");
}
BENCHMARK(BM_UnitFromBuild)->Unit(benchmark::kMicrosecond);

void BM_UnitFromMonsterLevel1(benchmark::State& state)
{
    bundled_bench_data_t data;
    rnd_seed(1);
    // The bandit chief: a build with powers, equipment and six own scores.
    for (auto _ : state) benchmark::DoNotOptimize(unit_t::from_mon(2, 1));
    if (mon_by_id(2).k.empty()) state.SkipWithError("bundled monsters not loaded");
}
BENCHMARK(BM_UnitFromMonsterLevel1)->Unit(benchmark::kMicrosecond);

void BM_EncounterSixAtLevel5(benchmark::State& state)
{
    bundled_bench_data_t data;
    rnd_seed(1);
    int64_t units = 0;
    for (auto _ : state) {
        enc_spec_t spec;
        enc_build_grps(spec, 5, 6, 2, 0, 0);
        units += static_cast<int64_t>(enc_make_units(spec)->members.size());
    }
    if (units == 0) state.SkipWithError("no units made");
}
BENCHMARK(BM_EncounterSixAtLevel5)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// A level-10 character from a build: the level-1 set-up, nine levels of development by the build and
// the final recalculation, with the development hooks bound as at start-up.
void BM_UnitFromBuildLevel10(benchmark::State& state)
{
    bundled_bench_data_t data;
    const u_gen_hooks_t keep_gen = u_gen_hooks();
    const u_calc_hooks_t keep_calc = u_calc_hooks();
    const u_lv_dev_hooks_t keep_lv = u_lv_dev_hooks();
    rnd_seed(1);
    const Str name(u"Bench");
    int64_t feats = 0;
    for (auto _ : state) {
        std::unique_ptr<unit_t> u = unit_t::from_bld(130, 0, 0, name, Str(), Str());
        u_gain_lvs(*u, 0, 9, true);
        feats += static_cast<int64_t>(u->pwrs.ents.size());
        benchmark::DoNotOptimize(u);
    }
    u_gen_hooks() = keep_gen;
    u_calc_hooks() = keep_calc;
    u_lv_dev_hooks() = keep_lv;
    if (u_bld_by_id(130).k.empty() || feats == 0) state.SkipWithError("bundled build 130 not loaded");
}
BENCHMARK(BM_UnitFromBuildLevel10)->Unit(benchmark::kMicrosecond);

}  // namespace
