// Fuzz target: arbitrary bytes as the old binary character block (untagged, and behind the tags of
// the format with gaps and of the full item layout), and as a power compatibility file read from a
// program folder by its byte-order mark.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "base/path.h"
#include "base/utf.h"
#include "fuzz_file.h"
#include "units/record/u_unit.h"
#include "units/save/u_unit_old.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    for (const std::string_view tag : {std::string_view(), std::string_view("<unit_8511>\0", 12),
                                       std::string_view("<unit_8512>\0", 12)}) {
        std::vector<uint8_t> bytes(tag.begin(), tag.end());
        bytes.insert(bytes.end(), data, data + size);
        unit_t u;
        const old_unit_read_t r = u_read_old(u, bytes);
        if (r.at > bytes.size()) __builtin_trap();
    }
    static const std::string dir = [] {
        const std::string d = fuzz_tmp_dir("unit_old");
        std::filesystem::create_directories(d + "data/save_compatibility");
        exe_dir_override(str_from_utf8(d.c_str()));
        return d;
    }();
    std::FILE* f = std::fopen((dir + "data/save_compatibility/pwr_ids_8410.txt").c_str(), "wb");
    if (!f)
        return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    pwr_compat_reset();
    // Only old ids above 0 make the table; the power table is empty here, so none maps.
    for (const auto& [old_id, key] : pwr_compat_table(8410))
        if (old_id < 1 || pwr_compat_id(8410, old_id) != 0) __builtin_trap();
    pwr_compat_id(8410, -1);
    return 0;
}
