// The dungeon trace: with OMBRATH_DGN_TRACE set the program prints, for a script that drives it with
// the mouse, the dungeon sites on the world map, each scene change, the shown rooms of a layer after
// each walk, the skill-attempt dialog's buttons and each room battle's result.
#pragma once

#include <cstdint>

// Dungeon trace on: the switch is set in the environment.
bool dgn_trace_on();
// Dungeon trace bind: the per-frame printing joins the drawing hooks (only with the switch).
void dgn_trace_bind();
// Dungeon trace rooms: the party's cell and layer, then every shown room with its index, kind,
// state and screen centre.
void dgn_trace_rooms();
// Dungeon trace result: a room battle's result code.
void dgn_trace_result(int32_t res);
