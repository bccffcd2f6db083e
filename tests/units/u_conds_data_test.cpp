// The bundled data carries every text the condition and ammunition notices read, in English and
// French, and the two fallback sounds of a stored condition.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "base/str_test_util.h"
#include "support/test_env.h"
#include "units/u_bundled_fixture.h"

namespace {

using UCondsDataTest = UBundledTest;

TEST_F(UCondsDataTest, NoticeTextsAndSoundsAreBundled)
{
    // Read from the Lua globals, not through the text cache, which keeps what it read first.
    const char* const keys[] = {"resist", "immed", "removed", "s_wpn_dropped", "s_wpn_picked", "s_dead_",
                                "s_lost_spl_f", "s_ent_eth_plane", "s_ret_mat_plane", "s_squeezed",
                                "s_squeezed_dead"};
    for (const char* lang : {"en", "fr"}) {
        SCOPED_TRACE(lang);
        open_bundled(lang);
        for (const char* k : keys)
            EXPECT_FALSE(global(k).empty()) << k;
        EXPECT_NE(global("s_lost_spl_f").find("%s"), std::string::npos);
        EXPECT_EQ(global("immed"), std::string(lang) == "fr" ? "immunisé" : "immune");
        close_bundled();
    }
    for (const char* snd : {"sfx/cond_good.wav", "sfx/cond_bad.wav"})
        EXPECT_TRUE(std::filesystem::exists(test_env::bundled_program_dir() / snd)) << snd;
}

TEST_F(UCondsDataTest, AmmunitionNoticeTextsAreBundled)
{
    for (const char* lang : {"en", "fr"}) {
        SCOPED_TRACE(lang);
        open_bundled(lang);
        for (const char* k : {"s_auto_amm", "s_amm_few", "s_amm_few_pty", "s_amm_out"})
            EXPECT_FALSE(global(k).empty()) << k;
        EXPECT_NE(global("s_amm_out"), global("s_amm_few"));
        close_bundled();
    }
}

}  // namespace
