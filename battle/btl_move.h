// Movement on the battle map: which cells a unit may stand on, and the free cells near a cell.
#pragma once

#include <cstdint>

#include "base/geom.h"
#include "units/unit.h"

// Point walkable: inside the battle map and its walking class is not 6 (false without a map).
bool pt_walkable(pt_t p);
// Point standable: a non-ethereal unit needs a walkable cell without a non-ethereal unit, an
// ethereal one a cell without an ethereal unit; except is left out of the count.
bool pt_standable(pt_t p, bool not_eth, const unit_t* except = nullptr);
// Point standable for: pt_standable in the unit's own plane, the unit itself left out.
bool pt_standable_for(pt_t p, const unit_t& u);
// Point free cell: walkable and no standing unit of either plane on it.
bool pt_free_cell(pt_t p);
// Battle-field free cell near: the cell when free, else the first free one of the 8 compass cells
// at distance 1, 2, ... (row order from the upper left); {-1, -1} when none.
pt_t bf_free_cell_near(pt_t cell);
