// Typed look-ups in maps of strings.
#include "base/str_map.h"

#include "base/utf.h"
#include "platform/text.h"

Str str_map_key(const char* key)
{
    return str_from_ansi(key);
}

int str_map_read_int(const Str& value)
{
    return plat::to_int(value.c_str());
}

StrA str_map_read_stra(const Str& value)
{
    return stra_utf8(value.c_str());
}

Str double_text(double v)
{
    // With no precision in the format the text has six decimals, so 2.5 becomes "2.500000" and
    // smaller digits are lost.
    return str_fmt(u"%f", v);
}
