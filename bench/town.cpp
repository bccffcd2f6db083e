// Town costs: the goods prices set up over the fixed world's towns, a capital's market stock, an
// equipment refresh of the unit dialog's panels (the 0xB000 notice that rebuilds the paper doll and
// the party bag page for a geared level-5 warrior), with the program's pictures in place, and the
// character manager over a folder of 200 characters.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/game_mode.h"
#include "app/hooks.h"
#include "base/game_cmd.h"
#include "base/path.h"
#include "base/rnd.h"
#include "base/utf.h"
#include "bench_dir.h"
#include "bundled_bench.h"
#include "gui/lv.h"
#include "gui/wnd.h"
#include "gui_stage.h"
#include "items/items_bind.h"
#include "items/itm.h"
#include "items/itm2.h"
#include "rules/rules_bind.h"
#include "sheets/eqpt_pnl.h"
#include "sheets/pc_mgr.h"
#include "sheets/pwr_text.h"
#include "units/make/u_ready_pcs.h"
#include "units/party/u_pty.h"
#include "units/progress/u_lv_dev.h"
#include "units/progress/u_xp.h"
#include "units/record/u_unit.h"
#include "units/save/u_save.h"
#include "units/ui/u_itm_grids.h"
#include "units/units_bind.h"
#include "world/goods_prices.h"
#include "world/site_setup.h"
#include "world/sites.h"
#include "world/wmap.h"
#include "world/world_bind.h"

namespace {

// The fixed world with its sites read and their town values drawn; false when it is missing.
bool town_bench_fixed_world()
{
    world_kind = wk_fixed;
    world_bind();
    load_site_types();
    sites_clear();
    if (!load_fixed_world())
        return false;
    rnd_seed(20261215);
    sites_new_world_setup();
    return !sites_twn().empty();
}

void town_bench_world_reset()
{
    sites_clear();
    wld_map().resize({0, 0}, 0);
    wld_textures_reset();
}

void BM_PricesSetupFixedWorld(benchmark::State& state)
{
    bench_dir_t dir({"wlds", "text"});
    if (!town_bench_fixed_world())
        state.SkipWithError("the bundled fixed world is missing");
    for (auto _ : state) {
        rnd_seed(4242);
        prices_setup();
        benchmark::DoNotOptimize(sites_twn().front()->price_pct.data());
    }
    state.counters["towns"] = double(sites_twn().size());
    town_bench_world_reset();
}
BENCHMARK(BM_PricesSetupFixedWorld)->Unit(benchmark::kMillisecond);

void BM_CapitalMarketStock(benchmark::State& state)
{
    bench_dir_t dir({"wlds", "text"});
    if (!town_bench_fixed_world() || sites_cpt().empty())
        state.SkipWithError("the bundled fixed world has no capital");
    rnd_seed(4242);
    prices_setup();
    wsite_t& cpt = *sites_cpt().front();
    local_specialties(cpt);
    std::vector<itm2_t> stock;
    for (auto _ : state) {
        stock.clear();
        market_stock(stock, cpt);
        benchmark::DoNotOptimize(stock.data());
    }
    state.counters["stacks"] = double(stock.size());
    town_bench_world_reset();
}
BENCHMARK(BM_CapitalMarketStock)->Unit(benchmark::kMicrosecond);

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

// The stage, the bundled rules and 200 character files copied from the ready-made ones.
struct pc_mgr_bench_t {
    gui_bench_stage_t stage;
    bundled_bench_data_t data;
    pc_mgr_bench_t()
    {
        rules_bind();
        units_bind();
        xp_tables_init();
        pre_pcs_init();
        namespace fs = std::filesystem;
        const fs::path dir = fs::path(std::string(path_native(exe_dir()))) / "saves" / "pcs";
        fs::create_directories(dir);
        pre_pcs_write();
        std::vector<fs::path> made;
        for (const auto& e : fs::directory_iterator(dir))
            made.push_back(e.path());
        for (int i = 0; int(made.size()) + i < 200; ++i)
            fs::copy_file(made[size_t(i) % made.size()], dir / (std::to_string(3000 + i) + ".txt"),
                          fs::copy_options::overwrite_existing);
    }
    ~pc_mgr_bench_t() { pre_pcs_reset(); }
};

void BM_pc_mgr_200_files(benchmark::State& state)
{
    pc_mgr_bench_t b;
    int32_t listed = 0;
    // The manager's run ends on its first frame.
    app_hooks().layout = [&listed] {
        if (pc_mgr_list())
            listed = pc_mgr_list()->count();
        end_modal(modal_cancel);
    };
    for (auto _ : state)
        benchmark::DoNotOptimize(pc_mgr_run(0));
    app_hooks().layout = nullptr;
    state.counters["listed"] = listed;
}
BENCHMARK(BM_pc_mgr_200_files)->Unit(benchmark::kMillisecond);

}  // namespace
