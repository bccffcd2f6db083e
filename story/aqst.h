// Generated quests of the generated world: the calls other parts of the story make on them.
#pragma once

#include <cstdint>

// Regenerate all: empties the quest map, then generates, rebuilds the offers and the target markers
// (start of a new adventure in the generated world).
void aqst_regen_all();
// Quests changed: counts a change, then generates, rebuilds the offers and the target markers
// (after every accept, hand-in or abandon, and when the guild level rises).
void aqst_changed();
