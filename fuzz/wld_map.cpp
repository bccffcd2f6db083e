// Fuzz target: the fixed world file read from arbitrary bytes (short, long, broken UTF-8, any line
// ends), then the grids the world builds from it. Whatever the file holds, the map is 128 x 64.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/game_mode.h"
#include "base/debug_out.h"
#include "base/path.h"
#include "bench/bench_dir.h"
#include "world/wmap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bench_dir_t dir({"wlds"});
    static const bool quiet = [] {
        debug_sink_set([](std::u16string_view) {});
        std::filesystem::create_directories(std::filesystem::path(std::string(path_native(exe_dir_raw()))) / "wlds");
        return true;
    }();
    (void)quiet;
    world_kind = wk_fixed;
    const std::filesystem::path file =
        std::filesystem::path(std::string(path_native(exe_dir_raw()))) / "wlds" / "wld_1_map.txt";
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data), std::streamsize(size));
    load_fixed_world();
    wld_build_zone_grids();
    const wmap_t& m = wld_map();
    if (m.width() != wld_fixed_w || m.height() != wld_fixed_h)
        std::abort();
    for (int32_t y = 0; y < m.height(); ++y)
        for (int32_t x = 0; x < m.width(); ++x)
            if (m.tiles.at(x, y) < 1 || m.tiles.at(x, y) > 6)
                std::abort();
    return 0;
}
