// Fuzz target: the followers' "npcs.txt" of arbitrary bytes read into the table, a follower added
// and built, the file written and read again; nothing may crash, overrun or ask for a table of
// billions of entries.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "base/debug_out.h"
#include "base/utf.h"
#include "fuzz_file.h"
#include "story/npcs.h"
#include "story/npcs_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool quiet = (debug_sink_set([](std::u16string_view) {}), true);
    (void)quiet;
    const std::string& dir = fuzz_tmp_dir("npcs");
    if (std::FILE* f = std::fopen((dir + "npcs.txt").c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    const Str folder = str_from_utf8(dir.c_str());
    npc_tbl_clear();
    npcs_read(folder);
    if (npc_tbl.size() > static_cast<size_t>(npcs_hdr_max) + 1)
        __builtin_trap();
    std::vector<int32_t> out;
    npc_new(out, 1, npc_cls_prof, npc_skl_porter);
    const npc_rec_t& f = npc_built(out.back());
    (void)npc_skl_val(f, npc_skl_porter);
    for (size_t i = 0; i < npc_tbl.size() && i < 64; ++i)
        (void)npc_pay(npc_tbl[i]), (void)npc_wt_add(npc_tbl[i]), (void)npc_sup_pct(npc_tbl[i]);
    npcs_write(folder);
    npcs_read(folder);
    npcs_live_forget();
    npc_tbl_clear();
    return 0;
}
