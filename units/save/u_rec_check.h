// The rule records that a loaded save names: a character or item whose class, race, skill or
// template record is gone from the data, or left without a field, would be rebuilt from a default
// record and saved lower by the next save, so the load refuses such a slot instead.
#pragma once

#include <cstdint>
#include <span>

#include "base/str.h"

class itm2_t;
class pty_t;
class unit_t;

// Item template problem: why the template of item id cannot stand for a saved item ("" when it
// can: an empty slot, a built-in template 1-249, or a whole record of "itms").
Str itm_tpl_problem(int32_t id);
// Unit record problem: why the unit's race, classes, ranked skills or worn and spare items name a
// record the data lacks or left empty ("" when none does); names the character.
Str u_rec_problem(const unit_t& u);
// Party record problem: u_rec_problem of each member, then the bag's items and the bank's items
// (bank); the first problem found, "" when none.
Str pty_rec_problem(const pty_t& p, std::span<const itm2_t> bank);
