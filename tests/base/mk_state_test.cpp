// Game-state amounts: the exact mark-up of gold, glory, weight and time marks under their flags,
// the cost captions, dates, difficulty classes and durations.
#include <gtest/gtest.h>

#include "base/lua_test_util.h"
#include "base/mk_state.h"
#include "base/str_test_util.h"

namespace {

// Compares the mark-up built for amounts, captions, dates and hour counts with literal texts,
// character by character. The set-up opens the bare script context and then defines just three
// texts, which supply the words seen in the cost, difficulty class and date rows. Each test fills
// a table and loops over it, so a new case is one more row.
class MkStateTest : public LuaTest {
protected:
    void SetUp() override
    {
        // The base set-up has to come first, since it opens the context that the source below runs
        // in. A failed assertion here also keeps the test body from running.
        LuaTest::SetUp();
        ASSERT_TRUE(run(R"lua(
            cost = "Cost"
            s_dc_a = "DC "
            s_date_f = "Day %d"
        )lua"));
    }
};

TEST_F(MkStateTest, AmountMarksFollowTheirFlags)
{
    struct row_t {
        const char* what;
        Str got;
        const char* want;
    };
    const row_t rows[] = {
        {"gold plain", mk_gold(250, 0), "<t=$gp2><ico16=ico/gold> 250</t>"},
        {"gold compact", mk_gold(15000, 0), "<t=$gp2><ico16=ico/gold> 15K</t>"},
        {"gold negative", mk_gold(-5, 0), "<t=$gp2><c=#ffc0392b><ico16=ico/gold> -5</c></t>"},
        {"gold caller colour wins", mk_gold(-5, 0, 0xff112233), "<t=$gp2><c=#ff112233><ico16=ico/gold> -5</c></t>"},
        {"gold sign positive", mk_gold(7, 0x8000000), "<t=$gp2><c=#ff66ee99><ico16=ico/gold> 7</c></t>"},
        {"gold sign negative", mk_gold(-7, 0x8000000), "<t=$gp2><c=#ffee3366><ico16=ico/gold> -7</c></t>"},
        {"gold sign zero", mk_gold(0, 0x8000000), "<t=$gp2><ico16=ico/gold> 0</t>"},
        {"gold status", mk_gold(1234, 0x4100), "<t=$gp2><ico24=ico/gold la=b> 1234</t>"},
        {"gold two decimals", mk_gold(2.5, 0x20000000), "<t=$gp2><ico16=ico/gold> 2.50</t>"},
        {"gold icon after, no blank", mk_gold(3, 0x10000 | 0x1000), "<t=$gp2>3<ico16=ico/gold></t>"},
        {"gold label above, 32", mk_gold(3, 0x2000 | 0x200), "<t=$gp2><ico32=ico/gold la=t> 3</t>"},
        {"gold no icon, no tooltip", mk_gold(3, 0x20000 | 0x80000), "3"},
        {"glory", mk_glory(40, 0x4100), "<t=$glory_pts_nd><ico24=ico/glory la=b> 40</t>"},
        {"weight", mk_weight(4.5, 0), "<t=$s_wt_lb><ico16=ico/wt> 4.5</t>"},
        {"hours cost", mk_hours_cost(8, 0), "<t=$s_time_consume_h><ico16=ico/clock> 8</t>"},
        {"reputation", mk_rep(-12, 0x100), "<t=$reputation_nd><c=#ffc0392b><ico24=ico/rep> -12</c></t>"},
        {"gold cost", mk_gold_cost(100), "\n\n<c=ty>Cost: </c><t=$gp2><ico16=ico/gold> 100</t>"},
        {"glory cost", mk_glory_cost(3), "\n\n<c=ty>Cost: </c><t=$glory_pts_nd><ico16=ico/glory> 3</t>"},
        {"date", mk_date(35), "Day 35"},
        {"dc", mk_dc(15), "<c=ta>DC : </c><b>15</b>"},
        {"dc unknown", mk_dc_unknown(), "<c=ta>DC : </c><b>?\?</b>"},
    };
    for (const auto& r : rows) EXPECT_EQ(u8(r.got), r.want) << r.what;
}

TEST_F(MkStateTest, HoursSplitIntoDaysAndHours)
{
    // Hours are split by 24: 30 gives 1 day and 6 hours. A zero hour part is dropped at 24 and 48,
    // but 0 itself still prints as hours.
    const std::pair<int32_t, const char*> rows[] = {
        {0, "0<ico=ico/clock>"},
        {23, "23<ico=ico/clock>"},
        {24, "1<ico=ico/day>"},
        {30, "1<ico=ico/day>6<ico=ico/clock>"},
        {48, "2<ico=ico/day>"},
        {53, "2<ico=ico/day>5<ico=ico/clock>"},
    };
    for (const auto& [h, want] : rows) EXPECT_EQ(u8(mk_hours(h)), want) << h << " hours";
}

}  // namespace
