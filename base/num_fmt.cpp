/*
 * Formats integers and doubles as short texts; the append functions add to the caller's string and
 * keep its contents.
 */
#include "base/num_fmt.h"

#include <algorithm>
#include <cstdlib>

#include "base/txt.h"

Str int_to_str(int32_t v, int flags) { return str_fmt((flags & 4) ? u"%+d" : u"%d", v); }

Str range_text(int32_t lo, int32_t hi) { return str_fmt(u"%d-%d", lo, hi); }

Str pct_suffix(int32_t pct) { return str_fmt(u" (%d%%)", pct); }

void int_columns_append(Str& out, const int32_t* values, int count, int width, int flags, char16_t sep) {
    if (!values || count <= 0) return;
    if (width == 0 && (flags & 2)) {
        // The minus sign counts towards the width: 5, -12 and 100 give 3. An index prefix does
        // not.
        for (int i = 0; i < count; ++i) width = std::max(width, str_fmt(u"%d", values[i]).len());
    }
    Str row;
    for (int i = 0; i < count; ++i) {
        if (flags & 1) row.append_fmt(u"%d=", i);
        // A negative width is widened before negation, because -INT32_MIN does not fit in 32 bits.
        if (width > 0)
            row.append_fmt(u"%*d", width, values[i]);
        else if (width < 0)
            row.append_fmt(u"%-*d", -static_cast<int64_t>(width), values[i]);
        else
            row.append_fmt(u"%d", values[i]);
        if (sep) row.push_back(sep);
    }
    // At least one value was written, so the row ends in a separator here.
    if (sep) row.drop_back(1);
    out.append(row);
}

void value_text_append(Str& out, double v, int flags) { out.append(num_to_str(v, flags)); }
