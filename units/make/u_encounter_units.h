// Units of an encounter: one monster unit per count of each group of an encounter plan.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "rules/enc.h"
#include "units/record/u_grp.h"

class unit_t;

// Encounter unit maker: builds a monster unit of an id at a level; a seam for tests (empty: the
// generated monster unit, unit_t::from_mon).
// seam: its empty default is what the game runs, read through enc_unit_make; tests set it
std::function<std::unique_ptr<unit_t>(int32_t mon, int32_t lv)>& enc_unit_maker();
// Encounter unit of a monster id at a level: the maker's when a test set it, else the generated one.
std::unique_ptr<unit_t> enc_unit_make(int32_t mon, int32_t lv);

// Encounter units most: the units one plan makes at most; counts beyond are cut with a message.
inline constexpr int32_t enc_units_max = 100;
// Encounter make units: a new owning group of the plan's monster units; seeded by the
// plan when "mon_rd_data_fixed" is a non-zero number. Unknown monsters make none (a message).
std::unique_ptr<unit_grp_t> enc_make_units(const enc_spec_t& spec);
// Encounter fixed data reset: "mon_rd_data_fixed" is read again on the next call (tests).
void enc_fixed_reset();
