/*
 * Prices the battle map for one moving unit and answers movement questions from it: paths,
 * reachable cells, straight lines, shifts, standing room and line of fire. A search fills the
 * shared srch grid with terrain classes, lays fog, areas and units over them as the mode asks, and
 * links the nodes when a path is wanted. The step, class and line tests read whatever the last
 * search left there, so costs must first be set for the same unit. Targeting and line of fire have
 * grids of their own. The fog byte and the obstacle filter are shared too, and guard objects
 * restore them after a temporary change.
 */
#include "battle/field/btl_move.h"

#include <algorithm>
#include <cstdlib>

#include "battle/field/btl_area.h"
#include "battle/field/btl_query.h"
#include "battle/field/btl_vis.h"
#include "battle/loop/btl_state.h"
#include "items/itm.h"
#include "items/itm2.h"
#include "units/stats/u_stat_q.h"
#include "maps/fov.h"
#include "maps/geo.h"
#include "maps/pass_tbl.h"
#include "rules/fixed_ids.h"
#include "rules/hr.h"

namespace btl_move {

btl_move_hooks_t hooks;
// The fog mode byte: 1 from the program's start.
int32_t fog = 1;
// The obstacle filter (not owned), null when unset.
const std::vector<pt_t>* obstacles = nullptr;
pf_grid_t srch;
pass_grid_t tgt;
pass_grid_t lof;
const unit_t* mover = nullptr;
int32_t mover_mode = 0;

constexpr int32_t cls_plain = 2;  // plain terrain
constexpr int32_t cls_hard = 3;   // hard terrain
constexpr int32_t body_amr_slot = 6;

int32_t sign(int32_t v)
{
    return (v > 0) - (v < 0);
}

// A grid follows the battle map's size; a changed map gets fresh nodes.
void fit(pf_grid_t& g, const base_tmap_t& m)
{
    // Only the size is compared, so a grid may still hold the classes of an earlier search.
    // Callers therefore set the costs anew right after fitting.
    if (g.w != m.width() || g.h != m.height())
        pf_node_grid_build(g, m.width(), m.height());
}

void fit(pass_grid_t& g, const base_tmap_t& m)
{
    if (g.w != m.width() || g.h != m.height())
        pass_node_grid_build(g, m.width(), m.height());
}

// Filters of the unit and area steps: the mover's side sees the cell (fog mode on), and the
// cell is in the obstacle filter when one is set.
bool cell_taken(pt_t c, const unit_t& m)
{
    // A unit or area on a cell that the mover's side cannot see is ignored, so the path does not
    // give it away. An obstacle filter narrows this further to the listed cells; an empty list
    // lets nothing count.
    if (fog != 0) {
        if (!btl_side_sees(c, m))
            return false;
    }
    return obstacles == nullptr || std::find(obstacles->begin(), obstacles->end(), c) != obstacles->end();
}

// Fog step: never-seen cells plain, or cells not seen now blocked.
template <class G>
void fog_step(G& g, const unit_t& m, int32_t mode)
{
    if (fog == 0 || (mode & (mv_mode::unseen_plain | mv_mode::unseen_block)) == 0)
        return;
    for (int32_t y = 0; y < g.h; ++y)
        for (int32_t x = 0; x < g.w; ++x) {
            const pt_t c{x, y};
            // When a mode has both bits, unseen_plain wins. It turns even a wall on an unexplored
            // cell into plain ground, so the mover plans as if the way were open.
            if ((mode & mv_mode::unseen_plain) != 0) {
                if (!mv_explored(c, m.btl.side))
                    g.at(c).cls = cls_plain;
            } else if (!btl_side_sees(c, m)) {
                g.at(c).cls = pass_obst;
            }
        }
}

// Unit step: allies, neutral movers' neighbours and helpless units are hard and no stop; enemies
// block; alert enemies threaten the cells around them.
template <class G>
void unit_step(G& g, const unit_t& m, int32_t mode)
{
    if ((mode & mv_mode::units) == 0)
        return;
    const bool m_eth = u_is_eth(m);
    const bool time_stop = m.conds.has(fid::pcond_act_time_stop);
    for (const unit_t* s : btl_st().units) {
        // Ethereal and other units do not hinder each other. The mover itself is not skipped:
        // standing on its own side, its cell becomes hard and no stop under ally_hard.
        if (s == nullptr || u_is_eth(*s) != m_eth || !g.contains(s->pos) || !cell_taken(s->pos, m))
            continue;
        auto& n = g.at(s->pos);
        // Tested before the enemy case, so a helpless enemy can be walked through like an ally.
        if (s->btl.side == m.btl.side || m.btl.side == btl_side_neutral || s->conds.is_helpless()) {
            if ((mode & mv_mode::ally_hard) != 0) {
                n.cls = cls_hard;
                n.flags |= pn_no_stop;
            }
        } else if ((mode & mv_mode::enemy_block) != 0) {
            n.cls = pass_obst;
            n.flags |= pn_open_corner;
        }
        // The threat is decided apart from the blocking above. A mover acting in a time stop
        // ignores it, as does a neutral one.
        const bool enemy = s->btl.side != m.btl.side && m.btl.side != btl_side_neutral;
        if (time_stop || (mode & mv_mode::threat) == 0 || !enemy || !u_alert(*s))
            continue;
        const int32_t r = u_threat_rng(*s);
        // Marks the whole square around the unit: a range of 1 gives 9 cells, its own included.
        for (int32_t y = s->pos.y - r; y <= s->pos.y + r; ++y)
            for (int32_t x = s->pos.x - r; x <= s->pos.x + r; ++x)
                if (g.contains({x, y}))
                    g.at(x, y).flags |= pn_no_pass;
    }
}

// Area step: harmful lasting areas cost at least like hard terrain.
template <class G>
void area_step(G& g, const unit_t& m)
{
    for (const bf_mv_area_t& a : mv_areas()) {
        // Areas of these three powers never make ground harder, whether or not the mover is
        // immune.
        if (a.pwr == fid::pwr_area_no_raise || a.pwr == fid::pwr_area_raise_2 || a.pwr == fid::pwr_area_559)
            continue;
        if (mv_area_immune(m, a.id))
            continue;
        // Only classes below hard are raised, so a cell that already costs as much or more keeps
        // its class.
        for (pt_t c : a.cells)
            if (g.contains(c) && cell_taken(c, m) && g.at(c).cls < cls_hard)
                g.at(c).cls = cls_hard;
    }
}

void set_costs(const unit_t& m, int32_t mode)
{
    mover = &m;
    mover_mode = mode;
    const base_tmap_t* map = btl_st().map;
    // Without a map the grid is made empty, and cls_at then reports an obstacle for every cell.
    if (map == nullptr) {
        pf_node_grid_build(srch, 0, 0);
        return;
    }
    fit(srch, *map);
    pass_nodes_set_costs(*map, srch, mode);
    // The plain mode ends here with bare terrain: fog, areas, units and the mover's own way of
    // moving are left out.
    if ((mode & mv_mode::plain) != 0)
        return;
    fog_step(srch, m, mode);
    const bool eth = u_is_eth(m);
    // An ethereal mover crosses everything at plain cost, walls included. This also overwrites
    // what the fog step blocked.
    if (eth) {
        for (pf_node_t& n : srch.cells)
            n.cls = cls_plain;
        return;
    }
    if (u_flies(m)) {
        for (const unit_t* s : btl_st().units)
            if (s != nullptr && srch.contains(s->pos) && cell_taken(s->pos, m))
                srch.at(s->pos).flags |= pn_no_stop;
        // A flier may pass over an obstacle but not end there. The flag has to be set before the
        // class is overwritten, since afterwards nothing tells the obstacle apart.
        for (pf_node_t& n : srch.cells) {
            if (n.cls == pass_obst)
                n.flags |= pn_no_stop;
            n.cls = cls_plain;
        }
        return;
    }
    if ((mode & mv_mode::areas_hard) != 0)
        area_step(srch, m);
    unit_step(srch, m, mode);
    // Comes last so that it also eases hard cells made by areas and allies. Only the class
    // changes: an ally's cell is still no place to stop.
    if ((mode & mv_mode::walk_cls) != 0 && m.has_trait(fid::trait_tr_sure_foot))
        for (pf_node_t& n : srch.cells)
            if (n.cls == cls_hard)
                n.cls = cls_plain;
}

// Obstacle filter for one search; the former filter comes back on every return.
class obstacles_guard_t {
public:
    // Holds a plain pointer, so the vector must outlive the guard. Keeping the former filter
    // instead of null lets guards nest.
    explicit obstacles_guard_t(const std::vector<pt_t>* cells) : old_(obstacles) { obstacles = cells; }
    ~obstacles_guard_t() { obstacles = old_; }
    obstacles_guard_t(const obstacles_guard_t&) = delete;
    obstacles_guard_t& operator=(const obstacles_guard_t&) = delete;

private:
    const std::vector<pt_t>* old_;
};

int32_t cls_at(pt_t p)
{
    // Cells outside the grid count as obstacles, so the step tests need no bounds check of their
    // own.
    return srch.contains(p) ? srch.at(p).cls : pass_obst;
}

}  // namespace btl_move

btl_move_hooks_t& btl_move_hooks()
{
    return btl_move::hooks;
}

bool mv_explored(pt_t c, int32_t side)
{
    const auto& f = btl_move_hooks().explored_by_side;
    return f ? f(c, side) : btl_explored_by_side(c, side);
}

std::vector<bf_mv_area_t> mv_areas()
{
    // A hook that is set replaces the battle's own area list entirely; nothing is merged.
    if (const auto& f = btl_move_hooks().areas)
        return f();
    std::vector<bf_mv_area_t> out;
    for (const auto& a : areas())
        out.push_back({a->id, a->pwr, a->cells});
    return out;
}

bool mv_area_immune(const unit_t& m, int32_t id)
{
    if (const auto& f = btl_move_hooks().area_immune)
        return f(m, id);
    const eff_area_t* a = area_by_id(id);
    // An id that matches no area gives false, so the mover is not taken as immune.
    return a != nullptr && u_area_immune(m, *a);
}

bool pt_walkable(pt_t p)
{
    const base_tmap_t* m = btl_st().map;
    return m != nullptr && m->contains(p) && m->pass_at(p.x, p.y) != 6;
}

bool pt_standable(pt_t p, bool not_eth, const unit_t* except)
{
    if (not_eth && !pt_walkable(p))
        return false;
    if (!not_eth && (btl_st().map == nullptr || !btl_st().map->contains(p)))
        return false;
    // A unit bars the cell only to its own kind: with not_eth true, one without condition 101
    // blocks; with not_eth false, one that has it. The exception lets a unit count its own cell as
    // free.
    for (const unit_t* o : btl_st().units)
        if (o != nullptr && o != except && o->pos == p && o->conds.has(101) != not_eth)
            return false;
    return true;
}

bool pt_standable_for(pt_t p, const unit_t& u)
{
    return pt_standable(p, !u.conds.has(101), &u);
}

bool pt_free_cell(pt_t p)
{
    return pt_walkable(p) && btl_unit_at(p) == nullptr;
}

pt_t bf_free_cell_near(pt_t cell)
{
    if (pt_free_cell(cell))
        return cell;
    const base_tmap_t* m = btl_st().map;
    if (m == nullptr)
        return pt_t{-1, -1};
    const int32_t reach = std::max(m->width(), m->height());
    // Each distance d tries the eight cells straight and diagonally away, from the top row down.
    // The first free one is taken; callers must be ready for (-1, -1).
    for (int32_t d = 1; d <= reach; ++d) {
        for (int32_t dy : {-d, 0, d}) {
            for (int32_t dx : {-d, 0, d}) {
                const pt_t p{cell.x + dx, cell.y + dy};
                if ((dx != 0 || dy != 0) && pt_free_cell(p))
                    return p;
            }
        }
    }
    return pt_t{-1, -1};
}

bool u_flies(const unit_t& u)
{
    return u.eqpts.mv_mode == 1 && u.pwrs.has(fid::pwr_flight);
}

bool u_is_eth(const unit_t& u)
{
    return u.conds.has(fid::cond_ethereal);
}

bool u_heavy(const unit_t& u)
{
    const itm2_t& a = u.eqpts.itm_at(btl_move::body_amr_slot);
    // The id is tested first, so the template is read only when the slot holds an item.
    const bool heavy_amr = a.id != 0 && a.tmpl().t == 4 && a.amr_cat() >= 3;
    return heavy_amr || u.eqpts.load_cat >= 3;
}

int32_t bf_fog_on()
{
    return btl_move::fog;
}

void bf_fog_mode(int32_t on)
{
    btl_move::fog = on != 0 ? 1 : 0;
}

// The former value is kept instead of assuming 1, so nested guards, or one used while the fog is
// already off, restore the right mode.
bf_fog_off_t::bf_fog_off_t() : old_(btl_move::fog)
{
    btl_move::fog = 0;
}

bf_fog_off_t::~bf_fog_off_t()
{
    btl_move::fog = old_;
}

pf_grid_t& bf_srch()
{
    return btl_move::srch;
}

pass_grid_t& bf_tgt_grid()
{
    return btl_move::tgt;
}

void bf_set_move_costs(const unit_t& m, int32_t mode)
{
    btl_move::set_costs(m, mode);
}

void bf_set_move_costs_linked(const unit_t& m, int32_t mode)
{
    // pass_find_path is run on linked nodes, and links go in after the costs are set. The range
    // search below does without them.
    btl_move::set_costs(m, mode);
    pass_nodes_link(btl_move::srch);
}

void bf_set_tgt_costs(const unit_t& m, int32_t mode)
{
    const base_tmap_t* map = btl_st().map;
    if (map == nullptr)
        return;
    btl_move::fit(btl_move::tgt, *map);
    // Starts from bare terrain whatever the mode; the mode governs only fog and units. Areas and
    // the mover's flight or ethereal state play no part.
    pass_nodes_set_costs(*map, btl_move::tgt, mv_mode::plain);
    btl_move::fog_step(btl_move::tgt, m, mode);
    btl_move::unit_step(btl_move::tgt, m, mode);
}

bool bf_path_to(const unit_t& u, pt_t target, std::vector<pt_t>& path)
{
    path.clear();
    // Sets the costs again at each call, so srch afterwards describes this unit and anything read
    // from an earlier search is gone.
    bf_set_move_costs_linked(u, mv_mode::search);
    return pass_find_path(btl_move::srch, u.pos, target, &path, nullptr, nullptr);
}

bool bf_path_within(const unit_t& u, pt_t target, const std::vector<pt_t>& obstacles, std::vector<pt_t>& path)
{
    // Has to live until the search returns, because the filter is read while the costs are being
    // set.
    const btl_move::obstacles_guard_t guard(&obstacles);
    return bf_path_to(u, target, path);
}

namespace btl_move {

int range(const unit_t& u, int32_t mode, std::vector<pt_t>* stops, std::vector<pt_t>* reached)
{
    set_costs(u, mode);
    // A negative speed is raised to 0 before the search.
    return move_range(srch, u.pos, std::max(u.drv[drv_spd], 0), stops, reached);
}

}  // namespace btl_move

int bf_move_range(const unit_t& u, std::vector<pt_t>* stops, std::vector<pt_t>* reached)
{
    return btl_move::range(u, mv_mode::search, stops, reached);
}

int bf_move_range_seen(const unit_t& u, std::vector<pt_t>* stops, std::vector<pt_t>* reached)
{
    return btl_move::range(u, mv_mode::range_seen, stops, reached);
}

bool bf_nearest_reachable(const unit_t& u, const std::vector<pt_t>& cands, pt_t& out)
{
    if (cands.empty())
        return false;
    constexpr double unreachable = 1000000000.0;
    bf_set_move_costs_linked(u, mv_mode::search);
    double best = 0;
    for (size_t i = 0; i < cands.size(); ++i) {
        double cost = 0;
        // An unreachable candidate gets a huge cost instead of being dropped. If none can be
        // reached, the first one is still returned with true; among equal costs the earliest wins.
        if (!pass_find_path(btl_move::srch, u.pos, cands[i], nullptr, nullptr, &cost))
            cost = unreachable;
        if (i == 0 || cost < best) {
            best = cost;
            out = cands[i];
        }
    }
    return true;
}

int32_t bf_node_class(pt_t p)
{
    return btl_move::cls_at(p);
}

uint32_t bf_node_flags(pt_t p)
{
    return btl_move::srch.contains(p) ? btl_move::srch.at(p).flags : 0;
}

bool pass_diag_cut(pt_t from, pt_t to)
{
    return pass_corner_blocked(btl_move::srch, from, to);
}

bool pass_step_ok(pt_t from, pt_t to)
{
    return btl_move::cls_at(to) != pass_obst && !pass_diag_cut(from, to);
}

bool pass_step_plain(pt_t from, pt_t to)
{
    return btl_move::cls_at(to) == btl_move::cls_plain && !pass_diag_cut(from, to);
}

int32_t u_line_dir(const unit_t& u, pt_t from, pt_t to)
{
    const int32_t dx = to.x - from.x, dy = to.y - from.y;
    // Neighbouring cells are refused: (1, 1) gives 2, while (2, 0) gives 4 and passes. The target
    // must be at least two cells away.
    if (int64_t(dx) * dx + int64_t(dy) * dy <= 3)
        return -1;
    // Only rows, columns and exact diagonals count: (3, 3) passes, (3, 2) does not. The loop below
    // relies on this, as otherwise its steps would never land on the target.
    if (dx != 0 && dy != 0 && std::abs(dx) != std::abs(dy))
        return -1;
    const int32_t sx = btl_move::sign(dx), sy = btl_move::sign(dy);
    const bool loose = u.pwrs.has(fid::pwr_step_ok_1305);
    // Every cell after the start is tested, the target included. Normally each must be plain; with
    // the power it is enough that none is an obstacle. Cut corners end the line in both cases.
    for (pt_t c = from; c != to;) {
        const pt_t n{c.x + sx, c.y + sy};
        if (!(loose ? pass_step_ok(c, n) : pass_step_plain(c, n)))
            return -1;
        c = n;
    }
    for (size_t i = 0; i < dirs.size(); ++i)
        if (dirs[i].dx == sx && dirs[i].dy == sy)
            return int32_t(i);
    return -1;
}

bool u_can_shift_to(const unit_t& u, pt_t cell)
{
    constexpr uint32_t cf_hampered = 0x2;
    if ((u.conds.flags & cf_hampered) != 0)
        return false;
    const int32_t d = cheb_dist(u.pos, cell);
    // Without the power, or when heavily burdened, a shift is one cell onto plain ground. The
    // house rule together with its power also allows hard ground.
    if (!u.pwrs.has(fid::pwr_shift_1411) || u_heavy(u)) {
        if (d != 1)
            return false;
        if (hr_shift_hard != 0 && u.pwrs.has(fid::pwr_shift_hard))
            return pass_step_ok(u.pos, cell);
        return pass_step_plain(u.pos, cell);
    }
    if (d == 1 && pass_step_ok(u.pos, cell))
        return true;
    if (d < 1 || d > 2)
        return false;
    // Looks for a middle cell next to both ends that is plain and not threatened. A neighbour
    // whose direct step fails gets here too, and may be reached round the corner.
    for (int32_t y = u.pos.y - 1; y <= u.pos.y + 1; ++y)
        for (int32_t x = u.pos.x - 1; x <= u.pos.x + 1; ++x) {
            const pt_t i{x, y};
            if (i == u.pos || !btl_move::srch.contains(i))
                continue;
            if (btl_move::srch.at(i).cls != btl_move::cls_plain || pass_diag_cut(u.pos, i))
                continue;
            if ((btl_move::srch.at(i).flags & pn_no_pass) != 0 || cheb_dist(i, cell) != 1)
                continue;
            // Two diagonal steps in a row are refused. An offset of (2, 2) has only (1, 1) between
            // and fails, while (2, 1) can go through (1, 0) with one diagonal.
            if (!pass_step_plain(i, cell) || (pt_is_diagonal(u.pos, i) && pt_is_diagonal(i, cell)))
                continue;
            return true;
        }
    return false;
}

void bf_srch_clear()
{
    pf_node_grid_build(btl_move::srch, 0, 0);
}

void bf_build_pass_grid()
{
    // A new battle's searches start on no grid: nothing read before its first search may come from
    // the battle before.
    bf_srch_clear();
    const base_tmap_t* map = btl_st().map;
    if (map == nullptr)
        return;
    // Built from terrain alone, so neither units nor fog affect the line of fire. It is not
    // refreshed later, so a change to the map needs this call again.
    pass_node_grid_build(btl_move::lof, map->width(), map->height());
    pass_nodes_set_costs(*map, btl_move::lof, mv_mode::plain);
}

void bf_free_pass_grid()
{
    pass_node_grid_clear(btl_move::lof);
    bf_srch_clear();
}

bool bf_lof_clear(const unit_t& a, const unit_t& b)
{
    constexpr int full_cover = 4;
    // A unit off the grid has no line of fire; after bf_free_pass_grid has emptied the grid the
    // same answer is given for all.
    if (!btl_move::lof.contains(a.pos) || !btl_move::lof.contains(b.pos))
        return false;
    return fov_cover_between(btl_move::lof, a.pos, b.pos, 0) != full_cover;
}
