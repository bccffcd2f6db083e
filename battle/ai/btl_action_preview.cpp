/*
 * Estimates what an order would achieve and turns that into a preview text, per-cell markers or a
 * score for comparing actions. One route runs a stat_act_t: on_outcome records rolls by cell, and
 * stat_text, stat_marks and stat_score read those cells, so run must come first. The other,
 * act_score, does not run the action but finds the targets and sums their chances directly. Both
 * use the same helpers for the preliminary roll and spell resistance, and both reach replaceable
 * rules through prev_hooks. The global tgt_refusal carries the reason for a missing target into
 * the text.
 */
#include "battle/ai/btl_action_preview.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/num.h"
#include "base/text_rec.h"
#include "battle/orders/btl_special_powers.h"
#include "battle/ai/btl_ai.h"
#include "battle/field/btl_area.h"
#include "battle/orders/btl_can_use.h"
#include "battle/field/btl_query.h"
#include "battle/resolve/btl_hit.h"
#include "battle/resolve/btl_roll.h"
#include "battle/resolve/btl_roll_modifiers.h"
#include "battle/loop/btl_state.h"
#include "battle/field/btl_targeting.h"
#include "battle/resolve/btl_valid.h"
#include "battle/field/btl_vis.h"
#include "rules/cond.h"
#include "rules/fixed_ids.h"
#include "rules/pwr.h"
#include "rules/pwr_name.h"
#include "rules/vocab.h"
#include "units/party/u_pty_rolls.h"
#include "units/combat/u_atks.h"
#include "units/combat/u_dmg.h"
#include "units/stats/u_stat_q.h"
#include "units/record/u_unit.h"

// Holds one set of hooks for the whole program, created on first use and returned by reference so
// that it can be changed. The prev_ functions below fall back to the ordinary rules for a hook
// that is not set.
prev_hooks_t& prev_hooks()
{
    static prev_hooks_t h;
    return h;
}

void prev_roll_mods(const unit_t& a, const unit_t& t, const btl_order_t& o, const act_t& act, int32_t& sum,
                    int32_t& miss)
{
    // act_score passes sum already holding the attack value and miss as 0, so whatever runs here
    // works on those starting values.
    if (const auto& h = prev_hooks().roll_mod_sum)
        h(a, t, o, act, sum, miss);
    else
        act_roll_mod_sum(a, t, o, act, sum, miss);
}

int32_t prev_dmg_mult(const unit_t& u, int32_t act)
{
    const auto& h = prev_hooks().dmg_mult_pwr;
    return h ? h(u, act) : u_dmg_mult_pwr(act, u);
}

double prev_dmg_value(const dmg_vec_t& terms, const unit_t& t)
{
    const auto& h = prev_hooks().dmg_value;
    return h ? h(terms, t) : dmg_expected(terms, t);
}

int32_t prev_ai_flags(const unit_t& u)
{
    const auto& h = prev_hooks().ai_flags;
    // Without a hook u plays no part: the flags come from the shared ai_scratch, which must then
    // belong to the unit being scored.
    return h ? h(u) : int32_t(ai_scratch().flags);
}

namespace btl_prev_impl {

constexpr uint32_t prev_tgt_detects = 0x1;        // "tgt_flags": a detection power
constexpr uint32_t prev_u_spares_sleep = 0x400;   // unit flag: its AI leaves sleeping foes alone

// Text: the shown text of a key.
Str tx(const char16_t* key)
{
    return get_text(key).n;
}

// Hostile: t stands on another side than u, and u is not neutral.
bool hostile(const unit_t& u, const unit_t& t)
{
    // The relation is not symmetric: a neutral u is hostile to nobody, while a unit of another
    // side is hostile to a neutral t.
    return t.btl.side != u.btl.side && u.btl.side != btl_side_neutral;
}

// Healing actions: their preview shows healing in green.
bool act_is_heal(int32_t id)
{
    static constexpr int32_t ids[] = {126, 163, 351, 581, 583, 1020};
    return std::find(std::begin(ids), std::end(ids), id) != std::end(ids);
}

// Detection power: "tgt_flags" bit 0x1; it only shows its area.
bool detects(const act_t& a)
{
    return (a.tgt_flags & prev_tgt_detects) != 0;
}

// No roll: the action takes effect on the target without a roll.
bool no_roll(const act_t& a, const unit_t& u, const unit_t& t)
{
    // Tested first, so that a healing attack keeps its roll even when its flags would waive it
    // below.
    if (a.atk == atk_kind::heal)
        return false;
    if ((a.flags & pwf_helpful) != 0)
        return true;
    if ((a.flags & pwf_same_side) != 0 && u.btl.side == t.btl.side)
        return true;
    if (!a.dmgs.empty()) {
        const int32_t tp = a.dmg_type(&u);
        // The range test must come before the lookup, because tp is used as an offset from
        // drv_res.
        if (tp >= 1 && tp <= 13 && t.drv[size_t(drv_res + tp)] == 200)
            return true;
    }
    return false;
}

// Preliminary roll percent: the chance of the action's check before its effect on t.
int32_t pre_roll_pct(const act_t& a, const atk_info_t& r, const unit_t& u, const unit_t& t)
{
    pre_roll_t p;
    // 100 means there is no preliminary check to pass, so callers can apply the result without a
    // special case.
    if (!pre_roll(p, a, r, u, t))
        return 100;
    return hit_chance(p.kind, p.bns, p.val);
}

// Spell resistance percent: the chance that the actor's caster level and penetration beat t's
// spell resistance.
int32_t sr_pct(const unit_t& u, const unit_t& t)
{
    // Added in 64 bits so that the sum of level and bonus cannot overflow.
    return chk_pct(int64_t{u.caster_lv()} + u.drv[drv_unsr], t.drv[drv_sr]);
}

// Title line: the unit's bold name, with its summoner.
Str title_line(const unit_t& u)
{
    Str s = str_fmt(u"<b>%s", u.disp_name());
    if (const unit_t* m = u.btl.sum.summoner)
        s.append(str_fmt(u" - <c=y>%s: </c>%s", tx(u"s_summoner"), m->disp_name()));
    s.append(u"</b>");
    return s;
}

// Sleeper rule: a player's AI-played unit leaves a sleeping target alone while some hostile unit
// is still awake.
bool spare_sleeper(const unit_t& a, const unit_t& t)
{
    if (a.btl.side != 0 || (a.flags & prev_u_spares_sleep) == 0 || !t.conds.has(fid::cond_sleep))
        return false;
    // Only the existence of an awake foe matters, so the search may stop at the first one. Once
    // all foes sleep, the sleeper becomes a valid target again.
    return btl_units_find(a, btl_rel::first_only | btl_rel::lacks_cond | btl_rel::hostile, nullptr,
                          fid::cond_sleep, 1) > 0;
}

// Add: one weighted value into the score.
void add(double& s, double x, int32_t hit, bool host)
{
    if (x == 0.0)
        return;
    if (hit != 100)
        x = x * hit / 100.0;
    // Positive x is harm and negative x is help, so harm to a foe and help to a friend both raise
    // the score. A value of 20 at 50 percent adds 1000 against a foe and takes 1000 off for a
    // friend; -20 at 100 percent on a friend adds 2000.
    const bool plus = (host && x > 0) || (!host && x < 0);
    s += 100.0 * std::fabs(x) * (plus ? 1.0 : -1.0);
}

// Without the trailing character: a list of "x/" entries loses its last "/".
void drop_last(Str& s)
{
    if (!s.empty())
        s.drop_back(1);
}

// Entry: the text of one foreseen cell.
Str entry(const stat_act_t& c, const stat_out_t& o, bool area)
{
    Str hits, dmgs;
    // Each roll adds one hit entry but only rolls with damage add a damage entry, so the two lists
    // can differ in length. Chances of 75 and 50 read as 75%/50% once the last slash is dropped.
    for (const stat_roll_t& r : o.rolls) {
        hits.append(str_fmt(u"%d<f=4>%%</f>/", r.hit));
        if (!r.dmgs.empty()) {
            const unit_t* t = o.out.unit;
            const Str d = t != nullptr ? dmg_amount_text(r.dmgs, t->drv[drv_max_hp]) : dmg_amount_text(r.dmgs);
            dmgs += d;
            dmgs += u"/";
        }
    }
    drop_last(hits);
    drop_last(dmgs);
    const bool heal = act_is_heal(c.order.id);
    const Str col = Str::of_char(heal ? u'g' : u'r');
    const Str word = tx(heal ? u"s_heal" : u"dmg");
    Str s;
    // An area gives one compact line per cell, naming the unit or area there; stat_text removes
    // the last line break. A single target gets the larger layout with the attack breakdown.
    if (area) {
        if ((o.out.kind == ok_unit || o.out.kind == ok_fallen) && o.out.unit != nullptr) {
            s += title_line(*o.out.unit);
            s += u": ";
        } else if (o.out.kind == ok_area && o.out.obj != nullptr)
            s.append(str_fmt(u"<c=y>%s</c> %s%s", pwr_by_id(o.out.obj->pwr).n, tx(u"area"), Str(u": ")));
        s.append(str_fmt(u"<r>%s", hits));
        if (!dmgs.empty())
            s.append(str_fmt(u", <c=%s>%s</c>", col, dmgs));
        if (!o.eff_txt.empty())
            s.append(str_fmt(u", %s", o.eff_txt));
        s.append(u"</r>\n");
        return s;
    }
    s.append(str_fmt(u"<f=b7>%s</f><c=a> %s</c>", hits, tx(u"hit")));
    if (!dmgs.empty())
        s.append(str_fmt(u"\n<f=b7 c=%s>%s</f><c=a> %s</c>", col, dmgs, word));
    if (!o.eff_txt.empty())
        s.append(str_fmt(u"\n<b>%s</b>", o.eff_txt));
    // The weapon's own breakdown comes without the heading the situational lines bring: it would
    // run on from the damage line.
    if (!o.atk_txt.empty() && o.atk_txt.view().front() != u'\n')
        s.append(u"\n");
    s.append(o.atk_txt);
    return s;
}

// Clamp to int32: a score of several summon rolls passes the int32 range.
int32_t clamp_i32(double s)
{
    // NaN must be caught first: clamp would let it through, and converting it to an integer is
    // undefined.
    if (std::isnan(s))
        return 0;
    constexpr double lo = std::numeric_limits<int32_t>::min();
    constexpr double hi = std::numeric_limits<int32_t>::max();
    return int32_t(std::clamp(s, lo, hi));
}

}  // namespace btl_prev_impl

bool stat_act_t::run()
{
    perform();
    return true;
}

void stat_act_t::on_outcome(atk_info_t& r, const act_outcome_t& o)
{
    using namespace btl_prev_impl;
    // Cells the actor's side cannot see are left out, so the preview does not reveal what stands
    // there.
    if (!btl_seen_by_side(o.pt, actor->btl.side))
        return;
    // Repeated outcomes on one cell, such as several attacks, share this record: rolls grows by
    // one each time, while out keeps the latest outcome.
    stat_out_t& rec = cells[o.pt];
    rec.out = o;
    stat_roll_t roll;
    roll.hit = hit_chance(act->def, r.atk, o.value);
    if (o.kind == ok_unit && o.unit != nullptr) {
        const unit_t& u = *o.unit;
        // Each further obstacle is applied as a percentage to the chance so far. roll.hit
        // therefore ends up as the chance of passing them all, not just the attack roll.
        if (act->pre_vs != 0 && !no_roll(*act, *actor, u))
            pct_apply(roll.hit, pre_roll_pct(*act, r, *actor, u));
        // The roll modifiers keep the miss chance of the record in its second spare field.
        if (r.miss_pct > 0)
            pct_apply(roll.hit, 100 - r.miss_pct);
        if (act_sr_applies(*act, *actor, u))
            pct_apply(roll.hit, sr_pct(*actor, u));
        dmg_vec_t picked;
        dmg_terms_pick_first(picked, r.dmgs, *actor, u, false);
        roll.dmgs = std::move(picked);
        roll.conds = r.conds;
        // The first non-empty breakdown stays, because entry prints one for all rolls of the cell.
        // The effect text below works the other way: the last non-empty one wins.
        if (rec.atk_txt.empty())
            rec.atk_txt = r.atk_txt;
    }
    rec.rolls.push_back(std::move(roll));
    Str verb;
    spec_verb(order.id, *this, o, verb);
    if (!verb.empty())
        rec.eff_txt = std::move(verb);
}

Str stat_text(const stat_act_t& s)
{
    using namespace btl_prev_impl;
    Str t = mk_pwr_title(pwr_by_id(s.order.id), 0);
    // Checked before the empty-cell case, so a detection power shows its area note instead of an
    // invalid-target message.
    if (detects(*s.act)) {
        t += tx(u"s_detect_area");
        return t;
    }
    if (s.cells.empty()) {
        t.append(str_fmt(u"<f=b5 c=r>%s</f>", tx(u"s_inv_unk_tgt")));
        // stat_preview clears this global before its run, so a reason found here does not stem
        // from an earlier preview.
        if (!tgt_refusal.empty()) {
            t += u"\n";
            t += tgt_refusal;
        }
        return t;
    }
    const bool area = s.act->u_aoe(s.actor) != 0;
    for (const auto& [p, o] : s.cells)
        t.append(entry(s, o, area));
    if (area && !t.empty() && t.at(t.len() - 1) == u'\n')
        t.drop_back(1);
    return t;
}

// Values conditions in hit points, in the sign convention of add: an inflicted one counts as harm,
// a removed one as help. A target with 30 hit points and 10 temporary ones gives 40; a sev_v of 50
// makes it 20, and a 75 percent chance makes it 15.
double stat_conds_value(const std::vector<cond_app_t>& list, const unit_t& t)
{
    double sum = 0;
    for (const cond_app_t& a : list) {
        if (t.immune_to(a.id))
            continue;
        const cond_t& c = cond_by_id(a.id);
        const bool removes = (a.flags & cif_remove) != 0;
        // A target already under a condition of this level or higher loses nothing more by it, so
        // it adds no value. Removals skip this test.
        if (!removes && c.sev_lv != 0 && u_has_sev(t, c.sev_lv))
            continue;
        double v = double(t.hp) + double(t.tmp_hp);
        if (c.sev_v != 100)
            v = v * c.sev_v / 100.0;
        // A removal is taken off at full value, without the chance applied to inflicted conditions
        // below.
        if (removes) {
            sum -= v;
            continue;
        }
        // An override on the application takes precedence over the condition's own defence. If
        // both are 0, no roll is counted and v stays whole.
        const int32_t def = a.def_over != 0 ? a.def_over : c.def;
        if (a.str != 1000000000 && def != 0) {
            const int32_t ch = hit_chance(def, a.str, cond_def_value(t, a, 0));
            if (ch != 100)
                v = v * ch / 100.0;
        }
        sum += v;
    }
    return sum;
}

int32_t stat_score(const stat_act_t& s)
{
    using namespace btl_prev_impl;
    const unit_t& a = *s.actor;
    const int32_t id = s.order.id;
    const bool summons = pwr_func_82_83(id);
    double sc = 0;
    for (const auto& [p, o] : s.cells) {
        if (!btl_seen_by_side(p, a.btl.side))
            continue;
        for (const stat_roll_t& r : o.rolls) {
            // Each roll below the summon limit adds a sum meant to outweigh ordinary values. Three
            // such rolls make 3000000000, which clamp_i32 cuts to 2147483647.
            if (summons && u_summon_count(a, id) < summon_max(id)) {
                sc += 1000000000.0;
                continue;
            }
            if ((r.dmgs.empty() && r.conds.empty()) || area_same_kind(id, p) || o.out.unit == nullptr)
                continue;
            const unit_t& t = *o.out.unit;
            if (spare_sleeper(a, t))
                continue;
            const bool host = hostile(a, t);
            // Damage and conditions of one roll are scored separately, each weighted by the same
            // hit chance.
            if (!r.dmgs.empty())
                add(sc, prev_dmg_value(r.dmgs, t), r.hit, host);
            if (!r.conds.empty())
                add(sc, stat_conds_value(r.conds, t), r.hit, host);
        }
    }
    return clamp_i32(sc);
}

void stat_marks(const stat_act_t& s, bool filter, std::vector<stat_marker_t>& out)
{
    if (btl_prev_impl::detects(*s.act))
        return;
    for (const auto& [p, o] : s.cells) {
        // With filter set, only cells holding a unit that suits the action's relation get a
        // marker; stat_preview passes false and marks every recorded cell.
        if (filter && (o.out.unit == nullptr || !act_relation_ok(s.order.id, *s.actor, *o.out.unit)))
            continue;
        // Only the first roll is shown, so a cell with several attacks displays the chance of the
        // first one.
        const int32_t hit = o.rolls.empty() ? 0 : o.rolls.front().hit;
        out.push_back({p, str_fmt(u"<f=b7 shadow>%d<f=n4>%%", hit)});
    }
}

bool act_preview_score(unit_t& u, const btl_order_t& o, int32_t& score)
{
    stat_act_t s(u, o);
    s.run();
    score = stat_score(s);
    return true;
}

void stat_markers(unit_t& u, const btl_order_t& o, std::vector<stat_marker_t>& out)
{
    stat_act_t s(u, o);
    s.run();
    stat_marks(s, true, out);
}

void stat_preview(unit_t& u, const btl_order_t& o, std::vector<stat_marker_t>& marks, Str& text)
{
    // Has to be cleared before the run, or stat_text could print the reason left by a previous
    // order. marks is only appended to, so entries already in it remain.
    tgt_refusal = Str();
    stat_act_t s(u, o);
    s.run();
    text = stat_text(s);
    stat_marks(s, false, marks);
}

// Scores an order from its targets' chances, or from how hurt they are when kind is 1. The order
// is not read-only: the rapid-shot case below rewrites o.id, and the caller sees the change.
int32_t act_score(unit_t& u, btl_order_t& o, const act_t& act, int32_t kind)
{
    using namespace btl_prev_impl;
    const pt_t cell{o.x, o.y};
    const bool area = act.u_aoe(&u) != 0;
    std::vector<pt_t> cells;
    if (!area) {
        cells.push_back(cell);
    } else {
        if (!act_area_cells(u, o.id, cell, cells))
            return 0;
        // This object is never run; it only provides keep_enemy_cells to narrow the area.
        const stat_act_t c(u, o);
        c.keep_enemy_cells(cells);
        if (cells.empty())
            return 0;
    }
    uint32_t rel = ai_tgt_relation(act) | btl_rel::in_cells;
    if (!area)
        rel |= btl_rel::first_only;
    std::vector<unit_t*> units;
    btl_units_find(u, rel, &units, 0, std::numeric_limits<int32_t>::max(), pt_t{-1, -1}, &cells);
    if (units.empty())
        return 0;
    if (kind == 1) {
        int64_t sum = 0;
        for (unit_t* t : units) {
            if (act_tgt_value(o, u, *t) == TGT_NONE)
                continue;
            int32_t h = ai_hurt_value(*t);
            if (h <= 0)
                continue;
            if (!area) {
                // A single target must reach 50 to count at all and then gets 25 more, so 60
                // becomes 85 and 49 gives 0. In an area each hurt unit counts at its plain value,
                // and hostile ones count against the action.
                if (h < 50)
                    continue;
                h = clamp32(int64_t{h} + 25);
            }
            sum += hostile(u, *t) ? -int64_t{h} : int64_t{h};
        }
        return clamp32(sum);
    }
    int32_t n_extra = 0;
    if (u_full_atk(u, o.id, o.flags) || u_charge_atk(u, o)) {
        n_extra = atk_bab_xatks(u);
        const int32_t flags = prev_ai_flags(u);
        if (o.id == fid::pwr_atk_ranged && (uint32_t(flags) & ai_c::sf_rapid) != 0) {
            ++n_extra;
            // From here on the multiplier lookup uses the rapid-shot id, while act still describes
            // the action that was passed in.
            o.id = fid::pwr_act_rapid_shot;
        }
    }
    // The attack value is worked out once per order, not per target.
    const int32_t bonus = act.atk != atk_kind::none && act.def != 0 ? u_atk_val(u, act.atk, &act) : roll_none;
    const bool hostile_act = act.is_hostile();
    // pre_roll_pct expects an attack record, which on_outcome receives from the run; here there is
    // none, so an empty one stands in.
    static const atk_info_t no_rec;
    int64_t sum = 0;
    for (unit_t* t : units) {
        const int32_t v = act_tgt_value(o, u, *t);
        if (v == TGT_NONE)
            continue;
        int32_t p = 100;
        if (bonus != roll_none && v != TGT_AUTO) {
            // Modifiers depend on the target, so each target starts from a fresh copy of the
            // bonus.
            int32_t b = bonus, miss = 0;
            prev_roll_mods(u, *t, o, act, b, miss);
            p = hit_chance(act.def, b, v);
            if (miss > 0)
                pct_apply(p, 100 - miss);
        }
        if (act.pre_vs != 0 && !no_roll(act, u, *t))
            pct_apply(p, pre_roll_pct(act, no_rec, u, *t));
        if (act_sr_applies(act, u, *t))
            pct_apply(p, sr_pct(u, *t));
        const int32_t p0 = p;
        // Extra attacks count 5 less each, but at least 5. They are taken from p0, since p is
        // already growing: 60 with two extras gives 60 + 55 + 50 = 165. The result is a sum of
        // chances and may pass 100.
        for (int32_t k = 1; k <= n_extra; ++k)
            p += std::max(p0 - 5 * k, 5);
        // Harming one's own side or helping a foe counts against the order, so an area catching
        // both can end up negative.
        if ((hostile_act && t->btl.side == u.btl.side) || (!hostile_act && hostile(u, *t)))
            p = -p;
        sum += p;
    }
    const int32_t mult = prev_dmg_mult(u, o.id);
    // A multiplier of 3 is used as 300 percent; when it is 0, the action's own pwr_v serves as the
    // percentage.
    const int32_t m = mult != 0 ? clamp32(int64_t{mult} * 100) : act.pwr_v;
    int32_t total = clamp32(sum);
    return pct_apply(total, m);
}

bool u_has_sev(const unit_t& u, int32_t lv)
{
    // Higher levels count as well as equal ones. stat_conds_value does not ask for level 0, which
    // any condition of level 0 or more would satisfy.
    for (const auto& [id, app] : u.conds.conds)
        if (cond_by_id(id).sev_lv >= lv)
            return true;
    return false;
}

int32_t u_summon_count(const unit_t& u, int32_t pwr)
{
    int32_t n = 0;
    // Compares the summoner by address and also requires the same power, so summons from other
    // powers do not use up this limit. The unit list may contain null entries.
    for (const unit_t* s : btl_st().units)
        if (s != nullptr && s->btl.sum.summoner == &u && s->btl.sum.pwr == pwr)
            ++n;
    return n;
}

int32_t summon_max(int32_t pwr)
{
    // stat_score compares this limit with u_summon_count; once it is reached, the large summon
    // bonus is no longer given.
    return pwr == fid::pwr_summon_one ? 1 : 2;
}

