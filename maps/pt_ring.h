// Copying a run of points out of a closed ring of points (an outline walked round), as the world
// generator lays roads and coasts along a site's surroundings.
#pragma once

#include <cstdint>
#include <vector>

#include "base/geom.h"

// Point ring copy: inserts count consecutive points of the ring from index start into dst at pos
// (at the end when pos is negative or past the end); with wrap the run goes on from the ring's
// beginning, without it the run stops at the ring's end. An empty ring or a start outside it copies
// nothing.
void pt_ring_copy(const std::vector<pt_t>& ring, std::vector<pt_t>& dst, int32_t start, int32_t count, int32_t pos,
                  bool wrap);
