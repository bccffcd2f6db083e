// Walking the number-keyed record tables of the data scripts, with every skipped entry reported.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "base/str.h"

class sc_t;

// Record walk function: called with the record's id while its table is on top of the Lua stack.
using rec_walk_fn = std::function<void(int32_t id)>;

// Record ids: the keys of the table on top that are whole numbers from lo to hi, ascending; every
// other key is written to the developer output with the table's name and skipped. A quit request
// (sc_stop_requested) ends the walk early, as it ends lua_recs_walk.
std::vector<int32_t> lua_rec_ids(const Str& name, int32_t lo, int32_t hi);

// Records walk: in ascending id order, for every entry of the Lua global table whose key is a whole
// number from lo to hi and whose value is a table, calls fn with that table on top. Other entries
// are skipped and written to the developer output with the table's name and the entry's key. False
// (and a line) when the global is missing or not a table; a table without one record is said too.
// The Lua stack is left as found.
bool lua_recs_walk(const char* table, int32_t lo, int32_t hi, const rec_walk_fn& fn);

// Vital table: checks a rule table that the game cannot be played without (its classes, skills,
// monsters, items, powers). Missing, of another kind, or without a record (a table value at a whole
// number key from lo to hi) it is noted in the script context's rule errors with the file that
// defines it (relative to the text folder) and "no <what>", and the start stops; whole, any note
// of it goes. The Lua stack is left as found.
void lua_vital_table(const char* table, const char* file, const char* what, int32_t lo, int32_t hi);

// Key of a table walk as text, for messages: the key at stack index -2, converted on a copy so that
// the walk goes on (another kind of key gives its type name).
Str lua_walk_key_text(sc_t& sc);

// Records note: one developer-output line about record id of a table: "<table>[<id>]: <what>".
void lua_rec_note(const char* table, int32_t id, const char16_t* what);
