/*
 * Works out which battle orders give free attacks and to whom, runs those attacks, and rolls the
 * concentration checks of a unit disturbed while acting. act_aoo_list filters an order through
 * act_provokes, then answers with either the whole threat list or the order's target alone;
 * u_provoke skips that question and resolves the filtered threats directly. Attacks go through
 * btl_run_order one at a time, so a list can change the state its later attackers are tested
 * against. aoo_resolve leaves its best damaging rating in aoo_top_rating, which u_conc_dmg may use
 * as its difficulty, so that check must run before another resolution overwrites it.
 */
#include "battle/orders/btl_opportunity_atks.h"

#include <algorithm>
#include <climits>

#include "base/text_rec.h"
#include "battle/orders/btl_act_ctx.h"
#include "battle/orders/btl_act_run.h"
#include "battle/loop/btl_hooks.h"
#include "battle/orders/btl_maneuvers.h"
#include "battle/field/btl_query.h"
#include "battle/resolve/btl_roll.h"
#include "battle/resolve/btl_valid.h"
#include "gui/log.h"
#include "items/itm.h"
#include "rules/fixed_ids.h"
#include "rules/hr.h"
#include "rules/pwr.h"
#include "rules/skl.h"
#include "rules/vocab.h"
#include "units/combat/u_atks.h"
#include "units/progress/u_cls.h"
#include "units/combat/u_conds.h"
#include "units/powers/u_pwr_q.h"
#include "units/progress/u_skls.h"
#include "units/stats/u_stat_q.h"
#include "units/record/u_unit.h"

int32_t aoo_top_rating = 0;

namespace btl_aoo_impl {

constexpr uint32_t grp_bows = 1u << 10;  // weapon group 10 as a group mask
constexpr uint32_t unit_flag_cast_def = 1u << 26;  // casting defensively is switched on
constexpr int32_t drv_max_aoo = 130;    // attacks of opportunity allowed per round
constexpr int32_t turn_bit_aoo_spell = 0x8;   // per-round flag: the power-336 attack was used

// Relation filter of a threat: adjacent without a wall corner, hostile (1330 reversed), able now.
constexpr uint32_t threat_filter = btl_rel::adj_open | btl_rel::hostile_1330 | btl_rel::can_aoo;

// Action record of an id, or null.
const act_t* act_of(int32_t id)
{
    return pwr_by_id(id).as_act();
}

// Spell level of an action: its ring when it is a spell, else 0.
int32_t spl_lv(const act_t* a)
{
    return a != nullptr && act_is_spell(*a) ? a->lv() : 0;
}

// Concentration skill name.
Str conc_name()
{
    return skl_get(fid::skl_skl_concentr).n;
}

// Highest ability modifier of a unit.
int32_t best_abi_mod(const unit_t& u)
{
    // Starting from ability 0 instead of from zero keeps the result right when all six modifiers
    // are negative.
    int32_t m = u.abi_mod(0);
    for (int32_t i = 1; i < 6; ++i)
        m = std::max(m, u.abi_mod(i));
    return m;
}

// Unarmed melee: a melee attack with an empty main hand or the unarmed strike first.
bool unarmed_melee(const unit_t& u, const act_t& a)
{
    if (a.atk != atk_kind::melee)
        return false;
    if (u.eqpts.eqps[0].id == 0)
        return true;
    const atk_list_t l = u.eqpts.atks(1, 0);
    return !l.atks.empty() && l.atks.front().itm == fid::itm_tpl_n_unarm;
}

// Saturating sum of three ratings parts.
int32_t sat_add(int64_t a, int64_t b)
{
    // The sum is made in 64 bits and clamped, so extreme ratings stop at the int32_t limits
    // instead of wrapping to the other sign.
    return static_cast<int32_t>(std::clamp<int64_t>(a + b, INT32_MIN, INT32_MAX));
}

}  // namespace btl_aoo_impl

int32_t u_atk_rating(const unit_t& u)
{
    // A best modifier of 4 at level 7 gives 4 + 7 + 10 = 21.
    return btl_aoo_impl::sat_add(int64_t{btl_aoo_impl::best_abi_mod(u)} + u.lv, 10);
}

bool u_can_aoo(const unit_t& u)
{
    namespace ai = btl_aoo_impl;
    if (u.btl.aoo_made >= u.drv[ai::drv_max_aoo])
        return false;
    if (u.atk_act() != fid::pwr_atk_melee)
        return false;
    if (u.eqpts.hands_have_wpn(wf_whip, 0))
        return false;
    // Hit points, acting, not helpless, alert (unless 2447 or 63), not gripping.
    return u.conds.can_react();
}

std::vector<unit_t*> u_threat_units(const unit_t& u)
{
    std::vector<unit_t*> out;
    btl_units_find(u, btl_aoo_impl::threat_filter, &out, 0, INT32_MAX);
    return out;
}

bool u_aoo_threatened(const unit_t& u)
{
    // No list is needed for a yes or no answer, so the search gets a null output and the
    // first_only bit.
    return btl_units_find(u, btl_aoo_impl::threat_filter | btl_rel::first_only, nullptr, 0, INT32_MAX) > 0;
}

bool act_provokes(const unit_t& u, int32_t id)
{
    namespace ai = btl_aoo_impl;
    if (id == fid::pwr_ord_move && u.pwrs.has(fid::pwr_move_no_aoo))
        return false;
    if (id == fid::pwr_ord_swap_wpns && u.pwrs.has(fid::pwr_quick_draw))
        return false;
    if (is_mnv(id) && u_mnv_improved(u, id))
        return false;
    const act_t* a = ai::act_of(id);
    if (a == nullptr)
        return false;
    // Must come before the switch, whose melee case looks just for a whip and would let an unarmed
    // attacker through without provoking.
    if (ai::unarmed_melee(u, *a))
        return !u.pwrs.has(fid::pwr_unarmed_ok) && !u.conds.has(fid::pcond_beast_form) && !u_has_nwpns(u);
    switch (a->atk) {
    case atk_kind::melee:
        return u.eqpts.hands_have_wpn(wf_whip, 0);
    case atk_kind::ranged:
        // The bow exemption ends the matter here; other ranged attacks leave the switch and are
        // still judged by the weapon-like test below.
        if (u.pwrs.has(fid::pwr_bow_no_aoo) && u.eqpts.hands_have_wpn(0, ai::grp_bows))
            return false;
        break;
    default:
        if (act_is_spell(*a) && u.pwrs.has(fid::pwr_spl_no_aoo))
            return false;
        break;
    }
    const bool wpn_like = a->t2 == 7 || a->t2 == 8 || (a->flags & pwf_wpn_like) != 0 || (a->flags2 & pwf2_kind2) != 0;
    return !wpn_like;
}

std::vector<unit_t*> act_aoo_list(const unit_t& u, const btl_order_t& o)
{
    namespace ai = btl_aoo_impl;
    if ((o.flags & aoo_of_none) || u.conds.has(fid::pcond_act_time_stop) || !act_provokes(u, o.id))
        return {};
    const act_t* a = ai::act_of(o.id);
    // An unimproved maneuver or an unarmed attack opens the unit to its target alone, not to every
    // threatening neighbour.
    const bool only_tgt = (is_mnv(o.id) && u_mnv_provokes(u, o.id)) || (a != nullptr && ai::unarmed_melee(u, *a));
    if (!only_tgt)
        return u_threat_units(u);
    const pt_t cell{o.x, o.y};
    unit_t* t = act_unit_in_cell(u, cell);
    // The target gets its attack only from exactly one cell away, on another side and still able
    // to react; otherwise nobody does.
    if (t == nullptr || cheb_dist(u.pos, cell) != 1 || t->btl.side == u.btl.side || !u_can_aoo(*t))
        return {};
    return {t};
}

void u_make_aoo(unit_t& q, unit_t& t, uint32_t flags)
{
    // Tested again although the lists were already filtered, because an earlier attack of the same
    // list may have felled the target or changed what this attacker can do.
    if (!u_can_aoo(q) || t.hp <= 0)
        return;
    if (flags & aoo_of_336) {
        // Marked before the attack runs, so u_aoo_threats called with aoo_of_336 during its
        // follow-ups already leaves this unit out.
        q.btl.turn_bits = q.btl.turn_bits | btl_aoo_impl::turn_bit_aoo_spell;
        log_buf() += str_fmt(u"<c=r>* %s *</c> - ", pwr_by_id(fid::pwr_aoo_spells).n);
    }
    btl_run_order(q, btl_order_t{fid::pwr_atk_melee, 0, t.pos.x, t.pos.y, flags | of_extra | of_aoo});
}

void aoo_resolve(const std::vector<unit_t*>& list, unit_t& t, uint32_t flags)
{
    aoo_top_rating = 0;
    // Kept aside until the end: each free attack's own follow-ups resolve attacks of their own,
    // which would reset the slot in the middle of this list.
    int32_t top = 0;
    for (unit_t* q : list) {
        if (t.hp <= 0)
            break;
        if (q == nullptr)
            continue;
        // Temporary hit points are counted in, so a hit they soak up still counts as damage: 20 +
        // 5 before and 20 + 2 after is a drop from 25 to 22.
        const int64_t before = int64_t{t.hp} + t.tmp_hp;
        u_make_aoo(*q, t, flags);
        if (int64_t{t.hp} + t.tmp_hp < before)
            top = std::max(top, u_atk_rating(*q));
    }
    // Written even when the list was empty or every attack missed; the rating is then 0.
    aoo_top_rating = top;
}

std::vector<unit_t*> u_aoo_threats(const unit_t& t, const unit_t* skip, uint32_t flags)
{
    std::vector<unit_t*> out = u_threat_units(t);
    std::erase_if(out, [&](const unit_t* q) {
        if (q == skip || u_held_by(*q, t))
            return true;
        if (flags & aoo_of_336)
            return !q->pwrs.has(fid::pwr_aoo_spells) || (q->btl.turn_bits & btl_aoo_impl::turn_bit_aoo_spell) != 0;
        return false;
    });
    return out;
}

void u_provoke(unit_t& t, const unit_t* skip, uint32_t flags)
{
    aoo_resolve(u_aoo_threats(t, skip, flags), t, flags);
}

int32_t u_conc_check(unit_t& u, const Str& label, int32_t act, int32_t d, int32_t b)
{
    namespace ai = btl_aoo_impl;
    const act_t* a = ai::act_of(act);
    const bool spell = a != nullptr && act_is_spell(*a);
    // A spell of level 3 against a base of 15 gives a difficulty of 18; an action that is not a
    // spell adds 0.
    const int32_t dc = ai::sat_add(d, ai::spl_lv(a));
    log_buf() += str_fmt(u"%s: %s - ", u.name_or_unnamed(), label);
    const int64_t bonus = int64_t{u_skl_total(u, fid::skl_skl_concentr)} + b + (u.pwrs.has(fid::pwr_conc_4) ? 4 : 0);
    const bool ok = chk_log_rnd(ai::conc_name(), ai::sat_add(bonus, 0), dc);
    if (!ok && spell)
        log_buf() += str_fmt(u"%s! ", get_text(u"s_lost_spl").n);
    log_flush();
    // Failure is -1 and not 0, since the callers that pass this answer on use 0 for "no check was
    // needed".
    return ok ? 1 : -1;
}

int32_t u_conc_dmg(unit_t& u, int32_t act, int32_t dmg)
{
    namespace ai = btl_aoo_impl;
    const act_t* a = ai::act_of(act);
    if (dmg <= 0 || a == nullptr || !(act_is_spell(*a) || a->atk == atk_kind::heal))
        return 0;
    // With hr_conc set, the base is the best rating among the attackers that did damage in the
    // last resolution; otherwise 12 damage gives 22, and a level 3 spell raises that to 25.
    const int32_t base = hr_conc != 0 ? aoo_top_rating : ai::sat_add(dmg, 10);
    const int32_t dc = ai::sat_add(base, ai::spl_lv(a));
    log_buf() += str_fmt(u"%s: ", u.name_or_unnamed());
    const bool ok = chk_log_rnd(ai::conc_name(), u_skl_total(u, fid::skl_skl_concentr), dc);
    log_flush();
    return ok ? 1 : -1;
}

int32_t u_cast_def(unit_t& u, int32_t act, const std::vector<unit_t*>& threats)
{
    namespace ai = btl_aoo_impl;
    const act_t* a = ai::act_of(act);
    if (!(u.flags & ai::unit_flag_cast_def) || a == nullptr || !(act_is_spell(*a) || a->atk == atk_kind::heal))
        return 0;
    int32_t d = 15;
    if (hr_conc != 0 && !threats.empty()) {
        // INT32_MIN marks "no rating seen yet": if the list holds nothing but null entries, the
        // base falls back to 15.
        d = INT32_MIN;
        for (const unit_t* q : threats)
            if (q != nullptr)
                d = std::max(d, u_atk_rating(*q));
        if (d == INT32_MIN)
            d = 15;
    }
    // One holder among the threats is enough, and further holders add nothing: the power's value
    // enters the check once.
    const bool any_conc = std::any_of(threats.begin(), threats.end(),
                                      [](const unit_t* q) { return q != nullptr && q->pwrs.has(fid::pwr_conc_v); });
    const int32_t b = any_conc ? pwr_by_id(fid::pwr_conc_v).v : 0;
    return u_conc_check(u, get_text(u"s_cst_def").n, act, d, b);
}

int32_t u_conc_song_haste(unit_t& u, int32_t act)
{
    namespace ai = btl_aoo_impl;
    const act_t* a = ai::act_of(act);
    if (a == nullptr || !act_is_spell(*a))
        return 0;
    const auto& src = u_pwr_q_hooks().eff_src;
    // Without the hook, or when it finds no source unit for the effect, the song asks for no
    // check.
    const unit_t* s = src ? src(u, fid::pwr_song_haste) : nullptr;
    if (s == nullptr)
        return 0;
    const Pwr& p = pwr_by_id(fid::pwr_song_haste);
    // The difficulty comes from the singer, not from the acting unit: value 10, modifier 4 and 6
    // minstrel levels give 20. The spell's level is left out here because u_conc_check adds it.
    const int32_t d = ai::sat_add(int64_t{p.v} + s->abi_mod(5), class_level(*s, fid::cls_cls_minstrel));
    return u_conc_check(u, p.n, act, d, 0);
}
