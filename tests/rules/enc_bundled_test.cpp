// Encounters over the bundled monsters: every template is filled at every party level of the first
// twenty for some party of three to six, and the stand-in monster is never needed.
#include <gtest/gtest.h>

#include <filesystem>

#include "base/debug_out.h"
#include "base/ini.h"
#include "base/lang.h"
#include "base/lua_test_util.h"
#include "base/rnd.h"
#include "rules/enc.h"
#include "rules/mon.h"
#include "support/test_env.h"

namespace enc_bundled_test {

class EncBundledTest : public LuaTest {
protected:
    void SetUp() override
    {
        LuaTest::SetUp();
        sc.close();
        lang_reset();
        std::filesystem::copy(test_env::bundled_program_dir() / "text", prog.path() / "text",
                              std::filesystem::copy_options::recursive);
        prog.write("config.ini", "[Main]\nlang=en\n");
        lua_open_all();
        mons_reset();
        enc_reset();
        mons_init();
    }
    void TearDown() override
    {
        mons_reset();
        enc_reset();
        LuaTest::TearDown();
        config_close();
    }
};

TEST_F(EncBundledTest, EveryTemplateFillsAtEveryLevelUpToTwenty)
{
    ASSERT_NE(sc.L, nullptr);
    debug_capture_t cap;
    for (int32_t tpl = 1; tpl <= 8; ++tpl)
        for (int32_t L = 1; L <= 20; ++L) {
            SCOPED_TRACE(testing::Message() << "template " << tpl << " level " << L);
            int kept = 0;
            for (int seed = 1; seed <= 12; ++seed) {
                rnd_seed(tpl * 1000 + L * 20 + seed);
                enc_spec_t spec;
                enc_build_grps(spec, L, 3 + seed % 4, 2, tpl, 0);
                EXPECT_GT(enc_total_count(spec), 0);
                kept += spec.tpl == tpl;
            }
            EXPECT_GT(kept, 0) << "the template was never kept";
        }
    EXPECT_TRUE(cap.lines.empty()) << cap.all();
}

}  // namespace enc_bundled_test
