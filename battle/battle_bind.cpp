#include "battle/battle_bind.h"

#include "battle/btl_deploy.h"
#include "battle/btl_query.h"
#include "battle/btl_roll.h"
#include "battle/btl_state.h"
#include "battle/btl_move.h"
#include "battle/btl_tgt.h"
#include "items/ie.h"
#include "maps/loc_gen.h"
#include "units/u_act_props.h"
#include "units/u_conds.h"
#include "units/u_stat_calc.h"
#include "units/unit_hooks.h"

void battle_bind()
{
    u_calc_hooks_t& calc = u_calc_hooks();
    // Only a battle that exists can be running: the state's result is 0 outside one too.
    const auto running = [] { return btl_st().map != nullptr && btl_no_result(); };
    calc.btl_no_result = running;
    ie_hooks().btl_no_result = running;
    calc.adj_allies = [](const unit_t& u, int32_t pwr) { return u_adj_allies_with(u, pwr); };
    calc.upd_atk_left = [](unit_t& u) { u_cache_reaches(u); };
    calc.btl_units_find = [](const unit_t& u, uint32_t filter, int32_t max) {
        return btl_units_find(u, filter, nullptr, 0, max);
    };

    u_cond_hooks_t& cond = u_cond_hooks();
    cond.btl_units = [] { return btl_st().units; };
    cond.btl_cell_free = [](const unit_t& u) { return pt_standable_for(u.pos, u); };
    cond.btl_free_cell_near = [](const unit_t& u, pt_t& out) {
        const pt_t p = bf_free_cell_near(u.pos);
        if (p.x < 0)
            return false;
        out = p;
        return true;
    };

    u_cond_rnd_hooks_t& rnd = u_cond_rnd_hooks();
    rnd.units_within = [](const unit_t& u, int32_t dist) { return btl_units_within(u, dist, btl_rel::not_self); };
    // The caller has logged the label already.
    rnd.d20_chk = [](unit_t&, int32_t value, int32_t dc, const Str&) {
        int32_t n = 0;
        return roll_d20_chk(value, dc, n, 0, 0);
    };
    rnd.save_throw = [](unit_t& u, int32_t def_idx, int32_t dc, const Str& label) {
        return u_save_throw(u, def_idx, dc, label);
    };
    rnd.cell_dist = [](const unit_t& a, const unit_t& b) { return cheb_dist(a.pos, b.pos); };

    act_props_hooks_t& props = act_props_hooks();
    props.wpn_rng = [](const unit_t& u, int32_t act) { return act_reach(u, act); };
    props.chance_pct = [](int32_t def_idx, int32_t value, int32_t def_v) { return hit_chance(def_idx, value, def_v); };
    // The party's checks roll the battle rules' way.
    pty_roll_hooks_t& pty = pty_roll_hooks();
    pty.aid_roll = [](const Str& name, int32_t value, int32_t dc, Str& out) { return aid_chk(name, value, dc, out); };
    pty.skl_roll_main = [](const Str& name, const Str& skl_name, int32_t value, int32_t dc, Str& out) {
        return u_chk_rnd(name, skl_name, value, dc, out);
    };
    unit_hooks().pct_roll = [](unit_t&, int32_t chance, const Str& label, const Str& within, const Str& beyond) {
        return roll_pct(chance, label, within, beyond);
    };

    loc_gen_hooks().btl_start_cells = [] { return &btl_start_cells; };
}
