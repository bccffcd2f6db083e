// Drawing one local-map cell: its ground, then its tile picture.
#pragma once

#include "base/geom.h"

class base_tmap_t;

// Map draw lines: lines 4 pixels wide every step pixels over r, vertical first, the first centred
// at r's edge plus the phase taken positive modulo the step; each drawn while it meets r.
void map_draw_lines(const rect_t& r, int32_t phase_x, int32_t phase_y, int32_t step, uint32_t argb);

// Local draw tile: the cell's ground piece, then its tile's piece when the tile differs, into r;
// the piece varies with the cell's place. Nothing for a cell outside the map.
void loc_draw_tile(const base_tmap_t& map, pt_t cell, const rect_t& r);
