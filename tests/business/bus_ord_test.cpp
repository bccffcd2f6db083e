// Business craft orders: fees and refunds, placing with and without questions, the shortage check,
// the catalogue rows by business type and catalogue, the order command, labels and dates.
#include "business/bus_ord_dlg.h"
#include "business/bus_orders.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "app/scene.h"
#include "base/mk_state.h"
#include "bus_fixture.h"
#include "world/wld_clock.h"

namespace bus_ord_test {

// Tests craft orders from the fee formula up to the full order command, with hooks answering in
// place of windows. The BusOrd fixture makes one business with the weapons catalogue and records
// the questions put to the player. In bus_craft_order a picked row leads through a quantity, a
// confirmation and a payment from the party's gold to a new entry in the business's cfts. Hooks,
// gold and the type table are global, so a test sets what it needs before the call it checks.
std::string u8s(const Str& s) { return utf8_from_wcs(s.view()); }

// Half of 10 gives a plain fee of 5, while half of 1 rounds down to 0 and is raised to the minimum
// of 1. The rings differ in tier, 1 against 4, so the enhancement offered can let one in and keep
// the other out.
constexpr const char* ord_lua = R"(
itms[7200] = { k = "w_club", t = 1, cost = 10 }
itms[7201] = { k = "w_axe", t = 1, cost = 1 }
itms[7202] = { k = "ring_low", t = 9, cost = 2000, lv = 3, tier = 1 }
itms[7203] = { k = "ring_high", t = 9, cost = 9000, lv = 8, tier = 4 }
itms_wpn = { 7200, 7201 }
_itms_wond = { 7202, 7203 }
)";

class BusOrd : public BusTest {
protected:
    void SetUp() override
    {
        BusTest::SetUp();
        ASSERT_TRUE(run(ord_lua));
        load_items();
        ord_keep = bus_ord_hooks();
        bus_ord_hooks() = {};
        // The lambda captures this and sits in a global, so TearDown has to put the kept hooks
        // back before the test object goes.
        bus_ord_hooks().confirm = [this](const Str& text, const Str&) {
            asked.push_back(u8s(text));
            return answer;
        };
        add_type(1, 1, 2, 1).cft = cft_cat_wpns;
        b = &add_bus(1);
    }
    void TearDown() override
    {
        bus_ord_hooks() = ord_keep;
        BusTest::TearDown();
    }
    static itm2_t item(int32_t id, int32_t n)
    {
        itm2_t it;
        it.set(id, n);
        return it;
    }
    bus_t* b = nullptr;
    bool answer = true;
    std::vector<std::string> asked;
    bus_ord_hooks_t ord_keep;
};

TEST_F(BusOrd, FeesAndRefunds)
{
    // The fee is half the item's value, at least 1, times the count: 5 x 3 = 15 for the clubs, 1 x
    // 3 = 3 for the axes. A count of 0 is charged as one, id 0 costs nothing, and the last row
    // needs 64 bits because INT32_MAX x 5 does not fit in an int32.
    struct row_t {
        int32_t id, count;
        int64_t fee;
    } rows[] = {{7200, 3, 15}, {7201, 3, 3}, {7201, 1, 1}, {7200, 0, 5}, {0, 4, 0},
                {7200, INT32_MAX, int64_t{INT32_MAX} * 5}};
    for (const row_t& r : rows)
        EXPECT_EQ(bus_craft_fee(item(r.id, 1), r.count), r.fee) << r.id << " x" << r.count;
    // Orders are stored flat, three numbers for each: item id, count, enhancement. This one cost
    // 15, and half of that rounds down to 7.
    b->cfts = {7200, 3, 0};
    EXPECT_EQ(bus_cancel_refund(*b), 7);
    b->cfts = {7200, 3, 0, 7201, 1, 0};
    EXPECT_EQ(bus_cancel_refund(*b), 8) << "each order refunds at least 1";
    plyr_pty().gold = 100;
    bus_cancel_order(*b);
    EXPECT_TRUE(b->cfts.empty());
    EXPECT_EQ(plyr_pty().gold, 108);
    ASSERT_EQ(asked.size(), 1u);
    b->cfts = {7200, 3, 0};
    answer = false;
    bus_cancel_order(*b);
    EXPECT_EQ(b->cfts.size(), 3u);
    EXPECT_EQ(plyr_pty().gold, 108);
    // Counts at the int32 limit refund without wrapping.
    b->cfts = {7200, INT32_MAX, 0, 7200, INT32_MAX, 1};
    // The bound is met because the enhanced order costs more. Two plain ones would each refund
    // half of INT32_MAX x 5 rounded down, together 1 short of it.
    EXPECT_GT(bus_cancel_refund(*b), int64_t{INT32_MAX} * 5);
}

// bus_place_order takes the fee and tells whether it was paid; its last argument decides whether
// the player is asked first. It does not record the order, which is left to bus_add_order.
TEST_F(BusOrd, PlacingPaysWithTheShortageCheck)
{
    plyr_pty().gold = 20;
    EXPECT_TRUE(bus_place_order(*b, item(7200, 3), false));
    EXPECT_EQ(plyr_pty().gold, 5);
    EXPECT_TRUE(asked.empty()) << "a repeated order asks nothing";
    EXPECT_TRUE(logs.empty()) << "and says nothing without the option";
    EXPECT_FALSE(bus_place_order(*b, item(7200, 3), false));
    EXPECT_EQ(plyr_pty().gold, 5) << "never below 0";
    // Bit 29 turns on the log line for an order placed without a question.
    bus_cfg = 1 << 29;
    EXPECT_TRUE(bus_place_order(*b, item(7201, 2), false));
    EXPECT_EQ(plyr_pty().gold, 3);
    EXPECT_FALSE(logs.empty());

    answer = false;
    EXPECT_FALSE(bus_place_order(*b, item(7201, 1), true));
    EXPECT_EQ(plyr_pty().gold, 3);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NE(asked[0].find("ico/day"), std::string::npos) << asked[0];
}

// The rule pays and cancels without a question: no box is asked for, whatever the confirmation
// would answer.
TEST_F(BusOrd, TheRulePaysAndCancelsWithoutAQuestion)
{
    answer = false;
    plyr_pty().gold = 20;
    // The last argument here asks for a log line, not for a question as in bus_place_order.
    EXPECT_TRUE(bus_order_pay(*b, item(7200, 2), true));
    EXPECT_EQ(plyr_pty().gold, 10);
    EXPECT_FALSE(logs.empty()) << "a noted order is logged";
    EXPECT_FALSE(bus_order_pay(*b, item(7200, 3), false));
    EXPECT_EQ(plyr_pty().gold, 10);
    b->cfts = {7200, 2, 0, 7201, 1, 0};
    bus_orders_cancel(*b);
    EXPECT_TRUE(b->cfts.empty());
    EXPECT_EQ(plyr_pty().gold, 16) << "half of 10, and at least 1 for the axe";
    EXPECT_TRUE(asked.empty());
}

TEST_F(BusOrd, OrdersOfTheSameKindGrow)
{
    bus_add_order(*b, item(7200, 2));
    itm2_t e = item(7200, 1);
    e.enh = 1;
    bus_add_order(*b, e);
    // The matching plain order is no longer the last entry, so the search must cover the whole
    // list and compare the enhancement as well as the id: 2 + 3 = 5.
    bus_add_order(*b, item(7200, 3));
    EXPECT_EQ(b->cfts, (std::vector<int32_t>{7200, 5, 0, 7200, 1, 1}));
}

TEST_F(BusOrd, CatalogueRowsByTypeAndCatalogue)
{
    // Type 17 makes plain items at the base difficulty 12 less 8.
    bus_db().tps[17] = bus_db().tps[1];
    // Type 17 now has the same record as type 1, weapons catalogue included, so the differing rows
    // come from the type number itself.
    b->t = 17;
    for (const bus_cft_row_t& r : bus_cft_rows(*b)) {
        EXPECT_EQ(r.it.enh, 0);
        EXPECT_EQ(r.dc, 4);
    }
    // Another type offers an enhancement: weapons then have difficulty 0.
    b->t = 1;
    auto rows = bus_cft_rows(*b);
    ASSERT_EQ(rows.size(), 2u);
    for (const bus_cft_row_t& r : rows) {
        EXPECT_EQ(r.it.enh, 1);
        EXPECT_EQ(r.dc, 0);
        EXPECT_TRUE(r.can);
    }
    // Wondrous items: a tier above the enhancement offered keeps the item out; (1 + 3) x 3 - 5.
    bus_db().tps[1].cft = cft_cat_wond;
    rows = bus_cft_rows(*b);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].it.id, 7202);
    EXPECT_EQ(rows[0].dc, 7);
    // An item out of reach is still listed, with can false, unlike the ring of tier 4, which has
    // no row at all.
    EXPECT_FALSE(rows[0].can);
    EXPECT_EQ(bus_order_max(*b), 1);
    bus_db().tps[1].cft = cft_cat_wpns;
    EXPECT_EQ(bus_order_max(*b), 10);
}

TEST_F(BusOrd, TheOrderCommandPlacesTheChosenRow)
{
    std::vector<int32_t> off, hdrs;
    bus_ord_hooks().pick = [&](const Str&, const std::vector<Str>& rows, const std::vector<Str>& descs,
                               const std::vector<int32_t>& disabled, const std::vector<int32_t>& headers) {
        EXPECT_EQ(rows.size(), descs.size());
        off = disabled;
        hdrs = headers;
        return 1;  // the first item, under its heading
    };
    std::string fee3;
    bus_ord_hooks().quantity = [&](int32_t hi, const std::function<Str(int32_t, bool&)>& text) {
        EXPECT_EQ(hi, 10);
        bool ok = false;
        fee3 = u8s(text(3, ok));
        EXPECT_TRUE(ok);
        return 3;
    };
    plyr_pty().gold = 1e6;
    bus_craft_order(*b);
    EXPECT_EQ(off, (std::vector<int32_t>{0})) << "the heading row";
    EXPECT_EQ(hdrs, (std::vector<int32_t>{0})) << "a header row of the list";
    ASSERT_EQ(b->cfts.size(), 3u);
    EXPECT_EQ(b->cfts[1], 3);
    EXPECT_EQ(b->cfts[2], 1);
    EXPECT_LT(plyr_pty().gold, 1e6);
    // Short of gold, every item row is disabled too.
    plyr_pty().gold = 1;
    b->cfts.clear();
    // The pick hook still answers 1, now a disabled row, and no order may come of it.
    bus_craft_order(*b);
    EXPECT_EQ(off, (std::vector<int32_t>{0, 1, 2}));
    EXPECT_TRUE(b->cfts.empty());
    EXPECT_NE(fee3.find("Fee"), std::string::npos) << fee3;
}

// A scene that counts how often it is asked to look under the mouse again.
class hover_count_scene_t : public scene_t {
public:
    // The count stays in the test, where it can be read while the scene stack owns the scene.
    explicit hover_count_scene_t(int32_t& n) : n_(n) {}
    void refresh_hover() override { ++n_; }

private:
    int32_t& n_;
};

TEST_F(BusOrd, APlacedOrderOfAChosenQuantityRefreshesTheHover)
{
    ASSERT_TRUE(scene_stack().empty());
    int32_t hovers = 0;
    activate_scene(std::make_unique<hover_count_scene_t>(hovers));
    const int32_t at_start = hovers;
    bus_ord_hooks().pick = [](const Str&, const std::vector<Str>&, const std::vector<Str>&, const std::vector<int32_t>&,
                              const std::vector<int32_t>&) {
        return 1;
    };
    int32_t qty = 2;
    // Captured by reference, so the table rows below can change the answer; 0 stands for a
    // cancelled box.
    bus_ord_hooks().quantity = [&qty](int32_t, const std::function<Str(int32_t, bool&)>&) { return qty; };
    struct row_t {
        const char* what;
        double gold;
        bool confirmed;
        int32_t qty;
        int32_t refreshed;
    } rows[] = {
        {"placed", 1e6, true, 2, 1},
        {"declined at the confirmation", 1e6, false, 2, 0},
        {"quantity box cancelled", 1e6, true, 0, 0},
        {"short of gold", 1, true, 2, 0},
    };
    for (const row_t& r : rows) {
        b->cfts.clear();
        plyr_pty().gold = r.gold;
        answer = r.confirmed;
        qty = r.qty;
        const int32_t before = hovers;
        bus_craft_order(*b);
        EXPECT_EQ(hovers - before, r.refreshed) << r.what;
        // In these rows an order is placed exactly when the hover is refreshed, so one column
        // checks both results.
        EXPECT_EQ(b->cfts.empty(), r.refreshed == 0) << r.what;
    }
    // Without a quantity box (a catalogue of one at most) the order goes in without the refresh.
    bus_db().tps[1].cft = cft_cat_wond;
    bus_ord_hooks().pick = [](const Str&, const std::vector<Str>&, const std::vector<Str>&, const std::vector<int32_t>&,
                              const std::vector<int32_t>&) {
        return 1;
    };
    plyr_pty().gold = 1e6;
    answer = true;
    b->cfts.clear();
    mgr->skls[5] = skl_ent_t{5, 8};
    ASSERT_EQ(bus_order_max(*b), 1) << "skill value " << bus_skl_value(*b);
    const int32_t before = hovers;
    bus_craft_order(*b);
    EXPECT_FALSE(b->cfts.empty());
    EXPECT_EQ(hovers, before);
    // Shows that the counter was live: the first table row raised it, so the unchanged count above
    // means that no refresh was asked for.
    EXPECT_GT(hovers, at_start);
    // The scene refers to the local hovers, so it is destroyed while that variable still exists.
    delete_scenes();
}

TEST_F(BusOrd, LabelsAndDelivery)
{
    const std::string wpn = u8s(cft_catalogue_label(cft_cat_wpns));
    EXPECT_NE(wpn.find("$s_wpns_nd"), std::string::npos) << wpn;
    EXPECT_NE(wpn.find(">20%"), std::string::npos) << wpn;
    EXPECT_NE(u8s(cft_catalogue_label(cft_cat_magic)).find(">20%"), std::string::npos);
    EXPECT_EQ(u8s(cft_catalogue_label(cft_cat_wond)).find('%'), std::string::npos);
    EXPECT_EQ(u8s(cft_catalogue_label(2)), "ERR");
    // The unknown catalogue 2 is labelled ERR, yet its lookup falls back to the weapons entry.
    // Comparing addresses checks that it is the same object.
    EXPECT_EQ(&cft_catalogue(2), &cft_catalogue(cft_cat_wpns));
    const int32_t keep = game_day;
    // On a delivery day the next one is meant, so day 20 leads to 30 just as day 21 does.
    game_day = 20;
    EXPECT_EQ(u8s(bus_next_delivery()), "<ico=ico/day>" + u8s(mk_date(30)));
    game_day = 21;
    EXPECT_EQ(u8s(bus_next_delivery()), "<ico=ico/day>" + u8s(mk_date(30)));
    game_day = keep;
    EXPECT_EQ(u8s(bus_orders_text({})), "");
    const std::vector<int32_t> orders = {7200, 1, 0};
    EXPECT_NE(u8s(bus_orders_text(orders)).find("&itm3s:"), std::string::npos);
}

}  // namespace bus_ord_test
