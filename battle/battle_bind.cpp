/*
 * Fills the callback slots of the stat, condition, power, item and map modules with battle
 * functions, which is how those modules reach the battle state. battle_bind does all the wiring in
 * one pass. Its lambdas capture nothing and look the state up when called, so the slots can be
 * filled before a battle exists.
 */
#include "battle/battle_bind.h"

#include "battle/btl_can_use.h"
#include "battle/btl_deploy.h"
#include "battle/btl_query.h"
#include "battle/btl_state.h"
#include "battle/btl_move.h"
#include "battle/btl_valid.h"
#include "items/ie.h"
#include "maps/loc_gen.h"
#include "units/u_atk_info.h"
#include "units/u_conds.h"
#include "units/u_pwr_q.h"
#include "units/u_pwrs.h"
#include "units/u_stat_q.h"
#include "units/u_stat_calc.h"

void battle_bind()
{
    // Each assignment sets a single member, so slots filled elsewhere, such as has_eff from
    // btl_aura_bind, keep their functions.
    u_calc_hooks_t& calc = u_calc_hooks();
    // Only a battle that exists can be running: the state's result is 0 outside one too.
    const auto running = [] { return btl_st().map != nullptr && btl_no_result(); };
    calc.btl_no_result = running;
    ie_hooks().btl_no_result = running;
    calc.adj_allies = [](const unit_t& u, int32_t pwr) { return u_adj_allies_with(u, pwr); };
    calc.btl_units_find = [](const unit_t& u, uint32_t filter, int32_t max) {
        return btl_units_find(u, filter, nullptr, 0, max);
    };

    u_cond_hooks_t& cond = u_cond_hooks();
    cond.btl_units = [] { return btl_st().units; };
    // The unit is left out of its own test, otherwise the cell it stands on would always count as
    // taken.
    cond.btl_cell_free = [](const unit_t& u) { return pt_standable_for(u.pos, u); };
    cond.btl_free_cell_near = [](const unit_t& u, pt_t& out) {
        const pt_t p = bf_free_cell_near(u.pos);
        // Free cells lie inside the map, so a negative x can only be the {-1, -1} answer; out is
        // left untouched then.
        if (p.x < 0)
            return false;
        out = p;
        return true;
    };

    u_cond_rnd_hooks_t& rnd = u_cond_rnd_hooks();
    rnd.units_within = [](const unit_t& u, int32_t dist) { return btl_units_within(u, dist, btl_rel::not_self); };
    rnd.cell_dist = [](const unit_t& a, const unit_t& b) { return cheb_dist(a.pos, b.pos); };

    loc_gen_hooks().btl_start_cells = [] { return &btl_start_cells; };

    // The action gate and the target values of the validity rules.
    u_stat_q_hooks().u_can_use_act = [](const unit_t& u, int32_t id) { return u_can_use_act(u, id); };
    u_pwrs_hooks().u_can_use_act = [](const unit_t& u, int32_t id) { return u_can_use_act(u, id); };
    atk_info_hooks().act_full_atk_ok = [](const unit_t& u, int32_t id, int32_t flags) {
        return u_full_atk(u, id, static_cast<uint32_t>(flags));
    };
    u_pwr_q_hooks().act_tgt_value = [](const unit_t& u, int32_t act, const unit_t& t) {
        // The rule takes a whole order, so one is built with the id alone and its other fields at
        // their defaults.
        btl_order_t o;
        o.id = act;
        return act_tgt_value(o, u, t);
    };
    cond.cond_def = [](const unit_t& t, int32_t def_idx, int32_t id) {
        cond_app_t p;
        p.id = id;
        return cond_def_value(t, p, def_idx);
    };
}
