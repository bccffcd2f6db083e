/*
 * Converts text between UTF-8 and UTF-16, orders UTF-16 strings and reads numbers from them, all
 * without consulting the process locale. Each codec direction has a function that measures and one
 * that writes, and the two must agree unit for unit because utf16_to_u8 allocates by one and fills
 * by the other. Malformed input never stops a conversion; it turns into k_repl_char. The integer
 * readers share parse_int, which gathers sign, magnitude and overflow, and each wrapper then
 * clamps or wraps to its own width.
 */
#include "platform/text.h"

#include <locale.h>

#include <cmath>
#include <cstdlib>
#include <limits>

namespace plat {

namespace {

// Is continuation: a byte of the form 10xxxxxx.
inline bool is_cont(unsigned char b) { return (b & 0xC0) == 0x80; }

// Decodes one sequence at in[i]; returns the code point (or -1 for a bad subpart) and advances i.
inline int32_t decode_one(std::string_view in, size_t& i) {
    // The caller guarantees i < in.size(). Each path moves i forward by at least one byte, which
    // is what ends the callers' loops.
    const auto b0 = static_cast<unsigned char>(in[i]);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    int need = 0;
    unsigned char lo = 0x80, hi = 0xBF;  // the allowed range of the second byte
    int32_t cp = 0;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        need = 1, cp = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        need = 2, cp = b0 & 0x0F;
        if (b0 == 0xE0) lo = 0xA0;  // overlong
        if (b0 == 0xED) hi = 0x9F;  // surrogate code points
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        need = 3, cp = b0 & 0x07;
        if (b0 == 0xF0) lo = 0x90;  // overlong
        if (b0 == 0xF4) hi = 0x8F;  // above U+10FFFF
    } else {
        // Stray continuation bytes, C0, C1 and F5 to FF cannot start a sequence, so one byte is
        // dropped as its own bad subpart.
        ++i;
        return -1;
    }
    size_t j = i + 1;
    for (int k = 0; k < need; ++k, ++j) {
        if (j >= in.size()) {
            i = j;
            return -1;
        }
        const auto b = static_cast<unsigned char>(in[j]);
        const bool ok = k == 0 ? (b >= lo && b <= hi) : is_cont(b);
        if (!ok) {
            // For E2 82 41 the 41 fails, so E2 82 gives one -1 and the next call still reads "A".
            i = j;  // the bad byte starts the next sequence
            return -1;
        }
        // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        cp = (cp << 6) | (b & 0x3F);
    }
    i = j;
    return cp;
}

}  // namespace

size_t utf8_to_utf16(std::string_view in, char16_t* out) {
    size_t n = 0;
    for (size_t i = 0; i < in.size();) {
        const auto b = static_cast<unsigned char>(in[i]);
        if (b < 0x80) {  // fast path for ASCII runs
            out[n++] = b;
            ++i;
            continue;
        }
        const int32_t cp = decode_one(in, i);
        if (cp < 0) {
            out[n++] = k_repl_char;
        } else if (cp >= 0x10000) {
            // U+1F600 less 0x10000 is 0xF600; its upper ten bits 0x3D give D83D, its lower ten
            // 0x200 give DE00.
            out[n++] = static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
            out[n++] = static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            out[n++] = static_cast<char16_t>(cp);
        }
    }
    return n;
}

size_t utf8_utf16_len(std::string_view in) {
    size_t n = 0;
    for (size_t i = 0; i < in.size();) {
        const int32_t cp = decode_one(in, i);
        // A bad subpart returns -1 and so counts as one unit, matching the single k_repl_char that
        // utf8_to_utf16 writes.
        n += cp >= 0x10000 ? 2 : 1;
    }
    return n;
}

std::u16string utf8_to_u16(std::string_view in) {
    // One unit per byte is the upper bound, so the writer cannot run past the buffer; the resize
    // then cuts it to the units written.
    std::u16string out(in.size(), u'\0');
    out.resize(utf8_to_utf16(in, out.data()));
    return out;
}

size_t utf16_to_utf8(std::u16string_view in, char* out) {
    size_t n = 0;
    for (size_t i = 0; i < in.size(); ++i) {
        uint32_t c = in[i];
        if (c < 0x80) {
            out[n++] = static_cast<char>(c);
            continue;
        }
        if (c >= 0xD800 && c <= 0xDFFF) {
            if (c <= 0xDBFF && i + 1 < in.size() && in[i + 1] >= 0xDC00 && in[i + 1] <= 0xDFFF) {
                c = 0x10000 + ((c - 0xD800) << 10) + (in[i + 1] - 0xDC00u);
                // The low half was used up here; without this step it would be read again as a
                // lone surrogate.
                ++i;
            } else {
                c = k_repl_char;
            }
        }
        if (c < 0x800) {
            out[n++] = static_cast<char>(0xC0 | (c >> 6));
        } else if (c < 0x10000) {
            out[n++] = static_cast<char>(0xE0 | (c >> 12));
            out[n++] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        } else {
            out[n++] = static_cast<char>(0xF0 | (c >> 18));
            out[n++] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out[n++] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        }
        out[n++] = static_cast<char>(0x80 | (c & 0x3F));
    }
    return n;
}

size_t utf16_utf8_len(std::u16string_view in) {
    size_t n = 0;
    for (size_t i = 0; i < in.size(); ++i) {
        const char16_t c = in[i];
        if (c < 0x80) {
            n += 1;
        } else if (c < 0x800) {
            // A lone surrogate must fall through to the three-byte case, the length of the U+FFFD
            // written for it.
            n += 2;
        } else if (c >= 0xD800 && c <= 0xDBFF && i + 1 < in.size() && in[i + 1] >= 0xDC00 && in[i + 1] <= 0xDFFF) {
            n += 4;
            ++i;
        } else {
            n += 3;
        }
    }
    return n;
}

std::string utf16_to_u8(std::u16string_view in) {
    // Sized exactly first: a save text of megabytes is not zeroed three times over.
    std::string out(utf16_utf8_len(in), '\0');
    utf16_to_utf8(in, out.data());
    return out;
}

namespace {

// Folds a capital letter to its small letter (ASCII, Latin-1, Greek, Cyrillic); 0 when c is no letter.
inline uint32_t fold_letter(char16_t c) {
    if (c >= u'a' && c <= u'z') return c;
    if (c >= u'A' && c <= u'Z') return c + 0x20u;
    if (c < 0xC0) return 0;
    // DF and FF have no capital within Latin-1, so they return themselves.
    if (c <= 0xFF) {
        if (c == 0xD7 || c == 0xF7) return 0;  // multiplication and division signs
        if (c <= 0xDE) return c + 0x20u;
        return c;
    }
    if (c >= 0x391 && c <= 0x3A9) return c + 0x20u;
    if (c >= 0x3B1 && c <= 0x3C9) return c;
    if (c >= 0x410 && c <= 0x42F) return c + 0x20u;
    if (c >= 0x400 && c <= 0x40F) return c + 0x50u;
    if (c >= 0x430 && c <= 0x45F) return c;
    return 0;
}

// Primary weight of a unit: punctuation < digits < letters < everything else.
inline uint32_t primary(char16_t c) {
    // The bands must not overlap: other ASCII stays below 0x80, digits take 0x130 to 0x139,
    // letters start at 0x10061, the rest lies above 0x20000. Digits and letters have to be picked
    // out before the plain ASCII test.
    if (c >= u'0' && c <= u'9') return 0x100u + c;
    if (const uint32_t f = fold_letter(c)) return 0x10000u + f;
    if (c < 0x80) return c;
    return 0x20000u + c;
}

// True for a capital letter.
inline bool is_capital(char16_t c) { return fold_letter(c) != 0 && fold_letter(c) != c; }

}  // namespace

int collate(const char16_t* a, const char16_t* b) {
    if (!a) a = u"";
    if (!b) b = u"";
    int case_diff = 0;
    size_t i = 0;
    for (;; ++i) {
        const char16_t ca = a[i], cb = b[i];
        if (ca == 0 || cb == 0) {
            if (ca != cb) return ca == 0 ? -1 : 1;
            break;
        }
        const uint32_t pa = primary(ca), pb = primary(cb);
        if (pa != pb) return pa < pb ? -1 : 1;
        // Only the first case difference is remembered, not returned, since a later primary
        // difference outranks it: "Ab" sorts before "aC" although "A" alone sorts after "a".
        if (case_diff == 0 && ca != cb) {
            const bool ua = is_capital(ca), ub = is_capital(cb);
            if (ua != ub) case_diff = ua ? 1 : -1;
        }
    }
    if (case_diff) return case_diff;
    for (size_t j = 0; j < i; ++j)
        if (a[j] != b[j]) return a[j] < b[j] ? -1 : 1;
    return 0;
}

bool is_space(char16_t c) {
    // Zero is not a space, so loops that skip white space stop at the terminator.
    if (c <= 0x20) return c == 0x20 || (c >= 0x09 && c <= 0x0D);
    if (c < 0x85) return false;
    return c == 0x85 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 ||
           c == 0x202F || c == 0x205F || c == 0x3000;
}

bool is_space_a(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

namespace {

// Digit value of a unit in bases up to 36, or 99.
inline int digit_of(char16_t c) {
    // The 99 exceeds every accepted base, so the digit loop in parse_int ends at the terminator or
    // any foreign unit.
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'z') return c - u'a' + 10;
    if (c >= u'A' && c <= u'Z') return c - u'A' + 10;
    return 99;
}

// The shared part of the integer parsers: magnitude, sign and overflow of the number at s.
struct int_parse {
    uint64_t mag = 0;
    bool neg = false;
    bool overflow = false;
    bool any = false;
};

int_parse parse_int(const char16_t* s, const char16_t** end, int base) {
    int_parse r;
    // Set first, so that a rejected base or a text without digits reports s itself, before any
    // skipped blanks or sign.
    if (end) *end = s;
    if (!s || base < 0 || base == 1 || base > 36) return r;
    const char16_t* p = s;
    while (is_space(*p)) ++p;
    if (*p == u'-' || *p == u'+') r.neg = *p++ == u'-';
    // The prefix counts only when a hex digit follows: "0xg" reads as 0 and end points at the "x".
    if ((base == 0 || base == 16) && p[0] == u'0' && (p[1] == u'x' || p[1] == u'X') && digit_of(p[2]) < 16) {
        p += 2;
        base = 16;
    } else if (base == 0) {
        base = p[0] == u'0' ? 8 : 10;
    }
    for (int d; (d = digit_of(*p)) < base; ++p) {
        r.any = true;
        // Tests for overflow before multiplying. In base 10, 1844674407370955161 still accepts a 5
        // but not a 6. The loop goes on after an overflow so that end passes the whole number; mag
        // is then meaningless, so wrappers must check overflow first.
        if (r.mag > (UINT64_MAX - static_cast<uint64_t>(d)) / static_cast<uint64_t>(base)) r.overflow = true;
        else r.mag = r.mag * static_cast<uint64_t>(base) + static_cast<uint64_t>(d);
    }
    if (r.any && end) *end = p;
    if (!r.any) r.neg = false;
    return r;
}

}  // namespace

int64_t to_int64(const char16_t* s, const char16_t** end, int base) {
    const int_parse r = parse_int(s, end, base);
    constexpr uint64_t lim = static_cast<uint64_t>(INT64_MAX);
    // The negative side reaches one further, to 2^63. Negating as unsigned avoids signed overflow
    // at that value.
    if (r.neg) return (r.overflow || r.mag > lim + 1) ? INT64_MIN : static_cast<int64_t>(0 - r.mag);
    return (r.overflow || r.mag > lim) ? INT64_MAX : static_cast<int64_t>(r.mag);
}

int32_t to_long(const char16_t* s, const char16_t** end, int base) {
    const int_parse r = parse_int(s, end, base);
    if (r.neg) return (r.overflow || r.mag > 0x80000000u) ? INT32_MIN : static_cast<int32_t>(0 - r.mag);
    return (r.overflow || r.mag > 0x7FFFFFFFu) ? INT32_MAX : static_cast<int32_t>(r.mag);
}

uint32_t to_ulong(const char16_t* s, const char16_t** end, int base) {
    const int_parse r = parse_int(s, end, base);
    // The limit applies to the magnitude before the sign: "-1" gives 4294967295 by wrapping,
    // "-4294967296" by clamping.
    if (r.overflow || r.mag > UINT32_MAX) return UINT32_MAX;
    const auto v = static_cast<uint32_t>(r.mag);
    return r.neg ? 0u - v : v;
}

uint64_t to_uint64(const char16_t* s, const char16_t** end, int base) {
    const int_parse r = parse_int(s, end, base);
    if (r.overflow) return UINT64_MAX;
    return r.neg ? 0 - r.mag : r.mag;
}

int32_t to_int(const char16_t* s) { return to_long(s, nullptr, 10); }

double to_double(const char16_t* s, const char16_t** end) {
    if (end) *end = s;
    if (!s) return 0.0;
    const char16_t* p = s;
    while (is_space(*p)) ++p;
    // Only ASCII letters, digits, signs and the point can belong to a number.
    std::string narrow;
    // Each accepted unit becomes one byte, so an offset in narrow is also an offset from p.
    // Surplus letters do no harm, as strtod_l stops where the number ends.
    for (const char16_t* q = p; *q < 0x80 && (digit_of(*q) < 36 || *q == u'+' || *q == u'-' || *q == u'.'); ++q)
        narrow.push_back(static_cast<char>(*q));
    // Created on the first call and kept for the life of the process, so later calls reuse it.
    static const locale_t c_locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    char* stop = nullptr;
    const double v = strtod_l(narrow.c_str(), &stop, c_locale);
    const size_t used = static_cast<size_t>(stop - narrow.c_str());
    if (used > 0 && end) *end = p + used;
    return used > 0 ? v : 0.0;
}

}  // namespace plat
