/*
 * Holds the world map settings as plain globals with their defaults, and folds the older
 * one-key-per-option display settings into the bits of wld_disp_opts.
 */
#include "world/wld_opts.h"

#include "app/app_cfg.h"

int32_t adv_auto_save = 0;
int32_t adv_auto_save_days = 30;
int32_t wld_ts = 32;
int32_t wmm_isz_1 = 12;
int32_t wmm_isz = 16;
int32_t wmm_isz_max = 24;
int32_t wld_mm_x_1 = 240;
int32_t wld_mm_x_t = 200;
int32_t wld_mm_x_s = 130;
int32_t wld_mm_x_m = 100;
int32_t wld_mm_x_l = 70;
int32_t wld_mm_x_h = 50;
int32_t wmm_cfg = 0x3C07FFE;
int32_t wmm_max_icos = 0x7FFE;
uint32_t wld_disp_opts = 0xFD3AE;
int32_t wld_tvl_lmt = 3;
int32_t wld_tvl_chk = 2;
int32_t date_fmt = 1;

void read_wld_disp_opts()
{
    // The old keys in the order of their bits, 0x2 upward.
    static const char16_t* const old_keys[] = {
        u"show_site_names",  u"show_wld_quest_marks", u"show_night_eff", u"pty_img_use_u",
        u"show_wld_pty_grp", u"show_wld_pty_bdr",     u"show_wld_pty_thr", u"show_wld_pty_ani",
        u"plyr_blink",       u"show_grid2",           u"show_terrain_masks", u"show_sites"};
    uint32_t bit = 0x2;
    for (const char16_t* key : old_keys) {
        int32_t v = 0;
        if (cfg_main_try_int(key, v))
            wld_disp_opts = v != 0 ? (wld_disp_opts | bit) : (wld_disp_opts & ~bit);
        // Advances even when a key is absent, so each key's place in the list fixes its bit: the
        // twelfth, show_sites, is 0x1000. Absent keys leave their bit at its current value.
        bit <<= 1;
    }
}
