// A dungeon layer drawn as ASCII rows: '.' rock, '-' a corridor cell, 'c' a corridor cell with a
// chest, 't' one with a trap, an upper-case letter a room (the box of its letter's cells). Room
// records follow the corridor records, by letter; each room's extra kind bits come from a table.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "maps/dgn_gen.h"
#include "maps/grid_gen.h"

inline void dgn_from_rows(dgn_map_t& m, const std::vector<std::string>& rows,
                          const std::map<char, uint32_t>& kinds = {})
{
    const int32_t w = rows.empty() ? 0 : int32_t(rows[0].size()), h = int32_t(rows.size());
    m.resize({w, h}, 2);
    std::map<char, rect_t> boxes;
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            const char c = rows[size_t(y)][size_t(x)];
            if (c == '.')
                continue;
            m.tiles.at(x, y) = 1;
            if (c == '-' || c == 'c' || c == 't') {
                const uint32_t extra = c == 'c' ? dgn_chest : c == 't' ? dgn_trap : 0u;
                m.rooms.push_back({dgn_corridor | extra, {x, y, 1, 1}, {}, 0});
                continue;
            }
            auto it = boxes.find(c);
            if (it == boxes.end()) {
                boxes[c] = {x, y, 1, 1};
                continue;
            }
            rect_t& b = it->second;
            const int32_t x1 = std::max(b.x + b.w, x + 1), y1 = std::max(b.y + b.h, y + 1);
            b.x = std::min(b.x, x);
            b.y = std::min(b.y, y);
            b.w = x1 - b.x;
            b.h = y1 - b.y;
        }
    m.rebuild_costs();
    for (const auto& [c, r] : boxes) {
        auto k = kinds.find(c);
        m.rooms.push_back({dgn_room | (k == kinds.end() ? 0u : k->second), r, {}, 0});
    }
    for (size_t i = 0; i < m.rooms.size(); ++i) {
        const rect_t& a = m.rooms[i].area;
        grid_fill_rect(m.room_idx, a.x, a.y, a.w, a.h, int32_t(i));
    }
}

// The room record of a letter's room (rooms come after the corridors, by letter).
inline dgn_room_t& dgn_room_of(dgn_map_t& m, const std::vector<std::string>& rows, char letter)
{
    for (size_t y = 0; y < rows.size(); ++y) {
        const size_t x = rows[y].find(letter);
        if (x != std::string::npos)
            return *m.room_at({int32_t(x), int32_t(y)});
    }
    return m.rooms.front();
}
