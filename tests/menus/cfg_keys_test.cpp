// The settings of section "Main": reading with the upgrade of older files, writing back, the
// animation speed steps, and every key's default and order against the documented list.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/app_cfg.h"
#include "base/dice.h"
#include "base/ini.h"
#include "base/str.h"
#include "base/utf.h"
#include "battle_ui/btl_opts.h"
#include "business/bus_opts.h"
#include "maps/map_opts.h"
#include "menus/cfg_keys.h"
#include "rules/disp_flags.h"
#include "scenes/scn_opts.h"
#include "settings_guard.h"
#include "sheets/sheet_opts.h"
#include "support/temp_program_dir.h"
#include "units/record/u_opts.h"
#include "world/wld_opts.h"

namespace {

// Drives the start-up reader and the writer of section "Main" through real text files and compares
// the global setting variables with literal expectations. A test passes lines to read(), which
// closes the open configuration, writes the file and loads it; the test then looks at the
// variables, or clears the sections, writes back and looks at the stored text. The variables are
// shared by the whole program, so tests that load several files restore the guard before each one,
// otherwise one row would start from the values of the last. The speed step test skips the file
// and sets its two inputs directly.
class CfgKeysTest : public TempProgramDirTest {
protected:
    settings_guard_t guard;  // every setting back to what it was

    // Writes config.ini with the given lines under [Main] and runs the start-up reader.
    void read(const std::string& main_lines)
    {
        config_close();  // an open object would write its own file over this one
        // The header comes from here, so callers pass only key lines, each ending in a newline; an
        // empty string gives a section without keys.
        prog.write("config.ini", "[Main]\n" + main_lines);
        read_main_config();
    }
    // The stored text of a key of section "Main" ("<missing>" when absent).
    static std::string stored(const char16_t* key)
    {
        Str v;
        // The return value tells an absent key apart, so v is used only when the lookup succeeded.
        if (!get_config().try_get_str(v, key, u"Main"))
            return "<missing>";
        // Converted to UTF-8 so that results compare with plain literals and print readably when a
        // check fails.
        return utf8_from_wcs(v.c_str());
    }
};

TEST_F(CfgKeysTest, TableHoldsEveryKeyOnceWithItsVariableDefault)
{
    auto ints = cfg_int_keys();
    // A fatal check, because the lines below index the table by position and must not run on one
    // of another size.
    ASSERT_EQ(ints.size(), 115u);
    EXPECT_EQ(std::u16string_view(ints[0].key), u"cfg_ver");
    // The constant splits the table: date_fmt is the last key before the split and fps_lmt the
    // first after it. A key added in front of the split has to move the constant with it.
    EXPECT_EQ(std::u16string_view(ints[cfg_int_keys_early - 1].key), u"date_fmt");
    EXPECT_EQ(std::u16string_view(ints[cfg_int_keys_early].key), u"fps_lmt");
    EXPECT_EQ(std::u16string_view(ints.back().key), u"tuts_on");
    std::vector<std::u16string_view> seen;
    for (const cfg_int_key_t& k : ints) {
        // Compares with the keys already passed, not with the whole table, so a key never meets
        // itself. The views compare text, so two separate literals with the same spelling still
        // count as a duplicate.
        for (auto s : seen)
            EXPECT_NE(s, k.key) << "key twice";
        seen.push_back(k.key);
        // No file is read in this test, so the variable still holds its initial value. That value
        // and the table's default are written in two places and have to be changed together.
        EXPECT_EQ(*k.var, k.def) << utf8_from_wcs(k.key) << ": variable and table default differ";
    }
    ASSERT_EQ(cfg_switch_keys().size(), 28u);
    for (const cfg_switch_key_t& k : cfg_switch_keys())
        EXPECT_EQ(*k.var, k.def) << utf8_from_wcs(k.key);
    // These bit sets are also compared with literals, since the loop above would accept a wrong
    // value that was the same in variable and table.
    EXPECT_EQ(bus_cfg, 0x3E10ECFE);
    EXPECT_EQ(bs_cfg, 0x173FE12);
    EXPECT_EQ(wld_disp_opts, 0xFD3AEu);
}

// One settings file and what start-up makes of it.
struct upgrade_case_t {
    // Shown through SCOPED_TRACE, so a failing check names its row.
    const char* name;
    std::string lines;
    // Expected spd_ani_lv, btl_menu_shows, btl_ts and wmm_cfg, in that order.
    int32_t spd, menu_shows, tile, wmm;
    // Expected wld_disp_opts, the variable behind the key wld_draw_cfg; unsigned like the
    // variable's checks elsewhere.
    uint32_t wld;
};

TEST_F(CfgKeysTest, UpgradeOfOlderFiles)
{
    // All bits set, which is also the default of btl_menu_shows. A step that adds bits cannot
    // change it, so rows about the menu bits store 0 first.
    const int32_t all = -1;
    // A column whose key is not in the row's lines shows the default after the upgrade. The
    // defaults 0x3C07FFE and 0xFD3AE already contain the bits or-ed to them here, so the or only
    // spells out what the steps add. Speed does move: the default 4 becomes 5 from version 1, and
    // a stored 1 becomes 1 + 2 + 1 = 4 from version 0.
    const upgrade_case_t cases[] = {
        // 5 + 2 + 1 clamped to 7; both menu bits already in -1.
        {"version 0", "cfg_ver=0\nspd_ani_lv=5\n", 7, all, 96, 0x3C07FFE | 0x4000, 0xFD3AE | 0xC000 | 0x80000},
        {"version 0 gains menu bits", "cfg_ver=0\nbtl_menu_shows=0\nspd_ani_lv=1\n", 4, 0x480000, 96,
         0x3C07FFE | 0x4000, 0xFD3AE | 0xC000 | 0x80000},
        {"version 1 gains the second bit only", "cfg_ver=1\nbtl_menu_shows=0\n", 5, 0x400000, 96, 0x3C07FFE | 0x4000,
         0xFD3AE | 0xC000 | 0x80000},
        {"tile_sz above", "cfg_ver=3\ntile_sz=200\n", 4, all, 128, 0x3C07FFE | 0x4000, 0xFD3AE | 0xC000 | 0x80000},
        {"tile_sz below", "cfg_ver=3\ntile_sz=16\n", 4, all, 32, 0x3C07FFE | 0x4000, 0xFD3AE | 0xC000 | 0x80000},
        {"no tile_sz keeps btl_ts", "cfg_ver=3\nbtl_ts=50\n", 4, all, 50, 0x3C07FFE | 0x4000, 0xFD3AE | 0xC000 | 0x80000},
        {"no tile_sz clamps stored btl_ts", "cfg_ver=3\nbtl_ts=20\n", 4, all, 32, 0x3C07FFE | 0x4000,
         0xFD3AE | 0xC000 | 0x80000},
        // The fold sets 0x40, step 8 clears it again; 0x2 set, 0x1000 cleared, the rest stays.
        {"old display keys", "cfg_ver=3\nwld_draw_cfg=0x1000\nshow_wld_pty_bdr=1\nshow_site_names=1\nshow_sites=0\n", 4,
         all, 96, 0x3C07FFE | 0x4000, 0x2 | 0xC000 | 0x80000},
        {"version 4 reads no tile_sz", "cfg_ver=4\ntile_sz=200\nwmm_cfg=0\nwld_draw_cfg=0\n", 4, all, 96, 0, 0xC000 | 0x80000},
        {"version 8 clears 0x40", "cfg_ver=8\nwld_draw_cfg=0x40\nspd_ani_lv=9\n", 7, all, 96, 0x3C07FFE, 0x80000},
        {"version 10 clamps nothing", "cfg_ver=10\nspd_ani_lv=9\nwld_draw_cfg=0\n", 9, all, 96, 0x3C07FFE, 0},
        {"no version is version 10", "spd_ani_lv=0\nwld_draw_cfg=0\n", 0, all, 96, 0x3C07FFE, 0},
        {"hex read as a number", "wmm_cfg=0x10\n", 4, all, 96, 16, 0xFD3AE},
    };
    for (const upgrade_case_t& c : cases) {
        SCOPED_TRACE(c.name);
        // Has to come before read(), so that a key missing from this row's file is judged from the
        // default and not from the previous row's result.
        guard.restore();
        read(c.lines);
        EXPECT_EQ(spd_ani_lv, c.spd);
        EXPECT_EQ(btl_menu_shows, c.menu_shows);
        EXPECT_EQ(btl_ts, c.tile);
        EXPECT_EQ(wmm_cfg, c.wmm);
        EXPECT_EQ(wld_disp_opts, c.wld);
        // The version ends at 10 whatever was stored. Steps such as the speed increase are not
        // repeatable: if the old number stayed, each start would raise the speed again.
        EXPECT_EQ(cfg_ver, 10);
    }
}

TEST_F(CfgKeysTest, VersionBelowNineAddsBusinessBits)
{
    // The step ors 0x3E10EC00 into the stored value: 1 becomes 0x3E10EC01. The low bits 0xFE of
    // the default are not added, so the user's own choice there survives.
    read("cfg_ver=8\nbus_cfg=1\n");
    EXPECT_EQ(bus_cfg, 0x3E10EC01);
}

TEST_F(CfgKeysTest, ValuesThatAreNoNumberKeepTheDefault)
{
    // Text without digits, a number too large for 32 bits, a hexadecimal prefix with wrong or no
    // digits after it, an empty value, and a sign before a bare prefix.
    const char* bad[] = {"abc", "99999999999", "0xZZ", "0x", "", "-0x"};
    for (const char* v : bad) {
        SCOPED_TRACE(v);
        guard.restore();
        // The same bad text goes to an integer key, a switch, the version and the speed at once.
        // If an unreadable version counted as 0, the default speed 4 would come out as 4 + 2 + 1 =
        // 7, so the speed check below also covers the version.
        read(std::string("skl_li_s=") + v + "\nfull_screen=" + v + "\ncfg_ver=" + v + "\nspd_ani_lv=" + v + "\n");
        EXPECT_EQ(skl_li_s, 64);
        EXPECT_EQ(spd_ani_lv, 4);  // cfg_ver unreadable counts as 10: no upgrade
        EXPECT_EQ(cfg_ver, 10);
        EXPECT_TRUE(full_screen_sw);
    }
}

TEST_F(CfgKeysTest, TileSizesBelowOneStayAsReadAndDivideNothing)
{
    // The file has no cfg_ver and so counts as version 10, which skips the clamp to 32 and lets
    // these sizes through to the speed functions.
    for (int32_t ts : {0, -5}) {
        // Runs past both ends of the steps that divide, since levels 8 and 9 take a path of their
        // own.
        for (int32_t lv = 0; lv <= 9; ++lv) {
            guard.restore();
            read("btl_ts=" + std::to_string(ts) + "\nspd_ani_lv=" + std::to_string(lv) + "\nwld_ts=0\n");
            EXPECT_EQ(btl_ts, ts);
            EXPECT_EQ(wld_ts, 0);
            // The value has a floor of 1, so an animation always advances even when the tile size
            // gives nothing to divide.
            EXPECT_GE(ani_speed_value(), 1);
            // The scaled size has no such floor: -5 with divisor 4 gives -1, and 0 stays 0.
            EXPECT_LE(ani_speed_scaled(), 0);
        }
    }
}

TEST_F(CfgKeysTest, SwitchesTakeStoredOrDefault)
{
    // Covers each way a switch gets its value: any number other than 0 is on, 0 is off in decimal
    // or hexadecimal, and text that is no number falls back to the default, which is on for
    // disp_dice.
    read("show_fps=5\nmusic=0\nstartup_arena=1\ndisp_dice=abc\nedge_vp_scroll=0x0\n");
    EXPECT_TRUE(show_fps);
    EXPECT_FALSE(music_sw);
    EXPECT_TRUE(startup_arena);
    EXPECT_TRUE(disp_dice);
    EXPECT_FALSE(edge_vp_scroll);
    // From here on the keys are absent from the file; the three have defaults of both kinds, so a
    // reader that forced one state would fail.
    EXPECT_TRUE(full_screen_sw);
    EXPECT_FALSE(disp_sum_dice);
    EXPECT_TRUE(act_desc_final_dmg);
}

TEST_F(CfgKeysTest, WriteBackPutsIntegerKeysAsDecimalAndNoSwitch)
{
    read("cfg_ver=0\nwmm_cfg=0x10\nhlp_last_k=topic_a\nshow_fps=1\nbtl_ts=-7\n");
    // Changed after reading, so the check below shows that the writer takes the variable and not
    // the text that was loaded.
    hlp_last_k = u"topic_b";
    get_config().sections.clear();  // only what the writer puts remains
    write_main_config();
    EXPECT_EQ(stored(u"hlp_last_k"), "topic_b");
    EXPECT_EQ(stored(u"cfg_ver"), "10");
    // A hexadecimal input is written back in decimal: 16 + 16384 gives "16400". The added 0x4000
    // comes from the upgrade of version 0.
    EXPECT_EQ(stored(u"wmm_cfg"), std::to_string(16 | 0x4000));
    EXPECT_EQ(stored(u"btl_ts"), "32");  // the upgrade clamped the stored -7
    EXPECT_EQ(stored(u"bus_cfg"), std::to_string(0x3E10ECFE));
    EXPECT_EQ(stored(u"btl_menu_shows"), "-1");
    EXPECT_EQ(stored(u"tuts_on"), "1");
    // Switches, the volume, the language and the window size are not the business of
    // write_main_config(); after the clearing above, anything found here would have been put by
    // it.
    for (const char16_t* k : {u"show_fps", u"full_screen", u"music", u"music_volume", u"lang", u"windowed_size"})
        EXPECT_EQ(stored(k), "<missing>") << utf8_from_wcs(k);
    // The 115 integer keys and hlp_last_k.
    EXPECT_EQ(get_config().sections[Str(u"Main")].size(), 116u);

    // Through the file and back: the same values come in again.
    config_close();
    // Closing has put the written values into the file. Restoring the variables now makes sure
    // that the checks below see what was read and not what was left in memory.
    guard.restore();
    read_main_config();
    EXPECT_EQ(wmm_cfg, 16 | 0x4000);
    EXPECT_EQ(btl_ts, 32);
    EXPECT_EQ(hlp_last_k, Str(u"topic_b"));
    // It was on after the first read, but no switch was written, so the second read finds no key
    // and gives the default.
    EXPECT_FALSE(show_fps);
}

TEST_F(CfgKeysTest, AnimationSpeedSteps)
{
    struct row_t {
        // Inputs spd_ani_lv and btl_ts, then the expected results of the three speed functions.
        int32_t lv, ts, value, div, scaled;
    };
    // At tile size 96, levels 6, 5 and 4 give 96/4 = 24, 96/8 = 12 and 96/16 = 6. Small tiles
    // reach the floor: level 4 at size 8 would be 0 and gives 1. The scaled size is the tile size
    // over the divisor, rounded down: 63/4 = 15. Levels below 0 behave like level 0.
    const row_t rows[] = {
        {7, 96, 96, 1, 96}, {8, 96, 1, 1, 96}, {9, 96, 1, 1, 96}, {6, 96, 24, 2, 48}, {5, 96, 12, 2, 48},
        {4, 96, 6, 4, 24},  {3, 96, 3, 4, 24}, {3, 16, 1, 4, 4},  {2, 63, 1, 4, 15}, {2, 64, 2, 4, 16},
        {1, 128, 1, 4, 32}, {0, 96, 1, 4, 24}, {4, 8, 1, 4, 2},   {-3, 96, 1, 4, 24}, {7, 0, 1, 1, 0},
    };
    for (const row_t& r : rows) {
        SCOPED_TRACE(testing::Message() << "level " << r.lv << " tile " << r.ts);
        // Set directly, because reading a file with an old version would clamp both inputs.
        spd_ani_lv = r.lv;
        btl_ts = r.ts;
        EXPECT_EQ(ani_speed_value(), r.value);
        EXPECT_EQ(ani_speed_div(), r.div);
        EXPECT_EQ(ani_speed_scaled(), r.scaled);
    }
}

// The keys as documented: key, default and order.
// Integer key row: key and default, in reading and writing order.
struct int_row_t {
    const char16_t* key;  // key in section "Main"
    int64_t def;          // default (hexadecimal ones are bit sets)
};
// Switch key row: key and the default it is read with.
struct switch_row_t {
    const char16_t* key;  // key in section "Main"
    bool def;             // default
};

// The 115 integer keys, in order.
const std::vector<int_row_t> int_rows = {
    {u"cfg_ver", 10}, {u"spd_ani_lv", 4}, {u"ui_scale", 100}, {u"gx_brightness", 100}, {u"adv_auto_save", 0},
    {u"adv_auto_save_days", 30}, {u"show_qst_trks", 1}, {u"bf_mat", 1}, {u"bs_cfg", 0x173FE12},
    {u"loc_fast", 0}, {u"fast_cft_ani", 0}, {u"cft_scrn_text", 1}, {u"god_view", 0}, {u"wld_god", 0},
    {u"loc_god", 0}, {u"show_skl_desc", 1}, {u"show_skl_rank", 1}, {u"show_skl_mods", 0}, {u"skl_li_s", 64},
    {u"cft_li_s", 64}, {u"cft_i_bs", 0}, {u"cft_i_wpn", 0}, {u"cft_i_amr", 0}, {u"cft_i_maa", 0},
    {u"cft_i_wond", 0}, {u"itm_fltrs_bs", 0x10C02}, {u"itm_fltrs_wpn", 0x10C02}, {u"itm_fltrs_amr", 0x10C02},
    {u"itm_fltrs_maa", 0x11C02}, {u"itm_fltrs_wond", 0x10C04}, {u"itm_rare_bg", 1}, {u"cft_mod_srcs", 0x30000},
    {u"cft_seps", 1}, {u"cft_use_bank", 1}, {u"u_xs_shows", 0x7FE}, {u"u_xs_hide_0s", 1},
    {u"u_xs_wip_pwrs", 0}, {u"u_xs_skl_mod", 0}, {u"u_xs_skl_trn", 0}, {u"u_pnl_combine_atks", 0},
    {u"u_pnl_show_wpn_bns", 1}, {u"u_pnl_show_wpn_ico", 1}, {u"u_pnl_show_wpn_name", 0}, {u"u_pnl_unpreps", 0},
    {u"u_pnl_bg_face_f", 1}, {u"u_pnl_bg_sprt_f", 1}, {u"u_pnl_bg_face_b", 1}, {u"u_pnl_bg_sprt", 1},
    {u"u_pnl_bg_alpha", 25}, {u"u_xs_bar_top", 0}, {u"u_xs_bar_all", 1}, {u"sel_face_tab", 0},
    {u"sel_sprt_tab", 0}, {u"auto_prep_spls", 1}, {u"show_precise_lit", 0}, {u"rd20", 2}, {u"show_grid", 0},
    {u"show_bf_pnl_r", 1}, {u"show_bf_us_bar", 1}, {u"stop_on_chest_found", 1}, {u"stop_on_trap_found", 1},
    {u"stop_on_monsters_found", 1}, {u"stop_on_room_unknown", 1}, {u"show_skl_anis", 1}, {u"adv_tip_rb", 0},
    {u"loc_tip_rb", 0}, {u"dgn_tip_rb", 0}, {u"btl_tip_rb", 0}, {u"show_dgn_grid", 0}, {u"show_log", 1},
    {u"log_ln_bg_a", 25}, {u"act_bar_preps", 1}, {u"btl_menu_exps", 0}, {u"btl_menu_shows", -1},
    {u"face_flags", 0x1F9}, {u"sprt_flags", 0x63A}, {u"arn_ex", 0}, {u"arn_buy_mat_ex", 1},
    {u"arn_cft_max", 0}, {u"arn_cft_amm", 0}, {u"arn_cft_ovr", 0}, {u"arn_cft_pc", 1}, {u"arn_cft_bag", 1},
    {u"show_shop_itm_desc", 1}, {u"show_shop_cft_done", 1}, {u"shop_list_cfg", 2}, {u"xp_bar", 1}, {u"axp_bar", 1}, {u"btl_ts", 96},
    {u"wld_ts", 32}, {u"wld_draw_cfg", 0xFD3AE}, {u"wld_menu_cfg", 30}, {u"wld_mkr_mis", 10},
    {u"wld_exp_mis", 10}, {u"wld_tvl_lmt", 3}, {u"wld_tvl_chk", 2}, {u"wmm_isz_1", 12}, {u"wmm_isz", 16},
    {u"wmm_isz_max", 24}, {u"wld_mm_x_1", 240}, {u"wld_mm_x_t", 200}, {u"wld_mm_x_s", 130},
    {u"wld_mm_x_m", 100}, {u"wld_mm_x_l", 70}, {u"wld_mm_x_h", 50}, {u"wmm_cfg", 0x3C07FFE},
    {u"wmm_max_icos", 0x7FFE}, {u"lmm_vis", 1}, {u"bus_cfg", 0x3E10ECFE}, {u"qst_trks_exp", 1},
    {u"date_fmt", 1}, {u"fps_lmt", 1}, {u"vp_out_only", 1}, {u"act_ani", 1}, {u"tuts_on", 1},
};

// The 28 switch keys, in order.
const std::vector<switch_row_t> switch_rows = {
    {u"full_screen", true}, {u"show_fps", false}, {u"music", true}, {u"sound", true}, {u"music_in_bg", false},
    {u"shuffle_music", false}, {u"boss_music", true}, {u"btl_music", false}, {u"ao_prompt", true},
    {u"show_u_bf_ex", false}, {u"show_simple_act_tip", true}, {u"show_all_hits_in_rng", false},
    {u"auto_vp", true}, {u"ani_vp", true}, {u"ani_cur_u_mark", true}, {u"ani_u_idle", true},
    {u"hp_bar_ani", true}, {u"bf_ani_text", true}, {u"startup_arena", false}, {u"startup_adv2", false},
    {u"startup_adventure", false}, {u"auto_load_ammos", false}, {u"act_desc_final_dmg", true},
    {u"disp_dice", true}, {u"disp_sum_dice", false}, {u"show_dnd_ch", false}, {u"show_itm_desc", true},
    {u"edge_vp_scroll", true},
};

TEST_F(CfgKeysTest, EveryKeyStartsAtItsDocumentedDefault)
{
    // A file without keys leaves every variable at its default; writing back shows them all.
    read("");
    // Drops whatever the object holds, so the size check further down counts only keys the writer
    // put there.
    get_config().sections.clear();
    write_main_config();
    // The wide default is narrowed to 32 bits before printing, as the writer stores signed
    // decimal: 0xFD3AE is expected as "1037230" and all bits set as "-1".
    for (const int_row_t& r : int_rows)
        EXPECT_EQ(stored(r.key), std::to_string(static_cast<int32_t>(r.def))) << utf8_from_wcs(r.key);
    EXPECT_EQ(get_config().sections[Str(u"Main")].size(), int_rows.size() + 1) << "the keys and hlp_last_k";

    // The look-up by key above says nothing about order, so the positions are compared as well.
    // The sizes must agree first, or the index would run past the shorter table.
    ASSERT_EQ(cfg_int_keys().size(), int_rows.size());
    for (size_t i = 0; i < int_rows.size(); ++i)
        EXPECT_EQ(utf8_from_wcs(cfg_int_keys()[i].key), utf8_from_wcs(int_rows[i].key)) << "reading order at " << i;

    ASSERT_EQ(cfg_switch_keys().size(), switch_rows.size());
    for (size_t i = 0; i < switch_rows.size(); ++i) {
        const cfg_switch_key_t& k = cfg_switch_keys()[i];
        SCOPED_TRACE(utf8_from_wcs(switch_rows[i].key));
        EXPECT_EQ(utf8_from_wcs(k.key), utf8_from_wcs(switch_rows[i].key)) << "reading order";
        // Switches never reach the written section, so their defaults are checked in the
        // variables, which still hold what the empty file gave.
        EXPECT_EQ(*k.var, switch_rows[i].def);
    }
}

// One upgrade step alone: the stored version, the stored value and what start-up makes of it.
TEST_F(CfgKeysTest, UpgradeStepsByStoredVersion)
{
    const struct {
        const char* lines;
        // A function and not a value, because the variable must be read after the row's file is
        // loaded. The 64-bit result takes signed and unsigned settings alike.
        std::function<int64_t()> value;
        int64_t want;
    } rows[] = {
        {"cfg_ver=2\nbtl_menu_shows=0\n", [] { return btl_menu_shows; }, 0},
        {"cfg_ver=1\nbtl_menu_shows=0\n", [] { return btl_menu_shows; }, 0x400000},
        {"cfg_ver=3\nwmm_max_icos=0\n", [] { return wmm_max_icos; }, 0x4000},
        {"cfg_ver=4\nwmm_max_icos=0\n", [] { return wmm_max_icos; }, 0},
        {"cfg_ver=4\nwld_draw_cfg=0\n", [] { return wld_disp_opts; }, 0x4000 | 0x8000 | 0x80000},
        {"cfg_ver=5\nwld_draw_cfg=0\n", [] { return wld_disp_opts; }, 0x8000 | 0x80000},
        {"cfg_ver=9\nwld_draw_cfg=0\n", [] { return wld_disp_opts; }, 0x80000},
        {"cfg_ver=10\nwld_draw_cfg=0\n", [] { return wld_disp_opts; }, 0},
        {"cfg_ver=8\nbus_cfg=0\n", [] { return bus_cfg; }, 0x3E10EC00},
        {"cfg_ver=9\nbus_cfg=0\n", [] { return bus_cfg; }, 0},
        {"cfg_ver=2\nspd_ani_lv=4\n", [] { return spd_ani_lv; }, 5},
        {"cfg_ver=3\nspd_ani_lv=4\n", [] { return spd_ani_lv; }, 4},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.lines);
        guard.restore();
        read(r.lines);
        EXPECT_EQ(r.value(), r.want);
        EXPECT_EQ(cfg_ver, 10);
    }
}

}  // namespace
