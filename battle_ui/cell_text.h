// The mark-up text that describes a map cell: coordinates, tile names, pass class, cover and
// concealment in battle, and the travel time on a generated world.
#pragma once

#include <cstdint>
#include <functional>

#include "base/geom.h"
#include "base/str.h"

class base_tmap_t;

// Cell text hooks: the world map's answers (empty: no road, no hours shown).
struct cell_text_hooks_t {
    // World road grid: the road grid marks the cell.
    // filled by world/world_bind.cpp
    std::function<bool(pt_t)> wld_road_grid;
    // World cell hours: the hours the party needs to cross the cell.
    // filled by world/world_bind.cpp
    std::function<int32_t(pt_t)> wld_cell_hours;
};
// Cell text hooks: the one set.
cell_text_hooks_t& cell_text_hooks();

// Tile map cell text: the description of a cell in mark-up, into out (replacing it).
void tmap_cell_text(Str& out, const base_tmap_t& map, pt_t cell, bool explored);
