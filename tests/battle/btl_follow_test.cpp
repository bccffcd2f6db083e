// Follow-ups after an order: cleaves, counter attacks, the grab, attacks of opportunity against
// struck units, battle fury's two effects, shared spells and missiles thrown back.
#include "battle/btl_follow_fixture.h"

#include "battle/btl_follow.h"

namespace btl_follow_test {

using btl_follow_fx::FollowTest;

TEST_F(FollowTest, DISABLED_Smoke)
{
    unit_t& a = add("A", 0, {4, 4});
    unit_t& t = add("T", 1, {5, 4}, 3);
    add("U", 1, {3, 4}, 9);
    a.pwrs.add(51, false);
    dmg[&a] = 5;
    EXPECT_TRUE(melee(a, t));
    for (auto& s : trace) printf("%s\n", s.c_str());
    printf("%s\n", log_text().c_str());
}

}  // namespace btl_follow_test
