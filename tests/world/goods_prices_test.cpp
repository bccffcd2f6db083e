// Goods prices: percentages from supply, prices at a town and at a fort, market quantities with
// size, prosperity, relation and specialties, the goods a town trades, the supply pattern from the
// seed, the market's stock, the averaged price of a stack, and bad numbers from a save.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <ostream>
#include <vector>

#include "base/rnd.h"
#include "items/bag_ops.h"
#include "items/itm.h"
#include "base/str_test_util.h"
#include "scenes/town_fixture.h"
#include "units/save/u_adv_cfg.h"
#include "world/goods_prices.h"
#include "world/site_setup.h"
#include "world/sites.h"
#include "world/wld_clock.h"
#include "world/wmap.h"

namespace goods_prices_test {

// Checks a trade model in which a good's supply in a town gives a stored price percentage, and
// size, prosperity, relation and specialties give the quantity on the market. Tests build towns
// with town_at, bend single fields of them and compare the results with numbers worked out by
// hand. The fixture puts back the world size, both reputations and the current site, since those
// are globals that pricing, trading or setup reads. Where a result depends on chance, the
// generator is seeded right before the call, and the checks hold either for one seed or for bounds
// over several.
constexpr int32_t wheat = 179, platinum = 228;  // base prices 100 and 50000

class GoodsTest : public TownFixture {
protected:
    void SetUp() override
    {
        TownFixture::SetUp();
        // Saved after the base SetUp, so TearDown returns to the state that the town fixture left,
        // not to the one before it.
        cols_ = wld_cols, rows_ = wld_rows;
        rep_ = plyr_pty().rep;
        month_rep_ = month_pty_rep;
    }
    void TearDown() override
    {
        wld_cols = cols_, wld_rows = rows_;
        plyr_pty().rep = rep_;
        month_pty_rep = month_rep_;
        // Tests make their own towns the current site. Clearing it before the base TearDown keeps
        // the global from pointing at a site of a finished test.
        site_set_current(nullptr);
        TownFixture::TearDown();
    }
    // A town of a type and size with every good at one supply and its percentages from it.
    static wsite_t& town_at(pt_t cell, int32_t type, int32_t size, int32_t supply)
    {
        // Tests hold the returned reference while they create more sites, so they rely on a site
        // staying at its address as others are added.
        wsite_t* s = site_create(cell, type, 0, Str(u"T"));
        s->town_size = size;
        s->prs = 50;
        s->supply.fill(supply);
        // The percentages are worked out once, here. A later write through supply_of leaves them
        // as they are, so a test that needs another price must set price_pct itself.
        for (size_t i = 0; i < s->price_pct.size(); ++i)
            s->price_pct[i] = price_pct_of_supply(supply);
        return *s;
    }
    // Returns a reference so that tests can write a single supply. The id must be one of the
    // goods: one below goods_first would turn into a huge index.
    static int32_t& supply_of(wsite_t& s, int32_t id) { return s.supply[size_t(id - goods_first)]; }

private:
    int32_t cols_ = 0, rows_ = 0, rep_ = 0, month_rep_ = 0;
};

TEST_F(GoodsTest, PricePercentFollowsSupply)
{
    // A supply of zero or more gives 10000 / (100 + supply), so 25 gives 10000 / 125 = 80. A
    // negative one gives 100 - supply, so -60 gives 160. The result is held to 10..1000, and the
    // two INT limits check that neither the sum nor the negation overflows.
    const struct {
        int32_t supply, pct;
    } rows[] = {
        {100, 50},  {25, 80},  {-60, 160}, {-100, 200}, {0, 100},
        {900, 10},  // 10000 / 1000 = 10, the floor
        {2000, 10}, {-1000, 1000}, {INT_MAX, 10}, {INT_MIN, 1000},
    };
    for (const auto& r : rows)
        EXPECT_EQ(price_pct_of_supply(r.supply), r.pct) << "supply " << r.supply;
}

TEST_F(GoodsTest, PricesAtATownAFortAndNowhere)
{
    wsite_t& t = town_at({5, 5}, st_cty, 6, goods_not_traded);
    EXPECT_DOUBLE_EQ(good_price_in(wheat, &t), 200) << "untraded: twice the base";
    // Index 0 is wheat, the first good. The supply still says "not traded", yet the price follows
    // the new percentage: good_price_in reads the stored percentage and not the supply.
    t.price_pct[0] = 80;
    EXPECT_DOUBLE_EQ(good_price_in(wheat, &t), 80);
    t.price_pct[0] = 150;
    EXPECT_DOUBLE_EQ(good_price_in(wheat, &t), 150);
    EXPECT_DOUBLE_EQ(good_price_in(wheat, nullptr), 100) << "no site: the base price";
    wsite_t* fort = site_create({9, 9}, st_frt, 0, Str(u"F"));
    EXPECT_DOUBLE_EQ(good_price_in(wheat, fort), 0) << "a fort has no percentages";

    itm2_t w;
    w.set(wheat, 3);
    // The "here" functions take their site from this global rather than from an argument, so it
    // has to be set before each group of checks.
    site_set_current(&t);
    EXPECT_DOUBLE_EQ(itm_price_here(w), 150);
    EXPECT_DOUBLE_EQ(itm_sell_price_here(w), 120) << "a town pays 80 % of its asking price";
    site_set_current(fort);
    EXPECT_DOUBLE_EQ(itm_sell_price_here(w), 0) << "selling goods at a fort yields nothing";
    // The current site is still the fort, where the good is worth 0, so this shows that the
    // standard price does not depend on the site.
    EXPECT_DOUBLE_EQ(itm_std_price(w), 100);
    EXPECT_DOUBLE_EQ(itm_price_by_type(w, prc_bought), 100) << "nothing paid: the standard price";
    w.price = 70;
    EXPECT_DOUBLE_EQ(itm_price_by_type(w, prc_bought), 70);
    EXPECT_DOUBLE_EQ(itm_bought_or_std(w), 70);
}

TEST_F(GoodsTest, BadBasePricesCostNothing)
{
    // The template is shared by everything that reads wheat, so its cost must be put back at the
    // end. The checks in between are EXPECTs, which carry on after a failure; an ASSERT would
    // return early and leave the bad cost for later tests.
    itm_t& tpl = const_cast<itm_t&>(item_template(wheat));
    const double keep = tpl.cost;
    wsite_t& t = town_at({5, 5}, st_cty, 6, -60);
    for (double bad : {0.0, -50.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        tpl.cost = bad;
        EXPECT_EQ(good_price_in(wheat, &t), 0) << bad;
        std::vector<itm2_t> v;
        crt_srand(3);
        // As a specialty wheat is favoured for the stock. The other goods keep their proper costs,
        // which is why the loop asks for prices of at least 0 and not for exactly 0.
        t.specialties = {wheat};
        market_stock(v, t);
        for (const itm2_t& it : v)
            EXPECT_GE(it.price, 0) << bad;
    }
    tpl.cost = keep;
}

// good_qty of every good of a town of size 8 and prosperity 50 (r = 8 x m / 100 x 100 / 100).
struct qty_row_t {
    const char* what;
    int32_t size, prs, relation, supply;
    bool special;
    int32_t qty;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// qty_row_t. Without it a failing row would be shown as raw bytes.
void PrintTo(const qty_row_t& r, std::ostream* os) { *os << r.what; }

// Adds the row parameter to the fixture, so each row is a test of its own with a full SetUp and
// TearDown, and no town carries over to the next row.
class GoodQty : public GoodsTest, public ::testing::WithParamInterface<qty_row_t> {};

TEST_P(GoodQty, Rows)
{
    const qty_row_t& r = GetParam();
    wsite_t& t = town_at({5, 5}, st_cty, r.size, r.supply);
    t.prs = r.prs;
    t.relation = r.relation;
    if (r.special)
        t.specialties = {wheat};
    EXPECT_EQ(good_qty(t, wheat), r.qty) << r.what;
}

// The rows vary around size 8 with everything neutral, where m is 50 and 8 x 50 / 100 = 4.
// Relation scales that by (100 + relation) %, so 50 gives 4 x 150 / 100 = 6. Fractions are
// dropped: m 35 gives 2.8, which counts as 2. The out-of-range rows show that values are clamped
// before use.
INSTANTIATE_TEST_SUITE_P(
    Towns, GoodQty,
    ::testing::Values(qty_row_t{"size 4, supply 0", 4, 50, 0, 0, false, 2},
                      qty_row_t{"size 8", 8, 50, 0, 0, false, 4},
                      qty_row_t{"relation 100 doubles", 8, 50, 100, 0, false, 8},
                      qty_row_t{"relation -50 halves", 8, 50, -50, 0, false, 2},
                      qty_row_t{"relation 50: 150 %", 8, 50, 50, 0, false, 6},
                      qty_row_t{"relation below -100 gives none, not less", 8, 50, -150, 0, false, 0},
                      qty_row_t{"relation above 100 counts as 100", 8, 50, 300, 0, false, 8},
                      qty_row_t{"a specialty doubles", 8, 50, 0, 0, true, 8},
                      qty_row_t{"supply 100: m 100", 8, 50, 0, 100, false, 8},
                      qty_row_t{"supply -60: m 35", 8, 50, 0, -60, false, 2},
                      qty_row_t{"supply 5000: m held to 1000", 8, 50, 0, 5000, false, 80},
                      qty_row_t{"prosperity 150 counts as 100", 8, 150, 0, 0, false, 6},
                      qty_row_t{"prosperity -90 counts as 0", 8, -90, 0, 0, false, 2},
                      qty_row_t{"size 40 counts as 8", 40, 50, 0, 0, false, 4},
                      qty_row_t{"size -3 counts as 0", -3, 50, 0, 0, false, 0}));

TEST_F(GoodsTest, TradedGoodsMeetSizeWealthProsperityAndReputation)
{
    // Platinum: base 50000, least town size 8, least prosperity 90, least reputation 95.
    wsite_t& t = town_at({5, 5}, st_cpt, 8, 50);
    t.prs = 90;
    plyr_pty().rep = 95;
    // Asks for the goods afresh on each call, so it sees the current fields of the town and the
    // party. Each check below spoils one value and restores it before the next, so that a failure
    // points to one condition.
    auto has = [&](uint32_t flags) {
        const std::vector<int32_t> v = traded_goods(t, flags);
        return std::find(v.begin(), v.end(), platinum) != v.end();
    };
    EXPECT_TRUE(has(tg_produced));
    EXPECT_FALSE(has(tg_lacking)) << "produced goods are not lacking";
    plyr_pty().rep = 94;
    EXPECT_FALSE(has(tg_produced)) << "reputation";
    plyr_pty().rep = 95;
    t.prs = 89;
    EXPECT_FALSE(has(tg_produced)) << "prosperity";
    t.prs = 90;
    t.town_size = 7;
    EXPECT_FALSE(has(tg_produced)) << "size 7: below its least size (and its wealth 40000 too low)";
    t.town_size = 8;
    // Zero is the border: a supply above it makes the good produced, zero itself already makes it
    // lacking, and the two sets do not overlap.
    supply_of(t, platinum) = 0;
    EXPECT_TRUE(has(tg_lacking)) << "supply 0 counts as lacking";
    EXPECT_FALSE(has(tg_produced));
}

TEST_F(GoodsTest, SpecialtiesAreTheBestProducedGoods)
{
    wsite_t& small = town_at({5, 5}, st_vlg, 1, 50);
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        crt_srand(seed);
        local_specialties(small);
        EXPECT_TRUE(small.specialties.empty()) << "a town of size 1 has none";
    }
    wsite_t& big = town_at({8, 8}, st_cpt, 8, 10);
    big.prs = 100;
    // Three goods stand out from the general supply of 10. The number of specialties varies with
    // the seed but is at least 2, so 182 and 185 must lead for each seed, while 180 could only
    // come third and is not checked.
    supply_of(big, 182) = 90;
    supply_of(big, 185) = 60;
    supply_of(big, 180) = 30;
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        crt_srand(seed);
        local_specialties(big);
        ASSERT_GE(big.specialties.size(), 2u) << "size 8: 2 to 4";
        ASSERT_LE(big.specialties.size(), 4u);
        EXPECT_EQ(big.specialties[0], 182);
        EXPECT_EQ(big.specialties[1], 185);
    }
}

// The month's reputation chooses them: a reputation won since the month began (or read back by a
// load) leaves the month's specialties, and so its markets and boards, as they were.
TEST_F(GoodsTest, SpecialtiesFollowTheMonthsReputation)
{
    // Platinum: least reputation 95.
    wsite_t& t = town_at({5, 5}, st_cpt, 8, 10);
    t.prs = 100;
    supply_of(t, platinum) = 90;
    supply_of(t, 185) = 60;
    // Platinum has the highest supply, so it comes first whenever it is allowed; otherwise 185
    // with its 60 does. The rows set the two reputations against each other: 95 for the month with
    // 0 now still admits platinum, while 94 with 100 now does not.
    const struct {
        int32_t month_rep, rep, first;
    } rows[] = {{0, 100, 185}, {95, 0, platinum}, {95, 95, platinum}, {94, 100, 185}};
    for (const auto& r : rows) {
        month_pty_rep = r.month_rep;
        plyr_pty().rep = r.rep;
        crt_srand(3);
        local_specialties(t);
        ASSERT_FALSE(t.specialties.empty());
        EXPECT_EQ(t.specialties[0], r.first) << "month's reputation " << r.month_rep << ", now " << r.rep;
    }
}

TEST_F(GoodsTest, SpreadFadesWithDistanceDownToItsFloor)
{
    wld_cols = wld_rows = 30;  // k = 200 / 30
    wsite_t& near = town_at({3, 0}, st_vlg, 4, goods_not_traded);
    wsite_t& far = town_at({29, 29}, st_vlg, 4, goods_not_traded);
    // As far from the source as the first town, so the spread would bring 80 here too. That is
    // less than the 95 already present, and the spread only raises a supply.
    wsite_t& rich = town_at({0, 3}, st_vlg, 4, 95);
    crt_srand(1);
    supply_spread(wheat, 100, {0, 0});
    EXPECT_EQ(supply_of(near, wheat), 80) << "100 - 3 x 200 / 30";
    // At this distance the falling line is well below -75, so the floor applies. The test accepts
    // a range because the floor value is not a fixed number.
    EXPECT_GE(supply_of(far, wheat), -100);
    EXPECT_LE(supply_of(far, wheat), -75) << "the floor of the spread";
    EXPECT_EQ(supply_of(rich, wheat), 95) << "a higher supply stays";
}

TEST_F(GoodsTest, SetupFromTheSameSeedIsTheSame)
{
    wld_cols = 60, wld_rows = 45;
    const pt_t cells[] = {{3, 4}, {50, 2}, {30, 20}, {25, 22}, {5, 40}, {40, 41}, {10, 18}, {55, 30}};
    for (size_t i = 0; i < std::size(cells); ++i)
        town_at(cells[i], i % 3 == 0 ? st_cpt : st_vlg, 4 + int32_t(i % 5), 0);
    wsite_t* fort = site_create({20, 30}, st_frt, 0, Str(u"F"));
    auto run = [&](int seed) {
        // The seed is set again on each run, but the sites keep what the previous run wrote. Equal
        // results therefore also show that prices_setup replaces the old supplies instead of
        // building on them.
        rnd_seed(seed);
        rnd();
        prices_setup();
        std::vector<int32_t> out;
        for (wsite_t* s : sites_all()) {
            out.insert(out.end(), s->supply.begin(), s->supply.end());
            out.insert(out.end(), s->price_pct.begin(), s->price_pct.end());
        }
        return out;
    };
    const std::vector<int32_t> a = run(4242);
    EXPECT_EQ(run(4242), a);
    EXPECT_NE(run(4243), a) << "another seed, another pattern";
    // The run with the other seed left its own pattern in the sites, so the first one is set up
    // again before the checks that follow.
    run(4242);
    for (int32_t v : fort->price_pct)
        EXPECT_EQ(v, 0) << "forts keep no percentages";
    // Every good has a producer, and a good never spread to a town is not traded there (200 %).
    for (const goods_prod_row_t& r : goods_prod_table()) {
        bool made = false;
        for (wsite_t* s : sites_twn()) {
            const int32_t v = supply_of(*s, r.id);
            made = made || v > 0;
            if (v == goods_not_traded)
                EXPECT_EQ(s->price_pct[size_t(r.id - goods_first)], 200);
        }
        EXPECT_TRUE(made) << "good " << r.id;
    }
    // The loop above would pass with an empty table, so the number of rows is checked as well.
    EXPECT_EQ(goods_prod_table().size(), 50u);
}

TEST_F(GoodsTest, MarketStockIsPricedSortedAndNeverNegative)
{
    wsite_t& t = town_at({5, 5}, st_cpt, 8, 40);
    t.prs = 100;
    t.specialties = {wheat, 182};
    for (int32_t rel : {0, 100, -100, -150}) {
        t.relation = rel;
        std::vector<itm2_t> v;
        crt_srand(9);
        market_stock(v, t);
        // The quantity scales with 100 + relation, which is 0 at -100 and is held there below it,
        // so no good has anything to sell.
        if (rel <= -100) {
            EXPECT_TRUE(v.empty()) << rel;
            continue;
        }
        ASSERT_FALSE(v.empty()) << rel;
        for (const itm2_t& it : v) {
            EXPECT_TRUE(is_good_id(it.id));
            EXPECT_GT(it.count(), 0);
            // The stock holds whole prices, so the exact price is cut to an integer the same way
            // before comparing.
            EXPECT_EQ(it.price, int32_t(good_price_in(it.id, &t)));
        }
        // Asks that no item sorts before its predecessor, which lets neighbours of equal rank
        // pass.
        for (size_t i = 1; i < v.size(); ++i)
            EXPECT_FALSE(itm_order_less(v[i], v[i - 1])) << "sorted";
    }
    wsite_t& none = town_at({9, 9}, st_vlg, 0, 40);
    std::vector<itm2_t> v;
    market_stock(v, none);
    EXPECT_TRUE(v.empty()) << "size 0 sells nothing";
}

// The month's update and a town's month stock with the site seams empty: the specialties are the best
// produced goods, and the market sells them.
TEST_F(GoodsTest, TheMonthsSpecialtiesAndMarketThroughTheGamesOwnRoad)
{
    site_hooks().local_specialties = nullptr;
    site_hooks().market_stock = nullptr;
    wsite_t& t = town_at({5, 5}, st_cpt, 8, 40);
    t.prs = 100;
    supply_of(t, 182) = 90;
    supply_of(t, 185) = 60;
    adv_cfg.wld_seed = 7;
    // Must come before town_month_stock: this call chooses the specialties, and the stock is then
    // made from them.
    update_site_levels();
    ASSERT_GE(t.specialties.size(), 2u) << "size 8: 2 to 4";
    EXPECT_EQ(t.specialties[0], 182);
    EXPECT_EQ(t.specialties[1], 185);
    town_month_stock(t);
    const std::vector<itm2_t>& market = t.stock[3];
    for (int32_t id : {182, 185}) {
        const auto it = std::find_if(market.begin(), market.end(), [id](const itm2_t& i) { return i.id == id; });
        // An ASSERT, because the lines below dereference the iterator and must not run on end().
        ASSERT_NE(it, market.end()) << "the market sells specialty " << id;
        EXPECT_GT(it->count(), 0);
        EXPECT_EQ(it->price, int32_t(good_price_in(id, &t)));
    }
    for (auto& v : t.stock)
        v.clear();
}

TEST_F(GoodsTest, AStackAveragesWhatWasPaid)
{
    std::vector<itm2_t> stack(1);
    stack[0].set(wheat, 1);
    stack[0].price = 30;
    itm2_t in;
    in.set(wheat, 3);
    in.price = 10;
    goods_avg_price(in, stack, 3);
    EXPECT_EQ(stack[0].price, 15) << "(3 x 10 + 1 x 30) / 4";
    // Nothing recorded: goods count at their base price.
    stack[0].price = 0;
    in.price = 300;
    // The weight is the last argument, 1, and not the 3 wheat in the incoming item, which would
    // give (900 + 100) / 4 = 250. The stack still counts 1 after the first call, so
    // goods_avg_price changes the price and leaves adding the items to its caller.
    goods_avg_price(in, stack, 1);
    EXPECT_EQ(stack[0].price, 200) << "(300 + 100) / 2";
}

TEST_F(GoodsTest, PriceTextLines)
{
    wsite_t& t = town_at({5, 5}, st_cty, 6, -60);  // 160 %
    site_set_current(&t);
    itm2_t w;
    w.set(wheat, 2);
    // The checks search for the style tags and not the whole text, so they do not depend on the
    // wording. The colour comes from comparing the price here, 160, with the standard price of
    // 100.
    const std::string buy = u8(itm_price_text(w, prc_buy));
    EXPECT_NE(buy.find("<f=b7 c=#ffee3366>"), std::string::npos) << "dearer than standard: " << buy;
    EXPECT_EQ(buy.find("<f=b7 c=a>"), std::string::npos) << "no bought line when buying";
    const std::string sell = u8(itm_price_text(w, prc_sell));  // 128: dearer still
    EXPECT_NE(sell.find("<f=b7 c=a></f>"), std::string::npos) << "nothing paid: an empty amount";
    w.price = 40;
    const std::string bought = u8(itm_price_text(w, prc_bought));
    EXPECT_EQ(bought.find("<f=b7 c=#"), std::string::npos) << "no price line for type 4";
    EXPECT_NE(bought.find("<f=b7 c=o>"), std::string::npos) << bought;
    t.price_pct[0] = 50;
    EXPECT_NE(u8(itm_price_text(w, prc_buy)).find("c=#ff66ee99"), std::string::npos) << "cheaper";
    t.price_pct[0] = 100;
    EXPECT_NE(u8(itm_price_text(w, prc_buy)).find("c=#fff8f8ee"), std::string::npos) << "even";
}

}  // namespace goods_prices_test
