// Two small channels between parts of the game that do not know each other: the game command
// queue (one record handed on per frame) and the event observers (windows told of a change).
// Single-threaded: everything runs on the run loop's thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "base/str.h"

class wnd_t;

// First and last code that the program posts.
inline constexpr int32_t game_cmd_first = 0xB006;
inline constexpr int32_t game_cmd_last = 0xB01B;
// Event id: the shown unit or its equipment changed.
inline constexpr int32_t evt_unit_changed = 0xB000;

// Game command: one record of the queue.
struct game_cmd_t {
    int32_t code = 0;           // 0xB006 to 0xB01B (0 in a default record)
    int32_t a = 0;              // first integer argument: a kind, an id or a result
    int32_t b = 0;              // second integer argument
    std::vector<int32_t> list;  // ids, e.g. the monsters met in a battle
    int32_t c = 0;              // further integer; no poster sets it
    StrA s1;                    // narrow text: a key or an item or encounter text, UTF-8 bytes as posted
    Str s2;                     // wide text: a text to show
};

// Game command post: appends a record with that code. The reference stays valid (posting more
// records does not move it) until the frame takes the record, so the caller may fill in the list
// or s2 in place right after posting.
game_cmd_t& game_cmd_post(int32_t code);
// Game command post with the first integer.
game_cmd_t& game_cmd_post(int32_t code, int32_t a);
// Game command post with both integers.
game_cmd_t& game_cmd_post(int32_t code, int32_t a, int32_t b);
// Game command post with the narrow text.
game_cmd_t& game_cmd_post(int32_t code, const StrA& s1);
// Game command post with the narrow text and the first integer.
game_cmd_t& game_cmd_post(int32_t code, const StrA& s1, int32_t a);

// Game command deferrable: the codes that wait while a modal window is open or something is
// dragged (their handling opens a window or starts a talk, a quest or a battle).
bool game_cmd_deferrable(int32_t code);
// Game command take: removes and returns the front record, or none when the queue is empty or,
// with modal_or_drag set, the front record waits (then every record behind it waits too).
std::optional<game_cmd_t> game_cmd_take(bool modal_or_drag);
// Game command queue empty.
bool game_cmd_queue_empty();
// Game command queue size: records waiting.
size_t game_cmd_queue_size();
// Game command queue clear: drops every waiting record (shutdown and tests).
void game_cmd_queue_clear();

// Event call: how a listener is told of an event (the toolkit calls wnd_t::on_event).
using evt_call_fn = std::function<void(wnd_t*, int32_t id)>;
// Event set call: installs the call; returns the one it replaces. Without one nothing is called.
evt_call_fn evt_set_call(evt_call_fn fn);
// Event listen: the window hears of the id from now on (registered twice, it hears twice).
void evt_listen(wnd_t* w, int32_t id);
// Event notify: every window listening to the id, in registration order. A window that
// registers during the walk is first told next time; one forgotten during it is not told.
void evt_notify(int32_t id);
// Observers forget: the window stops listening to every id (the window is being destroyed).
void observers_forget(wnd_t* w);
// Event listeners: the windows listening to the id, in registration order.
std::vector<wnd_t*> evt_listeners(int32_t id);
// Event registry clear: forgets every listener (shutdown and tests).
void evt_registry_clear();
