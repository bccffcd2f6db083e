// Drawing one local-map cell: its ground, then its tile picture.
#pragma once

#include "base/geom.h"

class base_tmap_t;

// Local draw tile: the cell's ground piece, then its tile's piece when the tile differs, into r;
// the piece varies with the cell's place. Nothing for a cell outside the map.
void loc_draw_tile(const base_tmap_t& map, pt_t cell, const rect_t& r);
