// Spell and scaling questions about one unit.
#include "units/powers/u_pwr_scale.h"

#include <algorithm>

#include "base/int_arr.h"
#include "base/num.h"
#include "rules/cls.h"
#include "rules/pwr.h"
#include "rules/pwr_scale.h"
#include "units/progress/u_cls.h"
#include "units/record/u_unit.h"

std::vector<int32_t> u_spl_filter(const unit_t& u, int32_t c, int32_t r)
{
    return spl_filter(u.pwrs.act_list(0), c, r);
}

bool u_knows_spl_of(const unit_t& u, int32_t school, int32_t lv)
{
    for (int32_t id : u.pwrs.list(16, 0)) {
        const Pwr& p = pwr_by_id(id);
        const act_t* a = p.as_act();
        // School and level must match in the same spell; a power that is no action has no school
        // and is passed over.
        if (a && a->school == school && p.lv() == lv)
            return true;
    }
    return false;
}

bool u_knows_top_ring_spl(const unit_t& u, int32_t kind)
{
    // A null list means no filter, so another kind value lets each of the unit's classes through.
    const std::vector<int32_t>* list = kind == 1 ? &clss_arcane : kind == 2 ? &clss_divine : kind == 3 ? &clss_spl : nullptr;
    const std::vector<int32_t> spls = u.pwrs.list(16, 0);
    for (int32_t c : u.cls_ids()) {
        if (list && !int_vec_has(*list, c))
            continue;
        const int32_t top = cls_top_ring(c, u_cls_lv_adv(u, c));
        // A negative top ring means there is nothing to compare for this class, so the next one is
        // tried.
        if (top < 0)
            continue;
        for (int32_t id : spls)
            if (pwr_lv_in_cls(pwr_by_id(id), c) == top)
                return true;
    }
    return false;
}

bool pwr_beyond_unit(const unit_t& u, const Pwr& p)
{
    for (int32_t c : u.cls_ids()) {
        if (!int_vec_has(clss_divine, c))
            continue;
        const int32_t need = pwr_cls_lv_need(p, c);
        // One divine class at the needed level settles it. A unit without divine classes passes
        // the whole loop and counts the power as beyond it.
        if (need != pwr_lv_never && u_cls_lv_adv(u, c) >= need)
            return false;
    }
    return true;
}

bool pwr_cls_only(const unit_t& u, const Pwr& p, int32_t c)
{
    // Class c must be both listed by the power and held by the unit; an entry of 0 in the list
    // rules out exclusivity at once.
    if (!int_vec_has(p.cls_ids, c) || !u.has_cls(c) || int_vec_has(p.cls_ids, 0))
        return false;
    const bool spell = (p.flags & pwf_spl) != 0;
    for (size_t i = 0; i < p.cls_ids.size(); ++i) {
        const int32_t o = p.cls_ids[i];
        if (o == c)
            continue;
        if (spell) {
            if (u_cls_lv_adv(u, o) >= pwr_cls_lv_need(p, o))
                return false;
        } else {
            // cls_lvs runs parallel to cls_ids. Where it is shorter, the missing level reads as
            // pwr_lv_never instead of reading past the end.
            const int32_t need = i < p.cls_lvs.size() ? p.cls_lvs[i] : pwr_lv_never;
            if (class_level(u, o) >= need)
                return false;
        }
    }
    return true;
}

void dmg_term_scale_u(dmg_term_t& t, const Pwr& p, const unit_t& u)
{
    const int32_t lv = (p.flags & pwf_spl) ? u.caster_lv() : u.lv;
    dmg_term_scale(t, p, lv);
    // The unit's bonuses are added after scaling, so they do not grow with the level. The three
    // flag tests are independent and a term can collect several bonuses; the 64-bit sum is clamped
    // once at the end.
    int64_t b = t.bonus;
    if (t.flags & 0xf0)
        b += u.drv[60];
    if (t.flags & 0x1000)
        b += int64_t{u.drv[61]} + u.drv[63];
    if (t.flags & 0x2000)
        b += u.drv[62];
    t.bonus = clamp32(b);
}

void dmg_terms_scale_u(dmg_vec_t& list, const Pwr& p, const unit_t& u)
{
    // Terms with a negative count are left exactly as they are.
    for (dmg_term_t& t : list)
        if (t.count >= 0)
            dmg_term_scale_u(t, p, u);
}

dice_plus_t dice_scale_u(const unit_t& u, const dice_plus_t& d, int32_t pwr)
{
    // Wraps the dice in a temporary term so they follow the same scaling and bonus rules as
    // damage; just count, sides and bonus are handed back.
    dmg_term_t t;
    t.count = d.count;
    t.sides = d.sides;
    t.bonus = d.bonus;
    dmg_term_scale_u(t, pwr_by_id(pwr), u);
    return {t.count, t.sides, t.bonus};
}
