// Number texts: "%d", the compact K/M/G form, thousands groups and their readers.
// Doubles are formatted with std::to_chars, which writes printf's "%f", "%.Nf" and "%g" forms
// independent of the process locale (the decimal point is always ".").
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/txt.h"
#include "platform/text.h"

namespace {

// Wide string of ASCII text.
Str widen(std::string_view s)
{
    Str out(static_cast<int32_t>(std::max<size_t>(s.size() + 1, 4)));
    for (char c : s)
        out.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
    return out;
}

// "%.<prec>f" of v.
std::string fmt_fixed(double v, int prec)
{
    char buf[400];  // the longest "%f" of a finite double is 309 digits plus the decimals
    const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, prec);
    return std::string(buf, res.ptr);
}

// "%g" of v.
std::string fmt_g(double v)
{
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 6);
    return std::string(buf, res.ptr);
}

// "%d" of a 64-bit integer.
std::string fmt_int(int64_t v)
{
    char buf[24];
    const auto res = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
}

// "%03d" of 0..999.
std::string fmt_pad3(int64_t v)
{
    std::string s = fmt_int(v);
    return std::string(s.size() < 3 ? 3 - s.size() : 0, '0') + s;
}

// The compact text of a value that is not negative.
std::string short_body(double a, int flags)
{
    if (!std::isfinite(a))
        return fmt_g(a);
    if (flags & (k_num_1dec | k_num_2dec)) {
        const int prec = (flags & k_num_1dec) ? 1 : 2;
        if (a >= 1e9)
            return fmt_fixed(a / 1e9, prec) + "G";
        if (a >= 1e6)
            return fmt_fixed(a / 1e6, prec) + "M";
        if (a >= 1e3)
            return fmt_fixed(a / 1e3, prec) + "K";
        return fmt_fixed(a, prec);
    }
    // Truncated whole numbers are written from the double, so values past the int range stay exact
    // where "%d" of a cast would overflow.
    if (a >= 1e10)
        return fmt_fixed(std::trunc(a / 1e9), 0) + "G";
    if (a >= 1e9)
        return fmt_fixed(a / 1e9, 1) + "G";
    if (a >= 1e7)
        return fmt_fixed(std::trunc(a / 1e6), 0) + "M";
    if (a >= 1e6)
        return fmt_fixed(a / 1e6, 1) + "M";
    if (a >= 1e4)
        return fmt_fixed(std::trunc(a / 1e3), 0) + "K";
    if (a >= 10)
        return fmt_fixed(std::trunc(a), 0);
    return fmt_g(a);
}

}  // namespace

Str str_of_int(int v)
{
    return widen(fmt_int(v));
}

Str int_text(int v, int /*flag*/)
{
    return widen(fmt_int(v));
}

Str num_to_short_str(double v, int flags)
{
    std::string s = short_body(std::fabs(v), flags);
    if (v < 0)
        s.insert(0, 1, '-');
    else if (flags & k_num_sign)
        s.insert(0, 1, '+');
    return widen(s);
}

Str num_group_text(double x)
{
    // Below 1000 (negatives and NaN too) and past the 64-bit quotient: plain "%g".
    if (!(x >= 1000.0) || !(x < 9.0e21))
        return widen(fmt_g(x));
    int64_t q = static_cast<int64_t>(x / 1000.0);
    double r = x - 1000.0 * static_cast<double>(q);
    if (r < 0) {
        --q;
        r += 1000.0;
    } else if (r >= 1000.0) {
        ++q;
        r -= 1000.0;
    }
    int64_t whole = static_cast<int64_t>(r);
    const double frac = r - static_cast<double>(whole);
    std::string tail;
    if (frac >= 0.01) {
        const std::string f = fmt_g(frac);
        if (f.size() > 1 && f[0] == '0') {
            tail = f.substr(1);  // ".5" for 0.5
        } else if (++whole == 1000) {
            // "%g" rounded the fraction up to "1": carry it into the whole part.
            whole = 0;
            ++q;
        }
    }
    std::string s = fmt_pad3(whole) + tail;
    while (q >= 1000) {
        s = fmt_pad3(q % 1000) + "," + s;
        q /= 1000;
    }
    return widen(fmt_int(q) + "," + s);
}

Str num_to_str(double v, int flags)
{
    if (flags & k_num_group)
        return num_group_text(v);
    if (flags & k_num_short)
        return num_to_short_str(v, flags);
    return widen(fmt_fixed(v, 6));
}

double num_from_short_str(const char16_t* text)
{
    if (!text || !*text)
        return 0.0;
    Str s(text);
    double mult = 1.0;
    switch (s.at_back(0)) {
    case u'K':
    case u'k':
        mult = 1e3;
        break;
    case u'M':
    case u'm':
        mult = 1e6;
        break;
    case u'G':
    case u'g':
        mult = 1e9;
        break;
    default:
        break;
    }
    if (mult != 1.0)
        s.drop_back(1);
    return plat::to_double(s.c_str(), nullptr) * mult;
}

void str_append_pct(std::vector<Str>& texts, const std::vector<int>& pcts)
{
    const size_t n = std::min(texts.size(), pcts.size());
    for (size_t i = 0; i < n; ++i) {
        texts[i].append(u" (");
        texts[i].append(str_of_int(pcts[i]));
        texts[i].append(u"%)");
    }
}
