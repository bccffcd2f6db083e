// The settings of section "Main": reading with the upgrade of older files, writing back, and the
// animation speed steps.
#include <gtest/gtest.h>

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
#include "units/u_opts.h"
#include "world/wld_opts.h"

namespace {

class CfgKeysTest : public TempProgramDirTest {
protected:
    settings_guard_t guard;  // every setting back to what it was

    // Writes config.ini with the given lines under [Main] and runs the start-up reader.
    void read(const std::string& main_lines)
    {
        config_close();  // an open object would write its own file over this one
        prog.write("config.ini", "[Main]\n" + main_lines);
        read_main_config();
    }
    // The stored text of a key of section "Main" ("<missing>" when absent).
    static std::string stored(const char16_t* key)
    {
        Str v;
        if (!get_config().try_get_str(v, key, u"Main"))
            return "<missing>";
        return utf8_from_wcs(v.c_str());
    }
};

TEST_F(CfgKeysTest, TableHoldsEveryKeyOnceWithItsVariableDefault)
{
    auto ints = cfg_int_keys();
    ASSERT_EQ(ints.size(), 114u);
    EXPECT_EQ(std::u16string_view(ints[0].key), u"cfg_ver");
    EXPECT_EQ(std::u16string_view(ints[cfg_int_keys_early - 1].key), u"date_fmt");
    EXPECT_EQ(std::u16string_view(ints[cfg_int_keys_early].key), u"fps_lmt");
    EXPECT_EQ(std::u16string_view(ints.back().key), u"tuts_on");
    std::vector<std::u16string_view> seen;
    for (const cfg_int_key_t& k : ints) {
        for (auto s : seen)
            EXPECT_NE(s, k.key) << "key twice";
        seen.push_back(k.key);
        EXPECT_EQ(*k.var, k.def) << utf8_from_wcs(k.key) << ": variable and table default differ";
    }
    ASSERT_EQ(cfg_switch_keys().size(), 28u);
    for (const cfg_switch_key_t& k : cfg_switch_keys())
        EXPECT_EQ(*k.var, k.def) << utf8_from_wcs(k.key);
    EXPECT_EQ(bus_cfg, 0x3E10ECFE);
    EXPECT_EQ(bs_cfg, 0x173FE12);
    EXPECT_EQ(wld_disp_opts, 0xFD3AEu);
}

// One settings file and what start-up makes of it.
struct upgrade_case_t {
    const char* name;
    std::string lines;
    int32_t spd, menu_shows, tile, wmm;
    uint32_t wld;
};

TEST_F(CfgKeysTest, UpgradeOfOlderFiles)
{
    const int32_t all = -1;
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
        guard.restore();
        read(c.lines);
        EXPECT_EQ(spd_ani_lv, c.spd);
        EXPECT_EQ(btl_menu_shows, c.menu_shows);
        EXPECT_EQ(btl_ts, c.tile);
        EXPECT_EQ(wmm_cfg, c.wmm);
        EXPECT_EQ(wld_disp_opts, c.wld);
        EXPECT_EQ(cfg_ver, 10);
    }
}

TEST_F(CfgKeysTest, VersionBelowNineAddsBusinessBits)
{
    read("cfg_ver=8\nbus_cfg=1\n");
    EXPECT_EQ(bus_cfg, 0x3E10EC01);
}

TEST_F(CfgKeysTest, ValuesThatAreNoNumberKeepTheDefault)
{
    const char* bad[] = {"abc", "99999999999", "0xZZ", "0x", "", "-0x"};
    for (const char* v : bad) {
        SCOPED_TRACE(v);
        guard.restore();
        read(std::string("skl_li_s=") + v + "\nfull_screen=" + v + "\ncfg_ver=" + v + "\nspd_ani_lv=" + v + "\n");
        EXPECT_EQ(skl_li_s, 64);
        EXPECT_EQ(spd_ani_lv, 4);  // cfg_ver unreadable counts as 10: no upgrade
        EXPECT_EQ(cfg_ver, 10);
        EXPECT_TRUE(full_screen_sw);
    }
}

TEST_F(CfgKeysTest, TileSizesBelowOneStayAsReadAndDivideNothing)
{
    for (int32_t ts : {0, -5}) {
        for (int32_t lv = 0; lv <= 9; ++lv) {
            guard.restore();
            read("btl_ts=" + std::to_string(ts) + "\nspd_ani_lv=" + std::to_string(lv) + "\nwld_ts=0\n");
            EXPECT_EQ(btl_ts, ts);
            EXPECT_EQ(wld_ts, 0);
            EXPECT_GE(ani_speed_value(), 1);
            EXPECT_LE(ani_speed_scaled(), 0);
        }
    }
}

TEST_F(CfgKeysTest, SwitchesTakeStoredOrDefault)
{
    read("show_fps=5\nmusic=0\nstartup_arena=1\ndisp_dice=abc\nedge_vp_scroll=0x0\n");
    EXPECT_TRUE(show_fps);
    EXPECT_FALSE(music_sw);
    EXPECT_TRUE(startup_arena);
    EXPECT_TRUE(disp_dice);
    EXPECT_FALSE(edge_vp_scroll);
    EXPECT_TRUE(full_screen_sw);
    EXPECT_FALSE(disp_sum_dice);
    EXPECT_TRUE(act_desc_final_dmg);
}

TEST_F(CfgKeysTest, WriteBackPutsIntegerKeysAsDecimalAndNoSwitch)
{
    read("cfg_ver=0\nwmm_cfg=0x10\nhlp_last_k=topic_a\nshow_fps=1\nbtl_ts=-7\n");
    hlp_last_k = u"topic_b";
    get_config().sections.clear();  // only what the writer puts remains
    write_main_config();
    EXPECT_EQ(stored(u"hlp_last_k"), "topic_b");
    EXPECT_EQ(stored(u"cfg_ver"), "10");
    EXPECT_EQ(stored(u"wmm_cfg"), std::to_string(16 | 0x4000));
    EXPECT_EQ(stored(u"btl_ts"), "32");  // the upgrade clamped the stored -7
    EXPECT_EQ(stored(u"bus_cfg"), std::to_string(0x3E10ECFE));
    EXPECT_EQ(stored(u"btl_menu_shows"), "-1");
    EXPECT_EQ(stored(u"tuts_on"), "1");
    for (const char16_t* k : {u"show_fps", u"full_screen", u"music", u"music_volume", u"lang", u"windowed_size"})
        EXPECT_EQ(stored(k), "<missing>") << utf8_from_wcs(k);
    EXPECT_EQ(get_config().sections[Str(u"Main")].size(), 115u);

    // Through the file and back: the same values come in again.
    config_close();
    guard.restore();
    read_main_config();
    EXPECT_EQ(wmm_cfg, 16 | 0x4000);
    EXPECT_EQ(btl_ts, 32);
    EXPECT_EQ(hlp_last_k, Str(u"topic_b"));
    EXPECT_FALSE(show_fps);
}

TEST_F(CfgKeysTest, AnimationSpeedSteps)
{
    struct row_t {
        int32_t lv, ts, value, div, scaled;
    };
    const row_t rows[] = {
        {7, 96, 96, 1, 96}, {8, 96, 1, 1, 96}, {9, 96, 1, 1, 96}, {6, 96, 24, 2, 48}, {5, 96, 12, 2, 48},
        {4, 96, 6, 4, 24},  {3, 96, 3, 4, 24}, {3, 16, 1, 4, 4},  {2, 63, 1, 4, 15}, {2, 64, 2, 4, 16},
        {1, 128, 1, 4, 32}, {0, 96, 1, 4, 24}, {4, 8, 1, 4, 2},   {-3, 96, 1, 4, 24}, {7, 0, 1, 1, 0},
    };
    for (const row_t& r : rows) {
        SCOPED_TRACE(testing::Message() << "level " << r.lv << " tile " << r.ts);
        spd_ani_lv = r.lv;
        btl_ts = r.ts;
        EXPECT_EQ(ani_speed_value(), r.value);
        EXPECT_EQ(ani_speed_div(), r.div);
        EXPECT_EQ(ani_speed_scaled(), r.scaled);
    }
}

}  // namespace
