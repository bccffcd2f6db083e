// Flight: running from a battle (a surrender in the arena, a chase in the adventure) and from a
// hostile party on the world map, with the casualty rate the world map offers the choice with.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "base/str.h"

class unit_t;

// Flight hooks: the boxes a flight shows; an empty one gives the headless answer beside it.
struct flee_hooks_t {
    // Confirm: the question in a confirm box with a caption; true to flee.
    // seam: empty calls z_cfm_box, read through flee_ask; replaced by FleeTest, flee_trace
    std::function<bool(const Str& text, const Str& caption)> confirm;
    // Message: the outcome in a message box sized to its text.
    // seam: empty calls z_msg2_box, read through flee_tell; replaced by FleeTest, flee_trace
    std::function<void(const Str& text, const Str& caption)> msg;
    // Notice: a floating notice in a colour.
    // seam: empty calls ani_notify_text, read through flee_notice; replaced by FleeTest, flee_trace
    std::function<void(const Str& text, uint32_t colour)> notice;
};
// Flight hooks: the one set.
flee_hooks_t& flee_hooks();
// The seams' readers: the real service, or the seam's answer when a test set it.
// Ask: z_cfm_box; true to flee.
bool flee_ask(const Str& text, const Str& caption);
// Tell: z_msg2_box sized to its text.
void flee_tell(const Str& text, const Str& caption);
// Notice: ani_notify_text, a floating notice in a colour.
void flee_notice(const Str& text, uint32_t colour);

// Flight notice colour of a refused flight.
inline constexpr uint32_t flee_refused_col = 0xFFEE3366;

// Flee battle: the battle scene's flight command.
void flee_battle();
// Battle pursuers: with a set, fills it with the pursued units in turn order; with null, each
// pursuer strikes one of the units it can reach.
void btl_pursuers(std::vector<unit_t*>* pursued);
// Flee casualty rate: the percent chance (0..95) that a member is caught fleeing from a party
// of the enemy level.
int32_t flee_casualty_rate(int32_t enemy_lv);
// Flee world: the world-map flight from a party of the enemy level; 4 when somebody still
// stands, else 5.
int32_t flee_world(int32_t enemy_lv);
