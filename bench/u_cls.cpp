// Class levels: the caster level of a four-class unit over the bundled classes.
#include <benchmark/benchmark.h>

#include "bench_dir.h"
#include "base/debug_out.h"
#include "base/lang.h"
#include "base/lua_sc.h"
#include "rules/cls.h"
#include "units/progress/u_cls.h"
#include "units/record/u_unit.h"

namespace {

void BM_CasterLvFourClasses(benchmark::State& state)
{
    debug_sink_t old = debug_sink_set([](std::u16string_view) {});
    {
        bench_dir_t dir({"text"});
        lang_reset();
        lua_open_all();
        clss_reset();
        load_u_tps();
        load_clss();
        // Mage, Spellblade (advancing, from its second level), Priest and Minstrel.
        unit_t u;
        u.cls = 3;
        u.lv = 18;
        u.clss = {3, 6, 21, 4, 2, 5, 11, 3};
        u.drv[127] = 1;
        int64_t sum = 0;
        for (auto _ : state) {
            benchmark::DoNotOptimize(&u);
            sum += u.caster_lv();
        }
        benchmark::DoNotOptimize(sum);
        state.counters["caster_lv"] = static_cast<double>(u.caster_lv());
        clss_reset();
        script_context().close();
    }
    debug_sink_set(std::move(old));
}
BENCHMARK(BM_CasterLvFourClasses);

}  // namespace
