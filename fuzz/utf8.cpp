// Fuzzes the UTF-8 decoder and the UTF-16 encoder: decoding never overruns its bound and every
// decoded text encodes and decodes back to itself.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "base/utf.h"
#include "platform/text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::u16string wide = wide_from_utf8(bytes);
    if (wide.size() > bytes.size() || wide.size() != plat::utf8_utf16_len(bytes)) std::abort();
    const std::string back = utf8_from_wcs(wide);
    if (wide_from_utf8(back) != wide) std::abort();
    // The same bytes read as UTF-16 units, lone surrogates included.
    std::u16string units(size / 2, u'\0');
    for (size_t i = 0; i < units.size(); ++i) units[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
    const std::string enc = utf8_from_wcs(units);
    if (enc.size() != plat::utf16_utf8_len(units) || enc.size() > units.size() * 3) std::abort();
    const Str s = str_from_utf8_view(bytes);
    const StrA a = stra_utf8(s.buf);
    return a.len() >= 0 ? 0 : 1;
}
