// Random characters: one character made at level 10 from the bundled data, and the portrait
// catalogue built over a folder of 500 pictures.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "bench_dir.h"
#include "base/debug_out.h"
#include "base/lang.h"
#include "base/lua_sc.h"
#include "base/rnd.h"
#include "tests/support/bundled_unit_rules.h"
#include "units/progress/u_lv_dev.h"
#include "units/make/u_random_pcs.h"
#include "units/progress/u_xp.h"
#include "units/record/u_unit.h"

namespace {

// Silences the developer output while it lives.
struct rand_pc_bench_quiet_t {
    // Setting a sink hands back the previous one, which is kept here and put back by the
    // destructor.
    debug_sink_t old = debug_sink_set([](std::u16string_view) {});
    ~rand_pc_bench_quiet_t() { debug_sink_set(std::move(old)); }
};

void BM_MakeRandPcLevel10(benchmark::State& state)
{
    // Declared before the folder so that it is destroyed after it, keeping the folder's teardown
    // quiet too.
    rand_pc_bench_quiet_t quiet;
    bench_dir_t dir({"text", "gfx"});
    lang_reset();
    lua_open_all();
    bundled_unit_rules_load();
    xp_tables_init();
    portraits_init();
    // Seeded once rather than per iteration, so the generator is not rewound between characters.
    rnd_seed(1);
    for (auto _ : state) benchmark::DoNotOptimize(make_rand_pc(10, 0, 0));
    // Has to look before the reset below empties the catalogue.
    if (pc_portraits.empty()) state.SkipWithError("no bundled portraits");
    portraits_reset();
    bundled_unit_rules_reset();
    script_context().close();
}
BENCHMARK(BM_MakeRandPcLevel10)->Unit(benchmark::kMillisecond);

void BM_PortraitsInit500(benchmark::State& state)
{
    rand_pc_bench_quiet_t quiet;
    bench_dir_t dir({"text"});
    lang_reset();
    lua_open_all();
    // 400 character pictures over 8 races and 100 townsfolk pictures over 4 professions.
    const std::filesystem::path root(path_native(exe_dir_raw()));
    // The folders must exist first, as opening a file stream does not create them.
    std::filesystem::create_directories(root / "gfx/pc_sprites");
    std::filesystem::create_directories(root / "gfx/npc2_sprites");
    char name[64];
    for (int i = 0; i < 400; ++i) {
        // The first and last numbers together make each name unique: i = 9 gives 0020_20_02.png,
        // and the last number runs from 1 to 50.
        std::snprintf(name, sizeof name, "gfx/pc_sprites/%04d_%d_%02d.png", 10 * (1 + i % 8), 11 + i % 20, 1 + i / 8);
        // The temporary stream creates an empty file and closes it at once; the catalogue is
        // expected to need only the names.
        std::ofstream(root / name);
    }
    for (int i = 0; i < 100; ++i) {
        // Here i = 5 gives 25_3010_10_2.png.
        std::snprintf(name, sizeof name, "gfx/npc2_sprites/25_%d_10_%d.png", 3004 + 6 * (i % 4), 1 + i / 4);
        std::ofstream(root / name);
    }
    for (auto _ : state) portraits_init();
    // The first size counts races, the second the pictures filed under the leading 25. An exact
    // 100 after many runs also shows that rebuilding replaces entries instead of adding to them.
    if (pc_portraits.size() != 8 || npc_portraits[25].size() != 100) state.SkipWithError("catalogue incomplete");
    portraits_reset();
    script_context().close();
}
BENCHMARK(BM_PortraitsInit500)->Unit(benchmark::kMillisecond);

}  // namespace
