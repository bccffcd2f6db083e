// The bundled texts of the creation and level-up dialog in English and French: titles, step tips,
// navigation, page captions, the preset tooltips' words and the skill list's headers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/ini.h"
#include "base/lua_test_util.h"
#include "base/str_test_util.h"
#include "base/text_rec.h"
#include "sheets/lvup_dlg.h"
#include "units/progress/u_lv_dev.h"

namespace lvup_texts_test {

class LvupTexts : public LuaTest {
protected:
    void SetUp() override
    {
        LuaTest::SetUp();
        bundled_texts_in();
    }
    void TearDown() override
    {
        LuaTest::TearDown();
        config_close();
    }
    // Opens the bundled scripts in a language.
    void open(const char* lang)
    {
        sc.close();
        config_close();
        lang_reset();
        prog.write("config.ini", std::string("[Main]\nlang=") + lang + "\n");
        lua_open_all();
    }
};

TEST_F(LvupTexts, EveryNameAndTipInBothLanguages)
{
    // Names shown as titles, captions, headers and words of tooltips.
    const char16_t* const names[] = {
        u"mk_pc",        u"s_relv",      u"s_lvup",       u"s_relv_cfm",   u"s_end_res",   u"s_prev_step",
        u"s_next_step",  u"s_done",      u"creation_mode", u"s_u_blds",    u"s_others",    u"sel_race",
        u"sel_race_bns", u"sel_cls",     u"s_core_clss",  u"s_adv_clss",   u"decide_abi",  u"mod",
        u"s_rst",        u"s_abis_preset", u"s_powerful", u"s_balanced",   u"s_more...",   u"pts_left",
        u"s_skls",       u"s_u_aln",     u"s_langs",     u"s_special",
    };
    // Keys whose tooltip is the name over the description ("$%s_nd").
    std::vector<std::u16string> tips = {u"s_start_over", u"s_prev_step", u"s_next_step", u"s_done", u"s_core_clss",
                                        u"s_adv_clss",   u"s_rst",       u"pts_left",
                                        u"s_skl_pts_left", u"s_skl_grp_spc"};
    for (int32_t i = 0; i < lvup_n_steps; ++i) tips.push_back(u"s_" + std::u16string(lvup_step_name(i)));
    for (const char* lang : {"en", "fr"}) {
        SCOPED_TRACE(lang);
        open(lang);
        for (const char16_t* k : names) {
            const Str n = get_text(k).n;
            EXPECT_FALSE(n.empty()) << u8(k);
            EXPECT_NE(n, Str(k)) << u8(k);
        }
        for (const std::u16string& k : tips) {
            const text2_t& t = get_text(std::u16string_view(k));
            EXPECT_FALSE(t.n.empty()) << u8(k.c_str());
            EXPECT_FALSE(t.d.empty()) << u8(k.c_str()) << ": the tip's body";
        }
        EXPECT_FALSE(get_text(u"s_u_aln").b.empty()) << "the alignment help's brief";
        EXPECT_NE(u8(get_text(u"s_relv_cfm").n).find("%s"), std::string::npos) << "the fee goes into the question";
    }
}

}  // namespace lvup_texts_test
