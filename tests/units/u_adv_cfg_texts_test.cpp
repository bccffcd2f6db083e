// The bundled texts of the battle difficulty and the new-adventure set-up in English and French:
// every row, page and section name, the help bodies, the seven presets, the four difficulties and
// the speed and quest-rate lists.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/ini.h"
#include "base/lua_test_util.h"
#include "base/str_test_util.h"
#include "units/save/u_adv_cfg.h"
#include "units/save/u_battle_difficulty.h"

namespace adv_cfg_texts_test {

// These tests run on the bundled scripts, not on a fixture string. The tables of both
// configurations hold texts taken from the scripts, so they are reset whenever the language
// changes and again at the end.
class AdvCfgTexts : public LuaTest {
protected:
    void SetUp() override
    {
        LuaTest::SetUp();
        bundled_texts_in();
    }
    void TearDown() override
    {
        // The tables are reset while the Lua state is still open, and the configuration file is
        // closed after the base is done.
        adv_cfg_reset();
        btl_diff_reset();
        LuaTest::TearDown();
        config_close();
    }
    // Opens the bundled scripts in a language, with the tables made again from them.
    void open(const char* lang)
    {
        // The order matters. The old scripts, configuration and language are dropped first, then
        // config.ini is written, since opening the scripts has to find the new language there. The
        // two tables are reset last, so that they are filled from the new scripts.
        sc.close();
        config_close();
        lang_reset();
        prog.write("config.ini", std::string("[Main]\nlang=") + lang + "\n");
        lua_open_all();
        adv_cfg_reset();
        btl_diff_reset();
    }
    // Names of a Lua list's records (one_based: entry n is record n - 1).
    static std::vector<std::string> names(const char16_t* table, size_t count, bool one_based)
    {
        // The records are sized once and never grow, because the reader gets pointers into this
        // vector.
        std::vector<text2_t> recs(count);
        std::vector<text2_t*> ptrs;
        for (text2_t& r : recs) ptrs.push_back(&r);
        lua_read_text_table(table, ptrs, one_based);
        std::vector<std::string> out;
        for (const text2_t& r : recs) out.push_back(u8(r.n));
        return out;
    }
};

TEST_F(AdvCfgTexts, EveryNameInBothLanguages)
{
    // The position in this list is the position in the collected names, which is how the two
    // languages are paired below.
    const char16_t* const keys[] = {
        u"btl_diff",         u"plyr_take_dmg",    u"plyr_miss_bns",      u"plyr_atk_mod",     u"plyr_def_mod",
        u"enmy_atk_mod",     u"enmy_def_mod",     u"enmy_ai",            u"default_s",        u"plyr_no_ch",
        u"enmy_no_ch",       u"s_elit_imm_seckill", u"s_solo_imm_seckill", u"s_mon_adv_wpns", u"s_mon_adv_amrs",
        u"s_mon_adv_wonds",  u"adv_cfg",          u"cfg_general",        u"cfg_wld",          u"cfg_town",
        u"game_diff",        u"cfg_others",       u"cfg_rd",             u"pc_lv_max",        u"lv_fmt",
        u"pc_lv_post_std",   u"pc_lv_post_epic",  u"s_unlimited",        u"pc_lv_up_spd",     u"s_cfg_mob_pty_sz",
        u"s_base_on_my_pty", u"minion_max",       u"mat_on",             u"s_wld_cfg",        u"s_wld_sz",
        u"wild_mob_density", u"qst_mob_rate",     u"wld_seed",           u"wild_pcs",         u"wild_pc_cust_pct",
        u"wild_pc_keep_xp",
    };
    // The help icons' tooltips show the key's name over its "_d" text.
    const char16_t* const helps[] = {u"plyr_miss_bns_d", u"s_cfg_mob_pty_sz_d", u"spell_materials_d", u"wld_seed_d"};
    // Filled in the first pass and compared in the second, so English has to come first in the
    // loop.
    std::vector<std::string> en;
    for (const char* lang : {"en", "fr"}) {
        SCOPED_TRACE(lang);
        open(lang);
        std::vector<std::string> seen;
        // A name equal to its own key counts as missing, as well as an empty one.
        for (const char16_t* k : keys) {
            const Str n = get_text(k).n;
            EXPECT_FALSE(n.empty()) << u8(k);
            EXPECT_NE(n, Str(k)) << u8(k);
            seen.push_back(u8(n));
        }
        for (const char16_t* k : helps) EXPECT_FALSE(lua_str(k).empty()) << u8(k);
        // This text is a format: the level's number goes in at the %d, so a translation must keep
        // it.
        EXPECT_NE(u8(get_text(u"lv_fmt").n).find("%d"), std::string::npos);
        for (int32_t i = 0; i < 7; ++i) {
            EXPECT_FALSE(btl_diff_preset(i).n.empty()) << i;
            EXPECT_FALSE(btl_diff_preset(i).d.empty()) << i;
        }
        // Record 0 is the empty one and has no texts, so the count starts at 1.
        for (int32_t i = 1; i <= 4; ++i) {
            EXPECT_FALSE(game_diff_by_idx(i).n.empty()) << i;
            EXPECT_FALSE(game_diff_by_idx(i).d.empty()) << i;
        }
        // The two lists are read differently. Speeds are shifted by one, so speed 4, 'Normal', is
        // entry 5 of the Lua list; quest rates are not, so rate 1, 'None', is entry 1. Index 0 is
        // not checked in either.
        const std::vector<std::string> spds = names(u"spds", 8, true);
        const std::vector<std::string> lmhs = names(u"lmhs", 7, false);
        for (size_t v = 1; v <= 7; ++v) EXPECT_FALSE(spds[v].empty()) << "speed " << v;
        for (size_t v = 1; v <= 6; ++v) EXPECT_FALSE(lmhs[v].empty()) << "quest rate " << v;
        if (en.empty()) {
            en = seen;
            EXPECT_EQ(spds[4], "Normal");
            EXPECT_EQ(lmhs[1], "None");
        } else {
            // A key whose word is spelled the same in both languages would fail here, so such a
            // key cannot join the list as it stands.
            for (size_t i = 0; i < seen.size(); ++i)
                EXPECT_NE(seen[i], en[i]) << u8(keys[i]) << ": the French name replaces the English one";
        }
    }
}

}  // namespace adv_cfg_texts_test
