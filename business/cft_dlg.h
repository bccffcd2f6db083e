// The crafting dialog of a crafting skill: its recipes, their chances and costs, and the craft.
#pragma once

#include <cstdint>

// Opens the crafting dialog for a crafting skill id.
void open_crafting(int32_t skill);
