// The level-up feats page's follow-up picks: powers that let the player pick further powers.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

class unit_t;

// Level-up picker hooks: the follow-up picks of powers that grant further powers.
struct lvup_pick_hooks_t {
    // Broad study picks (power 1617): the powers the player picks for power 1617.
    // seam: empty calls u_broad_study_choose, read through lvup_broad_study_picks; replaced by LvupPages
    std::function<std::vector<int32_t>(unit_t& u)> pick_broad_study;
    // Quick gift pick (power 1618): the one power the player picks for power 1618 (0: none).
    // seam: empty calls u_quick_gift_choose, read through lvup_quick_gift_pick; replaced by LvupPages
    std::function<int32_t(unit_t& u)> pick_quick_gift;
};
// Level-up picker hooks: the one set.
lvup_pick_hooks_t& lvup_pick_hooks();
// Follow-up picks: u_broad_study_choose and u_quick_gift_choose, or the seam's when a test set it.
std::vector<int32_t> lvup_broad_study_picks(unit_t& u);
int32_t lvup_quick_gift_pick(unit_t& u);
