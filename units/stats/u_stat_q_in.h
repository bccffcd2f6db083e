// Shared pieces of the statistic query files: cached labels and small helpers.
#pragma once

#include <cstdint>

#include "base/str.h"

class unit_t;

namespace u_stat_q {

// Label: the name of a text key, the record kept once the scripts have filled it.
const Str& lbl(const char16_t* key);
// Label of two keys joined by a blank ("lv mod", "u_sz mod").
Str lbl2(const char16_t* a, const char16_t* b);
// Best ability: the index of the highest modifier, the first on ties.
int32_t best_abi(const unit_t& u);

}  // namespace u_stat_q
