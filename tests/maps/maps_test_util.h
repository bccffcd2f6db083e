// Helpers of the map tests: maps drawn as ASCII rows and readable point lists.
#pragma once

#include <string>
#include <vector>

#include "base/rnd.h"
#include "maps/geo.h"

// Points shown as "(x,y)(x,y)".
inline std::string show_pts(const std::vector<pt_t>& v)
{
    std::string s;
    for (pt_t p : v)
        s += "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")";
    return s;
}

// Cell of an ASCII row: '.' 0, ',' 1, '#' 6, a digit itself; anything else 2.
inline int32_t cell_of(char c)
{
    if (c == '.')
        return 0;
    if (c == ',')
        return 1;
    if (c == '#')
        return 6;
    if (c >= '0' && c <= '9')
        return c - '0';
    return 2;
}

// Grid from ASCII rows (all rows as long as the first).
inline grid_t grid_from_rows(const std::vector<std::string>& rows)
{
    grid_t g;
    g.reset(rows.empty() ? 0 : int32_t(rows[0].size()), int32_t(rows.size()), 0);
    for (int32_t y = 0; y < g.h; ++y)
        for (int32_t x = 0; x < g.w; ++x)
            g.at(x, y) = cell_of(rows[size_t(y)][size_t(x)]);
    return g;
}

// Grid drawn as rows joined by "|": 0 '.', 6 '#', other small values their digit, else '?'.
inline std::string map_rows(const grid_t& g)
{
    std::string s;
    for (int32_t y = 0; y < g.h; ++y) {
        if (y > 0)
            s += '|';
        for (int32_t x = 0; x < g.w; ++x) {
            int32_t v = g.at(x, y);
            s += v == 0 ? '.' : v == 6 ? '#' : (v > 0 && v < 10) ? char('0' + v) : '?';
        }
    }
    return s;
}

// UTF-16 of a UTF-8 literal.
inline std::u16string u16(const char* s)
{
    std::u16string out;
    for (const char* p = s; *p; ++p)
        out.push_back(char16_t(static_cast<unsigned char>(*p)));
    return out;
}

// UTF-8 of a Str (ASCII texts only in these tests).
inline std::string to_u8(const Str& s)
{
    std::string out;
    for (char16_t c : s.view())
        out.push_back(c < 128 ? char(c) : '?');
    return out;
}


// Cell of an ASCII row as a pass class: '#' 6, '.' plain 2, ',' road 1, a digit itself, 'A'/'B' plain.
inline int32_t class_of(char c)
{
    if (c == '#')
        return 6;
    if (c == ',')
        return 1;
    if (c >= '0' && c <= '9')
        return c - '0';
    return 2;
}

// Where a letter stands on the rows (pt_none when absent).
inline pt_t find_mark(const std::vector<std::string>& rows, char mark)
{
    for (size_t y = 0; y < rows.size(); ++y) {
        size_t x = rows[y].find(mark);
        if (x != std::string::npos)
            return {int32_t(x), int32_t(y)};
    }
    return pt_none;
}

// The rows with a route drawn as '*' (the goal keeps its letter), one row per line.
inline std::string draw_route(const std::vector<std::string>& rows, const std::vector<pt_t>& route)
{
    std::vector<std::string> out = rows;
    for (pt_t p : route)
        if (p.y >= 0 && size_t(p.y) < out.size() && p.x >= 0 && size_t(p.x) < out[size_t(p.y)].size() &&
            out[size_t(p.y)][size_t(p.x)] != 'B')
            out[size_t(p.y)][size_t(p.x)] = '*';
    std::string s = "\n";
    for (const auto& r : out)
        s += r + "\n";
    return s;
}

// The expected block as the same text.
inline std::string block(const std::vector<std::string>& rows)
{
    return draw_route(rows, {});
}

// True when each step of the route goes to a neighbouring cell, starting next to from.
inline bool route_steps_ok(pt_t from, const std::vector<pt_t>& route)
{
    pt_t prev = from;
    for (pt_t p : route) {
        int dx = p.x - prev.x, dy = p.y - prev.y;
        if (dx < -1 || dx > 1 || dy < -1 || dy > 1 || (dx == 0 && dy == 0))
            return false;
        prev = p;
    }
    return true;
}

// Keeps the generator on a course that follows from where the test found it.
struct rand_keep_t {
    int next = crt_rand();
    ~rand_keep_t() { crt_srand(uint32_t(next)); }
};
