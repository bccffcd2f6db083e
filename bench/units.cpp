// Units: the look-ups every rule makes on the powers part, the "pwrs" save line of a unit with
// 120 powers written and read back, attack lists, and recalculation of bundled units.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "base/kv_doc.h"
#include "base/lang.h"
#include "base/lua_sc.h"
#include "bench_dir.h"
#include "rules/cls.h"
#include "rules/cond.h"
#include "rules/race.h"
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

// Recalculation of 6 characters and 20 monsters of the bundled data (one iteration: all 26).
void BM_Recalc26(benchmark::State& st)
{
    bench_dir_t dir({"text"});
    lang_reset();
    lua_open_all();
    load_u_tps();
    load_conds();
    load_pwrs();
    load_races();
    load_clss();
    mons_init();
    std::vector<unit_t> us(26);
    size_t n = 0;
    for (int32_t i = 0; i < 6 && !clss_pc.empty(); ++i) {
        unit_t& u = us[n++];
        u.kind = 2, u.rank = 1, u.lv = 5 + 3 * i;
        u.cls = clss_pc[static_cast<size_t>(i) % clss_pc.size()];
        u.race = races_pc.empty() ? 0 : races_pc[static_cast<size_t>(i) % races_pc.size()];
        u.abis = {14, 12, 13, 10, 11, 9};
    }
    for (int32_t id = 1; id < 20000 && n < us.size(); ++id) {
        const mon_t& m = mon_by_id(id);
        if (m.k.empty())
            continue;
        unit_t& u = us[n++];
        u.kind = 1, u.mon = id, u.rank = m.rank, u.race = m.race, u.lv = m.hd > 0 ? m.hd : 1;
        for (size_t a = 0; a < 6 && m.abis.size() >= 6; ++a)
            u.abis[a] = m.abis[a];
    }
    us.resize(n);
    for (auto _ : st)
        for (unit_t& u : us)
            u.recalc();
    st.counters["units"] = static_cast<double>(us.size());
    mons_reset();
    clss_reset();
    races_reset();
    pwrs_free();
    conds_reset();
    script_context().close();
}
BENCHMARK(BM_Recalc26)->Unit(benchmark::kMicrosecond);

}  // namespace
