/*
 * Changes the cell of units on the battle map and refreshes what depends on their position. A walk
 * finds its path and takes it cell by cell through u_step, which pushes and knock-back use as
 * well; u_step and u_place_at both end in u_after_move. The path, index and shift flag describe
 * the one running walk and are reset when it returns. Trial moves bypass u_after_move, so light,
 * auras and areas do not follow them, and their turn state is kept in a single slot until the
 * undo. Hooks can replace or accompany several of the steps.
 */
#include "battle/field/btl_walk.h"

#include <algorithm>

#include "app/ani.h"
#include "app/sound.h"
#include "base/debug_out.h"
#include "base/text_rec.h"
#include "battle/ai/btl_ai.h"
#include "battle/field/btl_area.h"
#include "battle/field/btl_aura.h"
#include "battle/field/btl_move.h"
#include "battle/field/btl_query.h"
#include "battle/field/btl_vis.h"
#include "battle/loop/btl_loop.h"
#include "battle/loop/btl_state.h"
#include "battle/orders/btl_can_use.h"
#include "battle/field/btl_targeting.h"
#include "rules/fixed_ids.h"
#include "units/combat/u_conds.h"
#include "units/stats/u_calc_atk.h"

namespace btl_walk {

// The running walk: its path, the index reached (-1 none) and its shift flag.
std::vector<pt_t> path;
int32_t idx = -1;
int32_t shift = 0;
// The trial move: whether one is in force and the turn state it saved.
int32_t trial = 0;
// One slot without a note of its unit: a second trial move overwrites it, and the undo must be
// given the same unit.
u_turn_state_t saved;

constexpr uint32_t notice_red = 0xFFEE3366u;
constexpr int32_t notice_font = 19;
constexpr uint32_t notice_float = 1;
constexpr int32_t act_move = 1;

int32_t sign(int32_t v)
{
    return (v > 0) - (v < 0);
}

bool on_map(pt_t p)
{
    return btl_st().map != nullptr && btl_st().map->contains(p);
}

void stat(unit_t& u, const char* key)
{
    if (btl_move_hooks().stat)
        btl_move_hooks().stat(u, key);
}

void clear_hover(unit_t& u)
{
    if (btl_move_hooks().clear_hover)
        btl_move_hooks().clear_hover(u);
}

void cant_fly_notice(const unit_t& u)
{
    if (u.btl.side == 0 && !u_ai_controlled(u))
        ui_notify(get_text(u"s_cant_fly_to").n, notice_red, notice_font, notice_float);
}

// The walk state goes back to idle on every way out of a walk.
struct walk_end_t {
    ~walk_end_t()
    {
        idx = -1;
        path.clear();
        shift = 0;
    }
};

// Move back after a stop: along the path while another unit shares the cell, finally the start.
void move_back(unit_t& u, int32_t at, pt_t start)
{
    // Example: a walk along A, B, C stops on B (index 1) beside another unit. The unit goes back
    // to A, and if A is shared too, to the start, where the search ends whoever stands there. A
    // unit alone on its cell does not move.
    int32_t i = at;
    while (bf_units_at(u.pos) > 1 && i >= 0) {
        --i;
        u.pos = i >= 0 ? path[size_t(i)] : start;
    }
    u_after_move(u, false);
}

int32_t walk(unit_t& u, pt_t target, uint32_t order_flags)
{
    // Only a grip gained on the way stops the walk; a unit already held at the start is not
    // stopped for that.
    const bool free_at_start = !u_held(u);
    const pt_t start = u.pos;
    const walk_end_t end;
    // From here bf_walk_running answers true, even while the path is still being sought.
    idx = 0;
    shift = (order_flags & ord_shift) != 0 ? 1 : 0;
    if (!bf_path_to(u, target, path))
        path.clear();
    {
        // The walk's own marks see every unit, not only the ones its side sees.
        const bf_fog_off_t fog_off;
        // The block ends the fog object's life right after this call, so the path search above and
        // the steps below run without it.
        bf_set_move_costs(u, mv_mode::walking);
    }
    if (path.empty() && target != start)
        return walk_stopped;
    int32_t last = int32_t(path.size()) - 1;
    if (shift == 0 && u_flies(u) && !u_is_eth(u)) {
        // A flyer may cross cells it cannot stand on but has to end on one where it can. With five
        // path cells and the last two unfit, land goes from 4 to 2 and the walk ends at index 2.
        // With no fit cell it is refused before any step.
        int32_t land = last;
        while (land >= 0 && !pt_standable_for(path[size_t(land)], u))
            --land;
        if (land < last)
            cant_fly_notice(u);
        if (land < 0)
            return walk_refused;
        last = land;
    }
    int32_t result = walk_moved;
    // A battle decided on the way ends the loop too, and the result then stays walk_moved.
    while (idx <= last && btl_no_result()) {
        const bool final_cell = idx == last;
        const int32_t sf = (final_cell ? step_final : 0) | (shift != 0 ? step_shift : 0);
        // The step itself can kill the walker, since it may enter areas, so hit points are checked
        // even after success.
        if (!u_step(u, path[size_t(idx)], sf) || u.hp < 1) {
            result = walk_stopped;
            break;
        }
        if (!final_cell) {
            // Stopping on sight requires the unit to be alone on its cell, so no move back is
            // needed here.
            if ((order_flags & ord_stop_on_sight) != 0 && u_ai_controlled(u) && bf_units_at(u.pos) == 1 &&
                mv_hostile_seen(u)) {
                result = walk_stopped;
                break;
            }
            const bool threatened = (bf_node_flags(u.pos) & pn_no_pass) != 0;
            // Asked again after each step but the last, because what happened on the new cell may
            // have taken the ability to move away.
            const bool can_go_on = mv_can_use(u, act_move);
            if (threatened || !can_go_on || (free_at_start && u_held(u))) {
                result = walk_stopped;
                if (u.hp >= 1)
                    move_back(u, idx, start);
                break;
            }
        }
        ++idx;
        // A step that ended the walk early has left the loop already and is not counted.
        stat(u, "step");
    }
    // The unit faces along the line from start to ordered target, not along its last step.
    if (result == walk_moved)
        u.btl.facing = u_line_dir(u, start, target);
    return result;
}

void move_quiet(unit_t& u, pt_t cell)
{
    // A trial move pays what the move order to the cell would cost.
    mv_trial_cost(u, cell);
    // Cost and direction are both worked out from the cell the unit still stands on, so the
    // position changes last.
    u.btl.facing = u_line_dir(u, u.pos, cell);
    u.pos = cell;
}

}  // namespace btl_walk

void mv_light_refresh(unit_t& u)
{
    // A hook that is set replaces the built-in rule rather than adding to it; the functions down
    // to mv_trial_cost work the same way.
    if (const auto& f = btl_move_hooks().light_refresh)
        f(u);
    else
        btl_u_light_refresh(u);
}

void mv_area_enter(unit_t& u)
{
    if (const auto& f = btl_move_hooks().area_enter)
        f(u);
    else
        area_enter(u);
}

bool mv_hostile_seen(const unit_t& u)
{
    const auto& f = btl_move_hooks().hostile_in_view;
    return f ? f(u) : ai_hostile_in_view(u);
}

bool mv_can_use(const unit_t& u, int32_t act)
{
    const auto& f = btl_move_hooks().can_use_act;
    return f ? f(u, act) : u_can_use_act(u, act);
}

void mv_trial_cost(unit_t& u, pt_t to)
{
    if (const auto& f = btl_move_hooks().trial_cost) {
        f(u, to);
        return;
    }
    const btl_order_t o = btl_move_order(u, to, 0);
    u_pay_act(u, o.id, o.flags);
}

u_turn_state_t u_turn_state_save(const unit_t& u)
{
    // The values follow the field order of u_turn_state_t; the last three share a type, so a swap
    // would go unnoticed by the compiler.
    return u_turn_state_t{u.pos, u.btl.act_lv, u.btl.turn_flags, u.btl.facing};
}

void u_turn_state_restore(unit_t& u, const u_turn_state_t& st)
{
    u.pos = st.cell;
    u.btl.act_lv = st.ap;
    u.btl.turn_flags = st.tflags;
    u.btl.facing = st.facing;
}

bool u_held(const unit_t& u)
{
    return !u.conds.holders.empty();
}

bool u_immovable(const unit_t& u)
{
    return !u.conds.can_move();
}

int32_t u_walk_path(unit_t& u, pt_t target, uint32_t order_flags)
{
    if (!btl_walk::on_map(target) || !btl_walk::on_map(u.pos)) {
        debug_print(u"u_walk_path: the target cell or the walker's cell lies outside the battle map");
        return walk_refused;
    }
    const int32_t r = btl_walk::walk(u, target, order_flags);
    btl_walk::clear_hover(u);
    // Counted for stopped walks as well, and for a flyer refused for want of a landing cell; only
    // the map check above leaves earlier.
    btl_walk::stat(u, "mov");
    if ((order_flags & ord_shift) != 0)
        btl_walk::stat(u, "shift");
    return r;
}

bool u_step(unit_t& u, pt_t cell, int32_t step_flags)
{
    // The distance must be exactly 1, diagonals included, so a step onto the unit's own cell is
    // refused.
    if (!btl_walk::on_map(cell) || cheb_dist(u.pos, cell) != 1)
        return false;
    // Cells in the middle of a walk skip this test, which lets a walker pass where it could not
    // stay.
    if ((step_flags & (step_final | step_stand)) != 0 && !pt_standable_for(cell, u))
        return false;
    // Flag 4 spares the corner test only: a straight push never goes through a blocked cell.
    if ((step_flags & step_no_diag) == 0 ? !pass_step_ok(u.pos, cell) : bf_node_class(cell) == 6)
        return false;
    const bool flying = (step_flags & step_shift) == 0 && u_flies(u);
    const auto& h = btl_move_hooks();
    // Tested before the position changes, so a step out of or into the player's sight is heard.
    if (btl_seen_by_player(u.pos) || btl_seen_by_player(cell))
        ui_play_snd(flying ? "mov_fly" : "mov", 0);
    if (h.step_ani)
        h.step_ani(u, cell);
    u.pos = cell;
    // A flying step enters no areas; a shift step never counts as flying and does enter them.
    u_after_move(u, !flying);
    if (h.into_view)
        h.into_view(u);
    return true;
}

void u_push_line(unit_t& u, pt_t target)
{
    // The only standing test of a push: the steps below do not ask for one.
    if (!pt_standable_for(target, u))
        return;
    const int32_t dx = target.x - u.pos.x, dy = target.y - u.pos.y;
    // From (2,2) to (5,5) this gives 3 steps of (1,1). The direction stays fixed, so the target
    // must lie on a row, column or exact diagonal to be reached.
    const int32_t steps = std::max(std::abs(dx), std::abs(dy));
    const int32_t sx = btl_walk::sign(dx), sy = btl_walk::sign(dy);
    for (int32_t i = 0; i < steps; ++i)
        if (!u_step(u, pt_t{u.pos.x + sx, u.pos.y + sy}, step_no_diag))
            break;
    btl_walk::clear_hover(u);
}

int32_t u_knock_back(const unit_t& pusher, unit_t& pushed, int32_t n)
{
    if (u_immovable(pushed))
        return 0;
    // Only the signs count: a pusher at (4,4) and a unit at (6,5) give (1,1). If both share a cell
    // the direction is (0,0), u_step refuses it and the result is 0.
    const int32_t sx = btl_walk::sign(pushed.pos.x - pusher.pos.x);
    const int32_t sy = btl_walk::sign(pushed.pos.y - pusher.pos.y);
    int32_t moved = 0;
    for (; moved < n; ++moved) {
        const pt_t next{pushed.pos.x + sx, pushed.pos.y + sy};
        // Each cell must allow standing, since the unit may come to rest on any of them. The break
        // skips the increment, so only completed steps are counted.
        if (!btl_walk::on_map(next) || !u_step(pushed, next, step_stand))
            break;
    }
    return moved;
}

void u_place_at(unit_t& u, pt_t cell)
{
    // Only the map border and a unit of the same plane prevent placing; no distance, passage or
    // terrain test is made here.
    if (!btl_walk::on_map(cell) || u_at_cell(cell, !u_is_eth(u)) != nullptr)
        return;
    u.pos = cell;
    u_after_move(u, true);
    btl_walk::clear_hover(u);
}

void u_after_move(unit_t& u, bool enter_areas)
{
    mv_light_refresh(u);
    btl_auras_refresh();
    // A grip or link may no longer hold from the new cell.
    conds_check_links();
    // Powers 299 and 300 count the units around: every holder's figures follow a move.
    for (unit_t* o : btl_st().units)
        if (o != nullptr && u_has_pos_pwr(*o))
            o->recalc();
    // Areas come last, so their effects meet a unit whose light, auras and links already fit the
    // new cell. They may hurt it, so callers should check its hit points afterwards.
    if (enter_areas)
        mv_area_enter(u);
}

void u_trial_move(unit_t& u, pt_t cell)
{
    // Staying put costs nothing, and clearing the flag keeps a following undo from restoring an
    // older state.
    if (cell == u.pos) {
        btl_walk::trial = 0;
        return;
    }
    btl_walk::trial = 1;
    // Must come before the move, which pays action points and changes cell and facing.
    btl_walk::saved = u_turn_state_save(u);
    btl_walk::move_quiet(u, cell);
}

void u_trial_undo(unit_t& u)
{
    if (btl_walk::trial == 1)
        u_turn_state_restore(u, btl_walk::saved);
    btl_walk::trial = 0;
}

void u_move_quiet(unit_t& u, pt_t cell)
{
    btl_walk::move_quiet(u, cell);
}

bool bf_walk_running()
{
    return btl_walk::idx >= 0;
}

int32_t bf_walk_idx()
{
    return btl_walk::idx;
}

const std::vector<pt_t>& bf_walk_path()
{
    // A reference to the live path, which is emptied when the walk ends; copy it to keep the
    // cells.
    return btl_walk::path;
}
