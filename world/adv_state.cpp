/*
 * Defines the adventure's shared values as plain globals, and the player's world party and the
 * hook set as statics made on first use, with functions that clear the lists, capture the view and
 * reset the location.
 */
#include "world/adv_state.h"

#include "world/sites.h"
#include "world/wld_pty.h"

int32_t wld_seed = 0;
pt_t wld_vp_saved;
int32_t retrap_seed_mod = 0;
int32_t fix_loc_id = 0;
int32_t fix_loc_lv = 0;
int32_t fix_loc_seed = 0;
int32_t last_upd_my_lv = 1;
int32_t last_upd_my_sz = 6;
int32_t delay_bus_evts_day = 0;
int32_t delay_high_rsk_day = 0;
int32_t ae_days = 0;
int32_t ae_chkd = 0;
int32_t ae_seed = 0;
int32_t ae_i = 0;

int32_t wld_id = 0;
int32_t loc_id = 0;
int32_t loc_lyr = 0;
int64_t loc_fld = 0;
pt_t loc_pt{-1, -1};
int32_t loc_flip = 0;
int32_t town_tab = 0;

wld_pty_t& plyr_wld_pty()
{
    static wld_pty_t p;
    return p;
}

adv_state_hooks_t& adv_state_hooks()
{
    static adv_state_hooks_t h;
    return h;
}

void wld_lists_clear()
{
    wld_ptys_clear();
    loc_ptys_clear();
    wld_ptys_reset();
}

void adv_vp_capture()
{
    const auto& h = adv_state_hooks().view_pos;
    // Without a hook this overwrites the earlier saved position with the origin.
    wld_vp_saved = h ? h() : pt_t{};
}

void adv_loc_reset()
{
    wld_id = 0;
    // Cell {0, 0} would be a real cell, so -1 marks none.
    loc_pt = {-1, -1};
    site_set_current(nullptr);
    site_set_arrival(nullptr);
    loc_flip = 0;
    loc_fld = 0;
    loc_lyr = 0;
    loc_id = 0;
    town_tab = 0;
}
