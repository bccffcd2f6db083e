// Businesses: one estimate of a business with staff, events and rivals, and the settlement day of
// fifty businesses (each settled and its events aged), over the bundled rules and events. Then, in
// the real start-up's quick start in a generated world with the seeded businesses of the show
// fixture: the businesses list of 100 businesses filled (each row with its estimate), one
// information text with every panel, and a town frame with the icon bar.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <functional>
#include <memory>

#include "app/hooks.h"
#include "app/run_loop.h"
#include "app/startup.h"
#include "base/lang.h"
#include "base/lua_sc.h"
#include "base/rnd.h"
#include "bench_dir.h"
#include "business/bus_ui.h"
#include "game_startup.h"
#include "gui/lv.h"
#include "gui/wnd.h"
#include "menus/main_menu.h"
#include "scenes/town_trade.h"
#include "scenes/wld_scene.h"
#include "tests/business/bus_ui_fixture.h"
#include "world/wld_gen.h"
#include "bundled_bench.h"
#include "business/bus.h"
#include "business/bus_evt.h"
#include "business/bus_opts.h"
#include "business/bus_settlement.h"
#include "items/itm.h"
#include "units/party/u_pty.h"
#include "units/record/u_unit.h"

namespace {

// A manager, a type with goods, the bundled events and n businesses, two of each type and place.
struct bench_bus_t {
    bundled_bench_data_t data;
    explicit bench_bus_t(int32_t n)
    {
        load_itms();
        load_business_events();
        plyr_pty().clear();
        auto u = std::make_unique<unit_t>();
        u->id = 1001;
        u->kind = 1;
        u->lv = 8;
        u->hp = 10;
        plyr_pty().add_owned(std::move(u));
        plyr_pty().gold = 1e12;
        bus_cfg = 0;
        bus_tp_t& t = bus_db().tps[1];
        t.cap = 2, t.rsk = 2, t.res = 2;
        t.skls = {5, 17, 24};
        const auto& goods = itm_list("itms_good");
        t.prds.assign(goods.begin(), goods.begin() + static_cast<std::ptrdiff_t>(std::min<size_t>(goods.size(), 8)));
        buss.clear();
        for (int32_t i = 0; i < n; ++i) {
            bus_t& b = bus_new();
            b.t = 1;
            b.uid = 1001;
            b.loc = i / 2;
            b.ups = 10 + i % 7;
            b.flags = bus_f_con;
            for (int32_t e = 0; e < 3; ++e) {
                bus_evt_rec_t r;
                r.id = 1 + (i + 5 * e) % 20;
                r.seed = i * 3 + e;
                bus_evt_rec_roll(r);
                b.evts.push_back(r);
            }
        }
    }
    ~bench_bus_t()
    {
        buss.clear();
        bus_db() = bus_db_t{};
        plyr_pty().clear();
        itm_db_clear();
    }
};

void BM_BusEstimate(benchmark::State& state)
{
    bench_bus_t b(6);
    bus_t& bus = *buss.front();
    for (auto _ : state) {
        bus_prf_t p;
        bus_settle(bus, p, 0);
        benchmark::DoNotOptimize(p.prf);
    }
}
BENCHMARK(BM_BusEstimate)->Unit(benchmark::kMicrosecond);

void BM_BusSettlementDay50(benchmark::State& state)
{
    bench_bus_t b(50);
    crt_srand(1);
    for (auto _ : state) {
        for (const auto& bus : buss) {
            bus_prf_t p;
            bus_settle(*bus, p, bus_stl_apply);
            bus_evts_monthly(*bus);
            benchmark::DoNotOptimize(p.prf);
        }
    }
}
BENCHMARK(BM_BusSettlementDay50)->Unit(benchmark::kMillisecond);


// The seeded businesses in their town, inside a frame of the running game: the real start-up, the
// quick start in a generated world (the clock fixed, so the same world every run), the fixture
// made and the town entered, then body. These run last: their folder replaces the one above.
void bus_bench_in_town(const std::function<void(bus_ui_world_t&)>& body)
{
    bench_dir_t dir({"text", "wlds", "gfx", "fonts", "sfx"});
    bind_toolkit();
    bind_game_startup();
    wld_gen_pause_off = true;
    rnd_clock_fix(20261216);
    int frame = 0;
    bool busy = false, done = false;
    // Frames drawn inside the body come back here and wait.
    app_hooks().layout = [&] {
        if (busy || done)
            return;
        busy = true;
        if (++frame == 2) {
            crt_srand(1);
            main_menu_adv_act(22);
        } else if (modal_top()) {
            end_modal(modal_cancel);
        } else if (frame > 2 && wld_scene_made() && current_scene() == &wld_scene()) {
            bus_ui_world_t fx;
            if (fx.make(5).empty() && enter_town(*fx.town))
                body(fx);
            done = true;
            app_request_quit();
        } else if (frame > 600) {
            done = true;
            app_request_quit();
        }
        busy = false;
    };
    SDL_main(0, nullptr);
    app_hooks().layout = nullptr;
    rnd_clock_reset();
    script_context().close();
    run_loop_reset();
    lang_reset();
    itm_db_clear();
}

// Copies of the fixture's three businesses up to n in all, each kind at its own site.
void bus_bench_grow_list(const bus_ui_world_t& fx, size_t n)
{
    const bus_t* kinds[] = {fx.inn, fx.smith, fx.healer};
    for (size_t i = buss.size(); i < n; ++i) {
        bus_t& b = bus_new();
        const int32_t id = b.id;
        b = *kinds[i % 3];
        b.id = id;
        b.loc = fx.town->id + int32_t(i % 5);
        b.spcs.clear();
    }
}

void BM_BusFillList100(benchmark::State& state)
{
    bus_bench_in_town([&](bus_ui_world_t& fx) {
        bus_bench_grow_list(fx, 100);
        auto l = std::make_unique<lv_t>();
        rect_t r{100, 100, 760, 600};
        ui_setup_wnd(l.get(), 0, &ui_desktop_wnd(), &r, 0, 0, nullptr);
        lv_t* list = ui_create_reg(std::move(l));
        for (auto _ : state)
            fill_bus_list(list);
        state.counters["rows"] = double(list->count());
        ui_destroy_wnd(list);
    });
}
BENCHMARK(BM_BusFillList100)->Unit(benchmark::kMillisecond);

void BM_BusInfoText(benchmark::State& state)
{
    bus_bench_in_town([&](bus_ui_world_t& fx) {
        size_t len = 0;
        for (auto _ : state) {
            const Str t = bus_info_text(*fx.inn, false);
            len = size_t(t.len());
            benchmark::DoNotOptimize(t.c_str());
        }
        state.counters["chars"] = double(len);
    });
}
BENCHMARK(BM_BusInfoText)->Unit(benchmark::kMicrosecond);

// A frame of the town scene with the icon bar of the fixture's businesses; with rebuild 1 the list
// is marked changed before each frame, so the bar is filled again.
void BM_BusTownFrameWithBar(benchmark::State& state)
{
    const bool rebuild = state.range(0) != 0;
    bus_bench_in_town([&](bus_ui_world_t&) {
        for (auto _ : state) {
            if (rebuild)
                bus_list_dirty = true;
            step_frame();
        }
    });
}
BENCHMARK(BM_BusTownFrameWithBar)->Arg(1)->Arg(0)->ArgName("rebuild")->Unit(benchmark::kMillisecond);

}  // namespace
