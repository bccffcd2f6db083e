// The spell preparation dialog's refresh: the learned grid from the castable spells, the usable
// limit and the slot grid from the prepared rows, for a level-20 caster of three preparing classes
// (mage 10, priest 6, templar 4) with the mage's class chosen.
#include <benchmark/benchmark.h>

#include <memory>

#include "bundled_bench.h"
#include "gui_stage.h"
#include "items/items_bind.h"
#include "rules/rules_bind.h"
#include "sheets/spl_prep_dlg.h"
#include "sheets/spl_slots.h"
#include "sheets/u_bar.h"
#include "units/make/u_roster.h"
#include "units/progress/u_lv_dev.h"
#include "units/progress/u_xp.h"
#include "units/record/u_unit.h"
#include "units/save/u_save.h"
#include "units/units_bind.h"

namespace {

void BM_SplPrepRefresh(benchmark::State& state)
{
    gui_bench_stage_t stage;
    bundled_bench_data_t data;
    rules_bind();
    units_bind();
    xp_tables_init();
    spl_slots_bind();
    make_placeholders();
    std::unique_ptr<unit_t> u = unit_t::from_bld(8, 0, 0, Str(u"Mira"), Str(), Str());
    u_rebuild(*u);
    while (u->lv < 20) u_lv_up_one(*u, false);
    u->clss = {3, 10, 2, 6, 8, 4};
    for (int32_t c : {2, 8})
        for (int32_t L = 1; L <= 4; ++L)
            for (int32_t id : cls_spl_ids(c, L)) u->pwrs.add(id, false);
    u_auto_prep_spls(*u);
    spl_slots_dlg_t* d = spl_slots_dlg_make(Str(u"Spells"), 1025, 1280, 800, 0x300000);
    u_bar_fill(d->units, {u.get()});
    d->units->select(0);
    d->fill_clss();
    state.counters["classes"] = double(d->clss->count());
    for (auto _ : state) {
        d->refresh_slots();
        benchmark::DoNotOptimize(d->learned_rows);
    }
    state.counters["learned"] = double(d->learned->count());
    state.counters["slots"] = double(d->slots->count());
    placeholders_clear();
}
BENCHMARK(BM_SplPrepRefresh)->Unit(benchmark::kMicrosecond);

}  // namespace
