// The generated world's files in a save slot: seven parts under "wlds/", four of which never change
// after generation and are written only by the first save after it.
#pragma once

#include "base/str.h"

// World file name: slot folder + "wlds/" + the world id + "_" + part + ".txt".
Str wld_file_name(const Str& slot, const char* part);
// Save world files: writes the parts into the slot folder (given with its "/").
void save_world_files(const Str& slot);
// Load world files: reads the parts into the world map and the site registry; true only when
// every required part was read (the first failure ends it, what was read stays). The caller then
// runs wld_map_setup.
bool load_world_files(const Str& slot);
// World info problem: why the slot's world info file is no whole file of the writer ("" when it
// is): missing, no UTF-8 text, cut short, or a size the generator never makes. Without it the
// slot's world is nothing.
Str wld_info_problem(const Str& slot);
