// Battle statistics report: the text of a mask, as the report dialog shows it.
#include "sheets/btl_stats_dlg.h"

#include <gtest/gtest.h>

#include "base/lua_test_util.h"
#include "base/utf.h"

namespace btl_stats_dlg_test {

class BtlStatsReportTest : public LuaTest {
protected:
    void SetUp() override
    {
        LuaTest::SetUp();
        ASSERT_TRUE(run("s_bs_all_btls = 'All battles' s_bs_last_btl = 'Last battle' s_bs_overall = 'Totals' "
                        "s_bs_avg_turn = 'Per turn' s_bs_smry = 'Summary' s_bs_btls = 'Battles' s_bs_turns = 'Turns' "
                        "s_bs_win_rate = 'Win rate' s_bs_kills = 'Kills' s_bs_deaths = 'Deaths' s_bs_pcts = 'Hit rates' "
                        "s_bs_wpn = 'Weapons' s_bs_spl = 'Spells' s_bs_atked = 'Attacked' s_bs_wins = 'Won'"));
    }
    static std::string report(const btl_stats_t& s, uint32_t mask)
    {
        return utf8_from_wcs(btl_stats_report({{nullptr, &s}}, static_cast<int32_t>(mask)).view());
    }
};

TEST_F(BtlStatsReportTest, TotalsOfTwoGroupsWithoutDetails)
{
    btl_stats_t s{};
    s[0][2] = 3;
    s[0][4] = 2;
    s[0][7] = 66;
    s[0][13] = 1;
    s[0][98] = 50;
    s[0][106] = 25;
    s[1][2] = 1;
    const uint32_t mask = 1u << 1 | 1u << 4 | 1u << 10 | 1u << 16;
    EXPECT_EQ(report(s, mask),
              "<h1 c=ty hr=0>All battles - Totals</h1>"
              "<h2 c=ty>Summary</h2>"
              "\n<c=#ffeecc88>Battles</c><x=224><r=64>3</r>"
              "\n<c=tw bc=#11ffffff><c=#ffeecc88>Turns</c><x=224><r=64><c=a4>0</c></r></c>"
              "\n<c=#ffeecc88>Win rate</c><x=224><r=64>66<f=-->%</f></r>"
              "\n<c=tw bc=#11ffffff><c=#ffeecc88>Kills</c><x=224><r=64><c=a4>0</c></r></c>"
              "\n<c=#ffeecc88>Deaths</c><x=224><r=64>1</r>"
              "\n\n<h2 c=ty>Hit rates</h2>"
              "\n<c=#ffeecc88>Weapons</c><x=224><r=64>50<f=-->%</f></r>"
              "\n<c=tw bc=#11ffffff><c=#ffeecc88>Spells</c><x=224><r=64><c=a4>0<f=-->%</f></c></r></c>"
              "\n<c=#ffeecc88>Attacked</c><x=224><r=64>25<f=-->%</f></r>");
    // Details (bit 9) bring the detail rows back; the simple view (bit 8) hides them again.
    EXPECT_NE(report(s, mask | 1u << 9).find("Won</c><x=224><r=64>2</r>"), std::string::npos);
    EXPECT_EQ(report(s, mask | 1u << 9 | 1u << 8), report(s, mask));
}

TEST_F(BtlStatsReportTest, PerTurnAveragesSkipExcludedRowsAndShowThePlainCounterWithoutTurns)
{
    btl_stats_t s{};
    s[0][2] = 3;
    s[0][8] = 3;
    s[0][13] = 1;
    const uint32_t mask = 1u << 1 | 1u << 6 | 1u << 10 | 1u << 16;
    // Battles, turns and the win rate have no per-turn average, nor has the hit-rate group.
    const std::string no_turns = report(s, mask);
    EXPECT_EQ(no_turns, "<h1 c=ty hr=0>All battles - Per turn</h1>"
                        "<h2 c=ty>Summary</h2>"
                        "\n<c=#ffeecc88>Kills</c><x=224><r=64>3</r>"
                        "\n<c=tw bc=#11ffffff><c=#ffeecc88>Deaths</c><x=224><r=64>1</r></c>");
    s[0][3] = 2;
    EXPECT_EQ(report(s, mask), "<h1 c=ty hr=0>All battles - Per turn</h1>"
                               "<h2 c=ty>Summary</h2>"
                               "\n<c=#ffeecc88>Kills</c><x=224><r=64>1.50</r>"
                               "\n<c=tw bc=#11ffffff><c=#ffeecc88>Deaths</c><x=224><r=64>0.50</r></c>");
    // The previous battle's block is read with bit 2.
    EXPECT_NE(report(s, 1u << 2 | 1u << 4 | 1u << 10).find("Last battle - Totals"), std::string::npos);
}

}  // namespace btl_stats_dlg_test
