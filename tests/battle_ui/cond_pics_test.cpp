// Every bundled condition shows its own sign: the picture its icon path names is in the program
// folder (a missing one draws the "null" checker in the sign columns and on the cards), and so is
// the rounds mark that follows every duration.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "base/str_test_util.h"
#include "rules/cond.h"
#include "support/bundled_rules_test.h"
#include "support/test_env.h"

namespace cond_pics_test {

class CondPics : public BundledRulesTest {};

TEST_F(CondPics, EveryBundledConditionHasItsSignPicture)
{
    namespace fs = std::filesystem;
    const fs::path gfx = test_env::bundled_program_dir() / "gfx";
    int32_t checked = 0;
    std::string missing;
    for (int32_t id = 1; id < cond_tbl_size; ++id) {
        if (cond_by_id(id).k.empty())
            continue;
        const std::string path = u8(cond_icon_path(id));
        if (path.rfind("conds/", 0) != 0)
            continue;  // periodic conditions show a power's icon
        ++checked;
        if (!fs::exists(gfx / (path + ".png")))
            missing += " " + path;
    }
    EXPECT_GT(checked, 50) << "the bundled conditions were read";
    EXPECT_EQ(missing, "");
    EXPECT_TRUE(fs::exists(gfx / "ico" / "cd.png")) << "the rounds mark of durations";
}

}  // namespace cond_pics_test
