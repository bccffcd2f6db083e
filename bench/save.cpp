// The save tree on 200 games of 10 slots each (listing every slot, resolving references), and
// reading and writing every settings key.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "bench_dir.h"
#include "menus/cfg_keys.h"
#include "menus/save_tree.h"

namespace {

// Save tree fixture: 200 fixed-world games, each with "auto_save" and slots 1001..1009.
bench_dir_t& save_tree_dir()
{
    static bench_dir_t dir({});
    static bool made = false;
    if (!made) {
        std::filesystem::path root(path_native(exe_dir()));
        for (int g = 1; g <= 200; ++g) {
            std::filesystem::path game = root / ("saves/profile_1/adventure_" + std::to_string(g));
            std::filesystem::create_directories(game / "auto_save");
            for (int s = 1001; s <= 1009; ++s)
                std::filesystem::create_directories(game / ("save_" + std::to_string(s)));
        }
        made = true;
    }
    return dir;
}

void BM_all_slot_refs(benchmark::State& state)
{
    save_tree_dir();
    for (auto _ : state)
        benchmark::DoNotOptimize(all_slot_refs());
}
BENCHMARK(BM_all_slot_refs)->Unit(benchmark::kMillisecond);

void BM_resolve_save_ref(benchmark::State& state)
{
    save_tree_dir();
    for (auto _ : state) {
        // A new game walks past all 200 games; a deleted slot falls back to slot 1.
        save_ref_t fresh{save_game_new, 1}, gone{150, 1500};
        benchmark::DoNotOptimize(resolve_save_ref(fresh));
        benchmark::DoNotOptimize(resolve_save_ref(gone));
    }
}
BENCHMARK(BM_resolve_save_ref)->Unit(benchmark::kMicrosecond);

void BM_settings_read_write(benchmark::State& state)
{
    save_tree_dir();
    for (auto _ : state) {
        read_main_config();
        write_main_config();
    }
}
BENCHMARK(BM_settings_read_write)->Unit(benchmark::kMicrosecond);

}  // namespace
