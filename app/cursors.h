// The program's colour cursors, shown by number.
#pragma once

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
