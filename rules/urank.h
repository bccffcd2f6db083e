// Unit ranks of monsters (normal, elite, solo, minion) with their multipliers.
#pragma once

#include <cstdint>

#include "base/text_rec.h"

// Unit rank: a rank's texts and its figures.
class urank_t : public text2_t {
public:
    int32_t hp_mul = 0;    // hit-point multiplier; 0 or below: exactly 1 hit point
    int32_t enc_pct = 0;   // encounter strength in percent
    int32_t xp_pct = 0;    // experience value in percent
    int32_t loot_pct = 0;  // treasure value in percent
    uint32_t color = 0;    // colour of the rank's mark-up (ARGB)
};

// Unit rank by id: entries 0..4 (texts from "uranks" on the first call); 5 and above, and negative
// ids, give entry 0.
const urank_t& urank_by_id(int32_t id);
// Unit rank strength scale: x2 for rank 2, x5 for rank 3, /4 for rank 4 (integer), else unchanged.
int32_t urank_str_scale(int32_t value, int32_t rank);
// Unit rank strength scale of a double: x0.25 for rank 4.
double urank_str_scale(double value, int32_t rank);
// Unit ranks reset: the table is built again on the next call (tests).
void uranks_reset();
