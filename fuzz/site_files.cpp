// Fuzz target: the three site files of arbitrary bytes, read in both worlds and at every save
// version the data file knows, then written again; nothing may crash or overrun.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "app/game_mode.h"
#include "base/utf.h"
#include "rules/session.h"
#include "world/adv_state.h"
#include "world/site_files.h"
#include "world/sites.h"
#include "fuzz_file.h"

namespace {

// The site list that the information and data files are read against.
void base_list(const Str& path)
{
    std::FILE* f = std::fopen(utf8_from_wcs(path.view()).c_str(), "wb");
    if (!f)
        return;
    std::fputs("sites v1 6\n\n1 3 0 1 1 Cap\n2 2 0 4 4\n3 1 0 6 6\n4 4 0 8 8\n5 5 0 9 9\n6 22 0 2 2\n", f);
    std::fclose(f);
    world_kind = wk_generated;
    read_sites_section(path);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::FILE* f = std::fopen(fuzz_tmp_file("sites").c_str(), "wb");
    if (!f)
        return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    const Str path = str_from_utf8(fuzz_tmp_file("sites").c_str());
    const Str list = str_from_utf8((fuzz_tmp_file("sites") + ".list").c_str());
    const Str out = str_from_utf8((fuzz_tmp_file("sites") + ".out").c_str());
    for (int world : {0, 1}) {
        world_kind = world_kind_t(world);
        save_ver = size > 0 && data[0] < 36 ? 36 : save_ver_current;
        if (read_sites_section(path))
            write_sites_section(out);
    }
    for (int32_t ver : {8, 20, 37, 41, 45, 46, 47, 49}) {
        base_list(list);
        save_ver = ver;
        read_sites_info(path);
        read_sites_data(path);
        // The same bytes as the older layout's file of one site (the others have none).
        const std::string old_dir = fuzz_tmp_file("sites") + ".old";
        const std::string old_file = old_dir + std::to_string(wld_id) + "_1.txt";
        if (std::FILE* o = std::fopen(old_file.c_str(), "wb")) {
            std::fwrite(data, 1, size, o);
            std::fclose(o);
        }
        for (wsite_t* s : sites_all())
            read_site_old_file(*s, str_from_utf8(old_dir.c_str()));
        std::remove(old_file.c_str());
        write_sites_info(out);
        write_sites_data(out);
    }
    sites_clear();
    return 0;
}
