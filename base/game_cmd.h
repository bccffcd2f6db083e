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

// Game command codes. "Deferred" ones wait, with everything behind them, while a modal window is
// open or something is dragged. Fields not named stay 0 or empty.
// Party changed: the party's membership changed; no fields.
inline constexpr int32_t gcmd_pty_changed = 0xB006;
// Sheet closed: the unit sheet was closed; no fields.
inline constexpr int32_t gcmd_sheet_closed = 0xB007;
// Craft closed: the crafting dialog opened for a skill was closed; no fields.
inline constexpr int32_t gcmd_cft_closed = 0xB008;
// Quest log opened: the quest and job log was opened; no fields.
inline constexpr int32_t gcmd_qst_log_opened = 0xB009;
// Show text (deferred): s2 the text; a bit 0 set: the paged story dialog, clear: a message box.
inline constexpr int32_t gcmd_show_text = 0xB00A;
// Start talk (deferred): s1 the talk key.
inline constexpr int32_t gcmd_start_tlk = 0xB00B;
// Grant quest (deferred): a the scripted quest id, b the grant flags (gcmd_flags_show or _quiet).
inline constexpr int32_t gcmd_grant_qst = 0xB00C;
// Quest done (deferred): a the scripted quest id that was finished.
inline constexpr int32_t gcmd_qst_done = 0xB00D;
// Quest stage (deferred): a the scripted quest id that went on to its next stage.
inline constexpr int32_t gcmd_qst_stage = 0xB00E;
// Journal changed: the quest journal changed; no fields.
inline constexpr int32_t gcmd_journal_changed = 0xB00F;
// Done kind: things of a kind were done; a the kind (gcmd_kind_*), list the ids (kinds 7 to 9).
inline constexpr int32_t gcmd_done_kind = 0xB010;
// Give items (deferred): s1 the item-spec text, a the flags (gcmd_flags_show or _quiet).
inline constexpr int32_t gcmd_give_itms = 0xB011;
// Run encounter (deferred): s1 the scripted encounter key.
inline constexpr int32_t gcmd_run_enc = 0xB012;
// Battle ended: a the result (2 victory), s1 the encounter key (may be empty).
inline constexpr int32_t gcmd_btl_end = 0xB013;
// Full-screen text (deferred): s2 the text, shown by the command hook in the adventure.
inline constexpr int32_t gcmd_full_text = 0xB014;
// Job done: a job was completed; no fields.
inline constexpr int32_t gcmd_job_done = 0xB015;
// Dungeon layer: a the layer entered, b the dungeon's number of layers; nothing reacts.
inline constexpr int32_t gcmd_dgn_lyr = 0xB016;
// Dungeon bottom: the bottom layer of a dungeon was reached; no fields.
inline constexpr int32_t gcmd_dgn_bottom = 0xB017;
// Local map left click: released over the cell where it was pressed; no fields.
inline constexpr int32_t gcmd_loc_lclick = 0xB018;
// Local map right click; no fields.
inline constexpr int32_t gcmd_loc_rclick = 0xB019;
// Local map middle click; no fields.
inline constexpr int32_t gcmd_loc_mclick = 0xB01A;
// Site actions go on: continue the planned site actions of the local map; no fields.
inline constexpr int32_t gcmd_site_acts_go = 0xB01B;

// Kinds of gcmd_done_kind (its a).
// World quest handed in: a generated world quest was handed in as done; empty list.
inline constexpr int32_t gcmd_kind_wqst_done = 6;
// Battle monsters: after every recorded battle; list the monster ids of the encounter's groups.
inline constexpr int32_t gcmd_kind_btl_mons = 7;
// Battle monsters again: right after kind 7, with the same list.
inline constexpr int32_t gcmd_kind_btl_mons2 = 8;
// Treated: the party treated with a party on the local map; list that encounter's monster ids.
inline constexpr int32_t gcmd_kind_treated = 9;
// Trap: a trap on the local map was disarmed or triggered; empty list.
inline constexpr int32_t gcmd_kind_trap = 10;

// Flags of gcmd_grant_qst (b) and gcmd_give_itms (a).
// Show: announce it (the items-received dialog is shown).
inline constexpr int32_t gcmd_flags_show = 31;
// Quiet: no announcement (items go straight into the party's bag).
inline constexpr int32_t gcmd_flags_quiet = 12;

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

// Game command post 1: game_cmd_post with the first integer.
inline game_cmd_t& game_cmd_post1(int32_t code, int32_t a) { return game_cmd_post(code, a); }
// Game command post 2: game_cmd_post with both integers.
inline game_cmd_t& game_cmd_post2(int32_t code, int32_t a, int32_t b) { return game_cmd_post(code, a, b); }
// Game command post string: game_cmd_post with the narrow text.
inline game_cmd_t& game_cmd_post_str(int32_t code, const StrA& s1) { return game_cmd_post(code, s1); }
// Game command post string and a: game_cmd_post with the narrow text and the first integer.
inline game_cmd_t& game_cmd_post_str_a(int32_t code, const StrA& s1, int32_t a) { return game_cmd_post(code, s1, a); }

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
