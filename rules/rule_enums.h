// Rule enumeration texts: action costs, armour and shield types, weapon categories and hands, each
// a table of text records with default keys, filled from the Lua text table of the same name.
#pragma once

#include <cstdint>

#include "base/str.h"

class text2_t;

// Action cost by id: "act_costs" (0 none, then null, auxiliary, standard, full).
const text2_t& act_cost_by_id(int32_t id);
// Armour type by id: "amr_types" (0 none, light, medium, heavy).
const text2_t& amr_type_by_id(int32_t id);
// Shield type by id: "shd_types" (0 none, light, heavy, tower).
const text2_t& shd_type_by_id(int32_t id);
// Weapon category by id: "wpn_cats" (0 none, simple, military, exotic, natural).
const text2_t& wpn_cat_by_id(int32_t id);
// Weapon hands by id: "wpn_handss" (0 none, then four hand kinds).
const text2_t& wpn_hands_by_id(int32_t id);
// Weapon hands short: the record's short text when set, else its name.
const Str& wpn_hands_short(int32_t id);
// Encounter template by id: "enc_tpls" (0 none, then eight force compositions).
const text2_t& enc_tpl_by_id(int32_t id);
// Defence kind short: the defence kind's short text when set, else its name.
const Str& def_kind_short(int32_t id);
// Rule enumerations reset: the tables are built again on next use (another language, tests).
void rule_enums_reset();
