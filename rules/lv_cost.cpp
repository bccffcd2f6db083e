// Level-cost curves.
#include "rules/lv_cost.h"

#include <cstdint>

#include "rules/session.h"

namespace lv_cost {

// Band constants of the two level costs and of the arena form.
constexpr int32_t k_cost = 20;
constexpr int32_t k_cost2 = 100;
constexpr int32_t k_arena = 1000;

// Wide integer: holds k x (L/5 + 2)^2 x L for any int32 L and k without overflow.
using wide_t = __int128;

// Saturate: a wide figure held to the int32 range.
int32_t sat(wide_t v)
{
    if (v > INT32_MAX) return INT32_MAX;
    if (v < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(v);
}

// Band value, wide (C++ division already truncates towards zero).
wide_t band_wide(wide_t lv, wide_t k)
{
    const wide_t q = lv / 5, r = lv % 5;
    const wide_t base = k * (q + 1) * (q + 1);
    const wide_t step = (k * (q + 2) * (q + 2) - base) / 5;
    return base + r * step;
}

}  // namespace lv_cost

int32_t band_cost(int32_t lv, int32_t k) { return lv_cost::sat(lv_cost::band_wide(lv, k)); }

int32_t level_cost(int32_t lv)
{
    if (game_mode == 1) return lv_cost::sat(lv_cost::band_wide(lv, lv_cost::k_arena) * 4 / 20);
    return band_cost(lv, lv_cost::k_cost);
}

int32_t level_cost2(int32_t lv)
{
    if (game_mode == 1) return lv_cost::sat(lv_cost::wide_t{2} * level_cost(lv));
    return lv_cost::sat(lv_cost::wide_t{lv} * lv_cost::band_wide(lv, lv_cost::k_cost2));
}

int32_t level_cost_pct(int32_t cost, int32_t pct)
{
    if (pct == 100) return cost;
    return lv_cost::sat(lv_cost::wide_t{cost} * pct / 100);
}
