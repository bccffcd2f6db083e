// The files of the adventure slot being loaded that its check found damaged or missing, so that a
// reader that takes a missing file for one never written (and starts it anew) can tell the two.
#pragma once

#include <vector>

#include "base/str.h"

// Slot lost files: the paths, set by menus/slot_check.cpp before anything of the slot is read.
std::vector<Str>& slot_lost_files();
// Slot file lost: the path is one of them.
bool slot_file_lost(const Str& path);
