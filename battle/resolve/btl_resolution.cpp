#include "battle/resolve/btl_resolution.h"

#include <algorithm>
#include <limits>

#include "base/dice.h"
#include "base/num.h"
#include "base/text_rec.h"
#include "battle/orders/btl_special_powers.h"
#include "battle/orders/btl_act_ctx.h"
#include "battle/field/btl_area.h"
#include "battle/orders/btl_can_use.h"
#include "battle/resolve/btl_hit.h"
#include "battle/loop/btl_hooks.h"
#include "battle/loop/btl_loop.h"
#include "battle/orders/btl_maneuvers.h"
#include "battle/field/btl_move.h"
#include "battle/field/btl_query.h"
#include "battle/resolve/btl_valid.h"
#include "battle/field/btl_vis.h"
#include "gui/log.h"
#include "items/ie.h"
#include "items/itm.h"
#include "rules/fixed_ids.h"
#include "rules/pwr.h"
#include "rules/vocab.h"
#include "units/save/u_battle_difficulty.h"
#include "units/party/u_pty_inv.h"
#include "units/combat/u_conds.h"
#include "units/combat/u_dmg.h"
#include "units/record/u_eqpts.h"
#include "units/powers/u_pwr_q.h"
#include "units/stats/u_stat_calc.h"
#include "units/stats/u_stat_q.h"
#include "units/record/u_unit.h"

int32_t plyr_miss_acc = 0;
bool btl_knock_down = false;
int32_t btl_forced_slot = -1;

void plyr_miss_reset() { plyr_miss_acc = 0; }

res_hooks_t& res_hooks()
{
    static res_hooks_t hooks;
    return hooks;
}

void res_special(do_act_t& c, atk_info_t& r, unit_t& t, const roll_res_t& res)
{
    if (const auto& h = res_hooks().special_outcome)
        h(c, r, t, res);
    else
        act_special_outcome(c, res.flags, *c.actor, act_outcome_t{ok_unit, t.pos, 0, &t, nullptr});
}

bool res_mnv_greater(const unit_t& a, int32_t act)
{
    const auto& h = res_hooks().mnv_greater;
    return h ? h(a, act) : u_mnv_greater(act, a, true);
}

std::pair<int32_t, int32_t> res_dmg_shields(const unit_t& t)
{
    if (const auto& h = res_hooks().dmg_shields)
        return h(t);
    std::pair<int32_t, int32_t> codes{0, 0};
    if (t.pwrs.has(fid::pwr_dmg_shield_thorn))
        codes.first = pwr_by_id(fid::pwr_dmg_shield_thorn).v;
    if (t.pwrs.has(fid::pwr_dmg_shield_fire))
        codes.second = pwr_by_id(fid::pwr_dmg_shield_fire).v;
    return codes;
}

namespace btl_res_impl {

// The largest die shift passed on: a d20 cannot move further, and a bigger shift would overflow.
constexpr int32_t shift_max = 20;
// Record flag: critical.
constexpr int32_t rec_crit = 0x100000;

Str tx(const char16_t* key) { return get_text(key).n; }

void float_over(unit_t& u, const Str& text)
{
    if (const auto& h = btl_hooks().float_txt)
        h(u, text, 0xffffffffu, 0);
}

bool is_save(int32_t k) { return k == 2 || k == 3 || k == 4; }

// Feedback over a unit the player sees: a sound and a floating text.
void show(unit_t& u, const char16_t* snd, const char16_t* key)
{
    if (!btl_seen_by_player(u.pos))
        return;
    if (const auto& h = act_hooks().play_snd)
        h(Str(snd));
    float_over(u, tx(key));
}

// Indented line: several records or an area start each target on a line of its own. Any area
// counts, also the cone, the line and the whole map, which reach several units as well.
void indent(do_act_t& c)
{
    if (c.n_atks > 1 || c.act->u_aoe(c.actor) != 0)
        log_buf() += u"\n    ";
}

}  // namespace btl_res_impl

void btl_show_miss(unit_t& u) { btl_res_impl::show(u, u"atk_miss", u"miss"); }

void btl_show_resisted(unit_t& u) { btl_res_impl::show(u, u"spl_resisted", u"s_resisted"); }

bool act_touch_crits(const act_t& a)
{
    return !a.dmgs.empty() && (a.dmgs.front().count >= 0 || a.dmgs.front().count == dmg_cnt_wpn)
           && !(a.flags & pwf_no_crit) && a.pre_vs == 8;
}

bool act_can_crit(const act_t& a) { return a.wpn_crit_ok() || act_touch_crits(a); }

roll_res_t act_roll(do_act_t& c, int32_t k, int32_t b, int32_t v, int32_t w, int32_t flags)
{
    unit_t& a = *c.actor;
    roll_res_t r;
    if (!btl_res_impl::is_save(k)) {
        int64_t cb = b;
        if (a.pwrs.has(fid::pwr_crit_bns) && b != roll_none)
            cb += pwr_by_id(fid::pwr_crit_bns).v;
        const int32_t shift = a.btl.side == 0 ? std::clamp(plyr_miss_acc, 0, btl_res_impl::shift_max) : 0;
        atk_roll(r, b, clamp32(cb), v, flags, w, shift);
    } else {
        // The target saves with v against the difficulty b.
        const bool auto_fail = b == roll_none || v == roll_auto;
        const bool saved = roll_d20_save(v, b);
        r = {b, v, last_roll, 0, 0};
        if (!saved)
            r.flags = rr_hit | (auto_fail ? rr_auto : 0);
        else if (flags & rf_partial)
            r.flags = rr_hit | rr_miss4;
    }
    const int32_t atk = c.act->atk;
    if ((atk >= atk_kind::melee && atk <= atk_kind::ranged_touch) || atk == atk_kind::manoeuvre || k == 8)
        a.conds.end(fid::pcond_first_atk_20, 1);
    if (a.btl.side == 0) {
        const int32_t bns = btl_diff_cur().plyr_miss_bns;
        if (!(r.flags & rr_hit) || (r.flags & rr_miss4)) {
            if (bns > 0)
                plyr_miss_acc = clamp32(int64_t{plyr_miss_acc} + bns);
        } else if (!(r.flags & rr_auto)) {
            plyr_miss_acc = 0;
        }
    }
    return r;
}

bool act_pre_check(do_act_t& c, const atk_info_t& r, unit_t& t, int32_t v, roll_res_t& pre)
{
    pre = roll_res_t{};
    pre_roll_t p;
    if (v == roll_auto || !pre_roll(p, *c.act, r, *c.actor, t))
        return false;
    int32_t flags = 0;
    if (act_touch_crits(*c.act) && !t.has_trait(fid::trait_tr_no_crit))
        flags |= rf_crit_ok;
    if (!btl_res_impl::is_save(p.kind)) {
        log_buf() += p.name;
        log_buf() += u" ";
        log_buf() += btl_res_impl::tx(u"roll");
        log_buf() += u": ";
    }
    pre = act_roll(c, p.kind, p.bns, p.val, r.threat, flags);
    if (pre.flags & rr_hit)
        return false;
    btl_show_miss(t);
    c.res |= ar_used_up;
    return true;
}

bool act_miss_chance(do_act_t& c, const atk_info_t& r, unit_t& t)
{
    if (r.miss_pct <= 0)
        return false;
    if (!roll_pct(r.miss_pct, btl_res_impl::tx(u"s_miss_chance"), str_fmt(u"<c=a>%s</c>", btl_res_impl::tx(u"miss")),
                  btl_res_impl::tx(u"hit")))
        return false;
    btl_show_miss(t);
    c.res |= ar_used_up;
    return true;
}

bool act_spell_resisted(do_act_t& c, unit_t& t)
{
    unit_t& a = *c.actor;
    if (!act_sr_applies(*c.act, a, t))
        return false;
    const int64_t b = int64_t{a.drv[drv_unsr]} + u_caster_lv_for(a, c.order.id);
    if (chk_log_rnd(btl_res_impl::tx(u"sr"), clamp32(b), t.drv[drv_sr]))
        return false;
    btl_show_resisted(t);
    c.res |= ar_used_up;
    return true;
}

namespace btl_res_impl {

// Item-effect deflection of a ranged weapon attack: effect 106 once a round, else 105 once a battle.
bool ie_deflect(unit_t& t)
{
    const auto has = [&t](int32_t e) { return std::find(t.itm_effs.begin(), t.itm_effs.end(), e) != t.itm_effs.end(); };
    if (!(t.btl.turn_bits & 0x4u) && has(106)) {
        float_over(t, item_effect(106).n);
        t.btl.turn_bits = t.btl.turn_bits ^ 0x4u;
        return true;
    }
    if (!(t.btl.bflags & 0x20u) && has(105)) {
        float_over(t, item_effect(105).n);
        t.btl.bflags = t.btl.bflags ^ 0x20u;
        return true;
    }
    return false;
}

// Catch: the caught missile thrown back later or put into the party's bag.
void catch_missile(do_act_t& c, const atk_info_t& r, unit_t& t)
{
    unit_t& a = *c.actor;
    float_over(t, pwr_by_id(fid::pwr_catch_missile).n);
    const bool thrown = r.weapon.id != 0 && !r.weapon.tmpl().is_launcher();
    itm2_t copy;
    if (thrown) {
        copy = r.weapon;
    } else if (r.weapon.id != 0) {
        const itm2_t* shot = a.eqpts.shot_itm(r.weapon);
        if (shot == nullptr || shot->id == 0)
            return;
        copy = *shot;
    } else {
        return;
    }
    copy.owner = nullptr;
    copy.set_count(1);
    // Total cover between the two keeps the catcher from throwing it back.
    if (thrown && !t.pwrs.is_on(fid::pwr_catch_missile) && btl_seen_by_side(a.pos, t.btl.side) && bf_lof_clear(t, a)) {
        c.throw_back.push_back({&t, copy.id});
        log_buf() += u" ";
        log_buf() += tx(u"s_throw_back");
        log_buf() += u"! ";
        return;
    }
    if (t.btl.side != 0)
        return;
    log_buf() += u" ";
    log_buf() += str_fmt(get_text(u"s_got_itm_f_").n.buf, calc_itm_name(&copy));
    bag_put(copy, 1);
    if (thrown && r.weapon.enh > 0)
        a.eqpts.itm_at(r.entry.slot).add_count(-1);
}

}  // namespace btl_res_impl

bool act_deflect(do_act_t& c, const atk_info_t& r, unit_t& t)
{
    const act_t& act = *c.act;
    if (t.conds.no_dex_def() || (t.conds.flags & 0x20u))
        return false;
    if (act.atk == atk_kind::ranged) {
        if (btl_res_impl::ie_deflect(t))
            return true;
    } else if (act.pre_vs != 8 || act.rng < 2 || !t.pwrs.has(fid::pwr_deflect_touch)) {
        return false;
    }
    int32_t pwr = 0;
    if (t.pwrs.can_use(fid::pwr_cf_deflect) && t.eqpts.free_hands() > 0)
        pwr = fid::pwr_cf_deflect;
    else if (t.pwrs.can_use(fid::pwr_deflect_alt)
             && (!res_hooks().deflect_alt_req || res_hooks().deflect_alt_req(t)))
        pwr = fid::pwr_deflect_alt;
    if (pwr == 0)
        return false;
    if (const auto& st = btl_move_hooks().stat)
        st(t, "def_arr");
    t.pwrs.spend(pwr, 1);
    if (!t.pwrs.has(fid::pwr_catch_missile) || act.atk != atk_kind::ranged) {
        btl_res_impl::float_over(t, pwr_by_id(pwr).n);
        return true;
    }
    btl_res_impl::catch_missile(c, r, t);
    return true;
}

void act_dmg_shields(do_act_t& c, unit_t& t)
{
    unit_t& a = *c.actor;
    const std::pair<int32_t, int32_t> codes = res_dmg_shields(t);
    const std::pair<int32_t, uint32_t> shields[] = {{codes.first, 4u}, {codes.second, 16u}};
    for (const auto& [code, types] : shields) {
        if (code <= 0)
            continue;
        dmg_term_t d;
        if (is_dice_plus_code(code)) {
            const dice_plus_t p = dice_plus_from_code(code);
            d.count = p.count, d.sides = p.sides, d.bonus = p.bonus;
        } else {
            const dice_t p = dice_from_code(code);
            d.count = p.count, d.sides = p.sides;
        }
        d.types = types;
        dmg_bounce(a, &t, d);
    }
    if (const auto& resp = res_hooks().melee_resp)
        resp(t, a);
}

namespace btl_res_impl {

// The hit: everything from the miss chance to the announcement; false when the handling ended
// before the bookkeeping.
bool hit(do_act_t& c, atk_info_t& r, const roll_res_t& res, unit_t& t)
{
    unit_t& a = *c.actor;
    const act_t& act = *c.act;
    res_hooks_t& h = res_hooks();
    const bool part = (res.flags & rr_miss4) != 0;
    if (!part && act_miss_chance(c, r, t))
        return false;
    if (act_spell_resisted(c, t))
        return false;
    if (part) {
        log_buf() += str_fmt(u" %s", tx(u"s_miss_dmg_eff"));
        log_buf() += u": ";
    }
    if (act_deflect(c, r, t))
        return false;
    if ((act.atk == atk_kind::melee || act.atk == atk_kind::ranged) && t.pwrs.can_use(fid::pwr_dodge_once)
        && !t.conds.is_helpless()) {
        t.pwrs.spend(fid::pwr_dodge_once, 1);
        const Str& name = pwr_by_id(fid::pwr_dodge_once).n;
        float_over(t, name);
        log_buf() += name;
        log_buf() += u". ";
        return false;
    }
    const bool was_prone = t.conds.has(fid::cond_prone);
    const bool was_alive = t.hp > 0;
    // The power's own rule by id on the struck unit; the maneuver moves come first.
    res_special(c, r, t, res);
    // A curing attack ends the first curable condition of every unit it reaches.
    cure_cond(c, t);
    act_on_hit(c, r, res, t);
    if (h.after_hit)
        h.after_hit(c, r, t, res);
    const bool knocked = !was_prone && t.conds.has(fid::cond_prone);
    if (knocked) {
        c.res |= ar_prone;
        btl_knock_down = true;
    }
    if (was_alive && t.hp <= 0)
        c.res |= ar_dropped;
    if (act_is_melee(act))
        act_extra_dmg(c, r, t);
    // A unit that fell lets go of its grips and links.
    conds_check_links();
    // The greater feats answer as if knocked down; the pass that knocked down is checked here.
    if (t.hp > 0 && u_is_hostile_to(a, t) && res_mnv_greater(a, c.order.id)
        && (c.order.id != fid::pwr_mnv_105 || knocked) && !u_vec_has(c.mnv_hit, &t))
        c.mnv_hit.push_back(&t);
    if (c.order.id == fid::pwr_self_1147)
        cond_give_self(fid::pcond_might_cl, a, 0, 0, 0);
    else if (c.order.id == fid::pwr_act_treat)
        t.btl.bflags = t.btl.bflags ^ 0x8u;
    if (act.atk == atk_kind::melee)
        act_dmg_shields(c, t);
    if (h.announces_hit && h.announces_hit(c.order.id)) {
        log_buf() += act.n;
        log_buf() += u". ";
        float_over(t, act.n);
    }
    return true;
}

}  // namespace btl_res_impl

void act_apply_unit(do_act_t& c, atk_info_t& r, const act_outcome_t& o)
{
    if (o.unit == nullptr)
        return;
    unit_t& t = *o.unit;
    unit_t& a = *c.actor;
    const act_t& act = *c.act;
    const int32_t id = c.order.id;
    // Songs 1083 and 1084 work only on the units they hold.
    if ((id == fid::pwr_song_captivate || id == fid::pwr_song_endurance)
        && std::find(a.btl.bound.begin(), a.btl.bound.end(), &t) == a.btl.bound.end())
        return;
    btl_res_impl::indent(c);
    log_buf() += btl_u_name(t);
    log_buf() += u": ";
    if (act.is_hostile() && t.conds.has_from(fid::cond_link, &a))
        t.conds.end(fid::cond_link, 5);
    if (c.take_unit(t))
        return;
    roll_res_t pre;
    if (act_pre_check(c, r, t, o.value, pre))
        return;
    int32_t flags = 0;
    int32_t v = o.value;
    if (r.threat >= 1 && act.wpn_crit_ok() && !t.has_trait(fid::trait_tr_no_crit))
        flags |= rf_crit_ok;
    if (act.miss_eff())
        flags |= rf_partial;
    if (act.def == 6 || act.def == 7) {
        v = clamp32(int64_t{v} - 10);
        flags |= rf_opposed;
    }
    act_stun_arm(c, t);
    roll_res_t res = act_roll(c, act.def, r.atk, v, r.threat, flags);
    res.flags |= pre.flags & rr_crit;
    btl_knock_down = false;
    const bool hit = (res.flags & rr_hit) != 0;
    if (!hit) {
        if (id == fid::pwr_act_still_palm_end)
            t.conds.end(fid::pcond_cf_still_palm, 1);
        btl_show_miss(t);
    } else if (!btl_res_impl::hit(c, r, res, t)) {
        return;
    }
    auto it = std::find_if(c.reached.begin(), c.reached.end(), [&t](const do_act_t::reached_t& e) { return e.u == &t; });
    if (it != c.reached.end()) {
        if (hit)
            ++it->hits;
    } else {
        c.reached.push_back({&t, hit ? 1 : 0});
        c.reached_units.push_back(&t);
    }
    c.note_unit(t, hit);
    if (const auto& st = res_hooks().stats_atk)
        st(a, t, c.order, res);
}

void act_apply_other(do_act_t& c, atk_info_t& r, const act_outcome_t& o)
{
    if (o.kind != ok_cell && o.kind != ok_fallen && o.kind != ok_area && o.kind != ok_empty)
        return;
    btl_res_impl::indent(c);
    if (o.kind == ok_area && o.obj != nullptr) {
        log_buf() += str_fmt(u"<c=y>%s</c> %s", pwr_by_id(o.obj->pwr).n, btl_res_impl::tx(u"area"));
        log_buf() += u": ";
    } else if (o.kind == ok_fallen && o.unit != nullptr) {
        log_buf() += btl_u_name(*o.unit);
        log_buf() += u": ";
    }
    const roll_res_t res = act_roll(c, c.act->def, r.atk, o.value, r.threat, 0);
    if (res.flags & rr_hit)
        act_special_outcome(c, res.flags, *c.actor, o);
}

void u_simple_atk(unit_t& a, unit_t& t, const dmg_term_t& d, int32_t k, int32_t def, int32_t f)
{
    const dmg_vec_t list{d};
    dmg_vec_t crit;
    dmg_vec_mul(list, crit, 2);
    const int32_t b = a.atk_val(k, nullptr);
    roll_res_t res;
    atk_roll(res, b, b, t.def(def), f, 1, 0);
    if (!(res.flags & rr_hit))
        return;
    dmg_res_t rec;
    dmg_roll(rec, (res.flags & rr_crit) ? crit : list, t);
    if (res.flags & rr_crit)
        rec.flags |= btl_res_impl::rec_crit;
    if (res.flags & rr_miss4) {
        half_keep1(rec.amount);
        log_buf() += str_fmt(u" %s", btl_res_impl::tx(u"s_miss_dmg_eff"));
        log_buf() += u": ";
    }
    u_apply_dmg_src(&a, t, rec, 1);
}
