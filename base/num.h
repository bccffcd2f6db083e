#pragma once
// Small numeric helpers: percent scaling, capped counters, powers, colour dimming.

#include <algorithm>
#include <cstdint>

// Percent apply: scales v in place by pct percent (truncated toward 0); returns the new value.
int pct_apply(int& v, int pct);
// Count within: how many of step, 2 step, 3 step ... do not exceed limit; 0 for a step below 1.
int count_within(int step, int limit);
// Increment capped: adds 1; above max it becomes max and false is returned.
bool inc_capped(int& v, int max);
// Decrement floored: subtracts 1; below min it becomes min and false is returned.
bool dec_floored(int& v, int min);
// Increment cycling: adds 1, wrapping to 0 past n - 1; returns the new value.
int inc_cycle(int& v, int n);
// Clamp to int32: a 64-bit intermediate result stored back into 32 bits.
inline int32_t clamp32(int64_t v) { return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }
// Wrapping add: a 32-bit sum that wraps instead of overflowing.
inline int32_t wrap_add(int32_t a, int32_t b) { return int32_t(uint32_t(a) + uint32_t(b)); }
// Integer power: a to the n (1 for n <= 0), wrapping in 32 bits.
int ipow(int a, int n);
// Compare by flags: true when a set flag's test holds (1 equal, 2 differ, 4 greater, 8 less).
bool cmp_by_flags(int a, int b, int flags);
// In range: lo <= v <= hi.
bool in_range(int v, int lo, int hi);
// In count: 0 <= i < n.
bool in_count(int i, int n);
// Colour scale: multiplies red, green and blue of an ARGB colour by the factor, clamped to 0..255.
uint32_t colour_scale(uint32_t argb, double factor);
// Wide text not empty: the pointer is set and its first unit is not 0.
bool wcs_not_empty(const char16_t* s);
// C text not empty: the pointer is set and its first byte is not 0.
bool cstr_not_empty(const char* s);
