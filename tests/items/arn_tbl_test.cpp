// Arena upgrade tables: loading with defaults and bad entries, glory prices and refund, the
// percentage rule and the price and reward raises an edited run cannot push out of range.
#include "items/arena/arn_tbl.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "base/lua_test_util.h"
#include "items/arena/arn_state.h"
#include "items/itm.h"
#include "items/itm2.h"
#include "support/test_env.h"

namespace {

// Runs Lua scripts that define the upgrade tables, loads them into the C++ side and checks
// lookups, costs, refunds and percentages against worked numbers. Most tests follow one path:
// load() fills the tables, the test writes levels and owned one-offs into the shared arena state,
// and the pricing functions combine the two. Tables and state both outlive a test, so the fixture
// resets the state on both sides and empties the tables at the end. Many rows use extreme levels,
// because a result must stop at the 32-bit limit and not wrap.
class ArnTblTest : public LuaTest {
protected:
    void SetUp() override
    {
        LuaTest::SetUp();
        reset_arena_state();
    }
    void TearDown() override
    {
        reset_arena_state();
        LuaTest::TearDown();
        arn_load_tables();  // the context is closed: empty tables, as before the test
    }
    // Loads a script of tables.
    void load(std::string_view src)
    {
        // A failed ASSERT leaves only load(), not the test that called it, so after a broken
        // script the tables keep their former content and the test runs on.
        ASSERT_TRUE(run(src));
        arn_load_tables();
    }
};

TEST_F(ArnTblTest, RecordsTakeTheirDefaultsAndUnknownIdsAShared_EmptyRecord)
{
    load("_arn_upds = { 4, 1 }\n"
         "arn_upds_db = { [1] = { k = 'purse', gk = 'bag', sk = 's_money', pct = 10 },\n"
         "                [4] = { k = 'fence', pct = -5 } }\n"
         "arn_subs_db = { [410] = { k = 'c', upd = 4, rk = 5, lv = 12, ex = 1 }, [101] = { k = 'e', upd = 1, rk = 2 } }\n");
    EXPECT_EQ(arn_upd_ids(), (std::vector<int32_t>{4, 1})) << "the dialog's order is the list's";
    // A Lua table has no order of its own for such keys, so the ids are sorted on loading; the
    // upgrades instead follow the separate list.
    EXPECT_EQ(arn_sub_ids(), (std::vector<int32_t>{101, 410})) << "one-offs ascending";
    const arn_upd_t& p = arn_upd_by_id(1);
    EXPECT_EQ(p.gk, Str(u"bag"));
    EXPECT_EQ(p.sk, Str(u"s_money"));
    EXPECT_EQ(p.pct, 10);
    const arn_upd_t& f = arn_upd_by_id(4);
    EXPECT_EQ(f.gk, Str(u"fence")) << "picture key defaults to k";
    EXPECT_EQ(f.sk, Str(u"s_fence")) << "name key defaults to s_ + k";
    EXPECT_EQ(f.pct, -5);
    const arn_sub_t& c = arn_sub_by_id(410);
    EXPECT_EQ(c.upd, 4);
    EXPECT_EQ(c.rk, 5);
    EXPECT_EQ(c.lv, 12);
    EXPECT_EQ(c.ex, 1);
    const arn_upd_t& none = arn_upd_by_id(77);
    // Comparing addresses proves that unknown ids, negative ones included, share a single record
    // and that a lookup adds none.
    EXPECT_EQ(&none, &arn_upd_by_id(-3)) << "one shared default";
    EXPECT_TRUE(none.k.empty());
    EXPECT_EQ(none.pct, 0);
    EXPECT_EQ(arn_sub_by_id(999).rk, 0);
}

TEST_F(ArnTblTest, BadTablesSkipTextKeysAndLoadAgainFromScratch)
{
    debug_capture_t cap;
    // Three kinds of bad input at once: a text key, a record that is a string, and a whole table
    // that is a string. The valid entry 2 must survive them.
    load("arn_upds_db = { [2] = { k = 'stock', pct = 5 }, shop = { k = 'x', pct = 9 }, [3] = 'not a record' }\n"
         "arn_subs_db = 'nothing'\n");
    EXPECT_EQ(arn_upd_by_id(2).pct, 5);
    EXPECT_TRUE(arn_sub_ids().empty());
    EXPECT_TRUE(arn_upd_ids().empty()) << "no \"_arn_upds\": no dialog order";
    // A second load replaces what the first read.
    load("arn_upds_db = nil\narn_subs_db = nil\n");
    // Entry 2 had 5 percent after the first load; 0 shows that loading clears the old records even
    // when the table is gone.
    EXPECT_EQ(arn_upd_by_id(2).pct, 0);
}

// Level n costs 2 * n * n, and the total adds up the levels from 1: 2 + 8 + 18 is 28. Levels of
// zero or below cost nothing.
TEST_F(ArnTblTest, GloryPricesAndTotals)
{
    struct row_t {
        int32_t n, lv_cost, total;
    };
    // 32767 is the last level whose price fits, at 2147352578; 32768 would cost 2147483648, one
    // more than the limit. The total passes the limit much earlier: at level 1500 it would already
    // be 2252250500.
    for (const row_t& r : {row_t{-4, 0, 0}, row_t{0, 0, 0}, row_t{1, 2, 2}, row_t{2, 8, 10}, row_t{3, 18, 28},
                           row_t{4, 32, 60}, row_t{5, 50, 110}, row_t{1500, 4500000, INT32_MAX}, row_t{32767, 2147352578, INT32_MAX},
                           row_t{32768, INT32_MAX, INT32_MAX},
                           row_t{INT32_MAX, INT32_MAX, INT32_MAX}}) {
        EXPECT_EQ(arn_upd_lv_cost(r.n), r.lv_cost) << "level " << r.n;
        EXPECT_EQ(arn_upd_total_cost(r.n), r.total) << "levels 1.." << r.n;
    }
    for (int32_t v : {2, 8, 18, 32, 50}) EXPECT_TRUE(arn_is_lv_price(v)) << v;
    // 72 is the price of level 6, yet it is refused, since only the prices of levels 1 to 5 count.
    for (int32_t v : {0, 1, 10, 72, -2}) EXPECT_FALSE(arn_is_lv_price(v)) << v;
}

// The base is the rank squared, and a level above zero adds at least 1: rank 3 gives 9, level 10
// raises it to 13, and rank 1 with level 5 gives 1 + 1.
TEST_F(ArnTblTest, OneOffCosts)
{
    load("arn_subs_db = { [1] = { rk = 3 }, [2] = { rk = 3, lv = 10 }, [3] = { rk = 1, lv = 5 },\n"
         "                [4] = { rk = 0, lv = 1 }, [5] = { rk = 99999, lv = 2 } }\n");
    EXPECT_EQ(arn_sub_cost(1), 9);
    EXPECT_EQ(arn_sub_cost(2), 13);
    EXPECT_EQ(arn_sub_cost(3), 2) << "1 + the minimum of 1";
    EXPECT_EQ(arn_sub_cost(4), 1);
    // 99999 squared is 9999800001, far beyond 32 bits, so the product has to be limited before it
    // is stored.
    EXPECT_EQ(arn_sub_cost(5), INT32_MAX) << "a huge rank saturates";
    EXPECT_EQ(arn_sub_cost(6), 0) << "unknown one-off";
}

TEST_F(ArnTblTest, RefundSellsEverythingBack)
{
    load("arn_subs_db = { [102] = { rk = 3 } }\n");
    arn_state_t& st = arn_state();
    st.run.glory_pts = 1;
    st.upds[1] = 2;
    arn_upds_refund(80);
    // Level 2 cost 2 + 8, of which 80 percent is 8, added to the 1 point already there.
    EXPECT_EQ(st.run.glory_pts, 9) << "80% of 10";
    EXPECT_TRUE(st.upds.empty());

    st.run.glory_pts = 0;
    st.upds[2] = 5;
    st.subs = {102};
    arn_upds_refund(100);
    // Level 5 gives back 110 and the one-off of rank 3 gives 9.
    EXPECT_EQ(st.run.glory_pts, 119);
    EXPECT_TRUE(st.subs.empty());

    // Levels from an edited file: the sum stays in range.
    st.run.glory_pts = 5;
    st.upds = {{1, INT32_MAX}, {2, 3000}, {3, 5}};
    arn_upds_refund(100);
    EXPECT_EQ(st.run.glory_pts, INT32_MAX);
    // The points still stand at the limit from the refund before, so anything added now has to
    // stop there and not turn negative.
    st.upds = {{1, INT32_MAX}};
    arn_upds_refund(50);
    EXPECT_EQ(st.run.glory_pts, INT32_MAX);
}

// The value is multiplied by (100 + pct) / 100, and a percentage below -100 counts as -100: 200 at
// -150 gives 0, not -100. A negative value is scaled as well.
TEST_F(ArnTblTest, PercentApply)
{
    struct row_t {
        double value;
        int32_t pct;
        double want;
    };
    for (const row_t& r : {row_t{37, 100, 74}, row_t{37, -100, 0}, row_t{37, 0, 37}, row_t{0, 50, 0},
                           row_t{200, 300, 800}, row_t{200, 50, 300}, row_t{200, -30, 140},
                           row_t{200, -150, 0}, row_t{200, INT32_MIN, 0}, row_t{-10, 100, -20}}) {
        double v = r.value;
        arn_pct_apply(v, r.pct);
        EXPECT_DOUBLE_EQ(v, r.want) << r.value << " at " << r.pct << "%";
    }
}

// The raise is the level times the record's percentage, for levels 1 to 5 only; other levels leave
// the value alone and are not corrected in the state. Values of zero or below are not raised
// either, unlike in arn_pct_apply.
TEST_F(ArnTblTest, UpgradeRaisesFollowTheRunsLevelOnlyWithinOneToFive)
{
    load("arn_upds_db = { [1] = { pct = 10 }, [3] = { pct = -30 }, [4] = { pct = 2147483647 } }\n");
    arn_state_t& st = arn_state();
    struct row_t {
        int32_t upd, lv;
        double value, want;
    };
    // Upgrade 3 at level 3 gives -90 percent, so 100 becomes 10; at level 5 it gives -150, which
    // stops at 0. Upgrade 4 at level 5 needs 5 * 2147483647 percent, which no longer fits 32 bits.
    for (const row_t& r : {row_t{1, 0, 100, 100}, row_t{1, 1, 100, 110}, row_t{1, 5, 100, 150},
                           row_t{1, 6, 100, 100}, row_t{1, 9, 100, 100}, row_t{1, -3, 100, 100},
                           row_t{1, 3, -40, -40}, row_t{1, 3, 0, 0}, row_t{2, 5, 100, 100},
                           row_t{3, 3, 100, 10}, row_t{3, 5, 100, 0}, row_t{4, 5, 1, 107374183.35}}) {
        st.upds.clear();
        // Level 0 stands for an upgrade that was not bought and therefore has no entry at all.
        if (r.lv != 0) st.upds[r.upd] = r.lv;
        EXPECT_DOUBLE_EQ(arn_upd_pct_apply(r.value, r.upd), r.want) << "upgrade " << r.upd << " level " << r.lv;
        EXPECT_EQ(st.upds.empty() ? 0 : st.upds[r.upd], r.lv) << "the stored level stays as read";
    }
}

TEST_F(ArnTblTest, ItemPricesRiseWithUpgradesThreeAndFour)
{
    load("arn_upds_db = { [3] = { pct = 20 }, [4] = { pct = -10 } }\n");
    itm2_t scroll(itm_id_scroll, 1);
    const double buy = scroll.value(), sell = scroll.sell_value();
    // Values of zero or below are never raised, so a scroll without a price would make the checks
    // below prove nothing.
    ASSERT_GT(buy, 0);
    EXPECT_DOUBLE_EQ(itm_buy_price(scroll), buy);
    arn_state().upds = {{3, 2}, {4, 1}};
    // Upgrade 3 acts on buying only: two levels of 20 percent make 140 percent. Upgrade 4 acts on
    // selling only, here with -10 percent.
    EXPECT_DOUBLE_EQ(itm_buy_price(scroll), buy * 140 / 100);
    EXPECT_DOUBLE_EQ(itm_sell_price(scroll), sell * 90 / 100);
    EXPECT_DOUBLE_EQ(itm_buy_price(itm2_t()), itm2_t().value()) << "an empty place is not raised";
}

TEST_F(ArnTblTest, OwnedOneOffsCountOncePerId)
{
    arn_state_t& st = arn_state();
    // The list is unsorted and holds 105 twice, so the counts must not depend on order or
    // repetition.
    st.subs = {103, 105, 105, 110, 401, 406, 407, 410, 411, 102};
    EXPECT_EQ(arn_dim_chance_bns(), 20);
    EXPECT_EQ(arn_bright_chance_bns(), 10);
    EXPECT_EQ(arn_shelf_subs_count(), 1);
    EXPECT_EQ(arn_free_supply_subs_count(), 3);
    // Both ends of the range belong to it: 102 is found as the upper end, although it stands last
    // in the list.
    EXPECT_TRUE(arn_has_sub_in(100, 102));
    EXPECT_FALSE(arn_has_sub_in(106, 109));
    // 103 and 110 are both owned, but with the ends swapped no id can lie between them.
    EXPECT_FALSE(arn_has_sub_in(110, 103)) << "an empty range";
    EXPECT_EQ(arn_pre_buys_count(), 0);
    st.pre_buys[1] = itm2_t(itm_id_scroll, 1);
    st.pre_buys[4] = itm2_t(itm_id_scroll, 2);
    EXPECT_EQ(arn_pre_buys_count(), 2);
}

TEST_F(ArnTblTest, BundledTablesHoldTheRulesIds)
{
    const auto file = test_env::bundled_program_dir() / "text" / "en" / "arn_upds.lua";
    // generic_string() writes forward slashes, since a backslash would start an escape inside the
    // Lua string.
    ASSERT_TRUE(run("dofile('" + file.generic_string() + "')"));
    arn_load_tables();
    EXPECT_EQ(arn_upd_ids(), (std::vector<int32_t>{1, 2, 3, 4}));
    for (int32_t id = 1; id <= 4; ++id) EXPECT_FALSE(arn_upd_by_id(id).k.empty()) << id;
    std::vector<int32_t> want;
    for (int32_t id = 101; id <= 110; ++id) want.push_back(id);
    for (int32_t id = 201; id <= 222; ++id) want.push_back(id);
    for (int32_t id = 301; id <= 316; ++id) want.push_back(id);
    for (int32_t id = 401; id <= 410; ++id) want.push_back(id);
    // Compares the complete list, 58 ids in ascending order, so a missing id fails as well as an
    // extra one.
    EXPECT_EQ(arn_sub_ids(), want);
    for (int32_t id : want) {
        const arn_sub_t& s = arn_sub_by_id(id);
        // Every one-off must name one of the four upgrades checked above and have a rank from 1 to
        // 5; a rank of 0 would take the squared part out of its cost.
        EXPECT_GE(s.upd, 1) << id;
        EXPECT_LE(s.upd, 4) << id;
        EXPECT_GE(s.rk, 1) << id;
        EXPECT_LE(s.rk, 5) << id;
    }
}

}  // namespace
