// Party formation: the ten built-in templates of front and back places, the filled 5 x 5 grid of
// unit ids, its turns toward the enemy, and the party's placement on the battle map's start cells.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "base/geom.h"

class unit_t;

// Formation grid side and cell count (row 0 faces the enemy).
inline constexpr int32_t form_side = 5;
inline constexpr int32_t form_cells = form_side * form_side;
// Formation template count and the custom formation's template value.
inline constexpr int32_t form_tpl_count = 10;
inline constexpr int32_t form_custom = -2;
// Character id range: only these members are placed by the grid.
inline constexpr int32_t form_pc_first = 1001, form_pc_last = 7999;

// Formation grid: 25 values row by row (index = row x 5 + column).
using form_grid_t = std::array<int32_t, form_cells>;

// Formation template: the template's places (0 none, 1 front, 2 back); template 0 for any
// number outside 0..9.
const form_grid_t& form_tpl(int32_t t);

// Formation is character: a unit whose id is a character id.
bool form_is_pc(const unit_t* u);
// Formation is back: an arcane class, or no melee weapon in the main hand.
bool form_is_back(const unit_t& u);

// Formation grid fill: the ids of the characters among the members placed by a template, or by
// the custom grid for form_custom (cells of absent or repeated ids cleared, newcomers on the first
// free cells).
void form_grid_fill(form_grid_t& out, int32_t tpl, const form_grid_t& custom, const std::vector<unit_t*>& members);
// Formation first free: the first index whose cell is 0, else -1.
int32_t form_first_free(const form_grid_t& g);

// Formation box: first and last column and row of the non-zero cells.
struct form_box_t {
    int32_t c0 = 1000000000;   // first column
    int32_t c1 = -1000000000;  // last column
    int32_t r0 = 1000000000;   // first row
    int32_t r1 = -1000000000;  // last row
};
// Formation bounding box of the non-zero cells (the sentinels above when the grid is empty).
form_box_t form_bbox(const form_grid_t& g);
// Formation rotate: 0 a copy; 1 rows upside down; 2 row 0 to the left column; 3 row 0 to the
// right column.
form_grid_t form_rotate(const form_grid_t& g, int32_t turn);
// Formation facing: the turn that points row 0 from a cell toward another.
int32_t form_facing(pt_t cell, pt_t other);

// Formation start data: the usable start cells of the battle set-up, the candidates and the
// preferred cell.
struct form_start_t {
    int32_t w = 0;                 // grid width
    int32_t h = 0;                 // grid height
    std::vector<int32_t> cells;    // one per cell row by row, 1 a usable start cell
    std::vector<pt_t> cands;       // candidate start cells in the set-up's order
    pt_t pref{-1, -1};             // preferred start cell ({-1, -1} none)

    // Usable: inside the grid and still 1.
    bool usable(pt_t p) const;
    // Use: the cell is no longer usable.
    void use(pt_t p);
};

// Formation try place: the grid's units put with their box corner at s, exactly or (nearest) on
// the nearest usable cells; the others beside their owner or a placed unit, then anywhere. On
// failure nothing is changed.
bool form_try_place(const std::vector<unit_t*>& units, form_start_t& st, pt_t s, const form_grid_t& g, bool nearest);
// Formation place on: the units placed on the start data by the formation, turned toward the
// facing cell; false when some unit found no cell (it keeps position {-1, -1}).
bool form_place_on(const std::vector<unit_t*>& units, form_start_t& st, pt_t facing, int32_t tpl,
                   const form_grid_t& custom);
// Formation place party: the player party's formation on the battle being deployed (its free
// candidate cells, the preferred cell pref) facing the enemy's cell; the deployment's candidates
// lose the cells taken. False when some unit found no cell.
bool form_place_party(const std::vector<unit_t*>& units, pt_t facing, pt_t pref);
