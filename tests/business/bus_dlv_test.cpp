// Deliveries of craft orders on the bundled items: the sure masterwork bonus, the alchemist's potions
// of the two energy spells one by one, orders kept while a business does not operate, and an order
// dropped when it cannot be placed again.
#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <string>

#include "app/game_mode.h"
#include "business/bus.h"
#include "business/bus_day.h"
#include "business/bus_file.h"
#include "business/bus_settlement.h"
#include "scenes/adv_time.h"
#include "items/itm2.h"
#include "rules/fixed_ids.h"
#include "rules/hr.h"
#include "bus_fixture.h"
#include "support/bundled_item_rules.h"
#include "support/hook_census_gen.h"
#include "support/script_show_kit.h"
#include "units/party/u_pty.h"
#include "world/wld_clock.h"

namespace bus_dlv_test {

class BusDeliver : public ScriptShowKit {
protected:
    void SetUp() override
    {
        ScriptShowKit::SetUp();
        bundled_item_rules_load();
        clear_businesses();
        plyr_pty().clear();
        plyr_pty().gold = 0;
        world_kind = wk_generated;
        hr_bus_evts_intr = hr_bus_evts_auto = 0;
        bus_evts_quiet = 0;
        bus_stl_hooks().stop_msg = [this](const Str&) { ++stop_msgs; };
        // The businesses here have no followers: a specialist id is only a number.
        fol_keep_ = bus_fol_hooks();
        bus_no_followers();
    }
    void TearDown() override
    {
        bus_stl_hooks().stop_msg = nullptr;
        bus_fol_hooks() = fol_keep_;
        clear_businesses();
        plyr_pty().clear();
        world_kind = world_kind_t(adv2_), game_day = day_, hr_bus_evts_intr = intr_, hr_bus_evts_auto = auto_;
        bundled_item_rules_reset();
        ScriptShowKit::TearDown();
    }
    // A business of a type with a manager whom no list holds (skill value 0) and one order list.
    static bus_t& order(int32_t type, std::vector<int32_t> cfts, int32_t flags = 0)
    {
        bus_t& b = bus_new();
        b.t = type, b.uid = 999, b.flags = flags, b.cfts = std::move(cfts);
        return b;
    }
    static void day(int32_t d)
    {
        game_day = d;
        bus_daily();
    }
    // Items of a template in the party's bag, and those of them with a flag.
    static int32_t in_bag(int32_t id, uint32_t flag = 0)
    {
        int32_t n = 0;
        for (const itm2_t& it : plyr_pty().bag)
            if (it.id == id && (flag == 0 || (it.flags & flag)))
                n += it.count();
        return n;
    }

    int32_t stop_msgs = 0;  // settlements stopped for want of gold
    bus_fol_hooks_t fol_keep_;
    hook_state_guard_t hooks;  // the rules' and the items' bind functions fill hooks

private:
    int adv2_ = world_kind;
    int32_t day_ = game_day, intr_ = hr_bus_evts_intr, auto_ = hr_bus_evts_auto;
};

TEST_F(BusDeliver, SureMasterworkBonusAndOrdersDroppedWhenNotRepeated)
{
    const int32_t wpn = itm_list("itms_wpn").front();
    // 0 + 81 + 19 reaches 100 exactly: the bonus is sure.
    bus_t& smith = order(fid::bus_tp_weaponsmith, {wpn, 81, 0});
    // A repeated order that cannot be paid again (the party has no gold) is dropped too.
    bus_t& bowyer = order(fid::bus_tp_bowyer, {wpn, 1, 0}, bus_f_rpt);
    day(9);
    EXPECT_EQ(in_bag(wpn), 0);
    day(10);
    // 81 and the sure bonus; the bowyer's one and maybe its bonus (chance 20).
    EXPECT_GE(in_bag(wpn), 83);
    EXPECT_LE(in_bag(wpn), 84);
    EXPECT_GE(in_bag(wpn, itm_f_mw), 1);
    EXPECT_TRUE(smith.cfts.empty());
    EXPECT_TRUE(bowyer.cfts.empty());
}

TEST_F(BusDeliver, EnergyPotionsComeOneByOneWithTheOtherOrders)
{
    const int32_t wpn = itm_list("itms_wpn").front();
    order(fid::bus_tp_alchemist, {-fid::pwr_spl_elem_resist, 6, 3, wpn, 2, 0});
    day(20);
    int32_t potions = 0;
    std::set<int32_t> types;
    for (const itm2_t& it : plyr_pty().bag) {
        if (it.id != fid::itm_tpl_potion)
            continue;
        EXPECT_EQ(it.pwr, fid::pwr_spl_elem_resist);
        EXPECT_TRUE(it.sub >= 4 && it.sub <= 8) << it.sub;
        potions += it.count();
        types.insert(it.sub);
    }
    EXPECT_EQ(potions, 6);
    // Paid for like the first, the second order is delivered too.
    EXPECT_EQ(in_bag(wpn), 2);
}

TEST_F(BusDeliver, OrdersWaitWhileTheBusinessDoesNotOperate)
{
    const int32_t wpn = itm_list("itms_wpn").front();
    bus_t& stopped = order(fid::bus_tp_weaponsmith, {wpn, 1, 0}, bus_f_stp);
    bus_t& prep = order(fid::bus_tp_armourer, {wpn, 1, 0}, bus_f_rdy);
    bus_t& alone = order(fid::bus_tp_bowyer, {wpn, 1, 0});
    alone.uid = 0;
    day(30);
    EXPECT_EQ(in_bag(wpn), 0);
    EXPECT_EQ(stopped.cfts.size() + prep.cfts.size() + alone.cfts.size(), 9u);
    // The settlement of day 30 may have stopped them for want of gold: they operate again.
    stopped.flags = prep.flags = alone.flags = 0;
    alone.uid = 5;
    day(40);
    EXPECT_GE(in_bag(wpn), 3);
    EXPECT_TRUE(stopped.cfts.empty() && prep.cfts.empty() && alone.cfts.empty());
}

TEST_F(BusDeliver, SavedOnDay29AndLoadedDay30DeliversTheSame)
{
    const int32_t wpn = itm_list("itms_wpn").front();
    const auto bag_text = [] {
        std::string s = "gold " + std::to_string(plyr_pty().gold) + "\n";
        for (const auto& b : buss)
            s += "bus " + std::to_string(b->id) + " runs " + std::to_string(b->runs) + " get " +
                 std::to_string(b->get_g) + " flags " + std::to_string(b->flags) + "\n";
        for (const itm2_t& it : plyr_pty().bag)
            if (it.id != 0)
                s += std::to_string(it.id) + "x" + std::to_string(it.count()) + " f" + std::to_string(it.flags) + " m" +
                     std::to_string(it.mat) + " s" + std::to_string(it.sub) + " e" + std::to_string(it.enh) + "\n";
        return s;
    };
    const auto start = [&] {
        clear_businesses();
        plyr_pty().clear();
        plyr_pty().gold = 100000;
        order(fid::bus_tp_weaponsmith, {wpn, 3, 0});
        order(fid::bus_tp_enchanter, {wpn, 2, 1}).spcs = {4};
        order(fid::bus_tp_alchemist, {-fid::pwr_spl_elem_resist, 3, 2});
        day(29);
    };
    start();
    day(30);
    const std::string straight = bag_text();
    EXPECT_NE(straight.find(std::to_string(wpn) + "x"), std::string::npos) << straight;

    start();
    save_businesses(prog.dir());
    clear_businesses();
    load_businesses(prog.dir());
    ASSERT_EQ(buss.size(), 3u);
    day(30);
    EXPECT_EQ(bag_text(), straight);
    EXPECT_EQ(stop_msgs, 0);
}

TEST_F(BusDeliver, ProductAndOrderListsAsItems)
{
    const int32_t wpn = itm_list("itms_wpn").front();
    const std::vector<itm2_t> p = prds_items({wpn, 0, wpn, 5, 8150});
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[0].id, wpn);
    EXPECT_EQ(p[0].count(), 1);
    EXPECT_EQ(p[1].count(), 5);
    const std::vector<itm2_t> c = cfts_items({-fid::pwr_spl_elem_ward, 2, 3, wpn, 4, 1, 9, 9});
    ASSERT_EQ(c.size(), 2u);
    EXPECT_EQ(c[0].id, fid::itm_tpl_potion);
    EXPECT_EQ(c[0].pwr, fid::pwr_spl_elem_ward);
    EXPECT_EQ(c[0].count(), 2);
    EXPECT_EQ(c[0].enh, 3);
    EXPECT_EQ(c[1].id, wpn);
    EXPECT_EQ(c[1].count(), 4);
    EXPECT_EQ(c[1].enh, 1);
    EXPECT_TRUE(cfts_items({INT32_MIN, 1, 0, 0, 3, 0}).empty());
    EXPECT_TRUE(prds_items({0, 3}).empty());
}

}  // namespace bus_dlv_test
