// Tests of the stack arithmetic: the quantity rule, merges and moves with their limits and the
// charged-stack rules, swaps, spreading, the slot an item goes to, list puts with the goods
// average, the kind filters, moving matching stacks, merging and the item order, and the
// quantity choices.
#include "items/bag_ops.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "itm_fixture.h"

namespace bag_ops_test {

// Template ids of the test database.
constexpr int32_t arrows = 1166;   // ammunition
constexpr int32_t wand = 1300;     // 10 charges
constexpr int32_t sword = 1027;    // weapon
constexpr int32_t ring = 1134;     // worn item
constexpr int32_t ore = 1400;      // raw material
constexpr int32_t silk = 1500;     // trade goods, base 200
constexpr int32_t junk = 1501;     // trade goods, base 0 (bad data)

class BagOpsTest : public ItmDbTest {
protected:
    void SetUp() override
    {
        // The base fixture goes first, since put() adds to the template database it prepares. The
        // reference put() returns is used to set just the fields these tests depend on.
        ItmDbTest::SetUp();
        put(arrows, 3).wt = 0.1;
        put(wand, 17).max_uses = 10;
        put(sword, 1).wt = 4;
        put(ring, 6);
        put(ore, 20);
        put(silk, itm_type_goods).cost = 200;
        put(junk, itm_type_goods).cost = 0;
        // The last filled slot is state shared by the whole program, and the tests use slots that
        // are local variables. Clearing it before and after each test keeps a pointer to a dead
        // slot from reaching the next one.
        itm_last_filled() = nullptr;
    }
    void TearDown() override
    {
        itm_last_filled() = nullptr;
        ItmDbTest::TearDown();
    }
    // A wand stack of n with u uses left on the one in use.
    static itm2_t wands(int32_t n, int32_t u)
    {
        itm2_t w(wand, n);
        w.uses = u;
        return w;
    }
};

TEST_F(BagOpsTest, QuantityRuleReadsRequestsAgainstTheStack)
{
    // The request is read against the count: -1 means all and -2 means half, rounded down but at
    // least one, so 7 gives 3 and 1 gives 1. The rule has two results: asking for 12 of 5 cuts the
    // request to 5 but returns the 12. A request of -3 passes through unchanged, and an empty slot
    // sets the request to 0 while returning what was asked.
    const struct {
        int32_t count;  // stored count (0 = one item); -99 an empty slot
        int32_t q;      // request
        int32_t after;  // request after the rule
        int32_t ret;    // returned value
    } rows[] = {
        {0, -1, 1, 1},    {1, -2, 1, 1},   {7, -2, 3, 3},   {7, -1, 7, 7},   {5, 12, 5, 12},
        {5, 3, 3, 3},     {5, 0, 0, 0},    {5, -3, -3, -3}, {-99, 4, 0, 4},  {-99, -1, 0, -1},
        {0, 1, 1, 1},     {2, -2, 1, 1},
    };
    for (const auto& r : rows) {
        const itm2_t it = r.count == -99 ? itm2_t() : itm2_t(sword, r.count);
        // The rule rewrites its argument, so each row works on a copy and the original request
        // stays available for the failure text.
        int32_t q = r.q;
        EXPECT_EQ(itm_qty_norm(it, q), r.ret) << "count " << r.count << " request " << r.q;
        EXPECT_EQ(q, r.after) << "count " << r.count << " request " << r.q;
    }
}

TEST_F(BagOpsTest, MergesAndMovesObeyKindLimitAndRequest)
{
    // The limit bounds the target's final count, not the amount moved: with 8 in the target and a
    // limit of 10 only 2 of the 5 go across and 3 stay behind. Half of 7 moves 3 and leaves 4, so
    // the odd item stays in the source.
    const struct {
        const char* what;
        int32_t src_n, dst_id, dst_n, q, limit;
        int32_t moved, src_left, dst_after;
    } rows[] = {
        {"whole onto same kind", 5, arrows, 3, -1, itm_stack_cap, 5, 0, 8},
        {"request above count", 5, arrows, 3, 12, itm_stack_cap, 5, 0, 8},
        {"negative request passes and moves nothing", 5, arrows, 3, -3, itm_stack_cap, 0, 5, 3},
        {"count 0 is one item", 0, arrows, 0, -1, itm_stack_cap, 1, 0, 2},
        {"cut to the limit", 5, arrows, 8, -1, 10, 2, 3, 10},
        {"target full", 5, arrows, 10, -1, 10, 0, 5, 10},
        {"other kind", 5, sword, 1, -1, itm_stack_cap, 0, 5, 1},
        {"half of 7", 7, arrows, 1, -2, itm_stack_cap, 3, 4, 4},
    };
    for (const auto& r : rows) {
        itm2_t src(arrows, r.src_n), dst(r.dst_id, r.dst_n);
        EXPECT_EQ(itm_merge(src, dst, r.q, r.limit), r.moved) << r.what;
        EXPECT_EQ(src.count(), r.src_left) << r.what;
        EXPECT_EQ(dst.count(), r.dst_after) << r.what;
    }
    // Source and target are the same object here. Adding to one and taking from the other would
    // act on a single count, so the merge has to report 0.
    itm2_t a(arrows, 4);
    EXPECT_EQ(itm_merge(a, a, -1, itm_stack_cap), 0) << "a slot onto itself";

    itm2_t src(arrows, 6), empty;
    EXPECT_EQ(itm_move_empty(src, empty, 4, itm_stack_cap), 4);
    EXPECT_EQ(empty.count(), 4);
    EXPECT_EQ(src.count(), 2);
    // A move into an empty slot records the address of that slot, which is why the check compares
    // pointers and not contents.
    EXPECT_EQ(itm_last_filled(), &empty);
    itm2_t full(sword, 1);
    EXPECT_EQ(itm_move_empty(src, full, -1, itm_stack_cap), 0) << "target not empty";
    itm2_t e2;
    // Two arrows are left after the first move. The limit of 1 lets one through even though the
    // request asks for all, and the other stays in the source.
    EXPECT_EQ(itm_move_empty(src, e2, -1, 1), 1) << "limit of a single-item place";
    EXPECT_EQ(src.count(), 1);
}

TEST_F(BagOpsTest, MergesNearTheCapAddInSixtyFourBits)
{
    // The target is one short of the cap, so exactly one arrow moves and the source keeps
    // 999999998.
    itm2_t src(arrows, 999999999), dst(arrows, 999999999);
    EXPECT_EQ(itm_merge(src, dst, -1, itm_stack_cap), 1);
    EXPECT_EQ(dst.count(), itm_stack_cap);
    EXPECT_EQ(src.count(), 999999998);

    // The three stacks hold 2000000003 arrows together. Sorting merges first: the first stack
    // takes 1 from the second, the second refills with 2 from the third, and 3 remain.
    std::vector<itm2_t> v{itm2_t(arrows, 999999999), itm2_t(arrows, 999999999), itm2_t(arrows, 5)};
    itm_vec_sort(v);
    ASSERT_EQ(v.size(), 3u);
    EXPECT_EQ(v[0].count(), itm_stack_cap);
    EXPECT_EQ(v[1].count(), itm_stack_cap);
    EXPECT_EQ(v[2].count(), 3) << "nothing is lost at the cap";
}

TEST_F(BagOpsTest, ChargedStacksKeepThePartlyUsedItemApart)
{
    // Whole partly used stack onto another partly used one: refused.
    itm2_t a = wands(3, 4), b = wands(2, 7);
    EXPECT_EQ(itm_merge(a, b, -1, itm_stack_cap), 0);
    EXPECT_EQ(a.count(), 3);
    EXPECT_EQ(b.count(), 2);
    // Part of it: full wands move, the partly used one stays.
    EXPECT_EQ(itm_merge(a, b, 2, itm_stack_cap), 2);
    // Two of the three wands left, and both were full ones. The source is down to the single wand
    // with 4 uses, and the target still has its own partly used wand with 7.
    EXPECT_EQ(a.count(), 1);
    EXPECT_EQ(a.uses, 4);
    EXPECT_EQ(b.uses, 7);
    // Whole partly used stack onto a full stack: the target takes its uses.
    itm2_t c = wands(2, 3), d = wands(4, 10);
    EXPECT_EQ(itm_merge(c, d, -1, itm_stack_cap), 2);
    EXPECT_EQ(d.count(), 6);
    // The four wands in the target were unused, so there was no second partly used item to keep
    // apart. The stack of 6 now carries the 3 uses that came with the source.
    EXPECT_EQ(d.uses, 3);
    // Part of a partly used stack into an empty slot: full wands.
    itm2_t e = wands(5, 2), slot;
    EXPECT_EQ(itm_move_empty(e, slot, 2, itm_stack_cap), 2);
    // The moved wands get their uses from the template's max_uses of 10, not from the source,
    // whose partly used wand stays among the remaining 3.
    EXPECT_EQ(slot.uses, 10);
    EXPECT_EQ(e.uses, 2);
    // The whole stack moves with its uses.
    itm2_t slot2;
    EXPECT_EQ(itm_move_empty(e, slot2, -1, itm_stack_cap), 3);
    EXPECT_EQ(slot2.uses, 2);
    // Moving the last items clears the source, so its id becomes 0, the mark of an empty slot.
    EXPECT_EQ(e.id, 0);

    // Merging a list: a partly used stack stays beside another partly used one.
    std::vector<itm2_t> v{wands(1, 5), wands(1, 6), wands(2, 10)};
    // The merge leaves emptied entries in place with id 0, so the indexes below still match the
    // list as built. Here 1 + 2 wands end up in the first entry and the third is empty.
    itm_vec_merge(v);
    EXPECT_EQ(v[0].count(), 3) << "the full stack joins the first";
    EXPECT_EQ(v[1].count(), 1);
    EXPECT_EQ(v[2].id, 0);
    std::vector<itm2_t> w{wands(2, 10), wands(1, 4)};
    itm_vec_merge(w);
    EXPECT_EQ(w[0].count(), 3);
    EXPECT_EQ(w[0].uses, 4) << "only the later stack was partly used";
}

TEST_F(BagOpsTest, SwapsExchangeWhenNothingMoves)
{
    itm2_t a(arrows, 4), b(sword, 1);
    // A return of 0 means that no items were merged or moved, yet the two slots have changed
    // places. A caller can't read 0 as nothing having happened.
    EXPECT_EQ(itm_bag_swap(a, b, -1), 0);
    EXPECT_EQ(a.id, sword);
    EXPECT_EQ(b.id, arrows);
    EXPECT_EQ(b.count(), 4);
    itm2_t c(arrows, 3);
    EXPECT_EQ(itm_bag_swap(c, b, -1), 3) << "same kind merges";
    EXPECT_EQ(b.count(), 7);
    EXPECT_EQ(c.id, 0);
    itm2_t d;
    EXPECT_EQ(itm_bag_swap(b, d, 2), 2) << "into an empty slot";
    EXPECT_EQ(b.count(), 5);

    itm2_t s(arrows, 8), t(arrows, 1);
    EXPECT_EQ(itm_put_limited(s, t, itm_place_one, -1), 0) << "a single-item place is full";
    itm2_t u;
    // The same limit of one item applies to an empty slot: one arrow goes in and 7 of the 8 stay,
    // the count the last check of this test relies on.
    EXPECT_EQ(itm_put_limited(s, u, itm_place_one, -1), 1);
    EXPECT_TRUE(itm_put_limited_test(s, t));
    EXPECT_FALSE(itm_put_limited_test(s, itm2_t(sword, 1)));
    EXPECT_EQ(s.count(), 7) << "the test moves nothing";
}

TEST_F(BagOpsTest, SpreadAndTheSlotAnItemGoesTo)
{
    std::array<itm2_t, 6> slots{};
    slots[1].set(sword, 1);
    slots[4] = itm2_t(arrows, 2);
    itm2_t it(arrows, 5);
    EXPECT_TRUE(itm_spread_any(it, slots, -1));
    EXPECT_EQ(slots[4].count(), 7) << "merged onto slot 4, not into slot 0";
    EXPECT_EQ(slots[0].id, 0);
    itm2_t more(arrows, 9);
    // Slot 4 holds 7 and the limit is 10, so merging places 3 of the 9. In merge mode the empty
    // slots are left alone, and the other 6 stay in hand for the next call.
    EXPECT_EQ(itm_spread(more, slots, -1, 10, spread_t::merge), 3);
    // Move mode fills an empty slot instead. Four of the remaining 6 go to slot 0, the first empty
    // one, and 2 are left over.
    EXPECT_EQ(itm_spread(more, slots, 4, 10, spread_t::move), 4);
    EXPECT_EQ(slots[0].count(), 4);
    EXPECT_EQ(more.count(), 2);

    const itm2_t probe(arrows, 1);
    // Slot 0 now holds the 4 arrows from the move above, so it is a same-kind slot and no longer
    // an empty one.
    EXPECT_EQ(item_slot_for(slots, probe), 0);
    std::array<itm2_t, 3> full{itm2_t(sword, 1), itm2_t(ring, 1), itm2_t(ore, 1)};
    EXPECT_EQ(item_slot_for(full, probe), -1) << "no same kind and no empty slot";
    std::array<itm2_t, 3> w{wands(2, 3), itm2_t(), wands(1, 10)};
    // Slot 0 has a wand with 3 uses left, so a wand with 5 uses passes it by and gets the empty
    // slot 1. An unused wand may join slot 0, as the next check shows.
    EXPECT_EQ(item_slot_for(w, wands(1, 5)), 1) << "two partly used stacks never share";
    EXPECT_EQ(item_slot_for(w, wands(1, 10)), 0);
}

TEST_F(BagOpsTest, VectorPutsAndTheGoodsAverage)
{
    std::vector<itm2_t> v;
    itm2_t a(silk, 10);
    a.price = 300;
    // The list is empty, so the put adds an entry. It takes 4 of the 10 and the item keeps 6,
    // which become the second part of the average below.
    EXPECT_TRUE(vec_put(a, v, 4));
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(v[0].count(), 4);
    EXPECT_EQ(a.count(), 6);
    // 6 at 100 onto 4 at 300: (600 + 1200) / 10.
    a.price = 100;
    // The average weighs the item's count against what the list already holds, so it has to run
    // before the put. It changes only the price, and the put then brings the count to 10.
    goods_avg_price(a, v, -1);
    EXPECT_EQ(v[0].price, 180);
    EXPECT_TRUE(vec_put(a, v, -1));
    EXPECT_EQ(v.size(), 1u);
    EXPECT_EQ(v[0].count(), 10);

    // A price of 0 counts as the template's cost; the request is the normalised count.
    itm2_t b(silk, 10);
    // Half of 10 is 5, so 5 pieces at the template cost of 200 are weighed against the 10 at 180:
    // 2800 / 15 gives 186 in whole numbers. Nothing is put, so the list still holds 10.
    goods_avg_price(b, v, -2);
    EXPECT_EQ(v[0].price, (5 * 200 + 10 * 180) / 15);
    // Large counts and prices do not overflow.
    std::vector<itm2_t> big{itm2_t(silk, 999999999)};
    // Each product is about 2 * 10^18 and their sum about 4 * 10^18, far beyond 32 bits but within
    // signed 64. Averaging two equal prices must give the same price back.
    big[0].price = 2000000000;
    itm2_t c(silk, 999999999);
    c.price = 2000000000;
    goods_avg_price(c, big, -1);
    EXPECT_EQ(big[0].price, 2000000000);
    // A request of -3 reads as nothing: the price stays.
    const int32_t before = v[0].price;
    goods_avg_price(b, v, -3);
    EXPECT_EQ(v[0].price, before);
}

TEST_F(BagOpsTest, KindFiltersAndMovingMatchingStacks)
{
    itm2_t plus_sword(sword, 1);
    plus_sword.enh = 2;
    itm2_t plus_ring(ring, 1);
    plus_ring.enh = 1;
    // Filter 0 takes any item but never an empty slot. Filters 112 and 114 split by enhancement:
    // the plain sword matches 112, the +2 sword only 114. Filter 110 takes arms and ammunition but
    // not the ring, which 111 takes.
    const struct {
        itm2_t it;
        int32_t filter;
        bool match;
    } rows[] = {
        {itm2_t(sword, 1), 0, true},     {itm2_t(ore, 1), 100, true},     {itm2_t(sword, 1), 1, true},
        {itm2_t(arrows, 1), 110, true},  {itm2_t(ring, 1), 110, false},   {itm2_t(ring, 1), 111, true},
        {itm2_t(ore, 1), 140, true},     {itm2_t(silk, 1), 140, false},   {itm2_t(sword, 1), 112, true},
        {plus_sword, 112, false},        {plus_sword, 114, true},         {plus_ring, 114, true},
        {itm2_t(ring, 1), 114, false},   {itm2_t(), 0, false},
    };
    for (const auto& r : rows)
        EXPECT_EQ(itm_kind_match(r.it, r.filter), r.match) << r.it.id << " filter " << r.filter;

    std::array<itm2_t, 4> src{itm2_t(sword, 1), itm2_t(arrows, 20), itm2_t(ring, 1), itm2_t(arrows, 5)};
    std::array<itm2_t, 2> dst{itm2_t(arrows, 1), itm2_t()};
    std::array<itm2_t, 2> dst2{};
    // The arrows match filter 110 too, and only smm_no_ammo holds them back. The next call drops
    // that flag and they move.
    EXPECT_EQ(slots_move_matching(src, dst, dst2, 110, smm_second | smm_no_ammo), 1) << "the sword only";
    EXPECT_EQ(dst[1].id, sword);
    // The result adds up items, not stacks: 20 + 5 arrows give 25, and slot 0 grows from 1 to 26.
    EXPECT_EQ(slots_move_matching(src, dst, dst2, 110, smm_second), 25) << "arrows merge into slot 0";
    EXPECT_EQ(dst[0].count(), 26);
    // The first target is now full with arrows and the sword, so the ring, the last item left,
    // falls through to the second target.
    EXPECT_EQ(slots_move_matching(src, dst, dst2, 0, smm_second), 1) << "the ring goes to the second target";
    EXPECT_EQ(dst2[0].id, ring);

    std::array<itm2_t, 3> from{itm2_t(ore, 2), itm2_t(), itm2_t(ring, 1)};
    std::array<itm2_t, 2> to{itm2_t(ore, 1), itm2_t(sword, 1)};
    // Unlike slots_move_matching, this counts stacks: both pieces of ore move, 1 + 2 giving 3 in
    // the target, but the result is 1.
    EXPECT_EQ(slots_move_all(from, to), 1) << "the ring finds no place";
    EXPECT_EQ(to[0].count(), 3);
    EXPECT_EQ(from[2].id, ring);
}

TEST_F(BagOpsTest, SortOrderIsStableAndPutsCreditsFirst)
{
    itm2_t s2(sword, 1), s1(sword, 1), mw(sword, 1), mat(sword, 1), cheap(silk, 1), dear(silk, 1), bad(junk, 1);
    s2.enh = 2;
    s1.enh = 1;
    mw.flags = itm_f_mw;
    mat.mat = 3;
    cheap.price = 100;  // ratio 50
    dear.price = 300;   // ratio 150
    bad.price = 50;     // base 0: ratio 0
    // The two swords differ in enhancement, so the merge inside the sort can't join them and all
    // five entries survive.
    std::vector<itm2_t> v{itm2_t(ring, 1), s1, itm2_t(itm_id_supplies, 4), s2, itm2_t(itm_id_gold, 9)};
    itm_vec_sort(v);
    ASSERT_EQ(v.size(), 5u);
    EXPECT_EQ(v[0].id, itm_id_gold);
    EXPECT_EQ(v[1].id, itm_id_supplies);
    EXPECT_EQ(v[2].enh, 2);
    EXPECT_EQ(v[3].enh, 1);
    EXPECT_EQ(v[4].id, ring);

    EXPECT_TRUE(itm_order_less(itm2_t(itm_id_spell_mats, 1), s2));
    EXPECT_TRUE(itm_order_less(mw, itm2_t(ring, 1))) << "a plus before none";
    EXPECT_TRUE(itm_order_less(mat, itm2_t(sword, 1))) << "higher material first";
    EXPECT_TRUE(itm_order_less(cheap, dear));
    // The ratio is the price in percent of the template's cost, 100 of 200 being 50. A cost of 0
    // can't be divided by, so such goods get ratio 0 and come before the cheap silk.
    EXPECT_TRUE(itm_order_less(bad, cheap)) << "a base price of 0 sorts as ratio 0";
    EXPECT_FALSE(itm_order_less(dear, cheap));

    // Stable: equal items keep their order.
    itm2_t r1(ring, 1), r2(ring, 1);
    r1.price = 1;
    r2.price = 2;
    std::vector<itm2_t> eq{r1, itm2_t(), r2};
    eq[0].uniq = 7;  // keeps the two apart for the merge
    itm_vec_sort(eq);
    // The empty entry in the middle is dropped by the sort, so two of the three remain.
    ASSERT_EQ(eq.size(), 2u);
    EXPECT_EQ(eq[0].uniq, 7);
    EXPECT_EQ(eq[1].price, 2);
}

TEST_F(BagOpsTest, QuantityChoicesAndWeightLimits)
{
    // The first switch picks one item, the second half of the stack, rounded down but never below
    // one, and neither picks the whole stack. A count of 0 stays 0.
    EXPECT_EQ(qty_by_mods(7, true, false), 1);
    EXPECT_EQ(qty_by_mods(7, false, true), 3);
    EXPECT_EQ(qty_by_mods(1, false, true), 1);
    EXPECT_EQ(qty_by_mods(7, false, false), 7);
    EXPECT_EQ(qty_by_mods(0, false, false), 0);

    // The box is a plain function pointer, so the lambda can't capture anything. Static variables
    // can be used without a capture and let the test see the range it was given.
    static int32_t lo, hi, start;
    const qty_box_fn box = [](int32_t l, int32_t h, int32_t s) {
        lo = l;
        hi = h;
        start = s;
        return 4;
    };
    const qty_box_fn cancel = [](int32_t, int32_t, int32_t) { return 0; };
    // The box opens on the smaller of 10 and the count, so 25 starts at 10 and 6 starts at 6. Its
    // answer of 4 is returned as it is, and a cancelled box gives 0.
    EXPECT_EQ(qty_pick_shift(25, true, false, 0, box), 4);
    EXPECT_EQ(start, 10);
    EXPECT_EQ(qty_pick_shift(6, true, false, 0, box), 4);
    EXPECT_EQ(start, 6);
    EXPECT_EQ(qty_pick_shift(6, true, false, 0, cancel), 0);
    EXPECT_EQ(qty_pick_shift(6, false, true, 0, box), 6);
    EXPECT_EQ(qty_pick_shift(6, false, false, 2, box), 6);
    // Without a switch the fourth argument decides: 0 takes a single item, while 2 in the line
    // before took all six.
    EXPECT_EQ(qty_pick_shift(6, false, false, 0, box), 1);
    EXPECT_EQ(qty_pick_ctrl(6, false, true, box), 6);
    EXPECT_EQ(qty_pick_ctrl(6, true, false, box), 1);
    // With neither switch set the box is asked, and it is offered the range 1 to 6 starting at the
    // whole stack.
    EXPECT_EQ(qty_pick_ctrl(6, false, false, box), 4);
    EXPECT_EQ(lo, 1);
    EXPECT_EQ(hi, 6);
    EXPECT_EQ(start, 6);
    EXPECT_EQ(qty_pick_ctrl(0, false, true, box), 0);

    EXPECT_EQ(max_count_by_weight(fid::itm_tpl_swd_t, 0), 0);
    EXPECT_EQ(max_count_by_weight(0, 100), 0);
    EXPECT_EQ(max_count_by_weight(250, 100), 0) << "built-in templates only";
}

}  // namespace bag_ops_test
