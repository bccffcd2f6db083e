// Small numeric helpers.
#include "base/num.h"

#include <algorithm>
#include <cmath>

int pct_apply(int& v, int pct)
{
    if (pct == 100 || v == 0)
        return v;
    if (pct > 100 && pct % 100 == 0)
        v = clamp32(int64_t(v) * (pct / 100));
    else
        v = clamp32(int64_t(v) * pct / 100);
    return v;
}

int count_within(int step, int limit)
{
    // A step of 0 or less has no multiples to count (and would never end a loop).
    if (step < 1 || limit < step)
        return 0;
    return limit / step;
}

bool inc_capped(int& v, int max)
{
    int64_t n = int64_t(v) + 1;
    if (n > max) {
        v = max;
        return false;
    }
    v = int(n);
    return true;
}

bool dec_floored(int& v, int min)
{
    int64_t n = int64_t(v) - 1;
    if (n < min) {
        v = min;
        return false;
    }
    v = int(n);
    return true;
}

int inc_cycle(int& v, int n)
{
    int64_t next = int64_t(v) + 1;
    v = next > int64_t(n) - 1 ? 0 : int(next);
    return v;
}

int ipow(int a, int n)
{
    // Square-and-multiply gives the same wrapped product as n multiplications, without n steps.
    uint32_t result = 1;
    uint32_t base = uint32_t(a);
    for (; n > 0; n >>= 1) {
        if (n & 1)
            result *= base;
        base *= base;
    }
    return int(result);
}

bool cmp_by_flags(int a, int b, int flags)
{
    return ((flags & 1) && a == b) || ((flags & 2) && a != b) || ((flags & 4) && a > b) || ((flags & 8) && a < b);
}

bool in_range(int v, int lo, int hi)
{
    return lo <= v && v <= hi;
}

bool in_count(int i, int n)
{
    return 0 <= i && i < n;
}

uint32_t colour_scale(uint32_t argb, double factor)
{
    uint32_t out = argb & 0xFF000000u;
    for (int shift = 0; shift <= 16; shift += 8) {
        double c = double((argb >> shift) & 0xFF) * factor;
        // Clamped before the cast: a negative or huge (or NaN) product must not wrap.
        uint32_t n = !(c > 0) ? 0 : c >= 255 ? 255 : uint32_t(c);
        out |= n << shift;
    }
    return out;
}

bool wcs_not_empty(const char16_t* s)
{
    return s && *s;
}

bool cstr_not_empty(const char* s)
{
    return s && *s;
}
