// Default and random gear of generated units.
#include "units/record/u_gear.h"

#include <algorithm>

#include "base/rnd.h"
#include "items/ie.h"
#include "items/itm.h"
#include "items/itm_pred.h"
#include "items/lv_tier.h"
#include "rules/fixed_ids.h"
#include "rules/mon.h"
#include "rules/race.h"
#include "rules/rconst.h"
#include "rules/u_bld.h"
#include "units/progress/u_cls.h"
#include "units/record/u_unit.h"
#include "units/save/u_battle_difficulty.h"

namespace u_gear {

constexpr int32_t wear_slots = 20;  // slots 0..19 take wondrous items

// Percentage roll: p above 99 always, else a draw 0..99 below p.
bool roll(int32_t p) { return p > 99 || rnd_below(100) < p; }

// Per-rank value: entry r of a rule-constant list; a missing entry is 0.
int32_t per_rank(const rc::ints_t& v, int32_t r)
{
    return r >= 0 && static_cast<size_t>(r) < v.size() ? v[static_cast<size_t>(r)] : 0;
}

// Random entry: a uniform index of two or more, else the first (0 for none).
int32_t any_of(const std::vector<int32_t>& v)
{
    if (v.empty()) return 0;
    // A single entry is returned without a draw, so only lists of two or more use up a random
    // number.
    return v.size() < 2 ? v.front() : v[static_cast<size_t>(rnd_below(static_cast<int64_t>(v.size())))];
}

// Places an item of a template with an enhancement in the first free slot 0..19 that fits it.
bool place(unit_t& u, int32_t tmpl, int32_t enh)
{
    const itm_t& tp = item_template(tmpl);
    for (int32_t s = 0; s < wear_slots; ++s) {
        itm2_t& it = u.eqpts.eqps[static_cast<size_t>(s)];
        // An id of 0 marks a slot as free; occupied slots are skipped, so existing gear is never
        // replaced here.
        if (it.id != 0 || !tp.fits_slot(s)) continue;
        it.set(tmpl, 1);
        it.enh = enh;
        return true;
    }
    // With no free fitting slot the item is simply dropped, and the caller learns it from the
    // false result.
    return false;
}

// Enchantment level step: "_mon_ench_lv" (below 1: 10).
int32_t ench_lv_step() { return rc::mon_ench_lv >= 1 ? rc::mon_ench_lv : 10; }

// Base count of step 1 of the enchantment count.
int32_t base_count(int32_t L)
{
    const int32_t step = ench_lv_step();
    // With a step of 10 and mon_ench_mod 0, level 27 gives 2 with a 70 percent chance of 3, and
    // level 7 gives 1 with a 70 percent chance of 2.
    int32_t c = std::max(L / step, 1) + rc::mon_ench_mod;
    if (c > 4) return 4;
    const int32_t p = (L % step) * 100 / step;
    if (p >= 100 || roll(p)) ++c;
    return c;
}

void put(unit_t& u, int32_t slot, int32_t tmpl) { u.eqpts.itm_at(slot).set(tmpl, 1); }

void ammo2(unit_t& u, int32_t tmpl)
{
    // Template 0 is ammo_of's answer for a weapon without ammunition; slots 2 and 3 then stay as
    // they were.
    if (tmpl == 0) return;
    put(u, 2, tmpl);
    put(u, 3, tmpl);
}

// Ammunition of a template: 168 for 65; bows and crossbows by weapon group; else none.
int32_t ammo_of(int32_t tmpl)
{
    if (tmpl == fid::itm_tpl_sling) return fid::itm_tpl_sling_a;
    const itm_t& tp = item_template(tmpl);
    if (tp.t != 1) return 0;
    return tp.sub == 10 ? fid::itm_tpl_bow_a : tp.sub == 11 ? fid::itm_tpl_bow_x_a : 0;
}

// The unit's powers decide the slot layout. pwr_ft_two_wpn is tested first, so it wins when both
// powers are known. Both power branches ignore b and c and use fixed templates; f is placed in
// every branch, in slot 0 for pwr_shd_bash and in slot 20 otherwise.
void wpns_by_pwrs(unit_t& u, int32_t b, int32_t c, int32_t f)
{
    if (u.pwrs.has(fid::pwr_ft_two_wpn)) {
        put(u, 0, 29);
        put(u, 1, 28);
        put(u, 20, f);
    } else if (u.pwrs.has(fid::pwr_shd_bash)) {
        put(u, 0, f);
        put(u, 20, 29);
    } else {
        if (u.bld == 2 || u.bld == 81) {
            put(u, 0, c);
            put(u, 1, 75);
        } else {
            put(u, 0, b);
        }
        put(u, 20, f);
    }
}

// f does double duty: wpns_by_pwrs places it as a weapon and ammo_of derives the contents of slots
// 2 and 3 from it.
void generic_kit(unit_t& u, int32_t a, int32_t b, int32_t c, int32_t f)
{
    wpns_by_pwrs(u, b, c, f);
    ammo2(u, ammo_of(f));
    put(u, 6, a);
}

// Fills only the slots a class names and leaves the rest alone, so the equipment has to be cleared
// first, as u_default_eqpts does. A class without a case gets nothing.
void class_kit(unit_t& u, int32_t cls)
{
    const bool p65 = u.pwrs.has(fid::pwr_ft_two_wpn), p78 = u.pwrs.has(fid::pwr_shd_bash);
    // Class ids 32 apart share a kit: 33 % 32 is 1, so class 33 is equipped like class 1.
    switch (cls % 32) {
    case 3: case 7: case 28:
        put(u, 0, 64);
        ammo2(u, 167);
        put(u, 20, 27);
        break;
    case 1: case 26: generic_kit(u, 70, 34, 45, 61); break;
    case 8: generic_kit(u, 70, 46, 33, 61); break;
    case 5: generic_kit(u, 68, 58, 45, 61); break;
    case 9:
        put(u, 0, p78 ? 61 : 29);
        put(u, 20, p78 ? 29 : 61);
        ammo2(u, 166);
        put(u, 6, 68);
        break;
    case 4:
        if (p65) {
            put(u, 0, 29);
            put(u, 1, 28);
            put(u, 20, 64);
        } else {
            put(u, 0, p78 ? 64 : 29);
            put(u, 20, p78 ? 29 : 64);
        }
        ammo2(u, 167);
        put(u, 6, 68);
        break;
    case 2: case 27:
        // The pair 51 and 75 moves together, to slots 20 and 21 or to 0 and 1, while 64 takes the
        // other side.
        if (p78) {
            put(u, 0, 64);
            put(u, 20, 51);
            put(u, 21, 75);
        } else {
            put(u, 0, 51);
            put(u, 1, 75);
            put(u, 20, 64);
        }
        ammo2(u, 167);
        put(u, 6, 70);
        break;
    case 10:
        put(u, 6, 68);
        put(u, 0, 32);
        put(u, 1, 75);
        put(u, 20, 65);
        put(u, 22, 47);
        ammo2(u, 168);
        break;
    case 11:
        put(u, 6, 68);
        put(u, 0, 64);
        put(u, 20, 33);
        ammo2(u, 167);
        break;
    default: break;
    }
}

// Two candidates after the first shuffled, as the luck and regeneration picks are.
std::vector<int32_t> pick3(const rc::ints_t& first, const rc::ints_t& second, const rc::ints_t& third, int32_t L,
                           int32_t r)
{
    // The draws run in this order: second list, third list, shuffle, then first list. An empty
    // list contributes a 0, which u_give_first_fit skips.
    std::vector<int32_t> tail = {mon_pick_tier_itm(second, L, r), mon_pick_tier_itm(third, L, r)};
    vec_shuffle(tail);
    std::vector<int32_t> out = {mon_pick_tier_itm(first, L, r)};
    out.insert(out.end(), tail.begin(), tail.end());
    return out;
}

}  // namespace u_gear

gear_hooks_t& gear_hooks()
{
    // Built on the first call and shared from then on; the returned reference lets a caller set
    // hooks that later calls see.
    static gear_hooks_t hooks;
    return hooks;
}

std::vector<int32_t> gear_bld_eqpts(int32_t bld)
{
    const auto& seam = gear_hooks().bld_eqpts;
    return seam ? seam(bld) : u_bld_by_id(bld).eqpts;
}

bool gear_mon_adv_wpns()
{
    const auto& seam = gear_hooks().mon_adv_wpns;
    return seam ? seam() : btl_diff_cur().mon_adv_wpns != 0;
}

bool gear_mon_adv_amrs()
{
    const auto& seam = gear_hooks().mon_adv_amrs;
    return seam ? seam() : btl_diff_cur().mon_adv_amrs != 0;
}

bool gear_mon_adv_wonds()
{
    const auto& seam = gear_hooks().mon_adv_wonds;
    return seam ? seam() : btl_diff_cur().mon_adv_wonds != 0;
}

void u_default_eqpts(unit_t& u)
{
    // The class kit writes only some slots, so old items would otherwise remain; a unit without
    // class or race list ends up bare.
    u.eqpts.clear();
    if (u.bld > 0) {
        const std::vector<int32_t> list = gear_bld_eqpts(u.bld);
        // A build with an empty list falls through to the class kit instead of leaving the unit
        // without gear.
        if (!list.empty()) {
            u.eqpts.fill(list, 0);
            return;
        }
    }
    const int32_t cls = u_top_pc_cls_any(u);
    if (cls == 0) {
        const std::vector<int32_t>& hd = race_by_id(u.race).hd_eqpts;
        if (!hd.empty()) u.eqpts.fill(hd, 0);
        return;
    }
    u_gear::class_kit(u, cls);
}

int32_t mon_ench_count(int32_t level, int32_t rank_idx, bool wondrous)
{
    const int32_t c = u_gear::base_count(level);
    // A rank without an entry has a cap of 0 and so gets no enchantments. With a base count of 3
    // and a cap of 2, n is 2, and the decrement roll can bring it down to 1 but not to 0.
    int32_t n = std::min(c, u_gear::per_rank(wondrous ? rc::mr_wond_maxs : rc::mr_ench_maxs, rank_idx));
    if (n > 1 && u_gear::roll(u_gear::per_rank(wondrous ? rc::mr_wond_dec_pcts : rc::mr_ench_dec_pcts, rank_idx)))
        --n;
    return n;
}

int32_t mon_pick_tier_itm(const std::vector<int32_t>& list, int32_t level, int32_t rank_idx)
{
    if (list.empty()) return 0;
    // The capped count serves as an index into the list, so a result of 2 picks the third entry,
    // and a rank without a cap entry picks the first.
    int32_t e = std::min(u_gear::base_count(level), u_gear::per_rank(rc::mr_wond_maxs, rank_idx));
    if (e > 1 && u_gear::roll(u_gear::per_rank(rc::mr_wond_dec_pcts, rank_idx))) --e;
    if (e == 4 && list.size() >= 6 && u_gear::roll(u_gear::per_rank(rc::mr_top_itm_pcts, rank_idx))) e = 5;
    // Short lists give their last entry: a count of 3 on a list of two picks index 1.
    const size_t i = e < 0 ? 0 : std::min(static_cast<size_t>(e), list.size() - 1);
    return list[i];
}

bool u_give_tier_itm(unit_t& u, int32_t tier, int32_t tmpl, bool single)
{
    if (tmpl == 0) return false;
    const bool lowered = u_gear::roll(u_gear::per_rank(rc::mr_bns_dec_pcts, u.rank == 4 ? 0 : u.rank));
    const int32_t d = lowered ? tier - 1 : tier;
    // At tier 1 a lowered roll leaves 0 and nothing is given. With single set, tier 3 yields an
    // item of 2 when lowered and none otherwise.
    if (d <= 0 || (single && !lowered)) return false;
    return u_gear::place(u, tmpl, d);
}

bool u_give_first_fit(unit_t& u, int32_t tier, const std::vector<int32_t>& list)
{
    // Rolled once before the loop, so every candidate is tried at the same tier.
    if (u_gear::roll(u_gear::per_rank(rc::mr_bns_dec_pcts, u.rank == 4 ? 0 : u.rank))) --tier;
    if (tier <= 0) return false;
    for (int32_t p : list)
        if (p != 0 && u_gear::place(u, p, tier)) return true;
    return false;
}

bool u_nac_grows(const unit_t& u)
{
    // Slot 6 is where the class kits put body armour, so the answer depends on the gear worn at
    // the time of the call.
    if (u.mon <= 0 || u.eqpts.eqps[6].id != 0) return false;
    const mon_t& m = mon_by_id(u.mon);
    return u.creature_tp() == fid::unit_tp_ut_animal || m.nac > 0 || race_by_id(u.race).nac > 0;
}

// Works in two stages: it first upgrades the weapons and armour already equipped, then adds
// wondrous items to free slots. The default equipment therefore has to be in place beforehand, and
// earlier picks can use up slots that later ones need.
void u_rand_gear(unit_t& u, int32_t level)
{
    namespace g = u_gear;
    if (!u.gets_ench_eqp()) return;
    const int32_t L = level < 1 ? u.lv : level;
    const int32_t r = u.rank == 4 ? 0 : u.rank;
    const int32_t t = lv_tier(L);
    // A percentage that may pass 99, which roll treats as certain: level 20 with a factor of 5
    // gives 100.
    const int32_t ench_pct = L * g::per_rank(rc::mr_ench_factors, r);
    const bool B = u.kind == 2;
    const int32_t dec = g::per_rank(rc::mr_bns_dec_pcts, r);
    const std::vector<int32_t> exc =
        static_cast<size_t>(r) < rc::mr_exc_enchs.size() ? rc::mr_exc_enchs[static_cast<size_t>(r)] : rc::ints_t{};
    for (itm2_t* p : u.eqpts.item_ptrs()) {
        itm2_t& it = *p;
        const itm_t& tp = it.tmpl();
        if (tp.t != 1 && tp.t != 2 && tp.t != 4) continue;
        // Rolled anew for each item, so one unit can carry mixed enhancements. At tier 1 a lowered
        // item gets only the masterwork chance.
        const int32_t e = g::roll(dec) ? t - 1 : t;
        if (e < 1) {
            if (g::roll(g::per_rank(rc::mr_mw_pcts, r))) it.flags |= 0x10;
        } else {
            itm_set_enh(it, e);
        }
        // Units of kind 2 qualify whatever the battle difficulty says; others depend on the
        // setting for the item's type.
        const bool adv = B || (tp.t == 1 && gear_mon_adv_wpns()) ||
                         ((tp.t == 4 || tp.t == 2) && gear_mon_adv_amrs());
        if (it.enh > 0 && adv && g::roll(ench_pct)) {
            // Has to be declared before roll_ies and stay alive across it, so that the rank's
            // exclusions cover that roll.
            const ie_excl_scope_t scope(exc);
            it.roll_ies(mon_ench_count(L, r, false));
            if (tp.t == 1 && (tp.wpn.wflags & wf_throw_any)) it.set_count(1);
        }
        if (tp.t == 1) {
            if (tp.sub == 10 && g::roll(g::per_rank(rc::mr_cs_bow_pcts, r))) it.flags |= 0x2;
            if (tp.sub == 11 && u.has_arcane_cls() && g::roll(g::per_rank(rc::mr_mg_bow_pcts, r))) it.flags |= 0x4;
        }
    }
    if (B) {
        const int32_t d = g::roll(dec) ? t - 1 : t;
        if (d > 0) g::place(u, 81, d);
    }
    if (!u_nac_grows(u)) u_give_tier_itm(u, t, g::any_of(rc::itms_dflcs), false);
    u_give_tier_itm(u, t, g::any_of(rc::itms_saves), false);
    if (!B && !gear_mon_adv_wonds()) return;
    // Each pick below rolls this chance separately: level 12 with a factor of 4 gives 48 percent
    // each time.
    const int32_t w = L * g::per_rank(rc::mr_wond_factors, r);
    // Boots, robe, hand wear and neck: a quality pick at the tier, one lower on the decrement roll.
    auto wondrous = [&](const rc::ints_t& list) {
        const int32_t p = mon_pick_tier_itm(list, L, r);
        const int32_t tier = g::roll(dec) ? t - 1 : t;
        if (tier > 0 && p != 0) g::place(u, p, tier);
    };
    if (g::roll(w)) wondrous(rc::itms_boot);
    // The chance is rolled before the class test, so a draw can be spent on units that cannot get
    // the item; swapping the two would shift later random results.
    if (g::roll(w) && u.has_arcane_cls()) wondrous(rc::itms_robe);
    const itm2_t& main = u.eqpts.eqps[0];
    // Requires slot 0 to be empty or to hold a weapon without wf_rng.
    if (g::roll(w) && (main.id == 0 || (main.tmpl().t == 1 && !(main.tmpl().wpn.wflags & wf_rng))))
        wondrous(rc::itms_hand_ca);
    if (g::roll(w)) wondrous(rc::itms_neck_nac);
    if (g::roll(w)) u_give_first_fit(u, t, g::pick3(rc::itms_neck_luck, rc::itms_ring_luck, rc::itms_acc_luck, L, r));
    // Both rolls must pass, so chances of 50 and 20 percent make 10 percent overall.
    if (g::roll(w) && g::roll(g::per_rank(rc::mr_bnc_pcts, r)))
        u_give_tier_itm(u, t, g::any_of(rc::itms_cloak_bounces), false);
    if (g::roll(w) && g::roll(g::per_rank(rc::mr_elm_pcts, r)))
        u_give_tier_itm(u, t, g::any_of(rc::itms_acc_elms), true);
    if (u.is_living()) {
        if (g::roll(w) && g::roll(g::per_rank(rc::mr_hr_pcts, r)))
            u_give_first_fit(u, t, g::pick3(rc::itms_belt_hr, rc::itms_ring_hr, rc::itms_acc_hr, L, r));
        if (g::roll(w) && g::roll(g::per_rank(rc::mr_imm_tox_pcts, r))) {
            std::vector<int32_t> tox = rc::itms_imm_tox;
            // Shuffles a local copy, so the shared rule list keeps its order.
            vec_shuffle(tox);
            u_give_first_fit(u, t, tox);
        }
    }
    if (u.is_caster()) {
        // The first candidate may be 0 when its list is empty; u_give_tier_itm turns that down.
        std::vector<int32_t> c = {mon_pick_tier_itm(rc::itms_ring_unrs, L, r)};
        if (u.has_arcane_cls()) c.push_back(135);
        if (u.has_divine_cls()) {
            c.push_back(134);
            c.push_back(158);
        }
        // Every candidate has its own roll, so a caster can receive several of them or none.
        for (int32_t p : c)
            if (g::roll(w)) u_give_tier_itm(u, t, p, false);
    }
}
