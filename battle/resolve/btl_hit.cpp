/*
 * Turns an attack roll's result into its effects on one target: banishment, sudden deaths, damage,
 * conditions and knock-back. act_on_hit fixes the order of the steps and hands the same action
 * state, attack record and roll to them; steps test the target's hit points again because an
 * earlier one may have felled it. The pick functions choose the damage and condition entries that
 * suit the target, and the mask they return tells the caller whether to halve. The action state
 * carries the armed stun, the use counters and the units already struck from one hit to the next,
 * so act_stun_arm has to run before the hit it serves. While damage is applied, the actor, action
 * and order are published through three globals.
 */
#include "battle/resolve/btl_hit.h"

#include <algorithm>

#include "base/dice.h"
#include "base/num.h"
#include "base/rnd.h"
#include "base/text_rec.h"
#include "battle/orders/btl_simple.h"
#include "battle/orders/btl_act_ctx.h"
#include "battle/orders/btl_can_use.h"
#include "battle/loop/btl_hooks.h"
#include "battle/loop/btl_hp.h"
#include "battle/resolve/btl_itm_eff.h"
#include "battle/loop/btl_loop.h"
#include "battle/field/btl_query.h"
#include "battle/resolve/btl_roll.h"
#include "battle/resolve/btl_roll_modifiers.h"
#include "battle/loop/btl_state.h"
#include "gui/log.h"
#include "items/itm.h"
#include "rules/fixed_ids.h"
#include "rules/hr.h"
#include "rules/pwr.h"
#include "rules/vocab.h"
#include "units/save/u_battle_difficulty.h"
#include "units/progress/u_cls.h"
#include "units/combat/u_conds.h"
#include "units/combat/u_dmg.h"
#include "units/record/u_eqpts.h"
#include "units/powers/u_pwr_q.h"
#include "units/stats/u_stat_q.h"
#include "units/record/u_unit.h"

// Set and put back together by act_prog_scope_t, so a reader sees one matching actor, action and
// order. They point at objects of the caller and own nothing.
unit_t* act_prog_u = nullptr;
const act_t* act_prog_act = nullptr;
const btl_order_t* act_prog_ord = nullptr;

// The function-local static is built at the first call, so other files may fill hooks during their
// own start-up whatever the initialisation order.
hit_hooks_t& hit_hooks()
{
    static hit_hooks_t hooks;
    return hooks;
}

// The initialiser list saves the old globals before the body overwrites them; a scope opened
// inside another therefore gives the outer action back when it ends.
act_prog_scope_t::act_prog_scope_t(unit_t* u, const act_t* a, const btl_order_t* o)
    : u_(act_prog_u), a_(act_prog_act), o_(act_prog_ord)
{
    act_prog_u = u;
    act_prog_act = a;
    act_prog_ord = o;
}

act_prog_scope_t::~act_prog_scope_t()
{
    act_prog_u = u_;
    act_prog_act = a_;
    act_prog_ord = o_;
}

namespace btl_hit_impl {

// Ability indexes.
constexpr int32_t abi_str = 0, abi_con = 2, abi_int = 3, abi_wis = 4, abi_cha = 5;
// Defence index of a fortitude save.
constexpr int32_t def_fort = 2;
// Damage flag bits of terms and records.
constexpr uint32_t tf_partial = 0x1;         // partial-result term
// act_deal_dmg looks for this bit again in the rolled record to decide on bleeding, so the term
// flag and the record flag must stay the same value.
constexpr uint32_t tf_sneak = 0x200000;      // sneak damage
constexpr uint32_t tf_no_trait5 = 0x400000;  // not against units with trait 5
constexpr uint32_t tf_max1407 = 0x800000;    // maximised by power 1407
constexpr uint32_t tf_dbl1408 = 0x1000000;   // doubled by power 1408
// The same bit as flag_nonlethal in btl_dmg.cpp, where such a record leaves a standing unit at
// least 1 point of life. The two constants must change together.
constexpr int32_t rf_nonlethal = 0x200;      // record: nonlethal
constexpr int32_t rf_crit = 0x100000;        // record: critical
// Condition entry flag bits.
constexpr int32_t cf_partial = 0x1;          // partial-result entry
constexpr int32_t cf_half_ok = 0x10;         // usable at half duration
constexpr int32_t cf_eth_other = 0x20;       // condition 101 on another unit

Str tx(const char16_t* key) { return get_text(key).n; }

void float_over(unit_t& u, const Str& text)
{
    if (const auto& h = btl_hooks().float_txt)
        h(u, text, 0xffffffffu, 0);
}

bool weapon_atk(const act_t& a) { return a.atk == atk_kind::melee || a.atk == atk_kind::ranged; }

bool unarmed(const itm2_t& w) { return w.id == fid::itm_tpl_n_unarm; }

// Critical as the damage sees it: the roll's critical, unless the battle difficulty switches
// criticals off for the actor's side.
bool crit_for_dmg(const unit_t& a, const roll_res_t& res)
{
    // act_deal_dmg alone asks this. sudden_kills, act_give_conds and act_run_extras read rr_crit
    // directly, so the difficulty setting turns off critical damage but not critical conditions,
    // knock-back or kill chances.
    return (res.flags & rr_crit) != 0 && !btl_diff_no_crit(a.btl.side);
}

bool partial(const roll_res_t& res) { return (res.flags & rr_miss4) != 0; }

// Entry filter: the creature part of a mask (bits 0 and 1).
bool cre_pass(uint32_t filter, uint32_t tflags, int32_t mask)
{
    // A mask with neither creature bit puts no demand on the target.
    if ((mask & 3) == 0)
        return true;
    // Bit 0 takes entries without a filter, bit 1 those whose filter shares at least one bit with
    // the target. A filter of 0x30 against target flags 0x10 shares 0x10: it passes a mask with
    // bit 1 and fails one with bit 0 alone.
    if ((mask & 1) && filter == 0)
        return true;
    return (mask & 2) && filter != 0 && (filter & tflags) != 0;
}

// Entry filter: the partial part of a mask (bits 4, 5 and 6); half_ok is the entry's own bit-6
// test (a term's dice count not negative, a condition's flag bit 4).
bool part_pass(bool is_partial, bool half_ok, int32_t mask)
{
    // The three bits are separate vetoes: 0x10 refuses partial entries, 0x20 demands them, and
    // 0x40 takes ordinary entries that allow half use, the fallback for a partial result that has
    // no entry of its own.
    if ((mask & 0x10) && is_partial)
        return false;
    if ((mask & 0x20) && !is_partial)
        return false;
    if ((mask & 0x40) && (is_partial || !half_ok))
        return false;
    return true;
}

// Add cond: a condition application from a with a strength, flags and value, applied to t.
void give(int32_t id, unit_t* a, unit_t& t, int32_t str, int32_t dur, int32_t flags, int32_t value)
{
    // Bit 8 is added to whatever flags the caller passes. The strength is the number the condition
    // carries, such as a save difficulty or a manoeuvre value, while the value is its amount.
    cond_app_t app;
    app.set_dur(id, a, str, dur, flags | 8, value);
    app.apply(t);
}

// Rolled: a dice-plus code rolled (dice plus bonus); any other value as it is.
int32_t rolled(int32_t code)
{
    // Lets one field hold either a plain number or packed dice: a plain 5 stays 5, while a code
    // for 2d6+1 gives 3 to 13, rolled anew at each call.
    if (!is_dice_plus_code(code))
        return code;
    const dice_plus_t d = dice_plus_from_code(code);
    return clamp32(int64_t{roll_dice(d.count, d.sides)} + d.bonus);
}

// Ally with power next to: a standing ally of a (not a itself) with the power stands next to t.
bool ally_with_next_to(const unit_t& a, int32_t pwr, const unit_t& t)
{
    // Chebyshev distance counts diagonal neighbours as next to the target.
    for (const unit_t* u : btl_st().units)
        if (u != &a && u->hp > 0 && u->btl.side == a.btl.side && u->pwrs.has(pwr) && cheb_dist(u->pos, t.pos) == 1)
            return true;
    return false;
}

}  // namespace btl_hit_impl

uint32_t hit_tgt_flags(const unit_t& a, const unit_t& t)
{
    // Bits 24 and 25 are laid over the creature's own flags so that an entry's filter can also ask
    // for a unit of the actor's side or a hostile one. The side is tested first, so an actor
    // hitting itself gets bit 24; a unit that is neither gets no extra bit.
    uint32_t f = t.creature_flags();
    if (t.btl.side == a.btl.side)
        f |= 1u << 24;
    else if (u_is_hostile_to(a, t))
        f |= 1u << 25;
    return f;
}

// Appends to out without clearing it and reports whether this mask added anything, which is what
// dmg_terms_pick_first uses to stop or go on to the next mask.
bool dmg_terms_pick(dmg_vec_t& out, const dmg_vec_t& list, const unit_t& a, const unit_t& t, int32_t mask)
{
    const uint32_t tf = hit_tgt_flags(a, t);
    const bool no_crit = t.has_trait(fid::trait_tr_no_crit);
    bool any = false;
    for (const dmg_term_t& d : list) {
        // Skipped before the term can count as found: if a mask matches nothing but such terms,
        // the search goes on to the next mask.
        if ((d.flags & btl_hit_impl::tf_no_trait5) && no_crit)
            continue;
        // A negative dice count marks a term that may not be used at half, so it fails the masks
        // with bit 0x40.
        if (!btl_hit_impl::cre_pass(d.cre_flags, tf, mask)
            || !btl_hit_impl::part_pass((d.flags & btl_hit_impl::tf_partial) != 0, d.count >= 0, mask))
            continue;
        out.push_back(d);
        any = true;
    }
    return any;
}

// The same choice as dmg_terms_pick, with the creature filter read from spec_tps and the
// permission for half use from a flag bit instead of the dice count.
bool cond_apps_pick(std::vector<cond_app_t>& out, const std::vector<cond_app_t>& list, const unit_t& a,
                    const unit_t& t, int32_t mask)
{
    const uint32_t tf = hit_tgt_flags(a, t);
    bool any = false;
    for (const cond_app_t& c : list) {
        if (!btl_hit_impl::cre_pass(static_cast<uint32_t>(c.spec_tps), tf, mask)
            || !btl_hit_impl::part_pass((c.flags & btl_hit_impl::cf_partial) != 0, (c.flags & btl_hit_impl::cf_half_ok) != 0, mask))
            continue;
        out.push_back(c);
        any = true;
    }
    return any;
}

namespace btl_hit_impl {
// Order is priority. Entries aimed at the target's kind are tried before the generic ones, and the
// first mask that finds something ends the search, so the two sorts are not mixed.
constexpr int32_t full_masks[] = {pick_full_tailored, pick_full_generic};
// Entries written for a partial result come first; only when there are none are the ordinary
// entries taken, to be halved by the caller.
constexpr int32_t part_masks[] = {pick_part_tailored, pick_part_generic, pick_half_tailored, pick_half_generic};
}  // namespace btl_hit_impl

// Returns the mask that succeeded, or 0 with out empty when no entry suits the target. Callers
// need the mask as well as the list: its pick_halves bits say that the amount must still be cut.
int32_t dmg_terms_pick_first(dmg_vec_t& out, const dmg_vec_t& list, const unit_t& a, const unit_t& t, bool partial)
{
    out.clear();
    for (int32_t m : partial ? std::vector<int32_t>(std::begin(btl_hit_impl::part_masks), std::end(btl_hit_impl::part_masks))
                             : std::vector<int32_t>(std::begin(btl_hit_impl::full_masks), std::end(btl_hit_impl::full_masks)))
        if (dmg_terms_pick(out, list, a, t, m))
            return m;
    return 0;
}

int32_t cond_apps_pick_first(std::vector<cond_app_t>& out, const std::vector<cond_app_t>& list, const unit_t& a,
                             const unit_t& t, bool partial)
{
    out.clear();
    for (int32_t m : partial ? std::vector<int32_t>(std::begin(btl_hit_impl::part_masks), std::end(btl_hit_impl::part_masks))
                             : std::vector<int32_t>(std::begin(btl_hit_impl::full_masks), std::end(btl_hit_impl::full_masks)))
        if (cond_apps_pick(out, list, a, t, m))
            return m;
    return 0;
}

int32_t cls_lv_rating(const unit_t& u, int32_t cls)
{
    // Under this house rule the class is ignored and half the unit's whole level counts.
    if (hr_cls_dc != 0)
        return u.lv / 2;
    const int32_t lv = class_level(u, cls);
    // Levels up to 10 count in full and later ones by half, rounded down: level 15 gives 10 + 5 /
    // 2 = 12.
    return lv <= 10 ? lv : 10 + (lv - 10) / 2;
}

void u_slay(unit_t& t, int32_t pwr)
{
    const Str& name = pwr_by_id(pwr).n;
    btl_hit_impl::float_over(t, name);
    log_buf() += name;
    log_buf() += u" ";
    log_buf() += str_fmt(u"<c=r>%s</c>", btl_hit_impl::tx(u"s_dead_"));
    u_change_hp(t, 0, nullptr);
}

// True means the save failed and the target was slain, so callers can stop there. The power's name
// labels the saving throw and, on a failure, the death text.
bool u_save_or_die(unit_t& t, int32_t pwr, int32_t dc, int32_t def_kind)
{
    if (u_save_throw(t, def_kind, dc, pwr_by_id(pwr).n))
        return false;
    u_slay(t, pwr);
    return true;
}

void act_banish(do_act_t& c, unit_t& t)
{
    if ((c.order.id != fid::pwr_banish_500 && c.order.id != fid::pwr_banish_501) || !(t.creature_flags() & 0x10u))
        return;
    // The roll is 1 to 100 and 20 or more means home, 81 chances in 100. It changes only the text;
    // the hit-point change that follows is the same either way.
    const bool home = rnd() % 100 + 1 >= 20;
    const Str text = btl_hit_impl::tx(home ? u"s_banished_h" : u"s_banished_o");
    btl_hit_impl::float_over(t, text);
    log_buf() += text;
    log_buf() += u". ";
    u_change_hp(t, 0, c.actor);
}

void act_stun_arm(do_act_t& c, unit_t& t)
{
    unit_t& a = *c.actor;
    if (!u_pwr_ready(a, fid::pwr_stun_fist))
        return;
    // An empty main slot is enough on its own; otherwise the first listed attack must be the
    // unarmed one.
    const bool empty_main = a.eqpts.eqps[0].id == 0;
    const bool unarmed_first = c.atks.empty() ? false : btl_hit_impl::unarmed(c.atks.front().weapon);
    if (!c.act || !act_is_melee(*c.act) || !(empty_main || unarmed_first) || t.immune_to(fid::cond_stun))
        return;
    // The use is paid when the blow is armed, not when it lands. An immune target or an unfit
    // action has already returned above and costs nothing. act_give_conds clears the flag on the
    // next full result.
    a.pwrs.spend(fid::pwr_stun_fist, 1);
    c.stun_armed = true;
}

// Called after the damage has been applied, so the hit-point test keeps the condition off a unit
// this hit felled. The use is spent only when the condition is given; a target that already holds
// it costs nothing.
void act_bleed_pwr(do_act_t& c, unit_t& t, int32_t dmg)
{
    unit_t& a = *c.actor;
    if (!u_pwr_ready(a, fid::pwr_cf_still_palm) || dmg <= 0 || t.hp <= 0
        || t.has_trait(fid::trait_tr_no_crit) || t.conds.has(fid::pcond_cf_still_palm))
        return;
    btl_hit_impl::give(fid::pcond_cf_still_palm, &a, t, 0, 0, 0, 0);
    a.pwrs.spend(fid::pwr_cf_still_palm, 1);
}

namespace btl_hit_impl {

// Sudden kills of a critical weapon hit and of power 1205's shot.
void sudden_kills(do_act_t& c, const atk_info_t& r, const roll_res_t& res, unit_t& t)
{
    unit_t& a = *c.actor;
    if ((res.flags & rr_crit) && !t.has_trait(fid::trait_tr_no_crit)) {
        // Each kill in this function tests the hit points again, so a target slain by one power
        // neither rolls a save against the next nor has that power's use spent on it.
        if (t.hp > 0 && u_pwr_ready(a, fid::pwr_unarmed_slay) && unarmed(r.weapon)) {
            // A missing or broken "v" reads as 0: that must not make every critical lethal.
            const int32_t v = pwr_by_id(fid::pwr_unarmed_slay).v;
            if (v > 0 && res.nat >= v)
                u_slay(t, fid::pwr_unarmed_slay);
        }
        if (t.hp > 0 && a.pwrs.has(fid::pwr_fav_enm_slay) && rmod_fav_enm(a, t) > 0) {
            // Difficulty is the power's base, the wisdom modifier and half the class level: base
            // 10, modifier 3 and level 15 give 10 + 3 + 7 = 20. The sum is 64-bit and clamped
            // afterwards so that extreme records cannot overflow.
            const int64_t dc = int64_t{pwr_by_id(fid::pwr_fav_enm_slay).v} + a.abi_mod(abi_wis) + class_level(a, 9) / 2;
            u_save_or_die(t, fid::pwr_fav_enm_slay, clamp32(dc), def_fort);
        }
        if (t.hp > 0 && a.pwrs.has(fid::pwr_slay_str) && a.is_prof(r.weapon))
            u_save_or_die(t, fid::pwr_slay_str, u_abi_dc(a, abi_str, pwr_by_id(fid::pwr_slay_str).v), def_fort);
    }
    // The weapon id is tested before the template is asked for its subtype, so an attack without a
    // weapon item stops short of that lookup.
    if (t.hp > 0 && u_pwr_ready(a, fid::pwr_bow_slay) && c.act->atk == atk_kind::ranged && r.weapon.id != 0
        && r.weapon.tmpl().sub == 10) {
        const int32_t v = pwr_by_id(fid::pwr_bow_slay).v;
        // The base stands in both arguments of max, so it counts once and the better of the two
        // modifiers is used: base 10 with modifiers 1 and 4 adds 14.
        const int64_t dc = int64_t{u_pwr_cnt_val(a, fid::pwr_bow_slay_cnt)} + cls_lv_rating(a, 32)
                           + std::max(int64_t{v} + a.abi_mod(abi_cha), int64_t{v} + a.abi_mod(abi_int));
        u_save_or_die(t, fid::pwr_bow_slay, clamp32(dc), def_fort);
        // Spent whether or not the target made its save.
        a.pwrs.spend(fid::pwr_bow_slay, 1);
    }
}

// Melee poisons and the crushing knock-down of a melee weapon hit.
void melee_after(do_act_t& c, unit_t& t)
{
    unit_t& a = *c.actor;
    // A weapon blessed to disrupt may destroy an undead it strikes.
    if (t.hp > 0)
        u_disrupt_on_hit(a, t, *c.act);
    // The save stands last in the condition, so an immune target or a dead one never rolls it and
    // nothing is logged for it.
    if (t.hp > 0 && a.pwrs.has(fid::pwr_tox_con) && !t.immune_to(fid::cond_poison)
        && !u_save_throw(t, def_fort, u_abi_dc(a, abi_con, 10), pwr_by_id(fid::pwr_tox_con).n))
        give(fid::cond_con_dmg, &a, t, 0, 0, 0, roll_dice(1, 6));
    // One save decides both conditions, but their amounts are two separate 1d3 rolls.
    if (t.hp > 0 && a.pwrs.has(fid::pwr_tox_str_dex) && !t.has_trait(fid::trait_tr_no_disease)
        && !u_save_throw(t, def_fort, u_abi_dc(a, abi_con, 10), pwr_by_id(fid::pwr_tox_str_dex).n)) {
        give(fid::cond_dex_dmg, &a, t, 0, 0, 0, roll_dice(1, 3));
        give(fid::cond_con_dmg, &a, t, 0, 0, 0, roll_dice(1, 3));
    }
    // No save is rolled here; the actor's manoeuvre value goes into the condition as its strength.
    if (t.hp > 0 && a.pwrs.has(fid::pwr_crush_prone))
        give(fid::cond_prone, &a, t, a.atk_val(atk_kind::manoeuvre, nullptr), 0, 0, 0);
}

}  // namespace btl_hit_impl

void act_on_hit(do_act_t& c, atk_info_t& r, const roll_res_t& res, unit_t& t)
{
    unit_t& a = *c.actor;
    hit_hooks_t& h = hit_hooks();
    if (h.itm_hit)
        h.itm_hit(a, t);
    act_banish(c, t);
    // A weapon's slaying effects come before its damage, its life drain after.
    if (r.weapon.id != 0)
        itm_on_hit_slay(r.weapon, a, t);
    if (btl_hit_impl::weapon_atk(*c.act) && !t.has_trait(fid::trait_tr_no_seckill))
        btl_hit_impl::sudden_kills(c, r, res, t);
    // The slaying steps above may already have ended the fight for this target; a felled unit
    // takes no further damage and spends none of the actor's damage powers.
    if (t.hp > 0)
        act_deal_dmg(c, r, res, t);
    // Runs even when the damage has just felled the target, unlike the conditions and knock-back
    // below, which need it standing.
    if (r.weapon.id != 0)
        itm_on_hit_vampire(r.weapon, a, t);
    if (t.hp > 0) {
        act_give_conds(c, r, res, t);
        act_run_extras(c, r, res, t);
    }
    if (c.act->atk == atk_kind::melee)
        btl_hit_impl::melee_after(c, t);
}

namespace btl_hit_impl {

// Sneak attack: the marked unit's death save, then the sneak dice and power 335's strength damage.
// False when the target died.
bool sneak(do_act_t& c, dmg_vec_t& terms, unit_t& t)
{
    unit_t& a = *c.actor;
    // The mark must come from this very actor; one set by another unit gives no death save.
    if (c.act->atk == atk_kind::melee && t.conds.has_from(fid::cond_marked, &a)) {
        const int64_t dc = int64_t{pwr_by_id(fid::pwr_mark_slay).v} + a.abi_mod(abi_int)
                           + u_pwr_cnt_val(a, fid::pwr_mark_slay_cnt) + cls_lv_rating(a, 35);
        if (u_save_or_die(t, fid::pwr_mark_slay, clamp32(dc), def_fort))
            return false;
        // A target that survives the save loses the mark, so each mark gives one attempt.
        t.conds.end(fid::cond_marked, 5);
    }
    const int32_t n = u_snk_atk_dice(a);
    if (n > 0) {
        dmg_term_t s;
        s.count = n;
        s.sides = 6;
        s.flags = tf_sneak;
        // The sneak dice take the damage type of the first term, so terms must not be empty;
        // act_deal_dmg returns before the call if it is. Three dice add a separate 3d6 term, left
        // out of any critical multiplication.
        s.types = terms.front().types;
        terms.push_back(s);
    }
    log_buf() += pwr_by_id(fid::pwr_cf_sneak).n;
    log_buf() += u" ";
    if (a.pwrs.has(fid::pwr_sneak_str_dmg) && !t.has_trait(fid::trait_tr_no_abi_dmg)
        && !t.has_trait(fid::trait_tr_no_body_dmg))
        give(fid::cond_str_dmg, &a, t, u_abi_dc(a, abi_con, 10), 0, 72, 2);
    return true;
}

// Spend or count a power the house rule counts per turn.
void spend_or_count(unit_t& a, int32_t pwr, int32_t rule, int32_t& n)
{
    // With the house rule on, the power's own uses are untouched and only the action's counter
    // rises.
    if (rule != 0)
        ++n;
    else
        a.pwrs.spend(pwr, 1);
}

// Powers 1408 and 1407 on the chosen weapon.
void spell_strike(do_act_t& c, const atk_info_t& r, dmg_vec_t& terms, bool crit)
{
    unit_t& a = *c.actor;
    const bool chosen = u_is_fav_wpn(a, r.weapon) || (a.fav_wpn == fid::itm_tpl_n_unarm && unarmed(r.weapon));
    // An order with flag bit 0 set is refused unless the actor has flag bit 24.
    if (!chosen || ((c.order.flags & 1u) && !(a.flags & (1u << 24))))
        return;
    dmg_term_t& f = terms.front();
    if (crit && u_pwr_ready(a, fid::pwr_cf_spell_twice)) {
        // Adds the dice count of the first ordinary term to the critical one: 4d6 on a critical
        // with an ordinary 2d6 becomes 6d6. An attack without ordinary terms adds nothing.
        f.count = clamp32(int64_t{f.count} + (r.dmgs.empty() ? 0 : r.dmgs.front().count));
        f.flags |= tf_dbl1408;
        spend_or_count(a, fid::pwr_cf_spell_twice, hr_sa_frc_act, c.n_1408);
    } else if (u_pwr_ready(a, fid::pwr_cf_spell_max)) {
        // Dice become their highest total as a flat bonus: 3d6+2 turns into 0d0+20. The guard
        // matters because a negative count is a marker, not dice, and would lower the bonus.
        if (f.count > 0 && f.sides > 0)
            f.bonus = clamp32(int64_t{f.bonus} + int64_t{f.count} * f.sides);
        f.count = 0;
        f.sides = 0;
        f.flags |= tf_max1407;
        spend_or_count(a, fid::pwr_cf_spell_max, hr_sa_frc_act, c.n_1407);
    }
}

}  // namespace btl_hit_impl

void act_deal_dmg(do_act_t& c, atk_info_t& r, const roll_res_t& res, unit_t& t)
{
    if (r.dmgs.empty())
        return;
    unit_t& a = *c.actor;
    const act_t& act = *c.act;
    const bool crit = btl_hit_impl::crit_for_dmg(a, res);
    const bool part = btl_hit_impl::partial(res);
    dmg_vec_t terms;
    // A critical has its own list, which replaces the ordinary one instead of adding to it.
    // Nothing suitable for this target means no damage, and no power is spent.
    const int32_t mask = dmg_terms_pick_first(terms, crit ? r.crit_dmgs : r.dmgs, a, t, part);
    if (terms.empty())
        return;
    // False means the marked target died of its save, so there is nothing left to roll damage
    // against.
    if (r.sneak != 0 && !part && !btl_hit_impl::sneak(c, terms, t))
        return;
    if (r.stagger_blow != 0)
        btl_hit_impl::spend_or_count(a, fid::pwr_cf_stagger_blow, hr_zbm_act_use, c.n_1211);
    if (crit && btl_hit_impl::weapon_atk(act) && a.pwrs.has(fid::pwr_fury_crit) && a.conds.has(fid::pcond_cf_fury)) {
        const Pwr& p = pwr_by_id(fid::pwr_fury_crit);
        const dice_t d = dice_scaled(p.v, r.weapon.enh);
        if (d.count > 0) {
            dmg_term_t f;
            // The extra dice are multiplied by the weapon's critical multiplier less one, and at
            // least once: 1d10 with a multiplier of 3 adds 2d10, with 2 it adds 1d10.
            f.count = clamp32(int64_t{d.count} * std::max(r.weapon.tmpl().wpn.crit_mul - 1, 1));
            f.sides = d.sides;
            f.types = 256;
            terms.push_back(f);
        }
        btl_hit_impl::give(fid::cond_deaf, &a, t, u_abi_dc(a, btl_hit_impl::abi_str, p.v0), 0, 0, 0);
    }
    if (!part)
        btl_hit_impl::spell_strike(c, r, terms, crit);
    // Power 1316's bonus damage goes in before the reductions, like the rest of the roll.
    if (btl_hit_impl::weapon_atk(act))
        terms.front().bonus = clamp32(int64_t{terms.front().bonus} + u_pwr_cnt_val(a, fid::pwr_bns_dmg_cnt));
    dmg_res_t d;
    dmg_roll(d, terms, t);
    if (crit)
        d.flags |= btl_hit_impl::rf_crit;
    if (part) {
        // A full escape returns before anything is applied, so last_dmg and last_tgt keep the
        // values of the previous hit.
        if (act.def == 3 && t.pwrs.can_use(fid::pwr_cf_evasion)) {
            btl_hit_impl::float_over(t, pwr_by_id(fid::pwr_cf_evasion).n);
            return;
        }
        // Only ordinary entries borrowed for a partial result are halved; an entry written for the
        // partial result already holds its final amount.
        if (mask & pick_halves)
            half_keep1(d.amount);
        if (c.order.id == fid::pwr_nonlethal_582 || c.order.id == fid::pwr_nonlethal_584)
            d.flags |= btl_hit_impl::rf_nonlethal;
    } else if (act.def == 3 && t.pwrs.can_use(fid::pwr_cf_evasion_2)) {
        btl_hit_impl::float_over(t, pwr_by_id(fid::pwr_cf_evasion_2).n);
        half_keep1(d.amount);
    }
    // Comes on top of the halvings above: 40 points halved by evasion to 20 become 10 on a chained
    // target.
    if (c.chained)
        half_keep1(d.amount);
    // Judged on the amount after the earlier halvings, and only for a blow that would use up all
    // hit points and temporary ones: with 12 + 3 left, 20 points qualify and become 10. Bit 0x10
    // then bars a second use, and a unit denied its dexterity defence cannot use it.
    if (btl_hit_impl::weapon_atk(act) && d.amount >= int64_t{t.hp} + t.tmp_hp && t.pwrs.has(fid::pwr_roll_with_blow)
        && !(t.btl.bflags & 0x10u) && !t.conds.no_dex_def()) {
        t.btl.bflags = t.btl.bflags | 0x10u;
        half_keep1(d.amount);
        btl_hit_impl::float_over(t, pwr_by_id(fid::pwr_roll_with_blow).n);
    }
    if (btl_hit_impl::weapon_atk(act)) {
        if (act.atk == atk_kind::ranged)
            dmg_absorb_cond(t, d, fid::pcond_spl_bark_hide);
        // A strike doubled by power 1408 goes past this pool. The test reads the record, so the
        // flag set on the term has to come through dmg_roll.
        if (!(static_cast<uint32_t>(d.flags) & btl_hit_impl::tf_dbl1408))
            dmg_absorb_cond(t, d, fid::pcond_pool_1493);
    }
    {
        // The braces end the scope as soon as the damage is applied, so the follow-up effects
        // below do not run with these globals set.
        const act_prog_scope_t scope(&a, c.act, &c.order);
        u_apply_dmg_src(&a, t, d, 1);
    }
    const int32_t dmg = d.amount;
    if (c.order.id == fid::pwr_act_439)
        cond_give_self(fid::cond_tmp_hp, a, 0, 136,
                       clamp32(std::min<int64_t>(dmg, int64_t{t.hp} + t.tmp_hp + 10)));
    act_bleed_pwr(c, t, dmg);
    if (dmg > 0 && t.hp > 0) {
        // The search keeps a unit struck several times in one action from being listed twice;
        // units felled by the hit are left out.
        if (act.atk == atk_kind::melee && std::find(c.melee_hit.begin(), c.melee_hit.end(), &t) == c.melee_hit.end())
            c.melee_hit.push_back(&t);
        if ((d.flags & static_cast<int32_t>(btl_hit_impl::tf_sneak)) && a.pwrs.has(fid::pwr_sneak_bleed))
            btl_hit_impl::give(fid::cond_bleeding, &a, t, 0, 1, 0, d.apart);
    }
    c.last_dmg = dmg;
    c.last_tgt = &t;
}

void act_give_conds(do_act_t& c, atk_info_t& r, const roll_res_t& res, unit_t& t)
{
    unit_t& a = *c.actor;
    // A copy, because the knock-down and stun below are added for this hit alone and must not stay
    // in the attack record for later targets.
    std::vector<cond_app_t> list = (res.flags & rr_crit) ? r.crit_conds : r.conds;
    const bool part = btl_hit_impl::partial(res);
    int32_t dur_add = 0;
    if (!part) {
        if (c.order.id == fid::pwr_act_349) {
            // One extra unit of duration for every full 5 points by which the roll beats res.val,
            // with mod_sum taken out first: a margin of 12 gives 2. A margin below 5 gives none.
            const int64_t n = (int64_t{res.nat} + res.bns - r.mod_sum - res.val) / 5;
            dur_add = n > 0 ? clamp32(n) : 0;
        } else if (c.act->atk == atk_kind::melee && eqp_main_wpn_alone(a) && !t.conds.has(fid::cond_prone) &&
                   r.entry.slot != -4) {
            // The second power's chance replaces the first one's; they do not add up. With
            // neither, the chance is 0 and no percentage roll is made.
            const int32_t chance = a.pwrs.has(fid::pwr_knock_down_2) ? pwr_by_id(fid::pwr_knock_down_2).v
                                   : a.pwrs.has(fid::pwr_knock_down) ? pwr_by_id(fid::pwr_knock_down).v
                                                                       : 0;
            if (chance > 0
                && roll_vs_pct(chance, str_fmt(u"<c=a>%s</c>", btl_hit_impl::tx(u"tgr_ko")),
                               str_fmt(u"<c=a>%s</c>", btl_hit_impl::tx(u"no_tgr_ko")))) {
                cond_app_t ko;
                ko.set(fid::cond_prone, &a, a.atk_val(atk_kind::manoeuvre, nullptr), 0, 0);
                list.push_back(ko);
            }
        }
        if (c.stun_armed) {
            // Disarmed before the condition is built, so one spent use stuns on one hit only. A
            // partial result does not get here and leaves the stun armed.
            c.stun_armed = false;
            cond_app_t st;
            // Every count of the second power raises the difficulty by 2: a base of 15 with a
            // count of 2 gives 19.
            const int64_t dc = int64_t{u_abi_dc(a, btl_hit_impl::abi_wis, 10)} + 2 * int64_t{a.pwrs.count(fid::pwr_stun_dc_2)};
            st.set(fid::cond_stun, &a, clamp32(dc), 0, 0);
            list.push_back(st);
        }
    }
    std::vector<cond_app_t> picked;
    const int32_t mask = cond_apps_pick_first(picked, list, a, t, part);
    cond_apps_expand(picked);
    for (cond_app_t& app : picked) {
        if (app.id == fid::cond_ethereal && &t != &a)
            app.flags |= btl_hit_impl::cf_eth_other;
        // Rolled on this hit's own copy, so each target gets its own duration and the record keeps
        // its dice.
        app.dur = btl_hit_impl::rolled(app.dur);
        if (app.id != fid::cond_acid_dmg)
            app.value = btl_hit_impl::rolled(app.value);
        // Action 349's lengthening goes onto the rolled duration: added to a packed dice code it
        // would change the dice instead.
        if (dur_add > 0 && app.dur > 0)
            app.dur = clamp32(int64_t{app.dur} + dur_add);
        // Halving follows the roll and never cuts a running duration to nothing: 5 becomes 2 and 1
        // stays 1. Durations of 0 or less are left as they are. Action 349's addition does not
        // meet it, since dur_add stays 0 on a partial result.
        if ((mask & pick_halves) && app.dur > 0)
            app.dur = std::max(app.dur / 2, 1);
        app.apply(t);
        // Called after the application, with the entry as finally rolled and cut.
        if (c.order.id == fid::pwr_act_linger && hit_hooks().linger_cond)
            hit_hooks().linger_cond(c, t, app);
    }
}

void act_run_extras(do_act_t& c, atk_info_t& r, const roll_res_t& res, unit_t& t)
{
    // A partial result never pushes the target.
    if (btl_hit_impl::partial(res))
        return;
    // A hit's extra effects are knock-back records: {effect index, check bonus}.
    for (const atk_pair_t& kb : (res.flags & rr_crit) ? r.crit_pairs : r.pairs)
        kb_apply(kb_rec_t{kb.a, kb.b}, *c.actor, t);
}

void act_extra_dmg(do_act_t& c, atk_info_t& r, unit_t& t)
{
    unit_t& a = *c.actor;
    if (t.hp <= 0)
        return;
    int32_t pwr = 0;
    // Power 279 takes precedence but needs an attack from slot 2 or 7. Any other case falls to the
    // general power, which an empty rend_ok hook allows.
    if ((r.entry.slot == 2 || r.entry.slot == 7) && a.pwrs.has(fid::pwr_rend_279))
        pwr = fid::pwr_rend_279;
    else if ((!hit_hooks().rend_ok || hit_hooks().rend_ok(a)) && a.pwrs.has(fid::pwr_rend))
        pwr = fid::pwr_rend;
    if (pwr == 0)
        return;
    const bool at_once = pwr == fid::pwr_rend_279 && btl_hit_impl::ally_with_next_to(a, fid::pwr_rend_ally, t);
    if (!at_once) {
        // The first hit only notes the target; a second one finds it in the set and goes on to the
        // damage. Clearing the set restarts the count, so hits 2 and 4 on one unit rend, not hit
        // 3. It also forgets other targets noted so far.
        if (c.extra_dmg_units.insert(&t).second)
            return;
        c.extra_dmg_units.clear();
    }
    const int32_t f = u_fix_dmg_mult(&a);
    // The multiplier scales the number of dice, not their total: at 2, power 279 rolls 4d6 and the
    // general one 2d10. One and a half times the strength modifier is added, so +5 gives 7.
    const int64_t dice = pwr == fid::pwr_rend_279 ? roll_dice(clamp32(2 * int64_t{f}), 6) : roll_dice(f, 10);
    // A weak actor's negative strength must not turn the rend into healing.
    const int64_t n = std::max<int64_t>(dice + (3 * int64_t{a.abi_mod(btl_hit_impl::abi_str)}) / 2, 0);
    log_buf() += str_fmt(u"%s%s", pwr_by_id(at_once ? fid::pwr_rend_ally : pwr).n, Str(u": "));
    const act_prog_scope_t scope(&a, c.act, &c.order);
    // Uses the type of the attack's first ordinary term, even after a critical, and the weapon
    // type when the attack has no damage terms.
    u_dmg_value(t, clamp32(n), r.dmgs.empty() ? dmg_type_wpn_bit : r.dmgs.front().types);
}
