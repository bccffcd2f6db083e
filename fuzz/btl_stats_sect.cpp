// Fuzz target: arbitrary text as a battle statistics section; what is then written must read back
// to the same counters, and a second writing must give the same text.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "base/kv_doc.h"
#include "base/utf.h"
#include "battle_ui/btl_stats.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    kv_doc_t in;
    in.parse_text(str_cat(Str(u"[s]\n"), str_from_utf8(bytes.c_str())));
    std::array<int64_t, bs_rows> block{};
    btl_stats_sect_read(block, in, "s");
    kv_doc_t out;
    btl_stats_sect_write(block, out, "s");
    kv_doc_t again;
    again.parse_text(out.out);
    std::array<int64_t, bs_rows> back{};
    btl_stats_sect_read(back, again, "s");
    if (back != block)
        std::abort();
    kv_doc_t out2;
    btl_stats_sect_write(back, out2, "s");
    if (!(out2.out == out.out))
        std::abort();
    return 0;
}
