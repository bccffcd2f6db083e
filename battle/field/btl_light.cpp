/*
 * Works out how each battlefield cell is lit and what every unit and side can see, on grids held
 * in a bf_lit_t that the caller owns. A full pass has a fixed order: the units' own lights are
 * merged into side or ambient grids, light and darkness sources are laid over those, each unit's
 * view is cast through the result, and the views are gathered into the seen and explored grids.
 * Each stage reads what the one before it wrote. The tmp grids are scratch space shared by the
 * source and view stages. The remaining functions only read the finished grids, for sight tests,
 * miss chance, overlay colours and tooltip text.
 */
#include "battle/field/btl_light.h"

#include <algorithm>

#include "app/draw.h"
#include "app/input.h"
#include "base/lua_sc.h"
#include "base/rnd.h"
#include "base/text_rec.h"
#include "maps/fov.h"
#include "battle/loop/btl_rule_opts.h"
#include "maps/map_opts.h"
#include "rules/fixed_ids.h"
#include "rules/hr.h"
#include "rules/rconst.h"

namespace {

// Function codes of the object powers.
constexpr int32_t func_light = 80;  // light
constexpr int32_t func_dark = 81;   // darkness

// Object power cell bits: the cell flag each object power's light or darkness sets.
struct pwr_bit_t {
    int32_t pwr;  // object power id
    int32_t bit;  // cell flag bit
};
// Bit 1 must stay unused here, because the same flags grid holds lcf_obscured in it. The order of
// the rows is also the order in which the tooltip names the objects.
constexpr pwr_bit_t pwr_bits[] = {
    {fid::pwr_obj_523, 2},       {fid::pwr_obj_light_597, 4}, {fid::pwr_obj_598, 8},
    {fid::pwr_obj_599, 16},      {fid::pwr_obj_525, 32},      {fid::pwr_obj_dark_524, 256},
    {fid::pwr_obj_dark_526, 512},
};

// Power cell bit: the cell flag of an object power, 0 for others.
int32_t pwr_cell_bit(int32_t pwr)
{
    for (const auto& pb : pwr_bits)
        if (pb.pwr == pwr)
            return pb.bit;
    return 0;
}

// Chance: a percent chance; 100 or more always holds, 0 or less never (no draw then).
bool chance(int32_t pct)
{
    if (pct >= 100)
        return true;
    if (pct <= 0)
        return false;
    return rnd_below(100) < pct;
}

// Raise: each cell of dst to at least src's.
void grid_raise(grid_t& dst, const grid_t& src)
{
    // Only the overlap of the two grids is walked, so a src that was never sized leaves dst as it
    // is.
    for (int32_t y = 0; y < dst.h && y < src.h; ++y)
        for (int32_t x = 0; x < dst.w && x < src.w; ++x)
            dst.at(x, y) = std::max(dst.at(x, y), src.at(x, y));
}

// Lower: each cell of dst to at most src's.
void grid_lower(grid_t& dst, const grid_t& src)
{
    // Used for percent grids, where 100 is full shading and 0 is none: where several lights reach
    // a cell, the least shading wins.
    for (int32_t y = 0; y < dst.h && y < src.h; ++y)
        for (int32_t x = 0; x < dst.w && x < src.w; ++x)
            dst.at(x, y) = std::min(dst.at(x, y), src.at(x, y));
}

// Light grid of a side: the side's grid with team light, else the ambient grid.
const grid_t& view_lit(const bf_lit_t& st, int32_t side)
{
    if (hr_team_lit != 0 && side >= 0 && side < 4)
        return st.side_lit[size_t(side)];
    return st.amb;
}

// Percent grid of a side, chosen like its light grid.
const grid_t& view_pct(const bf_lit_t& st, int32_t side)
{
    if (hr_team_lit != 0 && side >= 0 && side < 4)
        return st.side_pct[size_t(side)];
    return st.amb_pct;
}

// Grid value at a cell, 0 outside.
int32_t at_or0(const grid_t& g, pt_t c) { return g.contains(c) ? g.at(c) : 0; }

// Own light of a unit.
void own_light(bf_lit_t& st, lit_u_t& u)
{
    // On a bright battlefield carried light changes nothing, and side_light returns before it
    // would read these grids, so they are left as they were.
    if (st.lvl == lit_bright)
        return;
    // Cleared before the test for a unit that is down, so that its former light is gone at the
    // next merge.
    u.own_lit.reset(st.walls.w, st.walls.h, 0);
    u.own_pct.reset(st.walls.w, st.walls.h, 100);
    const int32_t r = u.lit_r;
    if (u.down || r <= 0)
        return;
    int32_t r1 = 0, r2 = 0;
    // The two outer radii exist only at the dark level; at the dim level both stay 0. With r = 6
    // they become 9 and 12 under hr_lit_rng, and 12 and 24 without it.
    if (st.lvl == lit_dark) {
        if (r == 1) {
            r1 = 2;
            r2 = 3;
        } else if (hr_lit_rng != 0) {
            r1 = r + r / 2;
            r2 = 2 * r;
        } else {
            r1 = 2 * r;
            r2 = 4 * r;
        }
    }
    // Under this rule unit_view no longer hides faint cells from units without low-light vision,
    // and the outermost radius is dropped here.
    if (hr_low_light_vision != 0)
        r2 = 0;
    light_spread(u.own_lit, u.own_pct, st.walls, u.cell, r, r1, r2);
}

// Light of a side (side -1: the ambient light).
void side_light(bf_lit_t& st, int32_t side)
{
    grid_t& g = side < 0 ? st.amb : st.side_lit[size_t(side)];
    grid_t& p = side < 0 ? st.amb_pct : st.side_pct[size_t(side)];
    // Every cell starts at the battlefield's level and the merge only raises it. At level 4, a
    // carried light of 2 therefore leaves the cell at 4, and one of 8 makes it 8.
    g.reset(st.walls.w, st.walls.h, st.lvl);
    p.reset(st.walls.w, st.walls.h, 100);
    if (st.lvl == lit_bright)
        return;
    // Reads own_lit and own_pct as own_light last left them; nothing is spread again here, so a
    // moved unit needs own_light first.
    for (const auto& u : st.us)
        if (side < 0 || u.side == side) {
            grid_raise(g, u.own_lit);
            grid_lower(p, u.own_pct);
        }
}

// Lights of all sides, or the ambient light.
void sides_light(bf_lit_t& st)
{
    // Rebuilds just the set of grids that view_lit picks for sides 0 to 3 under the current rule.
    if (hr_team_lit != 0)
        for (int32_t s = 0; s < 4; ++s)
            side_light(st, s);
    else
        side_light(st, -1);
}

// Obscure: a cell under darkness; light capped at dim, shading at half.
void obscure(bf_lit_t& st, int32_t x, int32_t y)
{
    // The flag is kept apart from the light value because later light may raise the cell again;
    // bf_light_miss_chance still finds the darkness through it.
    st.flags.at(x, y) |= lcf_obscured;
    auto cap = [&](grid_t& g, grid_t& p) {
        if (g.contains({x, y}))
            g.at(x, y) = std::min(g.at(x, y), lit_dim);
        if (p.contains({x, y}))
            p.at(x, y) = 50;
    };
    // Ambient and side grids are all capped, whichever set the rule uses. A light of 8 becomes 4,
    // while 2 or 0 stays; the percent is set to 50 whatever it was.
    cap(st.amb, st.amb_pct);
    for (size_t s = 0; s < 4; ++s)
        cap(st.side_lit[s], st.side_pct[s]);
}

// Light sources: objects and carried object powers.
void sources(bf_lit_t& st)
{
    std::vector<lit_src_t> srcs;
    // Objects are chosen by function code, carried powers further down by having a cell bit. A
    // switched-off source of either kind is left out.
    for (const auto& o : st.objs)
        if (!o.off && (o.func == func_light || o.func == func_dark))
            srcs.push_back(o);
    for (const auto& u : st.us)
        for (lit_src_t s : u.carried)
            if (!s.off && pwr_cell_bit(s.pwr) != 0) {
                // s is a copy, so the carrier's present cell can replace the stored one. The light
                // thus follows the unit without any change to its carried list.
                s.cell = u.cell;
                srcs.push_back(s);
            }
    // Reset before the test for no sources, so that the marks of the last darkness vanish when it
    // is removed.
    st.flags.reset(st.walls.w, st.walls.h, 0);
    if (srcs.empty())
        return;
    st.src.reset(st.walls.w, st.walls.h, 0);
    st.src_pct.reset(st.walls.w, st.walls.h, 100);
    bool added = false;
    for (const auto& s : srcs) {
        // Each source is spread on cleared scratch grids, because its flag bit must mark only the
        // cells that it reaches itself.
        st.tmp.reset(st.walls.w, st.walls.h, 0);
        st.tmp_pct.reset(st.walls.w, st.walls.h, 100);
        const int32_t r = s.v;
        int32_t dim = 0;
        if (s.func == func_light) {
            // The dim radius is v0 when given. Otherwise radius 0 gives 1, radius 1 gives 2, and
            // radius 4 gives 6 under hr_lit_rng or 8 without it. Darkness keeps 0 and so covers
            // only its own radius.
            if (s.v0 > 0)
                dim = s.v0;
            else if (r <= 0)
                dim = 1;
            else if (r == 1)
                dim = 2;
            else
                dim = hr_lit_rng != 0 ? r + r / 2 : 2 * r;
        }
        light_spread(st.tmp, st.tmp_pct, st.walls, s.cell, r, dim, 0);
        // Darkness is spread just to learn its cells and never enters src. On a bright battlefield
        // the same holds for lights: they set their flag bit and add no light.
        if (s.func == func_light && st.lvl != lit_bright) {
            grid_raise(st.src, st.tmp);
            grid_lower(st.src_pct, st.tmp_pct);
            added = true;
        }
        // The bit is 0 for a light whose power is not in pwr_bits; it still gives light but leaves
        // no mark on the cells.
        const int32_t bit = pwr_cell_bit(s.pwr);
        for (int32_t y = 0; y < st.tmp.h; ++y)
            for (int32_t x = 0; x < st.tmp.w; ++x)
                if (st.tmp.at(x, y) > 0)
                    st.flags.at(x, y) |= bit;
    }
    // Runs only after all sources have set their bits, so the outcome does not depend on the order
    // of the sources.
    for (int32_t y = 0; y < st.flags.h; ++y)
        for (int32_t x = 0; x < st.flags.w; ++x) {
            const int32_t f = st.flags.at(x, y);
            // Bit 512 wipes the source light from the cell, while bit 256 leaves it. Bit 32 on the
            // same cell prevents the obscuring in both cases, but does not bring back the light
            // that 512 wiped.
            if ((f & 512) != 0) {
                if (added)
                    st.src.at(x, y) = 0;
                if ((f & 32) == 0)
                    obscure(st, x, y);
            } else if ((f & 256) != 0 && (f & 32) == 0) {
                // Light spells pierce this darkness: the cell is obscured, its spell light kept.
                obscure(st, x, y);
            }
        }
    // Must follow the darkness loop. Under bit 256 a torch's 8 has been capped to 4, and a source
    // light of 8 now lifts the cell back to 8; under bit 512 src is 0 there, so the cap stands.
    if (added) {
        grid_raise(st.amb, st.src);
        grid_lower(st.amb_pct, st.src_pct);
        for (size_t s = 0; s < 4; ++s) {
            grid_raise(st.side_lit[s], st.src);
            grid_lower(st.side_pct[s], st.src_pct);
        }
    }
}

// View of a unit.
void unit_view(bf_lit_t& st, lit_u_t& u)
{
    // Both grids are cleared before the early return, so a unit that is down or off the map sees
    // nothing instead of keeping its last view.
    u.view.reset(st.walls.w, st.walls.h, 0);
    u.dv_grid.reset(st.walls.w, st.walls.h, 0);
    if (u.down || !st.walls.contains(u.cell))
        return;
    const int32_t dist = u.ethereal ? st.ethereal_sight : 1000000000;
    // A blind unit counts as lacking low-light vision, and its darkvision is taken as 0 on the
    // next line.
    const bool faint_dark = u.blind || (hr_low_light_vision == 0 && !u.low_light);
    const int32_t d = u.blind ? 0 : u.dv;
    // A copy, since darkvision and the wall bits written below belong to this unit's cast alone
    // and must not reach the grid its side shares.
    st.tmp = view_lit(st, u.side);
    st.tmp_pct.reset(st.walls.w, st.walls.h, 100);
    // Darkvision is treated as a light of radius d that only this unit has.
    if (d > 0)
        light_spread(st.tmp, st.tmp_pct, st.walls, u.cell, d, 0, 0);
    for (int32_t y = 0; y < st.tmp.h; ++y)
        for (int32_t x = 0; x < st.tmp.w; ++x) {
            int32_t& v = st.tmp.at(x, y);
            if (faint_dark && (v == 2 || v == 3))
                v = 0;
            // Walls use bit 1, which no light value uses, so one grid gives the cast both facts: a
            // wall lit at 8 reads 9. It comes after the faint test, which compares whole values.
            v |= st.walls.at(x, y);
        }
    fov_cast_grid(u.view, st.tmp, u.cell, dist);
    if (d > 0) {
        // The range is a circle measured in squares, so no root is needed. With d = 6, an offset
        // of (4, 4) gives 32 against 36 and is inside; (5, 4) gives 41 and is outside.
        const int64_t d2 = int64_t(d) * d;
        for (int32_t y = 0; y < u.view.h; ++y)
            for (int32_t x = 0; x < u.view.w; ++x) {
                const int64_t dx = x - u.cell.x, dy = y - u.cell.y;
                if (u.view.at(x, y) != 0 && dx * dx + dy * dy <= d2)
                    u.dv_grid.at(x, y) = 1;
            }
    }
    // For a unit of another side, seen[0] still holds the result of the previous seen_grids call,
    // as the views are cast first. Present sightings come from the other branch, where each side 0
    // unit marks those in its view. The mark is only ever set here.
    if (u.side != 0) {
        if (god_view != 0 || at_or0(st.seen[0], u.cell) != 0)
            u.seen = true;
    } else {
        u.seen = true;
        for (auto& o : st.us)
            if (o.side != 0 && u.view.contains(o.cell) && u.view.at(o.cell) != 0)
                o.seen = true;
    }
}

// Seen grids: cleared, then each unit's view marked in its side's seen and explored grids.
void seen_grids(bf_lit_t& st)
{
    // Only the seen grids are cleared. The explored grids keep their marks and gather new ones
    // until bf_light_init or bf_light_free.
    for (auto& g : st.seen)
        g.fill(0);
    for (const auto& u : st.us) {
        if (u.side < 0 || u.side > 3)
            continue;
        grid_t& s = st.seen[size_t(u.side)];
        grid_t& e = st.expl[size_t(u.side)];
        for (int32_t y = 0; y < u.view.h && y < s.h; ++y)
            for (int32_t x = 0; x < u.view.w && x < s.w; ++x)
                if (u.view.at(x, y) != 0) {
                    s.at(x, y) = 1;
                    e.at(x, y) = 1;
                }
    }
}

}  // namespace

int32_t bf_light_roll(int32_t bright_pct, int32_t dim_pct)
{
    // The second chance is rolled only when the first fails, so it applies to the remainder: 50
    // and 50 give half bright, a quarter dim and a quarter dark.
    if (chance(bright_pct))
        return lit_bright;
    if (chance(dim_pct))
        return lit_dim;
    return lit_dark;
}

void u_reset_light_grids(const bf_lit_t& st, lit_u_t& u)
{
    u.own_lit.reset(st.walls.w, st.walls.h, 0);
    u.own_pct.reset(st.walls.w, st.walls.h, 0);
    u.view.reset(st.walls.w, st.walls.h, 0);
    u.dv_grid.reset(st.walls.w, st.walls.h, 0);
}

void bf_light_init(bf_lit_t& st, const grid_t& fly_cls)
{
    // The units must be in st.us before this call, because their grids are sized and their lights
    // spread here. Objects go in afterwards, as the vector is emptied below, and need a
    // bf_light_update to take effect.
    const int32_t w = fly_cls.w, h = fly_cls.h;
    for (grid_t* g : {&st.tmp, &st.tmp_pct, &st.src, &st.src_pct, &st.walls, &st.amb, &st.amb_pct, &st.flags})
        g->reset(w, h, 0);
    for (size_t s = 0; s < 4; ++s)
        for (grid_t* g : {&st.side_lit[s], &st.side_pct[s], &st.seen[s], &st.expl[s]})
            g->reset(w, h, 0);
    st.objs.clear();
    for (auto& u : st.us)
        u_reset_light_grids(st, u);
    // The walls must be filled before any light is spread, since own_light, sources and unit_view
    // all read them.
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            st.walls.at(x, y) = fly_cls.at(x, y) == 6 ? 1 : 0;
    for (auto& u : st.us)
        own_light(st, u);
    sides_light(st);
    sources(st);
    for (auto& u : st.us)
        unit_view(st, u);
    seen_grids(st);
}

void bf_light_update(bf_lit_t& st)
{
    // Own lights are not spread again, so this suits changed objects or carried powers. A unit
    // that moved or changed its light radius needs u_light_refresh.
    sides_light(st);
    sources(st);
    for (auto& u : st.us)
        unit_view(st, u);
    seen_grids(st);
}

void u_light_refresh(bf_lit_t& st, size_t i)
{
    if (i >= st.us.size())
        return;
    lit_u_t& u = st.us[i];
    own_light(st, u);
    // Every side's grid is rebuilt, not only the unit's own: the sources are raised into all of
    // them, so a light or darkness carried away would otherwise stay behind in the others.
    sides_light(st);
    sources(st);
    // With team light only this side's views are cast again; with the shared ambient grid any
    // unit's view may have changed, so all are.
    const int32_t side = u.side;
    for (auto& o : st.us)
        if (hr_team_lit == 0 || o.side == side)
            unit_view(st, o);
    seen_grids(st);
}

void u_light_cond_changed(bf_lit_t& st, size_t i, int32_t cond, int32_t func)
{
    if (i >= st.us.size())
        return;
    // The caller must have changed the unit's record already, since this only recomputes from it.
    // Blindness alters what one unit sees but no light, so its view and the seen grids are enough.
    if (cond == fid::cond_blind) {
        unit_view(st, st.us[i]);
        seen_grids(st);
    } else if (cond > 1000 && (func == func_light || func == func_dark)) {
        bf_light_update(st);
    }
}

void bf_light_free(bf_lit_t& st)
{
    // Assigning empty grids drops the cells. The unit records stay in st.us, and sight tests then
    // answer false, except under god_view.
    for (grid_t* g : {&st.tmp, &st.tmp_pct, &st.src, &st.src_pct, &st.walls, &st.amb, &st.amb_pct, &st.flags})
        *g = grid_t{};
    for (size_t s = 0; s < 4; ++s)
        for (grid_t* g : {&st.side_lit[s], &st.side_pct[s], &st.seen[s], &st.expl[s]})
            *g = grid_t{};
    for (auto& u : st.us)
        u.own_lit = u.own_pct = u.view = u.dv_grid = grid_t{};
    st.objs.clear();
}

bool bf_seen_by_player(const bf_lit_t& st, pt_t c) { return bf_seen_by_side_id(st, c, 0); }

bool bf_tile_seen(const bf_lit_t& st, pt_t c) { return bf_explored_by_side_id(st, c, 0); }

bool bf_seen_by_side_id(const bf_lit_t& st, pt_t c, int32_t side)
{
    if (god_view != 0)
        return true;
    // Tested before side is used as an array index; an unknown side sees nothing.
    if (side < 0 || side > 3)
        return false;
    return at_or0(st.seen[size_t(side)], c) != 0;
}

bool bf_explored_by_side_id(const bf_lit_t& st, pt_t c, int32_t side)
{
    if (god_view != 0)
        return true;
    if (side < 0 || side > 3)
        return false;
    return at_or0(st.expl[size_t(side)], c) != 0;
}

bool u_sees_cell(const lit_u_t& u, pt_t c)
{
    if (god_view != 0)
        return true;
    return at_or0(u.view, c) != 0;
}

int32_t bf_light_vis(const bf_lit_t& st, pt_t c, const lit_u_t& viewer)
{
    if (viewer.blind)
        return 0;
    // Darkvision counts as bright, but only on cells marked by the last unit_view. Low-light
    // vision moves the answer up one step: 4 is returned as 8, and 2 as 4. A blind viewer gets 0
    // before either can help.
    const int32_t v = at_or0(view_lit(st, viewer.side), c);
    if ((v & 8) != 0 || at_or0(viewer.dv_grid, c) != 0)
        return lit_bright;
    if ((v & 4) != 0)
        return viewer.low_light ? lit_bright : lit_dim;
    if ((v & 2) != 0)
        return viewer.low_light ? lit_dim : lit_faint;
    return lit_dark;
}

int32_t bf_light_miss_chance(const bf_lit_t& st, pt_t c, const lit_u_t& viewer)
{
    switch (bf_light_vis(st, c, viewer)) {
    case lit_bright:
        // Darkness still conceals from a viewer for whom the cell counts as bright: one with
        // low-light vision sees a capped 4 as 8 and yet misses 20 percent of the time.
        return (at_or0(st.flags, c) & lcf_obscured) != 0 ? 20 : 0;
    case lit_dim:
        return 20;
    default:
        return 50;
    }
}

double bf_cell_shade(const bf_lit_t& st, pt_t c) { return bf_seen_by_player(st, c) ? 1.0 : 0.5; }

uint32_t bf_cell_tint(const bf_lit_t& st, pt_t c)
{
    if (god_view != 0)
        return 0xFFFFFFFFu;
    // Depends on side 0's light alone; whether that side sees the cell is not asked here.
    const int32_t v = at_or0(view_lit(st, 0), c);
    if ((v & 8) != 0)
        return 0xFFFFFFFFu;
    if ((v & 4) != 0)
        return rc::cx_u_2;
    if ((v & 2) != 0)
        return rc::cx_u_3;
    return rc::cx_u_0_v;
}

// The shading colours are the data's "_cx_" constants. The normal mode's colour for a battlefield
// at level 0 is the explored-out-of-sight one ("_cx_exp", the same 0xCC000000), and at level 4
// the one of light bit 0x4 ("_cx_lit_2").
uint32_t bf_light_cell_fill(const bf_lit_t& st, pt_t c, bool precise)
{
    if (god_view != 0 || !st.walls.contains(c))
        return 0;
    // Sight comes before light: an unseen cell gets one of two fixed colours, whatever light lies
    // on it.
    if (!bf_seen_by_player(st, c))
        return bf_tile_seen(st, c) ? rc::cx_exp : rc::cx_lit_0;
    if (st.lvl == lit_bright)
        return 0;
    const int32_t v = at_or0(view_lit(st, 0), c);
    // The precise mode shows the three light bands in separate colours. The normal mode below uses
    // one colour for lit cells and fades it by the percent grid.
    if (precise) {
        if ((v & 8) != 0)
            return 0;
        if ((v & 4) != 0)
            return rc::cx_lit_2;
        if ((v & 2) != 0)
            return rc::cx_lit_3;
        return rc::cx_lit_0_v;
    }
    if ((v & (2 | 4 | 8)) == 0)
        return rc::cx_lit_0_v;
    const uint32_t col = st.lvl == lit_dim ? rc::cx_lit_2 : rc::cx_exp;
    const int32_t pct = at_or0(view_pct(st, 0), c);
    if (pct <= 0)
        return 0;
    if (pct >= 100)
        return col;
    // Only the alpha in the top byte is scaled. At 50 percent, 0xCC000000 has alpha 204, which
    // becomes 102, giving 0x66000000.
    const uint32_t a = (col >> 24) * uint32_t(pct) / 100u;
    return (a << 24) | (col & 0x00FFFFFFu);
}

void bf_draw_light(const bf_lit_t& st, const rect_t& view, pt_t org, int32_t cell_px)
{
    if (god_view != 0)
        return;
    const bool precise = show_precise_lit != 0 || ui_alt_or_mid_btn();
    // Clipped to the walls grid, which has the size of the map, so a view hanging over the edge
    // draws no cells outside it.
    const int32_t x0 = std::max(0, view.x - 1), y0 = std::max(0, view.y - 1);
    const int32_t x1 = std::min(st.walls.w, view.x + view.w + 1), y1 = std::min(st.walls.h, view.y + view.h + 1);
    for (int32_t y = y0; y < y1; ++y)
        for (int32_t x = x0; x < x1; ++x) {
            const uint32_t col = bf_light_cell_fill(st, {x, y}, precise);
            if (col != 0)
                fill_rect({org.x + x * cell_px, org.y + y * cell_px, cell_px, cell_px}, col);
        }
}

lit_name_t bf_lit_name(int32_t v)
{
    switch (v) {
    case lit_bright:
        return {u"s_lit_1", u"ico/lit_1"};
    case lit_dim:
        return {u"s_lit_2", u"ico/lit_2"};
    case lit_faint:
        return {u"s_lit_3", u"ico/lit_3"};
    case lit_dark:
        return {u"s_lit_0", u"ico/lit_0"};
    default:
        return {};
    }
}

Str bf_lit_log_line(const bf_lit_t& st)
{
    const lit_name_t n = bf_lit_name(st.lvl);
    Str s = txt_by_key(u"s_bf_lit");
    s += u": ";
    if (*n.key != 0)
        s += txt_by_key(n.key);
    return s;
}

void bf_light_tip(const bf_lit_t& st, pt_t c, Str& text, Str (*obj_name)(int32_t pwr))
{
    auto obj_names = [&] {
        const int32_t f = at_or0(st.flags, c);
        bool any = false;
        for (const auto& pb : pwr_bits)
            if ((f & pb.bit) != 0) {
                if (obj_name != nullptr)
                    text += obj_name(pb.pwr);
                text += u",";
                any = true;
            }
        if ((f & lcf_obscured) != 0) {
            text += u"(";
            text += txt_by_key(u"s_spl_k");
            text += u")";
            text += u",";
            any = true;
        }
        // Each entry above ends in a comma, so the last one is removed before the rule is
        // appended.
        if (any) {
            text.erase(text.len() - 1, 1);
            text += u"<hr>";
        }
    };
    // An unseen cell never tells its present light. Its objects are named only when side 0 has
    // explored it.
    if (god_view == 0 && !bf_seen_by_player(st, c)) {
        if (bf_tile_seen(st, c)) {
            obj_names();
            text += txt_by_key(u"explored");
            text += u" - ";
        }
        text += txt_by_key(u"s_lit_unkn");
        text += u" <ico=ico/vis_unkn>\n";
        return;
    }
    obj_names();
    // On a bright battlefield the level itself is used, not the grid, which darkness may have
    // capped.
    const int32_t v = st.lvl == lit_bright ? lit_bright : at_or0(view_lit(st, 0), c);
    if ((v & 8) != 0)
        {
        text += txt_by_key(u"s_lit_1");
        text += u" <ico=ico/vis_1>\n";
    }
    else if ((v & 4) != 0)
        {
        text += txt_by_key(u"s_lit_2");
        text += u" <ico=ico/vis_2>\n";
    }
    else if ((v & 2) != 0)
        {
        text += txt_by_key(u"s_lit_3");
        text += u" <ico=ico/vis_3>\n";
    }
    else {
        if ((at_or0(st.flags, c) & lcf_obscured) == 0)
            {
            text += txt_by_key(u"s_darkvision");
            text += u" - ";
        }
        {
        text += txt_by_key(u"s_lit_0");
        text += u" <ico=ico/vis_0>\n";
    }
    }
}

u_senses_t u_calc_senses(const u_senses_in_t& in, const std::vector<int32_t>& lit_tps, int32_t def_lit_rng)
{
    u_senses_t s;
    // Without a query function every power counts as absent, leaving only the senses list to
    // decide.
    auto cnt = [&](int32_t pwr) { return in.pwr_cnt != nullptr ? in.pwr_cnt(in.ctx, pwr) : 0; };
    auto has_sense = [&](int32_t id) { return std::find(in.senses.begin(), in.senses.end(), id) != in.senses.end(); };
    if (hr_team_lit != 0 || in.kind == 2 || std::find(lit_tps.begin(), lit_tps.end(), in.cr_tp) != lit_tps.end())
        s.lit_r = in.light_out ? 0 : def_lit_rng;
    s.low_light = cnt(fid::pwr_low_light) != 0 || cnt(fid::pwr_low_light_2) != 0 || has_sense(110) || has_sense(112);
    if (cnt(fid::pwr_dv_60) != 0 || has_sense(109) || has_sense(111)) {
        s.dv = 60;
    } else {
        // The two arrays run in parallel and go from the longest range down. The loop stops at the
        // first power held, so ranges do not add up: 36 and 12 together give 36.
        static constexpr int32_t dv_pwrs[] = {fid::pwr_dv_54, fid::pwr_dv_48, fid::pwr_dv_42, fid::pwr_dv_36, fid::pwr_dv_30,
                                              fid::pwr_dv_24, fid::pwr_dv_18, fid::pwr_dv_12, fid::pwr_dv_6};
        static constexpr int32_t dv_rngs[] = {54, 48, 42, 36, 30, 24, 18, 12, 6};
        for (size_t i = 0; i < std::size(dv_pwrs); ++i)
            if (cnt(dv_pwrs[i]) != 0) {
                s.dv = dv_rngs[i];
                break;
            }
    }
    if (s.dv > 0) {
        // The count multiplies the range: 30 with a count of 2 gives 60. A count of 0 leaves the
        // range alone instead of wiping it out.
        const int32_t m = cnt(fid::pwr_sight_cnt);
        if (m != 0)
            s.dv *= m;
    }
    return s;
}

const std::vector<int32_t>& lit_u_tps()
{
    static const std::vector<int32_t> tps = [] {
        // The Lua list replaces these defaults as a whole. As the result is kept for the rest of
        // the run, the Lua constants must be loaded before the first call.
        std::vector<int32_t> v{1, 2, 3, 4, 5};
        std::vector<int32_t> got;
        if (lua_get_int_vec("_lit_u_tps", got, 1))
            v = got;
        return v;
    }();
    return tps;
}

// Unlike the type list, this is read from Lua at every call.
int32_t lit_def_rng() { return lua_global_int("_def_lit_rng", 6); }

int32_t lit_ethereal_sight() { return lua_global_int("_ethereal_sight", 12); }
