// Saving the running adventure into a slot of the current game and reading a slot back.
#pragma once

#include <cstdint>

// Writes the current adventure into that slot of the current game; false when nothing was saved.
bool save_game(int32_t slot);

// Reads a slot into memory; false only when the slot folder does not exist.
bool load_game(int32_t game_id, int32_t slot);
