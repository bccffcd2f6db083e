// Powers part of a unit: the look-ups every rule makes, and the "pwrs" save line of a unit with
// 120 powers written and read back; attack lists; the start of a turn of a unit with 12 conditions.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "base/kv_doc.h"
#include "base/lang.h"
#include "base/lua_sc.h"
#include "bench_dir.h"
#include "gui/log.h"
#include "rules/cond.h"
#include "rules/mon.h"
#include "rules/pwr.h"
#include "units/u_atks.h"
#include "units/unit.h"

namespace {

// A unit of 120 powers (ids 100, 103, ... so that look-ups also miss), some with uses, counts and
// options; the power table holds their records.
unit_t& bench_pwrs_unit()
{
    static unit_t u;
    static bool made = false;
    if (!made) {
        made = true;
        for (int32_t i = 0; i < 120; ++i) {
            const int32_t id = 100 + 3 * i;
            Pwr* p = pwr_new(id, i % 4 == 0);
            p->flags = (i % 5 == 0) ? 0x8000000u : 0u;
            u.pwrs.add(id, false);
            pwr_ent_t& e = u.pwrs.entry(id);
            e.uses = i % 3;
            e.count = 1 + i % 5 / 4;
            if (i % 10 == 0)
                e.opts = {i, i + 1};
        }
    }
    return u;
}

void BM_PwrsHas(benchmark::State& st)
{
    const unit_t& u = bench_pwrs_unit();
    int32_t id = 100;
    for (auto _ : st) {
        benchmark::DoNotOptimize(u.pwrs.has(id));
        id = id >= 460 ? 100 : id + 1;
    }
}
BENCHMARK(BM_PwrsHas);

void BM_PwrsCount(benchmark::State& st)
{
    const unit_t& u = bench_pwrs_unit();
    int32_t id = 100;
    for (auto _ : st) {
        benchmark::DoNotOptimize(u.pwrs.count(id));
        id = id >= 460 ? 100 : id + 1;
    }
}
BENCHMARK(BM_PwrsCount);

void BM_PwrsWriteRead(benchmark::State& st)
{
    const unit_t& u = bench_pwrs_unit();
    unit_t r;
    for (auto _ : st) {
        kv_doc_t out;
        u.pwrs.write(out);
        kv_doc_t in;
        in.parse_text(out.out);
        r.pwrs.read(in);
        benchmark::DoNotOptimize(r.pwrs.ents.size());
    }
}
BENCHMARK(BM_PwrsWriteRead);

// Full melee list of a two-weapon fighter with powers 66 to 68 and two base-attack extras.
void BM_AtksTwoWpnFull(benchmark::State& st)
{
    unit_t u;
    u.eqpts.eqps[0].set(33, 1);
    u.eqpts.eqps[1].set(28, 1);
    for (int32_t id : {66, 67, 68}) u.pwrs.add(id, false);
    atk_hooks().u_bab_xatks = [](const unit_t&) { return 2; };
    for (auto _ : st) benchmark::DoNotOptimize(u.eqpts.atks(1, arf_full).atks.size());
    st.counters["atks"] = static_cast<double>(u.eqpts.atks(1, arf_full).atks.size());
    atk_hooks().u_bab_xatks = nullptr;
}
BENCHMARK(BM_AtksTwoWpnFull);

// Full melee list of a shape with five natural weapons.
void BM_AtksFiveNwpns(benchmark::State& st)
{
    static mon_t shape;
    shape.nwpns = {{2, 0, 106, 2, 0}, {1, 1, 108, 1, 2}, {4, 2, 106, 1, 2}, {5, 3, 104, 1, 2}, {6, 4, 106, 1, 2}};
    unit_t u;
    u.form = &shape;
    for (auto _ : st) benchmark::DoNotOptimize(u.eqpts.atks(1, arf_full).atks.size());
    st.counters["atks"] = static_cast<double>(u.eqpts.atks(1, arf_full).atks.size());
}
BENCHMARK(BM_AtksFiveNwpns);

// Start of a turn of a unit holding 12 bundled conditions: two deal damage every round, two are
// periodic (a save every fifth round), one needs a save each turn, one counts at the start of the
// turn. Durations are put back every 40 turns outside the timing, so nothing runs out.
void BM_CondsRoundStep(benchmark::State& st)
{
    bench_dir_t dir{{"text"}};
    lang_reset();
    lua_open_all();
    load_conds();
    const bool was_on = log_on;
    log_enable(false);
    static int32_t round = 0;
    cond_hooks().btl_round = [] { return round; };
    unit_t u;
    u.hp = 1000000000;
    const int32_t ids[] = {1, 5, 10, 12, 14, 22, 24, 31, 34, 52, 56, 63};
    auto refill = [&] {
        u.conds.conds.clear();
        for (int32_t id : ids) {
            cond_app_t a;
            a.id = id;
            a.dur = 50;
            a.value = 1;
            a.str = 1000;  // the save against 63 never succeeds
            u.conds.conds[id] = a;
        }
        u.conds.upd_flags();
    };
    refill();
    int32_t n = 0;
    for (auto _ : st) {
        ++round;
        u.conds.round_step();
        if (++n == 40) {
            st.PauseTiming();
            n = 0;
            refill();
            st.ResumeTiming();
        }
    }
    st.counters["held"] = static_cast<double>(u.conds.conds.size());
    cond_hooks().btl_round = nullptr;
    log_enable(was_on);
    conds_reset();
    script_context().close();
}
BENCHMARK(BM_CondsRoundStep);

}  // namespace
