// Pass classes and dungeon tile kinds: two built-in tables whose texts come from Lua on first use.
#pragma once

#include <cstdint>

#include "base/text_rec.h"

// Pass class record: texts, the cost of entering a cell of the class and its step class.
class pass_t : public text2_t {
public:
    // Cost of entering a cell (10 per cell of plain ground, 255 blocks).
    int32_t cost = 0;
    // Step class.
    int32_t step = 0;
};

// Dungeon tile kind record: texts and the walking and flying pass classes.
class tile_t : public text2_t {
public:
    // Walking pass class.
    int32_t walk = 0;
    // Flying pass class.
    int32_t fly = 0;
};

// Pass class obstacle: the class that blocks every map and every search.
inline constexpr int32_t pass_obst = 6;

// Pass by id: the class record; ids outside 0..6 give row 0. Built (texts from "passs") on first use.
const pass_t& pass_by_id(int32_t id);
// Tile by id: the dungeon tile kind; ids outside 0..5 give row 0. Built (texts from "tiles") on first use.
const tile_t& tile_by_id(int32_t id);
// Pass tables reset: drops both tables so that the next look-up builds them again (tests).
void pass_tables_reset();
