// Session state: the game mode and world kind, the game and slot being played, the last-used
// records and the save version of the slot being read. Every game folder may read it.
#pragma once

#include <cstdint>

#include "app/game_mode.h"
#include "base/str.h"

// Current game id (in the arena: the run) being played.
extern int32_t cur_game_id;
// Current slot being played.
extern int32_t cur_slot;
// Last-used generated-world game id and its slot.
extern int32_t last_adv2;
extern int32_t last_adv2_sub;
// Last-used fixed-world game id and its slot.
extern int32_t last_adv;
extern int32_t last_adv_sub;
// Last-used arena run id.
extern int32_t last_arn;
// Save version of the slot being read (current 49 for a new game).
extern int32_t save_ver;

// Current save version, the one every writer writes.
inline constexpr int32_t save_ver_current = 49;

// Units directory: "pcs/" in the generated world, else "units/".
const char16_t* units_dir_name();
// Unit file path: folder + units_dir_name() + "%d.txt".
Str unit_file_path(const Str& folder, int32_t id);
