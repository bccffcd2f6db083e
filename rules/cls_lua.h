// Field readers of the class and race loaders: each reads one field of the record table on top of
// the Lua stack; a missing field leaves the value alone, and so does a field of the wrong type,
// which is also reported with the table's name and the record id.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "base/str.h"
#include "base/text_rec.h"

namespace cls_lua {

// Record reader: the table name and record id that messages name.
struct rec_rd_t {
    const char16_t* table;  // Lua table name, e.g. "clss2"
    int32_t id;             // record id (number key)

    // Reports one line about the record to the developer output.
    void report(const Str& what) const;
    // Int field: a number (or numeric text).
    bool i(const char* name, int32_t& out) const;
    // Ranged int field: as i, a value outside lo..hi is held to the nearer end and reported.
    bool ir(const char* name, int32_t& out, int32_t lo, int32_t hi) const;
    // Unsigned field: a number read as 32 bits (flags above 0x7FFFFFFF keep their bits).
    bool u(const char* name, uint32_t& out) const;
    // Text field: a string or number.
    bool s(const char* name, Str& out) const;
    // Int list field: a number or an array of numbers; replaces the list.
    bool iv(const char* name, std::vector<int32_t>& out) const;
    // Signed power list field: as iv; an id whose size is not below the power table's is dropped
    // and reported. A negative id removes the power it names.
    bool ivp(const char* name, std::vector<int32_t>& out) const;
    // Level map field: number keys to a number or an array of numbers; replaces the map.
    bool ivm(const char* name, std::map<int32_t, std::vector<int32_t>>& out) const;
};

// Named records: ten built-in records with fixed keys, then filled from a Lua text table by number
// key (key i fills record i).
std::unique_ptr<std::array<text2_t, 10>> named_recs(const char* const (&keys)[10], const char16_t* table);
// Number keys of the table on top, ascending; other keys are reported as skipped.
std::vector<int32_t> sorted_keys(const char16_t* table);
// Record function: reads the record table on top of the Lua stack.
using rec_fn = std::function<void(const rec_rd_t& rd, int32_t id)>;
// Walks the records of a global table in ascending id order: fn gets each record that is a table
// (other entries are reported as skipped). False when the global is not a table. The stack is
// left as found.
bool walk_recs(const char* global, const char16_t* name, const rec_fn& fn);

}  // namespace cls_lua
