// Statistic queries of a unit: the line building blocks, base attack, base saves, hit dice and
// the ability-based values.
#include "units/stats/u_stat_q.h"
#include "units/stats/u_calc_atk.h"
#include "units/save/u_battle_difficulty.h"

#include <algorithm>
#include <map>
#include <string>

#include "app/mk_fmt.h"
#include "base/num.h"
#include "base/text_rec.h"
#include "rules/cls.h"
#include "rules/cond.h"
#include "rules/hr.h"
#include "rules/mon.h"
#include "base/int_arr.h"
#include "rules/fixed_ids.h"
#include "rules/pwr.h"
#include "rules/rconst.h"
#include "rules/vocab.h"
#include "units/progress/u_cls.h"
#include "units/stats/u_stat_q_in.h"
#include "units/record/u_unit.h"

namespace u_stat_q {

const Str& lbl(const char16_t* key) { return get_text(key).n; }

Str lbl2(const char16_t* a, const char16_t* b) { return str_fmt(u"%s %s", lbl(a), lbl(b)); }

// The strict comparison keeps the lowest index on a tie: modifiers 2, 3, 3 in the first three
// places give 1. u_low_abi_line compares this index, not the modifier, so changing how ties fall
// changes which ability it skips.
int32_t best_abi(const unit_t& u)
{
    int32_t best = 0;
    for (int32_t i = 1; i < 6; ++i)
        if (u.abi_mod(i) > u.abi_mod(best))
            best = i;
    return best;
}

// Levels per step: twice a rule constant; below 1 the constant takes its default.
int32_t lv_steps(const unit_t& u, int32_t rule, int32_t dflt)
{
    // A rule constant below 1 would make the divisor zero or negative, hence the default. With the
    // default 4 a step is 8 levels, so level 17 gives 2.
    const int32_t per = 2 * (rule >= 1 ? rule : dflt);
    return u.lv / per;
}

// Level figure of a class line: the hit-dice icon for unit-type classes, else the level icon.
Str lv_fig(bool hd_form, int32_t l)
{
    return hd_form ? str_fmt(u"<ico=ico/hds t=$s_hds_nd>%d", l) : str_fmt(u"<ico=ico/lv t=$s_pc_lv_nd tk=lv>%d", l);
}

}  // namespace u_stat_q

// Reads itm_vals as a flat list of (effect, value) pairs. The first match wins, a leftover last
// element is ignored, and a result of 0 can mean either no entry or a stored 0.
int32_t u_itm_eff_val(const unit_t& u, int32_t e)
{
    for (size_t i = 0; i + 1 < u.itm_vals.size(); i += 2)
        if (u.itm_vals[i] == e)
            return u.itm_vals[i + 1];
    return 0;
}

bool u_has_itm_eff(const unit_t& u, int32_t e) { return int_vec_has(u.itm_effs, e); }

u_stat_q_hooks_t& u_stat_q_hooks()
{
    static u_stat_q_hooks_t hooks;
    return hooks;
}

// A null text means the caller wants only the number, so nothing is written. An amount of 0 still
// gives a "+0" line; callers that want no such line test the amount first.
void stat_line(Str* t, int32_t v, const Str& label)
{
    if (t != nullptr)
        t->append_fmt(u"<c=#%08x>%+d</c>\t%s\n", mk_sign_colour(v), v, label);
}

void stat_base_line(Str* t, int32_t v)
{
    if (t != nullptr)
        t->append_fmt(u"%d\t%s\n", v, u_stat_q::lbl(u"base_v"));
}

Str stat_abi_label(int32_t abi, int32_t pwr)
{
    const Str& name = abi_txt(abi).n;
    if (pwr == 0)
        return str_fmt(u"%s %s", name, u_stat_q::lbl(u"mod"));
    return str_fmt(u"%s%s%s (%s)", name, u" ", u_stat_q::lbl(u"mod"), pwr_by_id(pwr).n);
}

int32_t u_best_abi(const unit_t& u) { return u_stat_q::best_abi(u); }

// Bit 0 of flags keeps the last line break, for a caller that goes on adding lines. Otherwise one
// character is cut without a look at what it is, so call this once, after the last line.
void stat_txt_end(Str* t, int32_t flags)
{
    if (t != nullptr && (flags & 1) == 0 && !t->empty())
        t->drop_back(1);
}

// Adds to v whether or not a text is given; only the line depends on t. The half rounds down, so
// level 7 adds 3, and level 1 adds nothing and writes no line.
void u_half_lv_line(const unit_t& u, int32_t& v, Str* t)
{
    const int32_t h = u.lv / 2;
    v += h;
    if (h != 0 && t != nullptr)
        stat_line(t, h, u_stat_q::lbl2(u"lv", u"mod"));
}

void u_size_line(const unit_t& u, int32_t& v, Str* t, bool negate)
{
    // Size 5 is the neutral middle, with bonuses above it and penalties below. Size 7 gives 2, or
    // -2 with negate, which lets one table serve values that gain from size and values that lose
    // by it.
    static constexpr int32_t tbl[10] = {0, -8, -4, -2, -1, 0, 1, 2, 4, 8};
    // A size-9 unit with a size-raising power reaches 10: the table ends at 9.
    const int32_t s = std::clamp(u.size(), 0, 9);
    const int32_t m = negate ? -tbl[s] : tbl[s];
    v += m;
    if (m != 0 && t != nullptr)
        stat_line(t, m, u_stat_q::lbl2(u"u_sz", u"mod"));
}

void u_low_abi_line(const unit_t& u, int32_t& v, Str* t, int32_t abi)
{
    if (hr_low_abi == 0)
        return;
    // An index outside 0..5 counts as ability 0, the same fallback as in u_low_abi_adj, so the
    // check below and the amount speak of the same ability.
    const int32_t i = abi < 0 || abi > 5 ? 0 : abi;
    // The best ability must leave here: u_low_abi_adj caps its result only for an ability below
    // the best and would otherwise return the full level steps.
    if (i == u_stat_q::best_abi(u))
        return;
    const int32_t n = u_low_abi_adj(u, i, false);
    v += n;
    if (n != 0 && t != nullptr)
        stat_line(t, n, u_stat_q::lbl(u"s_hr_low_abi"));
}

int32_t stat_q_side_def(const unit_t& u, int32_t side)
{
    // A set hook replaces the calculation entirely and is the only reader of side; the other path
    // works from the unit and keeps just the second of the two amounts.
    if (const auto& h = u_stat_q_hooks().hr_side_def_mod)
        return h(side);
    int32_t a = 0, d = 0;
    u_hr_side_mods(u, a, d);
    return d;
}

void u_diff_def_lines(const unit_t& u, int32_t& v, Str* t)
{
    // Side 3 gets neither the difficulty amount nor the house-rule amount. Both go into v even
    // without a text, and each has its own line so the reader can tell them apart.
    const int32_t side = u.btl.side;
    if (side != 3) {
        Str preset;
        // This call has to come before the label is built, because the label prints preset in
        // brackets.
        const int32_t d = btl_diff_def_mod(side, preset);
        v += d;
        if (d != 0 && t != nullptr)
            stat_line(t, d, str_fmt(u"%s%s", u_stat_q::lbl(u"btl_diff"), txt_par(preset.c_str())));
    }
    if (side != 3) {
        const int32_t d = stat_q_side_def(u, side);
        v += d;
        if (d != 0 && t != nullptr)
            stat_line(t, d, u_stat_q::lbl(u"s_hr"));
    }
}

int32_t epic_bab_line(int32_t lv, Str* t)
{
    // The bonus grows at odd levels: 21 gives 1, 22 still 1, 23 gives 2. Up to level 20 it is 0
    // and has no line.
    const int32_t e = lv > 20 ? (lv - 19) / 2 : 0;
    if (e != 0 && t != nullptr)
        stat_line(t, e, u_stat_q::lbl(u"s_epic_bns"));
    return e;
}

int32_t epic_save_line(int32_t lv, Str* t)
{
    // Unlike the attack bonus this one grows at even levels: 21 gives 0, 22 gives 1, 24 gives 2.
    const int32_t e = lv > 20 ? (lv - 20) / 2 : 0;
    if (e != 0 && t != nullptr)
        stat_line(t, e, u_stat_q::lbl(u"s_epic_bns"));
    return e;
}

int32_t cls_bab_line(const unit_t& u, const cls_t& c, int32_t l, Str* t)
{
    (void)u;
    int32_t b = 0;
    const char16_t* prog = nullptr;
    // The good flag is tested first, so the house rule in the next branch only lifts poor classes
    // to average. Five levels give 5, 3 or 2. The fraction is dropped per call, which makes the
    // split of levels between classes matter.
    if (c.flags & clsf_bab_good) {
        b = l;
        prog = u"s_bab_good";
    } else if (hr_no_bab_low != 0 || (c.flags & clsf_bab_avg) != 0) {
        b = l * 3 / 4;
        prog = u"s_bab_avrg";
    } else {
        b = l / 2;
        prog = u"s_bab_poor";
    }
    if (t != nullptr)
        stat_line(t, b, str_fmt(u"%s %s%s", u_stat_q::lv_fig((c.flags & clsf_u_tp) != 0, l), c.n,
                                txt_par(u_stat_q::lbl(prog).c_str())));
    return b;
}

int32_t u_bab_fixed(const unit_t& u, Str* t)
{
    // Levels above 20 are left to epic_bab_line, which u_bab adds: level 23 gives 20 here and 22
    // in the end.
    const int32_t l = std::min(u.lv, 20);
    if (t != nullptr)
        stat_line(t, l, str_fmt(u"%s %s%s", u_stat_q::lv_fig(false, l), u_stat_q::lbl(u"s_pc_lv"),
                                txt_par(u_stat_q::lbl(u"s_bab_good").c_str())));
    return l;
}

namespace u_stat_q {

// Class pairs: the (class, levels) pairs of a multi-class unit, (cls, level) of a single-class one.
std::vector<std::pair<int32_t, int32_t>> cls_pairs(const unit_t& u)
{
    std::vector<std::pair<int32_t, int32_t>> out;
    // An empty clss means a single-class unit; if its class is 0 too, the list stays empty and
    // u_cls_lvs_20 reports false.
    if (u.clss.empty()) {
        if (u.cls != 0)
            out.emplace_back(u.cls, u.lv);
        return out;
    }
    for (size_t i = 0; i + 1 < u.clss.size(); i += 2)
        out.emplace_back(u.clss[i], u.clss[i + 1]);
    return out;
}

}  // namespace u_stat_q

// Hands out the first 20 levels in list order, so 12 levels of one class and 10 of another become
// 12 and 8. False means the unit has no class pairs; out is then empty.
bool u_cls_lvs_20(const unit_t& u, std::vector<std::pair<int32_t, int32_t>>& out)
{
    out.clear();
    const auto pairs = u_stat_q::cls_pairs(u);
    if (pairs.empty())
        return false;
    int32_t total = 0;
    for (const auto& [c, lvs] : pairs) {
        if (total >= 20)
            break;
        // Class 31 is replaced by the class of the unit's creature type. This happens before the
        // search below, so that entries are merged by their final id.
        const int32_t id = c == 31 ? cls_u_tp_base + u.creature_tp() : c;
        const int32_t n = std::min(lvs, 20 - total);
        if (n <= 0)
            continue;
        total += n;
        // Levels of the same class are joined so that later formulas round once. At the average
        // rate two entries of 2 levels would give 1 + 1, while one entry of 4 gives 3.
        auto it = std::find_if(out.begin(), out.end(), [id](const auto& e) { return e.first == id; });
        if (it != out.end())
            it->second += n;
        else
            out.emplace_back(id, n);
    }
    return true;
}

int32_t u_bab_cls(const unit_t& u, Str* t)
{
    int32_t v = 0;
    // The house rule goes before the two conditions, which in turn replace the sum over the
    // classes. No epic bonus is included, since u_bab_xatks needs the value without it.
    if (hr_no_bab != 0) {
        u_half_lv_line(u, v, t);
        return v;
    }
    if (u.conds.has(fid::pcond_divine_might) || u.conds.has(fid::pcond_transformed))
        return u_bab_fixed(u, t);
    std::vector<std::pair<int32_t, int32_t>> l;
    // The result can be ignored: without classes the list is empty and the sum stays 0.
    u_cls_lvs_20(u, l);
    for (const auto& [id, n] : l)
        v += cls_bab_line(u, cls_by_id(id), n, t);
    return v;
}

int32_t u_bab(const unit_t& u, Str* t)
{
    // Under "hr_no_bab" the class part is already the whole value: half the level.
    const int32_t v = u_bab_cls(u, t);
    return hr_no_bab != 0 ? v : v + epic_bab_line(u.lv, t);
}

int32_t u_bab_xatks(const unit_t& u)
{
    // Uses the class part alone, so the epic bonus never brings a further attack. Extra attacks
    // start at 6, 11 and 16, with 3 as the limit.
    const int32_t b = u_bab_cls(u, nullptr);
    return b > 15 ? 3 : b > 10 ? 2 : b > 5 ? 1 : 0;
}

bool cls_good_save(const unit_t& u, const cls_t& c, int32_t kind)
{
    (void)u;
    // The kind is also the number of the flag bit, so 2, 3 and 4 test bits 2, 3 and 4. Other kinds
    // are turned away before the shift, where a negative or large count would be undefined.
    if (kind < 2 || kind > 4)
        return false;
    return (c.flags & (1u << kind)) != 0;
}

int32_t cls_save_line(const unit_t& u, const cls_t& c, int32_t l, bool good, int32_t special, Str* t)
{
    // Ten levels give 7 when good and 3 when poor. The 2 is added once per call, another reason
    // why u_cls_lvs_20 joins equal classes. special changes only the wording of the line, never
    // the value.
    const int32_t s = good ? l / 2 + 2 : l / 3;
    if (t != nullptr) {
        const Str& name = special == 1 ? cls_by_id(u.cls).n : special == 2 ? u_stat_q::lbl(u"s_dire_animal") : c.n;
        const bool hd_form = special != 1 && (c.flags & clsf_u_tp) != 0;
        stat_line(t, s, str_fmt(u"%s %s%s", u_stat_q::lv_fig(hd_form, l), name,
                                txt_par(u_stat_q::lbl(good ? u"s_save_good" : u"s_save_poor").c_str())));
    }
    return s;
}

namespace u_stat_q {

// Monster save bits: creature type 1 with a monster class takes that class's (special 1); type 6
// by its subtypes; type 9 of a dire form all three (special 2); else the unit type's own.
bool mon_good_save(const unit_t& u, const cls_t& tp, int32_t kind, int32_t& special)
{
    special = 0;
    const int32_t ct = u.creature_tp();
    if (ct == fid::unit_tp_ut_humanoid && cls_in_mon_lists(u.cls)) {
        special = 1;
        return cls_good_save(u, cls_by_id(u.cls), kind);
    }
    if (ct == fid::unit_tp_ut_elemental) {
        const std::vector<int32_t>& st = u.sub_tps_of();
        const bool body = std::find(st.begin(), st.end(), 16) != st.end() ||
                          std::find(st.begin(), st.end(), 17) != st.end();
        // Exactly one save is good here: kind 2 with subtype 16 or 17, kind 3 without them.
        return kind == (body ? 2 : 3);
    }
    if (ct == fid::unit_tp_ut_animal && mon_by_id(u.mon).dire_of != 0) {
        special = 2;
        return kind >= 2 && kind <= 4;
    }
    return cls_good_save(u, tp, kind);
}

}  // namespace u_stat_q

int32_t u_base_save(const unit_t& u, int32_t kind, Str* t)
{
    int32_t v = 0;
    // Half the level is the whole value under this rule; neither class saves nor the epic bonus
    // are added.
    if (hr_no_bsb != 0) {
        u_half_lv_line(u, v, t);
        return v;
    }
    if (u.kind == 1) {
        const cls_t& tp = u_tp_by_id(u.creature_tp());
        int32_t special = 0;
        const bool good = u_stat_q::mon_good_save(u, tp, kind, special);
        // A unit of kind 1 uses its whole level, up to 20, in a single line, while others add up
        // one line per class.
        v += cls_save_line(u, tp, std::min(u.lv, 20), good, special, t);
    } else {
        std::vector<std::pair<int32_t, int32_t>> l;
        if (!u_cls_lvs_20(u, l))
            return 0;
        for (const auto& [id, n] : l) {
            const cls_t& c = cls_by_id(id);
            v += cls_save_line(u, c, n, cls_good_save(u, c, kind), 0, t);
        }
    }
    return v + epic_save_line(u.lv, t);
}

int32_t hd_avg_line(int32_t a, int32_t b, const Str& label, Str* t)
{
    if (t != nullptr)
        t->append_fmt(u"%.1f x %d\t\t%s\n", (a + 1) / 2.0, b, label);
    // Multiplying before halving loses at most one half in total: 3 dice of 8 give 3 * 9 / 2 = 13,
    // shown as 4.5 x 3. The 64-bit product keeps large counts from overflowing before the clamp.
    return clamp32(static_cast<int64_t>(b) * (int64_t{a} + 1) / 2);
}

int32_t u_hd_hp(const unit_t& u, Str* t)
{
    if (u.kind == 1) {
        const cls_t& tp = u_tp_by_id(u.creature_tp());
        const Str label = t != nullptr ? str_fmt(u_stat_q::lbl(u"s_hd_x_lv").c_str(), tp.n, tp.hd) : Str();
        return hd_avg_line(tp.hd, u.lv, label, t);
    }
    int64_t total = 0;
    bool first = true;
    // Takes the raw pairs instead of u_cls_lvs_20, because hit dice go on counting past level 20.
    for (const auto& [id, lvs] : u_stat_q::cls_pairs(u)) {
        const cls_t& c = cls_by_id(id);
        const int32_t d = c.hd;
        int32_t a = lvs;
        bool maxed = false;
        const bool is_first = first;
        // Cleared whether or not the maximum is granted, so a later class never inherits it from a
        // first one that does not qualify.
        first = false;
        // One level of the first class counts as a full die and the rest as averages: five levels
        // with a die of 10 give 10 + 4 * 11 / 2 = 32.
        if (is_first && id <= cls_id_max && a > 0) {
            total += d;
            --a;
            maxed = true;
            if (t != nullptr)
                t->append_fmt(u"%d\t\t%s\n", d, str_fmt(u_stat_q::lbl(u"s_hd_max").c_str(), c.n, d));
        }
        if (a <= 0)
            continue;
        const Str label = t != nullptr ? str_fmt(u_stat_q::lbl(maxed ? u"s_hd_x_clv2" : u"s_hd_x_clv").c_str(), c.n, d)
                                       : Str();
        total += hd_avg_line(d, a, label, t);
    }
    return clamp32(total);
}

int32_t u_low_abi_adj(const unit_t& u, int32_t abi, bool flag)
{
    if (abi < 0 || abi > 5)
        abi = 0;
    int32_t n = u_stat_q::lv_steps(u, rc::abi_lvs, 4);
    // Leaves before the flag part, so a unit below its first step gets nothing from the second
    // rule either.
    if (n < 1)
        return 0;
    const int32_t best = u_stat_q::best_abi(u);
    const int32_t e = u.abi_mod(abi);
    const int32_t f = u.abi_mod(best);
    bool con_cut = false;
    // A weaker ability may close the gap to the best but not pass it: 3 steps with modifiers 1 and
    // 3 give 2. When ability 2 is the best, 5 steps are taken off before that cap.
    if (e < f) {
        if (best == 2) {
            n = std::max(n - 5, 0);
            con_cut = true;
        }
        if (n > 0)
            n = std::min(n, f - e);
    }
    if (flag) {
        if (hr_abis_10 != 0)
            n += u_stat_q::lv_steps(u, rc::all_abi_lvs, 10);
        // con_cut keeps the 5 from being taken off twice when ability 2 is the best.
        if (!con_cut)
            n = std::max(n - 5, 0);
    }
    return n;
}

int32_t u_abi_dc(const unit_t& u, int32_t abi, int32_t base, int32_t flags, Str* t)
{
    // Base 10, modifier 4 and level 9 give 18 before the house rule. These parts get no line here;
    // only the house-rule adjustment writes to t.
    int32_t v = base + u.abi_mod(abi) + u.lv / 2;
    u_low_abi_line(u, v, t, abi);
    stat_txt_end(t, flags);
    return v;
}

int32_t u_abi_val(const unit_t& u, int32_t abi, int32_t start, int32_t flags, Str* t)
{
    int32_t v = start + u.abi_mod(abi);
    u_low_abi_line(u, v, t, abi);
    stat_txt_end(t, flags);
    return v;
}

int32_t u_abi_check_mod(const unit_t& u, int32_t abi, Str* t)
{
    const int32_t m = u.abi_mod(abi);
    int32_t v = m;
    if (t != nullptr)
        stat_line(t, m, stat_abi_label(abi, 0));
    u_low_abi_line(u, v, t, abi);
    // Penalties add up: conditions 98 and 30 together cost 6. stat_line accepts a null text, so no
    // check is needed here.
    const auto pen = [&](int32_t cond, int32_t n) {
        if (!u.conds.has(cond))
            return;
        v += n;
        stat_line(t, n, cond_by_id(cond).n);
    };
    pen(98, -4);
    for (const int32_t c : {30, 31, 32, 24})
        pen(c, -2);
    if (abi == 4)
        pen(fid::pcond_area_559, -10);
    return v;
}

int32_t u_ac_lv_bns(const unit_t& u)
{
    if (hr_ac_lv_bns == 0)
        return 0;
    if (hr_no_bab != 0)
        return u.lv / 2;
    // Follows the average class attack rate and the epic attack steps: level 20 gives 15, level 25
    // gives 15 + 3 = 18.
    int32_t b = std::min(u.lv, 20) * 3 / 4;
    if (u.lv > 20)
        b += (u.lv - 19) / 2;
    return b;
}

int32_t u_cls_dc_lv(const unit_t& u, int32_t cls)
{
    if (hr_cls_dc != 0)
        return u.lv / 2;
    const int32_t l = class_level(u, cls);
    // Levels count fully up to 10 and half after that, so 16 gives 13. Under the house rule above,
    // the class plays no part.
    return l > 10 ? (l - 10) / 2 + 10 : l;
}

int32_t u_fix_dmg_mult(const unit_t* u)
{
    // A null unit is allowed and gives the neutral factor 1. Otherwise the factor rises every ten
    // levels: 1 up to level 9, 2 from 10, 3 from 20.
    if (u == nullptr || hr_fix_dmg_10 == 0)
        return 1;
    return 1 + u->lv / 10;
}

int32_t u_dmg_mult(const unit_t& u) { return hr_dmg_10 != 0 ? 1 + u.lv / 10 : 1; }

int32_t u_abi_lv_val(const unit_t& u, int32_t abi, int32_t add)
{
    // Index 12 asks for the unit's best ability; other values go to abi_mod without a range check
    // here.
    const int32_t m = abi == 12 ? u.abi_mod(u_stat_q::best_abi(u)) : u.abi_mod(abi);
    return m + u.lv + add;
}

int32_t units_max_abi_lv(const std::vector<const unit_t*>& us, int32_t abi)
{
    int32_t best = 0;
    bool any = false;
    for (const unit_t* u : us) {
        if (u == nullptr)
            continue;
        const int32_t v = u_abi_lv_val(*u, abi, 10);
        // The first unit sets the value outright, so a negative result is not hidden by the
        // starting 0. That 0 is returned only as a plain answer when the list holds no unit.
        best = any ? std::max(best, v) : v;
        any = true;
    }
    return best;
}

int32_t units_max_abi(const std::vector<const unit_t*>& us, int32_t abi)
{
    // This floor is also the result when the list is empty or holds only nulls, so a caller must
    // rule that out before calculating with it.
    int32_t best = -1000000000;
    for (const unit_t* u : us)
        if (u != nullptr)
            best = std::max(best, u->abi_mod(abi));
    return best;
}

bool units_have_pwr(const std::vector<const unit_t*>& us, int32_t pwr)
{
    return std::any_of(us.begin(), us.end(), [pwr](const unit_t* u) { return u != nullptr && u->pwrs.has(pwr); });
}

const unit_t* units_min_hp(const std::vector<const unit_t*>& us)
{
    const unit_t* best = nullptr;
    int64_t low = 0;
    for (const unit_t* u : us) {
        if (u == nullptr)
            continue;
        // Temporary hit points count: 5 with 10 temporary ranks above a plain 12. The sum is
        // 64-bit so that it cannot overflow.
        const int64_t h = int64_t{u->hp} + u->tmp_hp;
        // On a tie the earlier unit stays. The result points to one of the caller's units, or is
        // null when there is none.
        if (best == nullptr || h < low) {
            best = u;
            low = h;
        }
    }
    return best;
}
