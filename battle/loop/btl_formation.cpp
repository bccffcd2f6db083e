/*
 * Places the player's party in formation. Character ids are laid on a small grid, from the saved
 * custom layout or a template, and the grid is turned toward the facing cell and tried on the
 * start cells until one try succeeds. Units outside the grid then go beside placed ones, or on any
 * cell left. The tries work on a private copy of the deployment candidates, and only the final
 * positions are reported back through deploy_put.
 */
#include "battle/loop/btl_formation.h"

#include <algorithm>
#include <cstdlib>

#include "base/rnd.h"
#include "battle/loop/btl_deploy.h"
#include "battle/loop/btl_state.h"
#include "maps/tmap.h"
#include "units/party/u_pty.h"
#include "units/record/u_unit.h"

namespace pty_form_cpp {

// The ten templates row by row: 0 none, 1 a front place, 2 a back place.
constexpr std::array<form_grid_t, form_tpl_count> tpls = {{
    {0, 1, 1, 1, 0, 0, 2, 2, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 2, 2, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {1, 0, 1, 0, 1, 2, 0, 2, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {1, 0, 1, 0, 1, 0, 0, 0, 0, 0, 2, 0, 2, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {1, 0, 1, 0, 1, 0, 2, 2, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {1, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 2, 2, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 1, 1, 0, 0, 0, 2, 2, 0, 0, 0, 2, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 1, 0, 1, 0, 0, 2, 0, 2, 0, 0, 2, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 1, 1, 1, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 1, 0, 0, 0, 1, 2, 1, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0},
}};

// A negative coordinate marks a unit as not placed yet; the placement steps rely on this to skip
// units that already have a cell.
bool has_pos(const unit_t* u) { return u->pos.x >= 0 && u->pos.y >= 0; }

// The characters among the members, each id once, in member order.
std::vector<unit_t*> pcs_of(const std::vector<unit_t*>& members)
{
    std::vector<unit_t*> out;
    for (unit_t* u : members)
        if (form_is_pc(u) &&
            std::none_of(out.begin(), out.end(), [u](const unit_t* o) { return o->id == u->id; }))
            out.push_back(u);
    return out;
}

bool has_id(const std::vector<unit_t*>& us, int32_t id)
{
    return std::any_of(us.begin(), us.end(), [id](const unit_t* u) { return u->id == id; });
}

// Puts each id on the first empty cell whose template value passes the test, in index order.
void put_left(form_grid_t& out, std::vector<int32_t>& left, const form_grid_t* tpl)
{
    // Stops as soon as the list is empty. With a template any marked cell will do, front or back;
    // without one, any empty cell.
    for (int32_t i = 0; i < form_cells && !left.empty(); ++i) {
        if (out[size_t(i)] != 0 || (tpl && (*tpl)[size_t(i)] == 0))
            continue;
        out[size_t(i)] = left.front();
        left.erase(left.begin());
    }
}

void fill_custom(form_grid_t& out, const form_grid_t& custom, const std::vector<unit_t*>& pcs)
{
    out = custom;
    // Clears ids that no longer belong to a character in the party. Only cells before this one are
    // searched for a repeat, so in 7, 7 the first stays and the second becomes 0.
    for (size_t i = 0; i < out.size(); ++i) {
        const int32_t id = out[i];
        // A saved grid may name an id twice; the unit keeps its first cell.
        if (!has_id(pcs, id) || std::find(out.begin(), out.begin() + long(i), id) != out.begin() + long(i))
            out[i] = 0;
    }
    // Characters the saved grid doesn't name take the first empty cells. Those who find the grid
    // full stay off it and are placed later like other units outside the grid.
    for (const unit_t* u : pcs) {
        if (std::find(out.begin(), out.end(), u->id) != out.end())
            continue;
        const int32_t f = form_first_free(out);
        if (f < 0)
            break;
        out[size_t(f)] = u->id;
    }
}

// Works in three passes: each character on a place of its own row, then the leftovers on any
// marked place still empty, then on any empty cell. With template 0, four front characters and one
// back character, the fronts take cells 1, 2 and 3, the back one takes 6, and the fourth front one
// falls to 7, a back place.
void fill_tpl(form_grid_t& out, int32_t t, const std::vector<unit_t*>& pcs)
{
    const form_grid_t& tp = form_tpl(t);
    std::vector<int32_t> front, back;
    for (const unit_t* u : pcs)
        (form_is_back(*u) ? back : front).push_back(u->id);
    out.fill(0);
    for (size_t i = 0; i < out.size(); ++i) {
        std::vector<int32_t>* list = tp[i] == 1 ? &front : tp[i] == 2 ? &back : nullptr;
        if (list == nullptr || list->empty())
            continue;
        out[i] = list->front();
        list->erase(list->begin());
    }
    std::vector<int32_t> left = front;
    left.insert(left.end(), back.begin(), back.end());
    put_left(out, left, &tp);
    put_left(out, left, nullptr);
}

// The nearest usable cell to p, the first in row order of equals; {-1, -1} when none.
pt_t nearest_usable(const form_start_t& st, pt_t p)
{
    pt_t best{-1, -1};
    int64_t best_d = 0;
    for (int32_t y = 0; y < st.h; ++y)
        for (int32_t x = 0; x < st.w; ++x) {
            if (st.cells[size_t(y) * size_t(st.w) + size_t(x)] != 1)
                continue;
            const int64_t dx = int64_t(x) - p.x, dy = int64_t(y) - p.y;
            const int64_t d = dx * dx + dy * dy;
            if (best.x < 0 || d < best_d) {
                best = {x, y};
                best_d = d;
            }
        }
    return best;
}

// The map cell of grid cell (r, c) with the box corner at s.
pt_t map_cell(pt_t s, const form_box_t& b, int32_t r, int32_t c) { return {s.x + c - b.c0, s.y + r - b.r0}; }

// Only occupied grid cells are tested, so a wall under an empty one does no harm. The box corner,
// not the grid corner, sits at s: with the box starting at column 1, row 0 and s at (10, 4), grid
// row 1, column 3 lands on (12, 5).
bool fits(const form_start_t& st, pt_t s, const form_grid_t& g, const form_box_t& b)
{
    for (int32_t r = 0; r < form_side; ++r)
        for (int32_t c = 0; c < form_side; ++c)
            if (g[size_t(r * form_side + c)] != 0 && !st.usable(map_cell(s, b, r, c)))
                return false;
    return true;
}

// Every unit without a position takes the last of the still usable cells, shuffled; when they run
// out the rest stay unplaced.
void place_rest(const std::vector<unit_t*>& units, form_start_t& st)
{
    std::vector<pt_t> free;
    for (int32_t y = 0; y < st.h; ++y)
        for (int32_t x = 0; x < st.w; ++x)
            if (st.usable({x, y}))
                free.push_back({x, y});
    vec_shuffle(free);
    for (unit_t* u : units) {
        if (u == nullptr || has_pos(u))
            continue;
        if (free.empty())
            return;
        u->pos = free.back();
        free.pop_back();
        st.use(u->pos);
    }
}

// The unit goes on a usable neighbour of the first placed unit that has one, its owner first.
void place_beside(unit_t& u, std::vector<unit_t*>& placed, form_start_t& st)
{
    // The owner moves to the front and the others keep their order: A, B, C with owner C becomes
    // C, A, B. The list is the caller's, so this order also holds for the units placed after this
    // one.
    const auto owner = std::find(placed.begin(), placed.end(), u.btl.sum.summoner);
    if (u.btl.sum.summoner != nullptr && owner != placed.end())
        std::rotate(placed.begin(), owner, owner + 1);
    // If no placed unit has a free neighbour, or none is placed at all, the unit keeps no position
    // and is left to place_rest.
    for (const unit_t* p : placed) {
        std::vector<pt_t> near;
        for (int32_t dy = -1; dy <= 1; ++dy)
            for (int32_t dx = -1; dx <= 1; ++dx)
                if ((dx != 0 || dy != 0) && st.usable({p->pos.x + dx, p->pos.y + dy}))
                    near.push_back({p->pos.x + dx, p->pos.y + dy});
        if (near.empty())
            continue;
        u.pos = near.size() >= 2 ? near[size_t(rnd_below(int64_t(near.size())))] : near.front();
        st.use(u.pos);
        return;
    }
}

// Null entries count as placed, so an empty list gives true.
bool all_placed(const std::vector<unit_t*>& units)
{
    return std::all_of(units.begin(), units.end(), [](const unit_t* u) { return u == nullptr || has_pos(u); });
}

}  // namespace pty_form_cpp

const form_grid_t& form_tpl(int32_t t)
{
    // An index outside the table falls back to template 0 instead of reading past the end.
    return pty_form_cpp::tpls[size_t(t >= 0 && t < form_tpl_count ? t : 0)];
}

bool form_is_pc(const unit_t* u) { return u != nullptr && u->id >= form_pc_first && u->id <= form_pc_last; }

bool form_is_back(const unit_t& u) { return u.is_back_row(); }

void form_grid_fill(form_grid_t& out, int32_t tpl, const form_grid_t& custom, const std::vector<unit_t*>& members)
{
    namespace pf = pty_form_cpp;
    // Members that are not characters never enter the grid; form_try_place finds them cells
    // afterwards.
    const std::vector<unit_t*> pcs = pf::pcs_of(members);
    if (tpl == form_custom)
        pf::fill_custom(out, custom, pcs);
    else
        pf::fill_tpl(out, tpl, pcs);
}

int32_t form_first_free(const form_grid_t& g)
{
    const auto it = std::find(g.begin(), g.end(), 0);
    return it == g.end() ? -1 : int32_t(it - g.begin());
}

form_box_t form_bbox(const form_grid_t& g)
{
    // The bounds are inclusive: ids on cells 1, 2, 3, 6, 7 and 8 give columns 1 to 3 and rows 0 to
    // 1.
    form_box_t b;
    for (int32_t r = 0; r < form_side; ++r)
        for (int32_t c = 0; c < form_side; ++c)
            if (g[size_t(r * form_side + c)] != 0) {
                b.c0 = std::min(b.c0, c);
                b.c1 = std::max(b.c1, c);
                b.r0 = std::min(b.r0, r);
                b.r1 = std::max(b.r1, r);
            }
    return b;
}

// The unturned front row is row 0, facing up. Turn 1 sends it to the bottom, 2 to the left side
// and 3 to the right side. Turn 1 is a flip, not a half turn, so columns stay where they are. Row
// 0, column 1 goes to row 4, column 1 under turn 1, to row 3, column 0 under turn 2, and to row 1,
// column 4 under turn 3.
form_grid_t form_rotate(const form_grid_t& g, int32_t turn)
{
    constexpr int32_t e = form_side - 1;
    form_grid_t out{};
    for (int32_t r = 0; r < form_side; ++r)
        for (int32_t c = 0; c < form_side; ++c) {
            int32_t nr = r, nc = c;
            if (turn == 1)
                nr = e - r;
            else if (turn == 2)
                nr = e - c, nc = r;
            else if (turn == 3)
                nr = c, nc = e - r;
            out[size_t(nr * form_side + nc)] = g[size_t(r * form_side + c)];
        }
    return out;
}

// The result is a turn number for form_rotate. The longer axis decides and a tie goes to the
// vertical: from (5, 5), the cell (8, 6) gives 3 for right, while (7, 7) gives 1 for down. The
// same cell gives 0.
int32_t form_facing(pt_t cell, pt_t other)
{
    const int64_t dy = int64_t(other.y) - cell.y, dx = int64_t(other.x) - cell.x;
    if (std::llabs(dy) < std::llabs(dx))
        return dx > 0 ? 3 : 2;
    return dy > 0 ? 1 : 0;
}

bool form_start_t::usable(pt_t p) const
{
    return p.x >= 0 && p.y >= 0 && p.x < w && p.y < h && cells[size_t(p.y) * size_t(w) + size_t(p.x)] == 1;
}

void form_start_t::use(pt_t p)
{
    if (p.x >= 0 && p.y >= 0 && p.x < w && p.y < h)
        cells[size_t(p.y) * size_t(w) + size_t(p.x)] = 0;
}

// Without nearest, every occupied grid cell must land on a usable map cell or the try is refused
// before anything changes. With nearest, each character may shift to the closest usable cell,
// bending the formation around obstacles. True means the characters on the grid got cells; other
// units may still lack one, so callers check all_placed.
bool form_try_place(const std::vector<unit_t*>& units, form_start_t& st, pt_t s, const form_grid_t& g, bool nearest)
{
    namespace pf = pty_form_cpp;
    const form_box_t b = form_bbox(g);
    if (!nearest && !pf::fits(st, s, g, b))
        return false;
    // The try works on copies; a failure leaves the cells and the positions as they were.
    form_start_t work = st;
    std::vector<pt_t> was;
    for (const unit_t* u : units)
        was.push_back(u ? u->pos : pt_t{-1, -1});
    auto undo = [&]() {
        for (size_t i = 0; i < units.size(); ++i)
            if (units[i])
                units[i]->pos = was[i];
        return false;
    };
    std::vector<unit_t*> placed;
    for (int32_t r = 0; r < form_side; ++r)
        for (int32_t c = 0; c < form_side; ++c) {
            const int32_t id = g[size_t(r * form_side + c)];
            if (id == 0)
                continue;
            // Ids without a matching unplaced unit in this list are passed over, leaving a gap in
            // the formation.
            const auto it = std::find_if(units.begin(), units.end(),
                                         [id](const unit_t* u) { return u && u->id == id && !pf::has_pos(u); });
            if (it == units.end())
                continue;
            pt_t cell = pf::map_cell(s, b, r, c);
            if (nearest) {
                cell = pf::nearest_usable(work, cell);
                if (cell.x < 0)
                    return undo();
            }
            (*it)->pos = cell;
            // Taken in the working copy at once, so the next nearest search cannot return the same
            // cell.
            work.use(cell);
            placed.push_back(*it);
        }
    // Runs after the whole grid is down, so these units can't take a cell the formation needs.
    for (unit_t* u : units)
        if (u && !pf::has_pos(u) && std::find(placed.begin(), placed.end(), u) == placed.end())
            pf::place_beside(*u, placed, work);
    pf::place_rest(units, work);
    st = std::move(work);
    return true;
}

bool form_place_on(const std::vector<unit_t*>& units, form_start_t& st, pt_t facing, int32_t tpl,
                   const form_grid_t& custom)
{
    namespace pf = pty_form_cpp;
    // Old positions must go first: form_try_place passes over units that already have one.
    for (unit_t* u : units)
        if (u)
            u->pos = {-1, -1};
    form_grid_t grid{};
    form_grid_fill(grid, tpl, custom, units);
    // The direction depends on the cell being tried, so all four turns are made once and each try
    // picks the one it needs.
    std::array<form_grid_t, 4> turned;
    for (int32_t t = 0; t < 4; ++t)
        turned[size_t(t)] = form_rotate(grid, t);
    // The preferred cell counts only while it is still a candidate, and it alone gets the
    // forgiving nearest mode. The other candidates need an exact fit and are tried in list order,
    // so the caller's sorting decides which cell wins.
    const pt_t p = st.pref;
    if (p.x >= 0 && p.y >= 0 && std::find(st.cands.begin(), st.cands.end(), p) != st.cands.end() &&
        form_try_place(units, st, p, turned[size_t(form_facing(p, facing))], true))
        return pf::all_placed(units);
    for (const pt_t c : st.cands)
        if (form_try_place(units, st, c, turned[size_t(form_facing(c, facing))], false))
            return pf::all_placed(units);
    // No try fitted: each unit takes the last candidate left; when they run out the rest stay off.
    std::vector<pt_t> left = st.cands;
    for (unit_t* u : units) {
        if (u == nullptr)
            continue;
        // Candidates already used up are dropped from the end before one is taken.
        while (!left.empty() && !st.usable(left.back()))
            left.pop_back();
        if (left.empty())
            break;
        u->pos = left.back();
        left.pop_back();
        st.use(u->pos);
    }
    return pf::all_placed(units);
}

bool form_place_party(const std::vector<unit_t*>& units, pt_t facing, pt_t pref)
{
    deploy_state_t& d = deploy_st();
    form_start_t st;
    if (const base_tmap_t* map = btl_st().map) {
        st.w = std::max(map->width(), 0);
        st.h = std::max(map->height(), 0);
    }
    // Candidates outside the map's size would be lost; the grid grows to hold them.
    for (const pt_t c : d.cands) {
        // The width must exceed the largest x: a candidate at x 22 on a map 20 wide makes the grid
        // 23 wide.
        st.w = std::max(st.w, c.x + 1);
        st.h = std::max(st.h, c.y + 1);
    }
    st.cells.assign(size_t(st.w) * size_t(st.h), 0);
    for (const pt_t c : d.cands)
        if (c.x >= 0 && c.y >= 0)
            st.cells[size_t(c.y) * size_t(st.w) + size_t(c.x)] = 1;
    // This copy lets the tries run without touching the shared list, which changes only in the
    // loop below, where each placed unit's footprint is removed.
    st.cands = d.cands;
    st.pref = pref;
    plyr_pty_t& pp = plyr_pty();
    const bool ok = form_place_on(units, st, facing, pp.fmt_tpl, pp.fmt);
    for (unit_t* u : units)
        if (u && u->pos.x >= 0 && u->pos.y >= 0)
            deploy_put(*u, u->pos);
    return ok;
}
