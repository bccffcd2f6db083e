// Searching and comparing wide texts: character classes, integer texts, wildcard matching.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "base/txt.h"
#include "base/wcs.h"

namespace {

// ASCII upper-case copy, as the case-blind match compares.
std::u16string upper_copy(const char16_t* s)
{
    std::u16string out = s ? s : u"";
    for (char16_t& c : out)
        if (c >= u'a' && c <= u'z')
            c = static_cast<char16_t>(c - u'a' + u'A');
    return out;
}

// Reads the first n units of text as digits of a base into a value of at most max; false when a
// unit is not a digit, the text is shorter or the value exceeds max.
bool parse_digits_n(const char16_t* text, int n, int base, uint64_t max, uint64_t& out)
{
    if (!text || n <= 0)
        return false;
    uint64_t v = 0;
    for (int i = 0; i < n; ++i) {
        const int d = hex_digit_value(text[i]);  // a NUL ends the text before n units: not a digit
        if (d < 0 || d >= base)
            return false;
        v = v * static_cast<uint64_t>(base) + static_cast<uint64_t>(d);
        if (v > max)
            return false;
    }
    out = v;
    return true;
}

// Wildcard match of already case-folded views. Computes, pattern position by pattern position from
// the end, which text suffixes the pattern suffix matches: O(text x pattern) time, O(text) memory,
// no recursion, so long runs of "*" cannot blow the stack or take exponential time. A "*" that is
// not the pattern's last unit needs at least one text unit left where the rest is tried, which is
// why "a**" does not match "a" while "a*" does.
bool match_views(std::u16string_view t, std::u16string_view p)
{
    const size_t n = t.size();
    std::vector<char> next(n + 1, 0), cur(n + 1, 0);
    next[n] = 1;  // the empty pattern matches only the end of the text
    for (size_t j = p.size(); j-- > 0;) {
        const char16_t pc = p[j];
        bool any = false;
        cur[n] = 0;
        if (pc == u'*' && j + 1 == p.size()) {
            std::fill(cur.begin(), cur.end(), 1);
            any = true;
        } else if (pc == u'*') {
            char run = 0;
            for (size_t i = n; i-- > 0;) {
                run = static_cast<char>(run | next[i]);
                cur[i] = run;
            }
            any = run != 0;
        } else {
            for (size_t i = 0; i < n; ++i) {
                cur[i] = static_cast<char>((pc == u'?' || t[i] == pc) && next[i + 1]);
                any = any || cur[i];
            }
        }
        if (!any)
            return false;
        next.swap(cur);
    }
    return next[0] != 0;
}

}  // namespace

int hex_digit_value(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

bool wchar_in_class(char16_t c, int flags)
{
    const bool in = ((flags & k_cc_lower) && c >= u'a' && c <= u'z') ||
                    ((flags & k_cc_upper) && c >= u'A' && c <= u'Z') ||
                    ((flags & k_cc_digit) && c >= u'0' && c <= u'9') || ((flags & k_cc_under) && c == u'_') ||
                    ((flags & k_cc_colon) && c == u':') || ((flags & k_cc_plus) && c == u'+') ||
                    ((flags & k_cc_minus) && c == u'-');
    return (flags & k_cc_invert) ? !in : in;
}

const char16_t* wcs_kv_value(const char16_t* line, const char16_t* key)
{
    if (!line || !wcs_find(line, key))
        return nullptr;
    for (const char16_t* p = line; *p; ++p)
        if (*p == u'=')
            return p + 1;
    return nullptr;
}

const char16_t* wcs_scan_class(const char16_t* text, int flags)
{
    if (!text)
        return nullptr;
    for (const char16_t* p = text; *p; ++p)
        if (wchar_in_class(*p, flags))
            return p;
    return nullptr;
}

const char16_t* wcs_rscan_class(const char16_t* text, int flags)
{
    if (!text || !*text)
        return nullptr;
    for (const char16_t* p = text + wcs_len(text); p-- > text;)
        if (wchar_in_class(*p, flags))
            return p;
    return nullptr;
}

bool wcs_all_class(const char16_t* text, int flags)
{
    if (!text || !*text)
        return false;
    for (const char16_t* p = text; *p; ++p)
        if (!wchar_in_class(*p, flags))
            return false;
    return true;
}

bool wcs_is_int(const char16_t* text, bool allow_sign)
{
    if (!text || !*text)
        return false;
    const char16_t* p = text;
    if (allow_sign && (*p == u'-' || *p == u'+'))
        ++p;
    else if (*p < u'0' || *p > u'9')
        return false;
    for (; *p; ++p)
        if (*p < u'0' || *p > u'9')
            return false;
    return true;
}

bool wcs_parse_dec_n(const char16_t* text, int n, int& out)
{
    uint64_t v = 0;
    if (!parse_digits_n(text, n, 10, INT32_MAX, v))
        return false;
    out = static_cast<int>(v);
    return true;
}

bool wcs_parse_hex_n(const char16_t* text, int n, int& out)
{
    uint64_t v = 0;
    if (!parse_digits_n(text, n, 16, UINT32_MAX, v))
        return false;
    out = static_cast<int>(static_cast<uint32_t>(v));
    return true;
}

bool wcs_match(const char16_t* text, const char16_t* pattern, bool case_sensitive)
{
    if (case_sensitive)
        return match_views(text ? text : u"", pattern ? pattern : u"");
    return match_views(upper_copy(text), upper_copy(pattern));
}

bool wcs_match_list(const char16_t* text, const char16_t* patterns, bool case_sensitive)
{
    if (!patterns || !*patterns)
        return false;
    // No fixed-size copy of the list: any length works, the patterns are views into it.
    const std::u16string t = case_sensitive ? std::u16string(text ? text : u"") : upper_copy(text);
    const std::u16string list = case_sensitive ? std::u16string(patterns) : upper_copy(patterns);
    std::u16string_view rest(list);
    for (;;) {
        const size_t at = rest.find(u';');
        const std::u16string_view pat = rest.substr(0, at);
        // An empty entry (";;" or a trailing ";") is no pattern.
        if (!pat.empty() && match_views(t, pat))
            return true;
        if (at == std::u16string_view::npos)
            return false;
        rest.remove_prefix(at + 1);
    }
}

bool stra_eq(const StrA& a, const char* b)
{
    const size_t n = b ? std::strlen(b) : 0;
    const int32_t len = a.len();
    return static_cast<size_t>(len) == n && (n == 0 || std::memcmp(a.c_str(), b, n) == 0);
}
