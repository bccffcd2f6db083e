// Fuzz target: arbitrary bytes as a slot's "buss.txt", read in both layouts, written and read again;
// the second writing must equal the first (what was read once is kept whole from then on).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "base/debug_out.h"
#include "base/io.h"
#include "base/utf.h"
#include "business/bus.h"
#include "business/bus_file.h"
#include "fuzz_file.h"
#include "rules/session.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool quiet = (debug_sink_set([](std::u16string_view) {}), true);
    (void)quiet;
    const std::string& dir = fuzz_tmp_dir("buss_txt");
    const Str folder = str_from_utf8(dir.c_str());
    for (int32_t ver : {bus_file_old_ver, save_ver_current}) {
        {
            std::ofstream out(dir + "buss.txt", std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        }
        clear_businesses();
        save_ver = ver;
        load_businesses(folder);
        const Str first = bus_file_text();
        save_businesses(folder);
        save_ver = save_ver_current;
        load_businesses(folder);
        if (bus_file_text().view() != first.view())
            std::abort();
    }
    clear_businesses();
    return 0;
}
