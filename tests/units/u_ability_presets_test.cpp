// Tests of ability presets, the point-buy cost, the deal of scores by priority and group names.
#include "units/progress/u_ability_presets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "base/lua_test_util.h"
#include "base/str_test_util.h"
#include "base/text_rec.h"
#include "rules/cls.h"
#include "rules/rconst.h"
#include "units/record/u_unit.h"

namespace {

using abis_t = std::array<int32_t, 6>;

// Each test gets its own class table, built from Lua text, and may overwrite the global preset
// list, which TearDown puts back.
class AbiPresetsTest : public LuaTest {
protected:
    void SetUp() override
    {
        LuaTest::SetUp();
        saved_ = rc::pc_abis;
        // Clears classes first, so load_clss builds the table from the two rows below alone.
        clss_reset();
        // Class 1 lists every ability; class 2 names wisdom twice and never charisma.
        ASSERT_TRUE(run(R"(
clss2 = {
  [1] = { k = 'c1', n = 'Sage', pri_abis = { 3, 4, 0, 1, 2, 5 } },
  [2] = { k = 'c2', n = 'Odd', pri_abis = { 4, 4, 0, 1, 2, 3 } },
}
)"));
        load_clss();
    }
    void TearDown() override
    {
        rc::pc_abis = saved_;
        clss_reset();
        LuaTest::TearDown();
    }

private:
    rc::ints_list_t saved_;
};

TEST_F(AbiPresetsTest, PresetsAndTheDefault)
{
    // Index 0 is a full entry. Index 1 holds three scores, and -1 and 2 lie outside the list, so
    // those three yield def.
    rc::pc_abis = {{16, 16, 14, 12, 10, 10}, {15, 15, 15}};
    const abis_t def{18, 14, 14, 12, 8, 8};
    EXPECT_EQ(pc_abis_preset(0), (abis_t{16, 16, 14, 12, 10, 10}));
    EXPECT_EQ(pc_abis_preset(-1), def);
    EXPECT_EQ(pc_abis_preset(2), def);
    EXPECT_EQ(pc_abis_preset(1), def) << "an entry short of six scores";
}

TEST_F(AbiPresetsTest, PresetDealtByTheClassPriorities)
{
    rc::pc_abis = {{18, 16, 14, 12, 10, 8}};
    unit_t u;
    u.cls = 1;
    u_apply_abis_preset(u, 0);
    // Priorities 3, 4, 0, 1, 2, 5 take the scores in order: 18 goes to ability 3, 16 to ability 4,
    // 14 to ability 0, and so on.
    EXPECT_EQ(u.abis, (abis_t{14, 12, 10, 18, 16, 8}));
    // Not a permutation: the second 4 is dropped and charisma takes the score it left.
    u.cls = 2;
    u_apply_abis_preset(u, 0);
    EXPECT_EQ(u.abis, (abis_t{14, 12, 10, 8, 18, 16}));
}

TEST_F(AbiPresetsTest, PointCostByScore)
{
    // The rows sit on both sides of each step: the cost rises to 2 at 14 and to 3 at 16.
    const std::vector<std::pair<int32_t, int32_t>> rows = {{8, 1}, {13, 1}, {14, 2}, {15, 2}, {16, 3}, {17, 3}};
    for (const auto& [s, c] : rows) EXPECT_EQ(abi_pt_cost(s), c) << s;
}

TEST(AbisByPriority, EachAbilityDealtOnce)
{
    struct row_t {
        abis_t w;
        abis_t want;
    };
    // Scores run from high to low, and the largest weight takes the first. Equal weights go by
    // index: in {0, 5, 0, 3, -1, 0}, ability 1 gets 18, ability 3 gets 16, then abilities 0, 2 and
    // 5 get 14, 12 and 10.
    const abis_t s{18, 16, 14, 12, 10, 8};
    const std::vector<row_t> rows = {
        {{1, 1, 1, 1, 1, 1}, {18, 16, 14, 12, 10, 8}},
        {{0, 0, 0, 0, 0, 0}, {18, 16, 14, 12, 10, 8}},
        {{-3, -1, -2, -5, -4, -6}, {14, 18, 16, 10, 12, 8}},
        {{0, 5, 0, 3, -1, 0}, {14, 18, 12, 16, 8, 10}},
        {{6, 5, 4, 3, 2, 1}, {18, 16, 14, 12, 10, 8}},
    };
    for (const row_t& r : rows) {
        abis_t out{};
        abis_by_priority(out, s, r.w);
        EXPECT_EQ(out, r.want);
        abis_t sorted = out;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, (abis_t{8, 10, 12, 14, 16, 18})) << "every score dealt once";
    }
}

TEST_F(AbiPresetsTest, GroupNames)
{
    ASSERT_TRUE(run("abi_str = 'Strength'\nabi_cha = 'Charisma'\nphy_abis = 'Body'\npsy_abis = 'Mind'\nall_abis = 'All'"));
    EXPECT_EQ(u8(abi_group_name(0)), "Strength");
    EXPECT_EQ(u8(abi_group_name(5)), "Charisma");
    EXPECT_EQ(u8(abi_group_name(6)), "Body");
    EXPECT_EQ(u8(abi_group_name(7)), "Mind");
    EXPECT_EQ(u8(abi_group_name(8)), "All");
    // Names exist for 0 to 8; the index just outside either end gives an empty string.
    EXPECT_TRUE(abi_group_name(9).empty());
    EXPECT_TRUE(abi_group_name(-1).empty());
}

}  // namespace
