// Level-cost curves: the integer curves that turn a character or party level into gold or points.
// Quadratic in bands of five levels, linear inside a band.
#pragma once

#include <cstdint>

// Band cost: B(L, k) = k x (L/5 + 1)^2 + (L % 5) x one fifth of the step to the next square.
// Worked wide and held to the int32 range, so huge levels saturate instead of wrapping.
int32_t band_cost(int32_t lv, int32_t k);
// Level cost: the arena form B(L, 1000) x 4 / 20, else B(L, 20).
int32_t level_cost(int32_t lv);
// Level cost 2: the arena form 2 x level_cost, else L x B(L, 100) (saturating).
int32_t level_cost2(int32_t lv);
// Level cost percent: a cost scaled by a percentage, 100 unscaled (saturating).
int32_t level_cost_pct(int32_t cost, int32_t pct);
