// A unit's power names: the power's name mark followed by what the unit has of it (counts,
// companions, chosen enemies, element, chosen weapon, stacked bonuses).
#pragma once

#include <cstdint>

#include "base/str.h"

class Pwr;
class unit_t;

// Unit power flag: counts show the use limit, and flagged stack powers show their count.
inline constexpr uint32_t upn_limits = 0x10000000;

// Make unit power suffix: appends to out what the unit has of the power.
Str& mk_u_pwr_suffix(Str& out, const Pwr& p, const unit_t& u, uint32_t flags);
// Make unit power name: the name mark without its suffix, the unit's part, then the suffix when
// the flags asked for it.
Str mk_u_pwr_name(const Pwr& p, const unit_t& u, uint32_t flags);
