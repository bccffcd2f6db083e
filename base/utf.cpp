/*
 * Converts text between 16-bit units and bytes, into Str, StrA, standard strings or a mem_alloc
 * buffer. str_from_utf8_view, stra_utf8 and utf8_dup first measure the result, get room for it
 * plus a NUL, then write into the buffer and terminate it at the length the conversion returns.
 * The standard string forms pass straight to the platform layer.
 */
#include "base/utf.h"

#include <cstring>

#include "base/mem.h"
#include "base/wcs.h"
#include "platform/text.h"

Str str_from_utf8(const char* s) {
    Str r;
    r.assign_utf8(s);
    return r;
}

Str str_from_utf8_view(std::string_view s) {
    Str r;
    if (s.empty()) return r;
    r.reserve(static_cast<int32_t>(plat::utf8_utf16_len(s)) + 1);
    r.buf[plat::utf8_to_utf16(s, r.buf)] = 0;
    return r;
}

StrA stra_utf8(const char16_t* s) {
    StrA r;
    if (!s || !*s) return r;
    const std::u16string_view v(s, static_cast<size_t>(wcs_len(s)));
    r.reserve(static_cast<int32_t>(plat::utf16_utf8_len(v)) + 1);
    r.buf[plat::utf16_to_utf8(v, r.buf)] = 0;
    return r;
}

char* utf8_dup(const char16_t* s, int32_t* out_count) {
    const std::u16string_view v(s ? s : u"", static_cast<size_t>(wcs_len(s)));
    const size_t n = plat::utf16_utf8_len(v);
    auto* p = static_cast<char*>(mem_alloc(n + 1));
    // Out of memory: the count is set to 0 so a caller never pairs null with a stale length.
    if (!p) {
        if (out_count) *out_count = 0;
        return nullptr;
    }
    p[plat::utf16_to_utf8(v, p)] = 0;
    if (out_count) *out_count = static_cast<int32_t>(n);
    return p;
}

std::string utf8_from_wcs(const char16_t* s) {
    return plat::utf16_to_u8(std::u16string_view(s ? s : u"", static_cast<size_t>(wcs_len(s))));
}

std::string utf8_from_wcs(std::u16string_view s) { return plat::utf16_to_u8(s); }

std::u16string wide_from_utf8(const char* s) { return plat::utf8_to_u16(s ? std::string_view(s) : std::string_view()); }

std::u16string wide_from_utf8(std::string_view s) { return plat::utf8_to_u16(s); }

void str_assign_acp(Str& out, const StrA& in) { out.assign_ansi(in.buf); }

Str str_from_bytes(const char* s) {
    Str r;
    if (!s) return r;
    const auto n = static_cast<int32_t>(std::strlen(s));
    r.reserve(n + 1);
    // The cast to unsigned char prevents sign extension where char is signed: byte 0xE9 must
    // become 0x00E9, not 0xFFE9.
    for (int32_t i = 0; i < n; ++i) r.buf[i] = static_cast<unsigned char>(s[i]);
    r.buf[n] = 0;
    return r;
}

StrA stra_from_ascii(const char16_t* s) {
    StrA r;
    const int32_t n = wcs_len(s);
    r.reserve(n + 1);
    for (int32_t i = 0; i < n; ++i) r.buf[i] = static_cast<char>(s[i] & 0xFF);
    r.buf[n] = 0;
    return r;
}
