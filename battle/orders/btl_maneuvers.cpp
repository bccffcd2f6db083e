#include "battle/orders/btl_maneuvers.h"

#include <algorithm>

#include "base/text_rec.h"
#include "battle/field/btl_move.h"
#include "battle/field/btl_query.h"
#include "battle/resolve/btl_roll.h"
#include "battle/loop/btl_state.h"
#include "battle/field/btl_walk.h"
#include "gui/log.h"
#include "items/itm.h"
#include "rules/fixed_ids.h"
#include "rules/pwr.h"
#include "units/record/u_unit.h"

namespace btl_mnv_impl {

// Has: the unit knows the power.
bool has(const unit_t& u, int32_t pwr)
{
    return u.pwrs.has(pwr);
}

// Trip weapon: a hand holds a weapon flagged as a trip weapon.
bool trip_wpn(const unit_t& u)
{
    return u.eqpts.hands_have_wpn(wf_trip, 0);
}

// Power 1591's value, when the unit has it.
int32_t v1591(const unit_t& u)
{
    return has(u, fid::pwr_mnv_95_v) ? pwr_by_id(fid::pwr_mnv_95_v).v : 0;
}

// Two for each power held.
int32_t two_each(const unit_t& u, int32_t p1, int32_t p2)
{
    return (has(u, p1) ? 2 : 0) + (has(u, p2) ? 2 : 0);
}

// Sign of a difference: -1, 0 or 1.
int32_t sgn(int32_t v)
{
    return (v > 0) - (v < 0);
}

// One step beyond: the cell one step from "to" away from "from".
pt_t beyond(pt_t from, pt_t to)
{
    return {to.x + sgn(to.x - from.x), to.y + sgn(to.y - from.y)};
}

// On map: the cell lies on the battle map.
bool on_map(pt_t p)
{
    return btl_st().map != nullptr && btl_st().map->contains(p);
}

// May step: the unit's walking classes let it step from its cell into the next one; the search
// grid is prepared for the unit, so a push that follows steps on the same grid.
bool may_step(const unit_t& u, pt_t to)
{
    bf_set_move_costs(u, mv_mode::walk_cls | mv_mode::plain);
    return pass_step_ok(u.pos, to);
}

// Blocked: the move could not be made.
void blocked()
{
    Str s = get_text(u"blocked").n;
    s += u". ";
    log_add(s);
}

}  // namespace btl_mnv_impl

bool is_mnv(int32_t id)
{
    return std::find(mnv_ids.begin(), mnv_ids.end(), id) != mnv_ids.end();
}

int32_t u_mnv_atk_bns(const unit_t& u, int32_t mnv)
{
    using namespace btl_mnv_impl;
    switch (mnv) {
    case fid::pwr_mnv_trip:
        return two_each(u, fid::pwr_mnv_trip_imp, fid::pwr_mnv_trip_gr) + (trip_wpn(u) ? 2 : 0);
    case fid::pwr_mnv_95:
        // The greater feat of 95 is power 98, not 96.
        return two_each(u, fid::pwr_mnv_95_imp, fid::pwr_tr_crushing_hold) + v1591(u);
    case fid::pwr_mnv_99:
        return two_each(u, fid::pwr_mnv_99_imp, fid::pwr_mnv_99_gr);
    case fid::pwr_mnv_102:
        return two_each(u, fid::pwr_mnv_102_imp, fid::pwr_mnv_102_gr);
    case fid::pwr_mnv_105:
        return two_each(u, fid::pwr_mnv_105_imp, fid::pwr_mnv_105_gr);
    default:
        return 0;
    }
}

int32_t u_mnv_def_bns(int32_t mnv, const unit_t& u)
{
    using namespace btl_mnv_impl;
    int32_t v = 0;
    switch (mnv) {
    case fid::pwr_mnv_trip:
        v = has(u, fid::pwr_mnv_trip_imp) ? 2 : 0;
        break;
    case fid::pwr_mnv_95:
        v = (has(u, fid::pwr_mnv_95_imp) ? 2 : 0) + v1591(u);
        break;
    case fid::pwr_mnv_99:
        v = has(u, fid::pwr_mnv_99_imp) ? 2 : 0;
        break;
    case fid::pwr_mnv_102:
        v = has(u, fid::pwr_mnv_102_imp) ? 2 : 0;
        break;
    case fid::pwr_mnv_105:
        v = has(u, fid::pwr_mnv_105_imp) ? 2 : 0;
        break;
    default:
        break;
    }
    const bool stonekin_mnv = mnv == fid::pwr_mnv_trip || mnv == fid::pwr_mnv_99 || mnv == fid::pwr_mnv_102;
    if (u.race == fid::race_race_stonekin && stonekin_mnv)
        v += 4;
    return v;
}

bool u_mnv_improved(const unit_t& u, int32_t mnv)
{
    using namespace btl_mnv_impl;
    switch (mnv) {
    case fid::pwr_mnv_trip:
        return has(u, fid::pwr_mnv_trip_imp) || trip_wpn(u);
    case fid::pwr_mnv_95:
        return has(u, fid::pwr_mnv_95_imp);
    case fid::pwr_mnv_99:
        return has(u, fid::pwr_mnv_99_imp_2) || has(u, fid::pwr_mnv_99_imp);
    case fid::pwr_mnv_102:
        return has(u, fid::pwr_mnv_102_imp);
    case fid::pwr_mnv_105:
        return has(u, fid::pwr_mnv_105_imp);
    default:
        return false;
    }
}

bool u_mnv_provokes(const unit_t& u, int32_t mnv)
{
    // The one improved rule decides; power 2466 counts only for 99, where it is part of it.
    return is_mnv(mnv) && !u_mnv_improved(u, mnv);
}

bool u_mnv_greater(int32_t mnv, const unit_t& u, bool knocked)
{
    using namespace btl_mnv_impl;
    switch (mnv) {
    case fid::pwr_mnv_trip:
        return has(u, fid::pwr_mnv_trip_gr);
    case fid::pwr_mnv_99:
        return has(u, fid::pwr_mnv_99_gr);
    case fid::pwr_mnv_102:
        return has(u, fid::pwr_mnv_102_gr);
    case fid::pwr_mnv_105:
        return knocked && has(u, fid::pwr_mnv_105_gr);
    default:
        return false;
    }
}

int32_t u_prone_resist(const unit_t& u, const cond_app_t& app)
{
    if (u.race != fid::race_race_stonekin || app.id != fid::cond_prone || app.src == nullptr)
        return 0;
    return app.src->eqpts.itm_at(0).id == fid::itm_tpl_n_bite_trip ? 4 : 0;
}

bool mnv_move(int32_t mnv, int32_t rf, unit_t& a, unit_t& t, bool* knocked)
{
    using namespace btl_mnv_impl;
    if (knocked != nullptr)
        *knocked = false;
    switch (mnv) {
    case fid::pwr_mnv_99: {
        const pt_t to = beyond(a.pos, t.pos);
        if (on_map(to) && pt_standable_for(to, t) && may_step(t, to))
            u_push_line(t, to);
        else
            blocked();
        return true;
    }
    case fid::pwr_mnv_102: {
        const pt_t back = beyond(t.pos, a.pos);
        const pt_t from = a.pos;
        if (!on_map(back) || !pt_standable_for(back, a) || !may_step(a, back) || !may_step(t, from)) {
            blocked();
            return true;
        }
        may_step(a, back);
        u_push_line(a, back);
        if (a.pos == back && may_step(t, from))
            u_push_line(t, from);
        return true;
    }
    case fid::pwr_mnv_105: {
        const pt_t to = beyond(a.pos, t.pos);
        if (!on_map(to) || !pt_standable_for(to, a)) {
            blocked();
            return true;
        }
        u_place_at(a, to);
        if ((rf & rr_by5) != 0 && u_is_hostile_to(a, t)) {
            cond_app_t prone;
            prone.set(fid::cond_prone, &a, 0, 8, 0);
            prone.apply(t);
            if (knocked != nullptr)
                *knocked = t.conds.has(fid::cond_prone);
        }
        return true;
    }
    default:
        return false;
    }
}

bool mnv_spec_outcome(int32_t id, int32_t rf, unit_t& a, unit_t& t, bool* knocked)
{
    return mnv_move(id, rf, a, t, knocked);
}
