// Fuzzes the formatter with free format texts against a fixed mix of argument kinds.
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/str.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The input is the format: pairs of bytes as UTF-16 units for the wide engine, bytes for the narrow one.
    std::u16string wide(size / 2, u'\0');
    for (size_t i = 0; i < wide.size(); ++i) wide[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
    const std::string narrow(reinterpret_cast<const char*>(data), size);
    const Str s(u"str");
    const StrA a("stra");
    const char16_t* null_w = nullptr;
    Str out = str_fmt(wide.c_str(), 42, -7, int64_t{-1}, 3.5, u"wide", "narrow", s, a, u'c', 'n', &out, null_w, 100u);
    out.append_fmt(wide.c_str(), 1);
    out.prepend_fmt_a(narrow.c_str(), u"x", 2.0);
    const StrA n = stra_fmt(narrow.c_str(), "a", u"b", 3, 'c', u'\u00e9', 1e300, nullptr);
    return out.len() >= 0 && n.len() >= 0 ? 0 : 1;
}
