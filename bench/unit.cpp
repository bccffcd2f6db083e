// Unit record: copying a filled unit, by copy construction and by assignment onto an existing one.
#include <benchmark/benchmark.h>

#include <memory>

#include "base/str.h"
#include "units/record/u_unit.h"

namespace {

// A unit as a levelled character carries it: names, texts, class pairs, skills, spells and lists.
std::unique_ptr<unit_t> bench_unit_filled()
{
    auto u = std::make_unique<unit_t>();
    u->id = 1001;
    u->kind = 2;
    u->name = Str(u"Bench Character Name");
    u->img = Str(u"units/bench_sprite");
    u->face = Str(u"faces/bench_face");
    // The list is flat, each class id followed by its level: class 1 at 5, class 3 at 4 and class
    // 7 at 3.
    u->clss = {1, 5, 3, 4, 7, 3};
    u->clss_rec = {1, 5, 3, 4, 7, 3};
    for (int32_t i = 0; i < unit_t::n_drv; ++i)
        u->drv[static_cast<size_t>(i)] = i;
    for (int32_t i = 0; i < u_stat_txt_t::n_txts; ++i)
        u->txt.at(i) = str_fmt(u"Line %d: base 10, ability +2, item +1, feat +1, size -1\n", i);
    for (int32_t i = 0; i < 40; ++i)
        u->skls[i] = skl_ent_t{i, i % 7};
    // Classes 3 and 7 are two of those in clss. Each gets six lists of four ids in both prepared
    // maps, so a copy has many small nested lists to duplicate, not just one flat block.
    for (int32_t c : {3, 7}) {
        std::vector<std::vector<int32_t>> lvs(6, std::vector<int32_t>{101, 102, 103, 104});
        u->prep_spls[c] = lvs;
        u->last_prep_spls[c] = lvs;
        u->free_spls[c] = {201, 202, 203, 204, 205};
    }
    u->langs = {1, 2, 3, 4};
    u->fav_enms = {5, 9};
    u->fav_enms_n = {1, 2};
    u->btl.btl_ids = {1, 2, 3};
    u->btl.grp1.lists = {{1, 2}, {3, 4}};
    for (auto& block : u->btl_stats)
        block.fill(12345);
    return u;
}

void BM_UnitCopyConstruct(benchmark::State& state)
{
    const auto src = bench_unit_filled();
    for (auto _ : state) {
        // The copy lives inside the loop body, so each iteration also pays for destroying it.
        unit_t copy(*src);
        benchmark::DoNotOptimize(copy.txt.at(33).len());
    }
}
BENCHMARK(BM_UnitCopyConstruct)->Unit(benchmark::kMicrosecond);

void BM_UnitAssign(benchmark::State& state)
{
    const auto src = bench_unit_filled();
    // The target is made once and kept. The first assignment fills an empty unit and the later
    // ones overwrite a filled one, with no construction or destruction of the unit itself in the
    // timing.
    auto dst = std::make_unique<unit_t>();
    for (auto _ : state) {
        dst->assign(*src);
        benchmark::DoNotOptimize(dst->txt.at(33).len());
    }
}
BENCHMARK(BM_UnitAssign)->Unit(benchmark::kMicrosecond);

}  // namespace
