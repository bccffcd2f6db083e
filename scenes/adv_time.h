// The adventure's passing of time: the per-frame step that moves the clock while a map scene is
// shown with a time speed above 0, the hour of the generated world, game seconds spent by actions,
// and the watch for a wiped-out party that ends the game.
#pragma once

#include <cstdint>
#include <functional>

// Business events quiet: 1 while time passes that must not raise business events; those that fall
// due wait for a later day (time spent in one go by an action, not by travel).
extern int32_t bus_evts_quiet;
// Last time speed: the speed that resuming restores (0 at every start).
extern int32_t last_time_speed;
// Hour rest seconds: generated world, seconds spent but not yet a whole hour (0..3599).
extern int32_t hour_rest_secs;

// Fixed world: game seconds a frame passes for each unit of time speed.
inline constexpr int32_t adv_secs_per_speed = 120;
// Generated world: least milliseconds between two hours passed by the frame step.
inline constexpr uint32_t adv_hour_gap_ms = 300;

// Adventure time hooks: the services above the scenes folder.
struct adv_time_hooks_t {
    // Game over: the wiped-out party's road back to the main menu (empty: nothing).
    // filled by menus/adv_start.cpp
    std::function<void()> game_over;
};
// Adventure time hooks: the one set.
adv_time_hooks_t& adv_time_hooks();

// Adventure time step: the frame's step while the game mode is the adventure.
void adv_time_step();
// Adventure time runs: the clock runs on a map scene, so the frame step moves it (the fixed
// world's journey and clock step with every frame, not with the time passed).
bool adv_time_runs();
// Adventure hour step: one game hour of the generated world (rest or journey, the parties, the clock).
void adv_hour_step();
// Advance travel time: game seconds pass; the generated world passes whole hours only and keeps
// the rest for later.
void advance_travel_time(int64_t s);
// Adventure pass hours: hours of game time; with defer, business events wait while they pass.
void adv_pass_hours(int32_t hours, bool defer);
// Adventure time reset: the kept seconds and the hour tick forgotten (a new start).
void adv_time_reset();
