// Statistic queries of a unit shared by the condition, attack and battle rules.
#include "units/u_stat_q.h"

#include <algorithm>

#include "rules/hr.h"
#include "rules/rconst.h"
#include "units/unit.h"

namespace u_stat_q {

// Best ability: the index of the highest modifier, the first on ties.
int32_t best_abi(const unit_t& u)
{
    int32_t best = 0;
    for (int32_t i = 1; i < 6; ++i)
        if (u.abi_mod(i) > u.abi_mod(best))
            best = i;
    return best;
}

// Levels per step: twice a rule constant, with its default where the scripts leave it unset.
int32_t lv_steps(const unit_t& u, int32_t rule, int32_t dflt)
{
    const int32_t per = 2 * (rule > 0 ? rule : dflt);
    return u.lv / per;
}

}  // namespace u_stat_q

int32_t u_low_abi_adj(const unit_t& u, int32_t abi, bool flag)
{
    if (abi < 0 || abi > 5)
        abi = 0;
    int32_t n = u_stat_q::lv_steps(u, rc::abi_lvs, 4);
    if (n < 1)
        return 0;
    const int32_t best = u_stat_q::best_abi(u);
    const int32_t e = u.abi_mod(abi);
    const int32_t f = u.abi_mod(best);
    bool con_cut = false;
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
        if (!con_cut)
            n = std::max(n - 5, 0);
    }
    return n;
}

int32_t u_abi_dc(const unit_t& u, int32_t abi, int32_t base)
{
    int32_t v = base + u.abi_mod(abi) + u.lv / 2;
    const int32_t i = abi < 0 || abi > 5 ? 0 : abi;
    if (hr_low_abi != 0 && i != u_stat_q::best_abi(u))
        v += u_low_abi_adj(u, i, false);
    return v;
}

int32_t u_fix_dmg_mult(const unit_t* u)
{
    if (u == nullptr || hr_fix_dmg_10 == 0)
        return 1;
    return 1 + u->lv / 10;
}
