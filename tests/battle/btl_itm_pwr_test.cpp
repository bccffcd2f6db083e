// Potions of the bundled data drunk in seeded battles through the item order as the action bar
// issues it (the drinker's own cell, no target asked for): each must work on its drinker, take one
// piece and pay the turn's action; an item whose power only names the spell it casts must work as
// that spell.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/utf.h"
#include "battle/ai/btl_ai.h"
#include "battle/loop/btl_hooks.h"
#include "battle/loop/btl_state.h"
#include "battle/orders/btl_act_run.h"
#include "battle/orders/btl_itm_use.h"
#include "battle/resolve/btl_valid.h"
#include "items/ipot.h"
#include "items/itm2.h"
#include "rules/cond.h"
#include "rules/pwr.h"
#include "support/btl_sim.h"
#include "support/hook_census_gen.h"
#include "support/test_env.h"
#include "units/party/u_pty.h"
#include "units/party/u_pty_load.h"
#include "units/record/u_unit.h"
#include "units/stats/u_stat_q.h"

namespace {

// A drink: what one use of the item order did.
struct drink_t {
    bool placed = false;     // a party member had a turn and drank
    bool used = false;       // the order said the action was used
    std::string who;         // the drinker's name
    std::string before;      // the drinker's state before the drink
    std::string after;       // and after
    int32_t left = -1;       // pieces left of the two carried
    int32_t act_before = -1; // the drinker's action level before
    int32_t act_after = -1;  // and after
    std::string said;        // what the order logged
};

// Unit state: hit points, conditions and flags, as one text.
std::string unit_state(const unit_t& u)
{
    std::string s = "hp " + std::to_string(u.hp) + "+" + std::to_string(u.tmp_hp) + " flags " + std::to_string(u.flags) +
                    " conds";
    for (const auto& [id, c] : u.conds.conds)
        s += " " + std::to_string(id) + ":" + std::to_string(c.dur) + ":" + std::to_string(c.value);
    return s;
}

// Condition held for the staging the whole battle.
void give_cond(unit_t& u, int32_t id)
{
    cond_app_t app;
    app.set_dur(id, nullptr, 0, dur_btl, 0, 2);
    u.conds.add(app, true);
}

class BtlItmPwr : public ::testing::Test {
protected:
    void SetUp() override
    {
        data_ = std::make_unique<btl_sim_data_t>(test_env::bundled_program_dir());
        ASSERT_TRUE(data_->ok());
        kept_ = plyr_pty().bag[slot_];
        // The staged party is not the player's party: its members drink from the bag all the same.
        valid_hooks().bag_has_power_itm = [](const unit_t&) { return bag_has_power_itm(); };
    }
    void TearDown() override
    {
        plyr_pty().bag[slot_] = kept_;
        data_.reset();
    }

    // Drink: the first party member to act drinks one of two potions of the power from the bag,
    // whole or hurt by a third and bleeding and poisoned, through the order the action bar gives.
    // A strength given (not -1) replaces the one the power's own rule gives.
    drink_t drink(int32_t pwr, bool hurt, uint32_t seed, int32_t enh = -1)
    {
        drink_t out;
        btl_hooks_t& h = btl_hooks();
        const auto plan = h.ai_take_turn ? h.ai_take_turn : std::function<void(unit_t&)>(ai_take_turn);
        const auto run = h.btl_run_order ? h.btl_run_order
                                         : std::function<bool(unit_t&, const btl_order_t&)>(btl_run_order);
        const auto plan_keep = h.ai_take_turn;
        const auto run_keep = h.btl_run_order;
        const auto quit = h.quit_requested;
        bool tried = false, done = false, watching = false;
        std::vector<std::string> lines;
        h.ai_take_turn = [&](unit_t& u) {
            if (tried || u.btl.side != 0) {
                plan(u);
                return;
            }
            tried = true;
            if (hurt) {
                u.hp = std::max(1, u.hp - u.drv[drv_max_hp] / 3);
                give_cond(u, cond_id_of(u"bleeding"));
                give_cond(u, cond_id_of(u"poison"));
            }
            itm2_t& it = plyr_pty().bag[slot_];
            itm_set_pwr_item(it, pwr, 5, 2, 4);
            if (enh >= 0)
                it.enh = enh;
            u.btl.orders.push_back(btl_order_t{5, bag_itm_ref(int32_t(slot_)), u.pos.x, u.pos.y, 0});
        };
        h.btl_run_order = [&](unit_t& u, const btl_order_t& o) {
            if (!tried || done || o.id != 5 || u.btl.side != 0)
                return run(u, o);
            out.placed = true;
            out.who = utf8_from_wcs(u.name.view());
            out.before = unit_state(u);
            out.act_before = u.btl.act_lv;
            watching = true;
            out.used = run(u, o);
            watching = false;
            done = true;
            out.after = unit_state(u);
            out.act_after = u.btl.act_lv;
            out.left = plyr_pty().bag[slot_].count();
            for (const std::string& l : lines)
                out.said += l + " | ";
            return out.used;
        };
        h.quit_requested = [&] { return done || (quit && quit()); };
        btl_sim_watch_t watch;
        watch.log = [&](const std::string& l) {
            if (watching)
                lines.push_back(l);
        };
        btl_sim_cfg_t cfg;
        cfg.seed = seed;
        cfg.lv = 5;
        cfg.n = 4;
        cfg.round_cap = 1;
        btl_sim_run(cfg, watch);
        h.ai_take_turn = plan_keep;
        h.btl_run_order = run_keep;
        h.quit_requested = quit;
        return out;
    }

    hook_state_guard_t hooks_;              // every hook, put back afterwards
    std::unique_ptr<btl_sim_data_t> data_;  // the bundled data
    size_t slot_ = 7;                       // the bag slot the potions go to
    itm2_t kept_;                           // what that slot held
};

// Every potion the shops and the loot make, drunk by a hurt, bleeding and poisoned party member:
// it works on the drinker, one of the two pieces goes and the action is paid.
TEST_F(BtlItmPwr, EveryBundledPotionWorksOnItsDrinker)
{
    const std::vector<int32_t>& pwrs = potion_grp_pwrs(1);
    ASSERT_FALSE(pwrs.empty()) << "the bundled data lists potions";
    std::set<int32_t> seen;
    for (int32_t pwr : pwrs) {
        if (!seen.insert(pwr).second)
            continue;
        const std::string name = std::to_string(pwr) + " " + utf8_from_wcs(pwr_by_id(pwr).n.view());
        SCOPED_TRACE(name);
        const drink_t d = drink(pwr, true, 3);
        ASSERT_TRUE(d.placed);
        EXPECT_TRUE(d.used);
        EXPECT_NE(d.after, d.before) << "it changed nothing on " << d.who << "; the log said: " << d.said;
        EXPECT_EQ(d.said.find("Not a valid target"), std::string::npos) << d.said;
        EXPECT_EQ(d.left, 1);
        EXPECT_LT(d.act_after, d.act_before);
    }
}

// A healing potion drunk at full health, as a player may on the first turn, still reaches its
// drinker (nothing to close, but no refusal of the target), and the piece goes.
TEST_F(BtlItmPwr, HealingPotionAtFullHealthReachesItsDrinker)
{
    const drink_t d = drink(126, false, 3);
    ASSERT_TRUE(d.placed);
    EXPECT_TRUE(d.used);
    EXPECT_NE(d.said.find(": " + d.who + ": "), std::string::npos) << d.said;
    EXPECT_EQ(d.said.find("Not a valid target"), std::string::npos) << d.said;
    EXPECT_EQ(d.left, 1);
}

// An item whose power only names the spell it casts (a draught, a tonic, a charm) works as that
// spell does: the same drink in the same battle, at the same strength, leaves the drinker as a
// potion of the spell would.
TEST_F(BtlItmPwr, AnItemActionWorksAsTheSpellItCasts)
{
    int32_t checked = 0;
    for (int32_t pwr = 1; pwr < pwr_tbl_size; ++pwr) {
        if (!pwr_exists(pwr))
            continue;
        const act_t* a = pwr_by_id(pwr).as_act();
        if (a == nullptr || a->spl() == 0 || !pwr_by_id(a->spl()).is_act())
            continue;
        SCOPED_TRACE(std::to_string(pwr) + " " + utf8_from_wcs(a->n.view()) + " casting " + std::to_string(a->spl()));
        ++checked;
        const drink_t item = drink(pwr, true, 5, pwr_item_strength(a->spl(), 5));
        const drink_t spell = drink(a->spl(), true, 5);
        ASSERT_TRUE(item.placed && spell.placed);
        EXPECT_EQ(item.after, spell.after) << "item: " << item.said << "\nspell: " << spell.said;
        EXPECT_EQ(item.left, 1);
    }
    EXPECT_GT(checked, 0) << "the bundled data holds item actions";
}

}  // namespace
