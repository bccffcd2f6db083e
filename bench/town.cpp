// Town and character-screen costs: an equipment refresh of the unit dialog's panels (the 0xB000
// notice that rebuilds the paper doll and the party bag page for a geared level-5 warrior), with the
// program's pictures in place as in a game.
#include <benchmark/benchmark.h>

#include <memory>

#include "base/game_cmd.h"
#include "bundled_bench.h"
#include "gui/wnd.h"
#include "gui_stage.h"
#include "items/items_bind.h"
#include "items/itm.h"
#include "rules/rules_bind.h"
#include "sheets/eqpt_pnl.h"
#include "sheets/pwr_text.h"
#include "units/party/u_pty.h"
#include "units/progress/u_lv_dev.h"
#include "units/progress/u_xp.h"
#include "units/record/unit.h"
#include "units/ui/itm_lv.h"
#include "units/units_bind.h"

namespace {

void BM_EquipmentRefresh(benchmark::State& state)
{
    // The program folder first: the stage's renderer then finds the pictures there.
    bundled_bench_data_t data({"text", "gfx"});
    gui_bench_stage_t stage;
    load_itms();
    rules_bind();
    items_bind();
    units_bind();
    xp_tables_init();
    plyr_pty().clear();
    std::unique_ptr<unit_t> pc = unit_t::from_bld(1, 0, 0, Str(u"Bram"), Str(), Str());
    u_lv_up_to(*pc, 0, 5, true);
    pc->eqpts.eqps[0].set(34, 1);
    pc->eqpts.eqps[6].set(70, 1);
    pc->eqpts.eqps[2].set(166, 30);
    pc->recalc();
    unit_t* u = pc.get();
    plyr_pty().members.push_back(pc.release());
    for (int32_t i = 0; i < 40; ++i) plyr_pty().bag[size_t(i)].set(i % 2 ? 7150 : 33, 1);
    screen_unit = u;
    eqpt_bag_pnl_t* w = eqpt_bag_pnl_new(0, &ui_desktop_wnd());
    for (auto _ : state) {
        evt_notify(evt_unit_changed);
        benchmark::DoNotOptimize(w->eqpt->slots[0]->icon);
    }
    screen_unit = nullptr;
    ui_destroy_wnd(w);
    plyr_pty().clear();
    itm_db_clear();
}
BENCHMARK(BM_EquipmentRefresh)->Unit(benchmark::kMicrosecond);

}  // namespace
