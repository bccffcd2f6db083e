// A bundled class's powers come with the levels its table gives them: a minstrel sings the songs
// of its level and learns the later ones only when it reaches theirs.
#include <gtest/gtest.h>

#include <memory>

#include "app/game_mode.h"
#include "base/rnd.h"
#include "u_bundled_gen_fixture.h"
#include "units/record/u_unit.h"

namespace u_cls_pwrs_bundled_test {

class ClsPwrsBundled : public UBundledGenTest {};

TEST_F(ClsPwrsBundled, AMinstrelLearnsEachSongAtItsLevel)
{
    open_bundled({});
    const game_mode_t mode = game_mode;
    game_mode = gm_adv;
    rnd_seed(3);
    // The minstrel's build (71); songs by level: 1082 and 1086 at 1, 1085 at 3, 1083 at 6, 1084 at 9.
    std::unique_ptr<unit_t> u = unit_t::from_bld(71, 0, 0, Str(u"Lark"), Str(u"img"), Str(u"face"));
    ASSERT_NE(u, nullptr);
    const struct {
        int32_t lv;
        std::vector<int32_t> known, not_yet;
    } rows[] = {
        {1, {1081, 1082, 1086}, {1083, 1084, 1085}},
        {3, {1085}, {1083, 1084}},
        {6, {1083}, {1084}},
        {9, {1084}, {}},
    };
    for (const auto& r : rows) {
        while (u->lv < r.lv)
            u_gain_lv(*u, 0);
        for (int32_t id : r.known)
            EXPECT_TRUE(u->pwrs.has(id)) << "level " << r.lv << " knows " << id;
        for (int32_t id : r.not_yet)
            EXPECT_FALSE(u->pwrs.has(id)) << "level " << r.lv << " does not know " << id << " yet";
    }
    game_mode = mode;
}

}  // namespace u_cls_pwrs_bundled_test
