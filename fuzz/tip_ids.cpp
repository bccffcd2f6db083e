// Fuzz target: any text as a tooltip id and as a text with references. The id families, long digit
// runs, open quotes, bad addresses, nested carets and unclosed braces never crash, never read past
// the text and never use an address that is not a registered live object. A "%p" in the input is
// replaced by the address of a live unit, so the unit kinds are reached too.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "base/debug_out.h"
#include "base/utf.h"
#include "sheets/tip_resolve.h"
#include "units/make/u_names.h"
#include "units/record/u_unit.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool quiet = (debug_sink_set([](std::u16string_view) {}), true);
    (void)quiet;
    static unit_t live;
    std::string bytes(reinterpret_cast<const char*>(data), size);
    char addr[32];
    std::snprintf(addr, sizeof addr, "%p", static_cast<void*>(&live));
    for (size_t at = bytes.find("%p"); at != std::string::npos; at = bytes.find("%p", at + 1)) bytes.replace(at, 2, addr);
    const Str text = str_from_utf8_view(bytes);
    Str out(u"x");
    tip_resolve(text, out);
    (void)tip_resolve_new(text);
    Str refs = text;
    txt_expand_refs(refs);
    return 0;
}
