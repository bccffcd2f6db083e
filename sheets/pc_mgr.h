// The character manager: the characters kept outside any game, and making or filling a party
// from them.
#pragma once

#include <cstdint>

// Opens the manager in a mode (0 make a new party, 1 add to the current one); true on OK.
bool pc_mgr_run(int32_t mode);
inline bool pc_mgr_make_pty() { return pc_mgr_run(0); }
inline bool pc_mgr_add_to_pty() { return pc_mgr_run(1); }
