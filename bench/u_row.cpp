// Unit rows and forum texts: the rows of 100 level-10 characters of the bundled builds, and the
// forum text of a party of six with a filled bag.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bundled_bench.h"
#include "items/itm.h"
#include "items/itm_db.h"
#include "rules/u_bld.h"
#include "sheets/u_row.h"
#include "units/party/u_pty.h"
#include "units/progress/u_lv_dev.h"
#include "units/record/u_unit.h"

namespace {

std::vector<std::unique_ptr<unit_t>> bench_pcs(size_t n)
{
    std::vector<std::unique_ptr<unit_t>> v;
    for (size_t i = 0; i < n; ++i) {
        // Builds 1 to 8 are taken in turn: a batch of 100 has thirteen units each of builds 1 to 4
        // and twelve each of 5 to 8.
        auto u = unit_t::from_bld(static_cast<int32_t>(1 + i % 8), 0, 0, Str(u"Member"), Str(), Str());
        u_lv_up_to(*u, 0, 10, true);
        v.push_back(std::move(u));
    }
    return v;
}

void BM_u_rows_100(benchmark::State& state)
{
    bundled_bench_data_t data;
    load_itms();
    const auto pcs = bench_pcs(100);
    // One iteration makes the rows of all 100 units; creating and levelling them stays outside the
    // timing.
    for (auto _ : state)
        for (const auto& u : pcs) benchmark::DoNotOptimize(mk_u_row(*u));
    itm_db_clear();
}
BENCHMARK(BM_u_rows_100)->Unit(benchmark::kMillisecond);

void BM_pty_forum_text_6(benchmark::State& state)
{
    bundled_bench_data_t data;
    load_itms();
    auto pcs = bench_pcs(6);
    plyr_pty().clear();
    // release() hands each unit over to the party's raw pointers. Without it pcs would still own
    // the units and free them while the party points at them.
    for (auto& u : pcs) plyr_pty().members.push_back(u.release());
    plyr_pty().name = Str(u"Bench party");
    int32_t slot = 0;
    // Fills at most 60 slots, fewer if the database runs out first. The second argument cycles
    // through 1, 2 and 3, so slot 4 gets 2.
    for (const auto& [id, tp] : itm_db().by_id) {
        if (slot >= 60) break;
        plyr_pty().bag[static_cast<size_t>(slot)].set(id, 1 + slot % 3);
        ++slot;
    }
    for (auto _ : state) {
        Str s;
        pty_forum_text(s);
        benchmark::DoNotOptimize(s);
    }
    plyr_pty().clear();
    itm_db_clear();
}
BENCHMARK(BM_pty_forum_text_6)->Unit(benchmark::kMillisecond);

}  // namespace
