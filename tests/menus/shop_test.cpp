// The arena market over the bundled items: categories opened by one-offs, the limited stock drawn
// from its own seed, restocks and reservations, items bought one at a time, a stack improved until
// the bag is full, the prices with the arena upgrades, and the window's quantity box.
#include "menus/shop.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <set>

#include "base/rnd.h"
#include "battle_ui/arn_tbl_bind.h"
#include "battle_ui/btl_opts.h"
#include "business/cft_shop.h"
#include "gui/cbo.h"
#include "items/arena/arn_state.h"
#include "items/arena/arn_tbl.h"
#include "items/itm_opts.h"
#include "items/stock.h"
#include "menus/shop_dlg.h"
#include "rules/lv_cost.h"
#include "rules/rconst.h"
#include "rules/session.h"
#include "save_state_guard.h"
#include "support/bundled_item_rules.h"
#include "support/hook_census_gen.h"
#include "support/script_show_kit.h"
#include "units/party/u_pty_inv.h"
#include "units/party/u_pty.h"
#include "units/record/u_unit.h"

namespace shop_test {

// Runs the shop's stock, prices and trades against the program-wide party and arena state. Before
// each test the fixture builds a one-unit party of level 8 with a fixed stock seed and ample gold.
// A test then sets tab and cat on a shop_t, calls fill() to list the goods, and passes row indexes
// to price(), act() or pre_buy(), checking gold, bag and run counters afterwards. Rows are read
// again only after another fill(), since a sale, reservation or restock shows up in the next
// listing. TearDown undoes the shared changes, so tests do not depend on their order.
class ShopTest : public ScriptShowKit {
protected:
    void SetUp() override
    {
        ScriptShowKit::SetUp();
        bundled_item_rules_load();
        arn_load_tables();
        arn_tbl_bind();
        reset_arena_state();
        plyr_pty().clear();
        game_mode = gm_arena;
        // Fixed so that the limited stock is repeatable: shop_stock_seed adds the restocks and won
        // encounters to it, giving 777 at first and 778 after one of either.
        arn_state().run.seed = 777;
        arn_state().run.init_pty_lv = 8;
        auto u = std::make_unique<unit_t>();
        u->kind = 1;
        u->lv = 8;
        u->hp = 10;
        plyr_pty().add_owned(std::move(u));
        // Enough that gold never limits a purchase; tests about a short purse set it to 0
        // themselves.
        plyr_pty().gold = 1e9;
    }
    void TearDown() override
    {
        // The quantity-box test leaves its dialog open; it goes first, while the party it shows
        // still exists.
        if (shop_dlg_t* d = shop_dlg()) ui_destroy_wnd(d);
        // A test's crafting stand-in holds its locals: the shop goes back to the crafting rules.
        shop_cft_hooks() = {};
        plyr_pty().clear();
        reset_arena_state();
        arn_ex = ex_keep;
        arn_cft_amm = amm_keep;
        show_shop_cft_done = done_keep;
        bundled_item_rules_reset();
        ScriptShowKit::TearDown();
    }
    // Owns the one-offs.
    static void own(std::initializer_list<int32_t> ids)
    {
        // Appends to what is owned already; a test that needs an exact set assigns subs instead.
        for (int32_t id : ids) arn_state().subs.push_back(id);
    }
    // Fills the bag but for n empty slots.
    static void bag_leave(int32_t n)
    {
        // Only the leading slots are written and the last n are left as they are, so the bag must
        // be empty there beforehand. Adding n to i, rather than subtracting it from the unsigned
        // size, keeps an n above the bag's size from wrapping: the loop then just does nothing. n
        // must not be negative.
        auto& bag = plyr_pty().bag;
        for (size_t i = 0; i + static_cast<size_t>(n) < bag.size(); ++i) {
            bag[i].set(itm_id_scroll, 1);
            bag[i].enh = static_cast<int32_t>(i) + 1;  // never merges with anything bought
        }
    }
    // The index of the first goods row matching, -1 none.
    static int32_t find_row(const shop_t& s, bool (*pred)(const itm2_t&))
    {
        // A sold slot stays in goods with id 0 so that the other rows keep their index; it is
        // skipped before pred sees it. pred is a plain function pointer, so only a lambda without
        // captures fits.
        for (size_t i = 0; i < s.goods.size(); ++i)
            if (s.goods[i].id != 0 && pred(s.goods[i])) return static_cast<int32_t>(i);
        return -1;
    }

    // Both guards are built before SetUp and destroyed after TearDown, so they enclose everything
    // the fixture changes.
    hook_state_guard_t hooks_;
    save_state_guard_t state_;
    // Read when the fixture is constructed, before SetUp or a test body can change them; TearDown
    // writes them back.
    int32_t ex_keep = arn_ex, amm_keep = arn_cft_amm, done_keep = show_shop_cft_done;
};

TEST_F(ShopTest, CategoriesOpenWithTheirOneOffs)
{
    // listed and enabled are separate answers: with 306 owned and arn_ex 0, category 7 counts as
    // owned and is still left out of the list.
    struct case_t {
        int32_t tab, cat;
        std::vector<int32_t> owned;
        int32_t ex;
        bool listed, enabled;
        const char* why;
    };
    const case_t cases[] = {
        {shop_buy, 0, {}, 0, true, true, "the limited stock needs nothing"},
        {shop_buy, 14, {}, 0, true, true, "ammunition needs nothing"},
        {shop_buy, 2, {}, 0, true, false, "masterwork needs 301"},
        {shop_buy, 2, {301}, 0, true, true, "301 owned"},
        {shop_buy, 12, {313}, 0, true, true, "wondrous items: any of 311-315"},
        {shop_buy, 12, {316}, 0, true, false, "316 is the potions' one-off, not the wondrous one"},
        {shop_buy, 7, {306}, 0, false, true, "a trial one-off's category is left out without arn_ex"},
        {shop_buy, 7, {}, 1, true, false, "listed with arn_ex, still closed"},
        {shop_cft, cft_up, {215}, 0, true, true, "raising: any of 211-215"},
        {shop_cft, cft_up, {216}, 0, true, false, "216 opens re-enchanting, not raising"},
        {shop_cft, cft_csbow, {}, 0, true, true, "the composite mark needs nothing"},
        {shop_cft, cft_mxbow, {}, 0, true, false, "the mighty mark needs 222"},
    };
    for (const case_t& c : cases) {
        // Replaces the whole list, so one-offs of an earlier case cannot open a later one.
        arn_state().subs = c.owned;
        arn_ex = c.ex;
        const shop_cat_t* cat = shop_cat(c.tab, c.cat);
        ASSERT_NE(cat, nullptr) << c.why;
        EXPECT_EQ(shop_cat_listed(cat->upd), c.listed) << c.why;
        EXPECT_EQ(shop_cat_owned(cat->upd), c.enabled) << c.why;
    }
}

TEST_F(ShopTest, StockSeedAddsWideAndWraps)
{
    // The sum must be taken in unsigned arithmetic, because adding these as int32_t would
    // overflow, which is undefined. In the last case -2^31 - 1 is -2147483649, and adding 2^32
    // gives 2147483647, or 0x7FFFFFFF.
    struct case_t {
        int32_t extra, won, seed;
        uint32_t want;
    };
    const case_t cases[] = {
        {1, 2, 3, 6u},
        {INT32_MAX, INT32_MAX, INT32_MAX, 2147483645u},  // 3 x (2^31 - 1) modulo 2^32
        {-1, 0, 0, 0xFFFFFFFFu},
        {INT32_MIN, -1, 0, 0x7FFFFFFFu},
    };
    for (const case_t& c : cases) {
        arn_run_t r;
        r.extra_supplied = c.extra;
        r.won_encs = c.won;
        r.seed = c.seed;
        EXPECT_EQ(shop_stock_seed(r), c.want) << c.extra << " + " << c.won << " + " << c.seed;
    }
}

TEST_F(ShopTest, OneSeedOneLimitedStockAndTheGameDrawsKept)
{
    crt_srand(4321);
    const uint32_t before = crt_state();
    shop_t a, b;
    a.fill();
    EXPECT_EQ(crt_state(), before) << "the stock is drawn on its own seed, the game's generator put back";
    crt_srand(99);
    // A different game seed before the second fill shows that the stock does not depend on it.
    b.fill();
    // Guards against two empty lists passing as equal.
    ASSERT_GE(a.goods.size(), 3u);
    ASSERT_EQ(a.goods.size(), b.goods.size());
    for (size_t i = 0; i < a.goods.size(); ++i) EXPECT_TRUE(a.goods[i].same_kind(b.goods[i])) << i;

    // Another won encounter is another stock.
    arn_state().run.won_encs = 1;
    shop_t c;
    c.fill();
    // Sizes are compared first: if they differ the loop is skipped, so c.goods is never indexed
    // past its end. One differing row is enough.
    bool differs = c.goods.size() != a.goods.size();
    for (size_t i = 0; !differs && i < a.goods.size(); ++i) differs = !a.goods[i].same_kind(c.goods[i]);
    EXPECT_TRUE(differs);
}

TEST_F(ShopTest, BoughtSlotStaysSoldUntilARestock)
{
    arn_state().run.free_supplies = 1;
    shop_t s;
    s.fill();
    const int32_t r = 0;
    ASSERT_NE(s.goods[0].id, 0);
    const int32_t n = s.goods[0].count();
    std::vector<Str> notes;
    const double gold0 = plyr_pty().gold;
    EXPECT_EQ(s.act(r, n, notes), n);
    EXPECT_EQ(notes.size(), 1u);
    // The price is read before the next fill(), while row 0 still holds the bought item.
    EXPECT_DOUBLE_EQ(gold0 - plyr_pty().gold, s.unit_price(r) * n);
    EXPECT_EQ(arn_state().run.shop_solds, 1);
    s.fill();
    EXPECT_EQ(s.goods[0].id, 0) << "slot 0 is emptied";

    // A free restock spends one free supply, raises extra_supplied, which moves the stock seed
    // from 777 to 778, and clears the sold mark, so slot 0 is offered again.
    ASSERT_TRUE(shop_can_supply(supply_free));
    EXPECT_TRUE(shop_supply(supply_free));
    EXPECT_EQ(arn_state().run.free_supplies, 0);
    EXPECT_EQ(arn_state().run.extra_supplied, 1);
    EXPECT_EQ(arn_state().run.shop_solds, 0);
    EXPECT_FALSE(shop_can_supply(supply_free));
    s.fill();
    EXPECT_NE(s.goods[0].id, 0) << "the slot is offered again, from the new stock";
}

TEST_F(ShopTest, RestockPricesAndPayments)
{
    // Put back by hand on the last line. The only ASSERT stands before the first change, so no
    // failed check can return early and leave the percentage altered; checks added below it should
    // be EXPECTs.
    const int32_t keep = rc::arn_redraw_pct;
    plyr_pty().gold = 0;
    struct case_t {
        int32_t pct;
        int32_t want;
    };
    const int32_t cost = pty_level_cost();
    ASSERT_GT(cost, 0);
    // Half the cost is an integer division, so a cost of 101 would give 50.
    for (const case_t& c : {case_t{100, cost}, case_t{50, cost / 2}, case_t{0, 0}}) {
        rc::arn_redraw_pct = c.pct;
        EXPECT_EQ(shop_supply_price(), c.want) << c.pct;
    }
    rc::arn_redraw_pct = INT32_MAX;
    // cost x INT32_MAX / 100 passes the int32 limit just when cost is above 100: a cost of 200
    // would give twice the limit and is held there, while 100 or less still fits.
    EXPECT_EQ(shop_supply_price(), cost > 100 ? INT32_MAX : level_cost_pct(cost, INT32_MAX))
        << "a huge percentage holds at the int32 limit";
    rc::arn_redraw_pct = 100;
    EXPECT_FALSE(shop_can_supply(supply_gold)) << "no gold";
    // Exactly the price, to show that the comparison includes equality and leaves 0.
    plyr_pty().gold = cost;
    EXPECT_TRUE(shop_supply(supply_gold));
    EXPECT_DOUBLE_EQ(plyr_pty().gold, 0);
    arn_state().run.glory_pts = 1;
    EXPECT_TRUE(shop_supply(supply_glory));
    EXPECT_EQ(arn_state().run.glory_pts, 0);
    EXPECT_FALSE(shop_supply(supply_glory));
    // The gold and glory restocks count; the refused one does not.
    EXPECT_EQ(arn_state().run.extra_supplied, 2);
    rc::arn_redraw_pct = keep;
}

TEST_F(ShopTest, ReservationCostsATwentiethAndSurvivesRestocks)
{
    // One-off 401 gives the single reservation slot this test uses up.
    own({401});
    arn_state().run.free_supplies = 1;
    shop_t s;
    s.fill();
    const size_t n0 = s.goods.size();
    // A copy, not a reference, because later fill() calls rebuild the rows it is compared with.
    const itm2_t first = s.goods[0];
    const double price = s.price(0, 1);
    ASSERT_TRUE(s.can_pre_buy(0, 1));
    const double gold0 = plyr_pty().gold;
    ASSERT_TRUE(s.pre_buy(0, 1));
    // A price of 1000 would cost 50 to reserve.
    EXPECT_DOUBLE_EQ(gold0 - plyr_pty().gold, price / 20) << "5 % of the price";
    EXPECT_EQ(arn_pre_buys_count(), 1);
    s.fill();
    EXPECT_EQ(s.goods[0].id, 0) << "its stock slot is taken";
    ASSERT_EQ(s.goods.size(), n0 + 1);
    EXPECT_TRUE(s.goods.back().same_kind(first)) << "listed at the end";
    EXPECT_EQ(s.pre_slot(static_cast<int32_t>(n0)), 0);
    EXPECT_FALSE(s.can_pre_buy(1, 1)) << "the one slot is used";

    ASSERT_TRUE(shop_supply(supply_free));
    s.fill();
    EXPECT_TRUE(s.goods.back().same_kind(first)) << "it stays through a restock";

    const double gold1 = plyr_pty().gold;
    // pre_buy on a row that is already reserved releases it. The reserved item is the last row,
    // hence size() - 1.
    ASSERT_TRUE(s.pre_buy(static_cast<int32_t>(s.goods.size()) - 1, 1)) << "released";
    EXPECT_DOUBLE_EQ(plyr_pty().gold, gold1) << "nothing refunded";
    EXPECT_EQ(arn_pre_buys_count(), 0);
}

TEST_F(ShopTest, BuyingAReservedItemEndsTheReservation)
{
    own({401});
    shop_t s;
    s.fill();
    ASSERT_TRUE(s.pre_buy(0, 1));
    s.fill();
    const int32_t row = static_cast<int32_t>(s.goods.size()) - 1;
    std::vector<Str> notes;
    // Taken after the reservation was paid, so the difference below is the purchase alone: the
    // twentieth paid earlier is not deducted from it.
    const double gold0 = plyr_pty().gold;
    ASSERT_EQ(s.act(row, 1, notes), 1);
    EXPECT_DOUBLE_EQ(gold0 - plyr_pty().gold, s.unit_price(row)) << "the full price";
    EXPECT_EQ(arn_pre_buys_count(), 0);
}

TEST_F(ShopTest, RolledCopiesAreBoughtOneByOneUntilTheBagIsFull)
{
    own({304});
    shop_t s;
    s.cat = 5;  // two effects to roll
    s.fill();
    const int32_t row = find_row(s, [](const itm2_t& it) { return it.has_ie_to_roll(); });
    ASSERT_GE(row, 0);
    // A reference into goods, also held by the lambda below, so fill() must not be called again in
    // this test.
    const itm2_t& g = s.goods[static_cast<size_t>(row)];
    const double unit = s.unit_price(row);
    // The copies of the bag: the template at that enhancement, with their effects drawn.
    const auto bought = [&g] {
        std::vector<itm2_t> out;
        for (const itm2_t& it : plyr_pty().bag)
            if (it.id == g.id && it.enh == g.enh) out.push_back(it);
        return out;
    };

    // Fixes the effects drawn, so the count of different kinds below is repeatable.
    crt_srand(5);
    std::vector<Str> notes;
    double gold0 = plyr_pty().gold;
    ASSERT_EQ(s.act(row, 10, notes), 10);
    EXPECT_EQ(notes.size(), 10u) << "a notice per copy";
    EXPECT_DOUBLE_EQ(gold0 - plyr_pty().gold, unit * 10);
    // Counts units rather than slots, because copies that draw the same effects may share a stack.
    int32_t units = 0;
    std::set<std::vector<int32_t>> kinds;
    for (const itm2_t& it : bought()) {
        EXPECT_FALSE(it.has_ie_to_roll());
        units += it.count();
        kinds.insert(std::vector<int32_t>(it.ies, it.ies + 4));
    }
    EXPECT_EQ(units, 10);
    EXPECT_GT(kinds.size(), 1u) << "each copy draws its own effects";

    // Room for four: copies go in until one finds no room; only those are paid.
    for (const int32_t room : {4, 0}) {
        // bag_leave only fills slots, so the copies of the previous round have to be cleared
        // first.
        plyr_pty().bag.fill(itm2_t{});
        bag_leave(room);
        gold0 = plyr_pty().gold;
        notes.clear();
        const int32_t done = s.act(row, 10, notes);
        int32_t in_bag = 0;
        for (const itm2_t& it : bought()) in_bag += it.count();
        EXPECT_EQ(in_bag, done) << "room " << room;
        EXPECT_DOUBLE_EQ(gold0 - plyr_pty().gold, unit * done) << "each copy bought is paid, no more";
        if (room == 0) EXPECT_EQ(done, 0);
        else EXPECT_GE(done, room) << "at least one copy per free slot";
        // The free slots are the last ones, so a used last slot shows they were filled. More
        // copies than slots can fit: with room for four, a fifth that matches one already there
        // joins its stack.
        EXPECT_EQ(plyr_pty().bag.back().id != 0, true) << "the bag is full afterwards";
    }
}

TEST_F(ShopTest, StackCraftStoppedByAFullBagPaysTheCopiesImproved)
{
    // A crafting stand-in that numbers its results, so the improved copies never stack.
    int32_t made = 0;
    // Accepts only the masterwork category and items whose template has t equal to 3, which keeps
    // the filler scrolls out of the list.
    shop_cft_hooks().test = [](int32_t cat, const itm2_t& it) { return cat == cft_mw && it.tmpl().t == 3; };
    shop_cft_hooks().apply = [&made](itm2_t& it, int32_t bit, int32_t, int32_t) {
        it.flags |= 1u << bit;
        it.enh = ++made;
        return true;
    };
    own({201});
    arn_cft_amm = 1;
    show_shop_cft_done = 1;
    bag_leave(5);
    // Index 196 must lie within the last five slots left free; a change of bag size means choosing
    // it anew. The stack takes one of the five, leaving four.
    itm2_t& stack = plyr_pty().bag[196];
    stack.set(itm_list("itms_amo").front(), 10);
    shop_t s;
    s.tab = shop_cft;
    s.cat = cft_mw;
    s.fill();
    ASSERT_EQ(s.goods.size(), 1u);
    const double unit = s.unit_price(0);
    ASSERT_GT(unit, 0);
    const double gold0 = plyr_pty().gold;
    std::vector<Str> notes;
    // Each improved copy leaves the stack for a slot of its own. The fifth finds none, so 10 - 4 =
    // 6 stay unimproved and unpaid.
    EXPECT_EQ(s.act(0, 10, notes), 4) << "four free slots";
    EXPECT_DOUBLE_EQ(gold0 - plyr_pty().gold, unit * 4) << "paid for four, not ten";
    EXPECT_EQ(stack.count(), 6);
    EXPECT_EQ(notes.size(), 4u);
}

// The crafting hooks left empty: the shop asks the crafting rules themselves. Plain arrows may be
// made masterwork, masterwork ones not again; the crafted arrow carries the mark and is paid.
TEST_F(ShopTest, MasterworkByTheCraftingRulesThemselves)
{
    shop_cft_hooks() = {};
    own({201});
    arn_cft_amm = 1;
    const int32_t arrow = itm_list("itms_amo").front();
    itm2_t& plain = plyr_pty().bag[0];
    plain.set(arrow, 1);
    itm2_t& done = plyr_pty().bag[1];
    done.set(arrow, 1);
    done.flags |= itm_f_mw;
    shop_t s;
    s.tab = shop_cft;
    s.cat = cft_mw;
    s.fill();
    ASSERT_EQ(s.goods.size(), 1u) << "only the plain arrow is offered";
    // The row points at the bag's own item, so act() changes it in place, which is why plain shows
    // the new mark below.
    EXPECT_EQ(s.srcs[0], &plain);
    const double unit = s.unit_price(0);
    ASSERT_GT(unit, 0);
    const double gold0 = plyr_pty().gold;
    std::vector<Str> notes;
    EXPECT_EQ(s.act(0, 1, notes), 1);
    EXPECT_NE(plain.flags & itm_f_mw, 0u) << "the arrow became masterwork";
    EXPECT_EQ(plain.count(), 1);
    EXPECT_DOUBLE_EQ(gold0 - plyr_pty().gold, unit);
}

TEST_F(ShopTest, CraftTabOffersNothingWithoutTheCraftingRules)
{
    // Several crafting one-offs are owned, so the empty lists come from the refusing hook rather
    // than from missing one-offs.
    own({201, 202, 211, 216, 222});
    plyr_pty().bag[0].set(itm_list("itms_wpn_amr").front(), 1);
    // Crafting rules that improve nothing.
    shop_cft_hooks().test = [](int32_t, const itm2_t&) { return false; };
    shop_t s;
    s.tab = shop_cft;
    // s.cat is itself the loop counter, so each fill() lists the next category.
    for (s.cat = 0; s.cat < shop_cft_n; ++s.cat) {
        s.fill();
        EXPECT_TRUE(s.goods.empty()) << "category " << s.cat;
    }
}

TEST_F(ShopTest, PricesFollowTheUpgrades)
{
    shop_t s;
    s.cat = 1;
    s.fill();
    ASSERT_FALSE(s.goods.empty());
    const double value = s.goods[0].value();
    ASSERT_GT(value, 0);
    EXPECT_DOUBLE_EQ(s.price(0, 3), 3 * value);
    arn_state().upds[3] = 2;  // buying: -6 % a level
    // Two levels take off 12 %, so a value of 50 would be sold at 44.
    EXPECT_DOUBLE_EQ(s.price(0, 1), value * (100 - 12) / 100);
    // Copied before the tab changes, since the next fill() replaces goods with the bag's own
    // items.
    plyr_pty().bag[0] = s.goods[0];
    plyr_pty().bag[0].cnt = 2;
    s.tab = shop_sell;
    s.cat = 0;
    s.fill();
    ASSERT_EQ(s.goods.size(), 1u);
    arn_state().upds[4] = 1;  // selling: +8 % a level
    // One level adds 8 %: a sell value of 25 becomes 27, and the stack of two brings 54.
    const double sell = s.goods[0].sell_value() * 108 / 100;
    EXPECT_DOUBLE_EQ(s.price(0, 2), 2 * sell);
    const double gold0 = plyr_pty().gold;
    std::vector<Str> notes;
    EXPECT_EQ(s.act(0, 2, notes), 2);
    // The tolerance is half a hundredth, the most that rounding to hundredths can shift the sum.
    EXPECT_NEAR(plyr_pty().gold - gold0, 2 * sell, 0.005) << "the purse keeps hundredths";
    EXPECT_EQ(plyr_pty().bag[0].id, 0) << "the stack emptied";
}

TEST_F(ShopTest, GoldFloatTextIsColouredBySign)
{
    // rfind gives -1 when the text is absent. Only a gain carries the plus sign; zero has a colour
    // of its own.
    EXPECT_NE(shop_gold_float(5).rfind(u"<c=g>+"), -1);
    EXPECT_NE(shop_gold_float(-5).rfind(u"<c=r>"), -1);
    EXPECT_NE(shop_gold_float(0).rfind(u"<c=w>"), -1);
}

TEST_F(ShopTest, QuantityBoxFollowsTheAmmunitionCategory)
{
    shop_dlg_t* d = shop_dlg_make();
    d->set_tab(shop_buy);
    d->set_cat(shop_cat_ammo);
    EXPECT_EQ(d->qty->selected(), 2) << "x100";
    d->set_cat(1);
    EXPECT_EQ(d->qty->selected(), 0) << "x1";
    d->set_cat(0);
    // A row has to be selected, or the button's state would say nothing about the purse.
    ASSERT_GE(d->row(), 0);
    // The button's look follows its state: a short purse dims it as a whole, caption included.
    const auto brightness = [&] {
        // Layout and paint come before the rectangle and pixels are read, so the sum reflects the
        // current state. It adds the three colour channels of every second pixel in both
        // directions.
        d->show(true);
        d->layout();
        for (wnd_t* c : d->act_btn->parent->children) c->layout();
        paint();
        const rect_t r = d->act_btn->rect();
        int64_t sum = 0;
        for (int y = r.y; y < r.y + r.h; y += 2)
            for (int x = r.x; x < r.x + r.w; x += 2) {
                const uint32_t c = pixel(x, y);
                sum += ((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF);
            }
        return sum;
    };
    plyr_pty().gold = 0;
    // The gold was written directly, so the dialog has to be told to work out the button's state
    // again.
    d->sync();
    EXPECT_TRUE(d->act_btn->has_style(ws_disabled)) << "no gold, no purchase";
    const int64_t dim = brightness();
    plyr_pty().gold = 1e9;
    d->sync();
    EXPECT_FALSE(d->act_btn->has_style(ws_disabled));
    const int64_t lit = brightness();
    // Integer form of "below 70 %": if the lit sum were 1000, the dimmed one would have to be
    // under 700.
    EXPECT_LT(dim * 10, lit * 7) << "the disabled button is drawn clearly darker";
    d->set_tab(shop_sell);
    EXPECT_EQ(d->cats->count(), 4) << "the four bag pages";
}

}  // namespace shop_test
