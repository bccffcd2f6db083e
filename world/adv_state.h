// The adventure-wide values that a slot's "main.txt" and "my_pty_adv.txt" keep: the clock's seed
// copy and the view, the skill-attempt and fixed-site seeds, the world-level marks, the business
// passes held back, the adventure-event values, where the party is, and the player's world party
// record, with the hooks through which the world, site and follower code join them.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "base/geom.h"
#include "world/wld_pty.h"

// World seed: the clock record's copy of the configuration's world seed ("wld_seed").
extern int32_t wld_seed;
// Saved view point: the world view's scroll position as last saved ("vp").
extern pt_t wld_vp_saved;
// Skill-attempt seed modifier, 0..99 ("retrap_seed_mod").
extern int32_t retrap_seed_mod;
// Fixed-seed site: its id, level and dungeon seed ("fix_loc_id", "fix_loc_lv", "fix_loc_seed").
extern int32_t fix_loc_id;
extern int32_t fix_loc_lv;
extern int32_t fix_loc_seed;
// Last update of the world's levels: the party level and size then.
extern int32_t last_upd_my_lv;
extern int32_t last_upd_my_sz;
// Days of the business event passes that were held back (plain and high-risk).
extern int32_t delay_bus_evts_day;
extern int32_t delay_high_rsk_day;
// Adventure-event values: days to the next check, checks done, seed, index.
extern int32_t ae_days;
extern int32_t ae_chkd;
extern int32_t ae_seed;
extern int32_t ae_i;

// Location: world id, site (0 on the world map), layer (-1 in a field, 0 on the world map), field,
// the party's cell on the local map ({-1, -1} none), token facing, the town scene's page.
extern int32_t wld_id;
extern int32_t loc_id;
extern int32_t loc_lyr;
extern int64_t loc_fld;
extern pt_t loc_pt;
extern int32_t loc_flip;
extern int32_t town_tab;


// Adventure state hooks: the world, site and follower code; each empty default is named beside it.
struct adv_state_hooks_t {
    // View position: the world view's current scroll position (empty: {0, 0}).
    // filled by scenes/scenes_bind.cpp
    std::function<pt_t()> view_pos;
    // Followers: the hired and reserve followers' ids (empty: none).
    // filled by story/npcs_town_bind.cpp
    std::function<std::vector<int32_t>()> npcs;
    // filled by story/npcs_town_bind.cpp
    std::function<std::vector<int32_t>()> bk_npcs;
    // Followers read: the hired ones re-linked from ids, the reserve set (empty: nothing).
    // filled by story/npcs_town_bind.cpp
    std::function<void(const std::vector<int32_t>& ids)> npcs_relink;
    // filled by story/npcs_town_bind.cpp
    std::function<void(const std::vector<int32_t>& ids)> bk_npcs_set;
};
// Adventure state hooks: the one set.
adv_state_hooks_t& adv_state_hooks();
// World lists clear: the world parties and their bookkeeping reset.
void wld_lists_clear();

// View capture: "vp" takes the world view's scroll position (before "main.txt" is written).
void adv_vp_capture();
// Location reset: world 0, every location value 0, no local-map cell.
void adv_loc_reset();
