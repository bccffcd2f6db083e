// Class levels of a unit: queries over the class/level view and caster level.
#include "units/progress/u_cls.h"

#include <algorithm>
#include <limits>

#include "base/int_arr.h"
#include "base/num.h"
#include "rules/cls.h"
#include "rules/fixed_ids.h"
#include "rules/hr.h"
#include "rules/race.h"
#include "units/combat/u_conds.h"
#include "units/record/u_unit.h"

namespace u_cls {

// Some class of the unit is in a list.
bool any_cls_in(const unit_t& u, const std::vector<int32_t>& list)
{
    // The ids come from cls_ids, so a single-class unit is tested by cls alone and a multi-class
    // unit by every full pair, even one at level 0.
    for (int32_t c : u.cls_ids())
        if (int_vec_has(list, c)) return true;
    return false;
}

// The first of the highest-level pairs that pass a test; null when none passes or, with
// above_zero, when no passing level is above 0.
const cls_lv_t* top_pair(const std::vector<cls_lv_t>& pairs, bool above_zero, auto pass)
{
    // The result points into the caller's vector, so that vector must outlive it; callers hold the
    // u_cls_lvs result in a local for this reason.
    const cls_lv_t* best = nullptr;
    for (const cls_lv_t& p : pairs) {
        if (!pass(p.cls)) continue;
        // With above_zero the level to beat starts at 0; without it the first passing pair is
        // taken whatever its level. The strict comparison keeps the earlier pair on a tie: levels
        // 4, 6, 6 give the second pair.
        if (above_zero ? p.lv > (best ? best->lv : 0) : (!best || p.lv > best->lv)) best = &p;
    }
    return best;
}

// Not an advanced class: its record's adv is 0.
bool not_adv(int32_t c) { return cls_by_id(c).adv == 0; }

}  // namespace u_cls

std::vector<cls_lv_t> u_cls_lvs(const unit_t& u)
{
    // An empty clss marks a single-class unit, whose level is kept in lv. Otherwise clss is a flat
    // list of id, level, id, level.
    if (u.clss.empty()) return {{u.cls, u.lv}};
    std::vector<cls_lv_t> out;
    out.reserve(u.clss.size() / 2);
    // The bound i + 1 < size leaves out an id without a level: {5, 3, 9} gives only the pair (5,
    // 3).
    for (size_t i = 0; i + 1 < u.clss.size(); i += 2) out.push_back({u.clss[i], u.clss[i + 1]});
    return out;
}

bool u_is_single_cls(const unit_t& u) { return u.clss.empty(); }

std::vector<int32_t> unit_t::cls_ids() const
{
    // A unit that has no class yet gives one id, 0, not an empty list.
    if (clss.empty()) return {cls};
    std::vector<int32_t> out;
    out.reserve(clss.size() / 2);
    for (size_t i = 0; i + 1 < clss.size(); i += 2) out.push_back(clss[i]);
    return out;
}

bool unit_t::has_cls(int32_t c) const { return int_vec_has(cls_ids(), c); }

int32_t class_level(const unit_t& u, int32_t c)
{
    // A single-class unit has no pairs to search, so its level comes from lv.
    if (u.clss.empty()) return c == u.cls ? u.lv : 0;
    for (size_t i = 0; i + 1 < u.clss.size(); i += 2)
        if (u.clss[i] == c) return u.clss[i + 1];
    return 0;
}

bool u_has_cls_in(const unit_t& u, const std::vector<int32_t>& list) { return u_cls::any_cls_in(u, list); }

int32_t u_main_cls(const unit_t& u)
{
    // The only class is returned without the clss_pc test, so the result can be a class outside
    // that list.
    if (u.clss.empty()) return u.cls;
    const std::vector<int32_t> ids = u.cls_ids();
    for (int32_t c : ids)
        if (int_vec_has(clss_pc, c)) return c;
    // The list is empty here only when clss holds a lone id and so no pair.
    return ids.empty() ? 0 : ids.front();
}

int32_t u_top_pc_cls(const unit_t& u)
{
    if (u.clss.empty()) return u.cls;
    const std::vector<cls_lv_t> pairs = u_cls_lvs(u);
    // A listed class wins over a higher unlisted one: level 2 in a listed class beats level 9 in
    // another. The fallback below runs only when no class is listed, and it ignores levels of 0 or
    // less.
    if (const cls_lv_t* p = u_cls::top_pair(pairs, false, [](int32_t c) { return int_vec_has(clss_pc, c); }))
        return p->cls;
    const cls_lv_t* p = u_cls::top_pair(pairs, true, [](int32_t) { return true; });
    return p ? p->cls : 0;
}

int32_t u_top_pc_cls_any(const unit_t& u)
{
    // A single class has to pass the list test here too, unlike in u_top_pc_cls, which returns it
    // untested.
    const std::vector<cls_lv_t> pairs = u_cls_lvs(u);
    const cls_lv_t* p = u_cls::top_pair(pairs, false, [](int32_t c) { return int_vec_has(clss_pc, c); });
    return p ? p->cls : 0;
}

int32_t u_lvs_in(const unit_t& u, const std::vector<int32_t>& list)
{
    // The sum is kept in 64 bits so that adding large levels cannot overflow; it is narrowed only
    // on return.
    int64_t sum = 0;
    for (const cls_lv_t& p : u_cls_lvs(u))
        if (int_vec_has(list, p.cls)) sum += p.lv;
    return clamp32(sum);
}

int32_t u_add_cls_lv(unit_t& u, int32_t c)
{
    // A unit without a class takes c as its single class, and the whole of lv counts as levels in
    // it.
    if (u.cls == 0) {
        u.cls = c;
        return u.lv;
    }
    if (!u.clss.empty()) {
        // A lone last id from a broken save would shift every later pair: it goes first.
        if (u.clss.size() % 2 != 0) u.clss.pop_back();
        for (size_t i = 0; i + 1 < u.clss.size(); i += 2) {
            if (u.clss[i] != c) continue;
            // A level already at the 32-bit maximum stays there, as raising it would overflow.
            if (u.clss[i + 1] < std::numeric_limits<int32_t>::max()) ++u.clss[i + 1];
            return u.clss[i + 1];
        }
        // A new class goes to the end, so the pairs stay in the order the classes were taken.
        u.clss.push_back(c);
        u.clss.push_back(1);
        return 1;
    }
    // Another level in the only class changes nothing here: clss stays empty and lv, raised by the
    // caller, is already the answer.
    if (c == u.cls) return u.lv;
    // A creature taking its first class level keeps its racial hit dice as levels of its type.
    if (u.cls > cls_u_tp_base && u.lv == race_by_id(u.race).race_hd && u.lv < std::numeric_limits<int32_t>::max())
        ++u.lv;
    // Here lv includes the new level, so the old class keeps lv - 1: class 3 at lv 5 taking class
    // 7 gives {3, 4, 7, 1}. A creature with 4 racial hit dice and lv 4 was raised to 5 above, so
    // it keeps all 4.
    u.clss = {u.cls, u.lv - 1, c, 1};
    return 1;
}

std::vector<int32_t> u_adv_clss(const unit_t& u, int32_t c)
{
    std::vector<int32_t> out;
    // Each pair in adv_cores holds the advancing class first and the advanced class second, as
    // step_adv stores them.
    for (size_t i = 0; i + 1 < u.adv_cores.size(); i += 2)
        if (u.adv_cores[i] == c) out.push_back(u.adv_cores[i + 1]);
    return out;
}

int32_t u_cls_lv_adv(const unit_t& u, int32_t c)
{
    const int32_t L = class_level(u, c);
    // Without a level in c itself the advancing classes add nothing.
    if (L <= 0) return 0;
    int64_t sum = L;
    // The advancing class counts with its full level, not its cls_cl_share: level 5 in c and level
    // 3 in a class advancing it give 8.
    for (size_t i = 0; i + 1 < u.adv_cores.size(); i += 2)
        if (u.adv_cores[i + 1] == c) sum += class_level(u, u.adv_cores[i]);
    return clamp32(sum);
}

int32_t cls_cl_share(int32_t c, int32_t L)
{
    if (L < 1 || c < 1) return 0;
    const cls_t& r = cls_by_id(c);
    // Advancing classes are handled before the caster test, so they share levels without having to
    // pass cls_is_caster.
    if (r.flags & (clsf_adv_any | clsf_adv_arcane | clsf_adv_divine)) {
        // The two halves meet at level 10: level 9 gives 4, 10 gives 5, 11 gives 6 and 12 gives 7.
        if (r.flags & clsf_adv_half) return L <= 10 ? L / 2 : L - 5;
        // The first level of such a class shares nothing: level 1 gives 0 and level 4 gives 3.
        if (r.flags & clsf_adv_lv2) return L - 1;
        return L;
    }
    if (!cls_is_caster(c)) return 0;
    if (r.first_ring_lv >= 2 && L < r.first_ring_lv) return 0;
    // A divisor of 0 or 1 means the full level, which also keeps a zero from being divided by.
    // With a divisor of 2, level 5 gives 2.
    return r.cl_div >= 2 ? L / r.cl_div : L;
}

int32_t unit_t::caster_lv() const
{
    int64_t sum = 0;
    for (const cls_lv_t& p : u_cls_lvs(*this)) sum += cls_cl_share(p.cls, p.lv);
    // This test comes before the modifiers, so a bonus cannot give a caster level to a unit whose
    // classes share none.
    if (sum <= 0) return 0;
    sum += drv[127];
    if (conds.has(fid::pcond_might_cl)) sum += 1;
    sum -= conds.get(52).value;
    return clamp32(sum);
}

bool unit_t::is_caster() const { return u_cls::any_cls_in(*this, clss_spl); }
bool unit_t::has_arcane_cls() const { return u_cls::any_cls_in(*this, clss_arcane); }
bool unit_t::has_divine_cls() const { return u_cls::any_cls_in(*this, clss_divine); }
bool u_has_known_spl_cls(const unit_t& u) { return u_cls::any_cls_in(u, clss_spl_known); }

bool u_has_prep_caster(const unit_t& u)
{
    // Having the class is not enough: below its first ring level a class shares 0 and does not
    // count.
    for (const cls_lv_t& p : u_cls_lvs(u))
        if (int_vec_has(clss_spl_prep, p.cls) && cls_cl_share(p.cls, p.lv) >= 1) return true;
    return false;
}

bool u_can_cast_ring(const unit_t& u, int32_t r, int32_t kind)
{
    // Rings past any table are out of reach (and would overflow the default ring level 2r - 1).
    if (r <= 0 || r > cls_ring_never / 2) return false;
    const std::vector<int32_t>* list = kind == 1 ? &clss_arcane
                                       : kind == 2 ? &clss_divine
                                       : kind == 3 ? &clss_spl
                                       : kind == 0 ? &clss_plain
                                                   : nullptr;
    if (!list) return false;
    // The advanced level is compared, so a class too low for the ring by itself passes when the
    // classes advancing it make up the difference.
    for (int32_t c : *list)
        if (u_cls_lv_adv(u, c) >= cls_ring_lv(r, c)) return true;
    return false;
}

bool cls_first_ring_is(int32_t c, int32_t L) { return cls_by_id(c).first_ring_lv == L; }

int32_t u_fav_cls(const unit_t& u)
{
    const int32_t fav = race_by_id(u.race).fav_cls;
    // Only a race with cls_any goes on to the unit's own classes; there a tie goes to the class
    // listed first.
    if (fav != cls_any) return fav;
    const std::vector<cls_lv_t> pairs = u_cls_lvs(u);
    const cls_lv_t* p = u_cls::top_pair(pairs, false, u_cls::not_adv);
    return p ? p->cls : 0;
}

int32_t u_xcls_xp_pnt(const unit_t& u)
{
    if (hr_no_xcls_xp_pnt || u.clss.empty()) return 0;
    const int32_t fav = u_fav_cls(u);
    std::vector<cls_lv_t> pairs = u_cls_lvs(u);
    // The favoured class, creature types and advanced classes neither lag behind nor set the level
    // that others are measured against.
    std::erase_if(pairs, [fav](const cls_lv_t& p) {
        return p.cls == fav || p.cls > cls_u_tp_base || !u_cls::not_adv(p.cls);
    });
    if (pairs.size() < 2) return 0;
    // At least two pairs are left here, so top_pair cannot return null.
    const cls_lv_t top = *u_cls::top_pair(pairs, false, [](int32_t) { return true; });
    int32_t n = 0;
    // One level behind the top is allowed: remaining levels 6, 5, 3 give 20, and 6, 3, 2 give 40.
    // The 64-bit casts keep the subtraction from overflowing.
    for (const cls_lv_t& p : pairs)
        if (p.cls != top.cls && static_cast<int64_t>(p.lv) < static_cast<int64_t>(top.lv) - 1) ++n;
    return 20 * n;
}
