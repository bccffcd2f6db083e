// Calculator phases of item values, damage reduction, resistances and immunities, and of maximum
// and current hit points with the monster rank.
#include <algorithm>
#include <array>
#include <climits>
#include <utility>

#include "app/mk_fmt.h"
#include "base/int_arr.h"
#include "base/num.h"
#include "base/text_rec.h"
#include "rules/cls.h"
#include "rules/cond.h"
#include "rules/dmg.h"
#include "rules/fixed_ids.h"
#include "rules/hr.h"
#include "rules/pwr.h"
#include "rules/race.h"
#include "rules/skl.h"
#include "rules/urank.h"
#include "rules/vocab.h"
#include "units/stats/u_calc_atk.h"
#include "units/progress/u_cls.h"
#include "units/save/u_battle_difficulty.h"
#include "units/combat/u_dmg.h"
#include "units/make/u_companions.h"
#include "units/powers/u_pwr_q.h"
#include "units/stats/u_stat_calc.h"
#include "units/stats/u_stat_q.h"
#include "units/record/u_unit.h"

namespace u_calc_res {

// Item values carried into the derived block one for one, in their order.
constexpr int32_t carried[] = {117, 32, 35, 36, 37, 38, 124, 125, 126, 33, 34, 85, 127, 128, 129};
// Hit points of unit type 15 by size 0..9.
constexpr int32_t tp15_hp[10] = {0, 0, 0, 0, 10, 20, 30, 40, 60, 80};
// Rank hit-point icon of the house rules.
constexpr const char16_t* hr_icon = u" <ico=ico/_s_hr_o la=b>";

// Resistance raise: res[t] becomes at least v; types outside 0..30 are ignored.
void res_raise(std::array<int32_t, unit_t::n_drv>& drv, int32_t t, int32_t v)
{
    // Since the larger value wins, repeated raises do not add up: 50 after 100 leaves 100. A
    // positive raise also wipes out a vulnerability of -100 set earlier.
    if (t >= 0 && t < dmg_type_count)
        drv[drv_res + t] = std::max(drv[drv_res + t], v);
}

// List append: every id of a list at the end of another.
void append(std::vector<int32_t>& to, const std::vector<int32_t>& from) { to.insert(to.end(), from.begin(), from.end()); }

}  // namespace u_calc_res

// The figure 1000000000 stands for no limit. Otherwise the second power adds the dexterity
// modifier when it is positive, so a modifier of 3 gives 4 and a negative one leaves the basic 1.
void u_stat_calc_t::res_aoo()
{
    drv[130] = 1;
    if (u.pwrs.has(fid::pwr_aoo_many))
        drv[130] = 1000000000;
    else if (u.pwrs.has(fid::pwr_dodge_63) && drv[drv_abi_mod + 1] > 0)
        drv[130] = 1 + drv[drv_abi_mod + 1];
}

void u_stat_calc_t::res_itm_vals()
{
    using namespace u_calc_res;
    std::vector<int32_t>& traits = u.traits;
    // Item values and derived values share the same index here, so each entry of the list names
    // both source and target.
    for (int32_t k : carried)
        drv[k] += ibns[k];
    drv[drv_spl_fail] = u.amr.spl_fail;
    for (int32_t t = 0; t < dmg_type_count; ++t)
        res_raise(drv, t, ibns[ibk_res + t]);
    // The offset from ibk_immune is itself the trait id, so the thirteen item flags map straight
    // to traits 0 to 12.
    for (int32_t i = 0; i <= 12; ++i)
        if (ibns[ibk_immune + i] != 0)
            traits.push_back(i);
    // The value and its argument travel as a pair: entry 41 belongs to whichever source won entry
    // 40, so one must not be replaced without the other. A tie keeps the present pair.
    if (ibns[ibk_best] > drv[40]) {
        drv[40] = ibns[ibk_best];
        drv[41] = ibns[ibk_best_arg];
    }
    // A creature's own counter chance stands beside the items' "ctr_atk": the better one counts.
    // This step is ours, not among the phase's rule steps: power 3712 is a power of our own data
    // (a monster's "Lashing Answer"), and without it the power would do nothing.
    if (u.pwrs.has(fid::pwr_ctr_chance))
        drv[32] = std::max(drv[32], calc_pv(fid::pwr_ctr_chance).v);
}

void u_stat_calc_t::res_dr(int32_t m)
{
    drv[84] += ibns[ibk_dr];
    for (int32_t id : pwrs_of_func(10)) {
        if (!u.pwrs.has(id))
            continue;
        const Pwr& p = pwr_by_id(id);
        // A power flagged pwf_multi scales with its copies, any other with m, never with both. A
        // value of 5 gives 15 for three copies under the flag, and 10 without it when m is 2.
        const int32_t a = p.v * ((p.flags & pwf_multi) != 0 ? u.pwrs.count(id) : m);
        // Only the 31 damage types have a reduction entry; a higher bit would land on "dr".
        for (int32_t t = 0; t < dmg_type_count; ++t)
            if ((static_cast<uint32_t>(p.v0) >> t & 1u) != 0)
                drv[53 + t] += a;
    }
    for (int32_t id : pwrs_of_func(11))
        if (u.pwrs.has(id))
            drv[84] += u_pwr_v_by_lv(u, pwr_by_id(id));
    // The house rule moves this power from 10 points in the entry of damage type 25 to half the
    // class 6 level in the general entry 84; level 20 gives 10 there.
    if (u.pwrs.has(fid::pwr_cf_body_stone)) {
        if (hr_mnk_dr != 0)
            drv[84] += class_level(u, 6) / 2;
        else
            drv[53 + 25] += 10;
    }
    // Only the strongest of the three counts, multiplied by m.
    if (u.pwrs.has(fid::pwr_dr_10))
        drv[84] += 10 * m;
    else if (u.pwrs.has(fid::pwr_dr_5))
        drv[84] += 5 * m;
    else if (u.pwrs.has(fid::pwr_dr_2))
        drv[84] += 2 * m;
}

void u_stat_calc_t::res_pwr_lists()
{
    using namespace u_calc_res;
    std::vector<int32_t>& imms = u.imms;
    std::vector<int32_t>& traits = u.traits;
    for (int32_t id : pwrs_of_func(20)) {
        if (!u.pwrs.has(id))
            continue;
        const Pwr& p = pwr_by_id(id);
        // One power may fill three lists at once: damage types raised to 100, condition immunities
        // and traits. Ids are appended without a check, so imms and traits may hold duplicates.
        for (int32_t t : p.ns0)
            res_raise(drv, t, 100);
        append(imms, p.ns1);
        append(traits, p.ns2);
    }
}

void u_stat_calc_t::res_hard_sr(int32_t m)
{
    int32_t h = ibns[ibk_hr];
    // The item's figure and the power's total compete instead of adding up: an item of 3 beside
    // two copies worth 2 gives 4.
    if (const int32_t n = u.pwrs.count(fid::pwr_regen_cnt); n > 0)
        h = std::max(h, n * calc_pv(fid::pwr_regen_cnt).v);
    drv[122] += h;
    const int32_t g = u.pwrs.has(fid::pwr_hard_10)  ? 10 * m
                      : u.pwrs.has(fid::pwr_hard_5) ? 5 * m
                      : u.pwrs.has(fid::pwr_hard_2) ? 2 * m
                                                    : 0;
    // The power's share is kept alone in entry 123 and is also part of the total in 122. With an
    // item value of 3, the middle power and m = 1, entry 122 grows by 8 and 123 becomes 5.
    if (u.pwrs.has(fid::pwr_hard_10) || u.pwrs.has(fid::pwr_hard_5) || u.pwrs.has(fid::pwr_hard_2)) {
        drv[123] = g;
        drv[122] += g;
    }
    if (u.pwrs.has(fid::pwr_sr_10))
        drv[drv_sr] += 10;
    else if (u.pwrs.has(fid::pwr_sr_5))
        drv[drv_sr] += 5;
    else if (u.pwrs.has(fid::pwr_sr_2))
        drv[drv_sr] += 2;
    // Unlike the spell-resistance chain above, these powers add up: a unit with all three gets 14.
    for (const auto& [id, v] : {std::pair{197, 8}, std::pair{196, 4}, std::pair{195, 2}})
        if (u.pwrs.has(id))
            drv[120] += v;
}

void u_stat_calc_t::res_dmg_types()
{
    using namespace u_calc_res;
    // A damage type without such a power has id 0, which must not be looked up among the unit's
    // powers.
    const auto has_pwr = [this](int32_t id) { return id != 0 && u.pwrs.has(id); };
    for (int32_t t = 1; t <= 14; ++t)
        if (has_pwr(dmg_type_or_rd(t).pwr_res100))
            res_raise(drv, t, 100);
    for (int32_t t = 1; t <= 14; ++t)
        if (has_pwr(dmg_type_or_rd(t).pwr_res200))
            res_raise(drv, t, 200);
    for (int32_t t = 1; t <= 14; ++t)
        if (has_pwr(dmg_type_or_rd(t).pwr_res50))
            res_raise(drv, t, 50);
    // Vulnerability applies only where resistance is still exactly 0, so it has to follow the
    // raises from items and powers; even a small resistance cancels it.
    for (int32_t t = 1; t <= 14; ++t)
        if (has_pwr(dmg_type_or_rd(t).pwr_vuln) && drv[drv_res + t] == 0)
            drv[drv_res + t] = -100;
    // Comes after the vulnerabilities, so a -100 on types 4 to 8 becomes 50.
    if (u.pwrs.has(fid::pwr_res_elem))
        for (int32_t t = 4; t <= 8; ++t)
            res_raise(drv, t, 50);
    u_energy_kind_res(u);
}

void u_stat_calc_t::res_imm_traits()
{
    using namespace u_calc_res;
    std::vector<int32_t>& imms = u.imms;
    std::vector<int32_t>& traits = u.traits;
    if (u.pwrs.has(fid::pwr_imm_grip))
        append(imms, {55, 54, 58});
    if (u.pwrs.has(fid::pwr_imm_sleep) || int_vec_has(u.itm_effs, 110))
        imms.push_back(65);
    if (u.pwrs.has(fid::pwr_cf_aura_valour) || u.conds.has(fid::pcond_heroism_g))
        append(imms, conds_fear);
    if (u.conds.has(fid::pcond_death_ward)) {
        // Assigned rather than raised, so the entry is exactly 100 whatever stood there before.
        drv[drv_res + fid::dmg_tp_ne] = 100;
        traits.push_back(fid::trait_tr_no_seckill);
    }
    // The form's whole package is written out here. The exact 100 for poison and the mindless
    // trait are picked up again by res_imm_follow, which may append the same immunities a second
    // time.
    if (u.conds.has(fid::pcond_beast_form)) {
        drv[drv_res + fid::dmg_tp_tox] = 100;
        append(traits, {fid::trait_tr_no_crit, fid::trait_tr_no_disease, fid::trait_tr_bloodless});
        append(imms, {20, 21, 65, 60, 64, 13, 12});
        traits.push_back(fid::trait_tr_mindless);
        append(imms, conds_mind);
        drv[drv_res + fid::dmg_tp_pe] = 100;
        drv[drv_res + fid::dmg_tp_ne] = 100;
        traits.push_back(fid::trait_tr_no_abi_dmg);
        imms.push_back(66);
        drv[drv_res + fid::dmg_tp_litn] = 100;
        res_raise(drv, fid::dmg_tp_fire, 50);
        res_raise(drv, fid::dmg_tp_acid, 50);
        drv[84] += u.caster_lv();
    }
    if (u.conds.has(fid::pcond_trait_ward))
        traits.push_back(fid::trait_tr_mindless);
    if (u.pwrs.has(fid::pwr_poison_imm) || u.conds.has(fid::pcond_poison_ward_2))
        res_raise(drv, fid::dmg_tp_tox, 100);
    if (u.pwrs.has(fid::pwr_trait_3) || u.pwrs.has(fid::pwr_trait_1022) || u.pwrs.has(fid::pwr_con_ward) ||
        int_vec_has(u.itm_effs, 94))
        traits.push_back(fid::trait_tr_no_disease);
    if (u.pwrs.has(fid::pwr_trait_1))
        traits.push_back(fid::trait_tr_spell_immune);
    if (u.pwrs.has(fid::pwr_trait_6) || int_vec_has(u.itm_effs, 92))
        traits.push_back(fid::trait_tr_no_flank);
    if (u.pwrs.has(fid::pwr_res_lowest)) {
        const uint32_t dts = static_cast<uint32_t>(drg_anc_by_id(u.drg_anc).dtm);
        // Stops at the first set bit, so only the lowest damage type counts: a mask with bits 4
        // and 5 gives 100 to type 4 alone.
        for (int32_t t = 0; t < dmg_type_count; ++t)
            if ((dts >> t & 1u) != 0) {
                res_raise(drv, t, 100);
                break;
            }
    }
    if (u.pwrs.has(fid::pwr_elem_res) || u.pwrs.has(fid::pwr_elem_imm)) {
        const int32_t t = elm_tp_by_id(u.elm_tp).dt;
        // The range check protects the direct write to the reduction entry; res_raise below does
        // its own check.
        if (u.pwrs.has(fid::pwr_elem_res) && t >= 0 && t < dmg_type_count)
            drv[53 + t] += u_elem_res_val(u);
        if (u.pwrs.has(fid::pwr_elem_imm))
            res_raise(drv, t, 100);
    }
}

// Turns finished resistances and traits into condition immunities, so it must come after every
// step that sets them. The comparison is with exactly 100, and a resistance of 50 or 200 brings no
// immunity here.
void u_stat_calc_t::res_imm_follow()
{
    using namespace u_calc_res;
    std::vector<int32_t>& imms = u.imms;
    if (drv[drv_res + fid::dmg_tp_fire] == 100)
        imms.push_back(fid::cond_burning);
    if (drv[drv_res + fid::dmg_tp_tox] == 100)
        imms.push_back(fid::cond_poison);
    if (drv[drv_res + fid::dmg_tp_acid] == 100)
        imms.push_back(fid::cond_acid_dmg);
    if (int_vec_has(u.traits, fid::trait_tr_mindless))
        append(imms, conds_mind);
    if (int_vec_has(u.traits, fid::trait_tr_no_disease))
        append(imms, conds_disease);
    // Follows the poison test above, so this ward gives the full resistance without the immunity
    // to the condition.
    if (u.conds.has(fid::pcond_ft_poison_ward))
        res_raise(drv, fid::dmg_tp_tox, 100);
}

// Later steps depend on earlier ones: res_dmg_types needs the resistances of items and powers to
// judge vulnerability, and res_imm_follow reads the final resistances and traits.
void u_stat_calc_t::ph_res_imm()
{
    res_aoo();
    res_itm_vals();
    // Fixed damage multiplier: scales the fixed reductions and hardness below.
    const int32_t m = u_fix_dmg_mult(&u);
    res_dr(m);
    res_pwr_lists();
    res_hard_sr(m);
    res_dmg_types();
    res_imm_traits();
    res_imm_follow();
}

// Starts from constitution and changes ability only for a strictly better modifier. Half of
// strength is tried first: a strength modifier of 8 against constitution 2 gives 4 and the marker
// "/2". Charisma is compared only if strength did not win.
u_stat_calc_t::hp_abi_t u_stat_calc_t::hp_abi() const
{
    using namespace u_calc_res;
    hp_abi_t h{2, drv[drv_abi + 2], drv[drv_abi_mod + 2], u"", u""};
    if (u.pwrs.has(fid::pwr_hp_str) && drv[drv_abi_mod] > 0 && drv[drv_abi_mod] / 2 > h.c) {
        h.abi = 0, h.c = drv[drv_abi_mod] / 2, h.b = drv[drv_abi], h.marker = u"/2";
    } else if (u.pwrs.has(fid::pwr_hp_cha) && drv[drv_abi_mod + 5] > h.c) {
        h.abi = 5, h.c = drv[drv_abi_mod + 5], h.b = drv[drv_abi + 5];
    }
    // The cap works on the modifier already chosen, whichever ability it came from, and the icon
    // shows in the text that the house rule cut it.
    if (hr_hp_con_10 != 0 && h.c > hr_hp_con_cap) {
        h.c = hr_hp_con_cap;
        h.icon = hr_icon;
    }
    return h;
}

void u_stat_calc_t::hp_base(const hp_abi_t& h, int32_t big_l, Str& loc)
{
    using namespace u_calc_res;
    const int32_t e = hr_hp_add_con != 0 ? h.b : 0;
    int32_t& mhp = drv[drv_max_hp];
    // Damaged saves may hold any level or score: the sums stay within an int.
    int64_t sum = int64_t{e} + u_hd_hp(u, &loc) + int64_t{h.c} * big_l;
    // These extra levels are already part of big_l, so the ability modifier covers them; only
    // their dice are added here.
    if (e1084_lv != 0)
        sum += hd_avg_line(10, e1084_lv, calc_pwr_name(fid::pwr_song_endurance), &loc);
    // Guarantees one hit point per level. At level 5 with 12 from dice and a modifier of -3, the
    // sum is 12 - 15 = -3 and the result 5. The score e is on both sides, so it still counts on
    // top of the minimum.
    mhp = clamp32(std::max(sum, int64_t{e} + big_l));

    const text2_t& lv_t = get_text(u"lv");
    const Str abi_a = abi_short_name(h.abi);
    loc.append_fmt(u"%d x %d\t\t%s%s%s%s x %s%s\n", h.c, big_l, abi_a, u" ", calc_lbl(u"mod"), h.marker,
                   lv_t.a.empty() ? lv_t.n : lv_t.a, h.icon);
    if (hr_hp_add_con != 0)
        loc.append_fmt(u"<c=o>%d\t\t%s%s</c>\n", e, abi_a, hr_icon);
}

void u_stat_calc_t::hp_extras(int32_t big_l, Str& loc)
{
    using namespace u_calc_res;
    int32_t& mhp = drv[drv_max_hp];
    if (u.pwrs.has(fid::pwr_ft_hardy)) {
        const Pwr& p = pwr_by_id(fid::pwr_ft_hardy);
        // The flat v0 is a minimum: with v = 1 and v0 = 3, level 2 gives 3 and level 5 gives 5.
        const int32_t v = std::max(p.v * big_l, p.v0);
        mhp += v;
        loc.append_fmt(u"%d\t\t%s\n", v, p.n);
    }
    if (const int32_t n = u.pwrs.count(fid::pwr_ft_stone_hide); n > 0) {
        const int32_t v = n * calc_pv(fid::pwr_ft_stone_hide).v;
        mhp += v;
        loc.append_fmt(u"%d\t\t%s\n", v, calc_pwr_name(fid::pwr_ft_stone_hide));
    }
    if (u.fami == 1) {
        const int32_t v = std::max(3, u_lvs_in(u, clss_fami));
        mhp += v;
        const Str name = fami_text(u.fami);
        loc.append_fmt(u"%d\t\t%s\n", v, name);
    }
    if (u.creature_tp() == fid::unit_tp_ut_construct) {
        const int32_t sz = u.size();
        // A size outside 0 to 9 uses entry 0, which is worth nothing, so the array is never read
        // out of bounds and no line is written.
        const int32_t v = tp15_hp[sz >= 0 && sz <= 9 ? sz : 0];
        if (v != 0) {
            mhp += v;
            loc.append_fmt(u"%d\t\t%s%s\n", v, u_tp_of(fid::unit_tp_ut_construct).n, txt_par(usize_rec(sz).n.c_str()));
        }
    }
    const u_calc2_hooks_t& hk = u_calc2_hooks();
    // Bit 0 of the summon flags grants one hit point per level; with the hook unset there is none.
    if (hk.sum_flags && (hk.sum_flags(u) & 1) != 0) {
        mhp += big_l;
        loc.append_fmt(u"%d\t\t%s\n", big_l, calc_pwr_name(fid::pwr_area_raise_2));
    }
}

// Multiplies or replaces the finished total, so it must run after hp_base and hp_extras; anything
// added later would escape the rank.
void u_stat_calc_t::hp_rank(Str& t)
{
    using namespace u_calc_res;
    // A rank outside the table's ranks (0 when never set) counts as normal, not as a minion.
    if (u.kind != 1 || u.rank < 2 || u.rank > 4)
        return;
    int32_t& mhp = drv[drv_max_hp];
    const urank_t& r = urank_by_id(u.rank);
    // A multiplier of 0 or less marks a rank that always has a single hit point, whatever the sum
    // above came to.
    if (r.hp_mul <= 0) {
        mhp = 1;
        t.append_fmt(u"<hr><c=r b>1\t\t%s</c>\n", r.n);
    } else {
        mhp = clamp32(int64_t(mhp) * r.hp_mul);
        t.append_fmt(u"<hr><c=g b>x %d\t\t%s</c>\n", r.hp_mul, r.n);
    }
    const btl_diff_cfg_t cfg = btl_diff_in_force();
    if (u.rank == 3) {
        // Raises spell resistance to at least level plus 11, so level 9 gives 20, and a higher
        // figure stays. It compares with what res_hard_sr added, so ph_res_imm has to run before
        // this phase.
        drv[drv_sr] = std::max(drv[drv_sr], lv + 11);
        if (cfg.solo_imm_seckill)
            u.traits.push_back(fid::trait_tr_no_seckill);
    } else if (u.rank == 2 && cfg.elit_imm_seckill) {
        u.traits.push_back(fid::trait_tr_no_seckill);
    }
}

void u_stat_calc_t::hp_current()
{
    using namespace u_calc_res;
    const int32_t mhp = drv[drv_max_hp];
    // Carries the damage taken over to the new maximum: 30 of 50 becomes 40 of 60. If the maximum
    // falls to 15 the sum is -5 and the unit is left with 1, so a recalculation cannot kill it.
    // Units at 0 or below, or without an old maximum, are not shifted.
    if (old_max_hp != 0 && u.hp > 0) {
        u.hp = clamp32(int64_t(mhp) + u.hp - old_max_hp);
        if (u.hp <= 0)
            u.hp = 1;
    }
    u.hp = std::min(u.hp, mhp);
    u_temp_hp_from_cond(u);
}

// Collects the base and extra lines in loc, then lets the rank work on the total before current
// hit points are fitted to it. That last step needs the final maximum and must stay at the end.
void u_stat_calc_t::ph_hp()
{
    using namespace u_calc_res;
    const hp_abi_t h = hp_abi();
    const int32_t big_l = clamp32(int64_t{lv} + e1084_lv);
    Str loc;
    hp_base(h, big_l, loc);
    hp_extras(big_l, loc);
    // Every line ends in a newline; the last one is removed so that the footnote's rule or the
    // newline added below follows directly.
    loc.drop_back(1);
    // The footnote depends on the modifier alone, from -3 down, whether or not the minimum in
    // hp_base was actually needed.
    if (h.c < -2) {
        loc += u"<hr>";
        loc += mk_c_red(str_cat(Str(u"* "), calc_lbl(u"s_hp_1_x_lv")).c_str());
    }
    Str& t = txt.at(2);
    t += loc;
    t += u"\n";
    hp_rank(t);
    hp_current();
}
