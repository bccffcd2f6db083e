// The bundled data carries every text the condition notices read, in English and French, and the
// two fallback sounds of a stored condition.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "base/ini.h"
#include "base/lua_test_util.h"
#include "base/str_test_util.h"
#include "base/text_rec.h"
#include "support/test_env.h"

namespace {

class UCondsDataTest : public LuaTest {
protected:
    void TearDown() override
    {
        LuaTest::TearDown();
        config_close();
    }
    // Opens the bundled scripts in a language from a copy of the bundled text folder.
    void open_bundled(const char* lang)
    {
        sc.close();
        std::filesystem::copy(test_env::bundled_program_dir() / "text", prog.path() / "text",
                              std::filesystem::copy_options::recursive);
        prog.write("config.ini", std::string("[Main]\nlang=") + lang + "\n");
        lua_open_all();
    }
};

TEST_F(UCondsDataTest, NoticeTextsAndSoundsAreBundled)
{
    const char16_t* const keys[] = {u"resist", u"immed", u"removed", u"s_wpn_dropped", u"s_wpn_picked",
                                    u"s_dead_", u"s_lost_spl_f", u"s_ent_eth_plane", u"s_ret_mat_plane",
                                    u"s_squeezed", u"s_squeezed_dead"};
    for (const char* lang : {"en", "fr"}) {
        SCOPED_TRACE(lang);
        lang_reset();
        open_bundled(lang);
        for (const char16_t* k : keys) {
            const Str& n = get_text(k).n;
            EXPECT_FALSE(n.empty()) << u8(k);
            EXPECT_NE(n.view(), std::u16string_view(k)) << u8(k);
        }
        EXPECT_NE(get_text(u"s_lost_spl_f").n.view().find(u"%s"), std::u16string_view::npos);
        EXPECT_EQ(u8(get_text(u"immed").n), std::string(lang) == "fr" ? "immunisé" : "immune");
        config_close();
        std::filesystem::remove_all(prog.path() / "text");
    }
    for (const char* snd : {"sfx/cond_good.wav", "sfx/cond_bad.wav"})
        EXPECT_TRUE(std::filesystem::exists(test_env::bundled_program_dir() / snd)) << snd;
}

}  // namespace
