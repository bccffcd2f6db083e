/*
 * Executes one battle order and charges its cost. btl_run_order sends orders without targets to
 * act_simple and gives the rest a do_act_t, whose run checks the order, calls execute and then
 * pays time, cool-down and uses. During execute the target walk comes back through the overrides
 * apply_all, apply_at and on_outcome, which set shown and hidden; report_none reads both flags, so
 * it has to come after them. The cool-down functions share two pairs of counters per unit, one for
 * attack kind spell and one for the other kinds.
 */
#include "battle/orders/btl_act_run.h"

#include <algorithm>

#include "app/game_mode.h"
#include "base/rnd.h"
#include "base/text_rec.h"
#include "battle/orders/btl_act_ctx.h"
#include "battle/field/btl_area.h"
#include "battle/loop/btl_loop.h"
#include "battle/orders/btl_maneuvers.h"
#include "battle/field/btl_move.h"
#include "battle/field/btl_query.h"
#include "battle/resolve/btl_roll.h"
#include "battle/loop/btl_state.h"
#include "battle/field/btl_targeting.h"
#include "battle/resolve/btl_valid.h"
#include "battle/field/btl_vis.h"
#include "battle/orders/btl_special_powers.h"
#include "battle/orders/btl_follow.h"
#include "battle/orders/btl_simple.h"
#include "battle/resolve/btl_resolution.h"
#include "gui/log.h"
#include "items/itm.h"
#include "rules/cond.h"
#include "rules/fixed_ids.h"
#include "rules/hr.h"
#include "rules/pwr.h"
#include "rules/vocab.h"
#include "units/combat/u_conds.h"
#include "units/party/u_pty_inv.h"
#include "units/powers/u_pwr_q.h"
#include "units/powers/u_pwr_scale.h"
#include "units/stats/u_stat_q.h"

namespace act_run_impl {

// Text: the shown text of a key.
Str tx(const char16_t* key)
{
    return get_text(key).n;
}

// Armour not light: the armour slot holds body armour heavier than light.
bool armour_not_light(const unit_t& u)
{
    // An empty slot has id 0 and is ruled out first, so its template is not looked up.
    const itm2_t& a = u.eqpts.itm_at(6);
    return a.id != 0 && a.tmpl().t == 4 && a.tmpl().sub != 1;
}

// Red text: a text in the red colour tag.
Str red(const Str& s)
{
    return str_fmt(u"<c=r>%s</c>", s);
}

// Cool-down pair: the counters of attack kind 5, or the others.
struct cd_pair_t {
    int32_t& since;  // rounds since the last use
    int32_t& left;   // rounds still running
};
// The pair refers straight into the unit's counters, so writing to it changes the unit, and it
// must not outlive the unit.
cd_pair_t cd_pair(unit_t& u, const act_t& a)
{
    if (a.atk == atk_kind::spell)
        return {u.btl.cd_spl_since, u.btl.cd_spl_left};
    return {u.btl.cd_act_since, u.btl.cd_act_left};
}

}  // namespace act_run_impl

bool act_simple(unit_t& u, const btl_order_t& o)
{
    const auto& f = act_hooks().simple_act;
    return f ? f(u, o) : do_simple_act(u, o);
}

void act_other_outcome(do_act_t& c, atk_info_t& r, const act_outcome_t& o)
{
    if (const auto& f = act_hooks().apply_other)
        f(c, r, o);
    else
        act_apply_other(c, r, o);
}

bool act_follow(do_act_t& c)
{
    const auto& f = act_hooks().follow_ups;
    return f ? f(c) : act_follow_ups(c);
}

void act_ammo_use(unit_t& u, const atk_info_t* r)
{
    if (const auto& f = act_hooks().ammo_spend)
        f(u, r);
    else
        act_ammo_spend(u, r);
}

int32_t act_arcane_fail(const unit_t& u)
{
    const auto& f = act_hooks().arcane_fail;
    return f ? f(u) : u.drv[drv_spl_fail];
}

bool act_is_simple(int32_t id)
{
    return id == fid::pwr_ord_move || id == fid::pwr_ord_swap_wpns || id == fid::pwr_ord_use_itm ||
           id == fid::pwr_ord_delay || id == fid::pwr_ord_end_turn || id == fid::pwr_ord_end_state ||
           id == fid::pwr_ord_end_spell;
}

// A cool-down of 1 counts as none. Spells are exempt while hr_spl_cd is 0, and maneuvers while
// hr_cm_cd is 0.
bool act_has_cd(const act_t& a)
{
    if (a.cd < 2)
        return false;
    const bool spell = (a.flags & pwf_spl) != 0 || a.t2 == 6 || pwr_is_spl(a.id);
    if (spell && hr_spl_cd == 0)
        return false;
    if (hr_cm_cd != 0)
        return true;
    return !is_mnv(a.id);
}

// The wait is the smaller of two limits: the action's own cool-down counted from the last start in
// its pair, and the rounds still running there. With since 0 and left 4, an action with cool-down
// 2 waits min(2, 4) = 2 rounds and one with cool-down 6 waits min(6, 4) = 4.
int32_t u_act_cd_left(const unit_t& u, const act_t& a)
{
    if (!act_has_cd(a))
        return 0;
    // This choice has to match cd_pair, or an action would read counters that its own start never
    // wrote.
    const int32_t since = a.atk == atk_kind::spell ? u.btl.cd_spl_since : u.btl.cd_act_since;
    const int32_t left = a.atk == atk_kind::spell ? u.btl.cd_spl_left : u.btl.cd_act_left;
    if (since >= a.cd)
        return 0;
    return std::min(a.cd - since, left);
}

void u_act_cd_start(unit_t& u, const act_t& a)
{
    if (!act_has_cd(a))
        return;
    act_run_impl::cd_pair_t p = act_run_impl::cd_pair(u, a);
    p.since = 0;
    // Added rather than assigned, so rounds still running from an earlier action carry over: 3
    // left and a new cool-down of 2 make 5.
    p.left += a.cd;
}

// Both pairs advance whichever was used. After a cool-down of 4 starts from left 0, one tick gives
// since 1 and left 3, so that action has min(3, 3) = 3 rounds to go.
void u_act_cd_tick(unit_t& u)
{
    ++u.btl.cd_spl_since;
    ++u.btl.cd_act_since;
    if (u.btl.cd_spl_left > 0)
        --u.btl.cd_spl_left;
    if (u.btl.cd_act_left > 0)
        --u.btl.cd_act_left;
}

// It is left at 0 that makes long cool-downs usable at once: for a cool-down of 12, since 10 is
// still too small, but min(2, 0) gives 0.
void u_act_cd_init(unit_t& u)
{
    u.btl.cd_spl_since = 10;
    u.btl.cd_spl_left = 0;
    u.btl.cd_act_since = 10;
    u.btl.cd_act_left = 0;
}

bool btl_run_order(unit_t& u, const btl_order_t& o)
{
    if (act_is_simple(o.id)) {
        return act_simple(u, o);
    }
    do_act_t ctx(u, o);
    return ctx.run();
}

// The list is rebuilt from nothing, so when no unit fits, or act_area_cells returns false, the
// singer ends up holding nobody.
void song_bind_units(unit_t& a, const btl_order_t& o)
{
    std::vector<pt_t> cells;
    std::vector<const unit_t*> held;
    if (act_area_cells(a, o.id, {o.x, o.y}, cells))
        for (pt_t p : cells) {
            const unit_t* t = act_unit_in_cell(a, p);
            // The search keeps a unit met in two cells from taking two of the limited places.
            if (t != nullptr && t->hp > 0 && std::find(held.begin(), held.end(), t) == held.end()
                && act_tgt_value(o, a, *t) != TGT_NONE)
                held.push_back(t);
        }
    const auto d2 = [&](const unit_t* t) {
        const int64_t dx = t->pos.x - a.pos.x, dy = t->pos.y - a.pos.y;
        return dx * dx + dy * dy;
    };
    std::stable_sort(held.begin(), held.end(), [&](const unit_t* x, const unit_t* y) { return d2(x) < d2(y); });
    // The units the player picked for this order come first; the nearest fill the places left.
    btl_state_t& st = btl_st();
    if (st.picked_act == o.id && st.picked_act != 0) {
        const auto picked = [&](const unit_t* t) {
            return std::find(st.picked.begin(), st.picked.end(), t->id) != st.picked.end();
        };
        // Being stable, the partition keeps nearest first inside both groups. With two places and
        // units at squared distances 1, 4 and 9, picking the farthest leaves 9 and then 1.
        std::stable_partition(held.begin(), held.end(), picked);
        // A pick serves one order; picks made for a different action are left alone.
        st.picked_act = 0;
        st.picked.clear();
    }
    const size_t n = size_t(std::max(1, u_pwr_tgt_max(a, o.id)));
    if (held.size() > n)
        held.resize(n);
    a.btl.bound = std::move(held);
}

// A false result does not mean the order was free. A refused order pays nothing, a used-up one
// pays its costs but gets no follow-ups, and a failed follow-up comes after everything was paid.
bool do_act_t::run()
{
    act_hooks_t& h = act_hooks();
    // An order that names no action, or a cell off the map, is refused before anything happens.
    const base_tmap_t* m = btl_st().map;
    if (act->id == 0 || m == nullptr || order.x < 0 || order.y < 0 || order.x >= m->params.sz.w
        || order.y >= m->params.sz.h) {
        res |= ar_refused;
        return false;
    }
    // With 1201 as the argument, the cells are those of 1201, while order.id still decides the
    // cool-down and the use spent.
    const int32_t tgt_id = order.arg == fid::pwr_act_bow_1201 ? fid::pwr_act_bow_1201 : order.id;
    bf_fog_mode(0);
    std::vector<pt_t> valid;
    act_tgt_cells(*actor, tgt_id, valid, 0);
    bf_fog_mode(1);
    // An invalid cell does not end the order here: on_outcome and the lasting-area branch of
    // apply_all skip their effects, yet the costs below are still charged.
    tgt_valid = std::find(valid.begin(), valid.end(), pt_t{order.x, order.y}) != valid.end();

    res |= act_precheck(*actor, order);
    if (res & ar_refused)
        return false;
    const bool used_up = (res & ar_used_up) != 0;
    if (!used_up && pwr_is_targeted_song(order.id))
        song_bind_units(*actor, order);
    if (!used_up)
        execute();
    // execute may have used the action up (a failed spell).
    const bool spent = (res & ar_used_up) != 0;
    if (h.stats_act)
        h.stats_act(*actor, order, spent);
    act_time_use(*actor, order);
    u_act_cd_start(*actor, *act);
    // A heal touch that was used up without effect keeps its use; other orders are charged either
    // way.
    if (!(order.id == fid::pwr_cf_heal_touch && spent))
        actor->pwrs.spend(order.id, 1);
    for (int32_t p : spend_pwrs)
        actor->pwrs.spend(p, 1);
    if (smite_pwr != 0)
        actor->pwrs.spend(smite_pwr, 1);
    // The counters filled during the walk only answer yes or no here: n_1407 at 3 still spends one
    // use.
    if (n_1407 != 0)
        actor->pwrs.spend(fid::pwr_cf_spell_max, 1);
    if (n_1408 != 0)
        actor->pwrs.spend(fid::pwr_cf_spell_twice, 1);
    if (actor->pwrs.has(fid::pwr_fav_wpn_ready) && act_is_atk_roll(*act)) {
        // Per-round flag bit 1: the round loop reads it at the next turn start.
        actor->btl.turn_bits = actor->btl.turn_bits | 0x2u;
        actor->conds.end(fid::pcond_fav_wpn_1404, 1);
    }
    if (n_1211 != 0)
        actor->pwrs.spend(fid::pwr_cf_stagger_blow, 1);
    if (game_mode == gm_adv && actor->btl.side == 0 && h.spl_mats)
        h.spl_mats(*actor, order.id);
    if (act->atk == atk_kind::heal && actor->btl.side == 0)
        if (itm2_t* kit = bag_find_id(fid::itm_tpl_m_surgeon_kit))
            kit->use_charge(1);
    // apply_at spends ammunition by the ordered action's own attack kind, so the shot of 1201 is
    // paid here; the null record stands for the launcher in the main hand.
    if (order.arg == fid::pwr_act_bow_1201) {
        act_ammo_use(*actor, nullptr);
    }
    // Unseen actions against the computer's own units tell the player nothing.
    if (btl_seen_by_player(actor->pos) || n_pc_tgts != 0)
        log_flush();
    else
        log_pending = Str();
    if (h.stat_markers)
        h.stat_markers();
    if (spent)
        return false;
    return act_follow(*this);
}

void act_ctx_t::execute()
{
    act_hooks_t& h = act_hooks();
    log_start();
    if (h.announce_act && !(order.flags & of_quiet))
        h.announce_act(*actor, order);
    if (!cast_fails()) {
        if (is_special_power(order.id) && h.play_snd)
            h.play_snd(str_cat(Str(u"pwr_"), act->k));
        perform();
        self_conds();
    }
    // Outside the failure branch, so the scene also hears the end of an announced order whose
    // spell failed.
    if (h.after_act && !(order.flags & of_quiet))
        h.after_act(*actor, order);
}

// Deafness is checked first and can end the order alone. Either failure sets ar_used_up, which run
// reads afterwards to charge the order and skip the follow-ups.
bool act_ctx_t::cast_fails()
{
    const bool spell = (act->flags & pwf_spl) != 0;
    // Deafness also hinders non-spell actions with keyword bit 21; the armour check further down
    // is for spells alone.
    if ((spell || (act->kws & (1u << 21)) != 0) && actor->conds.has(fid::cond_deaf)) {
        if (roll_pct(20, cond_by_id(fid::cond_deaf).n, act_run_impl::red(act_run_impl::tx(u"failed")),
                     act_run_impl::tx(u"succeeded"))) {
            res |= ar_used_up;
            return true;
        }
    }
    const int32_t asf = act_arcane_fail(*actor);
    if (!spell || asf <= 0 || !pwr_beyond_unit(*actor, *act))
        return false;
    // This looks at the action's level in the class, not at the actor's classes. Beast form or
    // heavier armour cancels the exemption.
    const bool minstrel = pwr_lv_in_cls(*act, fid::cls_cls_minstrel) != pwr_lv_never;
    // Light armour does not hinder a minstrel's spell.
    if (minstrel && !actor->conds.has(fid::pcond_beast_form) && !act_run_impl::armour_not_light(*actor))
        return false;
    const int32_t r = rnd() % 100 + 1;
    const bool fail = r < asf;
    log_buf() += str_fmt(u"%s (<c=u>%d</c> vs %d)",
                         fail ? act_run_impl::red(act_run_impl::tx(u"failed")) : act_run_impl::tx(u"succeeded"), r, asf);
    log_buf() += u". ";
    if (fail)
        res |= ar_used_up;
    return fail;
}

void act_ctx_t::self_conds()
{
    if (!act->conds_self.empty()) {
        log_end_line();
        log_buf() += actor->name_or_unnamed();
        log_buf() += u": ";
        std::vector<cond_app_t> apps;
        pwr_self_cond_apps(apps, actor, order.id, nullptr);
        for (cond_app_t& a : apps)
            a.apply(*actor);
    }
    // Runs even when the action has no self conditions.
    u_song_calm_check(*actor);
}

void do_act_t::apply_all(const atk_info_t& r, const std::vector<pt_t>& cells)
{
    act_hooks_t& h = act_hooks();
    if (h.play_act_ani)
        h.play_act_ani(*actor, order, r, cells);
    // An action with a lasting area creates that area instead of walking the cells, so apply_at is
    // not reached from here. Setting shown keeps report_none silent.
    if (act->area_dur == 0) {
        act_ctx_t::apply_all(r, cells);
        return;
    }
    if (tgt_valid) {
        area = area_create(actor, order.id, cells);
        shown = true;
    }
}

int32_t do_act_t::apply_at(const atk_info_t& r, pt_t p)
{
    const int32_t n = order.id == fid::pwr_act_chain ? chain(r, p) : act_ctx_t::apply_at(r, p);
    if (!btl_seen_by_player(p))
        hidden = true;
    // Spent once per call, however many outcomes the cell gave, even none.
    if (act->atk == atk_kind::ranged) {
        act_ammo_use(*actor, &r);
    }
    return n;
}

// The unit in the cell is the first link and may be of any side; an empty cell ends the chain with
// 0.
int32_t do_act_t::chain(const atk_info_t& r, pt_t p)
{
    unit_t* first = act_unit_in_cell(*actor, p);
    if (first == nullptr)
        return 0;
    std::vector<unit_t*> links{first};
    const int32_t most = std::max(1, u_caster_lv_for(*actor, order.id));
    const bool eth = actor->conds.has(fid::cond_ethereal);
    for (unit_t* u : btl_st().units) {
        // The limit counts the links after the first: at caster level 5 the loop stops at six
        // units. They are taken in the order of the unit list, not by distance.
        if (int32_t(links.size()) > most)
            break;
        if (u == first || u->pos == p || u->hp <= 0 || u->btl.side == actor->btl.side || actor->btl.side == btl_side_neutral)
            continue;
        // Range is measured from the first cell, not from link to link.
        if (u->conds.has(fid::cond_ethereal) != eth || cheb_dist(u->pos, p) > 6 || !btl_seen_by_side(u->pos, actor->btl.side))
            continue;
        links.push_back(u);
    }
    int32_t sum = 0;
    for (size_t i = 0; i < links.size(); ++i) {
        log_buf() += u"\n    ";
        chained = i > 0;
        // The base version is called by name because the override would enter chain again without
        // end.
        const int32_t n = act_ctx_t::apply_at(r, links[i]->pos);
        // A link without an outcome breaks the chain, and later units are spared.
        if (n == 0)
            break;
        sum += n;
    }
    chained = false;
    return sum;
}

void do_act_t::on_outcome(atk_info_t& r, const act_outcome_t& o)
{
    if (!tgt_valid)
        return;
    const bool seen = btl_seen_by_player(o.pt) || std::find(pwrs_detect.begin(), pwrs_detect.end(), order.id) != pwrs_detect.end();
    if (seen)
        shown = true;
    // The earlier state is restored rather than switched on, so a log that was already off stays
    // off.
    const bool was_on = log_on;
    if (!seen)
        log_enable(false);
    if (o.kind == ok_unit) {
        act_unit_outcome(*this, r, o);
    } else {
        act_other_outcome(*this, r, o);
    }
    log_enable(was_on);
}

void do_act_t::report_none()
{
    if (shown)
        return;
    // The first match wins: target flag 1 decides even when a cell was hidden, and the invalid
    // target text is left for cells the player could see.
    const char16_t* key = (act->tgt_flags & 1) ? u"s_no_anomaly" : hidden ? u"unknown_res" : u"invalid_tgt";
    log_buf() += str_fmt(u"<c=a>%s</c>", act_run_impl::tx(key));
    log_buf() += u". ";
}

// The line is left open, ending in a colon or a space, so that later text follows on it.
void do_act_t::log_start()
{
    const Str who = actor->name_or_unnamed();
    const Str& name = act->n;
    if (order.id == fid::pwr_ord_end_area)
        log_buf() += str_fmt(u"%s%s%s%s%s: ", who, Str(u" "), act_run_impl::tx(u"s_performs"), Str(u" "), name);
    else if (act->flags & pwf_plain_act)
        log_buf() += str_fmt(u"%s%s%s%s", who, Str(u" "), name, Str(u" "));
    else if (order.arg == fid::pwr_act_bow_1201)
        log_buf() += str_fmt(u"%s%s%s%s<c=key>%s - %s</c>: ", who, Str(u" "), act_run_impl::tx(u"cast"), Str(u" "),
                             pwr_by_id(fid::pwr_act_bow_1201).n, name);
    else
        log_buf() += str_fmt(u"%s%s%s%s<c=key>%s</c>: ", who, Str(u" "), act_run_impl::tx(u"cast"), Str(u" "), name);
}
