// Fuzz target: a character file read from arbitrary bytes into a fresh unit; whatever was read
// writes a text that reads back to the same text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "base/debug_out.h"
#include "base/kv_doc.h"
#include "base/utf.h"
#include "units/u_save.h"
#include "units/unit.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool quiet = (debug_sink_set([](std::u16string_view) {}), true);
    (void)quiet;
    kv_doc_t in;
    in.parse_text(str_from_utf8_view(std::string_view(reinterpret_cast<const char*>(data), size)));
    unit_t u;
    u.read(in);
    kv_doc_t first;
    u.write(first);
    kv_doc_t again;
    again.parse_text(first.out);
    unit_t r;
    r.read(again);
    kv_doc_t second;
    r.write(second);
    if (!(first.out == second.out))
        std::abort();
    return 0;
}
