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
    btl_q_hooks().seen_by_side = [](pt_t cell, const unit_t& u) { return btl_seen_by_side(cell, u.btl.side); };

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
        const int32_t best = u_skl_grp_best(u, grp, nullptr, false);
        return total_roll_log(skl_get(grp).n, u.name_or_unnamed(), best == skl_grp_none ? 0 : best);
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

    // The round loop's calls into the areas, the battlefield objects, the light and the grids.
    btl_hooks_t& loop = btl_hooks();
    loop.area_turn_tick = [](unit_t& u) { area_turn_tick(&u); };
    loop.bfo_round_tick = [] { bfo_round_tick(); };
    // The runner sets the level before the set-up; the set-up builds the grids for it.
    loop.light_init = [] { btl_light_start(btl_lit().lvl); };
    loop.light_free = [] { btl_light_end(); };
    loop.lit_lvl = [] { return btl_lit().lvl; };
    loop.seen_by_player = [](pt_t cell) { return btl_seen_by_player(cell); };
    loop.pass_grid = [](bool build) {
        if (build)
            bf_build_pass_grid();
        else
            bf_free_pass_grid();
    };

    // The movement's calls into the light and the lasting areas.
    btl_move_hooks_t& mv = btl_move_hooks();
    mv.light_refresh = [](unit_t& u) { btl_u_light_refresh(u); };
    mv.area_enter = [](unit_t& u) { area_enter(u); };
    mv.areas = [] {
        std::vector<bf_mv_area_t> out;
        for (const auto& a : areas())
            out.push_back({a->id, a->pwr, a->cells});
        return out;
    };
    mv.area_immune = [](const unit_t& u, int32_t id) {
        const eff_area_t* a = area_by_id(id);
        return a != nullptr && u_area_immune(u, *a);
    };
    mv.explored_by_side = [](pt_t cell, int32_t side) { return btl_explored_by_side(cell, side); };
    // A trial move pays what the move order to the cell would cost.
    mv.trial_cost = [](unit_t& u, pt_t to) {
        const btl_order_t o = btl_move_order(u, to, 0);
        u_pay_act(u, o.id, o.flags);
    };

    // Targeting reads the movement's node grids, fog mode and trial moves, and the light's grids.
    btl_tgt_hooks_t& tg = btl_tgt_hooks();
    tg.fog_on = [] { return bf_fog_on() != 0; };
    tg.explored = [](const unit_t& u, pt_t cell) { return btl_explored_by_side(cell, u.btl.side); };
    tg.can_shift_to = [](const unit_t& u, pt_t cell) { return u_can_shift_to(u, cell); };
    tg.trial_move = [](unit_t& u, pt_t cell) { u_trial_move(u, cell); };
    tg.trial_undo = [](unit_t& u) { u_trial_undo(u); };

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
    // The loop, the movement and the targeting ask the same gate.
    const auto can_use = [](const unit_t& u, int32_t id) { return u_can_use_act(u, id); };
    btl_hooks().u_can_use_act = can_use;
    btl_move_hooks().can_use_act = can_use;
    btl_tgt_hooks().can_use_act = can_use;

    // Every order of the battle runs through the one entry.
    btl_hooks().btl_run_order = [](unit_t& u, const btl_order_t& o) { return btl_run_order(u, o); };
    valid_hooks_t& va = valid_hooks();
    va.light_miss = [](const unit_t& viewer, pt_t cell) {
        const lit_u_t* lu = btl_lit_u(viewer);
        return lu != nullptr ? bf_light_miss_chance(btl_lit(), cell, *lu) : 0;
    };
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

    // A flight asks and tells through the standard boxes.
    flee_hooks_t& fl = flee_hooks();
    fl.confirm = [](const Str& text, const Str& caption) { return z_cfm_box(text, caption, 0); };
    fl.msg = [](const Str& text, const Str& caption) {
        z_msg2_box(text, caption, 512, box_auto_size, box_auto_size, nullptr, nullptr);
    };
    fl.notice = [](const Str& text, uint32_t colour) { ani_notify_text(text, colour, 19, 0); };
    // The simple orders run through their own small context.
    act_hooks().simple_act = [](unit_t& u, const btl_order_t& o) { return do_simple_act(u, o); };
    // Follow-ups after an order, attacks of opportunity and concentration; a returned missile
    // holds the attack lists to the main hand.
    act_hooks().follow_ups = [](do_act_t& c) { return act_follow_ups(c); };
    btl_q_hooks().can_aoo = [](const unit_t& u) { return u_can_aoo(u); };
    va.act_aoo_list = [](unit_t& u, const btl_order_t& o) { return act_aoo_list(u, o); };
    va.aoo_resolve = [](unit_t& u, const std::vector<unit_t*>& aoo, int32_t mode) {
        aoo_resolve(aoo, u, static_cast<uint32_t>(mode));
    };
    va.u_cast_def = [](unit_t& u, const btl_order_t& o, const std::vector<unit_t*>& aoo) {
        return u_cast_def(u, o.id, aoo);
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
    // The situational modifiers of every attack against one unit.
    act_hooks().roll_mods = [](act_ctx_t& c, atk_info_t& r, unit_t& u, int32_t& value) { roll_mods(c, r, u, value); };
    // The resolution of a unit outcome and of the other outcomes; a returned missile's slot.
    act_hooks().apply_unit = [](do_act_t& c, atk_info_t& r, const act_outcome_t& o) { act_apply_unit(c, r, o); };
    act_hooks().apply_other = [](do_act_t& c, atk_info_t& r, const act_outcome_t& o) { act_apply_other(c, r, o); };
    // Shared spells and battle fury give their conditions by the hit rules.
    follow_hooks().give_conds = [](do_act_t& c, atk_info_t& r, const roll_res_t& rr, unit_t& t) {
        act_give_conds(c, r, rr, t);
    };
    atk_hooks().btl_forced_atk_slot = [] { return btl_forced_slot; };

    // Maneuver defences and the preview of orders.
    va.u_mnv_def_bns = [](const unit_t& u, int32_t mnv) { return u_mnv_def_bns(mnv, u); };
    va.u_prone_resist = [](const unit_t& u, const cond_app_t& app) { return u_prone_resist(u, app); };
    // The preview only reads the unit; the context type wants it writable.
    btl_tgt_hooks().stat_markers = [](const unit_t& u, const btl_order_t& o) {
        std::vector<stat_marker_t> out;
        stat_markers(const_cast<unit_t&>(u), o, out);
        return out;
    };
    btl_tgt_hooks().stat_preview = [](const unit_t& u, const btl_order_t& o, std::vector<stat_marker_t>& m,
                                      Str& t) { stat_preview(const_cast<unit_t&>(u), o, m, t); };
    // The resolution runs the special outcome of a power by id on a struck unit; the maneuver
    // moves come first. The maneuver rules answer for the greater feats (the
    // resolution itself checks a pass that knocked down).
    res_hooks().special_outcome = [](do_act_t& c, atk_info_t&, unit_t& t, const roll_res_t& res) {
        act_special_outcome(c, res.flags, *c.actor, act_outcome_t{ok_unit, t.pos, 0, &t, nullptr});
    };
    spec_hooks().mnv_outcome = [](do_act_t& c, int32_t flag, unit_t& a, const act_outcome_t& o) {
        return o.unit != nullptr && mnv_spec_outcome(c.order.id, flag, a, *o.unit);
    };
    res_hooks().mnv_greater = [](const unit_t& a, int32_t act) { return u_mnv_greater(act, a, true); };
    // The preview reads the number-only modifiers and damage multipliers of the roll rules.
    prev_hooks_t& pv = prev_hooks();
    pv.roll_mod_sum = [](const unit_t& a, const unit_t& t, const btl_order_t& o, const act_t& act, int32_t& sum,
                         int32_t& miss) { act_roll_mod_sum(a, t, o, act, sum, miss); };
    pv.dmg_mult_pwr = [](const unit_t& u, int32_t act) { return u_dmg_mult_pwr(act, u); };

    // Powers by id: their target values; lasting areas acting, and items used in battle.
    va.spec_knows = [](int32_t id) { return spec_unit_knows(id); };
    va.spec_value = [](const btl_order_t& o, const unit_t& a, const unit_t& t) {
        int32_t v = TGT_NONE;
        spec_unit_value(o.id, a, t, v);
        return v;
    };
    btl_area_hooks().do_eff = [](eff_area_t& a, const std::vector<pt_t>& cells) { area_act(a, cells); };
    act_hooks().item_recs = [](std::vector<atk_info_t>& recs, const unit_t& u, const btl_order_t& o) {
        if (const itm2_t* it = order_itm(u, o))
            itm_atk_infos(recs, *it);
    };
    simple_hooks().use_item_in_btl = [](unit_t& u, const btl_order_t& o) { use_item_in_btl(u, o); };
    // The party's members drink from the party bag, where item orders find their potions; nobody
    // else carries one.
    valid_hooks().bag_has_power_itm = [](const unit_t& u) {
        const std::vector<unit_t*>& m = plyr_pty().members;
        return std::find(m.begin(), m.end(), &u) != m.end() && bag_has_power_itm();
    };
    // Auras and effects in progress: the grapple and spell ends and the effect queries.
    btl_aura_bind();
    // The battle AI plans the turns the player does not command; the walk stops it on sight.
    btl_hooks().ai_take_turn = [](unit_t& u) { ai_take_turn(u); };
    btl_move_hooks().hostile_in_view = [](const unit_t& u) { return ai_hostile_in_view(u); };
    follow_hooks().ai_lv = [](const unit_t& u) { return ai_level(u); };
    // The planner scores each action by the quick scorer, and the scorer reads the planner's
    // scratch flags.
    ai_hooks().act_score = [](unit_t& u, btl_order_t& o, const act_t& a, int32_t kind) {
        return double(act_score(u, o, a, kind));
    };
    prev_hooks().ai_flags = [](const unit_t&) { return int32_t(ai_scratch().flags); };
    // Summons and companions.
    btl_summons_bind();
    follow_hooks().companions = [](const unit_t& u) { return u_summons_of(u, 2); };
    // The special powers call creatures onto a cell and raise the fallen through the summoning rules.
    spec_hooks().summon_at = [](unit_t& a, int32_t pwr, pt_t cell) { summon_at(a, btl_order_t{pwr, 0, cell.x, cell.y, 0}); };
    spec_hooks().animate_dead = [](unit_t& a, unit_t& fallen, int32_t pwr) {
        animate_dead(a, btl_order_t{pwr, 0, fallen.pos.x, fallen.pos.y, 0}, fallen);
    };
    rmod_hooks().fav_enm_bns = u_fav_enm_bns;
}
