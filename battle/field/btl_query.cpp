/*
 * Answers questions about the units and cells of the running battle: distances, adjacency past
 * walls, how two units stand to each other, and who is on a cell. The filter btl_rel_ok is the
 * centre; btl_units_find runs it over the battle's unit list, and the list, range, nearest and
 * team searches wrap that call with their own flags. The state read is the shared one of btl_st,
 * so answers follow the current positions, sides and conditions. Sight and readiness for an
 * opportunity attack go through replaceable hooks.
 */
#include "battle/field/btl_query.h"

#include <algorithm>
#include <cstdlib>

#include "battle/field/btl_vis.h"
#include "battle/loop/btl_state.h"
#include "battle/orders/btl_opportunity_atks.h"
#include "maps/dist_rule.h"

namespace {

constexpr int32_t cond_ethereal = 101;  // own plane
constexpr int32_t cond_held = 102;      // held
constexpr int32_t cond_turned = 1330;   // fights for the other side
constexpr uint32_t cf_controlled = 0x20;

bool ethereal(const unit_t& u)
{
    return u.conds.has(cond_ethereal);
}

// Adjacent cells; for a diagonal pair, how many of the two corner cells are solid walls.
bool adj_corners(pt_t a, pt_t b, int& walls)
{
    walls = 0;
    // A distance of 0 fails too, so a cell is not adjacent to itself.
    if (cheb_dist(a, b) != 1)
        return false;
    // From (2,2) to (3,3) the corners are (2,3) and (3,2). A straight step has no corners and
    // keeps walls at 0.
    if (a.x != b.x && a.y != b.y)
        walls = int(pt_solid_wall({a.x, b.y})) + int(pt_solid_wall({b.x, a.y}));
    return true;
}

}  // namespace

btl_q_hooks_t& btl_q_hooks()
{
    static btl_q_hooks_t h;
    return h;
}

bool btl_side_sees(pt_t cell, const unit_t& u)
{
    const auto& h = btl_q_hooks().seen_by_side;
    return h ? h(cell, u) : btl_seen_by_side(cell, u.btl.side);
}

bool btl_aoo_ready(const unit_t& u)
{
    const auto& h = btl_q_hooks().can_aoo;
    return h ? h(u) : u_can_aoo(u);
}

// Every second diagonal step costs 2. For 5 by 3 that is 2 straight steps, 3 diagonal ones and 3 /
// 2 = 1 extra, so 6; with flag 0x1 it is the longer side, 5.
int32_t d20_dist(int32_t dx, int32_t dy, int32_t flags)
{
    const int32_t a = std::abs(dx), b = std::abs(dy);
    if (a == 0)
        return b;
    if (b == 0)
        return a;
    if (flags & 0x1)
        return std::max(a, b);
    const int32_t d = std::min(a, b);
    return std::abs(a - b) + d + d / 2;
}

bool in_reach(int32_t dx, int32_t dy, int32_t range, int32_t flags)
{
    // The squares are taken in 64 bits so that they can't overflow, and flags play no part. The
    // modes differ: an offset of (2,1) at range 2 fails here (5 > 4) but passes below (distance
    // 2).
    if (hr_eu_dist != 0)
        return int64_t(dx) * dx + int64_t(dy) * dy <= int64_t(range) * range;
    return d20_dist(dx, dy, flags) <= range;
}

int32_t cheb_dist(pt_t a, pt_t b)
{
    return std::max(std::abs(a.x - b.x), std::abs(a.y - b.y));
}

// Both the walking and the flying class must be 6; a cell that stops only walkers is not solid.
// Cells off the map, or no map at all, count as not solid.
bool pt_solid_wall(pt_t p)
{
    const base_tmap_t* m = btl_st().map;
    if (m == nullptr || !m->contains(p))
        return false;
    return m->pass_at(p.x, p.y) == 6 && m->fly_pass_at(p.x, p.y) == 6;
}

bool pt_adj_open(pt_t a, pt_t b)
{
    int walls = 0;
    return adj_corners(a, b, walls) && walls == 0;
}

// One solid corner still passes; only a diagonal between two solid corners is sealed, while
// pt_adj_open refuses even one.
bool pt_adj_not_sealed(pt_t a, pt_t b)
{
    int walls = 0;
    return adj_corners(a, b, walls) && walls < 2;
}

// The condition sits on rhs and its source is the holder, compared by address, so lhs must be the
// battle's own unit object and not a copy.
bool u_held_by(const unit_t& lhs, const unit_t& rhs)
{
    const cond_app_t* c = rhs.conds.find(cond_held);
    return c != nullptr && c->src == &lhs;
}

bool u_layer_sees(const unit_t& lhs, const unit_t& rhs)
{
    return !ethereal(rhs) || ethereal(lhs);
}

// Only rhs is tested for the neutral side, so swapping the arguments can change the answer.
bool u_is_hostile_to(const unit_t& lhs, const unit_t& rhs)
{
    return rhs.btl.side != lhs.btl.side && rhs.btl.side != btl_side_neutral;
}

bool u_vec_has(const std::vector<unit_t*>& v, const unit_t* u)
{
    return std::find(v.begin(), v.end(), u) != v.end();
}

bool u_alert(const unit_t& u) { return !u.conds.no_dex_def() && (u.conds.flags & cf_controlled) == 0; }

int32_t u_threat_rng(const unit_t& u) { return u_alert(u) ? 1 : 0; }

// Each set flag is a test that must pass, and no flags leaves only the plane test at the end. The
// one number a serves as power id, condition id or distance, so flags that read it differently
// can't be combined in one call.
bool btl_rel_ok(const unit_t& lhs, const unit_t& rhs, uint32_t flags, int32_t a, pt_t p,
                const std::vector<pt_t>* cells)
{
    namespace r = btl_rel;
    const int32_t ls = lhs.btl.side, rs = rhs.btl.side;
    if ((flags & r::not_helpless) && rhs.conds.is_helpless())
        return false;
    if ((flags & r::alert) && !u_alert(rhs))
        return false;
    if ((flags & r::not_self) && &rhs == &lhs)
        return false;
    if ((flags & r::hostile) && (rs == ls || ls == 3))
        return false;
    if ((flags & r::same_side) && rs != ls)
        return false;
    if (flags & r::hostile_1330) {
        // A unit with condition 1330 counts as hostile when it is on lhs's own side; any other
        // unit follows the plain hostile rule.
        if (rhs.conds.has(cond_turned) ? rs != ls : (rs == ls || ls == 3))
            return false;
    }
    if ((flags & r::not_summoned) && rhs.btl.sum.summoner != nullptr)
        return false;
    if ((flags & r::alive) && rhs.hp < 1)
        return false;
    if ((flags & r::adj) && cheb_dist(lhs.pos, rhs.pos) != 1)
        return false;
    if ((flags & r::adj_not_sealed) && !pt_adj_not_sealed(lhs.pos, rhs.pos))
        return false;
    if ((flags & r::adj_open) && !pt_adj_open(lhs.pos, rhs.pos))
        return false;
    if (flags & r::can_aoo) {
        if (!btl_aoo_ready(rhs))
            return false;
    }
    if ((flags & r::has_pwr) && !rhs.pwrs.has(a))
        return false;
    if ((flags & r::has_cond) && !rhs.conds.has(a))
        return false;
    if ((flags & r::lacks_cond) && rhs.conds.has(a))
        return false;
    if ((flags & r::within) && !in_reach(rhs.pos.x - lhs.pos.x, rhs.pos.y - lhs.pos.y, a, 0))
        return false;
    if (flags & r::within_cell) {
        if (!in_reach(rhs.pos.x - p.x, rhs.pos.y - p.y, a, 0))
            return false;
        // Read only together with within_cell; alone this flag has no effect.
        if ((flags & r::not_on_cell) && rhs.pos == p)
            return false;
    }
    if ((flags & r::cheb_within) && cheb_dist(lhs.pos, rhs.pos) > a)
        return false;
    if ((flags & r::in_cells) && (cells == nullptr || std::find(cells->begin(), cells->end(), rhs.pos) == cells->end()))
        return false;
    if (flags & r::seen) {
        if (!btl_side_sees(rhs.pos, lhs) || !u_layer_sees(lhs, rhs))
            return false;
    }
    if ((flags & r::not_held_by) && u_held_by(lhs, rhs))
        return false;
    // Applies unless any_plane is set, so even with the seen flag an ethereal lhs finds only
    // ethereal units.
    if (!(flags & r::any_plane) && ethereal(lhs) != ethereal(rhs))
        return false;
    return true;
}

// Returns the number of matches and appends them to out without clearing it. The limit is tested
// after a match is counted, so the search stops as soon as n reaches max.
int32_t btl_units_find(const unit_t& u, uint32_t flags, std::vector<unit_t*>* out, int32_t a, int32_t max, pt_t p,
                       const std::vector<pt_t>* cells)
{
    int32_t n = 0;
    // A copy: a caller may change the turn order while it handles the matches.
    const std::vector<unit_t*> list = btl_st().units;
    for (unit_t* o : list) {
        if (o == nullptr || !btl_rel_ok(u, *o, flags, a, p, cells))
            continue;
        ++n;
        if (out != nullptr)
            out->push_back(o);
        if ((flags & btl_rel::first_only) || n >= max)
            break;
    }
    return n;
}

std::vector<unit_t*> btl_find_units(const unit_t& u, uint32_t flags, int32_t a, int32_t max, pt_t p)
{
    std::vector<unit_t*> out;
    btl_units_find(u, flags, &out, a, max, p);
    return out;
}

std::vector<unit_t*> btl_units_within(const unit_t& u, int32_t dist, uint32_t flags)
{
    std::vector<unit_t*> out;
    // first_only is taken out because it would end the search at the first match; dist travels as
    // a.
    btl_units_find(u, (flags | btl_rel::within) & ~btl_rel::first_only, &out, dist, INT32_MAX);
    return out;
}

unit_t* btl_nearest(const unit_t& u, uint32_t flags, int32_t a)
{
    std::vector<unit_t*> found;
    // The unit itself is excluded, since its own distance of 0 would win.
    btl_units_find(u, (flags | btl_rel::not_self) & ~btl_rel::first_only, &found, a, INT32_MAX);
    return nearest_in(found, u.pos);
}

unit_t* nearest_in(const std::vector<unit_t*>& list, pt_t cell)
{
    unit_t* best = nullptr;
    int64_t best_d = 0;
    for (unit_t* o : list) {
        if (o == nullptr)
            continue;
        const int64_t d = pt_sq_dist(o->pos, cell);
        // The strict comparison keeps the earlier unit of the list on equal distances.
        if (best == nullptr || d < best_d) {
            best = o;
            best_d = d;
        }
    }
    return best;
}

std::vector<unit_t*> fallen_at(pt_t cell)
{
    std::vector<unit_t*> out;
    for (unit_t* o : btl_st().fallen)
        if (o != nullptr && o->pos == cell)
            out.push_back(o);
    return out;
}

// Ignores planes: when an ethereal and a normal unit share the cell, the one earlier in the list
// is returned. u_at_cell picks by plane.
unit_t* btl_unit_at(pt_t cell)
{
    return btl_units_find_if([&](const unit_t& o) { return o.pos == cell; });
}

unit_t* u_at_cell(pt_t cell, bool normal)
{
    return btl_units_find_if([&](const unit_t& o) { return o.pos == cell && ethereal(o) != normal; });
}

int32_t bf_units_at(pt_t cell)
{
    int32_t n = 0;
    for (const unit_t* o : btl_st().units)
        if (o != nullptr && o->pos == cell)
            ++n;
    return n;
}

// Walks the live list, not a copy, so pred must not add or remove units.
unit_t* btl_units_find_if(const std::function<bool(const unit_t&)>& pred)
{
    for (unit_t* o : btl_st().units)
        if (o != nullptr && pred(*o))
            return o;
    return nullptr;
}

unit_t* btl_fallen_find_if(const std::function<bool(const unit_t&)>& pred)
{
    for (unit_t* o : btl_st().fallen)
        if (o != nullptr && pred(*o))
            return o;
    return nullptr;
}

// Turns the order so that it starts behind u and leaves u out: for A, B, C, D and u = B the result
// is C, D, A. A unit not in the order gets the whole order.
std::vector<unit_t*> btl_init_after(const unit_t* u)
{
    const std::vector<unit_t*>& order = btl_st().init_order;
    const auto it = std::find(order.begin(), order.end(), u);
    if (it == order.end())
        return order;
    std::vector<unit_t*> out(it + 1, order.end());
    out.insert(out.end(), order.begin(), it);
    return out;
}

// The unit needs the power itself, or the count is 0. It is never counted, and its allies must
// share its plane; they are measured from the target, with walls between ignored.
int32_t u_team_adj_count(const unit_t& u, const unit_t& target, int32_t pwr)
{
    if (!u.pwrs.has(pwr) || !btl_no_result())
        return 0;
    std::vector<unit_t*> found;
    namespace r = btl_rel;
    btl_units_find(u, r::not_self | r::same_side | r::has_pwr | r::alert, &found, pwr, INT32_MAX);
    return int32_t(std::count_if(found.begin(), found.end(), [&](const unit_t* o) {
        return cheb_dist(o->pos, target.pos) == 1;
    }));
}

int32_t u_adj_allies_with(const unit_t& u, int32_t pwr) { return u_team_adj_count(u, u, pwr); }

void btl_recalc_all()
{
    // The copy keeps the loop valid should a recalc change the live list.
    const std::vector<unit_t*> list = btl_st().units;
    for (unit_t* o : list)
        if (o != nullptr)
            o->recalc();
}
