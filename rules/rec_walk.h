// Walking the number-keyed record tables of the data scripts, with every skipped entry reported.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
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
// monsters, items, powers). Missing, of another kind, without a record (a table value at a whole
// number key from lo to hi), or without a record that rules/fixed_ids.h marks as needed, it is
// noted in the script context's rule errors with the file that defines it (rule_table_file) and
// what is wrong, and the start stops; whole, any note of it goes. A record without a field ("{}")
// is said on the developer output; a missing record that the rules only name (need 0) is not (the
// bundled data leaves many out). The Lua stack is left as found.
void lua_vital_table(const char* table, const char* what, int32_t lo, int32_t hi);

// Rule table file: the data script that defines a rule table of records, relative to the text
// folder ("en/clss.lua"); "" for a table not listed.
const char* rule_table_file(std::string_view table);

// Rule record problem: why record id of a rule table cannot stand for what a save names ("" when
// it can): the table has no record there, or the record has no field. "" too when the script
// context has no state or the global is no table (the start-up check stands for those).
Str lua_rec_problem(const char* table, int32_t id);

// Key of a table walk as text, for messages: the key at stack index -2, converted on a copy so that
// the walk goes on (another kind of key gives its type name).
Str lua_walk_key_text(sc_t& sc);

// Records note: one developer-output line about record id of a table: "<table>[<id>]: <what>".
void lua_rec_note(const char* table, int32_t id, const char16_t* what);
