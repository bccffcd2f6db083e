// Values of a unit's powers: count values, values by level, targets and caster level.
#include "units/u_pwr_q.h"

#include <cstdint>

#include "base/num.h"
#include "rules/hr.h"
#include "rules/pwr.h"
#include "units/u_cls.h"
#include "units/unit.h"

u_pwr_q_hooks_t& u_pwr_q_hooks()
{
    static u_pwr_q_hooks_t hooks;
    return hooks;
}

int32_t u_pwr_cnt_val(const unit_t& u, int32_t id)
{
    const int32_t n = u.pwrs.count(id);
    if (n == 0)
        return 0;
    return clamp32(int64_t{n} * pwr_by_id(id).v);
}

int32_t u_pwr_v_by_lv(const unit_t& u, const Pwr& p)
{
    if (p.flags & 0x8000000) {
        if (p.id == 348 && hr_bbn_dr)
            return class_level(u, 5);
        return u_pwr_cnt_val(u, p.id);
    }
    // 64-bit: a huge v in the data must not overflow the product or the negation.
    const int64_t v = p.v;
    if (v > 1)
        return clamp32(v * u.lv);
    if (v < 0)
        return clamp32(int64_t{u.lv} / -v);
    return 0;
}

int32_t u_cmp_pwr1566(const unit_t& u, int32_t eff)
{
    const auto& h = u_pwr_q_hooks();
    const unit_t* src = h.eff_src ? h.eff_src(u, eff) : nullptr;
    return src ? u_pwr_cnt_val(*src, 1566) : 0;
}
