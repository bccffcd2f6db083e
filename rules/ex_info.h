// The extra information record that rarity levels, enchantment categories and encounter
// difficulties share.
#pragma once

#include <cstdint>

#include "base/text_rec.h"

// Extra information record: a text record with a colour and four values (rarity levels,
// enchantment categories, encounter difficulties).
class ex_info_t : public text2_t {
public:
    uint32_t clr = 0;         // colour, ARGB
    int32_t v[4] = {};        // values 1..4
};
