// Text services of the platform layer: the UTF-8/UTF-16 codec, the collation behind sorted
// string keys, the white-space tests and number parsing on 16-bit text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace plat {

// Replacement character: what every malformed sequence decodes to.
inline constexpr char16_t k_repl_char = 0xFFFD;

// UTF-8 to UTF-16: writes at most in.size() units to out (a UTF-8 sequence never yields more units
// than it has bytes), returns the number written. Overlong forms, surrogate code points, values above
// U+10FFFF, stray continuation bytes and truncated sequences each give one U+FFFD per maximal bad
// subpart; no terminator is written.
size_t utf8_to_utf16(std::string_view in, char16_t* out);
// UTF-8 to UTF-16 as a standard string.
std::u16string utf8_to_u16(std::string_view in);
// Units that utf8_to_utf16 would write for in.
size_t utf8_utf16_len(std::string_view in);

// UTF-16 to UTF-8: writes at most 3 * in.size() bytes to out, returns the number written. A lone
// surrogate becomes U+FFFD (EF BF BD); a valid pair becomes one four-byte sequence.
size_t utf16_to_utf8(std::u16string_view in, char* out);
// UTF-16 to UTF-8 as a standard string.
std::string utf16_to_u8(std::u16string_view in);
// Bytes that utf16_to_utf8 would write for in.
size_t utf16_utf8_len(std::u16string_view in);

// Collation of the sorted string keys: <0, 0, >0 like a three-way compare; 0 only for identical texts.
// The rule (the same on every machine, independent of the environment's locale):
//  1. Texts are compared by primary weights, unit by unit: ASCII punctuation, blanks and controls
//     (by code) sort before digits, digits before letters, letters before every other unit. Letters
//     compare case-blind (ASCII, Latin-1, Greek and Cyrillic capitals fold to their small letters);
//     other units compare by code. A text that is a prefix of the other sorts first.
//  2. On equal primary weights, the first position whose case differs decides: the small letter
//     sorts first ("a" < "A" < "b").
//  3. Last, the code units themselves decide.
int collate(const char16_t* a, const char16_t* b);

// The wide white-space test: tab, line feed, vertical tab, form feed, carriage return, blank,
// U+0085, U+00A0, U+1680, U+2000..U+200A, U+2028, U+2029, U+202F, U+205F, U+3000.
bool is_space(char16_t c);
// The narrow white-space test of the "C" locale: tab, line feed, vertical tab, form feed, carriage
// return, blank.
bool is_space_a(char c);

// wcstol on 16-bit text: leading white space, optional sign, "0x" for base 16 or 0, base 0 picks
// 8/10/16 by prefix. A result outside 32 bits clamps to INT32_MIN/INT32_MAX. *end (when given) gets
// the first unit not used, or s itself when no digits were read.
int32_t to_long(const char16_t* s, const char16_t** end, int base);
// The same with a 64-bit result (wcstoll; clamps to the 64-bit limits).
int64_t to_int64(const char16_t* s, const char16_t** end, int base);
// wcstoul: an unsigned 32-bit result; a "-" negates modulo 2^32; overflow gives UINT32_MAX.
uint32_t to_ulong(const char16_t* s, const char16_t** end, int base);
// wcstoull: an unsigned 64-bit result; a "-" negates modulo 2^64; overflow gives UINT64_MAX.
uint64_t to_uint64(const char16_t* s, const char16_t** end, int base);
// wcstod: leading white space, sign, decimal or "0x" hexadecimal digits with an optional point and
// exponent, "inf", "infinity", "nan"; always with "." as the decimal point. Overflow gives
// +-HUGE_VAL. *end (when given) gets the first unit not used, or s when nothing was read.
double to_double(const char16_t* s, const char16_t** end);
// _wtoi: to_long in base 10 (null gives 0).
int32_t to_int(const char16_t* s);

}  // namespace plat
