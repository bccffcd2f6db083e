// Calculator phases of armour and the defences: the armour summary, armour class with its touch
// and flat-footed forms, the saves, the further defences and the neighbour bonuses.
#include "units/stats/u_stat_calc.h"

#include <algorithm>
#include <array>
#include <climits>

#include "base/int_arr.h"
#include "items/itm.h"
#include "items/itm2.h"
#include "items/lv_tier.h"
#include "rules/cls.h"
#include "rules/fixed_ids.h"
#include "rules/hr.h"
#include "rules/mon.h"
#include "rules/pwr.h"
#include "rules/race.h"
#include "rules/skl.h"
#include "rules/vocab.h"
#include "units/combat/u_atks.h"
#include "units/progress/u_cls.h"
#include "units/stats/u_stat_q.h"
#include "units/record/u_unit.h"

namespace u_calc_def {

// Negated, it marks a speed penalty that means "cannot move"; ac_low_abi also compares max_dex
// with it to learn whether anything limits dexterity at all.
constexpr int32_t no_limit = 1000000000;  // "no limit" of maximum dexterity and speed figures

// Defence indexes of the texts and values this file writes.
constexpr int32_t d_ac = 1, d_ft = 2, d_rf = 3, d_wl = 4, d_tc = 8, d_fc = 9;

// The three saves (fortitude, reflex, will) and the ability whose modifier each adds.
constexpr std::array<int32_t, 3> saves{d_ft, d_rf, d_wl};
// Runs parallel to saves: entry k here belongs to entry k there, so the two arrays must be
// reordered together.
constexpr std::array<int32_t, 3> save_abis{2, 1, 4};

// Saturating sum: armour figures from broken data must not overflow.
int32_t sat_add(int32_t a, int32_t b)
{
    // The addition happens in 64 bits before clamping, so 2147483647 + 1 stays at 2147483647
    // instead of overflowing a signed int, which would be undefined behaviour.
    return static_cast<int32_t>(std::clamp<int64_t>(static_cast<int64_t>(a) + b, INT32_MIN, INT32_MAX));
}

}  // namespace u_calc_def

// Gathers the summary in a local and stores it in u.amr at the end. ac_base reads max_dex from it,
// sv_itm_pnl reads chk_pnl and res_itm_vals reads spl_fail, so this phase has to run before those.
void u_stat_calc_t::ph_amr_sum()
{
    namespace cd = u_calc_def;
    amr_sum_t a;
    a.max_dex = cd::no_limit;
    a.chk_pnl = a.spd_pnl = a.spl_fail = a.amr_grp = a.load = a.amr_flags = 0;
    for (int32_t s = 0; s < 20; ++s) {
        const itm2_t& it = u.eqpts.itm_at(s);
        if (it.id == 0)
            continue;
        const itm_t& tp = it.tmpl();
        // With several items of type 4 the group of the last slot stays, because each one
        // overwrites it.
        if (tp.t == 4) {
            a.amr_grp = tp.sub;
            a.amr_flags |= 1;
        }
        if (tp.t == 2 || tp.t == 4) {
            const itm_amr_t info = it.amr_info();
            int32_t spd = info.spd;
            // Only an item the unit is not proficient with adds its check penalty, and these
            // penalties add up over the items. Such an item of type 4 also costs one more point of
            // speed.
            if (!u.is_prof(it)) {
                a.chk_pnl = cd::sat_add(a.chk_pnl, info.acp);
                // "Cannot move" stays as it is.
                if (tp.t == 4 && spd > -cd::no_limit)
                    spd -= 1;
            }
            // Spell failure adds up over the items, while the dexterity limit and the speed
            // penalty keep only the strictest figure. Penalties are negative, so std::min picks
            // the worst, and a positive speed figure cannot beat the starting 0.
            a.spl_fail = cd::sat_add(a.spl_fail, info.asf);
            a.max_dex = std::min(a.max_dex, info.max_dex);
            a.spd_pnl = std::min(a.spd_pnl, spd);
        } else if (it.has_amr_ie()) {
            // An item of another type that passes has_amr_ie limits dexterity to 8 and sets the
            // same flag bit as type 4, but brings no penalty and no spell failure.
            a.max_dex = std::min(a.max_dex, 8);
            a.amr_flags |= 1;
        }
    }
    // The load comes after the items: its spell failure is added, but the other three figures
    // compete by minimum. An armour penalty of -3 with a load penalty of -6 therefore gives -6,
    // not -9.
    a.load = u.eqpts.load_cat;
    const load_type_t& lt = load_type_by_id(a.load);
    a.spl_fail = cd::sat_add(a.spl_fail, lt.extra);
    a.chk_pnl = std::min(a.chk_pnl, lt.chk_pen);
    a.max_dex = std::min(a.max_dex, lt.max_dex);
    a.spd_pnl = std::min(a.spd_pnl, lt.spd);
    // Replaces whatever items and load added up to. It stands before the reduction below, so the
    // reducing power still works on the 50.
    if (u.conds.has(fid::pcond_beast_form))
        a.spl_fail = 50;
    const int32_t n = u.pwrs.has(fid::pwr_spl_fail_less) ? u.pwrs.count(fid::pwr_spl_fail_less) : 0;
    // Each copy of the power takes off its value, never going below 0: a failure of 35 with two
    // copies worth 10 becomes 15, and one of 15 becomes 0. The product is kept in 64 bits so that
    // a large count cannot overflow.
    if (a.spl_fail > 0 && n > 0) {
        const int64_t cut = static_cast<int64_t>(n) * calc_pv(fid::pwr_spl_fail_less).v;
        a.spl_fail = static_cast<int32_t>(std::clamp<int64_t>(a.spl_fail - cut, 0, INT32_MAX));
    }
    u.amr = a;
}

// Natural armour: the monster's or race's, its powers, a form's, growth with level and the
// companion bonus; 0 when a better natural armour item replaces it (nac_itm).
int32_t u_stat_calc_t::ac_nat(bool& nac_itm)
{
    const mon_t& m = mon_by_id(u.mon);
    // A monster's own figure replaces the race's when it is at least 1; the two are not added.
    int32_t n = (u.mon >= 1 && m.nac >= 1) ? m.nac : race.nac;
    if (u.pwrs.has(fid::pwr_nat_ac_v))
        n += u.pwrs.count(fid::pwr_nat_ac_v) * calc_pv(fid::pwr_nat_ac_v).v;
    // This power only strengthens natural armour that is already there; a unit at 0 gains nothing
    // from its copies.
    if (n != 0)
        n += u.pwrs.count(fid::pwr_nat_ac_cnt);
    // A form discards the race's or monster's figure and the power bonuses added so far. Level
    // growth, the companion bonus and the step powers below still come on top of it.
    if (u.form != nullptr)
        n = u.form->nac;
    // Creatures without worn armour grow tougher with the levels above their own hit dice.
    nac_grows_ = false;
    const int32_t own_nac = m.nac >= 1 ? m.nac : race.nac;
    // Only units of kind 1 grow. Animals do so whatever they wear; others need natural armour of
    // their own, judged without powers or form, and an empty slot 6.
    if (u.kind == 1 && (u.creature_tp() == fid::unit_tp_ut_animal || (own_nac > 0 && u.eqpts.itm_at(6).id == 0))) {
        int32_t lvs = u.lv;
        // For a unit whose monster is in mon_ids, only levels beyond its hit dice count: level 7
        // with 3 hit dice gives lv_tier(4). At or below its hit dice nothing is added.
        if (int_vec_has(mon_ids, u.mon) && m.hd > 0)
            lvs = u.lv - m.hd;
        if (lvs > 0) {
            n += lv_tier(lvs);
            nac_grows_ = true;
        }
    }
    n += u.cmp_ac;
    // The first match wins, so the -2 power shuts out both bonuses and the +4 power shuts out the
    // +2.
    if (u.pwrs.has(fid::pwr_nat_ac_m2))
        n -= 2;
    else if (u.pwrs.has(fid::pwr_nat_ac_4))
        n += 4;
    else if (u.pwrs.has(fid::pwr_nat_ac_2))
        n += 2;
    // The item must be strictly better; on a tie the unit's own armour stays. With 3 natural and
    // an item of 5 the result is 0 and ac_worn adds the 5, so the two never add up to 8.
    nac_itm = ibns[ibk_nac] != 0 && ibns[ibk_nac] > n;
    return nac_itm ? 0 : n;
}

// Base of the three armour classes: 10, natural armour and size, then dexterity and the level
// bonus, with lines for what the base already holds.
void u_stat_calc_t::ac_base(int32_t n)
{
    using namespace u_calc_def;
    // These are assignments, so anything added to the armour classes earlier would be lost. sz_mod
    // counts against the unit: with n = 2 and sz_mod = 1, armour class starts at 11 and touch
    // class at 9.
    drv[drv_def + d_ac] = n - sz_mod + 10;
    drv[drv_def + d_tc] = 10 - sz_mod;
    drv[drv_def + d_fc] = n - sz_mod + 10;
    for (int32_t d : {d_ac, d_tc, d_fc})
        drv_base_line(t(stxt_def + d), 10);
    // The armour limit caps only the upper side; a negative modifier passes through unchanged.
    const int32_t dex = std::min(u.abi_mod(1), u.amr.max_dex);
    drv[drv_ac_dex] = dex;
    def_add(d_ac, dex, calc_abi_mod_lbl(1));
    def_add(d_tc, dex, calc_abi_mod_lbl(1));
    // Flat-footed units lose a dexterity bonus but keep a penalty.
    if (dex < 0)
        def_add(d_fc, dex, calc_abi_mod_lbl(1));
    if (const int32_t v = u_ac_lv_bns(u); v != 0)
        for (int32_t d : {d_ac, d_tc, d_fc})
            def_add(d, v, calc_lbl(u"s_lv_bns"));
    // Natural armour and size are already in the starting values, so only text lines are written
    // here; def_add would count them a second time. Touch class has no natural armour and so gets
    // no such line.
    if (n != 0) {
        drv_line(t(stxt_def + d_ac), n, calc_lbl(u"nac"));
        drv_line(t(stxt_def + d_fc), n, calc_lbl(u"nac"));
    }
    if (sz_mod != 0) {
        Str lbl(calc_lbl(u"u_sz"));
        lbl.push_back(u' ');
        lbl.append(calc_lbl(u"mod"));
        for (int32_t d : {d_ac, d_tc, d_fc})
            drv_line(t(stxt_def + d), -sz_mod, lbl);
    }
}

// Worn bonuses: armour, shield, a natural armour item and deflection, each the better of the
// item's and the condition's.
void u_stat_calc_t::ac_worn(bool nac_itm)
{
    using namespace u_calc_def;
    // The spell's 4 and worn armour do not stack. Armour of 3 gives way to the spell, while armour
    // of 4 or more stays and the spell adds nothing.
    if (ibns[ibk_amr] < 4 && u.conds.has(fid::pcond_armour_spell)) {
        def_add(d_ac, 4, calc_cond_name(fid::pcond_armour_spell));
        def_add(d_fc, 4, calc_cond_name(fid::pcond_armour_spell));
    } else if (ibns[ibk_amr] != 0) {
        const Str nm = calc_itm_name(isrc[ibk_amr]);
        def_add(d_ac, ibns[ibk_amr], nm);
        def_add(d_fc, ibns[ibk_amr], nm);
    }
    const bool form = u.form != nullptr;
    // In a form the carried shield counts for nothing, so the spell applies even when that shield
    // is better than 4.
    if ((ibns[ibk_shd] < 4 || form) && u.conds.has(fid::pcond_shield_spell)) {
        def_add(d_ac, 4, calc_cond_name(fid::pcond_shield_spell));
    } else if (!form && ibns[ibk_shd] != 0) {
        const Str nm = calc_itm_name(isrc[ibk_shd]);
        def_add(d_ac, ibns[ibk_shd], nm);
        def_add(d_fc, ibns[ibk_shd], nm);
    }
    // Completes ac_nat, which returned 0 when it set this flag; without this step the unit would
    // have neither kind of natural armour.
    if (nac_itm) {
        const Str nm = calc_itm_name(isrc[ibk_nac]);
        def_add(d_ac, ibns[ibk_nac], nm);
        def_add(d_fc, ibns[ibk_nac], nm);
    }
    const cond_app_t* dflc = u.conds.find(fid::pcond_spl_deflect_ward);
    // One deflection source counts. The ward must beat the item strictly, the tether's 1 steps in
    // only when the item gives less than 1, and otherwise the item's bonus applies. Deflection
    // reaches all three armour classes.
    if (dflc != nullptr && dflc->value > ibns[ibk_dflc]) {
        for (int32_t d : {d_ac, d_tc, d_fc})
            def_add(d, dflc->value, calc_cond_name(fid::pcond_spl_deflect_ward));
    } else if (u.conds.has(fid::pcond_act_tether) && ibns[ibk_dflc] < 1) {
        for (int32_t d : {d_ac, d_tc, d_fc})
            def_add(d, 1, calc_cond_name(fid::pcond_act_tether));
    } else if (ibns[ibk_dflc] != 0) {
        const Str nm = calc_itm_name(isrc[ibk_dflc]);
        for (int32_t d : {d_ac, d_tc, d_fc})
            def_add(d, ibns[ibk_dflc], nm);
    }
}

// Leaves flat-footed class alone on purpose of its use: bonuses that depend on the unit being able
// to react go through here.
void u_stat_calc_t::ac_tc_add(int32_t a, const Str& name)
{
    def_add(u_calc_def::d_ac, a, name);
    def_add(u_calc_def::d_tc, a, name);
}

// Dodging bonuses to armour and touch class, lost with the dexterity bonus.
void u_stat_calc_t::ac_dodge()
{
    if (u.conds.no_dex_def())
        return;
    if (u.pwrs.has(fid::pwr_dodge_18))
        ac_tc_add(1, calc_pwr_name(fid::pwr_dodge_18));
    for (int32_t p : pwrs_of_func(3)) {
        if (!u.pwrs.has(p))
            continue;
        const calc_pv_t& pv = calc_pv(p);
        if (pv.v0 != 6)
            continue;
        // A power flagged pwf_multi counts once per copy, so three copies worth 1 give 3; without
        // the flag, further copies change nothing.
        const int32_t v = (pv.flags & pwf_multi) != 0 ? pv.v * u.pwrs.count(p) : pv.v;
        ac_tc_add(v, calc_pwr_name(p));
    }
    if (u.conds.has(fid::cond_fight_def))
        ac_tc_add(2, calc_cond_name(fid::cond_fight_def));
    if (u.conds.has(fid::pcond_expertise))
        ac_tc_add(std::min(u_bab_cls(u), 5), calc_cond_name(fid::pcond_expertise));
    if (c2311_ac != 0)
        ac_tc_add(c2311_ac, calc_cond_name(fid::pcond_stance_1311));
    if (e1083_ac != 0)
        ac_tc_add(e1083_ac, calc_pwr_name(fid::pwr_song_captivate));
    if (u.pwrs.has(fid::pwr_int_ac) && u_armed_melee(u) && u_no_amr_no_shd(u)) {
        // The class level limits the intelligence modifier: level 3 with a modifier of 5 gives 3.
        // The house rule may cap it further at the power's v_max, and a result of 0 or less adds
        // no line.
        int32_t v = std::min(class_level(u, 38), u.abi_mod(3));
        if (v > 0 && hr_zdu_ac_int != 0)
            v = std::min(v, calc_pv(fid::pwr_int_ac).v_max);
        if (v > 0)
            ac_tc_add(v, calc_pwr_name(fid::pwr_int_ac));
    }
}

// Unarmoured bonus of item effects 107/108 and the wisdom of power 384; true when power 384
// gave it (the low-ability adjustment then stays out).
bool u_stat_calc_t::ac_unarmoured()
{
    using namespace u_calc_def;
    // Returning false here also leaves the way open for ac_low_abi, even for a unit that has the
    // power.
    if (u.conds.is_helpless() || !u_unencumbered(u))
        return false;
    int32_t d = 0;
    // Effect 108 takes precedence and the two do not add up. Each point of bonus needs 5 of the
    // effect's value, so 12 gives 2.
    if (int_vec_has(u.itm_effs, 108))
        d = u_itm_eff_val(u, 108) / 5;
    else if (int_vec_has(u.itm_effs, 107))
        d = u_itm_eff_val(u, 107) / 5;
    if (!u.pwrs.has(fid::pwr_cf_inner_poise)) {
        if (d != 0)
            for (int32_t dd : {d_ac, d_tc, d_fc})
                def_add(dd, d, calc_pwr_name(fid::pwr_cf_inner_poise));
        return false;
    }
    int32_t w = std::max(u.abi_mod(4), 0);
    // The house rule holds dexterity and wisdom together to the best modifier plus 4. With
    // dexterity 5, wisdom 6 and a best of 6, the sum 11 exceeds 10 and w drops to 5. As dexterity
    // is never above the best, w stays at 4 or more after the cut.
    if (hr_mnk_ac != 0 && w > 0) {
        int32_t best = u.abi_mod(0);
        for (int32_t i = 1; i < 6; ++i)
            best = std::max(best, u.abi_mod(i));
        if (u.abi_mod(1) + w > best + 4)
            w = best + 4 - u.abi_mod(1);
    }
    // One point per five levels of class 6; the house rule stops it at 6, so level 40 gives 6
    // instead of 8.
    int32_t c = class_level(u, 6) / 5;
    if (hr_mnk_ac != 0)
        c = std::min(c, 6);
    for (int32_t dd : {d_ac, d_tc, d_fc})
        def_add(dd, d + c + w, calc_pwr_name(fid::pwr_cf_inner_poise));
    return true;
}

// The house rule's adjustment for low abilities, to all three armour classes.
void u_stat_calc_t::ac_low_abi()
{
    int32_t e = u_low_abi_adj(u, 1, false);
    if (e <= 0)
        return;
    // Normally the adjustment is left out when ability 1 is the unit's best. If an item or the
    // load limits dexterity and natural armour does not grow, it is worked out again with the last
    // argument true and then counts regardless. nac_grows_ comes from ac_nat, which must have run
    // for this unit.
    bool counts = u_best_abi(u) != 1;
    if (!nac_grows_ && u.amr.max_dex != u_calc_def::no_limit) {
        e = u_low_abi_adj(u, 1, true);
        counts = true;
    }
    if (counts && e > 0)
        for (int32_t d : {u_calc_def::d_ac, u_calc_def::d_tc, u_calc_def::d_fc})
            def_add(d, e, calc_lbl(u"s_hr_low_abi"));
}

// Conditions that raise or lower armour and touch class, then fury and the defence stances.
void u_stat_calc_t::ac_conds()
{
    using namespace u_calc_def;
    struct ac_step_t {
        int32_t cond;  // condition id
        int32_t a;     // amount to AC and TC
    };
    // The entries are independent and add up: a unit both blind and stunned loses 4.
    static constexpr ac_step_t steps[] = {{fid::pcond_tr_frenzy, -4}, {fid::cond_blind, -2},
                                          {fid::cond_off_guard, -2},  {fid::cond_stun, -2},
                                          {fid::pcond_lesser_fury, -2}, {fid::pcond_quickened, 1}};
    for (const ac_step_t& s : steps)
        if (u.conds.has(s.cond))
            ac_tc_add(s.a, calc_cond_name(s.cond));
    if (u.conds.has(fid::pcond_slowed_1) && !u.conds.has(fid::pcond_tr_free_move))
        ac_tc_add(-1, calc_cond_name(fid::pcond_slowed_1));
    // Works like armour: it helps against ordinary and flat-footed attacks but not against touch
    // attacks.
    if (u.conds.has(fid::pcond_transformed)) {
        def_add(d_ac, 4, calc_cond_name(fid::pcond_transformed));
        def_add(d_fc, 4, calc_cond_name(fid::pcond_transformed));
    }
    if (c1343_ac != 0)
        ac_tc_add(c1343_ac, c1343_lbl);
    if (sz_cond_ac != 0)
        ac_tc_add(sz_cond_ac, calc_cond_name(sz_cond));
}

// ac_nat must come first because it decides nac_itm, and ac_base must precede the other steps
// because it assigns the values they add to. The phase relies on u.amr from ph_amr_sum.
void u_stat_calc_t::ph_ac()
{
    bool nac_itm = false;
    ac_base(ac_nat(nac_itm));
    ac_worn(nac_itm);
    ac_dodge();
    // The better power replaces the lesser one, so a unit with both gets 2, not 3, and only in
    // plain armour class.
    if (u.eqpts.two_wpn()) {
        if (u.pwrs.has(fid::pwr_tw_def_2))
            def_add(u_calc_def::d_ac, 2, calc_pwr_name(fid::pwr_tw_def_2));
        else if (u.pwrs.has(fid::pwr_tw_def))
            def_add(u_calc_def::d_ac, 1, calc_pwr_name(fid::pwr_tw_def));
    }
    const bool monk = ac_unarmoured();
    if (hr_low_abi != 0 && !monk)
        ac_low_abi();
    ac_conds();
}

void u_stat_calc_t::sv_all3(int32_t a, const Str& name)
{
    for (int32_t d : u_calc_def::saves)
        def_add(d, a, name);
}

// Resets each save to 0 and then builds it from the ability modifier and the base save, so it must
// run before any other step that adds to saves.
void u_stat_calc_t::sv_base()
{
    using namespace u_calc_def;
    for (size_t k = 0; k < 3; ++k) {
        const int32_t d = saves[k];
        drv[static_cast<size_t>(drv_def + d)] = 0;
        def_add(d, u.abi_mod(save_abis[k]), calc_abi_mod_lbl(save_abis[k]));
        // u_base_save receives the save's text itself, so its result is added directly instead of
        // through def_add.
        drv[static_cast<size_t>(drv_def + d)] += u_base_save(u, d, &t(stxt_def + d));
    }
}

void u_stat_calc_t::sv_pwrs()
{
    using namespace u_calc_def;
    // An unset sum_pwr hook simply means no companion bonus.
    const u_calc_hooks_t& h = u_calc_hooks();
    // Animal companion.
    if (h.sum_pwr && h.sum_pwr(u) == fid::pwr_anm_cmp) {
        def_add(d_ft, 2, calc_lbl(u"s_anm_cmp"));
        def_add(d_rf, 2, calc_lbl(u"s_anm_cmp"));
    }
    // Powers.
    for (int32_t p : pwrs_of_func(30))
        if (u.pwrs.has(p))
            sv_all3(calc_pv(p).v, calc_pwr_name(p));
    struct save_pwr_t {
        int32_t pwr;  // power id
        int32_t def;  // the save it raises
    };
    // Two powers may raise the same save, and a unit with both gets both.
    static constexpr save_pwr_t save_pwrs[] = {{fid::pwr_ft_v, d_ft},   {fid::pwr_rf_v, d_rf},   {fid::pwr_wl_v, d_wl},
                                               {fid::pwr_ft_v_2, d_ft}, {fid::pwr_rf_v_2, d_rf}, {fid::pwr_wl_v_2, d_wl}};
    for (const save_pwr_t& s : save_pwrs)
        if (u.pwrs.has(s.pwr))
            def_add(s.def, calc_pv(s.pwr).v, calc_pwr_name(s.pwr));
    // Charisma to saves.
    if (u.pwrs.has(fid::pwr_cf_bearing)) {
        // A negative modifier never lowers the saves. Under the house rule a modifier of 7 counts
        // as 5.
        int32_t c = std::max(u.abi_mod(5), 0);
        if (hr_pal_saves != 0)
            c = std::min(c, 5);
        sv_all3(c, calc_pwr_name(fid::pwr_cf_bearing));
    }
    // Reflex without armour and shield.
    if (u.pwrs.has(fid::pwr_rf_unarmoured) && u_no_amr_no_shd(u))
        def_add(d_rf, calc_pv(fid::pwr_rf_unarmoured).v, calc_pwr_name(fid::pwr_rf_unarmoured));
    // Familiar.
    if (u.fami == 2 || u.fami == 3) {
        // Value 2 raises fortitude and 3 reflex; value 1 gives hit points instead, in hp_extras.
        def_add(u.fami == 2 ? d_ft : d_rf, 2, fami_text(u.fami));
    }
}

void u_stat_calc_t::sv_itm_pnl()
{
    using namespace u_calc_def;
    // Item bonuses.
    for (size_t k : {size_t{ibk_save}, size_t{ibk_luck}})
        if (ibns[k] != 0)
            sv_all3(ibns[k], calc_itm_name(isrc[k]));
    // Armour penalty.
    if (u.amr.chk_pnl != 0)
        def_add(d_rf, u.amr.chk_pnl, calc_lbl(u"not_prof_amr_pnl"));
    // Low ability.
    for (size_t k = 0; k < 3; ++k) {
        // e starts at 0 for each save, and u_low_abi_line hands back both the amount and its text,
        // so only the number is added here.
        const int32_t d = saves[k];
        int32_t e = 0;
        u_low_abi_line(u, e, &t(stxt_def + d), save_abis[k]);
        drv[static_cast<size_t>(drv_def + d)] += e;
    }
}

// Only the first source in the chain applies, and m remembers how much it gave so that fury can be
// set against it. A nonzero song value blocks the heroism conditions even when it is negative; m
// is then 0.
void u_stat_calc_t::sv_morale()
{
    using namespace u_calc_def;
    int32_t m = 0;
    if (e1083_save != 0) {
        sv_all3(e1083_save, calc_pwr_name(fid::pwr_song_captivate));
        m = std::max(e1083_save, 0);
    } else if (u.conds.has(fid::pcond_heroism_g)) {
        sv_all3(4, calc_cond_name(fid::pcond_heroism_g));
        m = 4;
    } else if (u.conds.has(fid::pcond_heroism)) {
        sv_all3(2, calc_cond_name(fid::pcond_heroism));
        m = 2;
    } else if (u.conds.has(fid::pcond_spl_bright_hope)) {
        sv_all3(2, calc_cond_name(fid::pcond_spl_bright_hope));
        m = 2;
    }
    // Fury adds only what exceeds the bonus already given: a will bonus of 3 beside heroism's 2
    // adds 1, and beside greater heroism's 4 it adds nothing.
    if (c1343_will - m > 0)
        def_add(d_wl, c1343_will - m, calc_cond_name(fid::pcond_cf_fury));
    // The lesser fury counts only when neither a bonus above nor fury's own will bonus is present.
    if (m == 0 && c1343_will == 0 && u.conds.has(fid::pcond_lesser_fury))
        def_add(d_wl, 1, calc_cond_name(fid::pcond_lesser_fury));
}

void u_stat_calc_t::sv_conds()
{
    using namespace u_calc_def;
    // Conditions on all three.
    if (u.conds.has(fid::pcond_despair))
        sv_all3(-2, calc_cond_name(fid::pcond_despair));
    if (u.conds.has(fid::cond_bless))
        sv_all3(1, calc_cond_name(fid::cond_bless));
    if (u.conds.has(fid::cond_bane))
        sv_all3(-1, calc_cond_name(fid::cond_bane));
    // The stance's bonus shuts out the tether's; the two do not add up.
    if (c2311_save != 0)
        sv_all3(c2311_save, calc_cond_name(fid::pcond_stance_1311));
    else if (u.conds.has(fid::pcond_act_tether))
        sv_all3(1, calc_cond_name(fid::pcond_act_tether));
    static constexpr std::array<std::array<int32_t, 2>, 7> cond_steps{
        {{fid::cond_stricken, -4}, {fid::pcond_area_no_raise, -1}, {fid::pcond_area_raise_2, 1}, {fid::cond_fear_s, -2},
          {fid::cond_fear_f, -2}, {fid::cond_fear_p, -2}, {fid::cond_sick, -2}}};
    // Every matching condition counts, so a unit that is stricken and sick loses 6 on each save.
    for (const auto& s : cond_steps)
        if (u.conds.has(s[0]))
            sv_all3(s[1], calc_cond_name(s[0]));
    // The condition holds the drain as an amount, which is subtracted in full from every save.
    if (const cond_app_t* c52 = u.conds.find(fid::cond_lv_drn))
        sv_all3(-c52->value, calc_cond_name(fid::cond_lv_drn));
    // Single saves.
    if (e1084_ft != 0)
        def_add(d_ft, e1084_ft, calc_pwr_name(fid::pwr_song_endurance));
    if (u.conds.has(fid::pcond_transformed))
        def_add(d_ft, 5, calc_cond_name(fid::pcond_transformed));
    if (u.conds.has(fid::pcond_quickened))
        def_add(d_rf, 1, calc_cond_name(fid::pcond_quickened));
    if (u.conds.has(fid::pcond_slowed_1) && !u.conds.has(fid::pcond_tr_free_move))
        def_add(d_rf, -1, calc_cond_name(fid::pcond_slowed_1));
    if (u.conds.has(fid::pcond_tr_frenzy))
        def_add(d_rf, -10, calc_cond_name(fid::pcond_tr_frenzy));
    if (u.conds.has(fid::pcond_area_559))
        def_add(d_wl, -10, calc_cond_name(fid::pcond_area_559));
    // Size conditions under "hr_def".
    if (hr_def != 0 && sz_cond_ac != 0)
        sv_all3(sz_cond_ac, calc_cond_name(sz_cond));
}

// sv_base assigns the values and must stay first; the other steps only add. Ability modifiers and
// u.amr.chk_pnl have to be final by now.
void u_stat_calc_t::ph_saves()
{
    sv_base();
    sv_pwrs();
    sv_itm_pnl();
    sv_morale();
    sv_conds();
}

void u_stat_calc_t::ph_def_5_7()
{
    for (int32_t k = 5; k <= 7; ++k)
        drv[static_cast<size_t>(drv_def + k)] = u_def_val(u, k);
}

// Adds to armour class and saves, so it must follow ph_ac and ph_saves, whose first steps would
// wipe these bonuses out. The first power works at any time, the pack powers only during a battle
// without a result.
void u_stat_calc_t::ph_pos_saves()
{
    namespace cd = u_calc_def;
    if (u.pwrs.has(fid::pwr_nbr_2320))
        for (int32_t d : {cd::d_ft, cd::d_rf, cd::d_wl})
            def_add(d, calc_pv(fid::pwr_nbr_2320).v, calc_pwr_name(fid::pwr_nbr_2320));
    const u_calc_hooks_t& h = u_calc_hooks();
    // An unset hook counts as no battle, so the position bonuses are then left out.
    if (!h.btl_no_result || !h.btl_no_result())
        return;
    if (h.adj_allies && h.adj_allies(u, 299) > 0) {
        def_add(cd::d_ac, 2, calc_pwr_name(fid::pwr_pack_299));
        def_add(cd::d_rf, 2, calc_pwr_name(fid::pwr_pack_299));
    }
    if (u.pwrs.has(fid::pwr_pack_300)) {
        const int32_t n = h.btl_units_find ? h.btl_units_find(u, 0x40, 1000000000) : 0;
        // One unit found gives 2, two or more give 4, and none, or an unset hook, gives nothing.
        const int32_t a = n == 1 ? 2 : n >= 2 ? 4 : 0;
        if (a != 0) {
            def_add(cd::d_ac, a, calc_pwr_name(fid::pwr_pack_300));
            def_add(cd::d_rf, a, calc_pwr_name(fid::pwr_pack_300));
        }
    }
}
