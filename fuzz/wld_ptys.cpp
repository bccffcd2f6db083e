// Fuzz target: the world parties' files of arbitrary bytes (the fixed world's list, the generated
// world's files per kind, its moves and information files and the old single file), read in both
// worlds at every save version with its own row form, then written and read again; nothing may
// crash or overrun.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/game_mode.h"
#include "base/utf.h"
#include "rules/session.h"
#include "world/wld_pty.h"
#include "fuzz_file.h"

namespace {

const std::string& folder()
{
    static const std::string dir = [] {
        std::string d = fuzz_tmp_file("wld_ptys") + ".d/";
        std::filesystem::create_directories(d + "wlds");
        std::atexit([] { std::filesystem::remove_all(fuzz_tmp_file("wld_ptys") + ".d"); });
        return d;
    }();
    return dir;
}

void put(const std::string& name, const uint8_t* data, size_t size)
{
    std::FILE* f = std::fopen((folder() + name).c_str(), "wb");
    if (!f)
        return;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    for (const char* name : {"wld_ptys.txt", "wlds/1_ptys.txt", "wlds/1_ptys_0.txt", "wlds/1_ptys_1.txt",
                             "wlds/1_ptys_2.txt", "wlds/1_ptys_3.txt", "wlds/1_ptys_4.txt", "wlds/1_ptys_d.txt",
                             "wlds/1_ptys_i.txt"})
        put(name, data, size);
    const Str dir = str_from_utf8(folder().c_str());
    for (int world : {0, 1})
        for (int32_t ver : {3, 4, 5, 38, 39, 40, 45, 46, save_ver_current}) {
            world_kind = world_kind_t(world);
            save_ver = ver;
            wld_ptys_reset();
            wld_ptys_load(dir);
            for (const auto& p : wld_ptys()) {
                (void)wld_pty_desc(*p);
                (void)p->cell();
            }
            // A save of what was read must read back.
            save_ver = save_ver_current;
            wld_ptys_save(dir);
            wld_ptys_load(dir);
            for (const char* name : {"wld_ptys.txt", "wlds/1_ptys_0.txt", "wlds/1_ptys_d.txt", "wlds/1_ptys_i.txt"})
                put(name, data, size);
        }
    wld_ptys_clear();
    wld_ptys_reset();
    return 0;
}
