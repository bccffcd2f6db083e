// Fuzz target: "jobs.txt" of arbitrary bytes read at a save version the first byte picks, then the
// clean-ups of a load, written and read again; nothing may crash or overrun.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "base/debug_out.h"
#include "base/str.h"
#include "base/utf.h"
#include "fuzz_file.h"
#include "rules/session.h"
#include "story/jobs.h"
#include "story/jobs_file.h"
#include "units/party/u_pty.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool quiet = (debug_sink_set([](std::u16string_view) {}), true);
    (void)quiet;
    // The versions where the layout or a repair changes, and the ones beside them.
    static constexpr int32_t vers[] = {0, 1, 2, 3, 4, 5, 6, 20, 38, 39, 47, 48, 49};
    if (size == 0)
        return 0;
    const std::string& dir = fuzz_tmp_dir("jobs_file");
    {
        std::FILE* f = std::fopen((dir + "jobs.txt").c_str(), "wb");
        if (!f)
            return 0;
        std::fwrite(data + 1, 1, size - 1, f);
        std::fclose(f);
    }
    save_ver = vers[data[0] % (sizeof(vers) / sizeof(vers[0]))];
    jobs_reset();
    // Held ids the file may or may not hold.
    plyr_pty().jobs = {1, 2, 7, -3};
    const Str folder = str_from_utf8(dir.c_str());
    read_jobs_file(folder);
    if (save_ver < jobs_ver_current)
        jobs_fix_towns_rebuild();
    jobs_drop_lost();
    for (const auto& [id, j] : job_st().job_map)
        (void)job_obj_line(j);
    write_jobs_file(folder);
    save_ver = save_ver_current;
    jobs_reset();
    read_jobs_file(folder);
    return 0;
}
