// The party's gold under the businesses: a settlement or an order fee is refused rather than taking
// the purse below 0; only an event's gold effects and the cost of a choice are taken without a
// check; the unpaid and result sums stop at the int32 limits.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "business/bus_evt.h"
#include "business/bus_orders.h"

#include "bus_fixture.h"

namespace bus_money_test {

class BusMoney : public BusTest {
protected:
    void SetUp() override
    {
        BusTest::SetUp();
        ord_keep = bus_ord_hooks();
        bus_ord_hooks().confirm = [](const Str&, const Str&) { return true; };
        add_type(1, 1, 2, 1).cft = 1;
        b = &add_bus(1);
        // The first option, whatever it is.
        bus_evt_hooks().choose = [](const Str&, const Str&, const std::vector<Str>&, const Str&) { return 0; };
    }
    void TearDown() override
    {
        bus_ord_hooks() = ord_keep;
        BusTest::TearDown();
    }
    static itm2_t goods(int32_t n)
    {
        itm2_t it;
        it.set(7100, n);  // worth 10: a fee of 5 each
        return it;
    }
    bus_t* b = nullptr;
    bus_ord_hooks_t ord_keep;
};

TEST_F(BusMoney, OnlyEventEffectsAndChoiceCostsTakeTheGoldBelowZero)
{
    struct row_t {
        const char* what;
        std::function<void(bus_t&)> act;
        bool below_zero;
    } rows[] = {
        {"a settlement's loss",
         [](bus_t& x) {
             x.flags |= bus_f_con;
             bus_prf_t p;
             bus_settle(x, p, bus_stl_apply);
         },
         false},
        {"maintenance", [](bus_t& x) {
             x.flags |= bus_f_stp;
             bus_prf_t p;
             bus_settle(x, p, bus_stl_apply);
         },
         false},
        {"a repeated order", [](bus_t& x) { bus_place_order(x, goods(3), false); }, false},
        {"an order placed by hand", [](bus_t& x) { bus_place_order(x, goods(3), true); }, false},
        {"a choice that pays", [](bus_t& x) {
             add_evt(2, -1, 1, 0, {bus_act_pay});
             bus_evt_start(x, 2);
         },
         true},
        {"a choice that pays protection", [](bus_t& x) {
             add_evt(3, -1, 1, 0, {bus_act_pay_pr});
             bus_evt_start(x, 3);
         },
         true},
        {"an event's loss", [](bus_t& x) {
             add_evt(4, -1, 1).loss = 100;
             bus_evt_start(x, 4);
         },
         true},
    };
    for (const row_t& r : rows) {
        b->flags = 0;
        b->get_g = b->cur_g = 0;
        plyr_pty().gold = 3;
        r.act(*b);
        if (r.below_zero)
            EXPECT_LT(plyr_pty().gold, 0) << r.what;
        else
            EXPECT_EQ(plyr_pty().gold, 3) << r.what;
    }
    // The refused settlement stopped the business and kept what it owes.
    EXPECT_TRUE(stop_msgs.size() >= 1u);
}

TEST_F(BusMoney, UnpaidAndResultSumsHoldAtTheInt32Limits)
{
    plyr_pty().gold = 0;
    b->cur_g = INT32_MIN + 10;
    b->get_g = INT32_MIN + 10;
    b->flags |= bus_f_stp;
    bus_prf_t p;
    bus_settle(*b, p, bus_stl_apply);
    EXPECT_EQ(b->cur_g, INT32_MIN);
    EXPECT_EQ(b->get_g, INT32_MIN);
    // A cost taken at the limit of the result sum: the purse pays it, the sum holds.
    b->flags = 0;
    b->ups = INT32_MAX;
    b->get_g = INT32_MIN + 1;
    add_evt(2, -1, 1, 0, {bus_act_pay});
    plyr_pty().gold = 0;
    bus_evt_start(*b, 2);
    EXPECT_EQ(b->get_g, INT32_MIN);
    EXPECT_LT(plyr_pty().gold, -1e8);
}

}  // namespace bus_money_test
