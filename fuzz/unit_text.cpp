// Fuzz target: a character file read from arbitrary bytes into a fresh unit; whatever was read
// writes a text that reads back to the same text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "base/debug_out.h"
#include "base/kv_doc.h"
#include "base/utf.h"
#include "units/save/u_save.h"
#include "units/record/u_unit.h"
#include "unit_round.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool quiet = (debug_sink_set([](std::u16string_view) {}), true);
    (void)quiet;
    kv_doc_t in;
    in.parse_text(str_from_utf8_view(std::string_view(reinterpret_cast<const char*>(data), size)));
    unit_t u;
    u.read(in);
    if (!unit_text_stable(u))
        std::abort();
    return 0;
}
