// The daily business step: the event passes, the monthly settlement and the delivery of craft
// orders by the day number, each seeded from the world seed and the day; and the clock tick that
// runs the event passes held back while time passed quietly.
#pragma once

#include <cstdint>
#include <functional>

#include "business/bus.h"

// Month length, event offset, delivery period (days) and the seed offset of the passes.
inline constexpr int32_t bus_month_days = 30;
inline constexpr int32_t bus_evt_offset = 10;
inline constexpr int32_t bus_dlv_days = 10;
inline constexpr int32_t bus_seed_offset = 627573;

// Business events on: one of the two event house rules is on.
bool bus_evts_on();
// Business daily: the step of the clock's day (nothing in the fixed world).
void bus_daily();
// Business tick: every clock advance; runs the event passes held back, once the quiet switch is off.
void bus_tick();
// Business event pass: seeds with the world seed + seed value, draws one, and rolls a new event
// (without continuing those under way) for every business whose type has a risk above 2.
void bus_evt_pass(int32_t seed);
// Business day trace: one line per pass that runs, "<day> <pass> <seed offset>" (passes "evts",
// "high", "settle", "deliver"; the clock tick's held-back passes "tick evts" and "tick high").
// seam: its empty default is what the game runs, read through bus_day_trace_put; tests and traces set it
std::function<void(const Str& line)>& bus_day_trace();
// Business day trace line: to the trace when one is set (the game keeps none).
void bus_day_trace_put(const Str& line);
// Business deliver: the delivery of one business's craft orders (the daily step's delivery pass).
void bus_deliver(bus_t& b);
