/*
 * Moves the player's settings between section "Main" and the global variables that the rest of the
 * program uses. Two static tables pair a key with the address of its variable, so reading and
 * writing are plain loops over a table and a new setting needs just a new row. read_main_config
 * reads most integers first, then upgrades values that came from an older settings version, then
 * reads the remaining integers and the switches. Writing covers the help key and the integer
 * table. The functions at the end turn the animation level and the battle tile size into speeds.
 */
#include "menus/cfg_keys.h"

#include <algorithm>
#include <array>

#include "app/app_cfg.h"
#include "app/sound.h"
#include "base/dice.h"
#include "base/ini.h"
#include "base/snippet.h"
#include "battle/loop/btl_rule_opts.h"
#include "battle_ui/btl_ani.h"
#include "battle_ui/btl_opts.h"
#include "business/bus_opts.h"
#include "gui/gui_opts.h"
#include "items/itm_opts.h"
#include "maps/map_opts.h"
#include "rules/disp_flags.h"
#include "scenes/scn_opts.h"
#include "sheets/sheet_opts.h"
#include "units/record/u_opts.h"
#include "world/wld_opts.h"

// Starts at the current version, so a settings file without this key counts as up to date and
// skips the upgrade.
int32_t cfg_ver = 10;
int32_t tuts_on = 1;

namespace cfg_keys {

// Section of every key here.
constexpr const char16_t* main_sec = u"Main";

// Integer keys in the order of reading and writing; the last four are read after the upgrade.
const std::array<cfg_int_key_t, 115>& int_table()
{
    // Holds addresses, not values, so the table stays right while the settings change. Row order
    // matters: the first cfg_int_keys_early rows are read before the upgrade, so a setting that
    // upgrade() changes must stand among them. A row placed after them is read later, and the
    // file's value would then replace the upgraded one.
    static const std::array<cfg_int_key_t, 115> table{{
        {u"cfg_ver", &cfg_ver, 10},
        {u"spd_ani_lv", &spd_ani_lv, 4},
        {u"ui_scale", &ui_scale, 100},
        {u"gx_brightness", &gx_brightness, 100},
        {u"adv_auto_save", &adv_auto_save, 0},
        {u"adv_auto_save_days", &adv_auto_save_days, 30},
        {u"show_qst_trks", &show_qst_trks, 1},
        {u"bf_mat", &bf_mat, 1},
        {u"bs_cfg", &bs_cfg, 0x173FE12},
        {u"loc_fast", &loc_fast, 0},
        {u"fast_cft_ani", &fast_cft_ani, 0},
        {u"cft_scrn_text", &cft_scrn_text, 1},
        {u"god_view", &god_view, 0},
        {u"wld_god", &wld_god, 0},
        {u"loc_god", &loc_god, 0},
        {u"show_skl_desc", &show_skl_desc, 1},
        {u"show_skl_rank", &show_skl_rank, 1},
        {u"show_skl_mods", &show_skl_mods, 0},
        {u"skl_li_s", &skl_li_s, 64},
        {u"cft_li_s", &cft_li_s, 64},
        {u"cft_i_bs", &cft_i_bs, 0},
        {u"cft_i_wpn", &cft_i_wpn, 0},
        {u"cft_i_amr", &cft_i_amr, 0},
        {u"cft_i_maa", &cft_i_maa, 0},
        {u"cft_i_wond", &cft_i_wond, 0},
        {u"itm_fltrs_bs", &itm_fltrs_bs, 0x10C02},
        {u"itm_fltrs_wpn", &itm_fltrs_wpn, 0x10C02},
        {u"itm_fltrs_amr", &itm_fltrs_amr, 0x10C02},
        {u"itm_fltrs_maa", &itm_fltrs_maa, 0x11C02},
        {u"itm_fltrs_wond", &itm_fltrs_wond, 0x10C04},
        {u"itm_rare_bg", &itm_rare_bg, 1},
        {u"cft_mod_srcs", &cft_mod_srcs, 0x30000},
        {u"cft_seps", &cft_seps, 1},
        {u"cft_use_bank", &cft_use_bank, 1},
        {u"u_xs_shows", &u_xs_shows, 0x7FE},
        {u"u_xs_hide_0s", &u_xs_hide_0s, 1},
        {u"u_xs_wip_pwrs", &u_xs_wip_pwrs, 0},
        {u"u_xs_skl_mod", &u_xs_skl_mod, 0},
        {u"u_xs_skl_trn", &u_xs_skl_trn, 0},
        {u"u_pnl_combine_atks", &u_pnl_combine_atks, 0},
        {u"u_pnl_show_wpn_bns", &u_pnl_show_wpn_bns, 1},
        {u"u_pnl_show_wpn_ico", &u_pnl_show_wpn_ico, 1},
        {u"u_pnl_show_wpn_name", &u_pnl_show_wpn_name, 0},
        {u"u_pnl_unpreps", &u_pnl_unpreps, 0},
        {u"u_pnl_bg_face_f", &u_pnl_bg_face_f, 1},
        {u"u_pnl_bg_sprt_f", &u_pnl_bg_sprt_f, 1},
        {u"u_pnl_bg_face_b", &u_pnl_bg_face_b, 1},
        {u"u_pnl_bg_sprt", &u_pnl_bg_sprt, 1},
        {u"u_pnl_bg_alpha", &u_pnl_bg_alpha, 25},
        {u"u_xs_bar_top", &u_xs_bar_top, 0},
        {u"u_xs_bar_all", &u_xs_bar_all, 1},
        {u"sel_face_tab", &sel_face_tab, 0},
        {u"sel_sprt_tab", &sel_sprt_tab, 0},
        {u"auto_prep_spls", &auto_prep_spls, 1},
        {u"show_precise_lit", &show_precise_lit, 0},
        {u"rd20", &rd20, 2},
        {u"show_grid", &show_grid, 0},
        {u"show_bf_pnl_r", &show_bf_pnl_r, 1},
        {u"show_bf_us_bar", &show_bf_us_bar, 1},
        {u"stop_on_chest_found", &stop_on_chest_found, 1},
        {u"stop_on_trap_found", &stop_on_trap_found, 1},
        {u"stop_on_monsters_found", &stop_on_monsters_found, 1},
        {u"stop_on_room_unknown", &stop_on_room_unknown, 1},
        {u"show_skl_anis", &show_skl_anis, 1},
        {u"adv_tip_rb", &adv_tip_rb, 0},
        {u"loc_tip_rb", &loc_tip_rb, 0},
        {u"dgn_tip_rb", &dgn_tip_rb, 0},
        {u"btl_tip_rb", &btl_tip_rb, 0},
        {u"show_dgn_grid", &show_dgn_grid, 0},
        {u"show_log", &show_log, 1},
        {u"log_ln_bg_a", &log_ln_bg_a, 25},
        {u"act_bar_preps", &act_bar_preps, 1},
        {u"btl_menu_exps", &btl_menu_exps, 0},
        {u"btl_menu_shows", &btl_menu_shows, -1},
        {u"face_flags", &face_flags, 0x1F9},
        {u"sprt_flags", &sprt_flags, 0x63A},
        {u"arn_ex", &arn_ex, 0},
        {u"arn_buy_mat_ex", &arn_buy_mat_ex, 1},
        {u"arn_cft_max", &arn_cft_max, 0},
        {u"arn_cft_amm", &arn_cft_amm, 0},
        {u"arn_cft_ovr", &arn_cft_ovr, 0},
        {u"arn_cft_pc", &arn_cft_pc, 1},
        {u"arn_cft_bag", &arn_cft_bag, 1},
        {u"show_shop_itm_desc", &show_shop_itm_desc, 1},
        {u"show_shop_cft_done", &show_shop_cft_done, 1},
        {u"shop_list_cfg", &shop_list_cfg, 2},
        {u"xp_bar", &xp_bar, 1},
        {u"axp_bar", &axp_bar, 1},
        {u"btl_ts", &btl_ts, 96},
        {u"wld_ts", &wld_ts, 32},
        {u"wld_draw_cfg", reinterpret_cast<int32_t*>(&wld_disp_opts), 0xFD3AE},
        {u"wld_menu_cfg", &wld_menu_cfg, 30},
        {u"wld_mkr_mis", &wld_mkr_mis, 10},
        {u"wld_exp_mis", &wld_exp_mis, 10},
        {u"wld_tvl_lmt", &wld_tvl_lmt, 3},
        {u"wld_tvl_chk", &wld_tvl_chk, 2},
        {u"wmm_isz_1", &wmm_isz_1, 12},
        {u"wmm_isz", &wmm_isz, 16},
        {u"wmm_isz_max", &wmm_isz_max, 24},
        {u"wld_mm_x_1", &wld_mm_x_1, 240},
        {u"wld_mm_x_t", &wld_mm_x_t, 200},
        {u"wld_mm_x_s", &wld_mm_x_s, 130},
        {u"wld_mm_x_m", &wld_mm_x_m, 100},
        {u"wld_mm_x_l", &wld_mm_x_l, 70},
        {u"wld_mm_x_h", &wld_mm_x_h, 50},
        {u"wmm_cfg", &wmm_cfg, 0x3C07FFE},
        {u"wmm_max_icos", &wmm_max_icos, 0x7FFE},
        {u"lmm_vis", &lmm_vis, 1},
        {u"bus_cfg", &bus_cfg, 0x3E10ECFE},
        {u"qst_trks_exp", &qst_trks_exp, 1},
        {u"date_fmt", &date_fmt, 1},
        {u"fps_lmt", &fps_lmt, 1},
        {u"vp_out_only", &vp_out_only, 1},
        {u"act_ani", &act_ani, 1},
        {u"tuts_on", &tuts_on, 1},
    }};
    return table;
}

// Switch keys in reading order.
const std::array<cfg_switch_key_t, 28>& switch_table()
{
    // The third column is in use at every read, as read_main_switches falls back to it. A wrong
    // value here changes what players without the key get.
    static const std::array<cfg_switch_key_t, 28> table{{
        {u"full_screen", &full_screen_sw, true},
        {u"show_fps", &show_fps, false},
        {u"music", &music_sw, true},
        {u"sound", &sound_sw, true},
        {u"music_in_bg", &music_in_bg, false},
        {u"shuffle_music", &shuffle_music, false},
        {u"boss_music", &boss_music, true},
        {u"btl_music", &btl_music, false},
        {u"ao_prompt", &ao_prompt, true},
        {u"show_u_bf_ex", &show_u_bf_ex, false},
        {u"show_simple_act_tip", &show_simple_act_tip, true},
        {u"show_all_hits_in_rng", &show_all_hits_in_rng, false},
        {u"auto_vp", &auto_vp, true},
        {u"ani_vp", &ani_vp, true},
        {u"ani_cur_u_mark", &ani_cur_u_mark, true},
        {u"ani_u_idle", &ani_u_idle, true},
        {u"hp_bar_ani", &hp_bar_ani, true},
        {u"bf_ani_text", &bf_ani_text, true},
        {u"startup_arena", &startup_arena, false},
        {u"startup_adv2", &startup_adv2, false},
        {u"startup_adventure", &startup_adventure, false},
        {u"auto_load_ammos", &auto_load_ammos, false},
        {u"act_desc_final_dmg", &act_desc_final_dmg, true},
        {u"disp_dice", &disp_dice, true},
        {u"disp_sum_dice", &disp_sum_dice, false},
        {u"show_dnd_ch", &show_dnd_ch, false},
        {u"show_itm_desc", &show_itm_desc, true},
        {u"edge_vp_scroll", &edge_vp_scroll, true},
    }};
    return table;
}

// Reads integer keys into their variables; a missing key or one that holds no number leaves it.
void read_ints(std::span<const cfg_int_key_t> keys)
{
    // The def column plays no part here. A missing key keeps what the variable already holds,
    // which at start-up is its own initial value.
    for (const cfg_int_key_t& k : keys)
        cfg_main_try_int(k.key, *k.var);
}

// Upgrade of a settings file older than the current version v.
void upgrade(int32_t v)
{
    // The steps add up, because each one tests the version the file had at the start. With v = 0
    // and a stored level of 2, the level goes to 4 here, to 5 at the v < 3 step, and the clamp
    // leaves it at 5.
    if (v <= 0) {
        // Setting bits with OR keeps the player's other bits. A value of -1, the default, has
        // every bit set already and does not change.
        btl_menu_shows |= 0x80000;
        spd_ani_lv += 2;
    }
    if (v < 2)
        btl_menu_shows |= 0x400000;
    if (v < 3)
        spd_ani_lv += 1;
    // Runs for every upgraded file, after both additions, so a stored level of 6 from version 0
    // becomes 9 and ends at 7.
    spd_ani_lv = std::clamp(spd_ani_lv, 1, 7);
    if (v < 4) {
        // The tile size used to be read from another key, "tile_sz", which is not in the table.
        // The local variable starts with the current btl_ts, so a missing key keeps that size. The
        // result is held to 32..128: a stored 20 becomes 32 and 160 becomes 128.
        int32_t tile = btl_ts;
        cfg_main_try_int(u"tile_sz", tile);
        btl_ts = std::clamp(tile, 32, 128);
        // Bit 14 (the names on the mini-map) is set once, at this upgrade; the reading rules
        // that set it at every read would take away the player's later choice to clear it.
        wmm_cfg |= 0x4000;
        wmm_max_icos |= 0x4000;
        // Stands before the steps below that change single bits of wld_disp_opts, so those bits go
        // on top of whatever this call leaves there.
        read_wld_disp_opts();
    }
    // An option forced on here can still be switched off later: the version is 10 after start-up,
    // so the step does not run again for a file saved since.
    if (v < 5)
        wld_disp_opts |= wdo_ask_fight;
    if (v < 6)
        wld_disp_opts |= wdo_ask_greet;
    if (v < 9) {
        // Adds the bits of the default 0x3E10ECFE above its lowest byte. The lowest byte stays as
        // the player had it.
        bus_cfg |= 0x3E10EC00;
        wld_disp_opts &= ~wdo_pty_kind_bg;
    }
    if (v < 10)
        wld_disp_opts |= wdo_soft_fov;
}

}  // namespace cfg_keys

std::span<const cfg_int_key_t> cfg_int_keys() { return cfg_keys::int_table(); }

std::span<const cfg_switch_key_t> cfg_switch_keys() { return cfg_keys::switch_table(); }

void read_main_config()
{
    CQvConfig& cfg = get_config();
    // The help key is text, so it is handled apart from the integer table, both here and in
    // write_main_config.
    cfg.try_get_str(hlp_last_k, u"hlp_last_k", cfg_keys::main_sec);
    std::span<const cfg_int_key_t> keys = cfg_int_keys();
    // Fills cfg_ver along with the values to be upgraded, so this has to come before the version
    // test below.
    cfg_keys::read_ints(keys.first(cfg_int_keys_early));
    if (cfg_ver < cfg_ver_current)
        cfg_keys::upgrade(cfg_ver);
    // Set after the upgrade, which needs the old number. The next write_main_config then stores
    // 10, and the file is not upgraded twice.
    cfg_ver = cfg_ver_current;
    // These keys are read after the upgrade, so their variables receive the file's values last.
    cfg_keys::read_ints(keys.subspan(cfg_int_keys_early));
    read_main_switches();
}

void read_main_switches()
{
    for (const cfg_switch_key_t& k : cfg_switch_keys()) {
        // Starts from the default, not from the flag's present value. A missing key therefore
        // resets the flag at every call, unlike the integer keys, which keep what they hold. Any
        // number other than 0 counts as on.
        int32_t v = k.def ? 1 : 0;
        cfg_main_try_int(k.key, v);
        *k.var = v != 0;
    }
}

void write_main_config()
{
    CQvConfig& cfg = get_config();
    cfg.set_str(u"hlp_last_k", hlp_last_k.c_str(), cfg_keys::main_sec);
    // Writes all rows, including those still at their defaults, so a saved configuration holds the
    // complete integer table. The switches are not written here.
    for (const cfg_int_key_t& k : cfg_int_keys())
        cfg.set_int(k.key, *k.var, cfg_keys::main_sec);
}

// The two volumes are outside the integer table, so write_main_config does not save them. The
// numbers are the defaults for missing keys.
void load_volumes() { set_volumes(cfg_main_int(u"music_volume", 10), cfg_main_int(u"sound_volume", 25)); }

// Depends on both the level and the tile size, and is worked out at each call, so a change to
// either takes effect at once.
int32_t ani_speed_value() { return ani_step_px(spd_ani_lv, btl_ts); }

int32_t ani_speed_div()
{
    // Tested from the fastest level down. Levels above 7 also give 1, and levels below 1 give 4,
    // so the result is never 0 and can be divided by.
    if (spd_ani_lv >= 7)
        return 1;
    return spd_ani_lv >= 5 ? 2 : 4;
}

// With a tile size of 96 this gives 24 at level 4, 48 at level 6 and 96 at level 7. The division
// drops the remainder: a tile size of 50 at level 4 gives 12.
int32_t ani_speed_scaled() { return btl_ts / ani_speed_div(); }
