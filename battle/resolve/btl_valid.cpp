/*
 * Works out whether an order can affect a unit and what number its roll must meet, and settles
 * what happens to the actor before the order goes ahead. act_tgt_value walks numbered steps in
 * which refusals come first, then special rules, then the defence; its answer is TGT_NONE,
 * TGT_AUTO or a number. Calls into other rules go through the valid_ functions, which ask a hook
 * first and fall back to the real rule or the unit's derived values. act_precheck plays out the
 * opportunity attacks an order provokes and reports whether the order survives them, while
 * act_time_use charges its cost. The hooks and the refusal text are shared global state.
 */
#include "battle/resolve/btl_valid.h"

#include <algorithm>

#include "battle/field/btl_area.h"
#include "battle/loop/btl_loop.h"
#include "battle/orders/btl_opportunity_atks.h"
#include "battle/orders/btl_can_use.h"
#include "battle/orders/btl_maneuvers.h"
#include "battle/orders/btl_special_powers.h"
#include "battle/field/btl_light.h"
#include "battle/field/btl_vis.h"
#include "battle/loop/btl_state.h"
#include "battle/field/btl_targeting.h"
#include "base/text_rec.h"
#include "maps/tmap.h"
#include "rules/aln.h"
#include "rules/cond.h"
#include "rules/fixed_ids.h"
#include "rules/hr.h"
#include "rules/pwr.h"
#include "rules/vocab.h"
#include "units/progress/u_cls.h"
#include "units/combat/u_conds.h"
#include "units/powers/u_pwr_q.h"
#include "units/stats/u_stat_q.h"
#include "units/record/u_unit.h"

// In this code only refuse writes it. A plain TGT_NONE leaves the earlier text in place, so the
// text alone does not show that the latest check refused.
Str tgt_refusal;

// The set is a function-local static, built on the first call, so code that runs during static
// initialisation can use it whatever the link order. Callers get a reference to the one set, so a
// hook stays in force until it is replaced.
valid_hooks_t& valid_hooks()
{
    static valid_hooks_t h;
    return h;
}

int32_t valid_mnv_def(const unit_t& u, int32_t mnv)
{
    // The hook takes the unit first, while the real rule takes the manoeuvre first.
    const auto& f = valid_hooks().u_mnv_def_bns;
    return f ? f(u, mnv) : u_mnv_def_bns(mnv, u);
}

int32_t valid_prone_resist(const unit_t& u, const cond_app_t& app)
{
    const auto& f = valid_hooks().u_prone_resist;
    return f ? f(u, app) : u_prone_resist(u, app);
}

bool valid_spec_knows(int32_t id)
{
    const auto& f = valid_hooks().spec_knows;
    return f ? f(id) : spec_unit_knows(id);
}

int32_t valid_spec_value(const btl_order_t& o, const unit_t& a, const unit_t& t)
{
    if (const auto& f = valid_hooks().spec_value)
        return f(o, a, t);
    // The rule reports through v, so starting at TGT_NONE makes the target refused when the rule
    // leaves v untouched.
    int32_t v = TGT_NONE;
    spec_unit_value(o.id, a, t, v);
    return v;
}

int32_t valid_light_miss(const unit_t& viewer, pt_t cell)
{
    if (const auto& f = valid_hooks().light_miss)
        return f(viewer, cell);
    // A viewer without a light record gets 0 from light, so the other sources of concealment
    // decide.
    const lit_u_t* lu = btl_lit_u(viewer);
    return lu != nullptr ? bf_light_miss_chance(btl_lit(), cell, *lu) : 0;
}

int32_t valid_conceal(const unit_t& u)
{
    const auto& f = valid_hooks().u_conceal;
    return f ? f(u) : u.drv[drv_miss_chance];
}

int32_t valid_def_bns(const unit_t& u, int32_t kind)
{
    if (const auto& f = valid_hooks().u_def_bns)
        return f(u, kind);
    // Kind 0 reads the ranged bonus; any other number reads the same second field, so a defence
    // index can be passed straight in, as turn_undead_def_value does.
    return kind == 0 ? u.drv[drv_ac_rng] : u.drv[drv_def_327_bns];
}

std::vector<unit_t*> valid_aoo_list(unit_t& u, const btl_order_t& o)
{
    const auto& f = valid_hooks().act_aoo_list;
    return f ? f(u, o) : act_aoo_list(u, o);
}

// act_precheck reads the answer: 1 lets the order go on with no attacks made, -1 loses it, and
// anything else lets the attacks happen.
int32_t valid_cast_def(unit_t& u, const btl_order_t& o, const std::vector<unit_t*>& aoo)
{
    const auto& f = valid_hooks().u_cast_def;
    return f ? f(u, o, aoo) : u_cast_def(u, o.id, aoo);
}

void valid_aoo_resolve(unit_t& u, const std::vector<unit_t*>& aoo, int32_t mode)
{
    if (const auto& f = valid_hooks().aoo_resolve)
        f(u, aoo, mode);
    else
        aoo_resolve(aoo, u, static_cast<uint32_t>(mode));
}

namespace btl_valid_cpp {

// The af_ bits are tested against an action's flags, not its kws, where the same numbers mean
// other things: 0x4000 in flags switches spell resistance off, while 0x4000 in kws selects rule B
// in kws_def_bonus.
constexpr uint32_t af_no_units = 0x10000;      // the action targets cells, not units
constexpr uint32_t af_living = 0x4000000;      // living targets only
constexpr uint32_t af_undead = 0x200000;       // undead targets only
constexpr uint32_t af_own_side = 0x1000000;    // the actor's side only
constexpr uint32_t af_other_side = 0x2000000;  // other sides only
constexpr uint32_t af_cond_arg = 0x2000;       // the order's argument names the condition
constexpr uint32_t af_no_sr = 0x4000;          // spell resistance does not apply
constexpr int32_t abi_con = 2;                 // Constitution's index
constexpr int32_t abi_int = 3;                 // Intelligence's index
// The tile bits are tested from strongest to weakest in act_concealment, so a cell carrying
// several uses the strongest that beats the unit's own chance.
constexpr int32_t tflag_conceal_50 = 0x8000;   // tile flag: total concealment
constexpr int32_t tflag_conceal_30 = 0x4000;   // tile flag: heavy concealment
constexpr int32_t tflag_conceal_20 = 0x2000;   // tile flag: light concealment

// Unit has no ability score: the derived no-score mark of an ability.
bool no_score(const unit_t& u, int32_t abi) { return u.drv[static_cast<size_t>(drv_abi_none + abi)] != 0; }

// Hit points with the temporary ones, widened so that large values cannot overflow.
int64_t hp_all(const unit_t& u) { return int64_t{u.hp} + u.tmp_hp; }

// Maximum hit points.
int64_t hp_max(const unit_t& u) { return u.drv[drv_max_hp]; }

// The text of a refusal key, kept for the preview; always TGT_NONE.
int32_t refuse(const char16_t* key)
{
    tgt_refusal = get_text(key).n;
    return TGT_NONE;
}

// Power value "v" of a power record.
int32_t pv(int32_t id) { return pwr_by_id(id).v; }

// Effect source: the unit whose effect of the power is in progress on u, or null.
const unit_t* eff_src(const unit_t& u, int32_t pwr)
{
    // With the hook empty no source is found, and the song and aura bonuses that depend on one
    // drop out.
    const auto& h = u_pwr_q_hooks().eff_src;
    return h ? h(u, pwr) : nullptr;
}

// Caster level of the actor for the action.
int32_t caster_lv(const unit_t& a, int32_t id)
{
    // Step 4 of act_tgt_value adds the action's tgt_lv_le to this. With caster level 7 and a limit
    // of 2, a level 9 target passes and a level 10 one is refused.
    return u_cond_caster_lv(a, id);
}

// Rule A: the bonus against conditions of flag 0x400.
int32_t rule_a(const unit_t& u)
{
    int32_t s = 0;
    if (!u.has_trait(fid::trait_tr_race_no_ench)) {
        // Holding several of these still counts once, and a unit with the trait tested above gets
        // nothing from them.
        s = u.pwrs.has(fid::pwr_imm_sleep) || u.pwrs.has(fid::pwr_fear_ward_386) || u_has_itm_eff(u, 110) ? 1 : 0;
    }
    // The link power gives 4, or 6 together with s; without it s alone gives 2. The fury bonus is
    // added on top, so the highest result is 6 + 4 = 10.
    int32_t b = u.pwrs.has(fid::pwr_cmp_link) ? (s == 1 ? 6 : 4) : 2 * s;
    if (u.pwrs.has(fid::pwr_fury_fear_ward) && u.conds.has(fid::pcond_cf_fury))
        b += 4;
    return b;
}

// Rule B: the bonus against fear.
int32_t rule_b(const unit_t& u)
{
    // Courage, the aura and the three conditions compete, and only the largest counts; the trait
    // and the last condition are then added. Courage 2, an aura of 4 and the brave trait give
    // max(2, 4) + 2 = 6.
    int32_t b = courage_eff_bonus(u);
    // The aura's strength depends on the powers of the unit projecting it, not on those of u.
    if (const unit_t* src = eff_src(u, fid::pwr_cf_aura_valour))
        b = std::max(b, src->pwrs.has(fid::pwr_aura_1542) ? pv(fid::pwr_aura_1542) : pv(fid::pwr_cf_aura_valour));
    if (u.conds.has(fid::pcond_fear_ward_129)) b = std::max(b, pv(fid::pwr_fear_ward_129));
    if (u.conds.has(fid::pcond_spl_borrowed_vigor)) b = std::max(b, pv(fid::pwr_spl_borrowed_vigor));
    if (u.conds.has(fid::pcond_fear_ward_456)) b = std::max(b, pv(fid::pwr_fear_ward_456));
    if (u.has_trait(fid::trait_tr_race_brave)) b += 2;
    if (u.conds.has(fid::pcond_atk_pen_1)) b += pv(fid::pwr_fear_ward_457);
    return b;
}

bool in_list(const std::vector<int32_t>& l, int32_t id) { return std::find(l.begin(), l.end(), id) != l.end(); }

// Step 3: a condition-only action needs a target it can change.
bool conds_refuse(const btl_order_t& o, const act_t& r, const unit_t& t)
{
    // An action that also deals damage is never refused here, since it can still do something to
    // the target.
    if (!r.dmgs.empty() || r.conds.empty())
        return false;
    std::vector<int32_t> ids;
    if (r.flags & af_cond_arg)
        ids.push_back(ord_arg_id(o));
    else
        for (const cond_inst_t& c : r.conds) ids.push_back(c.id);
    // The first condition's flag decides for the whole list whether the action removes or gives.
    // Either way one workable condition is enough to keep the target: the refusal needs all of
    // them to fail.
    if (r.conds.front().flags & cif_remove)
        return std::none_of(ids.begin(), ids.end(), [&](int32_t id) { return t.conds.has(id); });
    return std::none_of(ids.begin(), ids.end(), [&](int32_t id) { return u_can_get_cond(t, id); });
}

// Step 7: the rules by id; TGT_AUTO and TGT_NONE decide, 0 goes on.
int32_t id_rules(const act_t& r, const unit_t& a, const unit_t& t)
{
    const int32_t f = r.id;
    const int64_t hp = hp_all(t), mx = hp_max(t);
    switch (f) {
    case fid::pwr_tgt_type1_153:
    case fid::pwr_tgt_type1_177:
    case fid::pwr_tgt_type1_454:
        return t.creature_tp() != 1 ? TGT_NONE : 0;
    case fid::pwr_self_1147:
        // The division drops the remainder: with a maximum of 47 the limit is 9, so 9 hit points
        // pass and 10 are refused. Temporary hit points count towards hp.
        return hp > mx / 5 ? TGT_NONE : 0;
    case fid::pwr_slay_low_179:
        // Both limits must be exceeded to refuse, so the more generous one applies. With a maximum
        // of 400 the limit is 150 rather than 80; with 1000 it is 200. The next two cases work the
        // same way.
        return hp > 150 && hp > mx / 5 ? TGT_NONE : 0;
    case fid::pwr_slay_low_184:
        return hp > 100 && hp > mx / 10 ? TGT_NONE : 0;
    case fid::pwr_slay_low_463:
        return hp > 200 && hp > mx / 4 ? TGT_NONE : 0;
    case fid::pwr_act_undead_154:
        if (!t.is_undead()) return TGT_NONE;
        // TGT_AUTO ends act_tgt_value at step 7, so the later side checks, defence and opportunity
        // bonuses are not run for this target.
        return no_score(t, abi_int) ? TGT_AUTO : 0;
    case fid::pwr_act_no_tr3_445:
    case fid::pwr_act_no_tr3_446:
        return t.has_trait(fid::trait_tr_no_445) ? TGT_NONE : 0;
    case fid::pwr_act_349:
        if (no_score(t, abi_int)) return refuse(u"s_no_int");
        return t.immune_to_any(conds_fear) ? refuse(u"s_imm_fear") : 0;
    case fid::pwr_act_open_guard:
        return no_score(t, abi_int) ? refuse(u"s_no_int") : 0;
    case fid::pwr_act_treat:
        if (hp >= mx) return refuse(u"s_unhurt");
        return (t.btl.bflags & 0x8u) ? refuse(u"s_treated") : 0;
    case fid::pwr_act_still_palm_end:
        // The condition must have been put there by this same actor; one from another unit does
        // not count.
        return t.conds.has_from(fid::pcond_cf_still_palm, &a) ? 0 : TGT_NONE;
    case fid::pwr_mark_slay:
        return t.has_trait(fid::trait_tr_no_seckill) || t.conds.has(fid::cond_link) || t.conds.has(fid::cond_marked)
                   ? TGT_NONE
                   : 0;
    default:
        return 0;
    }
}

// Steps 12 to 14 for a defence index d above 0.
int32_t def_value(const btl_order_t& o, const act_t& r, const unit_t& a, const unit_t& t, int32_t d)
{
    // Starts from the target's base defence and lets each rule change it in turn. The caller has
    // already dealt with index 0 and negative ones.
    int32_t v = t.def(d);
    u_open_guard_adjust(&a, r, t, v);
    v += kws_def_bonus(t, r.kws);
    v += valid_mnv_def(t, o.id);
    if (r.atk == atk_kind::melee) {
        if (t.pwrs.has(fid::pwr_cf_dancer_guard) && !t.conds.no_dex_def() && u_def_ready(t) &&
            (t.conds.has(fid::cond_full_def) || t.conds.has(fid::cond_fight_def))) {
            int32_t add = class_level(t, fid::cls_cls_blade_dancer);
            // The house rule caps the class level: level 8 with a v_max of 5 adds 5 instead of 8.
            if (hr_zdu_ac_def) add = std::min(add, pwr_by_id(fid::pwr_cf_dancer_guard).v_max);
            v += add;
        }
    } else if (r.atk == atk_kind::ranged) {
        v += valid_def_bns(t, 0);
    }
    if (act_is_spell(r)) {
        if (t.conds.has(fid::pcond_spl_ward_8)) v += 8;
        if (r.id == fid::pwr_act_451 && t.has_arcane_cls()) v -= 4;
        if (r.id == fid::pwr_act_459 && a.creature_tp() != t.creature_tp()) v += 4;
        if (act_is_spell_like(r) && a.creature_tp() == 3 && t.pwrs.has(fid::pwr_ward_type_3)) v += 4;
        // Both keyword bits must be set, not just one. The song's stored value is a floor and not
        // a bonus, so it comes after the additions: 17 against a stored 22 becomes 22, while 24
        // stays 24.
        if (r.atk == atk_kind::spell && (r.kws & 0x40080u) == 0x40080u)
            if (const unit_t* src = eff_src(t, fid::pwr_song_calm))
                v = std::max(v, src->btl.btl_val2);
    }
    return v;
}

// The concealment the light gives at a cell for a viewer: none where the viewer has no light record.
}  // namespace btl_valid_cpp

bool act_is_spell(const act_t& r)
{
    return (r.flags & pwf_spl) || r.t2 == 6 || btl_valid_cpp::in_list(spl_ids_lua, r.id);
}

bool act_is_spell_like(const act_t& r) { return r.t2 == 6 || btl_valid_cpp::in_list(spl_ids_lua, r.id); }

bool act_cond_only(const act_t& r) { return r.dmgs.empty() && !r.conds.empty(); }

bool u_immune_dmg_types(const unit_t& u, uint32_t mask)
{
    // Bits 1 to 14 are the damage types. A mask with none of them returns false, as otherwise the
    // loop would find nothing to object to and call the unit immune.
    if ((mask & 0x7FFEu) == 0)
        return false;
    // One type without a resistance of exactly 100 is enough to hurt the unit: resistances of 100
    // and 50 against a two-type mask give false.
    for (int32_t i = 1; i <= 14; ++i)
        if ((mask & (1u << i)) && u.drv[static_cast<size_t>(drv_res + i)] != 100)
            return false;
    return true;
}

bool u_off_guard(const unit_t& u)
{
    if (!u.conds.no_dex_def())
        return false;
    // These powers keep the unit on guard only while it is conscious enough to use them: below 1
    // hit point, or with a cf_out condition, they no longer help. Temporary hit points are not
    // counted here.
    const bool senses = u.pwrs.has(fid::pwr_keeps_dex) || u_has_itm_eff(u, 93);
    return !senses || u.hp < 1 || (u.conds.flags & cf_out) != 0;
}

int32_t courage_eff_bonus(const unit_t& u)
{
    const unit_t* src = btl_valid_cpp::eff_src(u, fid::pwr_song_courage);
    if (!src)
        return 0;
    // Each copy of a power held by the source counts. Three copies worth 1 and one lasting-songs
    // copy worth 2 give 3 * 1 + 1 * 2 = 5.
    return src->pwrs.count(fid::pwr_song_courage) * btl_valid_cpp::pv(fid::pwr_song_courage) +
           src->pwrs.count(fid::pwr_cf_lasting_songs) * btl_valid_cpp::pv(fid::pwr_cf_lasting_songs);
}

uint32_t act_dmg_types(const act_t& r, const unit_t* u)
{
    uint32_t m = 0;
    for (const dmg_term_t& d : r.u_dmgs(u)) m |= d.types;
    return m;
}

bool act_full_pct_dmg(const act_t& r)
{
    // For this kind of term count is a marker and sides holds the percentage. Only the first
    // damage term is looked at.
    return !r.dmgs.empty() && r.dmgs.front().count == dmg_cnt_pct_chp && r.dmgs.front().sides >= 100;
}

bool u_can_get_cond(const unit_t& u, int32_t cond) { return !u.immune_to(cond) && !u.conds.has2(cond); }

bool id_in5(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f)
{
    return a == b || a == c || a == d || a == e || a == f;
}

int32_t act_tgt_value(const btl_order_t& o, const unit_t& a, const unit_t& t)
{
    namespace bv = btl_valid_cpp;
    // Refusals outside the valid ids: the caller skips the target.
    if (!pwr_exists(o.id))
        return TGT_NONE;
    // A power that exists but is not an action has no targeting data, so it is refused like an
    // unknown id.
    const act_t* rp = pwr_by_id(o.id).as_act();
    if (!rp)
        return TGT_NONE;
    const act_t& r = *rp;
    // 1. Kinds of target.
    if ((r.flags & bv::af_no_units) || ((r.flags & bv::af_living) && !t.is_living()) ||
        ((r.flags & bv::af_undead) && !t.is_undead()) || (r.u_flags != 0 && (r.u_flags & t.creature_flags()) == 0))
        return TGT_NONE;
    // 2. Alignment.
    if (r.tgt_aln != 0 && (t.aln == 0 || (u_aln_by_id(t.aln).mask & u_aln_by_id(r.tgt_aln).mask) == 0))
        return TGT_NONE;
    // 3. Conditions it gives or takes away.
    if (bv::conds_refuse(o, r, t))
        return TGT_NONE;
    // 4. Level limit.
    if (r.tgt_lv_le != 0 && int64_t{t.lv} > int64_t{bv::caster_lv(a, r.id)} + r.tgt_lv_le)
        return bv::refuse(u"s_too_high_lv");
    // 5. Trait 2.
    if (r.kws & 0x200000u) {
        // With bit 0x200000 the actor's song power lifts the mindless refusal; with only bit
        // 0x2000, in the branch below, nothing does.
        if (t.has_trait(fid::trait_tr_mindless) && !a.pwrs.has(fid::pwr_song_trait_2))
            return TGT_NONE;
    } else if ((r.kws & 0x2000u) && t.has_trait(fid::trait_tr_mindless)) {
        return TGT_NONE;
    }
    // 6. Damage that cannot hurt it.
    if (r.atk != atk_kind::melee && r.atk != atk_kind::ranged && !r.dmgs.empty() && r.conds.empty() &&
        u_immune_dmg_types(t, act_dmg_types(r, nullptr)))
        return TGT_NONE;
    // 7. Rules by id.
    if (const int32_t v = bv::id_rules(r, a, t); v != 0)
        return v;
    // 8. Spells, full-percent damage and sides.
    if ((act_is_spell(r) && t.has_trait(fid::trait_tr_spell_immune)) ||
        (act_full_pct_dmg(r) && t.has_trait(fid::trait_tr_no_seckill)) ||
        ((r.flags & bv::af_own_side) && t.btl.side != a.btl.side) ||
        ((r.flags & bv::af_other_side) && t.btl.side == a.btl.side))
        return TGT_NONE;
    // 9. Conditions that already settle the action.
    if ((r.id == fid::pwr_mnv_trip && t.conds.has(fid::cond_prone)) ||
        (r.id == fid::pwr_act_122 && t.conds.has(fid::pcond_shield_spell)) ||
        (r.id == fid::pwr_act_468 && t.conds.has(fid::cond_fat)))
        return TGT_NONE;
    int32_t v = 0;
    // A special power's own rule replaces steps 11 to 14, even when the action would help the
    // target.
    if (valid_spec_knows(r.id)) {
        // 10. The special-power value rule.
        v = valid_spec_value(o, a, t);
    } else if (r.helps(a, t)) {
        // 11. No roll.
        v = TGT_AUTO;
    } else {
        // 12 to 14. The defence.
        const int32_t d = r.def;
        if (d == 2 && r.id != fid::pwr_fort_any_444 && bv::no_score(t, bv::abi_con))
            return TGT_NONE;
        // An own-side manoeuvre gets 5 whatever its def. Otherwise 0 means automatic, and a
        // negative def is a fixed number: -15 gives 15, and INT32_MIN, which has no positive
        // counterpart, becomes INT32_MAX. With hr_heal on, a Constitution-based value replaces the
        // fixed number. The negative case returns at once and skips step 15.
        if (r.atk == atk_kind::manoeuvre && t.btl.side == a.btl.side)
            v = 5;
        else if (d == 0)
            v = TGT_AUTO;
        else if (d < 0)
            return hr_heal ? u_abi_lv_val(t, bv::abi_con, 10) : (d == INT32_MIN ? INT32_MAX : -d);
        else
            v = bv::def_value(o, r, a, t, d);
    }
    // 15. Attacks of opportunity.
    if ((o.flags & 0x2u) && v != TGT_NONE && v != TGT_AUTO && !u_open_to(&a, r, t)) {
        // TGT_NONE and TGT_AUTO were kept out above because they are markers, not numbers to add
        // to. Flag 0x20 unlocks the first two bonuses; the +2 below needs only flag 0x2, so
        // mobility with it adds 6.
        if (o.flags & 0x20u) {
            if (t.pwrs.has(fid::pwr_mobility)) v += 4;
            if (t.pwrs.has(fid::pwr_aoo_def_v) && eqp_no_guard(t)) v += bv::pv(fid::pwr_aoo_def_v);
        }
        if (t.pwrs.has(fid::pwr_race_old_301)) v += 2;
    }
    return v;
}

bool act_relation_ok(int32_t id, const unit_t& a, const unit_t& t)
{
    const bool ally = t.btl.side == a.btl.side;
    // A neutral actor has no foes here, so for it the foe halves of the rules below fail and an
    // ordinary action is not allowed on anyone.
    const bool foe = !ally && a.btl.side != btl_side_neutral;
    // Healing suits living allies and undead foes; the next group is the mirror image, for undead
    // allies and living foes.
    if (id_in5(id, fid::pwr_spl_mend, fid::pwr_help_163, fid::pwr_help_581, fid::pwr_help_583, fid::pwr_cf_heal_touch))
        return (ally && t.is_living()) || (foe && t.is_undead());
    if (id == fid::pwr_helpful_hostile_127 || id == fid::pwr_helpful_hostile_164 || id == fid::pwr_nonlethal_582 ||
        id == fid::pwr_nonlethal_584)
        return (ally && t.is_undead()) || (foe && t.is_living());
    if (id == fid::pwr_spl_call_back || id == fid::pwr_act_treat)
        return ally && t.is_living();
    return foe;
}

bool act_sr_applies(const act_t& r, const unit_t& a, const unit_t& t)
{
    return t.drv[drv_sr] > 0 && act_is_spell(r) && (r.flags & btl_valid_cpp::af_no_sr) == 0 && !r.helps(a, t);
}

int32_t act_pre_vs(const act_t& r, const unit_t& a, const unit_t& t) { return r.helps(a, t) ? 0 : r.pre_vs; }

int32_t act_concealment(const act_t& r, const unit_t& a, const unit_t& t)
{
    namespace bv = btl_valid_cpp;
    if (r.helps(a, t) || t.conds.has(pwr_cond_id(fid::pwr_obj_598)))
        return 0;
    // These sources do not stack: the highest chance counts.
    int32_t c = std::max(valid_light_miss(a, t.pos), valid_conceal(t));
    for (int32_t id : {fid::pcond_miss_1511, fid::pcond_miss_1510})
        if (const cond_app_t* p = t.conds.find(id)) c = std::max(c, p->value);
    // A melee action with a range above 1 counts as ranged here, but an action with an area does
    // not get this chance.
    if (const cond_app_t* p = t.conds.find(fid::pcond_miss_ranged);
        p && (r.atk == atk_kind::ranged || r.rng > 1) && r.aoe == 0)
        c = std::max(c, p->value);
    // Unlike the sources above this one is added, so 20 with a power worth 10 gives 30. A unit
    // caught off guard loses it.
    if (t.pwrs.has(fid::pwr_conc_miss_v) && !u_off_guard(t))
        c += bv::pv(fid::pwr_conc_miss_v);
    // A tile can only raise the chance, so a unit already at 50 or more skips the lookup. The
    // tile's value replaces c: 25 on a 30 tile becomes 30, while 35 there stays 35. Without a map
    // no tile flags apply.
    if (c < 50) {
        const int32_t tf = btl_st().map ? cell_tile_flags(*btl_st().map, t.pos) : 0;
        int32_t fixed = -1;
        if (tf & bv::tflag_conceal_50)
            fixed = 50;
        else if ((tf & bv::tflag_conceal_30) && c < 30)
            fixed = 30;
        else if ((tf & bv::tflag_conceal_20) && c < 20)
            fixed = 20;
        // Once the tile's chance is chosen, an actor able to ignore it gets 0; the smaller c is
        // not used instead.
        if (fixed >= 0)
            return ignores_cover(a, r, fixed) ? 0 : fixed;
    }
    return c > 0 && ignores_cover(a, r, c) ? 0 : c;
}

int32_t cond_kind_bonus(const unit_t& u, int32_t cond)
{
    namespace bv = btl_valid_cpp;
    // A condition belonging to several groups collects the bonus of each.
    int32_t b = 0;
    if (cond_by_id(cond).flags & 0x400) b += bv::rule_a(u);
    if (bv::in_list(conds_fear, cond)) b += bv::rule_b(u);
    if (bv::in_list(conds_charm, cond)) b += courage_eff_bonus(u);
    return b;
}

int32_t kws_def_bonus(const unit_t& u, uint32_t kws)
{
    namespace bv = btl_valid_cpp;
    // Does by keyword what cond_kind_bonus does by condition, with the same bonuses: rule A, rule
    // B and courage.
    int32_t b = 0;
    if (kws & 0x2000u) b += bv::rule_a(u);
    if (kws & 0x4000u) b += bv::rule_b(u);
    if (kws & 0x80000u) b += courage_eff_bonus(u);
    return b;
}

int32_t cond_def_value(const unit_t& u, const cond_app_t& p, int32_t d)
{
    // Passing 0 lets the application choose: its own override if set, else the condition's usual
    // defence.
    if (d == 0)
        d = p.def_over != 0 ? p.def_over : cond_by_id(p.id).def;
    int64_t v = int64_t{u.def(d)} + valid_prone_resist(u, p) + cond_kind_bonus(u, p.id);
    // Every power of func 50 adds its value once, however many copies the unit holds.
    if (p.id == fid::cond_poison || p.pwr == fid::pwr_tox_sleep)
        for (const auto& e : u.pwrs.ents)
            if (pwr_by_id(e.first).func == 50) v += btl_valid_cpp::pv(e.first);
    // The sum is kept in 64 bits and clamped at the end, so extreme values cannot wrap round to
    // the other sign.
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

int32_t turn_undead_def_value(const unit_t& u)
{
    if (u.immune_to(fid::cond_turned))
        return TGT_NONE;
    const int32_t d = pwr_by_id(fid::pwr_act_turn_ud).as_act() ? pwr_by_id(fid::pwr_act_turn_ud).as_act()->def : 0;
    int32_t v = u.def(d) + valid_def_bns(u, d);
    // The area under the unit shifts the value by 3 either way; a cell without an area leaves it
    // alone.
    const eff_area_t* area = area_at(u.pos);
    if (area != nullptr && area->pwr == fid::pwr_area_no_raise) v -= 3;
    if (area != nullptr && area->pwr == fid::pwr_area_raise_2) v += 3;
    return v;
}

int32_t act_precheck(unit_t& a, const btl_order_t& o)
{
    // An order flagged 0x1 skips the whole check and provokes nothing. The answers are 0 to go on,
    // 1 when the confirmation is declined before any attack is made, and 2 when the order is lost.
    if (o.flags & 0x1u)
        return 0;
    const valid_hooks_t& h = valid_hooks();
    if (u_conc_song_haste(a, o.id) == -1)
        return 2;
    const std::vector<unit_t*> aoo = valid_aoo_list(a, o);
    if (aoo.empty())
        return 0;
    if (const int32_t cd = valid_cast_def(a, o, aoo); cd == 1)
        return 0;
    else if (cd == -1)
        return 2;
    // Units run by the AI are not asked, and an empty confirm hook counts as consent.
    if (!u_ai_controlled(a) && h.confirm_ao && !h.confirm_ao(a, aoo))
        return 1;
    const act_t* r = pwr_by_id(o.id).as_act();
    const int32_t mode = o.id == fid::pwr_ord_move ? 32 : (r && act_is_spell(*r)) ? 16 : 0;
    // Both snapshots must be taken before the attacks are resolved. Temporary hit points are
    // included, so damage they soak up still counts as lost.
    const int64_t hp_before = btl_valid_cpp::hp_all(a);
    const bool prone_before = a.conds.has(fid::cond_prone);
    valid_aoo_resolve(a, aoo, mode);
    const int64_t lost = hp_before - btl_valid_cpp::hp_all(a);
    // A unit that ends with more hit points than before counts as having lost 0. An answer of 1
    // lets the order go on at once, past the checks below.
    if (const int32_t c = u_conc_dmg(a, o.id, static_cast<int32_t>(std::clamp<int64_t>(lost, 0, INT32_MAX))); c == 1)
        return 0;
    else if (c == -1)
        return 2;
    // The attacks may have changed the actor's state, so its ability to act is tested again.
    if (!u_can_use_act(a, o.id))
        return 2;
    if (o.id == fid::pwr_mnv_95 && lost > 0)
        return 2;
    // Only a fall during the attacks stops the move; a unit that was already prone may carry on.
    if (o.id == fid::pwr_ord_move && !prone_before && a.conds.has(fid::cond_prone))
        return 2;
    return 0;
}

void act_time_use(unit_t& a, const btl_order_t& o)
{
    // Must come before the test of 0x1 alone, which would otherwise return first and leave the
    // opportunity attack uncounted. Flag 0x1 by itself costs nothing, and other orders pay through
    // u_pay_act.
    if ((o.flags & 0x3u) == 0x3u) {
        ++a.btl.aoo_made;
        return;
    }
    if (o.flags & 0x1u)
        return;
    u_pay_act(a, o.id, o.flags);
}
