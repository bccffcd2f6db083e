// The skill chooser: the player checks skills of a list in the selection box.
#pragma once

#include <cstdint>
#include <vector>

#include "gui/sel_box.h"

// Skill chooser width.
inline constexpr int32_t skl_choose_w = 800;

// Skill choose rows: one skill link with its 24-pixel icon per skill id, the ids as values.
void skl_choose_rows(sel_dlg_cfg2_t& cfg, const std::vector<int32_t>& skls);
// Skill choose: a modal multi-select of the skills, at most max of them (0: no limit), over a
// parameter block whose title, captions and flags the caller may set; the picked ids in list
// order; false when cancelled or nothing was offered.
bool skl_choose(sel_dlg_cfg2_t& cfg, const std::vector<int32_t>& skls, int32_t max, std::vector<int32_t>& picked);
