#include "battle/loop/btl_hp.h"

#include <algorithm>

#include "base/rnd.h"
#include "battle/field/btl_aura.h"
#include "battle/field/btl_walk.h"
#include "battle/loop/btl_hooks.h"
#include "battle/loop/btl_loop.h"
#include "battle/field/btl_query.h"
#include "battle/loop/btl_state.h"
#include "gui/log.h"
#include "items/arena/arn_state.h"
#include "rules/cond.h"
#include "rules/fixed_ids.h"
#include "units/combat/u_conds.h"
#include "units/combat/u_dmg.h"
#include "units/stats/u_stat_q.h"

namespace btl_hp {

// Monster rank of minions, which never come back.
constexpr int32_t rank_minion = 4;
// Constitution's ability index.
constexpr int32_t abi_con = 2;

// Count up a run counter, held at the int32 limit (an edited run file may hold any count).
void count_up(int32_t& v)
{
    if (v < INT32_MAX)
        ++v;
}

// In battle: a battle exists, so the fall and revive steps apply.
bool in_battle()
{
    return btl_st().map != nullptr;
}

// May return: a fallen unit that goes on the fallen list (not summoned, not a minion).
bool may_return(const unit_t& u)
{
    return u.btl.sum.summoner == nullptr && u.rank != rank_minion;
}

// Insert after: the unit put right after the anchor (at the end without one).
void insert_after(std::vector<unit_t*>& v, unit_t& u, const unit_t* anchor)
{
    std::erase(v, &u);
    auto it = std::find(v.begin(), v.end(), anchor);
    v.insert(it == v.end() ? v.end() : it + 1, &u);
}

// Side stands: one unit has hit points and is not out of the fight.
bool side_stands(const std::vector<unit_t*>& side)
{
    return std::any_of(side.begin(), side.end(),
                       [](const unit_t* u) { return u->hp >= 1 && !u->conds.has(fid::cond_out); });
}

// Companion backlash: the summoner of a fallen elemental companion is hurt and weakened.
void backlash(unit_t& u)
{
    unit_t* s = u.btl.sum.summoner;
    if (u.btl.sum.pwr != fid::pwr_cf_elem_rank || s == nullptr || s->hp <= 0)
        return;
    log_buf() += btl_u_name(*s);
    log_buf() += u": ";
    u_dmg_value(*s, 2 * u.lv, 0);
    if (s->hp <= 0)
        return;
    const int32_t dc = u_abi_dc(*s, abi_con, 10);
    for (int32_t id : conds_abi_dmg) {
        cond_app_t a;
        a.set_dur(id, s, dc, 0, 8, 1 + static_cast<int32_t>(rnd_below(4)));
        a.apply(*s);
    }
}

}  // namespace btl_hp

int32_t u_change_hp(unit_t& u, int32_t hp, unit_t* src)
{
    const int32_t before = u.hp;
    const int32_t mhp = std::max(u.drv[drv_max_hp], 0);
    u.hp = std::clamp(hp, 0, mhp);
    if (!btl_hp::in_battle())
        return mhp;
    // Setting a fallen unit to 0 again brings nobody back.
    if (before <= 0 && u.hp > 0)
        btl_u_revived(u, src);
    else if (before > 0 && u.hp <= 0)
        btl_u_fell(u);
    return mhp;
}

void u_dmg_value(unit_t& u, int32_t amount, uint32_t mask)
{
    dmg_res_t r;
    r.amount = amount;
    r.types = static_cast<int32_t>(mask);
    u_apply_dmg(u, r);
}

int32_t no_pc_died = 0;

void btl_u_fell(unit_t& u)
{
    btl_state_t& st = btl_st();
    const btl_hooks_t& h = btl_hooks();
    const bool pc = u.kind == 2;
    const bool enemy = u_vec_has(st.side_b, &u);
    if (pc) {
        st.all_alive = 0;
        no_pc_died = 0;
        btl_hp::count_up(arn_state().run.total_pc_deads);
    }
    if (enemy)
        btl_hp::count_up(arn_state().run.total_kills);
    if (!btl_no_result())
        return;
    if (btl_time_stop_u == &u)
        btl_time_stop_u = nullptr;
    btl_check_end();
    if (st.cur_u == &u)
        btl_next_unit();
    std::erase(st.units, &u);
    if (btl_hp::may_return(u) && !u_vec_has(st.fallen, &u))
        st.fallen.push_back(&u);
    if (u.pwrs.has(fid::pwr_fall_effect))
        turn_eff_fall(u);
    u_after_move(u, false);
    if (h.add_unit_ani)
        h.add_unit_ani(u);
    if (h.rebuild_units)
        h.rebuild_units();
    btl_hp::backlash(u);
}

void btl_u_revived(unit_t& u, unit_t* by)
{
    btl_state_t& st = btl_st();
    const btl_hooks_t& h = btl_hooks();
    std::erase(st.fallen, &u);
    btl_hp::insert_after(st.units, u, by);
    btl_hp::insert_after(st.init_order, u, by);
    u_after_move(u, true);
    if (h.rebuild_units)
        h.rebuild_units();
}

void btl_check_end()
{
    btl_state_t& st = btl_st();
    if (!btl_hp::side_stands(st.side_a))
        st.result = btl_res::lost;
    else if (!btl_hp::side_stands(st.side_b))
        st.result = btl_res::won;
}
