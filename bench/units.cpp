// Powers part of a unit: the look-ups every rule makes, and the "pwrs" save line of a unit with
// 120 powers written and read back.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "base/kv_doc.h"
#include "rules/mon.h"
#include "rules/pwr.h"
#include "units/u_atks.h"
#include "units/u_pwr_q.h"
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

// Daily uses of 120 powers, as a day's refresh asks them: every rule of the uses per day appears
// (times-taken powers, the ids of the table, spell casters, level-grown uses, plain powers).
void BM_PwrDayUses120(benchmark::State& st)
{
    static unit_t u;
    static std::vector<int32_t> ids;
    if (ids.empty()) {
        const int32_t by_id[] = {327, 357, 390, 394, 397, 1020, 1202, 1203, 1204, 1205, 392, 1273, 1421, 54, 59, 84, 57, 86};
        for (int32_t id : by_id) ids.push_back(id);
        for (int32_t i = 0; ids.size() < 120; ++i) {
            const int32_t id = 2000 + i;
            Pwr* p = pwr_new(id, i % 3 == 0);
            p->flags = i % 4 == 0 ? 0x20000000u : 0u;
            p->kws = i % 7 == 0 ? 0x200000u : 0u;
            p->uses = 1;
            ids.push_back(id);
        }
        for (int32_t id : by_id) pwr_new(id, false)->uses = 1;
        u.lv = 14;
        u.clss = {6, 8, 32, 6};
        for (int32_t id : ids) u.pwrs.add(id, false);
    }
    for (auto _ : st) {
        int64_t sum = 0;
        for (int32_t id : ids) sum += u_pwr_day_uses(u, id);
        benchmark::DoNotOptimize(sum);
    }
    st.counters["powers"] = static_cast<double>(ids.size());
}
BENCHMARK(BM_PwrDayUses120);

}  // namespace
