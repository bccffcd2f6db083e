/*
 * Works out which cells an action may be aimed at, which cells it then covers, what it costs, how
 * far it reaches, and the hit-chance markers for it. Target cells come from a scan of the square
 * around the unit, filtered by distance and by a line-of-fire rule. That rule reads one shared
 * grid pointer, so the grid has to be prepared for the unit before it is asked, and each
 * preparation replaces the last. Area shapes are built from the aimed cell or from the target
 * cells, then tested again on a newly prepared grid. The marker functions fill global lists and a
 * mode that the draw function reads later.
 */
#include "battle/field/btl_targeting.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <iterator>
#include <utility>

#include "app/input.h"
#include "app/mtxt_text.h"
#include "battle/ai/btl_action_preview.h"
#include "battle/field/btl_vis.h"
#include "battle/field/btl_move.h"
#include "battle/field/btl_walk.h"
#include "battle/loop/btl_rule_opts.h"
#include "battle/field/btl_query.h"
#include "battle/loop/btl_state.h"
#include "battle/orders/btl_can_use.h"
#include "maps/fov.h"
#include "maps/geo.h"
#include "maps/tmap.h"
#include "rules/fixed_ids.h"
#include "rules/pwr.h"
#include "rules/vocab.h"
#include "units/combat/u_atk_record.h"
#include "units/combat/u_atk_info.h"

std::vector<stat_marker_t> btl_marks;
// Of the marker functions here just btl_marks_preview fills this list; btl_marks_preview_at leaves
// it empty. The pointers are borrowed from the battle's unit list.
std::vector<unit_t*> btl_mark_units;
int32_t btl_marks_mode = 0;
// btl_marks_clear leaves this text alone, so it outlives the markers until the next preview writes
// it.
Str btl_preview_text;

namespace btl_tgt {

constexpr int32_t cond_eth = fid::cond_ethereal;     // own plane: sees past full cover
constexpr int32_t cond_turned = 1330;                 // fights for the other side: aims at allies
constexpr int32_t act_view_only = fid::pwr_mark_slay;  // its cells must be in the unit's view

// Targeting grid: the grid of the last preparation.
const pass_grid_t* cur_grid = nullptr;

// The action record of an id, null for a plain power or an unknown id.
const act_t* act_of(int32_t id) { return pwr_exists(id) ? pwr_by_id(id).as_act() : nullptr; }

// Melee: measured as a touch or melee weapon (reach rules, corner rule of the cover test).
bool is_melee(const act_t& a) { return a.rng == 1 || a.atk == atk_kind::melee || a.id == fid::pwr_mnv_trip; }

// The action has an area at all for the unit.
bool has_area(const unit_t& u, const act_t& a) { return a.u_aoe(&u) != 0; }

// Targeting mode of an action: the narrow one for areas that are not weapon attacks and for
// short touches, else enemy units block their cells.
int32_t tgt_mode(const unit_t& u, const act_t& a, int32_t r)
{
    // The two results differ in bit 0x10000. A melee attack with rng 1 and r 1 gets 0x220, the
    // same attack with r 2 gets 0x10220. A ranged attack gets 0x10220 at any reach, even when it
    // has an area.
    const bool wpn = a.atk == atk_kind::melee || a.atk == atk_kind::ranged;
    if ((has_area(u, a) && !wpn) || (a.rng <= 1 && a.atk != atk_kind::ranged && r < 2))
        return 0x220;
    return 0x10220;
}

int32_t sgn(int32_t v) { return (v > 0) - (v < 0); }

// Cell set: membership of cells of the battle map, for the restrictions to target cells.
class cell_set_t {
public:
    cell_set_t(const base_tmap_t& m, const std::vector<pt_t>& cells) : w_(m.width()), h_(m.height())
    {
        // One byte per cell, row by row: on a map 20 wide, cell (3, 2) is entry 2 * 20 + 3 = 43.
        // Listed cells outside the map are dropped, as their index would hit another cell or miss
        // the array.
        bits_.assign(size_t(w_) * size_t(h_), 0);
        for (pt_t c : cells)
            if (c.x >= 0 && c.y >= 0 && c.x < w_ && c.y < h_)
                bits_[size_t(c.y) * size_t(w_) + size_t(c.x)] = 1;
    }
    bool has(pt_t c) const
    {
        // The bounds are tested before the index is formed, so a cone cell past the map edge
        // answers false.
        return c.x >= 0 && c.y >= 0 && c.x < w_ && c.y < h_ && bits_[size_t(c.y) * size_t(w_) + size_t(c.x)] != 0;
    }

private:
    int32_t w_, h_;
    std::vector<uint8_t> bits_;
};

// Marks asked: the option is on, or an Alt key or the middle mouse button is held.
bool marks_asked() { return show_all_hits_in_rng || ui_alt_or_mid_btn(); }

// Default marks: the unit's default attack's markers when that attack has no area.
void default_marks(const unit_t& u)
{
    // The id may name something that is no action, hence the null test. In that case, or when the
    // attack has an area, markers already set stay as they are.
    const int32_t id = u.atk_act();
    const act_t* a = act_of(id);
    if (a != nullptr && !has_area(u, *a))
        btl_marks_for_act(u, id, 0);
}

}  // namespace btl_tgt

btl_tgt_hooks_t& btl_tgt_hooks()
{
    // Built on the first call and shared by all callers, so a hook set once holds for the rest of
    // the run.
    static btl_tgt_hooks_t h;
    return h;
}

bool tgt_fog_on()
{
    const auto& f = btl_tgt_hooks().fog_on;
    return f ? f() : bf_fog_on() != 0;
}

bool tgt_explored(const unit_t& u, pt_t cell)
{
    const auto& f = btl_tgt_hooks().explored;
    return f ? f(u, cell) : btl_explored_by_side(cell, u.btl.side);
}

bool tgt_can_shift(const unit_t& u, pt_t cell)
{
    const auto& f = btl_tgt_hooks().can_shift_to;
    return f ? f(u, cell) : u_can_shift_to(u, cell);
}

bool tgt_can_use(const unit_t& u, int32_t id)
{
    const auto& f = btl_tgt_hooks().can_use_act;
    return f ? f(u, id) : u_can_use_act(u, id);
}

std::vector<stat_marker_t> tgt_stat_marks(const unit_t& u, const btl_order_t& order)
{
    if (const auto& f = btl_tgt_hooks().stat_markers)
        return f(u, order);
    // The preview only reads the unit; the context type wants it writable.
    std::vector<stat_marker_t> m;
    stat_markers(const_cast<unit_t&>(u), order, m);
    return m;
}

void tgt_stat_preview(const unit_t& u, const btl_order_t& order, std::vector<stat_marker_t>& marks, Str& text)
{
    if (const auto& f = btl_tgt_hooks().stat_preview)
        f(u, order, marks, text);
    else
        stat_preview(const_cast<unit_t&>(u), order, marks, text);
}

void tgt_trial_move(unit_t& u, pt_t cell)
{
    if (const auto& f = btl_tgt_hooks().trial_move)
        f(u, cell);
    else
        u_trial_move(u, cell);
}

void tgt_trial_undo(unit_t& u)
{
    if (const auto& f = btl_tgt_hooks().trial_undo)
        f(u);
    else
        u_trial_undo(u);
}

// Keeps a pointer, not a copy: lof_class reads the grid as it stands when it is called. A hook may
// give null, and lof_class then counts no cover from the grid.
const pass_grid_t* tgt_grid_prep(const unit_t& u, int32_t mode)
{
    namespace t = btl_tgt;
    if (const auto& h = btl_tgt_hooks().tgt_costs) {
        t::cur_grid = h(u, mode);
        return t::cur_grid;
    }
    bf_set_tgt_costs(u, mode);
    t::cur_grid = &bf_tgt_grid();
    return t::cur_grid;
}

void act_cone_cells(pt_t o, int32_t sx, int32_t sy, int32_t r, std::vector<pt_t>& out)
{
    // Aiming at the origin itself gives no direction, and so no cone.
    if (sx == 0 && sy == 0)
        return;
    // Diagonal block: from (5, 5) toward (1, 1) with r 2 it gives (6, 6), (6, 7), (7, 6) and (7,
    // 7). Both offsets start at 1, so the origin's own row and column stay out.
    if (sx != 0 && sy != 0) {
        for (int32_t i = 1; i <= r; ++i)
            for (int32_t j = 1; j <= r; ++j)
                out.push_back({o.x + sx * i, o.y + sy * j});
        return;
    }
    // Step k adds the axis cell and k - 1 cells on either side. From (5, 5) toward (1, 0) with r
    // 2: (6, 5), then (7, 5), (7, 6) and (7, 4). The total is r * r cells.
    for (int32_t k = 1; k <= r; ++k) {
        const pt_t axis{o.x + sx * k, o.y + sy * k};
        out.push_back(axis);
        for (int32_t j = 1; j < k; ++j) {
            // Across the axis: x-axis cones spread in y, y-axis cones in x.
            out.push_back({axis.x + (sx == 0 ? j : 0), axis.y + (sy == 0 ? j : 0)});
            out.push_back({axis.x - (sx == 0 ? j : 0), axis.y - (sy == 0 ? j : 0)});
        }
    }
}

// Appends to out without clearing it, so the result also counts cells that were there before. With
// cf::rule the targeting grid must already be prepared for this unit.
bool cells_in_range(std::vector<pt_t>& out, const unit_t& u, int32_t r, int32_t flags, int32_t id)
{
    const base_tmap_t* m = btl_st().map;
    if (m == nullptr || r < 0)
        return !out.empty();
    // No cell of the map lies further off than its longer side, so a huge range is cut to that
    // before the square is walked. With r 50 on a 30 by 20 map, e is 30.
    const int32_t e = std::min(std::max(m->width(), m->height()), r);
    // A starting guess, not a bound: e 5 reserves 25 entries while the square has 121, and the
    // vector grows when needed.
    out.reserve(out.size() + size_t(e) * size_t(e));
    const bool not_eth = !u.conds.has(btl_tgt::cond_eth);
    // Rows run from low y to high y, and cells within a row from low x to high x; the cells are
    // returned in that order.
    for (int32_t dy = -e; dy <= e; ++dy)
        for (int32_t dx = -e; dx <= e; ++dx) {
            if (dx == 0 && dy == 0 && (flags & cf::not_own))
                continue;
            // Range 1 takes all eight neighbours whatever the distance rule.
            if (e != 1 && !in_reach(dx, dy, e, flags & cf::diag1))
                continue;
            const pt_t c{u.pos.x + dx, u.pos.y + dy};
            if (!m->contains(c))
                continue;
            if ((flags & cf::unit) && btl_unit_at(c) == nullptr)
                continue;
            if ((flags & cf::rule) && !act_tgt_rule(u, id, u.pos, c))
                continue;
            if ((flags & cf::free) && !pt_free_cell(c))
                continue;
            // The actor's own cell is taken by the actor: a move or teleport there is none.
            if ((flags & cf::stand) && !pt_standable(c, not_eth, nullptr))
                continue;
            if (id == btl_tgt::act_view_only && !btl_u_sees(u, c))
                continue;
            out.push_back(c);
        }
    return !out.empty();
}

bool act_tgt_cells(const unit_t& u, int32_t id, std::vector<pt_t>& out, int32_t extra)
{
    out.clear();
    const act_t* a = btl_tgt::act_of(id);
    if (a == nullptr || btl_st().map == nullptr)
        return false;
    const int32_t r = a->u_rng(&u, false);
    // Must come before the scan, since act_tgt_rule reads this grid through lof_class. It stays
    // the current grid after the call.
    tgt_grid_prep(u, btl_tgt::tgt_mode(u, *a, r));
    int32_t flags = extra | (act_skips_own_cell(*a) ? cf::not_own | cf::rule : cf::rule);
    // Matters at reach 2: the cell at (2, 2) costs 1 + 2 = 3 by alternating diagonals and falls
    // outside, but its larger difference is 2 and falls inside.
    if (btl_tgt::is_melee(*a) && r <= 2)
        flags |= cf::diag1;
    // An area may be centred on an empty cell, so a caller's demand for a unit on the cell is
    // dropped.
    if (btl_tgt::has_area(u, *a))
        flags &= ~cf::unit;
    return cells_in_range(out, u, r, flags, id);
}

std::vector<pt_t> act_tgt_cells_vec(const unit_t& u, int32_t id)
{
    std::vector<pt_t> out;
    act_tgt_cells(u, id, out, 0);
    return out;
}

bool act_tgt_rule(const unit_t& u, int32_t id, pt_t from, pt_t cell)
{
    const act_t* a = btl_tgt::act_of(id);
    const base_tmap_t* m = btl_st().map;
    if (a == nullptr || m == nullptr || !m->contains(cell))
        return false;
    // These actions need neither line of fire nor open ground; being on the map is enough.
    if ((a->tgt_flags & 0x1) || (a->flags & pwf_plain_act))
        return true;
    const int32_t c = lof_class(from, cell, btl_tgt::is_melee(*a));
    const bool eth = u.conds.has(btl_tgt::cond_eth);
    if (!eth && c == 4)
        return false;
    // Comes after the class test, so pwf_no_walls lifts the wall test but not a blocked line,
    // while an ethereal unit is past both.
    if ((a->flags & pwf_no_walls) || eth)
        return true;
    if (m->fly_pass_at(cell.x, cell.y) != 6)
        return true;
    // A wall the side has never seen might be open ground: it may be aimed at under the fog.
    return tgt_fog_on() && !tgt_explored(u, cell);
}

int32_t lof_class(pt_t from, pt_t to, bool melee)
{
    const base_tmap_t* m = btl_st().map;
    int32_t c = 0;
    if (btl_tgt::cur_grid != nullptr)
        c = fov_cover_between(*btl_tgt::cur_grid, from, to, melee ? 1 : 0);
    // Classes 3 and 4 are final: the target tile's own cover could not raise them.
    if (c == 3 || c == 4 || m == nullptr)
        return c;
    // The target tile's flags can raise the class but not lower it, and are tried from the
    // strongest down. Class 2 with 0x400 stays 2, class 1 with 0x800 becomes 2, and 0x1000 gives 3
    // over any lower class.
    const int32_t f = cell_tile_flags(*m, to);
    if (f & 0x1000)
        return 3;
    if (f & 0x800)
        return std::max(c, 2);
    if (f & 0x400)
        return std::max(c, 1);
    return c;
}

bool ignores_cover(const unit_t& u, const act_t& act, int32_t value)
{
    if (act.id == fid::pwr_act_bow_1202 || act.id == fid::pwr_act_bow_1203)
        return true;
    // Past the two bow actions, only ranged attacks and preliminary ranged touches (pre_vs 8 with
    // rng above 1) can ignore cover.
    if (!(act.atk == atk_kind::ranged || (act.pre_vs == 8 && act.rng > 1)))
        return false;
    // The value is either a cover class or a percentage. Classes 1 to 3 are all below 50, so the
    // weaker power ignores each of them; of percentages it ignores 20 but not 50.
    return u.pwrs.has(fid::pwr_ignore_conc) || (u.pwrs.has(fid::pwr_ignore_conc_50) && value < 50);
}

// Gives 0 also for an id that is no action and when there is no map, so 0 alone does not show that
// the cell may be aimed at.
int32_t act_cover(const unit_t& u, int32_t id, pt_t cell)
{
    const act_t* a = btl_tgt::act_of(id);
    if (a == nullptr || btl_st().map == nullptr)
        return 0;
    tgt_grid_prep(u, btl_tgt::tgt_mode(u, *a, a->u_rng(&u, false)));
    const int32_t r = lof_class(u.pos, cell, btl_tgt::is_melee(*a));
    // Class 4 is left out: a blocked line stays 4 even for a unit that ignores cover.
    if (r >= 1 && r <= 3 && ignores_cover(u, *a, r))
        return 0;
    return r;
}

bool act_area_cells(const unit_t& u, int32_t id, pt_t p, std::vector<pt_t>& out)
{
    namespace t = btl_tgt;
    out.clear();
    const act_t* a = t::act_of(id);
    const base_tmap_t* m = btl_st().map;
    if (a == nullptr || m == nullptr)
        return false;
    const int32_t k = a->u_aoe(&u);
    const pt_t up = u.pos;
    // The origin is the cell from which the final test looks at each covered cell. For -2 it is
    // the unit's neighbour toward p: a unit at (5, 5) aiming at (9, 3) gets (6, 4).
    pt_t o = p;
    if (k == -1)
        o = up;
    else if (k == -2)
        o = {up.x + t::sgn(p.x - up.x), up.y + t::sgn(p.y - up.y)};
    const int32_t side = std::max(m->width(), m->height());
    const rect_t clip = m->tiles.bounds();
    std::vector<pt_t> l;
    if (k == 0) {
        l.push_back(o);
    } else if (k >= 1) {
        pts_in_square(o, std::min(k, side), l, act_skips_own_cell(*a) ? 1 : 0, &clip);
    } else if (k == -3) {
        l = pts_line(up, o);
        // The line's first point is dropped; the test is needed because erasing from an empty
        // vector is undefined.
        if (!l.empty())
            l.erase(l.begin());
    } else if (k == -4) {
        l = pts_in_rect(clip);
    } else if (k == -7) {
        // not_self keeps the unit out of the group, so it uses up none of the limit, and its cell
        // is added afterwards. Caster level 10 gives at most 10 / 3 = 3 others, four cells in all.
        std::vector<unit_t*> grp;
        u_group(grp, u, btl_rel::not_self | btl_rel::same_side | btl_rel::not_summoned | btl_rel::adj_not_sealed, 0,
                u.caster_lv() / 3);
        for (const unit_t* g : grp)
            l.push_back(g->pos);
        l.push_back(up);
    } else if (k == -1 || k == -2 || k == -5 || k == -6) {
        // This call prepares the grid in the action's own mode, one reason the grid is set again
        // before the final test.
        const std::vector<pt_t> tc = act_tgt_cells_vec(u, id);
        const t::cell_set_t in_t(*m, tc);
        if (k == -1) {
            const bool skip = act_skips_own_cell(*a);
            for (pt_t c : tc)
                if (!(skip && c == up))
                    l.push_back(c);
        } else if (k == -2) {
            std::vector<pt_t> cone;
            // When p is the unit's own cell both signs are 0, the cone is empty and the function
            // returns false.
            act_cone_cells(up, t::sgn(o.x - up.x), t::sgn(o.y - up.y), std::min(a->u_rng(&u, false), side), cone);
            for (pt_t c : cone)
                if (in_t.has(c))
                    l.push_back(c);
        } else {
            // Both start as p, so a flank cell still equal to p counts as none. The aimed cell is
            // taken without the target-cell test; -5 adds at most one flank cell, -6 at most two.
            pt_t f1 = p, f2 = p;
            pt_flank_cells(up, p, &f1, &f2);
            l.push_back(p);
            if (f1 != p && in_t.has(f1))
                l.push_back(f1);
            if (k == -6 && f2 != p && in_t.has(f2))
                l.push_back(f2);
        }
    }
    // The covered cells are judged in mode 0x220 whatever mode the action is aimed in. The test
    // looks from the origin, so a blast can cover a cell its caster has no line to, and a wall
    // beside the centre can shield one the caster sees.
    tgt_grid_prep(u, 0x220);
    out.reserve(l.size());
    for (pt_t c : l)
        if (m->contains(c) && act_tgt_rule(u, id, o, c))
            out.push_back(c);
    return !out.empty();
}

// Spreads like a flood fill from u. The filter is asked relative to the member being touched, not
// to u, and adj_not_sealed is added to whatever flags come in.
void u_group(std::vector<unit_t*>& out, const unit_t& u, uint32_t flags, int32_t param, int32_t limit)
{
    const std::vector<unit_t*>& all = btl_st().units;
    std::vector<uint8_t> in(all.size(), 0);
    std::vector<const unit_t*> members{&u};
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i] == &u)
            in[i] = 1;
    // Grow until a pass adds nobody: a unit joins by touching any member.
    for (bool grew = true; grew;) {
        grew = false;
        for (size_t i = 0; i < all.size(); ++i) {
            if (in[i] || all[i] == nullptr)
                continue;
            for (const unit_t* g : members)
                if (btl_rel_ok(*g, *all[i], flags | btl_rel::adj_not_sealed, param)) {
                    in[i] = 1;
                    members.push_back(all[i]);
                    grew = true;
                    // Must leave the loop at once: the push_back above may have moved the storage
                    // that this loop is walking.
                    break;
                }
        }
    }
    out.clear();
    // The group keeps the turn order, so a cut is the same for every caller.
    for (size_t i = 0; i < all.size(); ++i)
        if (in[i] && !((flags & 0x1) && all[i] == &u))
            out.push_back(all[i]);
    // A zero or negative limit empties the group; caster level 2 gives 2 / 3 = 0 and so nobody.
    const size_t cap = size_t(std::max(limit, 0));
    if (out.size() > cap)
        out.resize(cap);
}

std::vector<unit_t*> act_possible_tgts(const unit_t& u, int32_t id)
{
    std::vector<unit_t*> out;
    const std::vector<pt_t> cells = act_tgt_cells_vec(u, id);
    if (cells.empty())
        return out;
    // Both words hold not_held_by (0x20000) and in_cells (0x800); they differ in the last digit,
    // 0x4 for same_side and 0x2 for hostile.
    const uint32_t rel = u.conds.has(btl_tgt::cond_turned) ? 0x20804u : 0x20802u;
    for (unit_t* t : btl_st().units)
        if (t != nullptr && btl_rel_ok(u, *t, rel | btl_rel::in_cells, 0, pt_t{-1, -1}, &cells))
            out.push_back(t);
    return out;
}

// Looks at the cell alone, not at sides, so an ally on a target cell passes. Each call scans the
// whole range again; for many units act_possible_tgts scans once.
bool act_can_target_unit(const unit_t& u, int32_t id, const unit_t& tgt)
{
    return pt_in_list(act_tgt_cells_vec(u, id), tgt.pos);
}

btl_order_t btl_move_order(const unit_t& u, pt_t cell, uint32_t flags)
{
    // The flag is what makes u_pay_act charge 1 for the move, so it must be settled when the order
    // is built, before the unit moves.
    if (tgt_can_shift(u, cell))
        flags |= ord_shift;
    return {fid::pwr_ord_move, 0, cell.x, cell.y, flags};
}

int32_t act_cost(const unit_t& u, const act_t& act)
{
    switch (act.id) {
    case fid::pwr_ord_end_turn:
        // Costs all of act_lv, however much that is.
        return u.btl.act_lv;
    case fid::pwr_ord_swap_wpns:
        if (u.pwrs.has(fid::pwr_quick_draw))
            return 1;
        break;
    case fid::pwr_act_open_guard:
        if (u.pwrs.has(fid::pwr_quick_guard))
            return 2;
        break;
    case fid::pwr_act_57:
        if (u.pwrs.has(fid::pwr_act_57_slow))
            return 3;
        break;
    default:
        break;
    }
    return act.cost;
}

bool u_pay_act(unit_t& u, int32_t id, uint32_t order_flags)
{
    const act_t* a = btl_tgt::act_of(id);
    if (a == nullptr)
        return false;
    int32_t cost = act_cost(u, *a);
    // A single attack with the whole turn still ahead takes the whole turn.
    if (cost == 3 && (a->atk == atk_kind::melee || a->atk == atk_kind::ranged) && u.btl.act_lv == 4)
        cost = 4;
    // Applied last, so a shift costs 1 whatever was worked out above.
    if (order_flags & ord_shift)
        cost = 1;
    return u.spend_act(cost, id == fid::pwr_ord_move);
}

int32_t act_pre_atk_kind(const act_t& act)
{
    if (act.pre_vs != 8)
        return 0;
    return act.rng == 1 ? 3 : act.rng > 1 ? 4 : 0;
}

int32_t u_best_reach(const unit_t& u, int32_t id)
{
    if (btl_tgt::act_of(id) == nullptr)
        return 0;
    std::vector<atk_info_t> recs;
    u_atk_info(recs, u, id, 0);
    // Starting from 0 makes a unit without attack records for the action reach 0.
    int32_t best = 0;
    for (const atk_info_t& r : recs)
        best = std::max(best, r.range);
    return best;
}

// act_reach reads these fields without checking their age, so this must run again after a change
// to the unit's attacks or powers. Both unarmed reaches hang on power 383, also the one for 421.
void u_cache_reaches(unit_t& u)
{
    const bool unarmed = u.pwrs.has(fid::pwr_atk_unarmed_383);
    u.atk_left_383 = unarmed ? u_best_reach(u, fid::pwr_atk_unarmed_383) : 0;
    u.atk_left_421 = unarmed ? u_best_reach(u, fid::pwr_atk_unarmed_421) : 0;
    u.atk_left_92 = u.pwrs.has(fid::pwr_mnv_trip) ? u_best_reach(u, fid::pwr_mnv_trip) : 0;
    u.atk_left_mle = u_best_reach(u, fid::pwr_atk_melee);
    u.atk_left_rng = u_best_reach(u, fid::pwr_atk_ranged);
}

int32_t act_reach(const unit_t& u, int32_t id)
{
    // The ids with a reach of their own come first; otherwise the test on atk below could give
    // them the general melee or ranged value.
    switch (id) {
    case fid::pwr_mnv_trip:
        return u.atk_left_92;
    case fid::pwr_atk_unarmed_383:
        return u.atk_left_383;
    case fid::pwr_atk_unarmed_421:
        return u.atk_left_421;
    case fid::pwr_act_bow_1201:
        return u.atk_left_rng;
    default:
        break;
    }
    const act_t* a = btl_tgt::act_of(id);
    if (a != nullptr && a->atk == atk_kind::melee)
        return u.atk_left_mle;
    if (a != nullptr && a->atk == atk_kind::ranged)
        return u.atk_left_rng;
    // Nothing is cached for other actions, so their records are built on every call; an id that is
    // no action gives 0.
    return u_best_reach(u, id);
}

bool act_skips_own_cell(const act_t& act)
{
    // Tested first, so pwf2_no_own wins over pwf_keep_own.
    if (act.flags2 & pwf2_no_own)
        return true;
    if (act.aoe == -1 || act.aoe == -2 || act.aoe == -5 || act.aoe == -6)
        return !(act.flags & pwf_keep_own);
    return false;
}

void btl_marks_clear()
{
    btl_marks.clear();
    btl_mark_units.clear();
    btl_marks_mode = 0;
}

void btl_marks_draw()
{
    // A preview (mode 1) is drawn in any case, mode 2 only while markers are asked for, so
    // releasing the key hides them without clearing the list.
    if (btl_marks_mode != 1 && !(btl_marks_mode == 2 && btl_tgt::marks_asked()))
        return;
    const auto& view = btl_tgt_hooks().view_cell;
    if (!view)
        return;
    for (const stat_marker_t& mk : btl_marks) {
        pt_t scr{0, 0};
        int32_t tile = 0;
        if (!view(mk.cell, scr, tile))
            continue;
        // Measured without a width limit: a limit of 0 would break the label after every character.
        draw_markup_centered(btl_mark_label_fit(mk.text, tile), {scr.x + tile / 2, scr.y + tile / 2}, 0, 0xFFFFFFFFu);
    }
}

Str btl_mark_label_fit(const Str& text, int32_t tile)
{
    // The hit chances of an area stand on neighbouring cells: at small cells "100%" in its full
    // size runs into the next cell's label. Each step takes the digits and the sign a size down.
    static const std::pair<const char16_t*, const char16_t*> sizes[] = {
        {u"f=b7", u"f=n4"}, {u"f=b5", u"f=n2"}, {u"f=b3", u"f=n1"}, {u"f=b1", u"f=n1"}};
    const mtxt_t m;
    const int32_t room = std::max(tile, 1);
    Str out = text;
    // Measures before each step and stops at the first size that fits; the last size is returned
    // unmeasured. Each step searches for the marks the one before it left, so the text is expected
    // to start with f=b7 and f=n4.
    for (size_t i = 1; i < std::size(sizes); ++i) {
        if (m.measure_text(out, 0, mtxt_unlimited, mtxt_unlimited).w <= room)
            break;
        out.replace(sizes[i - 1].first, sizes[i].first, INT32_MAX);
        out.replace(sizes[i - 1].second, sizes[i].second, INT32_MAX);
    }
    return out;
}

void btl_marks_for_act(const unit_t& u, int32_t id, int32_t arg)
{
    // Clearing comes before the check on use, so an action the unit cannot use leaves no markers
    // and mode 0.
    btl_marks_clear();
    const btl_tgt_hooks_t& h = btl_tgt_hooks();
    if (!tgt_can_use(u, id))
        return;
    for (pt_t c : act_tgt_cells_vec(u, id)) {
        pt_t scr{0, 0};
        int32_t tile = 0;
        // Cells not in view are skipped before their hit chances are worked out.
        if (!h.view_cell || !h.view_cell(c, scr, tile))
            continue;
        const btl_order_t o{id, arg, c.x, c.y, 0};
        const std::vector<stat_marker_t> m = tgt_stat_marks(u, o);
        btl_marks.insert(btl_marks.end(), m.begin(), m.end());
    }
    btl_marks_mode = 2;
}

void btl_marks_if_single(const unit_t& u, int32_t id, int32_t arg)
{
    const act_t* a = btl_tgt::act_of(id);
    // For an area action or an unknown id nothing is cleared, and the earlier markers stay.
    if (a != nullptr && !btl_tgt::has_area(u, *a))
        btl_marks_for_act(u, id, arg);
}

namespace btl_tgt {

// Preview: the order's markers and tooltip text, mode 1.
void preview(const unit_t& u, const btl_order_t& order)
{
    // Relies on the caller having cleared the markers: on this return the mode stays 0 and nothing
    // is drawn.
    if (!tgt_can_use(u, order.id))
        return;
    tgt_stat_preview(u, order, btl_marks, btl_preview_text);
    btl_marks_mode = 1;
}

}  // namespace btl_tgt

void btl_marks_preview(const unit_t& u, const btl_order_t& order)
{
    btl_marks_clear();
    btl_tgt::preview(u, order);
    // Several markers may share a cell, and several units may stand on one, so each unit is looked
    // up before it is added.
    for (const stat_marker_t& mk : btl_marks)
        for (unit_t* t : btl_st().units)
            if (t != nullptr && t->pos == mk.cell && !u_vec_has(btl_mark_units, t))
                btl_mark_units.push_back(t);
}

void btl_marks_preview_at(unit_t& u, pt_t cell, const btl_order_t& order)
{
    // The markers are worked out from the unit's position, so they must be made between the trial
    // move and its undo. Nothing between the two may return early, or the unit would be left on
    // the trial cell.
    tgt_trial_move(u, cell);
    btl_marks_clear();
    btl_tgt::preview(u, order);
    tgt_trial_undo(u);
}

void btl_marks_default(const unit_t& u)
{
    if (btl_tgt::marks_asked())
        btl_tgt::default_marks(u);
}

void btl_marks_default_at(unit_t& u, pt_t cell)
{
    // Asked before the trial move, so the unit is not moved and put back for nothing.
    if (!btl_tgt::marks_asked())
        return;
    tgt_trial_move(u, cell);
    btl_tgt::default_marks(u);
    tgt_trial_undo(u);
}

void btl_marks_cur()
{
    const unit_t* u = btl_cur_u();
    if (u == nullptr || !btl_tgt::marks_asked())
        return;
    int32_t id = 0;
    int32_t arg = 0;
    const auto& order = btl_tgt_hooks().scene_order;
    // The hook writes the id, so it has to run before the id is tested. Without a hook, or when it
    // gives false or an id of 0 or less, the default attack is shown.
    if (order && order(id, arg) && id > 0)
        btl_marks_for_act(*u, id, arg);
    else
        btl_tgt::default_marks(*u);
}
