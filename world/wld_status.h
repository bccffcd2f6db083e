// Status lines: the arena's and the adventure's line of party level, money, load, supplies,
// reputation, date and time shown at the top of their scenes.
#pragma once

#include <cstdint>
#include <functional>

#include "base/str.h"

// Status hooks: pieces that later subsystems own; an empty hook gives the answer beside it.
struct sts_hooks_t {
    // Guild badge: the member level's badge with its tooltip (empty: not a member, no badge).
    // filled by story/guild_lv.cpp
    std::function<Str()> guild_badge;
    // Supplies mark: the supplies amount with its cap.
    // seam: empty calls sup_text, read through sts_sup_mark; replaced by WldStatusTest
    std::function<Str()> sup_mark;
    // Materials mark: the spell materials amount with its cap.
    // seam: empty calls mat_text, read through sts_mat_mark; replaced by WldStatusTest
    std::function<Str()> mat_mark;
    // Quest board open: the guild's quest board is open (guild_board_open; empty: false).
    // filled by story/guild_lv.cpp
    std::function<bool()> quest_board_open;
    // Site counters: the guild's site counters (er_progress_text; empty: nothing).
    // filled by story/guild_lv.cpp
    std::function<Str()> site_counters;
};
// Status hooks: the one set.
sts_hooks_t& sts_hooks();
// Supplies and materials marks: sup_text and mat_text, or the seam's answer when a test set it.
Str sts_sup_mark();
Str sts_mat_mark();

// Status level flags: 24-pixel icons with the label below.
inline constexpr int sts_flags = 0x4100;

// Make arena status: level, gold and glory of the player's party.
Str mk_arn_status();
// Make adventure status: badge, level, gold, load, supplies, reputation, date and time.
Str mk_adv_status();
// Make adventure status marks: the status line up to the reputation, without the date and time
// that the adventure header already shows.
Str mk_adv_status_marks();
// Make adventure status progress: the guild's site counters of the line's last piece, without
// its screen offset; empty unless the generated world, the "s_prg" display bit and an open board.
Str mk_adv_status_prg();
