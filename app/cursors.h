// The program's colour cursors, shown by number.
#pragma once

#include <vector>

// Number of cursors in the table.
inline constexpr int cursor_count = 19;

// Load cursors: makes the 19 colour cursors from "gfx/cursors/" (an empty entry for a
// picture that is missing) and shows cursor 0; always true.
bool load_cursors();
// Free cursors: frees every cursor.
void free_cursors();
// Set cursor: nothing when it is the number shown; -1 hides the cursor; 0 to 18 show that
// cursor (an empty entry or another number shows the default cursor).
void set_cursor(int n);
// Cursor shown: the number shown now.
int cursor_shown();
// Cursor pick: the table entry that a number shows, given which entries loaded: its own entry,
// else entry 0 (the default cursor), else -1 (the system's cursor).
int cursor_pick(int n, const std::vector<bool>& loaded);
// Cursors loaded: which table entries hold a cursor (always 19 entries after load_cursors).
std::vector<bool> cursors_loaded();
