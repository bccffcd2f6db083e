#include "battle/loop/battle_bind.h"

#include <algorithm>

#include "app/ani.h"
#include "app/hooks.h"
#include "battle/orders/btl_act_ctx.h"
#include "battle/orders/btl_act_run.h"
#include "battle/ai/btl_ai.h"
#include "battle/orders/btl_opportunity_atks.h"
#include "battle/field/btl_aura.h"
#include "battle/field/btl_area.h"
#include "battle/field/btl_field_objects.h"
#include "battle/orders/btl_can_use.h"
#include "battle/loop/btl_deploy.h"
#include "battle/resolve/btl_dmg.h"
#include "battle/loop/btl_flee.h"
#include "battle/orders/btl_follow.h"
#include "battle/resolve/btl_hit.h"
#include "battle/loop/btl_hooks.h"
#include "battle/loop/btl_hp.h"
#include "battle/resolve/btl_itm_eff.h"
#include "battle/loop/btl_loop.h"
#include "battle/orders/btl_maneuvers.h"
#include "battle/field/btl_move.h"
#include "battle/ai/btl_action_preview.h"
#include "battle/field/btl_query.h"
#include "battle/resolve/btl_resolution.h"
#include "battle/resolve/btl_roll_modifiers.h"
#include "battle/resolve/btl_roll.h"
#include "battle/orders/btl_simple.h"
#include "battle/orders/btl_itm_use.h"
#include "battle/orders/btl_special_powers.h"
#include "battle/loop/btl_state.h"
#include "battle/orders/btl_summons.h"
#include "battle/field/btl_targeting.h"
#include "battle/resolve/btl_valid.h"
#include "battle/field/btl_vis.h"
#include "battle/field/btl_walk.h"
#include "gui/box.h"
#include "items/ie.h"
#include "maps/loc_gen.h"
#include "rules/cond.h"
#include "units/party/u_pty_load.h"
#include "units/combat/u_act_props.h"
#include "units/combat/u_atk_info.h"
#include "units/combat/u_atks.h"
#include "units/combat/u_conds.h"
#include "units/stats/u_itm_eff.h"
#include "units/progress/u_lv_choices.h"
#include "units/party/u_pty.h"
#include "units/powers/u_pwr_q.h"
#include "units/powers/u_pwrs.h"
#include "units/stats/u_stat_calc.h"
#include "units/stats/u_stat_q.h"
#include "units/u_hooks.h"
#include "units/progress/u_skls.h"
#include "rules/skl.h"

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
    calc.calc_senses = [](unit_t& u) { btl_u_calc_senses(u); };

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
    cond.btl_move_unit = [](unit_t& u, pt_t to) { u_place_at(u, to); };
    // Entering the own plane changes what the unit sees and what it stands on: the refresh of a move.
    cond.btl_ethereal_enter = [](unit_t& u) { u_after_move(u, false); };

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
    // A gripping creature strikes the unit it holds as an order of its own.
    rnd.do_order = [](unit_t& u, int32_t act, pt_t cell, int32_t flags) {
        btl_run_order(u, btl_order_t{act, 0, cell.x, cell.y, uint32_t(flags)});
    };
    // Frenzy: the unit attacks whatever stands nearest, friend or foe, before its own turn.
    rnd.act_frenzy = [](unit_t& u) {
        ai_forced_atk(u, btl_rel::not_self);
        btl_run_queued(u);
    };
    // The song of calm's check is logged and rolled like every battle skill check.
    u_pwr_q_hooks().skl_check = [](unit_t& u, int32_t grp) {
        return total_roll_log(skl_get(grp).n, u.name_or_unnamed(), u_pwr_grp_best(u, grp));
    };
    // A target candidate is a cell of the battle map, numbered row by row.
    u_pwr_q_hooks().btl_tgt_unit = [](int32_t cand, bool lacks_ethereal) -> unit_t* {
        const base_tmap_t* m = btl_st().map;
        if (m == nullptr || cand < 0 || cand >= m->params.sz.w * m->params.sz.h)
            return nullptr;
        return u_at_cell(pt_t{cand % m->params.sz.w, cand / m->params.sz.w}, lacks_ethereal);
    };
    // The maneuver feats' bonuses to the maneuver's own attack value.
    atk_info_hooks().btl_act6_bns = [](const unit_t& u, int32_t id) { return u_mnv_atk_bns(u, id); };
    rnd.sees = [](const unit_t& src, pt_t cell) { return btl_u_sees(src, cell); };

    // The light-level panel follows every scene switch: shown in the battle scene, hidden elsewhere.
    app_services().vis_light_refresh = [] { bf_light_panel(); };
    app_services().input_break = [] { btl_st().input_break = 1; };

    // Hit points set by the condition rules fall and come back through the round loop.
    cond.change_hp = [](unit_t& u, int32_t hp) { u_change_hp(u, hp, nullptr); };
    // Condition 64 can take a side out of the fight.
    cond.btl_cond64_hook = [running](unit_t&) {
        if (running())
            btl_check_end();
    };
    const auto round = [] { return btl_st().round; };
    cond_hooks().btl_round = round;
    ie_hooks().btl_round = round;
    // Outside a battle nothing is hidden: the party's own sheets and strips show every member.
    unit_hooks().btl_over = [] { return btl_st().map == nullptr || btl_is_over(); };

    // Light and vision, and the reach of condition auras, follow every condition that starts or
    // ends on a unit.
    cond.btl_cond_hook = [](unit_t& u, int32_t id, bool) {
        btl_u_light_cond_changed(u, id);
        eff_refresh_if_aura(u, id);
    };




    act_props_hooks_t& props = act_props_hooks();
    props.wpn_rng = [](const unit_t& u, int32_t act) { return act_reach(u, act); };
    props.chance_pct = [](int32_t def_idx, int32_t value, int32_t def_v) { return hit_chance(def_idx, value, def_v); };
    // The party's checks roll the battle rules' way.
    pty_roll_hooks_t& pty = pty_roll_hooks();
    pty.aid_roll = [](const Str& name, int32_t value, int32_t dc, Str& out) { return aid_chk(name, value, dc, out); };
    pty.skl_roll_main = [](const Str& name, const Str& skl_name, int32_t value, int32_t dc, Str& out,
                           int32_t& margin) {
        const int32_t n = roll_d20_fwd();
        margin = static_cast<int32_t>(std::clamp<int64_t>(int64_t{n} + value - dc, INT32_MIN, INT32_MAX));
        return u_chk_text(name, skl_name, n, value, dc, out);
    };
    pty.atk_roll = [](int32_t atk, int32_t def, Str& out) { return atk_roll_text(atk, def, out); };
    pty.d20_save = [](int32_t value, int32_t dc, Str& out) { return save_roll_text(value, dc, out); };
    pty.btl_u_name = [](const unit_t& u) { return btl_u_name(u); };
    unit_hooks().pct_roll = [](unit_t&, int32_t chance, const Str& label, const Str& within, const Str& beyond) {
        return roll_pct(chance, label, within, beyond);
    };

    loc_gen_hooks().btl_start_cells = [] { return &btl_start_cells; };

    // The action gate and the target values of the validity rules.
    u_stat_q_hooks().u_can_use_act = [](const unit_t& u, int32_t id) { return u_can_use_act(u, id); };
    u_pwrs_hooks().u_can_use_act = [](const unit_t& u, int32_t id) { return u_can_use_act(u, id); };
    atk_info_hooks().act_full_atk_ok = [](const unit_t& u, int32_t id, int32_t flags) {
        return u_full_atk(u, id, static_cast<uint32_t>(flags));
    };
    u_pwr_q_hooks().act_tgt_value = [](const unit_t& u, int32_t act, const unit_t& t) {
        btl_order_t o;
        o.id = act;
        return act_tgt_value(o, u, t);
    };
    cond.cond_def = [](const unit_t& t, int32_t def_idx, int32_t id) {
        cond_app_t p;
        p.id = id;
        return cond_def_value(t, p, def_idx);
    };

    // Damage and healing of every unit go through the battle rules' application; the condition
    // rules' plain amounts and dice become records of their own.
    u_dmg_hooks().apply = [](unit_t& u, const dmg_res_t& r) { btl_apply_dmg(u, r); };
    const auto amount_rec = [](int32_t amount) {
        dmg_res_t r;
        r.amount = amount;
        return r;
    };
    rnd.apply_dmg_by = [](unit_t* src, unit_t& u, const dmg_vec_t& list, int32_t kind) {
        u_apply_dmg_by(src, u, list, kind);
    };
    rnd.apply_dmg_nostat = [amount_rec](unit_t& u, int32_t amount) { u_apply_dmg_nostat(u, amount_rec(amount)); };
    rnd.hp_delta = [amount_rec](unit_t& u, int32_t delta) { u_apply_dmg(u, amount_rec(delta)); };
    cond.dmg_amount = [amount_rec](unit_t* src, unit_t& u, int32_t amount) {
        u_apply_dmg_src(src, u, amount_rec(amount), 2);
    };
    cond.dmg_dice = [](unit_t& u, int32_t n, int32_t sides, uint32_t types) {
        if (n <= 0 || sides <= 0)
            return;
        dmg_term_t t;
        t.count = n;
        t.sides = sides;
        t.types = types;
        u_apply_dmg_by(nullptr, u, dmg_vec_t{t}, 2);
    };
    // A returned missile holds the attack lists to the main hand.
    atk_hooks().btl_forced_atk_slot = [] { return btl_forced_slot; };
    // Auras and effects in progress: the effect queries.
    btl_aura_bind();
    // Summons and companions.
    btl_summons_bind();
}
