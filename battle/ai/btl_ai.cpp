#include "battle/ai/btl_ai.h"

#include <algorithm>
#include <array>
#include <limits>
#include <memory>

#include "base/int_arr.h"
#include "base/num.h"
#include "base/rnd.h"
#include "battle/ai/btl_action_preview.h"
#include "battle/orders/btl_special_powers.h"
#include "battle/orders/btl_opportunity_atks.h"
#include "battle/orders/btl_simple.h"
#include "battle/orders/btl_can_use.h"
#include "battle/field/btl_light.h"
#include "battle/field/btl_move.h"
#include "battle/field/btl_query.h"
#include "battle/resolve/btl_roll.h"
#include "battle/resolve/btl_valid.h"
#include "battle/loop/btl_state.h"
#include "battle/field/btl_targeting.h"
#include "battle/field/btl_vis.h"
#include "battle/field/btl_walk.h"
#include "base/lua_sc.h"
#include "rules/cond.h"
#include "rules/ex_info.h"
#include "rules/fixed_ids.h"
#include "rules/pwr.h"
#include "rules/rec_ptrs.h"
#include "rules/vocab.h"
#include "units/stats/u_calc_atk.h"
#include "units/save/u_battle_difficulty.h"
#include "units/record/u_eqpts.h"
#include "units/stats/u_stat_q.h"

namespace btl_ai {

// Order ids the planner queues itself.
constexpr int32_t ord_move = fid::pwr_ord_move;        // move (the gate of "may move")
constexpr int32_t ord_swap = fid::pwr_ord_swap_wpns;   // swap the weapon set
constexpr int32_t ord_stand = fid::pwr_act_stand_up;   // stand up
constexpr int32_t ord_wake = fid::pwr_act_wake_ally;   // wake a sleeping ally
constexpr int32_t ord_end = fid::pwr_ord_end_turn;     // end the turn
constexpr int32_t swap_in_use = -3;   // swap argument: to the set in use

// Fixed id sets of the planner.
constexpr std::array<int32_t, 5> help_ids = {fid::pwr_spl_mend, fid::pwr_help_163, fid::pwr_help_581,
                                             fid::pwr_help_583, fid::pwr_help_322};
constexpr std::array<int32_t, 2> place_ids = {fid::pwr_summon_one, fid::pwr_summon_two};
constexpr std::array<int32_t, 1> area_ids = {fid::pwr_act_animate_dead};
constexpr std::array<int32_t, 3> never_ids = {fid::pwr_act_rapid_shot, fid::pwr_teleport_2467, fid::pwr_act_turn_ud};

// Evaluation kinds.
constexpr int32_t k_gen = 0;
constexpr int32_t k_help = 1;
constexpr int32_t k_place = 2;
constexpr int32_t k_area = 3;

// In: the id is one of the set.
template <size_t N>
bool in(const std::array<int32_t, N>& a, int32_t id)
{
    return std::find(a.begin(), a.end(), id) != a.end();
}

// Squared distance of two cells.
int64_t d2(pt_t a, pt_t b)
{
    const int64_t dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy;
}

// An order of the id aimed at the cell.
btl_order_t at(int32_t id, pt_t p)
{
    return btl_order_t{id, 0, p.x, p.y, 0};
}

// End turn: the order that ends the unit's turn where it stands.
void end_turn(unit_t& u)
{
    u.btl.orders.push_back(at(ord_end, u.pos));
}

// Pays: the unit could pay for the order now; its turn state is as before afterwards.
bool pays(unit_t& u, const btl_order_t& o)
{
    const u_turn_state_t st = u_turn_state_save(u);
    const bool ok = u_pay_act(u, o.id, o.flags);
    u_turn_state_restore(u, st);
    return ok;
}

// May move: the move action is usable and a move (or at least a shift) can still be paid; a
// queued move the unit cannot pay would walk for nothing, again and again.
bool may_move(unit_t& u)
{
    return u_can_use_act(u, ord_move) &&
           (pays(u, btl_order_t{ord_move, 0, 0, 0, 0}) || pays(u, btl_order_t{ord_move, 0, 0, 0, ord_shift}));
}

// Sees fully: the unit sees the other's cell in full light.
bool sees_fully(const unit_t& u, const unit_t& o)
{
    if (!btl_lit_on())
        return true;
    const lit_u_t* lu = btl_lit_u(u);
    return lu != nullptr && u_sees_cell(*lu, o.pos) && bf_light_vis(btl_lit(), o.pos, *lu) == lit_bright;
}

std::unique_ptr<std::array<ex_info_t, 4>> types;  // the level records, built on first use
bool types_texts = false;                          // their texts were read


// Plans under construction: the move order and the action order (id 0: none).
struct plan_t {
    btl_order_t move;  // move order
    btl_order_t act;   // action order
};

// Planner record: one per planned turn.
struct ai_plan_t {
    unit_t* unit = nullptr;          // the unit being planned (not owned)
    bool melee = false;              // melee type
    int32_t level_bits = 2;          // 2, 4 or 8
    std::vector<int32_t> acts;       // action ids of the turn
    u_turn_state_t saved;            // turn state when planning began
    int32_t w = 0;                   // grid width
    int32_t h = 0;                   // grid height
    std::vector<ai_cell_t> grid;     // one record per battle map cell, row-major
    plan_t plan;                     // plan under construction
    int32_t best_score = ai_c::none; // raw score of the best plan (none: no plan yet)
    int32_t best_adj = 0;            // adjusted score of the best plan
    ai_cell_t best_cell;             // the cell record the best plan acts from
    plan_t best_plan;                // the best plan's orders
    int32_t start_danger = ai_c::none;  // danger of leaving the starting cell, once computed

    ai_cell_t& cell(pt_t p) { return grid[size_t(p.y) * size_t(w) + size_t(p.x)]; }
    bool on_grid(pt_t p) const { return p.x >= 0 && p.y >= 0 && p.x < w && p.y < h; }
};

// Take: the plan under construction with the action order becomes the best.
void take(ai_plan_t& P, const btl_order_t& o, int32_t score, int32_t adj, const ai_cell_t& r)
{
    P.best_score = score;
    P.best_adj = adj;
    P.best_cell = r;
    P.best_plan = P.plan;
    P.best_plan.act = o;
}

// Consider: a plan of raw score s from a cell; the first plan found keeps its place on a tie
// unless the unit weighs positions.
void consider(ai_plan_t& P, const btl_order_t& o, int64_t s, const ai_cell_t& r, int32_t aoo)
{
    const int32_t adj = clamp32(s - r.danger - aoo);
    if (P.best_score == ai_c::none) {
        if (s > 0)
            take(P, o, clamp32(s), adj, r);
        return;
    }
    if (adj > P.best_adj || (adj == P.best_adj && (P.level_bits & 0xC) != 0 && r.pos_value > P.best_cell.pos_value))
        take(P, o, clamp32(s), adj, r);
}

// Evaluate one action id from the unit's (virtual) cell.
void eval_id(ai_plan_t& P, int32_t id, int32_t kind, ai_cell_t& r, int32_t& aoo_cache)
{
    unit_t& u = *P.unit;
    ai_scratch_t& S = ai_scratch();
    const act_t* a = pwr_by_id(id).as_act();
    if (a == nullptr || u.btl.act_lv < act_cost(u, *a))
        return;
    int32_t aoo = 0;
    if (act_provokes(u, id)) {
        if (aoo_cache == ai_c::none)
            aoo_cache = ai_aoo_danger(u);
        aoo = aoo_cache;
    }
    if (kind == k_place) {
        act_tgt_cells(u, id, S.tgt_cells, cf::free);
        if (S.tgt_cells.empty())
            return;
        pt_t best = S.tgt_cells.front();
        int64_t bv = ai_cell_value(best, true);
        for (pt_t p : S.tgt_cells) {
            const int64_t v = ai_cell_value(p, true);
            if (v > bv) {
                bv = v;
                best = p;
            }
        }
        const int32_t adj = clamp32(int64_t(100) - r.danger - aoo);
        if (P.best_score == ai_c::none || adj > P.best_adj ||
            (adj == P.best_adj && (P.level_bits & 0xC) != 0 && r.pos_value > P.best_cell.pos_value))
            take(P, at(id, best), 100, adj, r);
        return;
    }
    if (kind == k_area) {
        act_tgt_cells(u, id, S.tgt_cells, 0);
        // The action may be used on the fallen unit: the special rules give it a value.
        const auto ok = [&u, id](const unit_t& f) {
            int32_t v = TGT_NONE;
            spec_fallen_value(id, u, f, v);
            return v != TGT_NONE;
        };
        int32_t best_n = 0;
        pt_t best{-1, -1};
        std::vector<pt_t> cells;
        for (pt_t t : S.tgt_cells) {
            int32_t n = 0;
            if (act_area_cells(u, id, t, cells))
                for (pt_t c : cells)
                    for (unit_t* f : fallen_at(c))
                        if (ok(*f))
                            ++n;
            if (n > best_n) {
                best_n = n;
                best = t;
            }
        }
        if (best_n > 0)
            consider(P, at(id, best), int64_t(best_n) * 100, r, aoo);
        return;
    }
    const uint32_t rel = ai_tgt_relation(*a);
    const int32_t rng = a->u_rng(&u, false);
    if (btl_units_find(u, rel | btl_rel::first_only | btl_rel::within, nullptr, rng, 1) == 0)
        return;
    if (!act_tgt_cells(u, id, S.tgt_cells, cf::unit))
        return;
    // The scorer may aim other cells: the list is ours to walk.
    const std::vector<pt_t> cells = S.tgt_cells;
    for (pt_t t : cells) {
        btl_order_t o = at(id, t);
        const double s = ai_act_score(u, o, *a, kind);
        if (s > 0)
            consider(P, o, std::min<int64_t>(int64_t(std::min(s, 9.0e18)), std::numeric_limits<int32_t>::max()), r,
                     aoo);
    }
}

// Evaluate a list of ids from every cell of a list; true when it queued orders.
bool eval_cells(ai_plan_t& P, const std::vector<pt_t>& cells, const std::vector<int32_t>& ids, int32_t kind)
{
    unit_t& u = *P.unit;
    const pt_t start = P.saved.cell;
    for (pt_t c : cells) {
        if (!P.on_grid(c))
            continue;
        P.plan = plan_t{};
        ai_cell_t& r = P.cell(c);
        r.danger = 0;
        if (c != start) {
            P.plan.move = btl_move_order(u, c, 0);
            if (!pays(u, P.plan.move))
                continue;
            if ((P.plan.move.flags & ord_shift) == 0) {
                if (P.start_danger == ai_c::none)
                    P.start_danger = ai_aoo_danger(u);
                r.danger = P.start_danger;
            }
            u_move_quiet(u, c);
        }
        r.pos_value = ai_cell_value(c, P.melee);
        int32_t aoo_cache = ai_c::none;
        for (int32_t id : ids)
            eval_id(P, id, kind, r, aoo_cache);
        u_turn_state_restore(u, P.saved);
    }
    if (P.best_plan.move.id != 0)
        u.btl.orders.push_back(P.best_plan.move);
    if (P.best_plan.act.id != 0)
        u.btl.orders.push_back(P.best_plan.act);
    return !u.btl.orders.empty();
}

// Help step: the first hurt unit of the unit's side is helped from every reachable cell.
bool help_step(ai_plan_t& P)
{
    ai_scratch_t& S = ai_scratch();
    if (S.help.empty())
        return false;
    const unit_t& u = *P.unit;
    for (const unit_t* o : btl_st().units)
        if (o != nullptr && o->btl.side == u.btl.side && ai_hurt_value(*o) >= ai_c::hurt_help)
            return eval_cells(P, S.reach, S.help, k_help);
    return false;
}

// Attack step: the general list from the cells that keep or gain the range to the nearest hostile.
bool attack_step(ai_plan_t& P)
{
    ai_scratch_t& S = ai_scratch();
    const unit_t& u = *P.unit;
    const unit_t& n = *S.nearest;
    if (!btl_ai::sees_fully(u, n) && (u.conds.flags & ai_c::cfl_blind) == 0)
        return false;
    const int64_t D = d2(u.pos, n.pos);
    const int64_t R = S.max_rng;  // compared unsquared
    S.reach_f.clear();
    for (pt_t c : S.reach) {
        const int64_t dc = d2(c, n.pos);
        bool keep = d2(u.pos, c) <= 1;
        if (!keep) {
            if (P.melee)
                keep = dc <= D;
            else
                keep = D > R || (dc >= D && dc <= R);
        }
        if (keep)
            S.reach_f.push_back(c);
    }
    return eval_cells(P, S.reach_f, S.gen, k_gen);
}

// Highest current ability score.
int32_t top_abi(const unit_t& u)
{
    int32_t m = u.drv[drv_abi];
    for (int32_t i = 1; i < 6; ++i)
        m = std::max(m, u.drv[size_t(drv_abi + i)]);
    return m;
}

// Assist step: wake a sleeping ally next to a reachable cell.
bool assist_step(ai_plan_t& P, bool stronger_only)
{
    if (P.level_bits == 0x2)
        return false;
    unit_t& u = *P.unit;
    std::vector<unit_t*> allies;
    btl_units_find(u, btl_rel::has_cond | btl_rel::same_side, &allies, fid::cond_sleep,
                   std::numeric_limits<int32_t>::max());
    // A stable order: replays match on every standard library.
    std::stable_sort(allies.begin(), allies.end(),
                     [](const unit_t* a, const unit_t* b) { return top_abi(*a) > top_abi(*b); });
    const int32_t own = top_abi(u);
    for (const unit_t* al : allies) {
        if (stronger_only && top_abi(*al) < own)
            continue;
        for (pt_t c : ai_scratch().reach) {
            if (std::abs(c.x - al->pos.x) > 1 || std::abs(c.y - al->pos.y) > 1 || c == al->pos)
                continue;
            if (c != u.pos) {
                const btl_order_t mo = btl_move_order(u, c, 0);
                if (!pays(u, mo))
                    continue;
                u.btl.orders.push_back(mo);
            }
            u.btl.orders.push_back(at(ord_wake, al->pos));
            return true;
        }
    }
    return false;
}

// Approach step: toward the nearest hostile as far as the move goes.
bool approach_step(ai_plan_t& P)
{
    ai_scratch_t& S = ai_scratch();
    if ((S.flags & ai_c::sf_move) == 0)
        return false;
    unit_t& u = *P.unit;
    S.approach.clear();
    bf_move_range(u, &S.approach, nullptr);
    if (S.approach.empty())
        return false;
    const pt_t target = S.nearest->pos;
    std::vector<pt_t> path;
    pt_t goal{-1, -1};
    // Only units on the cells the move reaches stand in the search's way: those beyond it may
    // have moved by the time the unit gets there, and the hostile's own cell ends the path.
    if (bf_path_within(u, target, S.approach, path))
        for (auto it = path.rbegin(); it != path.rend(); ++it)
            if (std::find(S.approach.begin(), S.approach.end(), *it) != S.approach.end()) {
                goal = *it;
                break;
            }
    if (goal.x < 0) {
        goal = S.approach.front();
        for (pt_t c : S.approach)
            if (d2(c, target) < d2(goal, target))
                goal = c;
    }
    const btl_order_t mo = btl_move_order(u, goal, ord_stop_on_sight);
    if (goal == u.pos || !pays(u, mo))
        return false;
    u.btl.orders.push_back(mo);
    return true;
}

// Summoned by: a unit in battle was summoned by the unit through the power.
bool summoned_by(const unit_t& u, int32_t pwr)
{
    for (const unit_t* o : btl_st().units)
        if (o != nullptr && o->btl.sum.summoner == &u && o->btl.sum.pwr == pwr)
            return true;
    return false;
}

// The action list of the turn, sorted into the scratch lists.
void sort_acts(ai_plan_t& P)
{
    unit_t& u = *P.unit;
    ai_scratch_t& S = ai_scratch();
    if (u.btl.side == 0 && u.kind == 2) {
        P.acts = {2, 3};
        if (u.has_cls(fid::cls_cls_ascetic))
            P.acts.insert(P.acts.end(), {fid::pwr_atk_unarmed_383, fid::pwr_atk_unarmed_421});
    } else {
        P.acts = u.pwrs.act_list(lf_usable);
        std::erase_if(P.acts, [](int32_t id) { return in(never_ids, id); });
    }
    for (int32_t id : P.acts) {
        if (in(help_ids, id))
            S.help.push_back(id);
        else if (in(place_ids, id)) {
            if (!summoned_by(u, id))
                S.place.push_back(id);
        } else if (in(area_ids, id)) {
            if (!summoned_by(u, id))
                S.area.push_back(id);
        } else {
            S.gen.push_back(id);
        }
    }
    if (S.place.size() > 1) {
        vec_shuffle(S.place);
        S.place.resize(1);
    }
}

// Plan: steps 1 to 11 of a free unit's turn; the orders are queued.
void plan(ai_plan_t& P)
{
    unit_t& u = *P.unit;
    ai_scratch_t& S = ai_scratch();
    const base_tmap_t* m = btl_st().map;
    P.w = m != nullptr ? m->params.sz.w : 0;
    P.h = m != nullptr ? m->params.sz.h : 0;
    P.grid.assign(size_t(std::max(P.w, 0)) * size_t(std::max(P.h, 0)), ai_cell_t{});
    S = ai_scratch_t{};
    if (may_move(u))
        S.flags |= ai_c::sf_move;
    if (u.pwrs.has(fid::pwr_act_rapid_shot))
        S.flags |= ai_c::sf_rapid;
    P.level_bits = ai_level_bits(u);
    P.melee = ai_is_melee(u);
    S.reach.push_back(u.pos);
    if (S.flags & ai_c::sf_move) {
        std::vector<pt_t> stops;
        bf_move_range_seen(u, &stops, nullptr);
        for (pt_t c : stops)
            if (c != u.pos)
                S.reach.push_back(c);
    }
    sort_acts(P);
    btl_units_find(u, btl_rel::hostile, &S.hostiles, 0, std::numeric_limits<int32_t>::max());
    if (S.hostiles.empty())
        return;
    const pt_t at_u = u.pos;
    std::stable_sort(S.hostiles.begin(), S.hostiles.end(),
                     [at_u](const unit_t* a, const unit_t* b) { return d2(at_u, a->pos) < d2(at_u, b->pos); });
    S.nearest = S.hostiles.front();
    if (help_step(P) || (!S.place.empty() && eval_cells(P, S.reach, S.place, k_place)) ||
        (!S.area.empty() && eval_cells(P, S.reach, S.area, k_area)) || assist_step(P, true))
        return;
    for (int32_t id : S.gen) {
        const act_t* a = pwr_by_id(id).as_act();
        if (a != nullptr)
            S.max_rng = std::max(S.max_rng, a->u_rng(&u, false));
    }
    if (attack_step(P) || assist_step(P, false) || approach_step(P))
        return;
}

// Forced move: to a random cell of the movement range.
void rnd_move(unit_t& u)
{
    if (!may_move(u))
        return;
    std::vector<pt_t> cells;
    bf_move_range(u, &cells, nullptr);
    if (cells.empty())
        return;
    const pt_t c = cells.size() == 1 ? cells.front() : cells[size_t(rnd_below(int64_t(cells.size())))];
    const btl_order_t mo = btl_move_order(u, c, 0);
    if (c != u.pos && pays(u, mo))
        u.btl.orders.push_back(mo);
}

// Flee: to the reachable cell farthest from the unit that gave the condition, else from the
// nearest hostile; without either nothing.
void flee(unit_t& u, int32_t cond)
{
    if (!may_move(u))
        return;
    const cond_app_t* ca = u.conds.find(cond);
    const unit_t* from = ca != nullptr ? ca->src : nullptr;
    // A source that left the battle (or the unit itself) gives no cell to run from.
    if (from == &u || (from != nullptr && !u_vec_has(btl_st().units, from)))
        from = nullptr;
    if (from == nullptr)
        from = btl_nearest(u, btl_rel::hostile, 0);
    if (from == nullptr)
        return;
    std::vector<pt_t> cells;
    bf_move_range(u, &cells, nullptr);
    if (cells.empty())
        return;
    pt_t best = cells.front();
    for (pt_t c : cells)
        if (d2(c, from->pos) > d2(best, from->pos))
            best = c;
    const btl_order_t mo = btl_move_order(u, best, 0);
    if (d2(best, from->pos) > 0 && best != u.pos && pays(u, mo))
        u_queue_order(u, mo);
}

// Forced attack: the nearest unit of the filter, from a cell in reach of the default attack.
void forced_atk(unit_t& u, uint32_t rel)
{
    const int32_t a = u.atk_act();
    if (!u_can_use_act(u, a)) {
        rnd_move(u);
        return;
    }
    const unit_t* t = btl_nearest(u, rel, 0);
    if (t == nullptr)
        return;
    std::vector<pt_t> cands{u.pos};
    if (may_move(u)) {
        std::vector<pt_t> stops;
        bf_move_range_seen(u, &stops, nullptr);
        for (pt_t c : stops)
            if (c != u.pos)
                cands.push_back(c);
    }
    vec_shuffle(cands);
    const u_turn_state_t saved = u_turn_state_save(u);
    std::vector<pt_t> tg;
    for (pt_t c : cands) {
        if (c != saved.cell)
            u_move_quiet(u, c);
        act_tgt_cells(u, a, tg, 0);
        const bool hits = std::find(tg.begin(), tg.end(), t->pos) != tg.end();
        u_turn_state_restore(u, saved);
        if (!hits)
            continue;
        if (c != u.pos) {
            const btl_order_t mo = btl_move_order(u, c, 0);
            if (!pays(u, mo))
                continue;
            u.btl.orders.push_back(mo);
        }
        u.btl.orders.push_back(at(a, t->pos));
        return;
    }
}

}  // namespace btl_ai

ai_hooks_t& ai_hooks()
{
    static ai_hooks_t h;
    return h;
}

double ai_act_score(unit_t& u, btl_order_t& o, const act_t& a, int32_t kind)
{
    const auto& f = ai_hooks().act_score;
    return f ? f(u, o, a, kind) : double(act_score(u, o, a, kind));
}

ai_scratch_t& ai_scratch()
{
    static ai_scratch_t s;
    return s;
}

int32_t ai_level(const unit_t& u)
{
    if (u.btl.side == 0)
        return 3;
    const int32_t e = btl_diff_in_force().enmy_ai;
    if (e >= 1 && e <= 3)
        return e;
    if (u.is_cons())
        return 3;
    if (u.drv[size_t(drv_abi_none + 3)] != 0)
        return 1;
    const int32_t i = u.init_abis[3];
    return i >= 12 ? 3 : i >= 8 ? 2 : 1;
}

int32_t ai_level_bits(const unit_t& u)
{
    return 1 << ai_level(u);
}

const ex_info_t& ai_type_text(int32_t i)
{
    namespace ba = btl_ai;
    if (!ba::types) {
        ba::types = std::make_unique<std::array<ex_info_t, 4>>();
        const char* keys[] = {"", "ai_inst", "ai_tac", "ai_tac2"};
        for (size_t k = 0; k < 4; ++k)
            (*ba::types)[k].k.assign_utf8(keys[k]);
    }
    if (!ba::types_texts && script_context().L) {
        builtin_texts_read(u"ai_types", text_rec_ptrs(ba::types->data(), ba::types->size()));
        ba::types_texts = true;
    }
    return (*ba::types)[i >= 0 && i <= 3 ? size_t(i) : 0];
}

void ai_types_reset()
{
    btl_ai::types.reset();
    btl_ai::types_texts = false;
}

bool ai_is_melee(const unit_t& u)
{
    return u.fights_melee();
}

int32_t ai_hurt_value(const unit_t& u)
{
    const int64_t mx = u.drv[drv_max_hp];
    const int64_t have = int64_t(u.hp) + u.tmp_hp;
    int64_t v = 0;
    if (have < mx && mx != 0)
        v = (mx - have) * 100 / mx;
    for (int32_t id : conds_cure)
        if (u.conds.has(id))
            v += cond_by_id(id).sev_v;
    return clamp32(v);
}

int64_t ai_cell_value(pt_t cell, bool negate)
{
    int64_t s = 0;
    for (const unit_t* h : ai_scratch().hostiles) {
        if (h == nullptr)
            continue;
        s += (int64_t(h->hp) + h->tmp_hp) * std::max(h->def(1), 1) * btl_ai::d2(cell, h->pos);
    }
    return negate ? -s : s;
}

int32_t ai_hostiles_in_view(const unit_t& u, bool first_only)
{
    const ai_scratch_t& S = ai_scratch();
    const int64_t r2 = int64_t(S.max_rng) * S.max_rng;
    int32_t n = 0;
    for (const unit_t* h : S.hostiles) {
        // The list is from the last plan: a unit gone since (a dismissed summon) is not read.
        if (h == nullptr || !u_vec_has(btl_st().units, h))
            continue;
        if (btl_ai::d2(u.pos, h->pos) > r2 || !btl_ai::sees_fully(u, *h))
            continue;
        ++n;
        if (first_only)
            break;
    }
    return n;
}

bool ai_hostile_in_view(const unit_t& u)
{
    return ai_hostiles_in_view(u, true) > 0;
}

uint32_t ai_tgt_relation(const act_t& a)
{
    if ((a.flags & pwf_own_side) != 0 || (a.aoe == 0 && btl_ai::in(btl_ai::help_ids, a.id)))
        return btl_rel::seen | btl_rel::same_side;
    if ((a.flags & pwf_hostile_only) != 0 || (a.is_hostile() && a.aoe == 0))
        return btl_rel::seen | btl_rel::hostile;
    return btl_rel::seen;
}

int32_t ai_aoo_danger(const unit_t& u)
{
    int32_t s = 0;
    for (const unit_t* q : u_aoo_threats(u, nullptr, 0))
        s += hit_pct(u_atk_val(*q, atk_kind::melee, nullptr), u.def(1));
    return s;
}

void ai_take_turn(unit_t& u)
{
    namespace ba = btl_ai;
    ba::ai_plan_t P;
    P.unit = &u;
    P.saved = u_turn_state_save(u);
    if (u.conds.has(fid::cond_gripping))
        ba::end_turn(u);
    else if (u.conds.has(fid::cond_prone))
        u.btl.orders.push_back(ba::at(ba::ord_stand, u.pos));
    else if (u_ammo_out(u))
        u.btl.orders.push_back(btl_order_t{ba::ord_swap, ba::swap_in_use, u.pos.x, u.pos.y, 0});
    else {
        ba::plan(P);
        if (u.btl.orders.empty())
            ba::end_turn(u);
    }
    u_turn_state_restore(u, P.saved);
}

void ai_forced_turn(unit_t& u)
{
    namespace ba = btl_ai;
    const u_turn_state_t saved = u_turn_state_save(u);
    const auto& c = u.conds;
    if (c.has(fid::pcond_rnd_move))
        ba::rnd_move(u);
    else if (c.has(fid::cond_fear_p))
        ba::flee(u, fid::cond_fear_p);
    else if (c.has(fid::cond_fear_f))
        ba::flee(u, fid::cond_fear_f);
    else if (c.has(fid::cond_turned))
        ba::flee(u, fid::cond_turned);
    else if (c.has(fid::pcond_atk_nearest))
        ba::forced_atk(u, btl_rel::not_self);
    else if (c.has(fid::pcond_atk_own_side))
        ba::forced_atk(u, btl_rel::not_self | btl_rel::same_side);
    u_turn_state_restore(u, saved);
    if (u.btl.orders.empty())
        ba::end_turn(u);
}

void ai_forced_atk(unit_t& u, uint32_t rel)
{
    btl_ai::forced_atk(u, rel);
}
