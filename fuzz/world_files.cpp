// Fuzz target: one part of a saved generated world ("info", "terrs", "exps" or "misc", chosen by
// the first byte) replaced by arbitrary bytes, the others those of a real small world; the world
// is loaded and, when that succeeds, set up. Nothing may crash, and a loaded map is always of a
// size the generator makes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/game_mode.h"
#include "base/debug_out.h"
#include "base/utf.h"
#include "units/save/u_adv_cfg.h"
#include "world/sites.h"
#include "world/wld_files.h"
#include "world/wld_gen.h"
#include "world/wmap.h"
#include "fuzz_file.h"

namespace {

const char* const parts[] = {"info", "terrs", "exps", "misc"};

// The slot folder with a saved world of 160 x 100, made once; the good bytes of each part kept.
struct slot_t {
    std::filesystem::path dir;
    Str name;
    std::string good[4];
};

std::string read_bytes(const std::filesystem::path& p)
{
    std::ifstream f(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

const slot_t& slot()
{
    static const slot_t s = [] {
        debug_sink_set([](std::u16string_view) {});
        slot_t out;
        out.dir = std::filesystem::path(fuzz_tmp_file("wld") + ".d");
        std::filesystem::create_directories(out.dir);
        std::atexit([] { std::filesystem::remove_all(std::filesystem::path(fuzz_tmp_file("wld") + ".d")); });
        out.name = str_from_utf8((out.dir.string() + "/").c_str());
        world_kind = wk_generated;
        wld_gen_pause_off = true;
        wld_sz_tp = 3;
        wld_generate(wld_map(), 1234);
        save_world_files(out.name);
        for (size_t i = 0; i < 4; ++i)
            out.good[i] = read_bytes(out.dir / "wlds" / (std::string("1_") + parts[i] + ".txt"));
        return out;
    }();
    return s;
}

void put(const std::filesystem::path& p, const void* data, size_t size)
{
    std::ofstream(p, std::ios::binary | std::ios::trunc).write(static_cast<const char*>(data), std::streamsize(size));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const slot_t& s = slot();
    if (size == 0)
        return 0;
    const size_t which = data[0] % 4;
    for (size_t i = 0; i < 4; ++i) {
        const std::filesystem::path p = s.dir / "wlds" / (std::string("1_") + parts[i] + ".txt");
        if (i == which)
            put(p, data + 1, size - 1);
        else
            put(p, s.good[i].data(), s.good[i].size());
    }
    world_kind = wk_generated;
    wld_map().resize({0, 0}, 0);
    if (load_world_files(s.name)) {
        const wmap_t& m = wld_map();
        if (!wld_gen_size_ok({m.width(), m.height()}) || m.tiles.w != m.width() || m.tiles.h != m.height() ||
            m.explored.w != m.width() || m.explored.h != m.height())
            std::abort();
        wld_map_setup();
    }
    sites_clear();
    return 0;
}
