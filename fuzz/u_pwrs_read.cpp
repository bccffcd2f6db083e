// Fuzz target: the "pwrs" save line of a unit read from arbitrary text; whatever was read writes a
// line that reads back to the same line, and every known power stands once in its kind list.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "base/kv_doc.h"
#include "base/utf.h"
#include "units/record/u_unit.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    kv_doc_t in;
    in.put_str("pwrs", str_from_utf8_view(bytes));
    kv_doc_t doc;
    doc.parse_text(in.out);
    unit_t u;
    u.pwrs.read(doc);
    size_t listed = 0;
    for (const auto& ids : u.pwrs.kind_ids)
        listed += ids.size();
    if (listed != u.pwrs.ents.size())
        std::abort();
    kv_doc_t first;
    u.pwrs.write(first);
    kv_doc_t again;
    again.parse_text(first.out);
    unit_t r;
    r.pwrs.read(again);
    kv_doc_t second;
    r.pwrs.write(second);
    if (!(first.out == second.out))
        std::abort();
    return 0;
}
