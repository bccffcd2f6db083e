// Sane ranges of the unit fields that saves and data scripts give: far wider than any real game
// needs, and narrow enough that the rules' arithmetic on them (levels times hit dice, sums of
// ability modifiers, points per level times levels) stays inside 32 bits. Readers hold values to them.
#pragma once

#include <algorithm>
#include <cstdint>

// Level limit: unit levels, class levels and class-list lengths, 0 up to this.
inline constexpr int32_t lim_lv = 1000;
// Ability limit: ability scores, 0 up to this.
inline constexpr int32_t lim_abi = 10000;
// Hit point limit: hit points and hit dice sums, -lim_hp up to lim_hp.
inline constexpr int32_t lim_hp = 10'000'000;
// Experience limit: experience points, 0 up to this.
inline constexpr int32_t lim_xp = 1'000'000'000;
// Points limit: skill points held and per level, -lim_pts up to lim_pts.
inline constexpr int32_t lim_pts = 1'000'000;
// Hit die limit: sides of a hit die and racial hit dice, 0 up to this.
inline constexpr int32_t lim_hd = 1000;

// Limit clamp: v held to lo..hi.
inline int32_t lim_clamp(int32_t v, int32_t lo, int32_t hi) { return std::clamp(v, lo, hi); }
