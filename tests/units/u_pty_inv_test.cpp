// Tests of the party's containers and item queries: bag puts (merge before an empty slot, the
// current page when merge-on-get is off), bank puts, pseudo-item credits, counting and taking,
// the party load with its notices and texts, the wealth, the owner of a worn item, default
// ammunition and the enhancement label.
#include "units/party/u_pty_inv.h"

#include <gtest/gtest.h>

#include "items/bag_ops.h"
#include "items/bank.h"
#include "items/itm_db.h"
#include "units/party/u_pty_load.h"
#include "u_pty_fixture.h"

namespace pty_inv_test {

// Template ids of the test database.
constexpr int32_t arrows = 1166;  // ammunition, weight 0.5
constexpr int32_t rock = 1200;    // raw material, weight 10, cost 4
constexpr int32_t silk = 1500;    // trade goods, weight 2
constexpr int32_t blade = 1027;   // weapon, weight 4, cost 15
constexpr int32_t ring = 1134;    // worn item with fixed effects

// Fixture that fills the item database with five small templates, so each weight and value below
// can be worked out by hand. The database, the bank, the hooks, the game mode and the load record
// are globals, so SetUp puts them into a known state, and TearDown clears them or restores the
// hooks before the base fixture is torn down.
class PtyInvTest : public PtyTest {
protected:
    void SetUp() override
    {
        PtyTest::SetUp();
        // Cleared first, so that templates left by another test cannot change the type, weight or
        // cost of an item used here.
        itm_db_clear();
        mk(arrows, 3, 0.5, 1);
        mk(rock, 20, 10, 4);
        mk(silk, itm_type_goods, 2, 100);
        mk(blade, 1, 4, 15);
        mk(ring, 6, 0, 100);
        bank_init_defaults();
        bank_reset();
        // The hooks are saved before they are emptied; TearDown needs the copy, since assigning a
        // blank set loses whatever was installed.
        inv_keep_ = inv_hooks();
        inv_hooks() = inv_hooks_t();
        // The lambda holds this fixture's address, so it must be gone from the global hooks before
        // the fixture is destroyed; TearDown sees to that.
        inv_hooks().scene_notice = [this](const Str& key) { notices.push_back(u8(key)); };
        game_mode = gm_adv;
        pty_load() = pty_load_t();
    }
    void TearDown() override
    {
        bank_reset();
        inv_hooks() = inv_keep_;
        pty_load() = pty_load_t();
        itm_db_clear();
        PtyTest::TearDown();
    }
    static void mk(int32_t id, int32_t t, double wt, double cost)
    {
        // Indexing by id creates the template if it is absent. Only type, weight and cost are set,
        // and all other fields keep their defaults.
        itm_t& tp = itm_db().by_id[id];
        tp.t = t;
        tp.wt = wt;
        tp.cost = cost;
    }
    // A member of strength 10 and medium size: a heavy-load limit of 100.
    static unit_t* member(int32_t id, int32_t hp)
    {
        unit_t* u = add_member(id, 1, hp);
        u->drv[drv_abi] = 10;
        u->drv[drv_sz] = 5;
        return u;
    }

    std::vector<std::string> notices;  // floating notices by text key
    inv_hooks_t inv_keep_;
};

TEST_F(PtyInvTest, BagPutMergesBeforeAnEmptySlot)
{
    plyr_pty_t& p = plyr_pty();
    // Blades fill slots 0 to 119 except slot 3, which leaves an empty slot ahead of the arrows in
    // slot 120. A put that took the first empty slot would land in slot 3, and the count of 40 (10
    // + 30) would not come out.
    for (size_t i = 0; i < 120; ++i)
        if (i != 3) p.bag[i].set(blade, 1);
    p.bag[120] = itm2_t(arrows, 10);
    itm2_t a(arrows, 30);
    EXPECT_TRUE(bag_put(a, -1));
    EXPECT_EQ(p.bag[120].count(), 40) << "slot 120, not the empty slot 3";
    EXPECT_EQ(p.bag[3].id, 0);
    EXPECT_EQ(a.id, 0);

    itm2_t r(rock, 4);
    // The second argument is how many to move, not a slot, and -1 asks for the whole stack. Three
    // of the four rocks go to the first empty slot, which happens to be slot 3 as well, and one
    // stays in the source.
    EXPECT_TRUE(bag_put(r, 3));
    EXPECT_EQ(p.bag[3].count(), 3);
    EXPECT_EQ(r.count(), 1);
    EXPECT_FALSE(bag_put(r, -3)) << "a bad request moves nothing";

    // Filling each slot that is still empty leaves silk neither a stack to merge with nor a free
    // slot, the only way this put can fail.
    for (itm2_t& s : p.bag)
        if (s.id == 0) s.set(blade, 1);
    itm2_t s(silk, 1);
    EXPECT_FALSE(bag_put_notify(s, -1));
    EXPECT_EQ(notices, std::vector<std::string>{"s_bag_full"});
    EXPECT_EQ(s.count(), 1) << "the rest stays in the item";
}

TEST_F(PtyInvTest, PartyPutPrefersTheCurrentPageUnlessMergeOnGet)
{
    plyr_pty_t& p = plyr_pty();
    p.bag[10] = itm2_t(arrows, 5);
    // A page is 50 slots, so page 2 starts at slot 100. The arrows in slot 10 lie on page 0,
    // outside the current page.
    p.bag_rec.page = 2;
    itm2_t a(arrows, 7);
    EXPECT_TRUE(pty_put_item(a, -1, 0));
    EXPECT_EQ(p.bag[100].count(), 7) << "merge-on-get off: the current page's first empty slot";
    EXPECT_EQ(p.bag[10].count(), 5);

    // Slot 100 is emptied so that the next put has to choose between the stack in slot 10 and an
    // empty slot of the current page. With merging on, 5 + 7 gives 12 in slot 10.
    p.bag[100].clear();
    p.bag_rec.sort_cfg |= sort_itm_merge_on_get;
    itm2_t b(arrows, 7);
    EXPECT_TRUE(pty_put_item(b, -1, 0));
    EXPECT_EQ(p.bag[10].count(), 12) << "merge-on-get: onto the stack of page 0";

    // A full current page spills onto the rest of the bag.
    p.bag_rec.sort_cfg = 2;
    // Slots 100 to 149 are the whole of page 2. With no room there, the rock goes to slot 0, the
    // first empty slot of the bag.
    for (size_t i = 100; i < 150; ++i) p.bag[i].set(blade, 1);
    itm2_t r(rock, 2);
    EXPECT_TRUE(pty_put_item(r, -1, 0));
    EXPECT_EQ(p.bag[0].id, rock);

    // Into the bank store: only its opened slots, and the bank is marked changed.
    itm2_t g(rock, 2);
    // The refusal has to leave the item as it was, because the same item is put again once a page
    // is opened.
    EXPECT_FALSE(pty_put_item(g, -1, ppi_bank)) << "no page bought";
    bank().store.opened = 1;
    EXPECT_TRUE(pty_put_item(g, -1, ppi_bank));
    EXPECT_EQ(bank().items[0].id, rock);
    EXPECT_TRUE(bank().changed);

    // The equipment hooks use these puts.
    itm2_t h(arrows, 1);
    EXPECT_TRUE(eqp_pty_put(h, -1));
    itm2_t src(arrows, 9), dst;
    // Nine arrows are on offer, but in the place-one mode the call reports a single arrow moved.
    EXPECT_EQ(eqp_move_n(src, dst, itm_place_one, -1), 1);
}

// Pseudo-items are amounts carried in an item record. A put adds the count to the party's matching
// total and empties the record, so no slot is used.
TEST_F(PtyInvTest, PseudoItemsAreCredited)
{
    plyr_pty_t& p = plyr_pty();
    p.gold = 10;
    int32_t guild = 0;
    // The hook refers to a local variable, so it may be called only while this test body runs.
    inv_hooks().guild_xp_add = [&guild](int32_t n) { guild += n; };
    const struct {
        int32_t id, n;
    } rows[] = {{itm_id_gold, 25}, {itm_id_supplies, 7}, {itm_id_spell_mats, 3}, {itm_id_guild_xp, 40}};
    for (const auto& r : rows) {
        itm2_t it(r.id, r.n);
        EXPECT_TRUE(bag_put(it, -1)) << r.id;
        EXPECT_EQ(it.id, 0) << r.id;
    }
    // The credit adds to what was there: 10 + 25 is 35. Supplies and materials start from nothing.
    EXPECT_DOUBLE_EQ(p.gold, 35);
    EXPECT_EQ(p.sup, 7);
    EXPECT_EQ(p.mat, 3);
    EXPECT_EQ(guild, 40);
    EXPECT_EQ(bag_free_count(), pty_bag_slots) << "nothing went into the bag";
    // An ordinary item is no credit, and false says that it still needs a slot.
    itm2_t plain(rock, 1);
    EXPECT_FALSE(pty_credit(plain));
}

TEST_F(PtyInvTest, CountingTakingAndFinding)
{
    plyr_pty_t& p = plyr_pty();
    // Three arrows and four arrows in the bag and ten in the bank give the totals used below: 7,
    // 10 and 17.
    p.bag[5] = itm2_t(arrows, 3);
    p.bag[60] = itm2_t(arrows, 4);
    bank().store.opened = 1;
    bank().items[2] = itm2_t(arrows, 10);
    // The probe names the kind only; its own count of 1 plays no part in the counting.
    const itm2_t probe(arrows, 1);
    EXPECT_EQ(pty_count_kind(probe, pcnt_bag), 7);
    EXPECT_EQ(pty_count_kind(probe, pcnt_bag | pcnt_bank), 17);
    EXPECT_EQ(pty_count_id(arrows, pcnt_bank), 10);
    EXPECT_TRUE(pty_has_kind(probe, 17, pcnt_bag | pcnt_bank));
    EXPECT_FALSE(pty_has_kind(probe, 18, pcnt_bag | pcnt_bank));
    // Asking for zero is answered with no, even though the bag holds seven.
    EXPECT_FALSE(pty_has_kind(probe, 0, pcnt_bag));

    EXPECT_FALSE(pty_take_id(arrows, 18, pcnt_bag | pcnt_bank));
    EXPECT_EQ(pty_count_id(arrows, pcnt_bag | pcnt_bank), 17) << "a failed take takes nothing";
    // The kind is given as slot 5 itself, which the take empties on its way, and the later stacks
    // must still be matched. Nine are taken as 3 from slot 5, 4 from slot 60 and 2 from the bank.
    EXPECT_TRUE(pty_take_kind(p.bag[5], 9, pcnt_bag | pcnt_bank));
    EXPECT_EQ(p.bag[5].id, 0);
    EXPECT_EQ(p.bag[60].id, 0);
    EXPECT_EQ(bank().items[2].count(), 8) << "the bag first, then the bank";

    // The bank still has eight arrows, but this search covers the bag alone.
    EXPECT_EQ(bag_find_id(arrows), nullptr);
    p.bag[70] = itm2_t(rock, 2);
    EXPECT_EQ(bag_find_same(itm2_t(rock, 1)), &p.bag[70]);
    // Slot 70 lies on page 1 (slots 50 to 99). The list holds occupied slots only, so page 0 gives
    // none.
    EXPECT_EQ(bag_ptrs_page(1).size(), 1u);
    EXPECT_EQ(bag_ptrs_page(0).size(), 0u);
    EXPECT_EQ(bag_ptrs_page(9).size(), 1u) << "above 3: every page";
    // Page numbers out of range are clamped: 7 becomes the last page, 3, which starts at slot 150,
    // and -5 becomes page 0.
    EXPECT_EQ(bag_page_first(7), &p.bag[150]);
    EXPECT_EQ(bag_page_first(-5), &p.bag[0]);
    p.bag_rec.page = 1;
    // -99 is not clamped like other negative numbers; it stands for the current page, here page 1.
    EXPECT_EQ(bag_page_first(-99), &p.bag[50]);
    // Covering needs the same kind and at least the asked count: the two rocks in slot 70 cover 2
    // but not 3.
    EXPECT_TRUE(bag_has_covering(itm2_t(rock, 2)));
    EXPECT_FALSE(bag_has_covering(itm2_t(rock, 3)));

    itm2_t g(silk, 5);
    g.price = 100;
    EXPECT_TRUE(pty_put_routed(g, -1, 1));
    itm2_t g2(silk, 5);
    g2.price = 300;
    // Trade goods of one kind share an entry in the goods list, and the price becomes the average
    // weighted by count: (5 x 100 + 5 x 300) / 10 = 200.
    EXPECT_TRUE(pty_put_routed(g2, -1, 1));
    ASSERT_EQ(p.goods.size(), 1u);
    EXPECT_EQ(p.goods[0].price, 200);
    EXPECT_TRUE(goods_take(itm2_t(silk, 1), 10));
    EXPECT_TRUE(p.goods.empty()) << "emptied entries are removed";
}

// party_load() fills the record that pty_load() returns, and the texts and checks are compared
// with it. The test therefore calls party_load() again after each change to items, members or
// hooks.
TEST_F(PtyInvTest, PartyLoadAgainstCapacity)
{
    plyr_pty_t& p = plyr_pty();
    party_load();
    EXPECT_EQ(pty_load().load, 0);
    EXPECT_EQ(pty_load().cap, 0);
    EXPECT_TRUE(pty_check_load()) << "an empty party passes";

    member(1001, 10);
    member(1002, 10);
    // 100 + 100 capacity; bag 3 x 0.5 = 1.5, goods 2, 7 supplies = 35, equipment 4.
    p.bag[0] = itm2_t(arrows, 3);
    p.bag[1] = itm2_t(rock, 0);  // count 0 weighs as one item
    p.goods.push_back(itm2_t(silk, 1));
    p.sup = 7;
    p.members[0]->eqpts.eqps[0].set(blade, 1);
    party_load();
    const pty_load_t& l = pty_load();
    // The bag weighs 1.5 + 10 = 11.5 and is shown as 11. The parts are cut for display one by one,
    // while the total is summed first and cut afterwards.
    EXPECT_EQ(l.bag_wt, 11);
    EXPECT_EQ(l.goods_wt, 2);
    EXPECT_EQ(l.sup_wt, 35);
    EXPECT_EQ(l.eqp_wt, 4);
    EXPECT_EQ(l.load, 52) << "11.5 + 2 + 35 + 4 truncated once";
    EXPECT_EQ(l.cap, 200);
    EXPECT_EQ(l.overloaded, 0);

    // Load equal to the capacity: white, passes; one more: red, fails.
    p.sup = 0;
    p.bag[0].clear();
    p.bag[1] = itm2_t(rock, 19);  // 190 + 2 + 4
    p.bag[2] = itm2_t(arrows, 8);  // 4
    party_load();
    EXPECT_EQ(pty_load().load, 200);
    EXPECT_EQ(u8(pty_load_text()), "<ico24=ico/wt><c=w>200</c><c=a>/200</c>");
    EXPECT_TRUE(pty_check_load());
    // Two more arrows add 1.0, which takes the load from 200 to 201, just past the limit.
    p.bag[2] = itm2_t(arrows, 10);
    party_load();
    EXPECT_EQ(u8(pty_load_text()), "<ico24=ico/wt><c=r>201</c><c=a>/200</c>");
    EXPECT_FALSE(pty_check_load());
    EXPECT_EQ(notices.back(), "overloaded");
    EXPECT_EQ(u8(pty_load_tip_text()), "<t=$pty_load_nd tm=no_hot><ico24=ico/wt><c=r>201</c><c=a>/200</c></t>");

    // Followers add capacity.
    inv_hooks().followers_cap_add = [](int32_t& cap) { cap += 50; };
    party_load();
    EXPECT_EQ(pty_load().cap, 250);
    // The follower hook is removed again, or its 50 would remain as capacity when all members are
    // down.
    inv_hooks().followers_cap_add = nullptr;

    // All members down: capacity 0, any weight overloads.
    for (unit_t* u : p.members) u->hp = 0;
    party_load();
    EXPECT_EQ(pty_load().cap, 0);
    EXPECT_FALSE(pty_check_load());

    // A member at load level 4: "pc_overloaded" while the party's total fits.
    for (unit_t* u : p.members) u->hp = 10;
    // Emptying the bag leaves goods 2, the blade 4 and the rocks 100, so the total of 106 fits
    // into 200 and only the single member's limit can fail the check.
    for (itm2_t& s : p.bag) s.clear();
    p.members[1]->eqpts.eqps[1] = itm2_t(rock, 10);  // 100: its own limit
    party_load();
    EXPECT_EQ(pty_load().overloaded, 1);
    EXPECT_LE(pty_load().load, pty_load().cap);
    EXPECT_FALSE(pty_check_load());
    EXPECT_EQ(notices.back(), "pc_overloaded");
}

TEST_F(PtyInvTest, WealthOwnersAmmunitionAndLabels)
{
    plyr_pty_t& p = plyr_pty();
    unit_t* a = member(1001, 10);
    p.gold = 100;
    p.bag[0] = itm2_t(rock, 5);       // 20
    p.goods.push_back(itm2_t(silk, 2)); // 200
    a->eqpts.eqps[0].set(ring, 1);  // 100
    bank().store.opened = 1;
    bank().items[0] = itm2_t(rock, 1);  // 4
    bank().gp = 1000;
    game_mode = gm_adv;
    pty_wealth_t w = party_wealth();
    // Each of the four places holds one stack: bag 5 rocks, goods 2 silk, one worn ring, bank 1
    // rock. That makes 9 items worth 20 + 200 + 100 + 4. The bank's items count even while the
    // account is closed; only its money is left out.
    EXPECT_EQ(w.sum.stacks, 4);
    EXPECT_EQ(w.sum.items, 9);
    EXPECT_DOUBLE_EQ(w.sum.value, 324);
    EXPECT_EQ(w.bank_gp, 0) << "the account is closed";
    bank().on = 1;
    w = party_wealth();
    EXPECT_EQ(w.bank_gp, 1000);
    // 324 in items, 100 gold carried and 1000 in the bank.
    EXPECT_DOUBLE_EQ(w.total, 1424);
    game_mode = gm_arena;
    EXPECT_EQ(party_wealth().bank_gp, 0) << "only in the adventure";
    const itm_sum_t s = party_itm_sum();
    EXPECT_EQ(s.stacks, 2) << "the bag and the members only";

    EXPECT_EQ(itm_owner(&a->eqpts.eqps[0]), a);
    // Nothing was put into this backup weapon slot, yet it has an owner: the address inside the
    // member's record decides, not the content.
    EXPECT_EQ(itm_owner(&a->eqpts.bk_wpns[5]), a);
    EXPECT_EQ(itm_owner(&p.bag[0]), nullptr);
    const itm2_t copy = a->eqpts.eqps[0];
    EXPECT_EQ(itm_owner(&copy), nullptr) << "by address, not by kind";

    const struct {
        int32_t asked, id, n;
    } ammo[] = {{166, 166, 30}, {167, 167, 20}, {168, 168, 20}, {5, 166, 30}};
    // An unknown id such as 5 falls back to the 166 ammunition with its count of 30.
    for (const auto& r : ammo) {
        EXPECT_EQ(default_ammo(r.asked).id, r.id) << r.asked;
        EXPECT_EQ(default_ammo(r.asked).count(), r.n) << r.asked;
    }
    EXPECT_EQ(ammo_for_wpn(fid::itm_tpl_sling), 168);

    itm2_t mw(blade, 1);
    mw.flags = itm_f_mw;
    EXPECT_EQ(u8(enh_label(mw, 0)), "<c=#ffeeeedd>+1</c>");
    EXPECT_EQ(u8(enh_label(itm2_t(blade, 1), 0)), "");
    // Only the start and the end of the linked label are compared; what the link itself contains
    // is left open.
    EXPECT_EQ(u8(enh_label(mw, enh_lbl_link | enh_lbl_tip)).rfind("<c=#ffeeeedd t=&itm:", 0), 0u);
    EXPECT_NE(u8(enh_label(mw, enh_lbl_link | enh_lbl_tip)).find(" tp=t>+1</c>"), std::string::npos);

    // Service selections: members first (owner set), then the bag; stacks and ammunition left out.
    p.bag[1].set(blade, 1);
    // A stack of two is left out of the selection, as are the five rocks in slot 0, which leaves
    // the ring and the single blade.
    p.bag[2] = itm2_t(blade, 2);
    const std::vector<itm2_t*> list = enhanceable_itms();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0], &a->eqpts.eqps[0]);
    EXPECT_EQ(list[0]->owner, a);
    EXPECT_EQ(list[1], &p.bag[1]);
    // The selection writes owner pointers into the live items. They are cleared after use so that
    // no item keeps pointing to a member who may leave.
    clear_itm_owners(list);
    EXPECT_EQ(a->eqpts.eqps[0].owner, nullptr);
}

}  // namespace pty_inv_test
