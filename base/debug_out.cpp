#include "base/debug_out.h"

#include <cstdio>
#include <string>

#include "base/str.h"
#include "platform/text.h"

namespace {

// Current sink; empty means standard output (the developer's console stands in for a debugger).
debug_sink_t& sink() {
    static debug_sink_t s;
    return s;
}

}  // namespace

void debug_print(const char16_t* text) {
    std::u16string_view v = str_view(text);
    if (sink()) {
        sink()(v);
        return;
    }
    std::string out = plat::utf16_to_u8(v);
    out.push_back('\n');
    std::fwrite(out.data(), 1, out.size(), stdout);
    std::fflush(stdout);
}

void debug_print(const Str& text) { debug_print(text.c_str()); }

void debug_print_utf8(std::string_view text) {
    std::u16string w = plat::utf8_to_u16(text);
    debug_print(w.c_str());
}

debug_sink_t debug_sink_set(debug_sink_t s) {
    debug_sink_t old = std::move(sink());
    sink() = std::move(s);
    return old;
}
