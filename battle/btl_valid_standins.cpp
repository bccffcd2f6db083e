// Plain versions of the targeting services that the validity rules call; the targeting rules
// replace this file.
#include "battle/btl_valid_standins.h"

#include "rules/fixed_ids.h"
#include "rules/pwr.h"
#include "units/unit.h"

int32_t act_cost(const unit_t& u, const act_t& r)
{
    // Ending the turn is priced at the unit's whole current act_lv, not at the power's own cost.
    if (r.id == fid::pwr_ord_end_turn)
        return u.btl.act_lv;
    return r.cost;
}

bool u_pay_act(unit_t& u, int32_t id, uint32_t flags)
{
    const act_t* r = pwr_by_id(id).as_act();
    if (!r)
        return false;
    int32_t cost = act_cost(u, *r);
    // An attack of cost 3 is raised to 4 when act_lv is exactly 4, so no single point is left
    // over.
    if (cost == 3 && (r->atk == 1 || r->atk == 2) && u.btl.act_lv == 4)
        cost = 4;
    // Tested last, so it overrides the raise above: 4 becomes 1.
    if (flags & 0x40000u)
        cost = 1;
    const bool ok = u.spend_act(cost, false);
    if (ok && id == fid::pwr_ord_move)
        u.btl.turn_flags |= 0x1;
    return ok;
}

bool ignores_cover(const unit_t& u, const act_t& r, int32_t value)
{
    if (r.id == fid::pwr_act_bow_1202 || r.id == fid::pwr_act_bow_1203)
        return true;
    // The weaker power stops at 50: a value of 49 is ignored, 50 is not.
    if (r.atk == 2 || (r.pre_vs == 8 && r.rng > 1))
        return u.pwrs.has(fid::pwr_ignore_conc) || (u.pwrs.has(fid::pwr_ignore_conc_50) && value < 50);
    return false;
}
