/*
 * Searches and edits NUL-terminated 16-bit text in place, finding each length by scanning because
 * none is stored. Searching and counting rest on wcs_find, and edits that may lengthen text at
 * several hits first collect the offsets with find_all and then shift pieces from the back. Edits
 * that shorten text work forward in one pass. The editing routines do not check capacity, so the
 * buffer must be big enough beforehand; wcs_replace_len and wcs_insert_before_len work out that
 * size for the two multi-hit growing edits.
 */
#include "base/wcs.h"

#include <algorithm>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/text.h"

namespace {

// Moves n units (the terminator included when the caller counts it) from src to dst; overlap allowed.
inline void move_units(char16_t* dst, const char16_t* src, int32_t n) {
    // memmove rather than memcpy, because callers shift tails inside one buffer. The test also
    // stops a negative n from turning into a huge size_t, and lets wcs_copy_range pass a null src
    // with n 0.
    if (n > 0) std::memmove(dst, src, static_cast<size_t>(n) * sizeof(char16_t));
}

// True when sub (of length sub_len) starts at p.
inline bool starts_at(const char16_t* p, const char16_t* sub, int32_t sub_len) {
    // The counted units of sub hold no terminator, so a text that ends early differs at its own
    // terminator and the loop stops before reading past it.
    for (int32_t i = 0; i < sub_len; ++i)
        if (p[i] != sub[i]) return false;
    return true;
}

// Positions of up to n non-overlapping occurrences of sub, searching on after each hit.
std::vector<int32_t> find_all(const char16_t* text, const char16_t* sub, int32_t sub_len, int32_t n) {
    std::vector<int32_t> pos;
    // Stepping over the whole hit makes "aa" occur in "aaaa" at 0 and 2, not at 1. sub must not be
    // empty: it would be found at the same place again and again, so the callers reject it first.
    for (const char16_t* p = text; static_cast<int32_t>(pos.size()) < n;) {
        p = wcs_find(p, sub);
        if (!p) break;
        pos.push_back(static_cast<int32_t>(p - text));
        p += sub_len;
    }
    return pos;
}

}  // namespace

#if defined(__SSE2__)
// Str keeps no length, so this count is the hottest loop of the program. It reads whole aligned
// 16-byte blocks: an aligned block never crosses a page, so reading past the terminator inside the
// last block is harmless, but the address sanitizer would report it.
__attribute__((no_sanitize_address)) int32_t wcs_len(const char16_t* s) {
    if (!s) return 0;
    const char16_t* p = s;
    // Steps of two bytes from an odd address never reach a 16-byte boundary, so the aligned loads
    // below could not be used.
    if (reinterpret_cast<uintptr_t>(p) & 1) {  // not even 2-aligned: count plainly
        while (*p) ++p;
        return static_cast<int32_t>(p - s);
    }
    // At most 7 units are checked one by one before p is aligned.
    for (; reinterpret_cast<uintptr_t>(p) & 15; ++p)
        if (!*p) return static_cast<int32_t>(p - s);
    const __m128i zero = _mm_setzero_si128();
    for (;; p += 8) {
        const __m128i v = _mm_load_si128(reinterpret_cast<const __m128i*>(p));
        // The mask has one bit per byte, so a zero unit sets two neighbouring bits and the lowest
        // set bit is halved to get a unit index. A terminator in unit 3 sets bits 6 and 7; the
        // count of trailing zeros is 6, and 6 >> 1 is 3.
        if (const int mask = _mm_movemask_epi8(_mm_cmpeq_epi16(v, zero)))
            return static_cast<int32_t>(p - s) + (__builtin_ctz(static_cast<unsigned>(mask)) >> 1);
    }
}
#else
int32_t wcs_len(const char16_t* s) {
    if (!s) return 0;
    const char16_t* p = s;
    while (*p) ++p;
    return static_cast<int32_t>(p - s);
}
#endif

const char16_t* wcs_find(const char16_t* text, const char16_t* sub) {
    if (!text) return nullptr;
    if (!sub || !*sub) return text;
    const char16_t first = sub[0];
    // Measured once, so that each candidate costs one unit comparison before the rest of sub is
    // looked at.
    const int32_t rest = wcs_len(sub + 1);
    for (const char16_t* p = text; *p; ++p)
        if (*p == first && starts_at(p + 1, sub + 1, rest)) return p;
    return nullptr;
}

char16_t* wcs_find(char16_t* text, const char16_t* sub) {
    // The cast of text to const selects the other overload; without it this function would call
    // itself endlessly. Casting the result back is sound because it points into the caller's
    // writable text.
    return const_cast<char16_t*>(wcs_find(static_cast<const char16_t*>(text), sub));
}

int32_t wcs_find_char_from(const char16_t* text, char16_t c, int32_t start) {
    if (!text || c == 0) return -1;
    // A negative start searches from 0; it is not treated as outside the text.
    start = std::max(start, 0);
    const int32_t len = wcs_len(text);
    if (start > 0 && start >= len) return -1;
    for (int32_t i = start; i < len; ++i)
        if (text[i] == c) return i;
    return -1;
}

int32_t wcs_count(const char16_t* text, const char16_t* sub) {
    if (!text || !*text || !sub || !*sub) return 0;
    const int32_t sub_len = wcs_len(sub);
    int32_t n = 0;
    // Counts the same non-overlapping hits that find_all collects. wcs_replace_len and
    // wcs_insert_before_len depend on this agreement for their sizes.
    for (const char16_t* p = text; (p = wcs_find(p, sub)) != nullptr; p += sub_len) ++n;
    return n;
}

int32_t wcs_count_char(const char16_t* text, char16_t c) {
    if (!text || c == 0) return 0;
    int32_t n = 0;
    for (const char16_t* p = text; *p; ++p) n += *p == c;
    return n;
}

const char16_t* wcs_rfind(const char16_t* text, const char16_t* sub) {
    if (!text || !sub || !*sub) return nullptr;
    const char16_t* last = nullptr;
    // Goes on one unit after each hit, so "aa" in "aaa" is found last at 1. p + 1 is at most the
    // terminator, since a hit covers at least one unit.
    for (const char16_t* p = wcs_find(text, sub); p; p = wcs_find(p + 1, sub)) last = p;
    return last;
}

char16_t* wcs_rfind(char16_t* text, const char16_t* sub) {
    return const_cast<char16_t*>(wcs_rfind(static_cast<const char16_t*>(text), sub));
}

bool wcs_starts_with(const char16_t* text, const char16_t* prefix) {
    if (!prefix || !*prefix) return true;
    if (!text) return false;
    // A text shorter than prefix fails at its terminator, which cannot equal a non-zero prefix
    // unit.
    for (; *prefix; ++prefix, ++text)
        if (*text != *prefix) return false;
    return true;
}

bool wcs_ends_with(const char16_t* text, const char16_t* suffix) {
    if (!suffix || !*suffix) return true;
    // An occurrence that ends the text is necessarily the last one, so checking that one is
    // enough. This needs the overlapping search: for "aaa" and "aa" the hit at 1 counts, not the
    // one at 0.
    const char16_t* p = wcs_rfind(text, suffix);
    return p && p[wcs_len(suffix)] == 0;
}

bool wcs_ends_with_char(const char16_t* text, char16_t c) {
    const int32_t len = wcs_len(text);
    return len > 0 && text[len - 1] == c;
}

int32_t wcs_erase_at(char16_t* text, int32_t index, int32_t n) {
    const int32_t len = wcs_len(text);
    if (!text) return 0;
    index = std::clamp(index, 0, len);
    if (n <= 0) return len;
    // Comparing with len - index avoids computing index + n, which could overflow for a large n.
    if (n >= len - index) {
        text[index] = 0;
        return index;
    }
    // The extra 1 carries the terminator. Erasing 2 units at 1 from "abcdef" moves 6 - 1 - 2 + 1 =
    // 4 units, leaving "adef" and returning 4.
    move_units(text + index, text + index + n, len - index - n + 1);
    return len - n;
}

void wcs_insert_copies(char16_t* buf, int32_t index, const char16_t* text, int32_t n) {
    const int32_t add_len = wcs_len(text);
    if (!buf || add_len == 0 || n <= 0) return;
    const int32_t len = wcs_len(buf);
    index = std::clamp(index, 0, len);
    const int32_t total = add_len * n;
    // Opens the gap before filling it, so text must not lie in the part of buf that moves.
    // Inserting "bc" twice at 1 into "ad" moves "d" and the terminator from 1 to 5, then writes
    // copies at 1 and 3: "abcbcd".
    move_units(buf + index + total, buf + index, len - index + 1);
    for (int32_t k = 0; k < n; ++k) move_units(buf + index + k * add_len, text, add_len);
}

int32_t wcs_replace_first_n(char16_t* text, const char16_t* old_s, const char16_t* new_s, int32_t n) {
    if (!text || !old_s || !*old_s) return 0;
    // The limit is taken before any edit, because each round searches from the start again and may
    // hit its own output. Replacing "a" by "aa" in "aba" runs twice, both times at 0, and gives
    // "aaaba".
    n = std::min(n, wcs_count(text, old_s));
    const int32_t old_len = wcs_len(old_s), new_len = wcs_len(new_s);
    int32_t done = 0;
    for (; done < n; ++done) {
        char16_t* p = wcs_find(text, old_s);
        if (!p) break;
        // The tail has to move before new_s is written, or a longer new_s would overwrite its
        // beginning. A null new_s has length 0 and so just deletes the hit.
        if (new_len != old_len) move_units(p + new_len, p + old_len, wcs_len(p + old_len) + 1);
        move_units(p, new_s, new_len);
    }
    return done;
}

int32_t wcs_remove_char(char16_t* text, char16_t c, int32_t n) {
    // Removing the first occurrence n times is one left-to-right pass: a removal never makes a new one.
    if (!text || c == 0 || n <= 0) return 0;
    int32_t done = 0;
    // out never gets ahead of p, so writing in place cannot destroy units still to be read.
    char16_t* out = text;
    for (const char16_t* p = text; *p; ++p) {
        if (*p == c && done < n) ++done;
        else *out++ = *p;
    }
    *out = 0;
    return done;
}

int32_t wcs_replace_all(char16_t* text, const char16_t* old_s, const char16_t* new_s, int32_t n) {
    if (!text || !*text || !old_s || !*old_s || n <= 0) return 0;
    const int32_t old_len = wcs_len(old_s), new_len = wcs_len(new_s);
    if (new_len <= old_len) {
        // Shrinking or equal: one forward pass; the search after a replacement reads the original text.
        int32_t done = 0;
        char16_t* out = text;
        const char16_t* p = text;
        while (*p) {
            if (done < n && *p == old_s[0] && starts_at(p, old_s, old_len)) {
                // With new_len <= old_len, out stays at or behind p and this write ends no later
                // than p + old_len, so unread text survives. The output is not searched again.
                move_units(out, new_s, new_len);
                out += new_len, p += old_len, ++done;
            } else {
                *out++ = *p++;
            }
        }
        *out = 0;
        return done;
    }
    // Growing: find the hits first, then move the pieces from the back.
    const std::vector<int32_t> pos = find_all(text, old_s, old_len, n);
    if (pos.empty()) return 0;
    const int32_t len = wcs_len(text), diff = new_len - old_len;
    int32_t src_end = len + 1;  // the terminator moves too
    // Working from the last hit keeps a piece moving right from overwriting one not yet moved. For
    // "aXbX" with "X" replaced by "YZ", diff is 1: k = 1 moves the terminator from 4 to 6 and
    // writes at 4, then k = 0 moves "b" from 2 to 3 and writes at 1, giving "aYZbYZ".
    for (auto k = static_cast<int32_t>(pos.size()); k-- > 0;) {
        const int32_t tail = pos[k] + old_len;
        move_units(text + tail + (k + 1) * diff, text + tail, src_end - tail);
        move_units(text + pos[k] + k * diff, new_s, new_len);
        src_end = pos[k];
    }
    return static_cast<int32_t>(pos.size());
}

int32_t wcs_replace_len(const char16_t* text, const char16_t* old_s, const char16_t* new_s, int32_t n) {
    const int32_t old_len = wcs_len(old_s), new_len = wcs_len(new_s);
    if (new_len <= old_len) return 0;
    const int32_t occ = wcs_count(text, old_s);
    if (occ == 0) return 0;
    // Worked out in 64 bits and capped, so a huge result cannot wrap. Two hits growing by 1 in a
    // text of 4 units need 2 * 1 + 4 + 1 = 7.
    const int64_t need = static_cast<int64_t>(std::max(std::min(occ, n), 0)) * (new_len - old_len) + wcs_len(text) + 1;
    return static_cast<int32_t>(std::min<int64_t>(need, INT32_MAX));
}

int32_t wcs_remove_all(char16_t* text, const char16_t* sub, int32_t n) {
    // Going on at the same place after a removal reads the original text right after the hit.
    return wcs_replace_all(text, sub, u"", n);
}

int32_t wcs_insert_before_all(char16_t* text, const char16_t* sub, const char16_t* ins, int32_t n) {
    if (!text || !*text || !sub || !*sub || n <= 0) return 0;
    const int32_t sub_len = wcs_len(sub), ins_len = wcs_len(ins);
    const std::vector<int32_t> pos = find_all(text, sub, sub_len, n);
    if (ins_len == 0) return static_cast<int32_t>(pos.size());
    int32_t src_end = wcs_len(text) + 1;
    for (auto k = static_cast<int32_t>(pos.size()); k-- > 0;) {
        // The hit itself stays, so each moved piece begins at the hit and not behind it. Putting
        // "--" before each "X" in "aXbX" moves the second "X" from 3 to 7 and "Xb" from 1 to 3,
        // giving "a--Xb--X".
        move_units(text + pos[k] + (k + 1) * ins_len, text + pos[k], src_end - pos[k]);
        move_units(text + pos[k] + k * ins_len, ins, ins_len);
        src_end = pos[k];
    }
    return static_cast<int32_t>(pos.size());
}

int32_t wcs_insert_before_len(const char16_t* text, const char16_t* sub, const char16_t* ins, int32_t n) {
    const int32_t occ = wcs_count(text, sub);
    if (occ == 0) return 0;
    const int64_t need = static_cast<int64_t>(wcs_len(ins)) * std::max(std::min(occ, n), 0) + wcs_len(text) + 1;
    return static_cast<int32_t>(std::min<int64_t>(need, INT32_MAX));
}

int32_t wcs_replace_char(char16_t* text, char16_t old_c, char16_t new_c, int32_t n) {
    if (!text || !*text || old_c == 0) return 0;
    int32_t done = 0;
    for (char16_t* p = text; *p && done < n; ++p)
        if (*p == old_c) *p = new_c, ++done;
    return done;
}

void wcs_trim_left(char16_t* text) {
    if (!text) return;
    const char16_t* p = text;
    while (*p && plat::is_space(*p)) ++p;
    if (p != text) move_units(text, p, wcs_len(p) + 1);
}

void wcs_trim_right(char16_t* text) {
    if (!text) return;
    int32_t len = wcs_len(text);
    while (len > 0 && plat::is_space(text[len - 1])) --len;
    text[len] = 0;
}

void sz_trim_left(char* text) {
    if (!text) return;
    const char* p = text;
    while (*p && plat::is_space_a(*p)) ++p;
    if (p != text) std::memmove(text, p, std::strlen(p) + 1);
}

void sz_trim_right(char* text) {
    if (!text) return;
    size_t len = std::strlen(text);
    while (len > 0 && plat::is_space_a(text[len - 1])) --len;
    text[len] = 0;
}

Str str_trimmed(const char16_t* text) {
    Str s = Str::from_wcs(text);
    s.trim();
    return s;
}

void wcs_copy_range(char16_t* buf, const char16_t* first, const char16_t* last) {
    if (!buf) return;
    // last is included, hence the 1: equal pointers copy one unit. A null first or a last before
    // first leaves buf as an empty string.
    const auto n = (first && last >= first) ? static_cast<int32_t>(last - first + 1) : 0;
    move_units(buf, first, n);
    buf[n] = 0;
}

Str str_strip_delimited(const char16_t* text, char16_t open, char16_t close) {
    Str out;
    if (!text || !*text) return out;
    // Each input unit yields at most one output unit, so this room covers the direct writes to
    // out.buf.
    out.reserve(wcs_len(text) + 1);
    bool skipping = false, quoted = false;
    int32_t n = 0;
    for (const char16_t* p = text; *p; ++p) {
        const char16_t c = *p;
        if (c == u'"' || c == u'\'') {
            // Quotes matter only inside a skipped stretch, where they hide delimiters; either
            // quote character ends what the other began. With '<' and '>', the text a<b ">" c>d
            // becomes "ad", because the quoted '>' does not end the stretch. An unclosed stretch
            // drops the rest of the text.
            if (skipping) quoted = !quoted;
        } else if (c == open && !quoted) {
            skipping = true;
        } else if (c == close && !quoted) {
            skipping = false;
        } else if (!skipping) {
            out.buf[n++] = c;
        }
    }
    out.buf[n] = 0;
    return out;
}
