// Site actions: clicks, the plan, the batch of work, the result of a piece of work and walking.
#include "scenes/loc_act.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "app/ani.h"
#include "app/input.h"
#include "app/run_loop.h"
#include "app/sound.h"
#include "base/game_cmd.h"
#include "base/mk_state.h"
#include "base/text_rec.h"
#include "battle_ui/battle_rewards.h"
#include "gui/log.h"
#include "gui/tooltip.h"
#include "items/itm.h"
#include "items/itm2.h"
#include "items/loot.h"
#include "maps/astar.h"
#include "maps/loc_tile.h"
#include "maps/tmap.h"
#include "rules/skl.h"
#include "scenes/adv_time.h"
#include "scenes/loc_scene.h"
#include "scenes/scn_opts.h"
#include "scenes/token_ani.h"
#include "units/party/u_pty_load.h"
#include "units/party/u_pty_rolls.h"
#include "units/party/u_pty_skl.h"
#include "units/party/u_pty.h"
#include "world/adv_state.h"
#include "world/sites.h"
#include "world/wsite.h"
#include "world/wld_clock.h"
#include "world/wld_pty_move.h"

namespace {

// Pass class that no walk enters.
constexpr int32_t loca_blocked = 6;
// Progress steps of a piece of work: fast, normal.
constexpr int32_t loca_steps_fast = 25, loca_steps = 50;
// Effect flags of the work: looping fast, looping, played once.
constexpr uint32_t loca_fx_fast = 0x20000008, loca_fx = 0x20000028, loca_fx_once = 0x20000000;
// Token speed levels: fast, normal.
constexpr int32_t loca_speed_fast = 6, loca_speed = 5;
// Item kinds whose natural 20 draws a bonus; the random item row of the bonus.
constexpr int32_t loca_bonus_kind_a = 19, loca_bonus_kind_b = 22, loca_bonus_row = 21;

// Operations 0 to 2 answer false without a table lookup; above that the record's sof_special flag
// decides.
bool loca_special(int32_t op) { return op > 2 && (skl_op_get(op).f & sof_special) != 0; }

// Diagonals count as near and so does the cell itself, so a caller that needs a true neighbour
// must test for equality as well, as loc_work does.
bool loca_near(pt_t a, pt_t b) { return std::abs(a.x - b.x) <= 1 && std::abs(a.y - b.y) <= 1; }

// loc_work takes a cell off the plan before its frames run, so the cell in work has to be tested
// apart from the plan. Without that test a click during the work could plan the same cell a second
// time.
bool loca_planned_or_worked(pt_t c)
{
    const loc_state_t& st = loc_state();
    return st.plan.count(c) != 0 || (st.work && st.work->x == c.x && st.work->y == c.y);
}

// The first operation planned for a cell stays: planning it again, even with another operation,
// changes nothing until the entry is erased.
void loca_plan(int32_t op, pt_t c)
{
    if (!loca_planned_or_worked(c))
        loc_state().plan[c] = {op, c.x, c.y};
}

// Hover snapshot: the hovered cell's tile id and flags (0x1 set, 0x2 explored, 0x8 the party on it).
int64_t loca_snapshot()
{
    const pt_t c = map_hover().cell;
    const loc_state_t& st = loc_state();
    if (c == pt_none || !st.map || !st.map->contains(c))
        return 0;
    // The tile id sits above the low eight bits: tile 5, explored, without the party gives 5 * 256
    // + 3 = 1283. Flag 0x1 keeps a real cell apart from the 0 that stands for no cell.
    const int64_t flags = 0x1 | (loc_explored(c) ? 0x2 : 0) | (c == loc_pt ? 0x8 : 0);
    return (int64_t(st.map->tiles.at(c)) << 8) | flags;
}

void loca_run_frame() { token_frame(false); }

rect_t loca_rect(pt_t c) { return loc_cell_rect(c, 1, 1); }

loc_chk_t loca_default_check(int32_t skl, int32_t dc)
{
    // The die and the margin come back through globals. Clearing the die first means that a check
    // which sets none reports 0 rather than an earlier roll, which could pass for a natural 20 in
    // loc_op_result.
    skl_roll_nat = 0;
    loc_chk_t r;
    r.ok = pty_skl_chk(skl, dc, 0, 0);
    r.margin = pty_chk_margin;
    r.die = skl_roll_nat;
    return r;
}

// Rectangle of cells between two corners, either order.
rect_t loca_rect_between(pt_t a, pt_t b)
{
    // Both corners belong to the rectangle, hence the + 1: corners (5, 2) and (3, 4) give x 3, y
    // 2, width 3, height 3.
    const int32_t x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    return {x0, y0, std::max(a.x, b.x) - x0 + 1, std::max(a.y, b.y) - y0 + 1};
}

}  // namespace

loc_act_hooks_t& loc_act_hooks()
{
    static loc_act_hooks_t h;
    return h;
}

loc_chk_t loc_act_check(int32_t skl, int32_t dc)
{
    const auto& f = loc_act_hooks().check;
    return f ? f(skl, dc) : loca_default_check(skl, dc);
}

int32_t loc_yield_count(int32_t margin)
{
    // Whole division: margins up to 9 give 1, 10 to 14 give 2, 15 gives 3. A negative margin also
    // gives 1, so the caller must test for success first.
    const int32_t n = margin / 5;
    return n < 2 ? 1 : n;
}

int32_t loc_op_hours(int32_t op, const tile2_t& tile)
{
    // The half is rounded down: 3 hours become 1, and 1 hour becomes 0, which passes no time and
    // gets no line in the tooltip.
    const int32_t h = skl_op_get(op).h;
    return (tile.flags & ltf_half_hours) ? h / 2 : h;
}

// ---- Clicks ----

void loc_left_click()
{
    loc_state_t& st = loc_state();
    const int32_t a = st.act_mode;
    const pt_t c = map_hover().cell;
    if (a == 0 || c == pt_none)
        return;
    if (a == la_skill_menu) {
        loc_skill_menu();
        return;
    }
    // A special operation is not planned: the party walks onto the cell itself and the action
    // follows on arrival. While a batch runs the click just stops it.
    if (loca_special(a)) {
        if (st.batch) {
            st.batch = false;
            return;
        }
        // loc_walk_to takes steps only while batch is set, so it is raised for this walk although
        // no work is done. walk_only marks the difference, so that another click during the walk
        // stops it instead of adding to the plan.
        st.walk_only = true;
        st.batch = true;
        // loc_walk_to also returns false when the party already stands on the cell, hence the
        // second test. A walk that was stopped short fails both and the action is dropped.
        const bool there = loc_walk_to(c) || loc_pt == c;
        st.walk_only = false;
        st.batch = false;
        if (!there)
            return;
        // Stairs up go to the level number one lower, stairs down to the one higher. The negative
        // pair is an arrival marker, which loc_go_level turns into a cell of the new map.
        if (a == la_leave)
            loc_leave();
        else if ((a == la_stairs_up || a == la_stairs_down) && cur_site())
            loc_change_level(*cur_site(), loc_lyr + (a == la_stairs_up ? -1 : 1),
                             {-10, a == la_stairs_up ? -12 : -11});
        return;
    }
    // A click with an ordinary operation during a walk to a special cell ends that walk and plans
    // nothing.
    if (st.walk_only) {
        st.batch = false;
        return;
    }
    if (ui_alt_down()) {
        st.plan.erase(c);
        return;
    }
    // With Shift the cells of the same operation join the plan first, then the batch starts at the
    // clicked one. If a batch already runs, loc_run_at adds the cell and returns, and the running
    // loop picks it up.
    if (ui_shift_down())
        loc_plan_all(a);
    loc_run_at(a, c);
}

// One click does one thing, tried in order: unplan the hovered cell, else stop the running batch,
// else open the skill menu. So a planned cell under the cursor has to be unplanned before a click
// there can stop the batch.
void loc_right_click()
{
    loc_state_t& st = loc_state();
    const pt_t c = map_hover().cell;
    if (c != pt_none && st.plan.erase(c) != 0)
        return;
    if (st.batch) {
        st.batch = false;
        return;
    }
    if (st.act_mode == la_skill_menu)
        loc_skill_menu();
}

void loc_middle_click()
{
    const loc_state_t& st = loc_state();
    const int32_t a = st.act_mode;
    const pt_t c = map_hover().cell;
    // Special operations are refused because they act through a walk onto one cell, not through
    // the plan.
    if (a <= la_monster || c == pt_none || loca_special(a) || st.walk_only)
        return;
    loc_plan_all(a);
    loc_run_at(a, c);
}

void loc_continue()
{
    pt_t next;
    // loc_plan_next hands out keys of the plan, so the at() below finds its entry. The operation
    // is passed by value, which matters because loc_work erases that entry.
    if (!loc_state().batch && loc_plan_next(next))
        loc_run_at(loc_state().plan.at(next).op, next);
}

// ---- The plan ----

void loc_plan_all(int32_t op)
{
    const loc_map_t* m = loc_state().map;
    if (!m)
        return;
    for (int32_t y = 0; y < m->height(); ++y)
        for (int32_t x = 0; x < m->width(); ++x) {
            const pt_t c{x, y};
            const tile2_t* t = loc_tile_at(c);
            if (t && t->op == op && loc_explored(c))
                loca_plan(op, c);
        }
}

void loc_mark_rect(pt_t a, pt_t b)
{
    loc_state_t& st = loc_state();
    if (!st.map || a == pt_none || b == pt_none)
        return;
    for (const pt_t c : pts_in_rect(loca_rect_between(a, b))) {
        if (!loc_explored(c))
            continue;
        const tile2_t* t = loc_tile_at(c);
        if (!t || t->op == 0 || loca_special(t->op))
            continue;
        // A tile whose own operation needs a skill the party lacks is planned as la_dig, so the
        // cell can still be worked and the batch does not stop at it with the missing skill
        // notice.
        loca_plan(loc_op_skill_missing(t->op) ? la_dig : t->op, c);
    }
    // The batch is started through a posted command, not from here. One that already runs needs no
    // command, since its loop looks at the plan again after each cell.
    if (!st.plan.empty() && !st.batch)
        game_cmd_post(gcmd_site_acts_go);
}

void loc_unmark_rect(pt_t a, pt_t b)
{
    if (a == pt_none || b == pt_none)
        return;
    // The cell in work is no longer in the plan, so unmarking over it does not stop its work.
    for (const pt_t c : pts_in_rect(loca_rect_between(a, b)))
        loc_state().plan.erase(c);
}

bool loc_reach(pt_t target, pt_t& out, double& cost)
{
    loc_state_t& st = loc_state();
    loc_map_t* m = st.map;
    if (!m)
        return false;
    bool found = false;
    // The free cells around the target, row by row.
    for (int32_t i = 0; i < 9; ++i) {
        // The index runs over a 3 by 3 block: i = 0 is the upper left neighbour, i = 5 the right
        // one, and i = 4 the target itself, which is skipped.
        const pt_t n{target.x + i % 3 - 1, target.y + i / 3 - 1};
        if (n == target || !m->contains(n) || m->pass_at(n.x, n.y) >= loca_blocked)
            continue;
        // A party already beside the target needs no walk, and no other neighbour can cost less
        // than 0, so the search ends here.
        if (n == loc_pt) {
            out = n;
            cost = 0;
            return true;
        }
        double c = 0;
        if (!astar_find_path_cost(m->srch, loc_pt, n, c))
            continue;
        // On equal cost the later candidate is taken.
        if (!found || c <= cost) {
            out = n;
            cost = c;
            found = true;
        }
    }
    return found;
}

bool loc_plan_next(pt_t& out)
{
    const loc_state_t& st = loc_state();
    // A planned cell within one step is taken at once, in plan order, before the map is needed or
    // a path is searched.
    for (const auto& [c, act] : st.plan)
        if (loca_near(c, loc_pt)) {
            out = c;
            return true;
        }
    loc_map_t* m = st.map;
    if (!m)
        return false;
    // One path search per free neighbour of every planned cell made a long plan slow. The least cost
    // from the party bounds each search's cost from below, so the cells are tried cheapest bound
    // first and a neighbour is searched only while its bound can still match the best found; the
    // choice is the one the searches of every neighbour would make.
    std::vector<int64_t> least;
    m->srch.least_costs(loc_pt, least);
    const auto least_at = [&](pt_t n) {
        // The costs lie row by row. A cell outside that array answers -1, which is read as out of
        // reach.
        const size_t i = size_t(n.y) * size_t(m->srch.w()) + size_t(n.x);
        return n.x < m->srch.w() && i < least.size() ? least[i] : int64_t(-1);
    };
    const auto free_near = [&](pt_t c, auto&& fn) {
        for (int32_t i = 0; i < 9; ++i) {
            const pt_t n{c.x + i % 3 - 1, c.y + i / 3 - 1};
            if (n != c && m->contains(n) && m->pass_at(n.x, n.y) < loca_blocked)
                fn(n);
        }
    };
    struct cand_t {
        int64_t bound;  // least cost of its cheapest free neighbour
        size_t order;   // place in the plan
        pt_t cell;
    };
    std::vector<cand_t> cands;
    size_t order = 0;
    for (const auto& [c, act] : st.plan) {
        int64_t bound = -1;
        // The bound is the smallest cost among the free neighbours: with 300, 200 and an
        // unreachable one it is 200. It stays -1 when none can be reached, and the cell is then no
        // candidate.
        free_near(c, [&](pt_t n) {
            const int64_t d = n == loc_pt ? 0 : least_at(n);
            if (d >= 0 && (bound < 0 || d < bound))
                bound = d;
        });
        if (bound >= 0)
            cands.push_back({bound, order, c});
        // Counted for dropped cells too, so that order stays the place in the plan, which the tie
        // rule below depends on.
        ++order;
    }
    // Cells with equal bounds may come out in either order; the comparison by plan place below
    // settles the choice, so the sort need not be stable.
    std::sort(cands.begin(), cands.end(), [](const cand_t& a, const cand_t& b) { return a.bound < b.bound; });
    int64_t best = -1;
    size_t best_order = 0;
    for (const cand_t& cand : cands) {
        // The test is strict because an equal bound can still tie and win by its later place: with
        // best 200, a bound of 200 is tried and one of 210 ends the loop, as the bounds after it
        // are no smaller.
        if (best >= 0 && cand.bound > best)
            break;
        // The cell's cost as its cheapest neighbour's search gives it (loc_reach), leaving out the
        // neighbours that cannot come to the best.
        int64_t cost = -1;
        free_near(cand.cell, [&](pt_t n) {
            const int64_t d = n == loc_pt ? 0 : least_at(n);
            // A neighbour is left out when it is out of reach or when its bound already exceeds
            // the best cell or the best neighbour found for this cell. Equal bounds go on, for the
            // sake of ties.
            if (d < 0 || (best >= 0 && d > best) || (cost >= 0 && d > cost))
                return;
            int64_t g = 0;
            if (n != loc_pt) {
                if (!m->srch.search(loc_pt, n, nullptr))
                    return;
                g = m->srch.path_cost();
            }
            if (cost < 0 || g < cost)
                cost = g;
        });
        // On equal cost the later cell in plan order.
        if (cost >= 0 && (best < 0 || cost < best || (cost == best && cand.order > best_order))) {
            best = cost;
            best_order = cand.order;
            out = cand.cell;
        }
    }
    // When nothing is reachable, out keeps what the caller had in it.
    return best >= 0;
}

void loc_run_at(int32_t op, pt_t cell)
{
    loc_state_t& st = loc_state();
    loca_plan(op, cell);
    // A running batch belongs to the call further up the stack, whose loop will reach the new
    // entry; starting another here would nest the work.
    if (st.batch)
        return;
    st.batch = true;
    bool go = loc_work(op, cell);
    // The next cell is chosen afresh after each piece of work, since the party has moved, the
    // ground has changed and clicks may have altered the plan. A click that clears batch ends the
    // loop and leaves the remaining entries for loc_continue.
    while (go && st.batch && !st.plan.empty()) {
        pt_t next;
        if (!loc_plan_next(next))
            break;
        go = loc_work(st.plan.at(next).op, next);
    }
    st.batch = false;
}

// ---- Work ----

bool loc_work(int32_t op, pt_t cell)
{
    loc_state_t& st = loc_state();
    loc_map_t* m = st.map;
    if (!m || !m->contains(cell))
        return false;
    // A party standing on the target has to step off it first, so that case goes through loc_reach
    // as well.
    if (!loca_near(loc_pt, cell) || loc_pt == cell) {
        pt_t n;
        double cost = 0;
        if (!loc_reach(cell, n, cost))
            return false;
        // The test for the party's own cell is needed because loc_walk_to returns false when there
        // is nowhere to go. A failure up to here leaves the plan entry in place.
        if (n != loc_pt && !loc_walk_to(n))
            return false;
    }
    if (loc_op_skill_missing(op)) {
        scene_notice(get_text(u"s_pty_no_skl").n, 0);
        st.batch = false;
        return false;
    }
    const skl_op_t& rec = skl_op_get(op);
    // The work is set before the entry is erased, so loca_planned_or_worked has no gap in which
    // the cell counts as free.
    st.work = loc_act_t{op, cell.x, cell.y};
    st.plan.erase(cell);
    const int chan = play_sound(rec.k.c_str(), -1);
    ani_rect_desc_t desc;
    desc.n[0] = cell.x;
    desc.n[1] = cell.y;
    // The effect ("effects/" + key) follows the cell while the view scrolls or zooms.
    const int32_t fx = ani_play_fx_cb(
        rec.k, [](const ani_rect_desc_t& d) { return loca_rect({d.n[0], d.n[1]}); }, desc,
        loc_fast ? loca_fx_fast : loca_fx);
    const int32_t steps = loc_fast ? loca_steps_fast : loca_steps;
    st.work_pct = 1;
    // Clicks handled between frames can clear batch, which cuts the work short.
    for (int32_t i = 0; i < steps && st.batch && !ui_quit; ++i) {
        loca_run_frame();
        // Fast work adds 4 in each of 25 steps, normal work 2 in each of 50. Starting from 1, both
        // would end at 101, hence the cap.
        st.work_pct = std::min(100, st.work_pct + 100 / steps);
    }
    ani_remove(fx);
    if (chan >= 0)
        stop_sound(chan);
    // Stopped work gives no result and leaves the tile as it was, but its plan entry is already
    // gone.
    if (st.batch) {
        ani_play_fx(str_fmt(u"%s_d", rec.k), loca_rect(cell), loca_fx_once);
        const int64_t before = loca_snapshot();
        // The tile is copied before the cell turns to ground, because the yield, the hours and the
        // log text depend on the old tile.
        const tile2_t tile = loc_tile_by_id(m->tiles.at(cell));
        loc_op_result(op, tile);
        m->tiles.at(cell) = m->params.grnd;
        m->modified = 1;
        // The costs and the view are renewed after the tile has changed, so that the next path
        // search and the explored cells reflect the new ground.
        m->rebuild_costs();
        loc_fov_update(loc_pt);
        // A tooltip about the hovered cell is out of date once its tile or its explored state has
        // changed.
        if (loca_snapshot() != before)
            tip_hide();
    }
    st.work.reset();
    st.work_pct = 0;
    // False when the batch was stopped during the work, which also ends the loop in loc_run_at.
    return st.batch;
}

loc_res_t loc_op_result(int32_t op, const tile2_t& tile)
{
    const skl_op_t& rec = skl_op_get(op);
    loc_res_t res;
    res.suffix = u"_done";
    log_view_clear();
    Str clock;
    log_add(str_fmt(u"%s %s - %s", mk_date(game_day), clock_text(clock), rec.n));
    // A yield needs both a skill on the operation and an item on the tile; without either no die
    // is rolled and the suffix stays "_done", as it does after a failed check.
    if (rec.skl != 0 && tile.itm != 0) {
        const itm_t& tpl = item_template(tile.itm);
        const loc_chk_t chk = loc_act_check(rec.skl, tpl.mine_dc);
        if (chk.ok) {
            res.suffix = u"_succ";
            res.count = loc_yield_count(chk.margin);
            std::vector<itm2_t> items(1);
            items[0].set(tile.itm, res.count);
            // The natural 20 counts only within a successful check, and the suffix turns to
            // "_crit" only if a bonus item was really found.
            if (chk.die == 20 && (tpl.t == loca_bonus_kind_a || tpl.t == loca_bonus_kind_b)) {
                itm2_t bonus;
                const int32_t value = int32_t(tpl.cost);
                if (rnd_item_of_type(bonus, loca_bonus_row, std::max(1, res.count), 1, 0, value, value)) {
                    res.suffix = u"_crit";
                    res.bonus = true;
                    items.push_back(bonus);
                }
            }
            rwd_give_items_logged(items);
        } else {
            log_add(str_fmt(get_text(u"s_post_fail_f").n.c_str(), rec.n));
        }
    }
    if (op == la_dig)
        log_add(str_fmt(get_text(u"s_shovelled_s").n.c_str(), tile.n));
    play_sound(str_fmt(u"%s%s", rec.k, res.suffix).c_str(), 0);
    // Time passes last, after the items are given and the log line and sound are out. Half of a
    // single hour is 0 and skips the call.
    res.hours = loc_op_hours(op, tile);
    if (res.hours >= 1)
        adv_pass_hours(res.hours, false);
    return res;
}

Str loc_tile_op_text(int32_t op, const tile2_t& tile)
{
    const skl_op_t& rec = skl_op_get(op);
    Str out = str_fmt(u"<f=b+ c=y hr=b>%s</f>\n%s", rec.n, tile.n);
    // The same condition as in loc_op_result, so the chance and the DC are shown just where a
    // check would be rolled.
    if (rec.skl != 0 && tile.itm != 0) {
        const int32_t dc = item_template(tile.itm).mine_dc;
        out += u"\n";
        if (pty_has_skl(rec.skl, 0, 0))
            out += str_fmt(u"<f=b7>%d</f><f=n4>%%</f> <c=a>%s</c>\n", pty_skl_chance(rec.skl, dc, 0),
                           get_text(u"s_succ_rate").n);
        else
            out += str_fmt(u"<c=r>%s</c>\n", get_text(u"s_pty_no_skl").n);
        out += str_fmt(u"<c=y>%s%s</c>%d\n", get_text(u"s_dc_a").n, u": ", dc);
        out += str_fmt(u"<c=y>%s%s</c>%s", get_text(u"s_skl").n, u": ", skl_get(rec.skl).n);
    }
    const int32_t h = loc_op_hours(op, tile);
    if (h > 0)
        out += str_fmt(u"\n<c=y>%s%s</c>%d%s%s", get_text(u"s_time_consume").n, u": ", h, u" ",
                       text_count_form(u"s_hours", h));
    return out;
}

// ---- Walking ----

bool loc_walk_to(pt_t cell)
{
    loc_state_t& st = loc_state();
    loc_map_t* m = st.map;
    // An overloaded party does not move. Standing on the goal also gives false, so callers test
    // for that themselves.
    if (!m || !pty_check_load() || loc_pt == cell)
        return false;
    std::vector<pt_t> route;
    if (!m->find_path(loc_pt, cell, route))
        return false;
    st.path = route;
    st.path_at = 0;
    const bool field = loc_fld != 0;
    const int32_t tile_px = loc_scene_made() ? loc_scene().view.tile : 64;
    // The path and its index are read anew for each step because loc_step_away may empty them
    // during the walk, which then ends here. Without batch set no step is taken at all.
    while (st.path_at < st.path.size() && st.batch && !ui_quit) {
        const pt_t step = st.path[st.path_at];
        const int64_t snap = loca_snapshot();
        // Facing and animation need the old position as their start, so loc_pt is changed after
        // both.
        token_dir_flip(loc_flip, loc_pt, step);
        token_move_ani(st.tok_ofs, loc_pt, step, loc_fast ? loca_speed_fast : loca_speed, tile_px, 0);
        loc_set_pt(step);
        loc_fov_update(step);
        if (loca_snapshot() != snap)
            tip_hide();
        ++st.path_at;
        play_sound(u"mov", 0);
        // Trap searches and the moves of other parties belong to fields; on a site level the walk
        // goes straight to its next step.
        if (!field)
            continue;
        loc_trap_search();
        // A trap that left nobody alive ends the walk: the time step ends the game.
        if (!plyr_pty().any_alive())
            break;
        loc_ptys_step();
        // Being noticed breaks off the walk, even if steps remain.
        if (loc_ptys_notice() != 0)
            break;
    }
    st.path.clear();
    st.path_at = 0;
    // True only on arrival, so a walk that was broken off makes loc_work and loc_left_click give
    // up their action.
    return loc_pt == cell;
}
