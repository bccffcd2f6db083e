// Founding, specialists, orders and events under a fixed seed, run without any window: what each
// costs, pays, draws and leaves behind, as literal rows. The rows hold while the rules move between
// files; a change here is a change of what the player gets.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/game_mode.h"
#include "base/rnd.h"
#include "business/bus.h"
#include "business/bus_evt.h"
#include "business/bus_found.h"
#include "business/bus_orders.h"
#include "business/bus_specialists.h"
#include "business/bus_ui.h"
#include "bus_fixture.h"
#include "story/npcs.h"
#include "units/make/u_roster.h"
#include "units/save/u_adv_cfg.h"
#include "world/adv_state.h"
#include "world/wld_clock.h"
#include "units/party/u_pty.h"
#include "world/sites.h"
#include "world/wsite.h"

namespace bus_seeded_test {

// Checks founding, hiring, craft orders and events against literal results from a fixed starting
// state. The BusSeeded fixture saves the world's kind, day, id and seed, sets known values, seeds
// the random generator and restores the world afterwards. A site's offers start from their own
// seed and repeat on a second call, while events draw from the running generator. In the event
// test the order of the calls is therefore part of the expected result.
class BusSeeded : public BusTest {
protected:
    void SetUp() override
    {
        BusTest::SetUp();
        sites_clear();
        npc_tbl_clear();
        npcs.clear();
        bk_npcs.clear();
        bus_list_dirty = false;
        kind_keep = world_kind;
        day_keep = game_day;
        wld_keep = wld_id;
        seed_keep = adv_cfg.wld_seed;
        // The sites' own draws start from the world's id and seed and the month.
        game_day = 40;
        wld_id = 3;
        adv_cfg.wld_seed = 777;
        world_kind = wk_generated;
        ord_keep = bus_ord_hooks();
        bus_ord_hooks() = {};
        bus_ord_hooks().confirm = [](const Str&, const Str&) { return true; };
        // Founding takes the next number, so the first business committed gets id 8.
        last_bus_id = 7;
        // Seeded as the last step, so nothing done during the set-up uses up a draw.
        crt_srand(20240);
    }
    void TearDown() override
    {
        bus_ord_hooks() = ord_keep;
        world_kind = kind_keep;
        game_day = day_keep;
        wld_id = wld_keep;
        adv_cfg.wld_seed = seed_keep;
        npcs.clear();
        bk_npcs.clear();
        npc_tbl_clear();
        // The current site is dropped before the sites are cleared, so it cannot be left pointing
        // at a destroyed one.
        site_set_current(nullptr);
        sites_clear();
        bus_list_dirty = false;
        BusTest::TearDown();
    }
    // A town of a size and relation.
    static wsite_t& town(int32_t size, int32_t relation)
    {
        // The x position grows by 4 for each site already there: the first town lies at 5, the
        // second at 9. The founding test holds one town's reference while it makes another, so a
        // site must stay where it is in memory.
        wsite_t* s = site_create({5 + 4 * int32_t(sites_all().size()), 5}, 2, 0, Str(u"Town"));
        s->town_size = size;
        s->relation = relation;
        return *s;
    }
    // A professional follower of a skill and level.
    static int32_t follower(int32_t skl, int32_t lv)
    {
        const int32_t id = ++last_npc_id;
        // The id is also the index into npc_tbl, so the table has to reach it before the record is
        // written. Growing the table may move the records, so callers keep ids and not references.
        npc_tbl.resize(size_t(id) + 1);
        npc_rec_t& f = npc_tbl[size_t(id)];
        f.id = id;
        f.cls = npc_cls_prof;
        f.skl = skl;
        f.lv = lv;
        f.race = 1;
        f.seed = id * 31;
        f.name = Str(u"Fol");
        return id;
    }
    static itm2_t item(int32_t id, int32_t n)
    {
        itm2_t it;
        it.set(id, n);
        return it;
    }
    bus_ord_hooks_t ord_keep;
    world_kind_t kind_keep = wk_generated;
    int32_t day_keep = 0, wld_keep = 0;
    decltype(adv_cfg.wld_seed) seed_keep{};
};

// Types of rising capital and risk; a town of size 2 offers a seeded draw of those it can hold.
TEST_F(BusSeeded, FoundingOfferLocksCostsAndCommit)
{
    add_type(1, 1, 1, 1);
    add_type(2, 2, 2, 1);
    add_type(3, 2, 3, 2);
    add_type(4, 3, 3, 3);
    add_type(5, 1, 2, 1);
    add_type(6, 2, 1, 1);
    add_type(7, 3, 1, 1);
    add_type(8, 1, 3, 1);
    bus_db().pc_tps = {1, 2, 3, 4, 5, 6, 7, 8};
    wsite_t& small_town = town(2, 0);
    wsite_t& s = town(8, 4);
    plyr_pty().rep = 12;
    plyr_pty().gold = 50000;

    EXPECT_EQ(bus_found_offer(&small_town), (std::vector<int32_t>{5, 6, 7}));
    EXPECT_EQ(bus_found_offer(&small_town), bus_found_offer(&small_town)) << "the same offer on every visit";
    EXPECT_EQ(bus_found_offer(&s), (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8})) << "size 8 holds every type";
    // A null site is accepted and gets an offer of its own.
    EXPECT_EQ(bus_found_offer(nullptr), (std::vector<int32_t>{2, 8}));

    struct lock_row_t {
        int32_t type, rep, relation;
        // Both standings have to suffice. At rep 12, type 4 is locked with relation 4 and open
        // with 12; at relation 12, type 1 is locked with rep 4 and open with 5.
        bool locked;
    } locks[] = {
        {1, 12, 4, false}, {2, 12, 4, false}, {3, 12, 4, true}, {4, 12, 4, true},
        {4, 12, 12, false}, {1, 4, 12, true},  {1, 5, 12, false},
    };
    for (const lock_row_t& r : locks) {
        plyr_pty().rep = r.rep;
        // The last row's values, rep 5 and relation 12, stay set for the costs and the founding
        // below.
        s.relation = r.relation;
        EXPECT_EQ(bus_found_locked(r.type, &s), r.locked) << r.type << " rep " << r.rep << " rel " << r.relation;
    }

    struct cost_row_t {
        int32_t type, flags;
        int64_t cost;
    } costs[] = {{1, 0, 17000}, {1, bus_f_top, 21250}, {3, 0, 37000}, {4, bus_f_top | bus_f_part, 185000}};
    // bus_f_top adds a quarter to the cost: 17000 x 1.25 = 21250.
    for (const cost_row_t& r : costs) {
        bus_t b;
        b.t = r.type;
        b.loc = s.id;
        b.flags = r.flags;
        EXPECT_EQ(bus_found_cost(b), r.cost) << r.type << " flags " << r.flags;
    }

    auto b = std::make_unique<bus_t>();
    b->t = 3;
    b->loc = s.id;
    b->uid = mgr->id;
    b->flags = bus_f_part | bus_f_top;
    // The commit takes ownership and returns a plain pointer, or null when it refuses. The price
    // is 37000 x 1.25 = 46250, which leaves 3750 of the 50000; bus_f_part adds nothing to it.
    const bus_t* got = bus_found_commit(std::move(b));
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->id, 8);
    EXPECT_EQ(last_bus_id, 8);
    EXPECT_DOUBLE_EQ(plyr_pty().gold, 3750);
    EXPECT_EQ(buss.size(), 1u);
    EXPECT_NE(pty_pc_by_id(mgr->id), nullptr) << "a part-time manager stays";

    // Short of the gold: refused, nothing changed.
    plyr_pty().gold = 10;
    auto poor = std::make_unique<bus_t>();
    poor->t = 4;
    poor->loc = s.id;
    poor->flags = bus_f_part;
    EXPECT_EQ(bus_found_commit(std::move(poor)), nullptr);
    EXPECT_DOUBLE_EQ(plyr_pty().gold, 10);
    // A refused founding uses up no id.
    EXPECT_EQ(last_bus_id, 8);
    EXPECT_EQ(buss.size(), 1u);
}

// A small business hires the party's followers free; a medium one pays each fee (10 x the pay).
TEST_F(BusSeeded, SpecialistsFeesHiringAndTheSkillsForHire)
{
    add_type(1, 1, 1, 1, {5});
    add_type(2, 2, 2, 2, {5});
    const int32_t f1 = follower(5, 10), f2 = follower(5, 4), f3 = follower(7, 20);
    // f1 and f2 are with the party and f3 is not, so the small business takes f1 for 0 but pays
    // 500 for f3.
    bk_npcs = {f1, f2};
    bus_t& small = add_bus(1);
    bus_t& medium = add_bus(2);

    struct fee_row_t {
        const bus_t* b;
        std::vector<int32_t> employed;
        int64_t fee;
    } fees[] = {{&small, {f1}, 0}, {&small, {f3}, 500}, {&medium, {f1}, 300}, {&medium, {f1, f2, f3}, 900}};
    for (const fee_row_t& r : fees)
        EXPECT_EQ(bus_spc_fee(*r.b, r.employed), r.fee) << bus_size(*r.b) << " x" << r.employed.size();
    EXPECT_EQ(bus_spc_k(small), 1);
    EXPECT_EQ(bus_spc_k(medium), 2);

    plyr_pty().gold = 1000;
    medium.spcs = {f3};
    // Hires f1 and dismisses f3 in one call. The hire costs 300 of the 1000, nothing comes back
    // for f3, and f1 passes from bk_npcs to the business.
    ASSERT_TRUE(bus_spcs_change(medium, {f1}, {f3}));
    EXPECT_DOUBLE_EQ(plyr_pty().gold, 700);
    EXPECT_EQ(medium.spcs, (std::vector<int32_t>{f1}));
    EXPECT_EQ(medium.spc_buy, 300);
    EXPECT_EQ(bk_npcs, (std::vector<int32_t>{f2}));

    plyr_pty().gold = 5;
    // The fee is checked before anything changes, so a refusal leaves both the gold and the staff
    // as they were.
    EXPECT_FALSE(bus_spcs_change(medium, {f2}, {}));
    EXPECT_DOUBLE_EQ(plyr_pty().gold, 5);
    EXPECT_EQ(medium.spcs, (std::vector<int32_t>{f1}));

    bus_db().trade_skls = {3050, 3051, 3052, 3053, 3054, 3055};
    bus_db().life_skls = {3030, 3031, 3032, 3033};
    wsite_t& s = town(6, 0);
    // Size 6 gives seven skills here: all six trade skills in a drawn order, then one of the four
    // life skills. The row depends on the world id, seed and day set in SetUp.
    EXPECT_EQ(site_hire_skls(s), (std::vector<int32_t>{3051, 3055, 3050, 3054, 3053, 3052, 3031}));
    EXPECT_EQ(site_hire_skls(s), site_hire_skls(s)) << "the same skills all month";
}

// Orders pay 1/2 the item's value each (at least 1) and refund half the fees when cancelled.
TEST_F(BusSeeded, OrdersFeesPlacingAndCancelling)
{
    ASSERT_TRUE(run(R"(
itms[7200] = { k = "w_club", t = 1, cost = 10 }
itms[7201] = { k = "w_axe", t = 1, cost = 1 }
itms[7202] = { k = "w_maul", t = 1, cost = 37 }
itms_wpn = { 7200, 7201, 7202 }
)"));
    load_items();
    add_type(1, 1, 2, 1).cft = cft_cat_wpns;
    bus_t& b = add_bus(1);

    struct fee_row_t {
        int32_t id, count;
        int64_t fee;
    } fees[] = {{7200, 1, 5}, {7200, 4, 20}, {7201, 3, 3}, {7202, 2, 36}};
    // Halving rounds down for each unit before the count is applied: 37 / 2 = 18, so two mauls
    // cost 36 and not 37.
    for (const fee_row_t& r : fees)
        EXPECT_EQ(bus_craft_fee(item(r.id, 1), r.count), r.fee) << r.id << " x" << r.count;

    plyr_pty().gold = 100;
    // Paying and recording are separate steps, and an order needs both. The fees are 36 + 3 + 18 =
    // 57, which leaves 43, and the last maul joins the first entry instead of making a third.
    for (const itm2_t& it : {item(7202, 2), item(7201, 3), item(7202, 1)}) {
        ASSERT_TRUE(bus_place_order(b, it, false));
        bus_add_order(b, it);
    }
    EXPECT_DOUBLE_EQ(plyr_pty().gold, 43);
    EXPECT_EQ(b.cfts, (std::vector<int32_t>{7202, 3, 0, 7201, 3, 0}));
    EXPECT_FALSE(bus_place_order(b, item(7202, 10), false)) << "180 for 43";
    EXPECT_DOUBLE_EQ(plyr_pty().gold, 43);

    // Half of 54 and the least refund of 1 for the axes' 3.
    EXPECT_EQ(bus_cancel_refund(b), 28);
    // The confirmation set in SetUp agrees, so the refund is paid: 43 + 28 = 71.
    bus_cancel_order(b);
    EXPECT_TRUE(b.cfts.empty());
    EXPECT_DOUBLE_EQ(plyr_pty().gold, 71);
}

// An automatic event with its gold effects, a paid-off choice and an attack, all from seed 20240.
TEST_F(BusSeeded, EventsGoldRecordsAndOutcomes)
{
    add_type(1, 1, 2, 1);
    bus_t& b = add_bus(1);
    plyr_pty().gold = 5000;

    bus_evt_t& fire = add_evt(1, -3, 3);
    fire.rpr = 20;
    fire.loss = 10;
    // This event offers no choices and takes effect at once. Its 20 and 10 together cost 145, the
    // amount bus_evt_gold gives for 30 at the end of the test.
    bus_evt_start(b, 1);
    EXPECT_DOUBLE_EQ(plyr_pty().gold, 4855);
    // The automatic cost leaves the purse without being booked in get_g, while the paid choice
    // further down is booked there as -145.
    EXPECT_EQ(b.get_g, 0);
    ASSERT_EQ(b.evts.size(), 1u);
    EXPECT_EQ(b.evts[0].id, 1);
    // Drawn from the generator seeded in SetUp and kept in the record, so an extra draw before
    // this point would change it.
    EXPECT_EQ(b.evts[0].seed, 597);
    EXPECT_EQ(b.evts[0].dur, 3);
    EXPECT_EQ(b.evts[0].mod, -3);

    bus_evt_t& gang = add_evt(2, -2, 2, 0, {bus_act_none, bus_act_pay, bus_act_pay_inc});
    gang.loss = 40;
    int32_t pick = 1;
    std::vector<std::string> opts;
    // The answer is an index into the offered choices, which follow the event's action list: 1 is
    // bus_act_pay and 2 is bus_act_pay_inc. pick is captured by reference, so assigning it later
    // changes the next answer.
    bus_evt_hooks().choose = [&](const Str&, const Str&, const std::vector<Str>& o, const Str&) {
        opts.clear();
        for (const Str& x : o)
            opts.push_back(utf8_from_wcs(x.view()));
        return pick;
    };
    const double gold_before = plyr_pty().gold;
    bus_evt_start(b, 2);
    EXPECT_EQ(opts.size(), 3u);
    EXPECT_DOUBLE_EQ(gold_before - plyr_pty().gold, 145) << "the pay option's cost";
    EXPECT_EQ(b.get_g, -145);
    EXPECT_EQ(b.evts.size(), 1u) << "paid off: averted, not kept";

    pick = 2;
    bus_evt_start(b, 2);
    EXPECT_EQ(b.ras, 10);

    bus_evt_t& raid = add_evt(3, -4, 2);
    raid.atk = 1;
    raid.loss = 30;
    const double raid_before = plyr_pty().gold;
    bus_evt_start(b, 3);
    EXPECT_DOUBLE_EQ(raid_before - plyr_pty().gold, 145);
    EXPECT_EQ(b.evts.size(), 2u);

    EXPECT_EQ(bus_evt_gold(b, 100), 505);
    EXPECT_EQ(bus_evt_gold(b, 30), 145);
    // Compares the generator's state after the whole test, which catches an added or missing draw
    // even where no figure above shows it.
    EXPECT_EQ(crt_state(), 4013092466u);
}

}  // namespace bus_seeded_test
