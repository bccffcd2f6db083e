// Businesses: one estimate of a business with staff, events and rivals, and the settlement day of
// fifty businesses (each settled and its events aged), over the bundled rules and events.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "base/rnd.h"
#include "bundled_bench.h"
#include "business/bus.h"
#include "business/bus_evt.h"
#include "business/bus_opts.h"
#include "business/bus_stl.h"
#include "items/itm.h"
#include "units/party/u_pty.h"
#include "units/record/unit.h"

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

}  // namespace
