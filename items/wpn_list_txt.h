// Weapon lists of proficiency feats: the built-in weapons of a category and group by name.
#pragma once

#include <cstdint>
#include <vector>

#include "base/str.h"

// Weapon template ids: the built-in weapon templates in table order.
std::vector<int32_t> wpn_tpl_ids();
// Make weapon list text: for kind 1 the names of the built-in weapons of category (0 any) and
// group (0 any) joined by ", " ("s_none" when none), then ". "; other kinds give nothing.
Str mk_wpn_list_txt(int32_t kind, int32_t cat, int32_t grp);
