// The followers' windows: the hired bar and the reserve button beside the party's unit bar, the
// town's two bars of followers for hire (professionals, others), and the boxes they open: hire,
// dismiss, and dropping followers from the reserve.
#pragma once

#include <cstdint>
#include <vector>

#include "base/geom.h"

class bar_t;
class btn_t;
class lv_t;
struct ui_msg_t;
class wnd_t;

// The four windows, made once on the first frame of a generated-world game and kept (none until
// then; a destroyed window is forgotten and made again).
struct npcs_wnds_t {
    bar_t* hired = nullptr;       // the hired followers, beside the unit bar
    bar_t* town_prof = nullptr;   // the town's professionals for hire
    bar_t* town_other = nullptr;  // the town's other followers for hire
    btn_t* bk_btn = nullptr;      // opens the reserve box
};
npcs_wnds_t& npcs_wnds();

// Npcs frame: the per-frame step; makes the windows, and fills and places them when flagged.
void npcs_frame();
// Npcs windows destroy: the four windows destroyed and forgotten (tests, and leaving a game).
void npcs_wnds_destroy();

// Npcs bar fill: the bar cleared, one item per follower (its face, the tooltip "#npc_<id>", the
// id as value), then fitted to its items.
void npcs_bar_fill(bar_t* bar, const std::vector<int32_t>& ids);
// Npc row draw: a follower's face, frames, profession or class icon and level in a rectangle; the
// bar's item frames when a bar and row are given.
void npc_row_draw(lv_t* bar, int32_t row, const rect_t& r, int32_t id);
// Npcs window callback: the four windows' message handler; true when it took the message.
bool npcs_wnd_cb(const ui_msg_t& m, wnd_t* sender, wnd_t* self);

// Npcs hire box: the offer of a town's follower; hired when confirmed and paid.
void npcs_hire_box(int32_t id);
// Npcs dismiss box: a hired follower sent home when confirmed.
void npcs_dismiss_box(int32_t id);
// Npcs reserve box: the reserve listed; the picked ones dropped when confirmed.
void npcs_bk_box();

// Town split: a town's offers in order, the professionals (skill in "_skls_team") and the others.
void npcs_town_split(const std::vector<int32_t>& list, std::vector<int32_t>& profs, std::vector<int32_t>& others);
