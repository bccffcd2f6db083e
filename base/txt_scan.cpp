// The cursor scanner: names, quoted, bracketed and plain values of "name=value" pairs.
// A scan never moves the cursor past the terminator, so repeated scans at the end of a text stay
// inside it.
#include <string_view>

#include "base/txt.h"

namespace {

// True when c is one of the units of a NUL-terminated set (null is the empty set).
bool in_set(char16_t c, const char16_t* set)
{
    if (!set)
        return false;
    for (; *set; ++set)
        if (*set == c)
            return true;
    return false;
}

// Units between two pointers as an int count.
int span_len(const char16_t* from, const char16_t* to)
{
    return static_cast<int>(to - from);
}

}  // namespace

int scan_until_any(const char16_t*& cur, Str& out, const char16_t* delims, int flags, char16_t* stop)
{
    out.assign(u"");
    const char16_t* p = cur ? cur : u"";
    const char16_t* from = p;
    while (*p && !in_set(*p, delims))
        ++p;
    out.assign_view(std::u16string_view(from, static_cast<size_t>(p - from)));
    if (stop)
        *stop = *p;
    if (!*p) {
        if (cur)
            cur = p;
        return (flags & k_scan_fail_at_end) ? -1 : span_len(from, p);
    }
    cur = p + 1;
    return span_len(from, p);
}

int scan_until_char(const char16_t*& cur, Str& out, char16_t c)
{
    out.assign(u"");
    const char16_t* p = cur ? cur : u"";
    const char16_t* from = p;
    while (*p && *p != c)
        ++p;
    out.assign_view(std::u16string_view(from, static_cast<size_t>(p - from)));
    if (!*p) {
        if (cur)
            cur = p;
        return -1;
    }
    cur = p + 1;
    return span_len(from, p);
}

int scan_until(const char16_t*& cur, Str& out, const std::function<bool(const char16_t*)>& pred)
{
    out.assign(u"");
    const char16_t* p = cur ? cur : u"";
    const char16_t* from = p;
    while (*p && !(pred && pred(p)))
        ++p;
    out.assign_view(std::u16string_view(from, static_cast<size_t>(p - from)));
    if (cur)
        cur = p;
    return *p ? span_len(from, p) : -1;
}

bool scan_bracketed(const char16_t*& cur, Str& out, int* len)
{
    if (!cur || cur[0] != u'[' || cur[1] != u'[')
        return false;
    const std::u16string_view rest(cur + 2);
    const size_t end = rest.find(u"]]");
    if (end == std::u16string_view::npos)
        return false;
    out.assign_view(rest.substr(0, end));
    if (len)
        *len = static_cast<int>(end);
    cur += 2 + end + 2;
    return true;
}

int scan_value(const char16_t*& cur, Str& out, const char16_t* delims, int flags, char16_t* stop)
{
    int n = -1;
    if (cur && (*cur == u'"' || *cur == u'\'')) {
        const char16_t quote = *cur++;
        const int r = scan_until_char(cur, out, quote);
        if (r < 0)
            return -1;  // no closing quote before the end
        if (r > 0)
            n = r;
    }
    if (n < 0) {
        // No quote, or an empty quoted value: a bracketed value from here, else a plain one.
        int len = 0;
        if (!scan_bracketed(cur, out, &len))
            return scan_until_any(cur, out, delims, flags, stop);
        n = len;
    }
    if (stop) {
        *stop = *cur;
        if (*cur)
            ++cur;
    }
    return n;
}

int str_scan_pair(const char16_t*& cur, Str& name, Str& value, char16_t sep, const char16_t* delims, int flags,
                  char16_t* stop)
{
    value.assign(u"");
    Str stops(delims);
    if (sep)
        stops.push_back(sep);
    char16_t at = 0;
    scan_until_any(cur, name, stops.c_str(), flags, &at);
    if (name.empty())
        return 0;
    if (!sep || at != sep) {
        if (stop)
            *stop = at;
        return 1;
    }
    char16_t value_stop = 0;
    if (scan_value(cur, value, delims, flags, &value_stop) < 0) {
        value.assign(u"");  // no half-read value from an unterminated quote
        return 0;
    }
    if (stop)
        *stop = value_stop;
    return 2;
}
