// Level development by build: gaining levels, the ability raises, the class's powers, and the
// feats and spells a build picks.
#include "units/progress/u_lv_dev.h"

#include <algorithm>
#include <limits>

#include "app/ani.h"
#include "base/int_arr.h"
#include "base/rnd.h"
#include "items/itm.h"
#include "rules/cls.h"
#include "rules/field_lims.h"
#include "rules/fixed_ids.h"
#include "rules/hr.h"
#include "rules/mon.h"
#include "rules/pwr.h"
#include "rules/pwr_scale.h"
#include "rules/race.h"
#include "rules/rconst.h"
#include "rules/session.h"
#include "rules/u_bld.h"
#include "units/combat/u_atks.h"
#include "units/progress/u_cls.h"
#include "units/progress/u_lv_choices.h"
#include "units/party/u_pty.h"
#include "units/stats/u_facts.h"
#include "units/make/u_gen.h"
#include "units/powers/u_pwr_q.h"
#include "units/progress/u_skls.h"
#include "units/stats/u_stat_calc.h"
#include "units/progress/u_xp.h"
#include "units/record/u_unit.h"

namespace u_lv_dev_cpp {

// Race flag of the races that take one more feat at the first level.
constexpr uint32_t race_bns_feat_bit = 0x10000;
// The two class powers that stop above class level 10 unless the house rule keeps them.
constexpr int32_t pwr_full_force = fid::pwr_cf_spell_max, pwr_double_force = fid::pwr_cf_spell_twice;
// House-rule mark of a character that kept them.
constexpr int32_t hr_mark_zbm = 5;
// The raised spell that the hardest adventures bar.
constexpr int32_t pwr_call_back = fid::pwr_spl_call_back;
// Item kinds the monster feat tests read: weapons and shields.
constexpr int32_t itm_kind_wpn = 1, itm_kind_shd = 2;

// A rule constant that divides levels: below 1 it would divide by zero, so the default holds.
int32_t lv_divisor(int32_t v, int32_t def) { return v >= 1 ? v : def; }

// Multiples of n in lo..hi (lo >= 1, n >= 1): counted, so a long range costs nothing.
int64_t multiples_in(int64_t lo, int64_t hi, int64_t n) { return hi < lo ? 0 : hi / n - (lo - 1) / n; }

// Key-ability index of a build record held to 0..5.
int32_t abi_index(int32_t i) { return i >= 0 && i <= 5 ? i : 0; }

// Moves the first id of v, when it holds one, to the front.
void move_front(std::vector<int32_t>& v, int32_t id)
{
    const auto it = std::find(v.begin(), v.end(), id);
    if (it != v.end()) std::rotate(v.begin(), it, it + 1);
}

// The entries of a monster's equipment the weapon tests look at: with flag bit 0 the filler treats
// the last one apart.
size_t wpn_span(const mon_t& m)
{
    const size_t n = m.eqpts.size();
    return (m.flags & 1) && n > 0 ? n - 1 : n;
}

// Some weapon among the counted entries passes the test.
template <class F>
bool any_wpn(const mon_t& m, F&& pass)
{
    const size_t n = wpn_span(m);
    for (size_t i = 0; i < n; ++i) {
        const itm_t& t = item_template(m.eqpts[i]);
        if (t.t == itm_kind_wpn && pass(t.wpn)) return true;
    }
    return false;
}

// A weapon that suits power 64: weapon flag 0x10 or 0x20.
bool light_wpn(const itm_wpn_t& w) { return (w.wflags & 0x30) != 0; }

// Weapons that count for fighting with two: hand classes 1, 3 and 4, the last twice.
int32_t two_wpn_weight(const itm_t& t)
{
    if (t.t != itm_kind_wpn) return 0;
    const int32_t h = t.wpn.hands;
    return h == 4 ? 2 : (h == 1 || h == 3) ? 1 : 0;
}

// Power 64 test: more dexterity than strength, and natural weapons or a light weapon.
bool finesse_ok(const unit_t& u, const mon_t& m)
{
    return u.abis[1] > u.abis[0] && (u_has_nwpns(u) || any_wpn(m, light_wpn));
}

// First takeable power of a list under the common tests, or 0.
template <class F>
int32_t first_takeable(const unit_t& u, int32_t cls, int32_t k, const std::vector<int32_t>& list, F&& extra)
{
    const unit_facts_t f(u);
    for (int32_t id : list) {
        if (!extra(id)) continue;
        if (id == pwr_call_back && call_back_barred()) continue;
        if (u_pwr_prof_covered(u, id)) continue;
        if (pwr_can_take(f, cls, k, id)) return id;
    }
    return 0;
}

// Character feats open, counted up to limit.
int32_t feats_open_upto(const unit_t& u, int32_t cls, int32_t k, int32_t limit)
{
    const unit_facts_t f(u);
    int32_t n = 0;
    for (int32_t id : pwrs_pc_feats) {
        if (n >= limit) break;
        if (pwr_by_id(id).flags & pwf_auto) continue;
        if (id == pwr_call_back && call_back_barred()) continue;
        if (u_pwr_prof_covered(u, id)) continue;
        if (pwr_can_take(f, cls, k, id)) ++n;
    }
    return n;
}

// Known spells of class c at class level L and spell level r + 1 (a row ends early with -1).
int32_t known_at(const cls_t& c, int32_t L, int32_t r)
{
    if (L < 1 || r < 0 || r > 8) return 0;
    const size_t i = static_cast<size_t>(L - 1) * 9 + static_cast<size_t>(r);
    if (i >= c.known_spls.size()) return 0;
    return std::max(c.known_spls[i], 0);
}

// The raises of level L: all abilities under "hr_abis_10", the key ability at its levels.
void lv_raises(unit_t& u, int32_t L, int32_t bld)
{
    if (hr_abis_10 != 0 && L % lv_all_abi_lvs() == 0)
        for (int32_t& a : u.abis) ++a;
    if (L % lv_abi_lvs() == 0) u_raise_key_abi(u, bld);
}

// One level of u_gain_lvs.
void gain_one(unit_t& u, int32_t flags)
{
    ++u.lv;
    const u_bld_t& b = u_bld_by_id(u.bld);
    int32_t c = u.cls, k = u.lv;
    if (u.is_multicls()) {
        const size_t n = u.clss.size() & ~size_t{1};
        c = b.cls > 0 && class_level(u, b.cls) > 0 ? b.cls : (n >= 2 ? u.clss[n - 2] : u.cls);
        k = u_add_cls_lv(u, c);
    }
    u_dev_cur_set(u, c, k);
    u_note_cls_lv(u, c, 1);
    u_lv_extras(u, u.bld, c, k, flags);
}

}  // namespace u_lv_dev_cpp

int32_t lv_feat_lvs() { return u_lv_dev_cpp::lv_divisor(rc::feat_lvs, 3); }
int32_t lv_abi_lvs() { return u_lv_dev_cpp::lv_divisor(rc::abi_lvs, 4); }
int32_t lv_all_abi_lvs() { return u_lv_dev_cpp::lv_divisor(rc::all_abi_lvs, 10); }

u_lv_dev_hooks_t& u_lv_dev_hooks()
{
    static u_lv_dev_hooks_t h;
    return h;
}

void u_lv_dev_hooks_reset() { u_lv_dev_hooks() = u_lv_dev_hooks_t{}; }

// ---- Gaining levels ----

void u_gain_lvs(unit_t& u, int32_t flags, int32_t count, bool heal)
{
    // No unit goes past the level limit: a target of 2^31 would otherwise take billions of steps.
    for (int32_t i = 0; i < count && u.lv < lim_lv; ++i)
        u_lv_dev_cpp::gain_one(u, flags);
    if (heal) u.recalc_heal();
}

void u_gain_lv(unit_t& u, int32_t flags) { u_gain_lvs(u, flags, 1, false); }

void u_lv_up_to(unit_t& u, int32_t flags, int32_t target, bool heal)
{
    const int64_t n = int64_t{target} - ecl(u);
    if (n > 0) u_gain_lvs(u, flags, static_cast<int32_t>(std::min<int64_t>(n, std::numeric_limits<int32_t>::max())), heal);
}

void u_raise_to_lv(unit_t& u, int32_t target, int32_t flags)
{
    if (ecl(u) >= target) return;
    if (flags & rtl_set_xp) u.xp = xp_for_lv(target);
    if (flags & rtl_gain) u_lv_up_to(u, 0, target, true);
}

void u_lv_up_one(unit_t& u, bool notify)
{
    if (u.bld <= 0) {
        if (notify) u_lvup_notice(u);
        return;
    }
    u_gain_lvs(u, 0, 1, true);
    const u_gen_hooks_t& g = u_gen_hooks();
    if (g.auto_prep_spls) g.auto_prep_spls(u);
    if (g.auto_free_spls) g.auto_free_spls(u);
    u.pwrs.refresh();
    u.act_bar.add_prep_spls();
    const auto& txt = u_lv_dev_hooks().lvup_text;
    Str t;
    if (txt) {
        t = txt(u);
    } else {
        t = u.name_or_unnamed();
        t += u" ";
        t += mk_lv_badge(u.lv);
    }
    ani_notify_and_log(t, t, 0xFFF8F8EE, 17, 0);
}

void u_lv_extras(unit_t& u, int32_t bld, int32_t cls, int32_t cls_lv, int32_t flags)
{
    const int32_t L = u.lv;
    bool choices = true;
    if (flags & lvf_mon) {
        const int32_t hd = mon_by_id(u.mon).hd;
        // Levels within the hit dice are the creature's own: no raises, no choices.
        if (hd > 0 && L <= hd) choices = false;
    }
    if (choices) u_lv_dev_cpp::lv_raises(u, L, bld);
    if (u_skips_lv_choices(u)) return;
    u_add_skl_pts(u, cls);
    if (choices) u_lv_choose(u, cls, cls_lv, bld, flags, u.mon);
}

void u_lv_choose(unit_t& u, int32_t cls, int32_t cls_lv, int32_t bld, int32_t flags, int32_t mon)
{
    if (flags & lvf_first) {
        u_add_mon_race_pwrs(u, mon);
        u_add_cls_profs(u, cls);
    }
    u_add_cls_lv_pwrs(u, cls, cls_lv);
    u_bld_lv_choices(u, cls, cls_lv, bld);
    u_pick_cls_sel(u, bld, cls, cls_lv);
    const u_bld_t& b = u_bld_by_id(bld);
    const int32_t n = u_feat_count(u, cls, cls_lv, flags);
    // Each pick of a monster shuffles anew: a failed pick still draws.
    for (int32_t i = 0; i < n; ++i) u_pick_feat(u, cls, cls_lv, b.pwrs, flags);
    u_learn_spls(u, cls, b.pwrs, flags);
}

int32_t u_key_abi(const unit_t& u, int32_t bld)
{
    int32_t i = u_bld_by_id(bld).key_abi;
    if (u.kind == 1) {
        const int32_t mk = mon_by_id(u.mon).key_abi;
        if (mk >= 0 && mk <= 5) i = mk;
    } else {
        if (u.pwrs.has(fid::pwr_cast_cha)) i = 5;
        if (u.pwrs.has(fid::pwr_cast_con)) i = 2;
    }
    return u_lv_dev_cpp::abi_index(i);
}

void u_raise_key_abi(unit_t& u, int32_t bld)
{
    const size_t i = static_cast<size_t>(u_key_abi(u, bld));
    ++u.abis[i];
    ++u.abis4[i];
}

void mon_lv_abi_ups(std::array<int32_t, 6>& abis, const mon_t& m, int32_t level)
{
    namespace d = u_lv_dev_cpp;
    if (m.hd > 0 && m.hd >= level) return;
    const int64_t lo = int64_t{std::max(m.hd, 0)} + 1;
    const int32_t key = d::abi_index(m.key_abi >= 0 && m.key_abi <= 5 ? m.key_abi : u_bld_by_id(m.bld).key_abi);
    abis[static_cast<size_t>(key)] += static_cast<int32_t>(d::multiples_in(lo, level, lv_abi_lvs()));
    if (hr_abis_10 != 0) {
        const auto all = static_cast<int32_t>(d::multiples_in(lo, level, lv_all_abi_lvs()));
        for (int32_t& a : abis) a += all;
    }
}

// ---- Powers, feats and spells of a class level ----

void u_add_cls_lv_pwrs(unit_t& u, int32_t cls, int32_t k)
{
    namespace d = u_lv_dev_cpp;
    const cls_t& c = cls_by_id(cls);
    for (const auto& [lv, ids] : c.lv_pwrs) {
        if (lv > k) break;
        for (int32_t id : ids)
            if (lv == k || !(pwr_by_id(id).flags & pwf_multi)) u.pwrs.add(id, true);
    }
    for (size_t i = 0; i + 2 < c.x_pwrs.size(); i += 3) {
        const int32_t p = c.x_pwrs[i], f = c.x_pwrs[i + 1], n = c.x_pwrs[i + 2];
        if (f < 1 || n < 1 || k < f || (k - f) % n != 0) continue;
        if (k > 10 && (p == d::pwr_full_force || p == d::pwr_double_force)) {
            if (hr_zbm_inc_use == 0) continue;
            u_add_hr(u, d::hr_mark_zbm);
        }
        u.pwrs.add(p, true);
    }
}

void u_pick_cls_sel(unit_t& u, int32_t bld, int32_t cls, int32_t k)
{
    const cls_t& c = cls_by_id(cls);
    const auto ci = c.sel_pwrs.find(k);
    if (ci == c.sel_pwrs.end() || ci->second.empty()) return;
    const u_bld_t& b = u_bld_by_id(bld);
    std::vector<int32_t> cands;
    if (const auto bi = b.sel_pwrs.find(k); bi != b.sel_pwrs.end()) cands = bi->second;
    for (int32_t id : ci->second)
        if (!int_vec_has(cands, id)) cands.push_back(id);
    for (int32_t id : cands)
        if (!u.pwrs.has(id)) {
            u.pwrs.add(id, true);
            return;
        }
}

bool cls_bns_feat_due(int32_t cls, int32_t k)
{
    if (cls < 1 || k < 1) return false;
    const cls_t& c = cls_by_id(cls);
    if (k == 1 && (c.flags & clsf_adv_lv2)) return true;
    const int32_t s = c.adv >= 10 ? 10 : 20;
    if (k > s) return c.bns_feat_e >= 1 && (k - s) % c.bns_feat_e == 0;
    if (c.bns_feat < 1) return false;
    if (c.flags & clsf_feat_from_10) return k >= 10 && (k - 10) % c.bns_feat == 0;
    return k % c.bns_feat == 0 || k == 1;
}

int32_t pc_feats_open(const unit_t& u, int32_t cls, int32_t k)
{
    return u_lv_dev_cpp::feats_open_upto(u, cls, k, std::numeric_limits<int32_t>::max());
}

int32_t u_feat_count(const unit_t& u, int32_t cls, int32_t k, int32_t flags)
{
    namespace d = u_lv_dev_cpp;
    const int32_t due = cls_bns_feat_due(cls, k) ? 1 : 0;
    const int32_t L = u.lv, per = lv_feat_lvs();
    int32_t n = due;
    if ((flags & lvf_first) || L == 1 || L % per == 0) {
        n = due + 1;
        if (flags & lvf_first) {
            if (L > 1) n += L / per;
            if (race_by_id(u.race).flags & d::race_bns_feat_bit) ++n;
        }
    }
    return n > 0 ? d::feats_open_upto(u, cls, k, n) : n;
}

bool mon_two_wpns(const mon_t& m)
{
    namespace d = u_lv_dev_cpp;
    int32_t n = 0;
    for (int32_t id : m.eqpts) n += d::two_wpn_weight(item_template(id));
    if ((m.flags & 1) && !m.eqpts.empty() && d::two_wpn_weight(item_template(m.eqpts.back())) > 0) --n;
    return n > 1;
}

bool mon_feat_ok(const unit_t& u, int32_t id, int32_t eq_tp)
{
    namespace d = u_lv_dev_cpp;
    const mon_t& m = mon_by_id(u.mon);
    switch (id) {
    case 64: return d::finesse_ok(u, m);
    case 34:
    case fid::pwr_crit_bns:
        if (u.pwrs.has(fid::pwr_minion)) return false;
        break;
    case 53: return u.pwrs.has(fid::pwr_knock_down);
    case 69:
    case 71:
        return u.pwrs.has(fid::pwr_ft_two_wpn) &&
               d::any_wpn(m, [](const itm_wpn_t &w) { return !(w.wflags & wf_rng); });
    default: break;
    }
    switch (eq_tp) {
    case 5:
        return std::any_of(m.eqpts.begin(), m.eqpts.end(),
                           [](int32_t e) { return item_template(e).t == d::itm_kind_shd; });
    case 6: return u_has_nwpns(u) || d::any_wpn(m, [](const itm_wpn_t& w) { return !(w.wflags & wf_rng); });
    case 7: return mon_two_wpns(m);
    case 8: {
        const size_t n = d::wpn_span(m);
        for (size_t i = 0; i < n; ++i) {
            const itm_t& t = item_template(m.eqpts[i]);
            if (t.t != d::itm_kind_wpn) continue;
            if (t.wpn.hands == 2) return true;
            if (t.wpn.hands == 1 && !(t.wpn.wflags & wf_light)) return !mon_two_wpns(m);
        }
        return false;
    }
    case 9: return d::any_wpn(m, [](const itm_wpn_t& w) { return w.rng > 0; });
    default: return true;
    }
}

std::vector<int32_t> mon_feat_order(const unit_t& u, const std::vector<int32_t>& list)
{
    namespace d = u_lv_dev_cpp;
    std::vector<int32_t> v = list;
    vec_shuffle(v);
    const mon_t& m = mon_by_id(u.mon);
    if (!u.pwrs.has(fid::pwr_ft_64) && d::finesse_ok(u, m)) d::move_front(v, 64);
    if (!u.pwrs.has(fid::pwr_ft_two_wpn) && mon_two_wpns(m)) d::move_front(v, 65);
    return v;
}

bool u_pick_feat(unit_t& u, int32_t cls, int32_t k, const std::vector<int32_t>& list, int32_t flags)
{
    const bool mon = (flags & lvf_mon) != 0;
    std::vector<int32_t> order;
    if (mon && hr_mon_rd_feats != 0) order = mon_feat_order(u, list);
    const std::vector<int32_t>& walk = mon && hr_mon_rd_feats != 0 ? order : list;
    const int32_t id = u_lv_dev_cpp::first_takeable(u, cls, k, walk, [&](int32_t p) {
        const Pwr& r = pwr_by_id(p);
        if (!(r.flags & pwf_kind1)) return false;
        if (!mon) return true;
        return r.act_kind() == 1 && !int_vec_has(pwrs_mon_ignore, p) && mon_feat_ok(u, p, r.cat);
    });
    if (id == 0) return false;
    u.pwrs.add(id, true);
    return true;
}

bool call_back_barred()
{
    return game_mode == gm_adv && pty_game_diff() >= 3;
}

bool u_spl_ok(const unit_t& u, int32_t cls, int32_t k, int32_t id)
{
    if (!pwr_is_spl(id) || (id == u_lv_dev_cpp::pwr_call_back && call_back_barred())) return false;
    return !u_pwr_prof_covered(u, id) && pwr_can_take(unit_facts_t(u), cls, k, id);
}

void u_learn_spls(unit_t& u, int32_t cls, const std::vector<int32_t>& list, int32_t flags)
{
    if (flags & lvf_mon) return;
    const int32_t k = u_cls_lv_adv(u, cls);
    const int32_t s = cls_by_id(cls).spls_per_lv;
    if (s > 0) {
        for (int32_t i = 0; i < s; ++i)
            if (!u_pick_spell(u, cls, k, list)) break;
    } else if (s == -2) {
        u_learn_spls_by_lv(u, cls, k, list);
    } else if (s == -1) {
        u_learn_all_spls(u, cls, k);
    }
}

bool u_pick_spell(unit_t& u, int32_t cls, int32_t k, const std::vector<int32_t>& list)
{
    for (int32_t id : list)
        if (u_spl_ok(u, cls, k, id)) {
            u.pwrs.add(id, true);
            return true;
        }
    return false;
}

void u_learn_spls_by_lv(unit_t& u, int32_t cls, int32_t k, const std::vector<int32_t>& list)
{
    const std::vector<int32_t> counts = spl_learn_counts(u, cls, k);
    // Spell level 0 of the filter means any level: each level is picked out of the class's spells.
    const std::vector<int32_t> of_cls = spl_filter(list, cls, 0);
    // Count r is of spell level r + 1.
    for (size_t r = 0; r < counts.size(); ++r) {
        int32_t left = counts[r];
        for (int32_t id : of_cls) {
            if (left <= 0) break;
            if (pwr_by_id(id).lv_for_cls(cls) != static_cast<int32_t>(r) + 1 || !u_spl_ok(u, cls, k, id)) continue;
            u.pwrs.add(id, true);
            --left;
        }
    }
}

void u_learn_all_spls(unit_t& u, int32_t cls, int32_t k)
{
    for (int32_t id : spl_ids_lua)
        if (u_spl_ok(u, cls, k, id)) u.pwrs.add(id, true);
}

std::vector<int32_t> spl_learn_counts(const unit_t& u, int32_t cls, int32_t k)
{
    namespace d = u_lv_dev_cpp;
    if (const auto& h = u_lv_dev_hooks().spl_learn_counts) return h(u, cls, k);
    const cls_t& c = cls_by_id(cls);
    std::vector<int32_t> out(9, 0);
    if (c.known_spls.empty()) return out;
    const std::vector<int32_t> of_cls = spl_filter(spl_ids_lua, cls, 0);
    // Entry r of a known-spells row is spell level r + 1.
    for (int32_t r = 0; r < 9; ++r) {
        const int32_t rise = d::known_at(c, k, r) - d::known_at(c, k - 1, r);
        if (rise <= 0) continue;
        const auto lacking = std::count_if(of_cls.begin(), of_cls.end(), [&](int32_t id) {
            return pwr_by_id(id).lv_for_cls(cls) == r + 1 && !u.pwrs.has(id);
        });
        out[static_cast<size_t>(r)] = std::min(rise, static_cast<int32_t>(lacking));
    }
    return out;
}

int32_t u_spl_choice_count(const unit_t& u, int32_t cls, int32_t k)
{
    const int32_t s = cls_by_id(cls).spls_per_lv;
    if (s == -2) {
        int64_t n = 0;
        for (int32_t c : spl_learn_counts(u, cls, k)) n += std::max(c, 0);
        return static_cast<int32_t>(std::min<int64_t>(n, std::numeric_limits<int32_t>::max()));
    }
    if (s != -1 && s <= 0) return 0;
    int32_t n = 0;
    for (int32_t id : spl_ids_lua) {
        if (s > 0 && n >= s) break;
        if (u_spl_ok(u, cls, k, id)) ++n;
    }
    return n;
}
