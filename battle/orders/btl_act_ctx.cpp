#include "battle/orders/btl_act_ctx.h"

#include <cstdlib>

#include "base/text_rec.h"
#include "battle/field/btl_area.h"
#include "battle/field/btl_query.h"
#include "battle/loop/btl_state.h"
#include "battle/orders/btl_itm_use.h"
#include "battle/orders/btl_special_powers.h"
#include "battle/resolve/btl_resolution.h"
#include "battle/resolve/btl_roll_modifiers.h"
#include "battle/field/btl_targeting.h"
#include "battle/resolve/btl_valid.h"
#include "battle/field/btl_vis.h"
#include "gui/log.h"
#include "items/itm.h"
#include "rules/pwr.h"
#include "rules/vocab.h"
#include "units/combat/u_atk_info.h"
#include "units/combat/u_conds.h"

act_hooks_t& act_hooks()
{
    static act_hooks_t h;
    return h;
}

void act_unit_outcome(do_act_t& c, atk_info_t& r, const act_outcome_t& o)
{
    if (const auto& h = act_hooks().apply_unit)
        h(c, r, o);
    else
        act_apply_unit(c, r, o);
}

void act_roll_mods(act_ctx_t& c, atk_info_t& r, unit_t& u, int32_t& value)
{
    if (const auto& f = act_hooks().roll_mods)
        f(c, r, u, value);
    else
        roll_mods(c, r, u, value);
}

void act_item_recs(std::vector<atk_info_t>& recs, const unit_t& u, const btl_order_t& o)
{
    if (const auto& f = act_hooks().item_recs)
        f(recs, u, o);
    else if (const itm2_t* it = order_itm(u, o))
        itm_atk_infos(recs, *it);
}

bool act_ammo_ok(const unit_t& u, const atk_info_t& r)
{
    const auto& f = act_hooks().ammo_ready;
    return f ? f(u, r) : act_ammo_ready(u, r);
}

int32_t act_charge_flag = 0;
int32_t act_fe_bonus = 0;
int32_t act_smite_bonus = 0;
const act_ctx_t* act_stat_ctx = nullptr;

namespace act_ctx_impl {

// Empty action: the record of an id that is no action, so a context never holds null.
const act_t& empty_act()
{
    static const act_t a;
    return a;
}

// Action of: the action record of an id, the empty one for a plain power or an unknown id.
const act_t& act_of(int32_t id)
{
    const act_t* a = pwr_by_id(id).as_act();
    return a != nullptr ? *a : empty_act();
}

// Enemy: the unit is of another side and the actor is not neutral.
bool enemy(const unit_t& a, const unit_t& u)
{
    return u.btl.side != a.btl.side && a.btl.side != btl_side_neutral;
}

// Melee-like: range kind 1, attack kind 1 or action 92.
bool melee_like(const act_t& a)
{
    return a.rng == 1 || a.atk == atk_kind::melee || a.id == 92;
}

// Within reach: the cell lies within the reach of the actor by the distance rule of targeting.
bool within_reach(const unit_t& u, const act_t& a, int32_t reach, pt_t p)
{
    const int32_t dx = p.x - u.pos.x, dy = p.y - u.pos.y;
    if (melee_like(a) && reach <= 2)
        return std::max(std::abs(dx), std::abs(dy)) <= reach;
    return in_reach(dx, dy, reach, 0);
}

// Has ranged weapon attack: attack kind 2.
bool ranged_wpn(const act_t& a)
{
    return a.atk == atk_kind::ranged;
}

}  // namespace act_ctx_impl

bool act_ammo_ready(const unit_t& u, const atk_info_t& r)
{
    if (r.weapon.id == 0)
        return false;
    return !r.weapon.tmpl().is_launcher() || u.eqpts.has_ammo_for(r.weapon);
}

void act_ammo_spend(unit_t& u, const atk_info_t* r)
{
    // The record holds a copy of its weapon; the shot comes off the item in the slot.
    if (r == nullptr) {
        itm2_t& main = u.eqpts.eqps[0];
        if (main.id != 0 && main.tmpl().is_launcher())
            u.eqpts.use_shot(main);
        return;
    }
    for (itm2_t& it : u.eqpts.eqps)
        if (&it == r->hand) {
            u.eqpts.use_shot(it);
            return;
        }
    if (r->weapon.id != 0 && r->weapon.tmpl().is_launcher())
        u.eqpts.use_ammo(r->weapon);
}

unit_t* act_unit_in_cell(const unit_t& actor, pt_t p)
{
    return u_at_cell(p, !actor.conds.has(101));
}

act_ctx_t::act_ctx_t(unit_t& a, const btl_order_t& o) : act_ctx_base_t(a, o), act(&act_ctx_impl::act_of(o.id))
{
    // A nested order starts from clean last-roll values.
    act_charge_flag = 0;
    act_fe_bonus = 0;
    act_smite_bonus = 0;
}

bool act_ctx_t::actor_can_act() const
{
    return actor->hp > 0 && actor->conds.can_act();
}

bool u_charge_atk(const unit_t& u, const btl_order_t& order)
{
    if (order.id != 2)
        return false;
    const bool p2407 = u.pwrs.has(2407);
    const bool p1579 = u.pwrs.has(1579) && btl_st().round < pwr_by_id(1579).v;
    if (!p2407 && !p1579)
        return false;
    if (!u.conds.can_move() || !u.conds.can_act())
        return false;
    const int32_t f = u.btl.facing;
    if (f < 0 || f > 7)
        return false;
    static constexpr int32_t dx[8] = {0, 1, 1, 1, 0, -1, -1, -1};
    static constexpr int32_t dy[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
    for (int32_t k = 1; k <= 2; ++k)
        if (u.pos.x + dx[f] * k == order.x && u.pos.y + dy[f] * k == order.y)
            return true;
    return false;
}

bool act_ctx_t::charge_atk() const
{
    return u_charge_atk(*actor, order);
}

void act_ctx_t::keep_enemy_cells(std::vector<pt_t>& cells) const
{
    if (!act_ctx_impl::ranged_wpn(*act) || act->aoe == 0)
        return;
    std::vector<pt_t> valid;
    act_tgt_cells(*actor, order.id, valid, 0);
    std::vector<pt_t> kept;
    for (pt_t p : cells) {
        if (!btl_seen_by_side(p, actor->btl.side))
            continue;
        if (std::find(valid.begin(), valid.end(), p) == valid.end())
            continue;
        const unit_t* u = act_unit_in_cell(*actor, p);
        if (u == nullptr || u->btl.side == actor->btl.side || u->btl.side == btl_side_neutral)
            continue;
        kept.push_back(p);
    }
    cells.swap(kept);
}

namespace act_ctx_impl {

// Make records: the order's attack records, from its item or from the actor's attacks (a charge
// marked).
void make_recs(act_ctx_t& c)
{
    c.atks.clear();
    if (c.order.flags & of_item) {
        act_item_recs(c.atks, *c.actor, c.order);
        return;
    }
    int32_t fl = int32_t(c.order.flags);
    if (c.charge_atk())
        fl |= c.actor->pwrs.has(2407) ? af_charge2407 : af_charge;
    u_atk_info(c.atks, *c.actor, c.order.id, fl);
}

// Order argument: what the order's argument chooses in the first record (a fixed damage, one
// condition, a duration, a value or a damage type).
void apply_order_arg(const act_t& a, const btl_order_t& order, atk_info_t& r0)
{
    if (a.flags & pwf_arg_dmg) {
        if (!r0.dmgs.empty()) {
            r0.dmgs.front().bonus = ord_arg_id(order);
            r0.dmgs.front().count = 0;
            r0.dmgs.front().sides = 0;
        }
    } else if (a.flags & pwf_arg_cond) {
        std::erase_if(r0.conds, [&](const cond_app_t& c) { return c.id != order.arg; });
    } else if (!r0.conds.empty()) {
        if (a.flags & pwf_arg_dur)
            r0.conds.front().dur = ord_arg_id(order);
        else if (a.func == 84)
            r0.conds.front().value = ord_arg_id(order);
        else if (a.id == 494 || a.id == 495)
            r0.conds.front().dmg_tp = ord_arg_id(order);
    }
}

// First target: with several records of a hostile single-target attack, the enemy in the first
// cell, whom the later records follow (null: no retargeting).
unit_t* first_target(const act_ctx_t& c, const std::vector<pt_t>& cells)
{
    const act_t& a = *c.act;
    if (c.n_atks < 2 || a.aoe != 0 || a.dmgs.empty() || !a.is_hostile())
        return nullptr;
    unit_t* rt = act_unit_in_cell(*c.actor, cells.front());
    return rt != nullptr && enemy(*c.actor, *rt) ? rt : nullptr;
}

// Next target: when the followed target has fallen, the possible target nearest to it becomes the
// only cell; false when there is none.
bool next_target(const act_ctx_t& c, unit_t*& rt, std::vector<pt_t>& cells)
{
    if (rt == nullptr || rt->hp > 0)
        return true;
    std::vector<unit_t*> alt = act_possible_tgts(*c.actor, c.order.id);
    std::erase(alt, rt);
    if (alt.empty())
        return false;
    unit_t* best = nullptr;
    int64_t best_d = 0;
    for (unit_t* u : alt) {
        const int64_t dx = u->pos.x - rt->pos.x, dy = u->pos.y - rt->pos.y;
        const int64_t d = dx * dx + dy * dy;
        if (best == nullptr || d < best_d)
            best = u, best_d = d;
    }
    rt = best;
    cells.assign(1, rt->pos);
    return true;
}

// Any in reach: some cell lies within the record's reach.
bool any_in_reach(const act_ctx_t& c, const atk_info_t& r, const std::vector<pt_t>& cells)
{
    for (pt_t p : cells)
        if (within_reach(*c.actor, *c.act, r.range, p))
            return true;
    return false;
}

// Run records: each record in turn applied to the cells while the actor can act; a shot needs its
// ammunition, a record of another reach a cell within it.
void run_recs(act_ctx_t& c, std::vector<pt_t>& cells)
{
    const act_t& a = *c.act;
    unit_t* rt = first_target(c, cells);
    bool reach_chk = false;
    for (const atk_info_t& r : c.atks)
        reach_chk = reach_chk || r.range != c.atks.front().range;
    for (c.atk_idx = 0; c.atk_idx < c.n_atks; ++c.atk_idx) {
        const atk_info_t& r = c.atks[size_t(c.atk_idx)];
        if (!c.actor_can_act())
            break;
        if (ranged_wpn(a)) {
            if (!act_ammo_ok(*c.actor, r))
                continue;
        }
        if (!next_target(c, rt, cells))
            break;
        if (reach_chk && !any_in_reach(c, r, cells))
            continue;
        c.apply_all(r, cells);
    }
}

}  // namespace act_ctx_impl

void act_ctx_t::perform()
{
    // Nested orders (follow-ups, attacks of opportunity) credit their own actor meanwhile.
    struct stat_scope {
        const act_ctx_t* outer = act_stat_ctx;
        explicit stat_scope(const act_ctx_t* c) { act_stat_ctx = c; }
        ~stat_scope() { act_stat_ctx = outer; }
    } scope(this);
    std::vector<pt_t> cells;
    if (!act_area_cells(*actor, order.id, {order.x, order.y}, cells)) {
        report_none();
        return;
    }
    keep_enemy_cells(cells);
    if (!cells.empty()) {
        act_ctx_impl::make_recs(*this);
        if (!atks.empty())
            act_ctx_impl::apply_order_arg(*act, order, atks.front());
        n_atks = int32_t(atks.size());
        act_ctx_impl::run_recs(*this, cells);
    }
    report_none();
}

void act_ctx_t::apply_all(const atk_info_t& r, const std::vector<pt_t>& cells)
{
    for (pt_idx = 0; pt_idx < int32_t(cells.size()); ++pt_idx) {
        n_out += apply_at(r, cells[size_t(pt_idx)]);
        if (!actor_can_act())
            break;
    }
}

bool act_ctx_t::outcome_unit(const atk_info_t& r, unit_t& u, pt_t p)
{
    if (u.btl.side == 0)
        ++n_pc_tgts;
    int32_t value = act_tgt_value(order, *actor, u);
    if (value == TGT_NONE)
        return false;
    // Each unit gets its own copy, so modifiers never leak to the next target.
    atk_info_t copy = r;
    roll_mods(copy, u, value);
    on_outcome(copy, act_outcome_t{ok_unit, p, value, &u, nullptr});
    return true;
}

int32_t act_ctx_t::apply_at(const atk_info_t& r, pt_t p)
{
    unit_t* u = act_unit_in_cell(*actor, p);
    if (act->flags2 & pwf2_cells) {
        const int32_t v = spec_tile_value(order.id, *actor, p, u);
        if (v == TGT_NONE)
            return 0;
        atk_info_t copy = r;
        on_outcome(copy, act_outcome_t{ok_cell, p, v, u, nullptr});
        return 1;
    }
    eff_area_t* o = area_at(p);
    const auto area_value = [&] { return spec_area_value(*actor, order.id, *this, *o); };
    const bool web = o != nullptr && can_clear_web(order.id, o->pwr);
    if (web) {
        if (u != nullptr && act_ctx_impl::enemy(*actor, *u)) {
            outcome_unit(r, *u, p);
        } else if (const int32_t v = area_value(); v != TGT_NONE) {
            atk_info_t copy = r;
            on_outcome(copy, act_outcome_t{ok_area, p, v, nullptr, o});
        }
        return 1;
    }
    int32_t n = (u != nullptr && outcome_unit(r, *u, p)) ? 1 : 0;
    for (unit_t* f : fallen_at(p)) {
        int32_t v = TGT_NONE;
        spec_fallen_value(order.id, *actor, *f, v);
        if (v == TGT_NONE)
            continue;
        atk_info_t copy = r;
        on_outcome(copy, act_outcome_t{ok_fallen, p, TGT_AUTO, f, nullptr});
        ++n;
        break;
    }
    if (o != nullptr) {
        if (const int32_t v = area_value(); v != TGT_NONE) {
            atk_info_t copy = r;
            on_outcome(copy, act_outcome_t{ok_area, p, v, nullptr, o});
            ++n;
        }
    }
    if (u != nullptr)
        return n;
    if (pt_solid_wall(p) && !actor->conds.has(101))
        return n;
    const int32_t v = spec_cell_value(order.id, p);
    if (v == TGT_NONE)
        return n;
    atk_info_t copy = r;
    on_outcome(copy, act_outcome_t{ok_empty, p, v, nullptr, nullptr});
    return n + 1;
}

void act_ctx_t::on_outcome(atk_info_t&, const act_outcome_t&) {}

void act_ctx_t::roll_mods(atk_info_t& r, unit_t& u, int32_t& value)
{
    act_roll_mods(*this, r, u, value);
}
