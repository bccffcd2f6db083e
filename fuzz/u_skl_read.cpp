// Fuzz target: the "skls" save line of a unit read from arbitrary text; whatever was read writes a
// line that reads back to the same entries.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "base/kv_doc.h"
#include "base/utf.h"
#include "units/progress/u_skls.h"
#include "units/record/u_unit.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    kv_doc_t in;
    in.put_int("skl_pts", 0);
    in.put_str("skls", str_from_utf8_view(bytes));
    kv_doc_t doc;
    doc.parse_text(in.out);
    unit_t u;
    u.ver = unit_t::cur_ver;
    u_skl_read(u, doc);
    for (const auto& [id, e] : u.skls)
        if (e.id != id)
            std::abort();
    kv_doc_t first;
    u_skl_write(u, first);
    kv_doc_t again;
    again.parse_text(first.out);
    unit_t r;
    r.ver = unit_t::cur_ver;
    u_skl_read(r, again);
    kv_doc_t second;
    u_skl_write(r, second);
    if (!(first.out == second.out))
        std::abort();
    return 0;
}
