// Sheet and item texts: 1,000 item cards of the bundled items, the traits and attack lines of a
// level-20 monster, and the battle actions menu built for a level-9 caster with every group shown.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "battle/loop/btl_state.h"
#include "battle_ui/act_menu.h"
#include "battle_ui/btl_act_menu.h"
#include "battle_ui/btl_opts.h"
#include "battle_ui/btl_stats.h"
#include "bundled_bench.h"
#include "gui/menu.h"
#include "items/itm.h"
#include "items/itm2.h"
#include "items/itm_db.h"
#include "rules/act_grp.h"
#include "rules/mon.h"
#include "sheets/btl_stats_dlg.h"
#include "sheets/itm_card.h"
#include "sheets/u_atk_lines.h"
#include "sheets/u_traits.h"
#include "units/progress/u_lv_dev.h"
#include "units/record/u_unit.h"

namespace {

void BM_item_cards_1000(benchmark::State& state)
{
    bundled_bench_data_t data;
    load_itms();
    // Ids 1 to 249 go in without a look-up in by_id, while the loop over by_id takes only ids from
    // 250 up, so the two loops never add the same id.
    std::vector<int32_t> ids;
    for (int32_t id = 1; id < 250; ++id) ids.push_back(id);
    for (const auto& [id, tp] : itm_db().by_id)
        if (id >= 250) ids.push_back(id);
    std::vector<itm2_t> items(1000);
    // The ids are reused in order until 1,000 items are set. The list holds at least 249 ids, so
    // the modulo never divides by zero; with exactly 249, item 249 starts again at ids[0], which
    // is 1.
    for (size_t i = 0; i < items.size(); ++i) items[i].set(ids[i % ids.size()], 2);
    state.counters["templates"] = double(itm_db().by_id.size());
    // One iteration makes all 1,000 cards, so the reported time is for the whole batch.
    for (auto _ : state)
        for (const itm2_t& it : items) benchmark::DoNotOptimize(itm_mk_card(it, icf_desc | icf_value));
    itm_db_clear();
}
BENCHMARK(BM_item_cards_1000)->Unit(benchmark::kMillisecond);

void BM_traits_and_attacks_lv20_monster(benchmark::State& state)
{
    bundled_bench_data_t data;
    load_itms();
    // back() on an empty vector is undefined, so this check has to stay ahead of the from_mon
    // call.
    if (mon_ids.empty()) {
        state.SkipWithError("no bundled monsters");
        return;
    }
    // The monster measured is whichever comes last in mon_ids, so timings are comparable only
    // while that entry stays the same.
    std::unique_ptr<unit_t> u = unit_t::from_mon(mon_ids.back(), 20);
    for (auto _ : state) {
        // A fresh string in each iteration keeps one pass's text from carrying over into the next.
        Str t;
        benchmark::DoNotOptimize(u_traits_body(*u, &t));
        benchmark::DoNotOptimize(mk_u_atk_lines(*u, 0));
    }
    itm_db_clear();
}
BENCHMARK(BM_traits_and_attacks_lv20_monster)->Unit(benchmark::kMicrosecond);

void BM_actions_menu_caster(benchmark::State& state)
{
    bundled_bench_data_t data;
    load_itms();
    load_act_grps();
    std::unique_ptr<unit_t> u = unit_t::from_bld(8, 0, 0, Str(u"Ilse"), Str(), Str());
    u_lv_up_to(*u, 0, 9, true);
    btl_st_reset();
    // The battle state only borrows the unit through a raw pointer; u keeps ownership and must
    // outlive the loop.
    btl_st().cur_u = u.get();
    const int32_t shows = btl_menu_shows, exps = btl_menu_exps;
    // The menu settings are globals, saved above and put back after the loop. The value -1 has
    // every bit set, which is how every group comes to be shown.
    btl_menu_shows = -1;
    btl_menu_exps = 0;
    const act_menu_hooks_t hooks = act_menu_hooks();
    // The replacement returns 0 at once instead of running the menu, so the loop times the
    // building and never waits for a choice. The hooks are copied beforehand so that they can be
    // restored.
    act_menu_hooks().menu_run = [](menu_t&, const rect_t&, int32_t) { return 0; };
    for (auto _ : state) btl_actions_menu(rect_t{0, 0, 10, 10});
    act_menu_hooks() = hooks;
    btl_menu_shows = shows;
    btl_menu_exps = exps;
    btl_st_reset();
    act_grps_reset();
    itm_db_clear();
}
BENCHMARK(BM_actions_menu_caster)->Unit(benchmark::kMicrosecond);

// The battle statistics report of six members with the party and enemy totals, every counter set,
// under the default options: the text the statistics dialog lays out when it opens (asked to stay
// under a millisecond).
void BM_btl_stats_report_6(benchmark::State& state)
{
    bundled_bench_data_t data;
    load_itms();
    if (mon_ids.empty()) {
        state.SkipWithError("no bundled monsters");
        return;
    }
    // The columns point into these units, so units is declared first and destroyed last. Holding
    // them by unique_ptr keeps each unit's address fixed when the vector grows.
    std::vector<std::unique_ptr<unit_t>> units;
    std::vector<bs_col_t> cols;
    for (int32_t i = 0; i < 6; ++i) {
        // The modulo repeats monsters when fewer than six are listed: with four, members 4 and 5
        // use entries 0 and 1.
        units.push_back(unit_t::from_mon(mon_ids[size_t(i) % mon_ids.size()], 5));
        // Rows start at 1 and row 0 is left as it was. The values differ by row and member: row 3
        // of member 2 gets 3 * 37 + 2 * 1001 = 2113.
        for (auto& block : units.back()->btl_stats)
            for (int32_t r = 1; r < bs_rows; ++r)
                block[size_t(r)] = int64_t(r) * 37 + i * 1001;
        cols.push_back({units.back().get(), &units.back()->btl_stats});
    }
    // The party and enemy totals belong to no single unit, so their columns carry a null unit
    // pointer beside the counters.
    cols.push_back({nullptr, &btl_stats_pty()});
    cols.push_back({nullptr, &btl_stats_enm()});
    int64_t chars = 0;
    for (auto _ : state) {
        const Str t = btl_stats_report(cols, bs_cfg);
        // Overwritten rather than summed, so the counter reports the length of one report whatever
        // the iteration count.
        chars = t.len();
        benchmark::DoNotOptimize(t.c_str());
    }
    state.counters["chars"] = double(chars);
    itm_db_clear();
}
BENCHMARK(BM_btl_stats_report_6)->Unit(benchmark::kMicrosecond);

}  // namespace
