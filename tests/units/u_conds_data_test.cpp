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

TEST_F(UCondsDataTest, RoundAndGripRecordsAndTextsAreBundled)
{
    for (const char* lang : {"en", "fr"}) {
        SCOPED_TRACE(lang);
        open_bundled(lang);
        for (const char* k : {"take_effect", "break_grap", "continued_log", "failed"})
            EXPECT_FALSE(global(k).empty()) << k;
        // The grip pair, the periodic diseases with their difficulties, and the powers the turn
        // processing names.
        ASSERT_TRUE(run(R"(
probe = 'ok'
if conds_data[57].k ~= 'gripping' or conds_data[58].k ~= 'gripped' then probe = 'grips' end
for id = 78, 87 do
  local c = conds_data[id]
  if not (c and c.dc and c.dc > 0 and c.flags == 0x100000) then probe = 'disease ' .. id end
end
for _, id in ipairs({ 98, 180, 283, 284, 292, 293, 294, 295, 296, 342, 350, 465, 466, 485, 491, 499,
                      567, 2400, 2402 }) do
  if not pwrs2[id] then probe = 'power ' .. id end
end
)"));
        EXPECT_EQ(global("probe"), "ok");
        config_close();
        std::filesystem::remove_all(prog.path() / "text");
    }
}

}  // namespace
