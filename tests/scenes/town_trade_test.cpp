// The town's rules: the tabs a town type shows, the licence and the temple's resurrection, buying
// and selling with both purses (the town's held to 0..1,000,000,000), the month's purchases, and
// the road into and out of a town.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/ani.h"
#include "app/scene.h"
#include "app/screen.h"
#include "base/str_test_util.h"
#include "scenes/town_fixture.h"
#include "units/party/u_bank_ops.h"
#include "world/site_setup.h"

namespace town_trade_test {

// Tabs shown by each town type (their service flags).
struct tabs_row_t {
    int32_t type;
    std::vector<int32_t> tabs;
};

class TownTabs : public TownFixture, public ::testing::WithParamInterface<tabs_row_t> {};

TEST_P(TownTabs, FollowTheTypesServiceBits)
{
    const tabs_row_t& r = GetParam();
    EXPECT_EQ(town_tabs_shown(site_types_table(r.type).services), r.tabs) << "type " << r.type;
}

INSTANTIATE_TEST_SUITE_P(Types, TownTabs,
                         ::testing::Values(tabs_row_t{1, {0, 1, 2, 3, 4}},     // village 0x11F
                                           tabs_row_t{2, {0, 1, 2, 3, 5, 6}},  // city 0x76F
                                           tabs_row_t{3, {0, 1, 2, 3, 5, 6}},  // capital 0x76F
                                           tabs_row_t{4, {0, 4}},              // fort 0x111
                                           tabs_row_t{5, {}}));                // a cave is no town

// The licence the market waits for, and the temple that raises the dead at difficulty 2 only.
struct switch_row_t {
    int32_t type;
    uint32_t flags;
    int32_t diff;
    bool licence_needed;
    bool res_offered;
};

class TownSwitches : public TownFixture, public ::testing::WithParamInterface<switch_row_t> {};

TEST_P(TownSwitches, LicenceAndResurrection)
{
    const switch_row_t& r = GetParam();
    wsite_t& s = town(r.type, 100, 0, 0);
    s.flags = r.flags;
    adv_cfg.game_diff = r.diff;
    EXPECT_EQ(town_licence_needed(s), r.licence_needed);
    EXPECT_EQ(town_res_offered(s), r.res_offered);
}

INSTANTIATE_TEST_SUITE_P(Rows, TownSwitches,
                         ::testing::Values(switch_row_t{2, 0, 2, true, true},            // city, no licence
                                           switch_row_t{2, sf_licence, 2, false, true},  // licence bought
                                           switch_row_t{3, 0, 3, true, false},           // harder game: no temple
                                           switch_row_t{3, 0, 1, true, false},
                                           switch_row_t{1, 0, 2, false, false},          // village: neither
                                           switch_row_t{4, 0, 2, false, false}));        // fort

// Buying circlets (12 gold each) from the shop tab.
struct buy_row_t {
    const char* name;
    int32_t type, town_gold;
    double pty_gold;
    int32_t stock, qty;
    trade_res_t res;
    double pty_gold_after;
    int32_t town_gold_after, stock_after;
    int64_t bag_after;
};

class TownBuy : public TownFixture, public ::testing::WithParamInterface<buy_row_t> {};

TEST_P(TownBuy, PaysTakesAndKeepsTheTownsGoldInRange)
{
    const buy_row_t& r = GetParam();
    wsite_t& s = town(r.type, r.town_gold, r.pty_gold, r.stock);
    const trade_out_t out = town_buy(s, 5, 0, r.qty);
    EXPECT_EQ(out.res, r.res);
    EXPECT_DOUBLE_EQ(plyr_pty().gold, r.pty_gold_after);
    EXPECT_EQ(s.gold, r.town_gold_after);
    const int32_t left = s.stock[5].empty() ? 0 : s.stock[5][0].count();
    EXPECT_EQ(left, r.stock_after);
    EXPECT_EQ(bag_circlets(), r.bag_after);
    // Nothing is lost: what left the stock is in the bag.
    EXPECT_EQ(int64_t(r.stock - left), bag_circlets());
}

INSTANTIATE_TEST_SUITE_P(
    Rows, TownBuy,
    ::testing::Values(
        buy_row_t{"three", 1, 500, 100, 10, 3, trade_res_t::done, 64, 536, 7, 3},
        buy_row_t{"short_of_gold", 1, 500, 20, 10, 3, trade_res_t::lack_gp, 20, 500, 10, 0},
        buy_row_t{"quantity_0", 1, 500, 100, 10, 0, trade_res_t::none, 100, 500, 10, 0},
        buy_row_t{"quantity_minus_1", 1, 500, 100, 10, -1, trade_res_t::none, 100, 500, 10, 0},
        buy_row_t{"more_than_the_stock", 1, 500, 1000, 10, 1000000000, trade_res_t::done, 880, 620, 0, 10},
        // 12 x 10^9 overflows 32 bits: counted in full it is far beyond the party's purse.
        buy_row_t{"unlimited_stock_10e9", 2, 500, 100, 1000000000, 1000000000, trade_res_t::lack_gp, 100, 500,
                  1000000000, 0},
        buy_row_t{"town_gold_at_the_ceiling", 2, 999999990, 100, 10, 3, trade_res_t::done, 64, 1000000000, 7, 3},
        buy_row_t{"empty_stock", 1, 500, 100, 0, 1, trade_res_t::none, 100, 500, 0, 0}),
    [](const ::testing::TestParamInfo<buy_row_t>& i) { return std::string(i.param.name); });

// Selling circlets (the town pays 1.2 gold each) to the shop tab.
struct sell_row_t {
    const char* name;
    int32_t type, town_gold, held, qty;
    trade_res_t res;
    double pty_gold_after;
    int32_t town_gold_after;
    int64_t bag_after;
};

class TownSell : public TownFixture, public ::testing::WithParamInterface<sell_row_t> {};

TEST_P(TownSell, TheTownPaysUnlessItCannot)
{
    const sell_row_t& r = GetParam();
    wsite_t& s = town(r.type, r.town_gold, 50, 0);
    itm2_t give;
    give.set(town_fx_circlet, r.held);
    ASSERT_TRUE(bag_put(give, -1));
    itm2_t* mine = bag_find_id(town_fx_circlet);
    ASSERT_NE(mine, nullptr);
    const trade_out_t out = town_sell(s, 5, *mine, r.qty);
    EXPECT_EQ(out.res, r.res);
    EXPECT_DOUBLE_EQ(plyr_pty().gold, r.pty_gold_after);
    EXPECT_EQ(s.gold, r.town_gold_after);
    EXPECT_EQ(bag_circlets(), r.bag_after);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, TownSell,
    ::testing::Values(sell_row_t{"five", 1, 500, 8, 5, trade_res_t::done, 56, 494, 3},
                      sell_row_t{"town_short_of_gold", 1, 3, 8, 5, trade_res_t::lack_town_gp, 50, 3, 8},
                      sell_row_t{"fort_ignores_its_gold", 4, 3, 8, 5, trade_res_t::done, 56, 0, 3},
                      sell_row_t{"fort_without_gold", 4, 0, 8, 8, trade_res_t::done, 59.6, 0, 0},
                      sell_row_t{"more_than_held", 2, 500, 4, 1000000000, trade_res_t::done, 54.8, 495, 0},
                      sell_row_t{"quantity_0", 1, 500, 8, 0, trade_res_t::none, 50, 500, 8},
                      sell_row_t{"quantity_minus_1", 1, 500, 8, -1, trade_res_t::none, 50, 500, 8}),
    [](const ::testing::TestParamInfo<sell_row_t>& i) { return std::string(i.param.name); });

TEST_F(TownFixture, TownGoldStaysWithinItsRange)
{
    wsite_t& s = town(2, 999999000, 0, 0);
    town_gold_change(s, 5e9);
    EXPECT_EQ(s.gold, 1000000000);
    town_gold_change(s, 2147483647.0);
    EXPECT_EQ(s.gold, 1000000000) << "no wrap past the 32-bit limit";
    town_gold_change(s, -1e12);
    EXPECT_EQ(s.gold, 0);
    // A fort keeps buying from the party: its gold stays at 0, never below.
    wsite_t& f = town(4, 10, 0, 0);
    for (int i = 0; i < 3; ++i) {
        itm2_t give;
        give.set(town_fx_circlet, 1000);
        ASSERT_TRUE(bag_put(give, -1));
        ASSERT_EQ(town_sell(f, 5, *bag_find_id(town_fx_circlet), 1000).res, trade_res_t::done);
        EXPECT_EQ(f.gold, 0);
    }
    EXPECT_DOUBLE_EQ(plyr_pty().gold, 3600);
}

TEST_F(TownFixture, PurchasesAreRecordedAndReplayedOverTheMonthsStock)
{
    wsite_t& s = town(1, 500, 1000, 10);
    ASSERT_EQ(town_buy(s, 5, 0, 3).res, trade_res_t::done);
    ASSERT_EQ(town_buy(s, 5, 0, 2).res, trade_res_t::done);
    EXPECT_EQ(s.buys[5], (std::vector<int32_t>{0, 5}));
    // Entering again rebuilds the month's stock: the purchases come off it again.
    s.stock = s.stock0;
    site_replay_buys(s);
    ASSERT_EQ(s.stock[5].size(), 1u);
    EXPECT_EQ(s.stock[5][0].count(), 5);
    // Buying the rest removes the entry; nothing is left to click.
    ASSERT_EQ(town_buy(s, 5, 0, 5).res, trade_res_t::done);
    EXPECT_TRUE(s.stock[5].empty());
    EXPECT_EQ(town_buy(s, 5, 0, 1).res, trade_res_t::none);
    EXPECT_EQ(bag_circlets(), 10);
}

TEST_F(TownFixture, TabsThatDoNotTradeRefuse)
{
    wsite_t& s = town(1, 500, 1000, 10);
    s.stock[2] = s.stock[5];
    itm2_t give;
    give.set(town_fx_circlet, 2);
    ASSERT_TRUE(bag_put(give, -1));
    for (int32_t tab : {-1, 0, 2, 7}) {
        EXPECT_EQ(town_buy(s, tab, 0, 1).res, trade_res_t::none) << tab;
        EXPECT_EQ(town_sell(s, tab, *bag_find_id(town_fx_circlet), 1).res, trade_res_t::none) << tab;
    }
    EXPECT_DOUBLE_EQ(plyr_pty().gold, 1000);
    EXPECT_EQ(bag_circlets(), 2);
}

// Too little gold for a purchase: the refusal stays where it shows long enough to be read, and the
// log keeps it.
TEST_F(TownFixture, TheRefusalOfAPurchaseStaysLongEnoughToRead)
{
    wsite_t& s = town(1, 500, 20, 10);
    std::vector<std::string> lines;
    struct keep_t {
        std::function<void(const Str&)> f = msg_log_hook();
        ~keep_t() { msg_log_hook() = f; }
    } keep;
    msg_log_hook() = [&lines](const Str& line) { lines.push_back(u8(line)); };
    ani_mgr().clear();
    ASSERT_EQ(town_buy(s, 5, 0, 3).res, trade_res_t::lack_gp);
    const auto* n = dynamic_cast<const text_ani_t*>(ani_mgr().last_added());
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(u8(n->text), "You do not have enough gold.");
    EXPECT_GE(n->life(), 2.5);
    EXPECT_EQ(n->pt.y, ui_screen_size().h / 3) << "where the centre notices show";
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("You do not have enough gold."), std::string::npos);
    ani_mgr().clear();
}

// The road in: the arrival checks run on a plain entry and are skipped when a loaded game
// re-enters the town it was saved in; a quest that takes the arrival over keeps the party out.
TEST_F(TownFixture, EnteringRunsTheArrivalChecksUnlessTheSavedSiteIsReentered)
{
    wsite_t& s = town(2, 500, 100, 0);
    int arrive = 0, evt = 0;
    bool quest = false;
    site_hooks().jobs_arrive = [&](wsite_t&) { ++arrive; };
    site_hooks().qst_names_site = [&](const wsite_t&) { return quest; };
    town_hooks().arrival_evt = [&](wsite_t&) { ++evt; };
    show_ground_scene_t::activate();

    EXPECT_FALSE(rec_hooks().in_town()) << "not in a town yet";
    ASSERT_TRUE(enter_site(s, 0, 0)) << "a town is entered through the site hook";
    EXPECT_EQ(arrive, 1);
    EXPECT_EQ(evt, 1);
    EXPECT_EQ(cur_site(), &s);
    EXPECT_EQ(scene_kind, 4);
    EXPECT_TRUE(rec_hooks().in_town());

    entering_saved_site = true;
    ASSERT_TRUE(enter_town(s));
    EXPECT_EQ(arrive, 1) << "no arrival check on re-entry";
    EXPECT_EQ(evt, 1) << "no arrival event on re-entry";
    EXPECT_EQ(scene_kind, 4);

    entering_saved_site = false;
    quest = true;
    site_set_current(nullptr);
    show_ground_scene_t::activate();
    EXPECT_FALSE(enter_town(s));
    EXPECT_EQ(evt, 1) << "the quest took the arrival over";
    EXPECT_EQ(cur_site(), nullptr);
    EXPECT_NE(scene_kind, 4);
}

// The bag's materials go to the bank on the way in, when the town has a bank, the switch is on
// and the bank has room; other items stay, and a full bank takes nothing.
TEST_F(TownFixture, EnteringATownWithABankDepositsTheBagsMaterials)
{
    constexpr int32_t granite = 3010;  // a material (type 19)
    const struct {
        const char* name;
        bool has_bank;
        int32_t sw, pages;
        bool bank_full;
        int32_t in_bank;
    } rows[] = {
        {"bank, switch on, a page", true, 1, 1, false, 5},
        {"switch off", true, 0, 1, false, 0},
        {"no bank in the town", false, 1, 1, false, 0},
        {"no page bought", true, 1, 0, false, 0},
        {"every slot of the page taken", true, 1, 1, true, 0},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        bank_init_defaults();
        bank_reset();
        bank().store.opened = r.pages;
        bank().auto_save_mat = r.sw;
        if (r.bank_full)
            for (itm2_t& it : bank().store.used_slots()) it.set(town_fx_circlet, 1);
        plyr_pty().bag = {};
        plyr_pty().bag[0].set(granite, 5);
        plyr_pty().bag[1].set(town_fx_circlet, 2);
        sites_clear();
        wsite_t& s = town(2, 500, 100, 0);
        s.flags = r.has_bank ? s.flags | sf_bank : s.flags & ~sf_bank;
        show_ground_scene_t::activate();
        EXPECT_EQ(bank_mat_room(), r.pages > 0 && !r.bank_full) << "room is the bank's alone";
        ASSERT_TRUE(enter_town(s));
        EXPECT_EQ(pty_count_id(granite, pcnt_bag), 5 - r.in_bank);
        const itm2_t* banked = bank().store.find_id(granite);
        EXPECT_EQ(banked ? banked->count() : 0, r.in_bank);
        EXPECT_EQ(bag_circlets(), 2) << "only materials move";
        EXPECT_EQ(bank().changed, r.in_bank > 0);
        site_set_current(nullptr);
    }
    bank_reset();
}

}  // namespace town_trade_test
