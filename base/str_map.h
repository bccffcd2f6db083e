#pragma once
// Typed look-ups in ordered maps from Str to Str (as the INI and key/value readers fill them).
// Narrow keys are converted from the thread code page first.

#include "base/str.h"

// Narrow key: a narrow look-up key as a Str.
Str str_map_key(const char* key);
// String map read int: the run-time wide to-int of a value (leading digits; 0 when none).
int str_map_read_int(const Str& value);
// String map read UTF-8: the value as UTF-8 bytes.
StrA str_map_read_stra(const Str& value);

// String map get: true and the value copied when the key exists; out unchanged otherwise.
template <class M>
bool str_map_get(const M& m, const char* key, Str& out)
{
    auto it = m.find(str_map_key(key));
    if (it == m.end())
        return false;
    out = it->second;
    return true;
}

// String map get int: true and the value read as an int.
template <class M>
bool str_map_get_int(const M& m, const char* key, int& out)
{
    auto it = m.find(str_map_key(key));
    if (it == m.end())
        return false;
    out = str_map_read_int(it->second);
    return true;
}

// String map get narrow string: true and the value as UTF-8 bytes.
template <class M>
bool str_map_get_stra(const M& m, const char* key, StrA& out)
{
    auto it = m.find(str_map_key(key));
    if (it == m.end())
        return false;
    out = str_map_read_stra(it->second);
    return true;
}

// String map get narrow string by wide key: as str_map_get_stra with a Str key.
template <class M>
bool str_map_get_stra_w(const M& m, const Str& key, StrA& out)
{
    auto it = m.find(key);
    if (it == m.end())
        return false;
    out = str_map_read_stra(it->second);
    return true;
}

// String map get by int key: the key is the int as "%d".
template <class M>
bool str_map_get_by_int(const M& m, int key, Str& out)
{
    auto it = m.find(str_fmt(u"%d", key));
    if (it == m.end())
        return false;
    out = it->second;
    return true;
}

// Double text: "%f" of the value (six decimals).
Str double_text(double v);
