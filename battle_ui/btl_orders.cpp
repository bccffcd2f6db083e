/*
 * Turns the hovered cell into planned orders and, on a left click, hands them to the acting unit.
 * btl_plan_hover fills the shared g_ord_plan, btl_commit_orders copies its orders to the unit's
 * queue, and the filled queue ends the wait loop in btl_player_turn. A selected action takes the
 * place of the default action, attack and move that a hover would otherwise plan. btl_announce_act
 * and btl_after_act then frame the execution of an order, and the second one empties the plan.
 * Scene calls pass through g_ord_scene, whose empty members fall back to the real scene.
 */
#include "battle_ui/btl_orders.h"

#include <algorithm>

#include "app/ani.h"
#include "app/input.h"
#include "app/run_loop.h"
#include "app/ui_msg.h"
#include "base/text_rec.h"
#include "battle/orders/btl_act_ctx.h"
#include "battle_ui/act_bar.h"
#include "battle_ui/act_menu.h"
#include "battle_ui/btl_act_menu.h"
#include "battle_ui/btl_ani.h"
#include "battle_ui/btl_opts.h"
#include "battle_ui/btl_scene.h"
#include "battle_ui/combat_feedback.h"
#include "battle_ui/main_ui.h"
#include "battle/orders/btl_can_use.h"
#include "battle/field/btl_default_marks.h"
#include "battle/loop/btl_hooks.h"
#include "battle/loop/btl_loop.h"
#include "battle/field/btl_move.h"
#include "battle/ai/btl_action_preview.h"
#include "battle/field/btl_query.h"
#include "battle/loop/btl_state.h"
#include "battle/field/btl_targeting.h"
#include "battle/field/btl_vis.h"
#include "battle/field/btl_walk.h"
#include "gui/log.h"
#include "rules/pwr.h"
#include "rules/pwr_name.h"
#include "rules/vocab.h"
#include "units/party/u_pty_notes.h"

namespace {

btl_ord_scene_t g_ord_scene;
btl_plan_t g_ord_plan;

// Null for an unknown id, so callers test the result before reading it.
const act_t* ord_act_rec(int32_t id) { return pwr_exists(id) ? pwr_by_id(id).as_act() : nullptr; }
bool cells_have(const std::vector<pt_t>& v, pt_t p) { return std::find(v.begin(), v.end(), p) != v.end(); }
// An id outside 1..3999 is not a mode here, even when its power has kind 2.
bool is_mode_pwr(int32_t id) { return id >= 1 && id <= 3999 && pwr_exists(id) && pwr_by_id(id).act_kind() == 2; }
// A quit request counts as the end too, so the nested frame loop of a player's turn can leave.
bool battle_over() { return !btl_no_result() || app_quit_requested(); }

// Action name: the power's full name, plain (it floats over a unit).
Str act_name(int32_t id) { return pwr_exists(id) ? mk_pwr_name(id, pn_full) : Str{}; }
// Action tip: the action's card, the hovered order's description. The card is the acting unit's,
// as the bar's cards are: the panel may show another unit hovered just before.
Str act_tip(const unit_t& u, int32_t id)
{
    if (!pwr_exists(id))
        return Str{};
    if (const auto& hand = act_menu_hooks().card_unit)
        hand(&u);
    return pwr_by_id(id).act_text(0);
}

// Reaches: the action can be used on the cell from where the unit stands.
bool reaches(const unit_t& u, int32_t act, pt_t cell) {
    // Measured from u.pos: best_attack_cell puts the unit on another cell for a moment to ask the
    // same question from there.
    std::vector<pt_t> cells;
    return act_tgt_cells(u, act, cells, 0) && cells_have(cells, cell);
}

void float_over(const Str& t, const unit_t& u, uint32_t colour, uint32_t flags) { btl_ord_float(t, u, colour, flags); }

// The action bar shows the unit's actions; null hides them.
void bar_unit(unit_t* u) {
    if (act_bar_t* b = main_ui_act_bar())
        b->set_unit(u);
}

void bar_clear_sel() {
    if (act_bar_t* b = main_ui_act_bar())
        b->clear_sel();
}

void show_in_panel(const unit_t& u) { btl_ord_show_unit(u); }

// The default attack's hit preview; the targeting rules hold it to the option, Alt and the
// middle button.
void default_preview(unit_t& u) { btl_marks_default(u); }

// Path cost of the unit's route to a cell; a huge cost when it has none.
double path_cost(const unit_t& u, pt_t cell) {
    std::vector<pt_t> path;
    // The huge cost makes a cell without a route lose to one with a real path when
    // best_attack_cell compares them.
    if (!bf_path_to(u, cell, path))
        return 1e18;
    double c = 0;
    pt_t at = u.pos;
    for (pt_t p : path) {
        // The start cell may be part of the path and must not be charged. For a path A, B, C from
        // A the sum is the step A to B plus the step B to C.
        if (p == at)
            continue;
        c += pass_step_cost(bf_srch(), at, p);
        at = p;
    }
    return c;
}

// Best cell to attack the target from: the highest preview score, then the lowest path cost.
bool best_attack_cell(unit_t& u, int32_t act, const unit_t& tgt, pt_t& out) {
    // Works in two passes: the first keeps the reachable cells that share the top preview score,
    // the second picks the cheapest of them to walk to. False leaves out untouched.
    std::vector<pt_t> around;
    cells_in_range(around, tgt, act_reach(u, act), 0, act);
    const pt_t home = u.pos;
    std::vector<pt_t> kept;
    int32_t best = 0;
    for (pt_t c : around) {
        if (!cells_have(g_ord_plan.mov_cells, c))
            continue;
        // The unit is moved for the test only, as reach and score are taken from where it stands.
        // Line up any new exit from this loop with the restore of u.pos below, or the unit stays
        // on a cell it never walked to.
        u.pos = c;
        int32_t score = 0;
        if (reaches(u, act, tgt.pos) && act_preview_score(u, {act, 0, tgt.pos.x, tgt.pos.y, 0}, score)) {
            // The first usable cell is kept whatever its score, even one below 0. Scores 5, 8, 8,
            // 3 end with the two cells of score 8.
            if (kept.empty() || score > best)
                kept.assign(1, c), best = score;
            else if (score == best)
                kept.push_back(c);
        }
    }
    u.pos = home;
    if (kept.empty())
        return false;
    bf_set_move_costs(u, mv_mode::search);
    double low = 0;
    for (size_t i = 0; i < kept.size(); ++i) {
        const double c = path_cost(u, kept[i]);
        // The first cell sets out without a comparison, so out is filled whenever the result is
        // true; on equal costs the earlier cell stays.
        if (i == 0 || c < low)
            low = c, out = kept[i];
    }
    return true;
}

void plan_order(unit_t& u, const btl_order_t& o) {
    // Appends and does not clear, so a move planned before it stays in front. Preview and cursor
    // are taken from the unit's present position, which plan_attack changes for the call.
    g_ord_plan.orders.push_back(o);
    btl_marks_preview(u, o);
    g_ord_plan.cursor = btl_cursor_kind(u, o.id, {o.x, o.y});
}

bool plan_selected(unit_t& u, pt_t cell) {
    if (!cells_have(g_ord_plan.rng_cells, cell))
        return false;
    g_ord_plan.aoe_cells.clear();
    act_area_cells(u, g_ord_plan.sel_act, cell, g_ord_plan.aoe_cells);
    // A cell in range whose area comes out empty is refused as well, so no order is planned
    // without affected cells.
    if (g_ord_plan.aoe_cells.empty())
        return false;
    plan_order(u, {g_ord_plan.sel_act, g_ord_plan.sel_arg, cell.x, cell.y, 0});
    return true;
}

// Unlike a selected action, the default one is planned even when its area is empty. It also
// replaces rng_cells with its own target cells.
bool plan_default(unit_t& u, pt_t cell) {
    const int32_t id = def_act_at(cell);
    if (id == 0)
        return false;
    g_ord_plan.aoe_cells.clear();
    act_area_cells(u, id, cell, g_ord_plan.aoe_cells);
    plan_order(u, {id, 0, cell.x, cell.y, 0});
    g_ord_plan.rng_cells = act_tgt_cells_vec(u, id);
    return true;
}

bool plan_move(unit_t& u, pt_t cell) {
    if (!cells_have(g_ord_plan.mov_cells, cell))
        return false;
    bf_path_to(u, cell, g_ord_plan.path_cells);
    // btl_move_order decides between a step and a longer move; its ord_shift flag picks the cursor
    // and the tip below. A step wins over flying, so a flier that steps gets cur_step and tip
    // 2901.
    const btl_order_t o = btl_move_order(u, cell, 0);
    g_ord_plan.orders.push_back(o);
    const bool step = (o.flags & ord_shift) != 0;
    const bool fly = u_flies(u);
    g_ord_plan.cursor = step ? cur_step : fly ? cur_fly : cur_move;
    if (show_simple_act_tip)
        g_ord_plan.hover_text = act_tip(u, step ? 2901 : fly ? 2906 : 1);
    return true;
}

bool plan_attack(unit_t& u, unit_t& tgt) {
    // Units of side 3 get no attack planned, nor does a target on the unit's own side.
    if (u.btl.side == tgt.btl.side || u.btl.side == 3)
        return false;
    // The order matters: the first usable candidate that can be planned wins. atk_act() is tried
    // second and is skipped when it is 0 or less.
    const int32_t cands[] = {fid::pwr_atk_unarmed_383, u.atk_act()};
    for (int32_t act : cands) {
        if (act <= 0 || !u_can_use_act(u, act))
            continue;
        // An attack from the present cell comes before any move, so no path is planned when the
        // target is already in reach.
        if (reaches(u, act, tgt.pos)) {
            plan_order(u, {act, 0, tgt.pos.x, tgt.pos.y, 0});
            return true;
        }
        pt_t cell;
        if (!best_attack_cell(u, act, tgt, cell))
            continue;
        const btl_order_t mv = btl_move_order(u, cell, 0);
        const act_t* a = ord_act_rec(act);
        // A step may always come before the attack. A longer move needs act_lv 4 and an action
        // whose cost is not 4: with act_lv 4, cost 3 is planned and cost 4 goes on to the next
        // candidate, while with act_lv 3 both do.
        if ((mv.flags & ord_shift) == 0 && (u.btl.act_lv != 4 || (a && a->cost == 4)))
            continue;
        bf_path_to(u, cell, g_ord_plan.path_cells);
        g_ord_plan.orders.push_back(mv);
        const pt_t home = u.pos;
        // The attack's preview and cover must be those of the cell the move ends on, so the unit
        // stands there during the call and is put back at once.
        u.pos = cell;
        plan_order(u, {act, 0, tgt.pos.x, tgt.pos.y, 0});
        u.pos = home;
        return true;
    }
    return false;
}

} // namespace

btl_ord_scene_t& btl_ord_scene() { return g_ord_scene; }
btl_plan_t& btl_plan() { return g_ord_plan; }

void btl_ord_run_frame() {
    if (g_ord_scene.run_frame)
        g_ord_scene.run_frame();
    else
        btl_scene_run_frame();
}

void btl_ord_show_unit(const unit_t& u) {
    if (g_ord_scene.show_in_panel)
        g_ord_scene.show_in_panel(u);
    else
        main_ui_show_unit(&u);
}

void btl_ord_view_cell(pt_t cell) {
    if (g_ord_scene.view_cell)
        g_ord_scene.view_cell(cell);
    else
        btl_scene_view_cell(cell);
}

void btl_ord_wait(int32_t ms) {
    if (g_ord_scene.wait)
        g_ord_scene.wait(ms);
    else
        btl_scene_order_wait(ms);
}

void btl_ord_wait_anis() {
    if (g_ord_scene.wait_anis)
        g_ord_scene.wait_anis();
    else
        btl_wait_blocking();
}

void btl_ord_actions_menu(unit_t& u, pt_t at) {
    if (g_ord_scene.actions_menu)
        g_ord_scene.actions_menu(u, at);
    else
        btl_actions_menu(rect_t{at.x, at.y, 1, 1});
}

bool btl_ord_arg_ask(unit_t& u, int32_t id, intptr_t& arg) {
    const auto& prompt = g_ord_scene.arg_prompt;
    return prompt ? prompt(u, id, arg) : btl_ord_arg_prompt(u, id, arg);
}

bool btl_ord_toggle(unit_t& u, int32_t id) {
    if (g_ord_scene.toggle_mode)
        return g_ord_scene.toggle_mode(u, id);
    u.pwrs.toggle(id);
    // Read back after the switch, so the caller reports the state the unit really holds.
    return u.pwrs.is_on(id);
}

void btl_ord_lunge(unit_t& u, const btl_order_t& o) {
    if (g_ord_scene.lunge)
        g_ord_scene.lunge(u, o);
    else
        btl_lunge(u, o);
}

void btl_ord_float(const Str& t, const unit_t& u, uint32_t colour, uint32_t flags) {
    if (g_ord_scene.float_text)
        g_ord_scene.float_text(t, u, colour, flags);
    else
        btl_float_txt(t, u, colour, int32_t(flags));
}

void btl_player_turn(unit_t& u) {
    btl_scene_act_grp_show(true);
    bar_unit(&u);
    g_ord_plan.input_off = false;
    // A unit that has walked this turn may not walk again: without movement cells no move, and
    // no move before an attack, is planned that the round loop would refuse.
    g_ord_plan.mov_cells.clear();
    if (u_can_use_act(u, fid::pwr_ord_move))
        bf_move_range(u, &g_ord_plan.mov_cells, nullptr);
    // Left when a commit fills the queue, when auto_turn takes over or when the battle ends. Input
    // is handled inside the frames run here.
    while (u.btl.orders.empty() && btl_st().auto_turn == 0 && !battle_over())
        btl_ord_run_frame();
    bar_unit(nullptr);
    btl_scene_act_grp_show(false);
    // Quitting in mid-turn leaves the battle without a result, so one is set here.
    if (app_quit_requested() && btl_no_result())
        btl_set_result(1);
    if (btl_no_result())
        g_ord_plan.input_off = true;
}

// Rebuilds the whole plan for one cell. The hovered unit and the panel are updated first, even
// while input is off; the plan itself changes only while the acting unit may take orders.
void btl_plan_hover(pt_t cell) {
    unit_t* u = btl_cur_u();
    const base_tmap_t* map = btl_st().map;
    // A cell the player does not see counts as no cell, so a unit hidden there shows neither in
    // the panel nor in the plan.
    const bool valid = map != nullptr && map->contains(cell) && btl_seen_by_player(cell);
    g_ord_plan.hover_u = valid ? btl_unit_at(cell) : nullptr;
    unit_t* tgt = g_ord_plan.hover_u;
    // When u_is_eth differs between the two, the unit is still hovered and shown but is not
    // attacked; the cell is then treated as a place to move to.
    if (tgt && u && u_is_eth(*tgt) != u_is_eth(*u))
        tgt = nullptr;
    if (g_ord_plan.hover_u)
        show_in_panel(*g_ord_plan.hover_u);
    if (g_ord_plan.input_off || battle_over() || u == nullptr || u->hp <= 0)
        return;
    g_ord_plan.last_hover = cell;
    g_ord_plan.path_cells.clear();
    g_ord_plan.aoe_cells.clear();
    // The planners append to orders, so what the last hover left must go first.
    g_ord_plan.orders.clear();
    g_ord_plan.hover_text = Str{};
    bool planned = false, moved = false;
    // While an action is selected, a cell it cannot target plans nothing from the default action,
    // attack or move.
    if (valid && g_ord_plan.sel_act != 0)
        planned = plan_selected(*u, cell);
    else if (valid) {
        planned = plan_default(*u, cell);
        if (!planned && !g_ord_plan.mov_cells.empty()) {
            if (tgt)
                planned = plan_attack(*u, *tgt);
            else
                planned = moved = plan_move(*u, cell);
        }
    }
    // plan_order has already drawn the marks of this plan, and the clear below would wipe them.
    if (planned && !moved)
        return;
    btl_marks_clear();
    g_ord_plan.alt_shown = false;
    // A planned move shows the hits from the cell it ends on, after the clear so this frame keeps
    // them; with Alt held they stand for the Alt preview, which would show them from where the
    // unit stands now.
    if (moved) {
        btl_marks_default_at(*u, cell);
        g_ord_plan.alt_shown = ui_alt_or_mid_btn();
    }
    // Pointing at the acting unit with nothing else planned makes order 10 on its own cell, which
    // a click commits like any other plan.
    if (!planned && g_ord_plan.hover_u == u && g_ord_plan.aoe_cells.empty()) {
        g_ord_plan.orders.push_back({10, 0, u->pos.x, u->pos.y, 0});
        g_ord_plan.cursor = cur_own;
        if (show_simple_act_tip)
            g_ord_plan.hover_text = act_tip(*u, 10);
    }
}

int32_t btl_cursor_kind(const unit_t& u, int32_t id, pt_t cell) {
    const act_t* a = ord_act_rec(id);
    if (a == nullptr)
        return cur_other;
    const int32_t base = a->atk == atk_kind::melee ? cur_melee : a->atk == atk_kind::ranged ? cur_ranged : cur_other;
    // act_cover already drops the cover the unit ignores for this action.
    const int32_t cover = std::clamp(act_cover(u, id, cell), 0, 3);
    // Cover is shown only for actions with aoe 0 that either attack against a defence or have
    // pre_vs 8; others keep the base cursor.
    const bool counts = a->aoe == 0 && ((a->atk != atk_kind::none && a->def != 0) || a->pre_vs == 8);
    return counts ? base + cover : base;
}

void btl_cancel_sel() {
    g_ord_plan.sel_act = 0;
    bar_clear_sel();
    if (unit_t* u = btl_cur_u())
        default_preview(*u);
    // Forgetting the last cell marks it as not yet planned, since the plan made for it used the
    // old selection.
    g_ord_plan.last_hover = {-1, -1};
}

bool btl_select_act(int32_t id, intptr_t arg) {
    unit_t* u = btl_cur_u();
    if (u == nullptr || is_mode_pwr(id))
        return false;
    bool res = false;
    const act_t* a = ord_act_rec(id);
    // The argument is settled before anything is selected; it is passed by reference, so the
    // prompt can change it. A cancelled prompt or a material refusal also drops the earlier
    // selection.
    if (!btl_ord_arg_ask(*u, id, arg)) {
        btl_cancel_sel();
    } else if (g_ord_scene.materials_ok && !g_ord_scene.materials_ok(*u, id)) {
        btl_cancel_sel();
    } else if (a && (a->rng == 0 || (act_reach(*u, id) >= 64 && a->aoe == -1))) {
        g_ord_plan.orders.assign(1, btl_order_t{id, arg, u->pos.x, u->pos.y, 0});
        return btl_commit_orders();
    } else {
        g_ord_plan.rng_cells = act_tgt_cells_vec(*u, id);
        // For 1201 the argument is the action to use and 1201 becomes its argument: id 1201 with
        // arg 500 selects action 500 with argument 1201.
        if (id == 1201)
            g_ord_plan.sel_act = int32_t(arg), g_ord_plan.sel_arg = 1201;
        else
            g_ord_plan.sel_act = id, g_ord_plan.sel_arg = arg;
        btl_marks_if_single(*u, g_ord_plan.sel_act, int32_t(g_ord_plan.sel_arg));
    }
    g_ord_plan.last_hover = {-1, -1};
    return res;
}

// Every check comes before the copy to the unit, so a refusal leaves its queue as it was and the
// turn goes on waiting.
bool btl_commit_orders() {
    unit_t* u = btl_cur_u();
    if (u == nullptr || g_ord_plan.orders.empty())
        return false;
    for (const btl_order_t& o : g_ord_plan.orders)
        if (g_ord_scene.materials_ok && !g_ord_scene.materials_ok(*u, o.id))
            return false;
    // Under condition 1567, an order with a lasting area is refused as soon as one unit in the
    // planned area passes btl_rel_ok; the player gets a notice.
    if (u->conds.has(1567)) {
        for (const btl_order_t& o : g_ord_plan.orders) {
            const act_t* a = ord_act_rec(o.id);
            if (a == nullptr || a->area_dur == 0)
                continue;
            for (pt_t c : g_ord_plan.aoe_cells) {
                unit_t* t = btl_unit_at(c);
                if (t && btl_rel_ok(*u, *t, btl_rel::first_only | btl_rel::in_cells)) {
                    ani_notify_text(get_text(u"s_no_do_now").n, 0xffee3366, 0, 19);
                    return false;
                }
            }
        }
    }
    // Asked for the last order only, which after a planned move is the attack.
    if (!btl_scene_pick_targets(*u, g_ord_plan.orders.back()))
        return false;
    // The filled queue is what ends the loop in btl_player_turn. The plan keeps its own copy until
    // btl_after_act clears it.
    u->btl.orders = g_ord_plan.orders;
    g_ord_plan.sel_act = 0;
    bar_clear_sel();
    default_preview(*u);
    g_ord_plan.last_hover = {-1, -1};
    return true;
}

// Puts nothing in the order queue, so the turn goes on and several modes can be switched in a row.
bool btl_toggle_mode(int32_t id) {
    unit_t* u = btl_cur_u();
    if (u == nullptr || !is_mode_pwr(id))
        return false;
    const bool on = btl_ord_toggle(*u, id);
    Str line = pwr_by_id(id).n;
    line += get_text(u"_pm_col").n;
    line += get_text(on ? u"s_on" : u"s_off").n;
    const uint32_t colour = on ? fb_green : fb_grey;
    float_over(line, *u, colour, 16);
    btl_log_add(str_fmt(u"<c=#%08x>%s</c>", colour, line));
    log_flush();
    // The unit's values are worked out again before the panel and the bar are refreshed, so both
    // show the effect of the new mode.
    u->recalc();
    // Every road to a switch (the bar, its group popup, the actions menu) shows the new state.
    main_ui_refresh_unit();
    if (act_bar_t* b = main_ui_act_bar())
        b->refresh_bar();
    return true;
}

// Modes must branch off here, because btl_select_act refuses them.
bool btl_bar_pick(int32_t id, intptr_t arg) { return is_mode_pwr(id) ? btl_toggle_mode(id) : btl_select_act(id, arg); }

bool btl_map_click(const ui_msg_t& m) {
    if (m.code == UI_LBTN_UP)
        return btl_commit_orders();
    if (m.code != UI_RBTN_UP)
        return false;
    // A right click first drops the selection; the menu opens only when nothing was selected. It
    // counts as handled even without a current unit.
    if (g_ord_plan.sel_act != 0)
        btl_cancel_sel();
    else if (unit_t* u = btl_cur_u()) {
        const pt_t at = ui_msg_point(m);
        btl_ord_actions_menu(*u, at);
    }
    return true;
}

void btl_announce_act(unit_t& u, const btl_order_t& o) {
    // Nothing is shown for a unit the player cannot see, as a floating text or a view move would
    // give its place away.
    if ((o.flags & 0x1000000) || !btl_seen_by_player(u.pos))
        return;
    btl_marks_clear();
    const pt_t cell{o.x, o.y};
    if (!btl_scene_cell_in_view(cell))
        btl_ord_view_cell(cell);
    const auto quiet = [&](std::initializer_list<int32_t> ids) { return std::find(ids.begin(), ids.end(), o.id) != ids.end(); };
    const bool ai = btl_st().auto_turn != 0 || u.btl.side != 0 || u_ai_controlled(u);
    // Orders not given by the player are shown for 500 ms before they run. The two id lists
    // differ: order 2 gets the pause but no name, order 4 the name but no pause.
    if (ai && !quiet({1, 4, 8, 9, 10})) {
        btl_marks_preview(u, o);
        btl_ord_wait(500);
        btl_marks_clear();
    }
    if (!quiet({1, 2, 3, 10, 423, 424}) && pwr_exists(o.id)) {
        const Pwr& p = pwr_by_id(o.id);
        float_over(p.a.empty() ? p.n : p.a, u, 0xfff8f8ee, 22);
    }
    // Flag 0x2 adds a second text between asterisks; with 0x40 set as well it names power 336
    // instead of the s_ao text.
    if (o.flags & 0x2) {
        Str s = u"* ";
        s += (o.flags & 0x40) ? act_name(336) : get_text(u"s_ao").n;
        s += u" *";
        float_over(s, u, 0xffee3366, 22);
    }
    btl_ord_lunge(u, o);
}

void btl_after_act(unit_t& u, const btl_order_t& o) {
    // The same flag silences btl_announce_act, so such an order leaves the panel, the scene and
    // the plan alone.
    if (o.flags & 0x1000000)
        return;
    if (!(o.flags & 0x1))
        show_in_panel(u);
    // Running animations finish first; only then is the melee pose ended and the plan dropped.
    btl_ord_wait_anis();
    btl_scene_melee_end(u);
    // The plan was made for the positions before the order, so none of it may be kept or committed
    // again.
    g_ord_plan.path_cells.clear();
    g_ord_plan.aoe_cells.clear();
    g_ord_plan.orders.clear();
    g_ord_plan.hover_text = Str{};
    btl_scene_plan_dropped();
}

// Must run before a battle so that its turns and executed orders reach this code; it replaces
// whatever these three hooks held.
void btl_orders_bind() {
    btl_hooks().player_turn = [](unit_t& u) { btl_player_turn(u); };
    act_hooks().announce_act = btl_announce_act;
    act_hooks().after_act = btl_after_act;
}
