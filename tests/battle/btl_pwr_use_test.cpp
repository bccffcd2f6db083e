// Every action of the bundled data, used in a seeded battle: a party member is given the action on
// its first turn, aims it where the battle's own targeting and preview say it suits best, and the
// order must change the battle (a unit's hit points, cell, conditions, switches, weapons, the
// turn order, the summoned, fallen, areas or field objects) or at least log more than its own
// use. An action that does nothing the player could see is a hook left empty or a rule never
// wired; the few that cannot be shown this way are listed below with the reason.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "base/utf.h"
#include "battle/ai/btl_action_preview.h"
#include "battle/ai/btl_ai.h"
#include "battle/field/btl_area.h"
#include "battle/field/btl_targeting.h"
#include "battle/field/btl_field_objects.h"
#include "battle/loop/btl_hooks.h"
#include "battle/loop/btl_state.h"
#include "battle/orders/btl_act_ctx.h"
#include "battle/orders/btl_act_run.h"
#include "battle/orders/btl_can_use.h"
#include "rules/pwr.h"
#include "support/btl_sim.h"
#include "support/hook_census_gen.h"
#include "support/test_env.h"
#include "units/record/u_unit.h"

namespace {

// Actions that a staged use cannot show, with why; an action listed here that the staging does
// show fails the test too, so the list only ever names what is true.
const std::map<int32_t, const char*> pwr_use_excused = {
    {5, "uses a carried item: what shows is the item's power, and the item powers are staged here as actions"},
    {423, "ends a stance or fury of the user's own, and a staged user holds none"},
    {424, "dismisses a lasting spell of the user's own, and a staged user has cast none"},
};

// Order argument of an action that needs one: the other weapon set for a swap.
intptr_t pwr_use_arg(int32_t id)
{
    return id == 4 ? -3 : 0;
}

// Battle picture: everything of the running battle an order may change, as one text; the actor's
// own spending (action points, uses, cooldowns) is left out, since every use makes it.
std::string btl_picture()
{
    std::string s;
    const btl_state_t& st = btl_st();
    std::set<const unit_t*> seen;
    const auto unit_line = [&](const unit_t* u) {
        if (u == nullptr || !seen.insert(u).second)
            return;
        s += utf8_from_wcs(u->name.view()) + " hp " + std::to_string(u->hp) + "+" + std::to_string(u->tmp_hp) + " at " +
             std::to_string(u->pos.x) + "," + std::to_string(u->pos.y) + " flags " + std::to_string(u->flags) +
             " set " + std::to_string(u->eqpts.cur_set()) + " hands " + std::to_string(u->eqpts.itm_at(0).id) + "," +
             std::to_string(u->eqpts.itm_at(1).id) + " bound " + std::to_string(u->btl.bound.size()) + " conds";
        for (const auto& [id, c] : u->conds.conds)
            s += " " + std::to_string(id) + ":" + std::to_string(c.dur) + ":" + std::to_string(c.value);
        s += " on";
        for (const auto& [id, e] : u->pwrs.ents)
            if ((e->flags & pef_on) != 0)
                s += " " + std::to_string(id);
        s += "\n";
    };
    s += "order";
    for (const unit_t* u : st.units)
        s += " " + utf8_from_wcs(u->name.view());
    s += "\n";
    for (const auto* list : {&st.units, &st.init_order, &st.fallen})
        for (const unit_t* u : *list)
            unit_line(u);
    for (const auto& u : st.summons)
        unit_line(u.get());
    s += "summons " + std::to_string(st.summons.size()) + " fallen " + std::to_string(st.fallen.size()) + " areas " +
         std::to_string(areas().size()) + " objects " + std::to_string(bf_objs().size()) + "\n";
    return s;
}

// Staged use: the outcome of giving one action to a party member in one seeded battle.
struct staged_use_t {
    bool placed = false;    // some party member could use it and had a cell to aim it at
    bool changed = false;   // the order changed the battle picture
    bool logged = false;    // the order logged more than its own use
};

// Log beyond use: the lines an order logged say more than the user, the action and ": ".
bool log_beyond_use(const std::vector<std::string>& lines, const std::string& name)
{
    std::string all;
    for (const std::string& l : lines)
        all += l + "\n";
    const size_t at = name.empty() ? std::string::npos : all.find(name);
    std::string rest = at == std::string::npos ? all : all.substr(at + name.size());
    for (const char c : rest)
        if (c != ':' && c != ' ' && c != '.' && c != '\n' && c != '!')
            return true;
    return false;
}

class BtlPwrUse : public ::testing::Test {
protected:
    void SetUp() override
    {
        data_ = std::make_unique<btl_sim_data_t>(test_env::bundled_program_dir());
        ASSERT_TRUE(data_->ok());
    }
    void TearDown() override { data_.reset(); }

    // Stage: one seeded battle in which the first party member that can use the action does so
    // on its first turn; the battle stops after that order.
    staged_use_t stage(int32_t id, uint32_t seed)
    {
        staged_use_t out;
        btl_hooks_t& h = btl_hooks();
        // The planner and the order entry that nothing else replaced.
        const auto plan = h.ai_take_turn ? h.ai_take_turn : std::function<void(unit_t&)>(ai_take_turn);
        const auto run = h.btl_run_order ? h.btl_run_order
                                         : std::function<bool(unit_t&, const btl_order_t&)>(btl_run_order);
        const auto plan_keep = h.ai_take_turn;
        const auto run_keep = h.btl_run_order;
        const auto quit = h.quit_requested;
        bool tried = false, done = false;
        std::vector<std::string> lines;
        bool watching = false;
        h.ai_take_turn = [&](unit_t& u) {
            if (tried || u.btl.side != 0) {
                plan(u);
                return;
            }
            if (!u.pwrs.has(id)) {
                u.pwrs.add(id, true);
                u.recalc();
            }
            const std::vector<pt_t> cells = act_tgt_cells_vec(u, id);
            if (!u_can_use_act(u, id) || cells.empty()) {
                plan(u);
                return;
            }
            tried = true;
            btl_order_t best{id, pwr_use_arg(id), cells.front().x, cells.front().y, 0};
            int32_t best_score = 0;
            bool scored = false;
            for (const pt_t c : cells) {
                const btl_order_t o{id, pwr_use_arg(id), c.x, c.y, 0};
                int32_t sc = 0;
                if (act_preview_score(u, o, sc) && (!scored || sc > best_score)) {
                    best = o;
                    best_score = sc;
                    scored = true;
                }
            }
            u.btl.orders.push_back(best);
        };
        h.btl_run_order = [&](unit_t& u, const btl_order_t& o) {
            if (!tried || done || o.id != id || u.btl.side != 0)
                return run(u, o);
            const std::string before = btl_picture();
            lines.clear();
            watching = true;
            const bool ok = run(u, o);
            watching = false;
            done = true;
            out.placed = true;
            out.changed = btl_picture() != before;

            out.logged = ok && log_beyond_use(lines, utf8_from_wcs(pwr_by_id(id).n.view()));
            return ok;
        };
        h.quit_requested = [&] { return done || (quit && quit()); };
        btl_sim_watch_t watch;
        watch.log = [&](const std::string& l) {
            if (watching)
                lines.push_back(l);
        };
        btl_sim_cfg_t cfg;
        cfg.seed = seed;
        cfg.lv = 10;
        cfg.n = 4;
        cfg.round_cap = 2;
        btl_sim_run(cfg, watch);
        h.ai_take_turn = plan_keep;
        h.btl_run_order = run_keep;
        h.quit_requested = quit;
        return out;
    }

    hook_state_guard_t hooks_;              // every hook, put back afterwards
    std::unique_ptr<btl_sim_data_t> data_;  // the bundled data
};

TEST_F(BtlPwrUse, EveryBundledActionChangesTheBattleItIsUsedIn)
{
    std::string unplaced, idle, wrongly_excused;
    int32_t acts = 0;
    for (int32_t id = 1; id < pwr_tbl_size; ++id) {
        if (!pwr_exists(id) || !pwr_by_id(id).is_act())
            continue;
        ++acts;
        staged_use_t best;
        // A seed's draws may leave the only user able to aim it failing its spell in armour.
        for (uint32_t seed = 1; seed <= 8 && !(best.changed || best.logged); ++seed) {
            const staged_use_t u = stage(id, seed);
            best.placed = best.placed || u.placed;
            best.changed = best.changed || u.changed;
            best.logged = best.logged || u.logged;
        }
        const std::string name = std::to_string(id) + " " + utf8_from_wcs(pwr_by_id(id).n.view());
        const bool shown = best.changed || best.logged;
        if (pwr_use_excused.count(id) != 0) {
            if (shown)
                wrongly_excused += name + "\n";
        } else if (!best.placed) {
            unplaced += name + "\n";
        } else if (!shown) {
            idle += name + "\n";
        }
    }
    EXPECT_GT(acts, 0) << "the bundled data holds actions";
    EXPECT_EQ(idle, "") << "used in a battle, these changed nothing and logged nothing beyond their use";
    EXPECT_EQ(unplaced, "") << "no party member could aim these: place them, or list them with the reason";
    EXPECT_EQ(wrongly_excused, "") << "listed as not showable, yet the staging shows them: take them off the list";
}

}  // namespace
