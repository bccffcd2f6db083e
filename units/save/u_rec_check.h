// The rule records of a loaded save: a character or item whose class, race, skill or template record
// is gone from the data, or left without a field, would be rebuilt from a default record and saved
// lower by the next save, so the load refuses such a slot instead.
#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include "base/str.h"

class itm2_t;
class pty_t;
class unit_t;

// Item template problem: why the template of item id cannot stand for a saved item ("" when it
// can: an empty slot, a built-in template 1-249, or a whole record of "itms").
Str itm_tpl_problem(int32_t id);
// Class record problem: why class id c cannot stand for a saved character's class ("" when it can:
// no class 0, the any-class record, or a whole record of "clss2", or of "u_tps" for a unit type).
Str cls_rec_problem(int32_t c);
// Unit record problem: why the unit has no class at all (its first class 0), or why its race,
// classes, ranked skills or worn and spare items name a record the data lacks or left empty (""
// when none does); names the character and, when given, its file.
Str u_rec_problem(const unit_t& u, const Str& file = Str());
// Unit file name: the character file of a unit as the player reads it in its slot ("" for none).
using u_file_name_fn = std::function<Str(const unit_t& u)>;
// Units record problem: u_rec_problem of each unit (nulls skipped), its file named by file_of when
// given; the first problem found, "" when none.
Str units_rec_problem(std::span<unit_t* const> units, const u_file_name_fn& file_of);
// Party record problem: units_rec_problem of the members, then the bag's items and the bank's
// items (bank); the first problem found, "" when none.
Str pty_rec_problem(const pty_t& p, std::span<const itm2_t> bank, const u_file_name_fn& file_of = nullptr);
