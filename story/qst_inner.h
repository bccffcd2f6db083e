// The scripted quests' own pieces that their files share: building a quest from the table, calling
// the table's functions, showing the speech bubble, and the trace's lines.
#pragma once

#include <cstdint>

#include "base/str.h"
#include "story/qst.h"

namespace qst_impl {

// Builds the quest of an id from "qsts"; false when "qsts" holds no table under it (qst_table.cpp).
bool qst_build(int32_t id, qst_t& q);
// Calls "qsts"[id][name] when it is a function.
void qst_call_field(int32_t id, const char* name);
// Calls the function a stage keeps as a registry reference (-1: none).
void qst_call_ref(int32_t id, int32_t ref, const char* name);

// Counts a won battle of an encounter key for the current stage of each active quest: every
// "chk_wins" check once, and each "win_enc" check of that key once (qst.cpp).
void qst_count_won_battle(const StrA& enc);

// Shows an action's text in the speech bubble over the party's token (qst_cmds.cpp); true when it
// stays up in the party tip until the player's next click or key, false when a test took it.
bool qst_show_bubble(const Str& text);
// The party tip is still showing the bubble.
bool qst_bubble_up();

// Trace line of a quest whose state or stage moved (qst_trace.cpp).
void qst_trace_state(const qst_t& q, int32_t old_state, int32_t old_stage);
// The party as the trace prints it: gold, each member's experience, the bag's stacks.
Str qst_trace_party();

}  // namespace qst_impl
