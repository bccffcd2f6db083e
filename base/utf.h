// Conversions between UTF-16 (inside the program), UTF-8 (Lua, files, file names for SDL) and the
// system code page, which is UTF-8 on this platform. Bad input never throws: malformed sequences
// and lone surrogates become U+FFFD.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/str.h"

// String from UTF-8: "" for null or "".
Str str_from_utf8(const char* s);
// The same over a byte view (need not be terminated).
Str str_from_utf8_view(std::string_view s);
// String A (narrow) in UTF-8 of a wide text: "" for null or "".
StrA stra_utf8(const char16_t* s);
// UTF-8 duplicate: a new NUL-terminated buffer from mem_alloc (the caller frees it) holding the UTF-8
// form; the byte count without the NUL goes to *out_count when given.
char* utf8_dup(const char16_t* s, int32_t* out_count);
// UTF-8 from wide chars, as a standard string (file names handed to SDL and Lua).
std::string utf8_from_wcs(const char16_t* s);
std::string utf8_from_wcs(std::u16string_view s);
// Wide from UTF-8, as a standard 16-bit string.
std::u16string wide_from_utf8(const char* s);
std::u16string wide_from_utf8(std::string_view s);
// String assign from the ANSI code page (UTF-8 here).
void str_assign_acp(Str& out, const StrA& in);
// String from bytes: one unit per byte (bytes above 0x7F taken as Latin-1).
Str str_from_bytes(const char* s);
// String A from ASCII: the low byte of every unit.
StrA stra_from_ascii(const char16_t* s);
