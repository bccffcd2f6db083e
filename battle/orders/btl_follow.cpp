#include "battle/orders/btl_follow.h"

#include <algorithm>
#include <array>
#include <climits>

#include "base/dice.h"
#include "base/rnd.h"
#include "base/text_rec.h"
#include "battle/ai/btl_ai.h"
#include "battle/orders/btl_itm_use.h"
#include "battle/orders/btl_act_ctx.h"
#include "battle/orders/btl_act_run.h"
#include "battle/orders/btl_opportunity_atks.h"
#include "battle/loop/btl_hooks.h"
#include "battle/loop/btl_loop.h"
#include "battle/field/btl_query.h"
#include "battle/resolve/btl_resolution.h"
#include "battle/resolve/btl_hit.h"
#include "battle/resolve/btl_roll.h"
#include "battle/orders/btl_summons.h"
#include "battle/field/btl_targeting.h"
#include "battle/resolve/btl_valid.h"
#include "battle/field/btl_vis.h"
#include "battle/loop/btl_state.h"
#include "gui/log.h"
#include "rules/fixed_ids.h"
#include "rules/hr.h"
#include "rules/pwr.h"
#include "rules/vocab.h"
#include "units/combat/u_conds.h"
#include "units/powers/u_pwrs.h"
#include "units/progress/u_skls.h"
#include "units/record/u_unit.h"

follow_hooks_t& follow_hooks()
{
    static follow_hooks_t h;
    return h;
}

std::vector<unit_t*> follow_cmps(const unit_t& u)
{
    const auto& h = follow_hooks().companions;
    return h ? h(u) : u_summons_of(u, 2);
}

void follow_give_conds(do_act_t& c, atk_info_t& r, const roll_res_t& rr, unit_t& t)
{
    if (const auto& h = follow_hooks().give_conds)
        h(c, r, rr, t);
    else
        act_give_conds(c, r, rr, t);
}

int32_t follow_ai_lv(const unit_t& u)
{
    const auto& h = follow_hooks().ai_lv;
    return h ? h(u) : ai_level(u);
}

namespace btl_follow_impl {

constexpr uint32_t col_white = 0xfff8f8eeu;  // floating text colour
constexpr int32_t turn_flag_cleaved = 0x2;   // turn flag: cleaved this turn
constexpr uint32_t of_first_pnl = 0x200;     // the first attack takes condition 57's penalty
constexpr int32_t drv_ctr_atk = 32;          // counter-attack chance in percent
constexpr int32_t mnv_atk_kind = 6;          // attack kind of maneuvers
constexpr int32_t ms_flags_pick = 4096;      // multi-select flags of power 1535's choice

// Power name and value.
const Str& pn(int32_t id) { return pwr_by_id(id).n; }
int32_t pv(int32_t id) { return pwr_by_id(id).v; }

// Shown text of a key.
Str tx(const char16_t* key) { return get_text(key).n; }

// Float: a text over the unit in white.
void float_over(unit_t& u, const Str& text)
{
    if (const auto& f = btl_hooks().float_txt)
        f(u, text, col_white, 0);
}

// Hit points with the temporary ones, widened.
int64_t hp_all(const unit_t& u) { return int64_t{u.hp} + u.tmp_hp; }

// Enemy: another side than a, and a is not neutral.
bool enemy_of(const unit_t& a, const unit_t& u) { return u.btl.side != a.btl.side && a.btl.side != btl_side_neutral; }

// Spell sharing and spreading: to the companions and to units listening with power 1618.
void share_spell(do_act_t& c)
{
    unit_t& a = *c.actor;
    const act_t& act = *c.act;
    if (!act_is_spell(act) || c.order.id == fid::pwr_act_time_stop || c.atks.empty())
        return;
    // Asking about the caster itself must not leave a refusal for the preview.
    const Str refusal = tgt_refusal;
    const bool self_auto = act_tgt_value(c.order, a, a) == TGT_AUTO;
    tgt_refusal = refusal;
    if (!self_auto)
        return;
    atk_info_t& r = c.atks.front();
    roll_res_t rr;
    rr.flags = rr_hit;
    if ((act.flags & pwf_spl) && u_vec_has(c.reached_units, &a)) {
        for (unit_t* m : follow_cmps(a)) {
            if (m == nullptr || m->hp <= 0 || (hr_share_spls == 0 && cheb_dist(m->pos, a.pos) != 1))
                continue;
            log_end_line();
            log_buf() += str_fmt(u"%s: ", pn(fid::pwr_cmp_share));
            follow_give_conds(c, r, rr, *m);
        }
    }
    for (unit_t* u : btl_units_within(a, pv(fid::pwr_ft_quick_gift), btl_rel::not_self)) {
        if (u_vec_has(c.reached_units, u) || !u->pwrs.has(fid::pwr_ft_quick_gift))
            continue;
        const std::vector<int32_t>& picked = u->pwrs.opts_of(fid::pwr_ft_quick_gift);
        if (std::find(picked.begin(), picked.end(), c.order.id) == picked.end())
            continue;
        if (act_cover(a, c.order.id, u->pos) == 4)
            continue;
        log_end_line();
        log_buf() += str_fmt(u"%s: ", pn(fid::pwr_ft_quick_gift));
        follow_give_conds(c, r, rr, *u);
    }
    log_flush();
}

// Cleave target: random below AI level 3, else the weakest (the first of equals).
unit_t* cleave_tgt(const unit_t& a, const std::vector<unit_t*>& tg)
{
    if (follow_ai_lv(a) < 3)
        return ptr_vec_pick_random(tg);
    unit_t* best = nullptr;
    for (unit_t* t : tg)
        if (best == nullptr || hp_all(*t) < hp_all(*best))
            best = t;
    return best;
}

// Cleave: false when no cleave is due or no target stands ready; else runs it into ok.
bool cleave(do_act_t& c, bool& ok)
{
    unit_t& a = *c.actor;
    const bool dropped = (c.res & ar_dropped) != 0;
    const bool prone = (c.res & ar_prone) != 0 && a.pwrs.has(fid::pwr_cleave_prone);
    if (!(dropped || prone) || !a.pwrs.has(fid::pwr_cleave))
        return false;
    if ((a.btl.turn_flags & turn_flag_cleaved) && !a.pwrs.has(fid::pwr_cleave_more))
        return false;
    const std::vector<unit_t*> tg = act_possible_tgts(a, fid::pwr_atk_melee);
    if (tg.empty())
        return false;
    unit_t* t = cleave_tgt(a, tg);
    a.btl.turn_flags |= turn_flag_cleaved;
    log_buf() += str_fmt(u"<c=r>%s</c> - ", pn(fid::pwr_cleave));
    float_over(a, pn(fid::pwr_cleave));
    ok = btl_run_order(a, btl_order_t{fid::pwr_atk_melee, 0, t->pos.x, t->pos.y, of_extra | of_follow});
    return true;
}

// Grab: the last damaged target of power 2400's holder is held fast.
void grab(do_act_t& c)
{
    unit_t& a = *c.actor;
    unit_t* t = c.last_tgt;
    if (c.last_dmg <= 0 || t == nullptr || t->hp <= 0 || a.hp <= 0 || !a.pwrs.has(fid::pwr_tr_grab))
        return;
    if (t->size() >= a.size() || (c.order.flags & of_first_pnl) || a.conds.has(fid::cond_gripping))
        return;
    cond_app_t g;
    g.set_dur(fid::cond_gripped, &a, a.atk_val(mnv_atk_kind, nullptr), 0, 0, c.last_dmg);
    g.apply(*t);
}

// Counter roll: d100 against 100 - chance; a chance of 30 strikes back on 71 or more.
bool counter_roll(int32_t chance)
{
    const int32_t r = rnd() % 100 + 1;
    const int32_t need = 100 - chance;
    const bool ok = r > need;
    const Str word = str_fmt(u"<c=a>%s</c>", tx(ok ? u"tgr_ca" : u"no_tgr_ca"));
    log_buf() += str_fmt(u"%s (<c=u>%d</c> vs %d)", word, r, need);
    log_buf() += u". ";
    return ok;
}

// Hands scope: the unit's hand items set aside and the caught missile put in the main hand, with
// the attack lists held to the main hand; everything put back when it ends.
class hands_scope_t {
public:
    hands_scope_t(unit_t& u, int32_t itm) : u_(u), saved_{u.eqpts.eqps[0], u.eqpts.eqps[1]}, slot_(0)
    {
        itm2_t caught(itm, 1);
        caught.owner = &u;
        u.eqpts.eqps[0] = caught;
        u.eqpts.eqps[1] = itm2_t();
    }
    ~hands_scope_t()
    {
        u_.eqpts.eqps[0] = saved_[0];
        u_.eqpts.eqps[1] = saved_[1];
    }
    hands_scope_t(const hands_scope_t&) = delete;
    hands_scope_t& operator=(const hands_scope_t&) = delete;

private:
    unit_t& u_;                     // the catcher
    std::array<itm2_t, 2> saved_;   // its hand items
    forced_slot_scope_t slot_;      // the attack lists held to the main hand
};

}  // namespace btl_follow_impl

unit_t* ptr_vec_pick_random(const std::vector<unit_t*>& v)
{
    if (v.empty())
        return nullptr;
    if (v.size() < 2)
        return v.front();
    return v[static_cast<size_t>(rnd_below(static_cast<int64_t>(v.size())))];
}

void act_counter_atks(do_act_t& c)
{
    namespace fi = btl_follow_impl;
    unit_t& a = *c.actor;
    for (size_t i = 0; i < c.reached.size() && a.hp > 0; ++i) {
        const do_act_t::reached_t e = c.reached[i];
        if (e.u == nullptr || e.hits != 0)
            continue;
        unit_t& q = *e.u;
        const int32_t chance = q.drv[fi::drv_ctr_atk];
        if (!fi::enemy_of(a, q) || chance <= 0 || !u_can_aoo(q) || u_held_by(q, a))
            continue;
        if (!act_can_target_unit(q, fid::pwr_atk_melee, a))
            continue;
        const bool ok = fi::counter_roll(chance);
        log_end_line();
        if (!ok)
            continue;
        fi::float_over(q, fi::tx(u"ca"));
        u_make_aoo(q, a, aoo_of_counter);
    }
}

void frighten_effect(do_act_t& c)
{
    namespace fi = btl_follow_impl;
    unit_t& a = *c.actor;
    if (!a.pwrs.has(fid::pwr_act_361))
        return;
    const std::vector<unit_t*> foes = btl_find_units(a, btl_rel::hostile, 0, INT32_MAX);
    if (foes.empty())
        return;
    const int32_t mark = log_buf().len();
    log_buf() += str_fmt(u"<c=y>%s</c>: ", fi::pn(fid::pwr_act_361));
    log_indent();
    const int64_t lvl64 = int64_t{u_skl_total(a, fid::skl_skl_intim)} + 10;
    const int32_t lvl = static_cast<int32_t>(std::clamp<int64_t>(lvl64, INT32_MIN, INT32_MAX));
    const dice_t dd = dice_from_code(std::max(fi::pv(fid::pwr_act_361), 4));
    bool any = false;
    for (unit_t* e : foes) {
        if (!btl_seen_by_side(e->pos, a.btl.side) || int64_t{e->lv} > 2 * int64_t{a.lv})
            continue;
        any = true;
        log_nl();
        log_buf() += str_fmt(u"%s: ", e->name_or_unnamed());
        cond_app_t f;
        const int32_t dur = std::max(roll_dice(dd.count, dd.sides), 1);
        f.set_dur(e->lv < a.lv ? fid::cond_fear_p : fid::cond_fear_s, &a, lvl, dur, 0, 0);
        f.apply(*e);
    }
    log_outdent();
    if (any) {
        log_flush();
    } else {
        // Nobody was affected: the line goes as if never written.
        Str& b = log_buf();
        if (b.len() > mark)
            b.drop_back(b.len() - mark);
    }
}

void ally_fury_effect(do_act_t& c)
{
    namespace fi = btl_follow_impl;
    unit_t& a = *c.actor;
    if (!a.pwrs.has(fid::pwr_act_1535))
        return;
    const std::vector<unit_t*> near =
        btl_units_within(a, fi::pv(fid::pwr_act_1535), btl_rel::same_side | btl_rel::not_self);
    if (near.empty())
        return;
    std::vector<unit_t*> chosen = near;
    const auto& pick = follow_hooks().multi_sel;
    if (!u_ai_controlled(a) && pick) {
        chosen.clear();
        if (!pick(near, fi::pn(fid::pwr_act_1535), fi::ms_flags_pick, chosen))
            return;
    }
    log_buf() += str_fmt(u"<c=y>%s</c>: ", fi::pn(fid::pwr_act_1535));
    log_indent();
    for (unit_t* u : chosen) {
        if (u == nullptr)
            continue;
        log_nl();
        log_buf() += str_fmt(u"%s: ", u->name_or_unnamed());
        cond_give(fid::pcond_cf_fury, &a, *u, std::max(u->abi_mod(2) + 3, 1), 0, 0);
    }
    log_outdent();
    log_flush();
}

void act_return_missiles(do_act_t& c)
{
    unit_t& a = *c.actor;
    // A copy: a thrown-back missile may be caught and queued again by a nested order.
    const std::vector<do_act_t::throw_back_t> list = c.throw_back;
    for (const do_act_t::throw_back_t& e : list) {
        if (a.hp <= 0)
            break;
        if (e.u == nullptr || e.u->hp <= 0 || !e.u->conds.can_act())
            continue;
        btl_follow_impl::hands_scope_t hands(*e.u, e.itm);
        btl_run_order(*e.u, btl_order_t{fid::pwr_atk_ranged, 0, a.pos.x, a.pos.y, of_extra});
    }
}

bool act_follow_ups(do_act_t& c)
{
    namespace fi = btl_follow_impl;
    unit_t& a = *c.actor;
    fi::share_spell(c);
    if (c.order.id == fid::pwr_cf_fury) {
        frighten_effect(c);
        ally_fury_effect(c);
        return true;
    }
    if (a.hp > 0 && c.act->atk == atk_kind::melee) {
        bool ok = true;
        if (fi::cleave(c, ok))
            return ok;
        act_counter_atks(c);
        fi::grab(c);
    }
    // The struck units stay in the order they were struck in.
    const std::vector<unit_t*> struck = c.melee_hit;
    for (unit_t* u : struck)
        if (u != nullptr)
            u_provoke(*u, &a, aoo_of_336);
    const std::vector<unit_t*> thrown = c.mnv_hit;
    for (unit_t* u : thrown)
        if (u != nullptr)
            u_provoke(*u, &a, 0);
    if (c.area != nullptr)
        area_act(*c.area, c.area->cells);
    act_return_missiles(c);
    return true;
}
