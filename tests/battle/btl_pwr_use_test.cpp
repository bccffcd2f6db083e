// Every action of the bundled data, used in a seeded battle: a party member is given the action on
// its first turn, aims it where the battle's own targeting and preview say it suits best, and the
// order must change the battle (a unit's hit points, cell, conditions, switches, weapons, the
// turn order, the summoned, fallen, areas or field objects) in some seed. A log line is not
// enough: a miss or a resisted save logs too, and so would an effect that never applies. An action
// that changes nothing the player could see is a hook left empty or a rule never wired; the few
// that cannot be shown this way are listed below with the reason.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "base/utf.h"
#include "battle/ai/btl_action_preview.h"
#include "battle/ai/btl_ai.h"
#include "battle/field/btl_area.h"
#include "battle/field/btl_targeting.h"
#include "battle/field/btl_field_objects.h"
#include "battle/field/btl_move.h"
#include "battle/field/btl_query.h"
#include "battle/loop/btl_hooks.h"
#include "battle/loop/btl_hp.h"
#include "battle/loop/btl_state.h"
#include "battle/orders/btl_act_ctx.h"
#include "battle/orders/btl_act_run.h"
#include "battle/orders/btl_can_use.h"
#include "battle/resolve/btl_valid.h"
#include "rules/cond.h"
#include "rules/pwr.h"
#include "support/btl_sim.h"
#include "support/hook_census_gen.h"
#include "support/test_env.h"
#include "units/record/u_unit.h"
#include "units/stats/u_stat_q.h"

namespace {

// Actions that a staged use cannot show, with why; an action listed here that the staging does
// show fails the test too, so the list only ever names what is true.
const std::map<int32_t, const char*> pwr_use_excused = {
    {5, "uses a carried item, and a staged user carries none"},
    {423, "ends a stance or fury of the user's own, and a staged user holds none"},
    {424, "dismisses a lasting spell of the user's own, and a staged user has cast none"},
    {2900, "puts out a light or a darkness the user called up, and a staged user has called none"},
    {563, "its difficulty counts only levels of class 37, which no staged user has: every foe shakes it off"},
    {731, "mends a construct of the user's side, and a staged party has none"},
    {850, "an item action: it acts through the item that carries it, and a staged user carries none"},
    {851, "an item action: it acts through the item that carries it, and a staged user carries none"},
    {852, "an item action: it acts through the item that carries it, and a staged user carries none"},
    {853, "an item action: it acts through the item that carries it, and a staged user carries none"},
    {854, "an item action: it acts through the item that carries it, and a staged user carries none"},
    {855, "an item action: it acts through the item that carries it, and a staged user carries none"},
    {856, "an item action: it acts through the item that carries it, and a staged user carries none"},
    {871, "a mode the action bar switches on and off; its smite lands with the next blow, not as an order"},
    {1304, "a mode the action bar switches on and off; its damage comes with the blows, not as an order"},
};

// Order argument of an action that needs one: the other weapon set for a swap, an amount of a
// pool to heal with, the first condition of a choice, fire for an element ward.
intptr_t pwr_use_arg(int32_t id)
{
    if (id == 4)
        return -3;
    if (id == 494 || id == 495)
        return 4;
    const act_t* a = pwr_by_id(id).as_act();
    if (a != nullptr && (a->flags & pwf_arg_dmg) != 0)
        return 5;
    if (a != nullptr && (a->flags & pwf_arg_cond) != 0 && !a->conds.empty())
        return a->conds.front().id;
    return 0;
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
             std::to_string(u->eqpts.itm_at(1).id) + " bound " + std::to_string(u->btl.bound.size()) + " side " +
             std::to_string(u->btl.side) + " aura " + std::to_string(u->btl.det_aura) + " conds";
        for (const auto& [id, c] : u->conds.conds)
            s += " " + std::to_string(id) + ":" + std::to_string(c.dur) + ":" + std::to_string(c.value) + ":" +
                 std::to_string(c.pool);
        s += " effs";
        for (const u_eff_t& e : u->btl.effs)
            s += " " + std::to_string(e.id) + ":" + std::to_string(e.value) + ":" + std::to_string(e.rounds);
        s += " held by " + std::to_string(u->conds.holders.size()) + " on";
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

// Staging of a seed, in a cycle of four: the deployment as it is; both sides drawn together round
// the field's middle, so that touch and melee actions find a foe or an ally in reach; and twice
// an aftermath in close ranks (a body on the field, allies worn down, foes under a spell) against
// a fixed band of a man, two undead, a construct and a fiend, so that raising, cleansing,
// restoring, unweaving and the actions against one kind of creature find something to work on.
// The second aftermath aims a helpful action at a body before a standing ally.
bool stage_close(uint32_t seed) { return (seed - 1) % 4 != 0; }
bool stage_aftermath(uint32_t seed) { return (seed - 1) % 4 >= 2; }
bool stage_bodies_first(uint32_t seed) { return (seed - 1) % 4 == 3; }

// Close ranks: the party round the middle of the field, the foes in the free cells next to it.
void place_close(const std::vector<unit_t*>& party, const std::vector<unit_t*>& enemy)
{
    const base_tmap_t* m = btl_st().map;
    if (m == nullptr)
        return;
    int32_t off = 0;
    for (const auto* side : {&party, &enemy})
        for (unit_t* u : *side)
            u->pos = {-10 - off++, -10};  // off the field while the cells are taken
    const pt_t mid{m->width() / 2, m->height() / 2};
    for (const auto* side : {&party, &enemy})
        for (unit_t* u : *side)
            if (const pt_t c = bf_free_cell_near(mid); c.x >= 0)
                u->pos = c;
}

// Condition given for the staging: held the whole battle, from src (may be null).
void give_cond(unit_t& u, int32_t id, unit_t* src, int32_t value)
{
    cond_app_t app;
    app.set_dur(id, src, 0, dur_btl, 0, value);
    u.conds.add(app, true);
}

// Set the scene for user's use: the party hurt (a heal needs a wound to close); in an aftermath
// also a fallen foe and a fallen ally, allies worn by fatigue, drains, ability damage, poison and
// fear, and foes under a spell; the foes' attacks of opportunity spent, so that what changes is
// the use's own doing.
void set_scene(unit_t& user, uint32_t seed)
{
    btl_state_t& st = btl_st();
    const std::vector<unit_t*> standing = st.units;
    std::vector<unit_t*> allies, foes;
    for (unit_t* u : standing)
        (u->btl.side == user.btl.side ? allies : foes).push_back(u);
    for (unit_t* u : allies)
        u->hp = std::max(1, u->hp - u->drv[drv_max_hp] / 3);
    if (stage_aftermath(seed)) {
        if (foes.size() > 1) {
            u_change_hp(*foes.back(), 0, nullptr);
            foes.pop_back();
        }
        for (unit_t* u : allies) {
            if (u == &user)
                continue;
            if (u == allies.back() && allies.size() > 2) {
                u_change_hp(*u, 0, nullptr);
                continue;
            }
            for (const int32_t id : {22, 34, 40, 48, 52, 12, 13, 30})
                give_cond(*u, id, nullptr, 2);
        }
        // A blessing of the foes' own, of a spell that an unweaving can take apart.
        const int32_t bless = cond_id_of(u"bless");
        for (unit_t* u : foes) {
            give_cond(*u, bless, u, 1);
            if (cond_app_t* c = u->conds.find(bless))
                c->pwr = 707;
        }
    }
    for (unit_t* u : foes)
        u->btl.aoo_made = 1000;
}

// Staged use: the outcome of giving one action to a party member in one seeded battle.
struct staged_use_t {
    bool placed = false;    // some party member could use it and had a cell to aim it at
    bool changed = false;   // the order changed the battle picture
    std::string said;       // what the order logged, one line after the other
};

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
            // A party member that cannot use it stands and waits: only the use is watched.
            if (!u_can_use_act(u, id) || act_tgt_cells_vec(u, id).empty())
                return;
            tried = true;
            set_scene(u, seed);
            const std::vector<pt_t> cells = act_tgt_cells_vec(u, id);
            if (cells.empty()) {
                done = true;
                return;
            }
            // The preview's best score first; where it scores nothing (a heal, a removal), a cell
            // whose unit the action accepts as its target.
            btl_order_t best{id, pwr_use_arg(id), cells.front().x, cells.front().y, 0};
            std::pair<int32_t, int32_t> best_rank{-1, 0};
            for (const pt_t c : cells) {
                const btl_order_t o{id, pwr_use_arg(id), c.x, c.y, 0};
                int32_t sc = 0;
                if (!act_preview_score(u, o, sc))
                    continue;
                // A helpful action on a unit of the user's side, a hostile one on a foe.
                const act_t* act = pwr_by_id(id).as_act();
                const auto takes = [&](const unit_t* t) {
                    if (t == nullptr || act_tgt_value(o, u, *t) == TGT_NONE)
                        return false;
                    return act_relation_ok(id, u, *t) || (!act->is_hostile() && t->btl.side == u.btl.side);
                };
                const std::vector<unit_t*> fallen = fallen_at(c);
                const bool standing = takes(btl_unit_at(c));
                const bool body = std::any_of(fallen.begin(), fallen.end(), takes);
                const bool bodies_first = stage_bodies_first(seed) && !act->is_hostile();
                const int32_t kind = standing && (!bodies_first || !body) ? 2 : body ? 1 + (bodies_first ? 2 : 0) : 0;
                const std::pair<int32_t, int32_t> rank{sc > 0 ? 4 : kind, sc};
                if (rank > best_rank) {
                    best = o;
                    best_rank = rank;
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
            for (const std::string& l : lines)
                out.said += l + " | ";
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
        cfg.round_cap = 1;
        if (stage_close(seed))
            cfg.place = place_close;
        if (stage_aftermath(seed))
            cfg.mons = {1, 10, 19, 24, 28};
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
    // Seeds per action: enough for each staging to come round a few times, since a miss, a saved
    // throw, an immune target or a spell failing in armour leaves a use without effect. A listed
    // action is tried on two rounds of the stagings only, which keeps the run short.
    const uint32_t seeds = 32, seeds_excused = 8;
    std::string unplaced, idle, wrongly_excused;
    int32_t acts = 0;
    for (int32_t id = 1; id < pwr_tbl_size; ++id) {
        if (!pwr_exists(id) || !pwr_by_id(id).is_act())
            continue;
        ++acts;
        staged_use_t best;
        std::string said;
        const uint32_t bound = pwr_use_excused.count(id) != 0 ? seeds_excused : seeds;
        for (uint32_t seed = 1; seed <= bound && !best.changed; ++seed) {
            const staged_use_t u = stage(id, seed);
            best.placed = best.placed || u.placed;
            best.changed = u.changed;
            if (u.placed && said.size() < 600)
                said += "  seed " + std::to_string(seed) + ": " + u.said + "\n";
        }
        const std::string name = std::to_string(id) + " " + utf8_from_wcs(pwr_by_id(id).n.view());
        if (pwr_use_excused.count(id) != 0) {
            if (best.changed)
                wrongly_excused += name + "\n";
        } else if (!best.placed) {
            unplaced += name + "\n";
        } else if (!best.changed) {
            idle += name + "\n" + said;
        }
    }
    EXPECT_GT(acts, 0) << "the bundled data holds actions";
    EXPECT_EQ(idle, "") << "used in " << seeds << " staged battles each, these never changed the battle (what "
                        << "they logged follows each)";
    EXPECT_EQ(unplaced, "") << "no party member could aim these: place them, or list them with the reason";
    EXPECT_EQ(wrongly_excused, "") << "listed as not showable, yet the staging shows them: take them off the list";
}

}  // namespace
