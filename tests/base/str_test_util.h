// Readable failure messages for the text types: gtest prints Str and StrA as UTF-8.
#pragma once

#include <ostream>
#include <string>

#include "base/str.h"
#include "base/utf.h"

inline void PrintTo(const Str& s, std::ostream* os) { *os << '"' << utf8_from_wcs(s.buf) << '"'; }
inline void PrintTo(const StrA& s, std::ostream* os) { *os << '"' << s.buf << '"'; }

// UTF-8 of a wide text, for EXPECT_EQ against narrow literals.
inline std::string u8(const Str& s) { return utf8_from_wcs(s.buf); }
// A null text reads as "".
inline std::string u8(const char16_t* s) { return s ? utf8_from_wcs(s) : std::string(); }
inline std::string u8(std::u16string_view s) { return utf8_from_wcs(s); }
// S: a Str from UTF-8.
inline Str S(const char* s) { return str_from_utf8(s); }
