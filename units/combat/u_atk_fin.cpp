// Attack records, the finishing pass: atk and damage adjustments, conditions, the critical twin,
// extra attacks; the records of item use and action contexts; accessors and power 2468.
#include <algorithm>

#include "base/dice.h"
#include "base/rnd.h"
#include "base/text_rec.h"
#include "items/ipot.h"
#include "items/itm.h"
#include "rules/fixed_ids.h"
#include "rules/hr.h"
#include "rules/pwr.h"
#include "rules/pwr_scale.h"
#include "rules/vocab.h"
#include "units/combat/u_atk_info.h"
#include "units/combat/u_dmg.h"
#include "units/powers/u_pwr_q.h"
#include "units/stats/u_stat_q.h"
#include "units/record/u_unit.h"

namespace u_atk_fin {

// Ids that make a single attack.
bool single_id(int32_t id)
{
    // For these ids finish() drops all but the first new record and adds no extra attacks.
    return id == fid::pwr_act_54 || id == fid::pwr_act_57 || id == fid::pwr_act_59 || id == fid::pwr_act_84 ||
           id == fid::pwr_act_86 || id == fid::pwr_act_2814;
}

// The power that spares an action of its cost of 2 (0 none).
int32_t cost_spare_pwr(int32_t id)
{
    // The answer 0 means that no power lifts the cost, so finish_rec then takes the 2 off without
    // asking the unit.
    switch (id) {
    case fid::pwr_act_54: return fid::pwr_ease_54;
    case fid::pwr_act_rapid_shot: return fid::pwr_ease_81;
    case fid::pwr_act_84: return fid::pwr_ease_84;
    case fid::pwr_act_86: return fid::pwr_ease_86;
    default: return 0;
    }
}

// Ids that hit like any other attack even without attack kind or defence.
bool rolls_anyway(int32_t id) { return id == fid::pwr_roll_156 || id == fid::pwr_roll_168 || id == fid::pwr_roll_433 || id == fid::pwr_roll_438; }

// Drops the last character of a text (the trailing newline of its lines).
void drop_last(Str& s)
{
    if (!s.empty()) s.drop_back(1);
}

// Repeats records [from, end) so that n copies stand in all (n = 2 one more copy).
void repeat_from(std::vector<atk_info_t>& recs, size_t from, int32_t n)
{
    if (n < 2) return;
    // The part is copied out first, because inserting into recs can move its storage and would
    // invalidate iterators into it. Two records with n = 3 end up as six.
    const std::vector<atk_info_t> part(recs.begin() + static_cast<std::ptrdiff_t>(from), recs.end());
    for (int32_t k = 1; k < n; ++k) recs.insert(recs.end(), part.begin(), part.end());
}

}  // namespace u_atk_fin

void atk_info_t::make_crit()
{
    // Builds the critical side from the record as it stands, so damage, conditions and pairs must
    // be final before the call; later changes to them do not reach it.
    dmg_vec_mul(dmgs, crit_dmgs, crit_mult);
    // The multiplier grows the dice only; the flat bonus stays as it is.
    if (!crit_dmgs.empty() && !dmgs.empty()) crit_dmgs.front().bonus = dmgs.front().bonus;
    crit_conds = conds;
    crit_conds.insert(crit_conds.end(), crit_only_conds.begin(), crit_only_conds.end());
    crit_pairs = pairs;
}

// Finishes one record in a fixed order: the attack figure, then damage, then conditions, which are
// given that figure, then averaging, and last the critical twin copied from the result.
void atk_info_bld_t::finish_rec(atk_info_t& r)
{
    namespace af = u_atk_fin;
    if ((act.flags2 & 0x100000) != 0) {
        const int32_t spare = af::cost_spare_pwr(id);
        if (spare == 0 || !u.pwrs.has(spare)) r.atk -= 2;
    }
    r.atk += act.round_atk_mod;
    if (id == fid::pwr_atk_unarmed_383 || id == fid::pwr_atk_unarmed_421) r.atk += u_unarm_atk_pnl(u);
    // This overwrites the adjustments above, so it has to come after them; an action with no
    // attack kind or no defence to beat always hits unless its id is listed as rolling anyway.
    if ((act.atk == atk_kind::none || act.def == 0) && !af::rolls_anyway(id)) r.atk = atk_always_hits;

    const int32_t m = u_fix_dmg_mult(&u);
    // A negative count is a code for a special amount, not a number of dice, so such damage gets
    // no added bonus or dice.
    if (!r.dmgs.empty() && r.dmgs.front().count >= 0) {
        if ((kind >= 1 && kind <= 4) || kind == 6)
            if (const auto& h = atk_info_hooks().itm_dmg) {
                int32_t b = 0;
                // The hook hands back a text and fills b; both are needed, so a zero bonus leaves
                // no line in the damage text.
                if (const Str* s = h(u, b); s != nullptr && b != 0) {
                    r.dmgs.front().bonus += b;
                    r.dmg_txt += *s;
                    r.dmg_txt.push_back(u'\n');
                }
            }
        if (kind == 2 && u.pwrs.has(fid::pwr_rnd_dmg_type)) {
            // Draws 0 to 4 and sets one bit from 4 to 8. The draw happens while the record is
            // built, so building it again may give another type.
            const uint32_t t = 1u << (4 + static_cast<int32_t>(rnd_below(5)));
            dmg_vec_add(r.dmgs, m, 6, 0, t);
            r.dmg_txt.append_fmt(u"%s\t%s\n", dice_text(dice_t{m, 6}), pwr_by_id(fid::pwr_rnd_dmg_type).n);
        }
    }

    pwr_cond_apps(r.conds, src, id, r.atk);
    if (fx) {
        if (u.pwrs.has(fid::pwr_tox_charm)) r.conds.emplace_back().set(12, src, u_abi_dc(u, 4, 10), 0, 0);
        if (u.pwrs.has(fid::pwr_tox_sleep))
            r.conds.emplace_back().set_dur(62, src, u_abi_dc(u, 4, 13), hr_tox_drow != 0 ? 1 : 10, 0, 0);
        if (u.pwrs.has(fid::pwr_trip_hit))
            r.conds.emplace_back().set(55, src, u.atk_val(atk_kind::manoeuvre, nullptr), 0, 0);
    }

    if (u.pwrs.has(fid::pwr_minion)) {
        // Special amounts (percentages, self-chosen) have no dice to average.
        for (dmg_term_t& d : r.dmgs)
            if (d.count >= 0) {
                // The sum is kept doubled until the final halving: 2d6+3 gives 7 * 2 + 6 = 20, so
                // 10, and 1d6 gives 7 / 2 = 3. The result is at least 1 and moves into the bonus,
                // leaving no dice to roll.
                const int64_t avg = (int64_t{d.sides} + 1) * d.count + 2 * int64_t{d.bonus};
                d.bonus = static_cast<int32_t>(std::clamp<int64_t>(avg / 2, 1, 1000000000));
                d.count = 0;
                d.sides = 0;
            }
        r.dmg_txt.append_fmt(u"<c=y b>%s</c>\t%s\n", get_text(u"avg").n, pwr_by_id(fid::pwr_minion).n);
    }

    r.make_crit();
    // Added after make_crit so that only the critical gets it, outside the averaging above. With m
    // 1 and a multiplier of 3 it is 2d6.
    if (kind == 1 && u.pwrs.has(fid::pwr_crit_d6)) dmg_vec_add(r.crit_dmgs, m * (r.crit_mult - 1), 6, 0, 0);
    // Each line was appended with its newline, so the last one is cut only when no more text will
    // follow.
    u_atk_fin::drop_last(r.atk_txt);
    u_atk_fin::drop_last(r.dmg_txt);
}

// Works on the records from start onward and leaves earlier ones in out alone. They are finished
// before being multiplied, so the copies carry the same adjustments and the same drawn damage
// type.
void atk_info_bld_t::finish()
{
    // An id from the list, or either of two vflags bits while hr_ao_clv_xatks is 0, limits the
    // result to one record.
    const bool single = u_atk_fin::single_id(id) || ((vflags & 0x6) != 0 && hr_ao_clv_xatks == 0);
    if (single && out.size() > start + 1) out.erase(out.begin() + static_cast<std::ptrdiff_t>(start) + 1, out.end());
    for (size_t i = start; i < out.size(); ++i) finish_rec(out[i]);
    if (single || out.size() <= start) return;
    if (fx || act.add_atk_lvs >= 1) extra_atks();
    if (u.conds.has(fid::pcond_quickened) && full_ok()) {
        const atk_info_t first = out[start];
        out.insert(out.begin() + static_cast<std::ptrdiff_t>(start), first);
        // The copy goes in front and the former first record, now at start + 1, takes the mark, so
        // the leading one keeps its flags.
        out[start + 1].entry.flags |= af_later;
    }
}

void atk_info_bld_t::extra_atks()
{
    const auto at = [this](size_t i) { return out.begin() + static_cast<std::ptrdiff_t>(start + i); };
    int32_t b = u_unarm_n(u, out[start].entry.itm);
    // With the house rule off, a unit that may not make a full attack is held to one attack from
    // this count.
    if (hr_unarm_ratk_x == 0 && !full_ok()) b = std::min(b, 1);
    if (act.add_atk_lvs >= 1) {
        // Repeats the whole group of new records, not just the first, by a count taken from the
        // caster level. The leading :: is needed because this member hides the free function of
        // the same name.
        u_atk_fin::repeat_from(out, start, ::extra_atks(act, u_caster_lv_for(u, id)));
        return;
    }
    // c is the total wanted for the first record, and the first matching case decides; the cases
    // do not add up.
    int32_t c = 0;
    if (id == fid::pwr_atk_unarmed_383 || id == fid::pwr_atk_unarmed_421)
        c = u_unarm_mul(u, b);
    else if (id == fid::pwr_act_rapid_shot)
        c = 2;
    else if (b > 1)
        c = b;
    else if (fx && u.pwrs.has(fid::pwr_multi_shot))
        c = 2;
    // A total of 0 or 1 adds nothing, while 3 inserts two copies ahead of the existing records.
    if (c <= 1) return;
    const atk_info_t first = out[start];
    out.insert(at(0), static_cast<size_t>(c - 1), first);
    if (hr_unarm_ratk_x != 0) return;
    // Only records that exist are marked (b may exceed the copies made).
    const size_t n = out.size() - start;
    // The first record is never marked here. With b = 3 and four records, those at offsets 1 and 2
    // are marked and the one at 3 is not.
    for (size_t i = 1; i < static_cast<size_t>(std::max(b, 1)) && i < n; ++i) out[start + i].entry.flags |= af_later;
}

void atk_infos_repeat(std::vector<atk_info_t>& recs, int32_t n) { u_atk_fin::repeat_from(recs, 0, n); }

namespace u_atk_fin {

// Source records: one record of a power's action for an item or action context at a caster level.
void src_recs(std::vector<atk_info_t>& recs, const itm2_t* item, int32_t pwr, int32_t cl)
{
    // A power that is not an action gives null and ends up as a record that always hits and has no
    // damage.
    const act_t* a = pwr_by_id(pwr).as_act();
    atk_info_t& r = recs.emplace_back();
    r.threat = 1;
    r.crit_mult = 2;
    if (a != nullptr) {
        r.range = a->rng;
        r.atk = a->atk == atk_kind::none || a->def == 0 ? atk_always_hits : 0;
        r.dmgs = a->dmgs;
        // Only the first term grows with the caster level, and only when its count is real dice
        // and not a negative code.
        if (!r.dmgs.empty() && r.dmgs.front().count >= 0) dmg_term_scale(r.dmgs.front(), *a, cl);
    } else {
        r.atk = atk_always_hits;
    }
    if (item != nullptr)
        itm_cond_apps(r.conds, *item, pwr, r.atk);
    else
        pwr_cond_apps(r.conds, nullptr, pwr, r.atk);
    r.make_crit();
    drop_last(r.atk_txt);
    drop_last(r.dmg_txt);
}

}  // namespace u_atk_fin

int32_t itm_act_pwr(const itm2_t& item)
{
    const act_t* a = pwr_by_id(item.pwr).as_act();
    const int32_t spl = a != nullptr ? a->spl() : 0;
    // The linked spell replaces the item's power only if it is itself an action; otherwise the
    // item's own power is used.
    return spl != 0 && pwr_by_id(spl).is_act() ? spl : item.pwr;
}

void itm_atk_infos(std::vector<atk_info_t>& recs, const itm2_t& item)
{
    u_atk_fin::src_recs(recs, &item, itm_act_pwr(item), item.pwr_cl());
}

void order_atk_infos(std::vector<atk_info_t>& recs, const unit_t& u, const atk_order_t& order)
{
    // A use-item order without an item adds no record, so callers must cope with an unchanged
    // list.
    if (order.id == atk_order_use_itm) {
        if (order.itm != nullptr) itm_atk_infos(recs, *order.itm);
        return;
    }
    u_atk_info(recs, u, order.id, 0);
}

void act_ctx_atk_infos(std::vector<atk_info_t>& recs, const atk_src_t& ctx)
{
    u_atk_fin::src_recs(recs, nullptr, ctx.act, ctx.src_cl);
}

const itm2_t& atk_info_itm(const atk_info_t& r)
{
    // The static blank lets a record without a hand item still return a valid reference. Otherwise
    // the reference points at the item itself and lasts only as long as that does.
    static const itm2_t empty;
    return r.hand != nullptr ? *r.hand : empty;
}

const itm2_t& atk_info_itm2(const atk_info_t& r)
{
    static const itm2_t empty;
    return r.hand != nullptr ? *r.hand : empty;
}

const dmg_term_t& atk_info_main_dmg(const atk_info_t& r)
{
    static const dmg_term_t zero;
    return r.dmgs.empty() ? zero : r.dmgs.front();
}

const dmg_term_t& atk_info_main_dmg2(const atk_info_t& r)
{
    static const dmg_term_t zero;
    return r.dmgs.empty() ? zero : r.dmgs.front();
}

cond_app_t nwpn_cond_app(unit_t& attacker, const dmg_term_t& d)
{
    cond_app_t a;
    // 1 + a draw below 4 gives a length of 1 to 4.
    a.set_dur(pwr_cond_id(fid::pwr_nwpn_cond), &attacker, u_abi_dc(attacker, 2, 10), 1 + static_cast<int32_t>(rnd_below(4)), 0, 0);
    a.pwr = fid::pwr_nwpn_cond;
    // The amount is rolled once here and stored in the condition.
    a.value = roll_dice(d.count, d.sides) + d.bonus;
    a.flags_over = 0x10000;
    // 16 is the mask with bit 4 set, the same type nwpn_cond_follow_up gives the direct damage.
    a.dmg_tps_over = 16;
    a.def_over = 3;
    return a;
}

void nwpn_cond_follow_up(unit_t& target, unit_t& attacker, const atk_info_t& r)
{
    // Needs a target still above 0 hit points, an attacker with the power, and a record whose hand
    // item passes is_nwpn_itm; the blank item stands in when there is none.
    if (target.hp <= 0 || !attacker.pwrs.has(fid::pwr_nwpn_cond) || !is_nwpn_itm(atk_info_itm(r).id)) return;
    std::vector<atk_info_t> l;
    if (!u_atk_info(l, attacker, 2, 0) || l.empty()) return;
    // A copy of the main damage of action 2's first record, stripped of its bonus and retyped, so
    // the record itself stays as built.
    dmg_term_t d = atk_info_main_dmg(l.front());
    d.bonus = 0;
    d.types = 16;
    dmg_bounce(target, &attacker, d);
    // Hit points are tested again because the damage just dealt may have felled the target, which
    // then gets no condition.
    if (target.hp > 0) nwpn_cond_app(attacker, d).apply(target);
}

// Fills two note hooks that build the item's records afresh on each call, so the texts follow the
// item's present state. No records means an empty text.
void u_atk_fin_bind()
{
    // The amount alone: a healing term has no damage type whose colour and letter could show.
    pwr_note_hooks().atk_dmg_text = [](const itm2_t& item) {
        std::vector<atk_info_t> recs;
        itm_atk_infos(recs, item);
        return recs.empty() ? Str() : dmg_entry_text(atk_info_main_dmg(recs.front()), 1);
    };
    pwr_note_hooks().atk_cond15_dice = [](const itm2_t& item) {
        std::vector<atk_info_t> recs;
        itm_atk_infos(recs, item);
        // The first condition with id 15 supplies the dice, unpacked from its value; later ones
        // are ignored.
        if (!recs.empty())
            for (const cond_app_t& a : recs.front().conds)
                if (a.id == 15) return dice_plus_text(dice_plus_from_code(a.value));
        return Str();
    };
}

bool u_atk_first_dmg(const unit_t& u, int32_t act, int32_t flags, dmg_vec_t& out)
{
    std::vector<atk_info_t> recs;
    // On failure out keeps its old content; on success it is replaced as a whole, not added to.
    if (!u_atk_info(recs, u, act, flags) || recs.empty()) return false;
    out = recs.front().dmgs;
    return true;
}
