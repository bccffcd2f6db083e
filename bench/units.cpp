// Powers part of a unit: the look-ups every rule makes, and the "pwrs" save line of a unit with
// 120 powers written and read back.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "base/kv_doc.h"
#include "rules/mon.h"
#include "rules/pwr.h"
#include "rules/skl.h"
#include "base/lua_sc.h"
#include "units/u_atks.h"
#include "units/u_skls.h"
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

// Skill total of a unit with a key ability, two synergy sources, an item bonus and two conditions:
// the breakdown every check builds.
void BM_SklTotal(benchmark::State& st)
{
    sc_t& sc = script_context();
    const bool opened = sc.L == nullptr;
    if (opened) sc.lua_ex_t::open();
    luaL_dostring(sc.L, "skls = { [6] = { k = 'hide', abi = 1 }, [7] = { k = 'silent', abi = 1 },"
                        " [18] = { k = 'spot', n = 'Spot', abi = 4, syns = { 6, 7 }, feat_2 = 605 } }"
                        " _skls_pc = { 6, 7, 18 }");
    load_skls();
    unit_t u;
    u.skls[6] = {6, 5};
    u.skls[7] = {7, 6};
    u.skls[18] = {18, 4};
    u.drv[27] = 2;
    u.itm_pairs = {3, 1, 18, 2};
    u.conds.conds[98].id = 98;
    u.conds.conds[30].id = 30;
    for (auto _ : st) benchmark::DoNotOptimize(u_skl_total(u, 18));
    st.counters["total"] = u_skl_total(u, 18);
    skls_reset();
    if (opened) sc.close();
}
BENCHMARK(BM_SklTotal);

}  // namespace
