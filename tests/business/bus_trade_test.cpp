// The trade skills of the businesses: members of the two trade groups (37 and 38) that the foundable
// types name. Our data makes only 38 a group; 37 is a plain skill that must never turn one of its
// neighbours into a trade.
#include <gtest/gtest.h>

#include <vector>

#include "business/bus.h"
#include "rules/fixed_ids.h"
#include "rules/skl.h"
#include "rules/skl_fixture.h"
#include "support/bundled_texts_test.h"

namespace bus_trade_test {

// Skills in groups 37, 38 and 39 (Knowledge in the skill fixture), one type naming them all and
// one that cannot be founded.
constexpr const char* trade_lua = R"(
skls[37] = { k = "grp_a", n = "Group A" }
skls[38] = { k = "grp_b", n = "Group B" }
skls[370] = { k = "in_a", n = "In A", major = 37 }
skls[380] = { k = "in_b", n = "In B", major = 38 }
skls[381] = { k = "in_b2", n = "In B 2", major = 38 }
_skls_life = { 381, 40 }
_bus_tps_db = {
  [1] = { n = "Shop", res = 1, cap = 1, rsk = 1, skls = { 40, 380, 370, 381, 5 } },
  [2] = { n = "Hidden", res = 1, cap = 1, rsk = 1, skls = { 380 } },
  [3] = { n = "Other", res = 1, cap = 1, rsk = 1, skls = { 381, 370 } },
}
_pc_bus_tps = { 3, 1 }
)";

class BusTrade : public SklTest {
protected:
    void TearDown() override
    {
        bus_db() = keep;
        SklTest::TearDown();
    }
    bus_db_t keep = bus_db();
};

TEST_F(BusTrade, MembersOfBothTradeGroupsAreTrades)
{
    load_all(trade_lua);
    load_business_types();
    // First met in founding order, then sorted by "_skls_life" (skills outside it last); a member
    // of another group (40 in 39) or a plain skill (5) is no trade and stays a life skill.
    EXPECT_EQ(bus_db().trade_skls, (std::vector<int32_t>{381, 370, 380}));
    EXPECT_EQ(bus_db().life_skls, (std::vector<int32_t>{40}));
}

// Bundled data: skill 37 is a plain skill, so no skill joins it and it is no group; the trades are
// the Trade group's members.
class BusTradeBundled : public BundledTextsTest {
protected:
    void SetUp() override
    {
        BundledTextsTest::SetUp();
        load_skls();
        load_business_types();
    }
    void TearDown() override
    {
        bus_db() = keep;
        skls_reset();
        BundledTextsTest::TearDown();
    }
    bus_db_t keep = bus_db();
};

TEST_F(BusTradeBundled, OnlyTheTradeGroupGivesTrades)
{
    EXPECT_FALSE(skl_is_grp(fid::skl_skl_perform_strings));
    for (int32_t id : skl_ids())
        EXPECT_NE(skl_get(id).major, fid::skl_skl_perform_strings) << "skill " << id << " joins skill 37";
    ASSERT_FALSE(bus_db().trade_skls.empty());
    for (int32_t s : bus_db().trade_skls)
        EXPECT_EQ(skl_get(s).major, fid::skl_skl_trade) << s;
}

}  // namespace bus_trade_test
