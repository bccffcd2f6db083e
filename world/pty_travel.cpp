/*
 * Turns a travel order into a stored path and a running clock, then spends the path step by step
 * until the journey ends. wld_travel_to fills wld_travel_path; in the generated world
 * wld_travel_hour takes cells off its front, while in the fixed world wld_travel_px_reached moves
 * wld_travel_idx along pixel points. Both ways finish in end_journey, which stops the time before
 * a site is entered. Steps into a new cell reveal the map, and in the generated world the watch
 * may stop the clock midway.
 */
#include "world/pty_travel.h"

#include <algorithm>
#include <cmath>

#include "app/game_mode.h"
#include "app/ani.h"
#include "app/sound.h"
#include "base/text_rec.h"
#include "maps/map_opts.h"
#include "rules/rconst.h"
#include "units/party/u_pty_load.h"
#include "units/save/u_game_vars.h"
#include "world/adv_state.h"
#include "world/sites.h"
#include "world/wld_clock.h"
#include "world/wld_opts.h"
#include "world/wld_pty.h"
#include "world/wld_pty_move.h"
#include "world/wmap.h"

int32_t travel_speed = 1;
std::vector<pt_t> wld_travel_path;
int32_t wld_travel_idx = 0;
bool wld_travel_watch = false;
std::vector<int32_t> wld_alerted_mons;

namespace pty_travel {

// The cell last revealed in the fixed world; none before the first reveal.
pt_t last_reveal{-1, -1};

// With a tile of 32 pixels, cell 3,2 gives the point 112,80.
pt_t cell_centre(pt_t c)
{
    const int32_t t = wld_tile_px;
    return {c.x * t + t / 2, c.y * t + t / 2};
}

// The generated world eats its path from the front, so an empty one means done. The fixed world
// keeps the points and moves the index, and a cleared path with index 0 counts as over too.
bool journey_over() { return world_kind == wk_generated ? wld_travel_path.empty() : wld_travel_idx >= int32_t(wld_travel_path.size()); }

void set_cell(pt_t c)
{
    wld_pty_set_cell(plyr_wld_pty(), c);
}

// Monster parties on the world map with their cells.
std::vector<wld_mon_ref_t> mon_ptys()
{
    std::vector<wld_mon_ref_t> out;
    for (const auto& p : wld_ptys())
        if (p->tp == wpt_mons)
            out.push_back({p->id, p->cell()});
    return out;
}

void centre_view()
{
    if (auto& f = travel_hooks().view_centre) {
        const wld_pty_t& p = plyr_wld_pty();
        f(world_kind == wk_generated ? cell_centre(p.pt) : p.px);
    }
}

void escort_step()
{
    if (auto& f = travel_hooks().escort_step)
        f();
}

// The end of a journey where the party stands: time stops, the quests look, the site is entered.
void end_journey()
{
    time_speed = 0;
    if (auto& f = travel_hooks().qst_arrival)
        f();
    // The arrival site is set even when it is null; only the entering depends on a site being
    // here.
    wsite_t* s = site_under_party();
    site_set_arrival(s);
    if (s)
        enter_site(*s, 0, 0);
}

}  // namespace pty_travel

std::vector<wld_mon_ref_t> travel_mon_ptys()
{
    const auto& seam = travel_hooks().mon_ptys;
    return seam ? seam() : pty_travel::mon_ptys();
}

travel_hooks_t& travel_hooks()
{
    static travel_hooks_t h;
    return h;
}


bool wld_travel_to(pt_t cell, bool watch)
{
    if (!pty_check_load())
        return false;
    wld_pty_t& p = plyr_wld_pty();
    if (world_kind == wk_generated) {
        // The old path goes before the search, so a failed order here leaves no journey. In the
        // fixed world a failed search leaves the running path and index as they were.
        wld_travel_path.clear();
        if (p.pt == cell) {
            wld_arrive_here();
            return true;
        }
        std::vector<pt_t> path;
        if (!wld_map().find_path(p.pt, cell, path) || path.empty())
            return false;
        wld_travel_path = std::move(path);
        time_speed = travel_speed;
        wld_travel_watch = watch;
        wld_alerted_mons.clear();
        return true;
    }
    std::vector<pt_t> path;
    if (!wld_px_path(p.px, pty_travel::cell_centre(cell), path))
        return false;
    wld_travel_path = std::move(path);
    wld_travel_idx = 0;
    time_speed = travel_speed;
    return true;
}

bool wld_travel_done_at(int32_t target)
{
    // A target of 0 never counts as reached, even if the arrival id is 0 as well.
    return pty_travel::journey_over() && arr_site_id() == target && target != 0;
}

bool wld_travel_at(pt_t cell)
{
    return pty_travel::journey_over() && wld_player_cell() == cell;
}

bool wld_travel_arrived_city()
{
    const wsite_t* s = arr_site();
    return pty_travel::journey_over() && s && (s->type == st_cty || s->type == st_cpt);
}

int32_t wld_sight_base()
{
    return world_kind == wk_generated ? 8 : rc::def_lit_rng;
}

int32_t wld_sight_radius()
{
    const int32_t b = wld_sight_base();
    return pty_is_resting() ? b / 2 : b;
}

bool wld_in_sight(pt_t cell)
{
    // Squares are compared in 64 bits, so no root is needed. At radius 8 an offset of 5,6 is seen
    // (61 <= 64), one of 6,6 is not (72).
    const int64_t r = wld_sight_radius();
    return pt_sq_dist(wld_player_cell(), cell) <= r * r;
}

double wld_sight_px()
{
    // Radius 6 with tiles of 32 pixels gives 6 * 32 + 16 = 208; a night factor of 1 halves that to
    // 104.
    double d = double(wld_sight_radius()) * wld_tile_px + wld_tile_px / 2;
    const double n = night_factor();
    if (n > 0)
        d *= 1.0 - 0.5 * n;
    return d;
}

bool wld_pty_visible(pt_t cell, pt_t px)
{
    if (god_view || wld_god)
        return true;
    // The pixel position is ignored in the generated world, which is why wld_mon_alert can pass an
    // empty one.
    if (world_kind == wk_generated)
        return wld_in_sight(cell);
    const wld_pty_t& p = plyr_wld_pty();
    const double dx = double(px.x) - p.px.x, dy = double(px.y) - p.px.y;
    return std::sqrt(dx * dx + dy * dy) <= wld_sight_px();
}

void wld_reveal_around_pty()
{
    const pt_t c = wld_player_cell();
    wld_explore_around(c, wld_sight_radius());
    pty_travel::last_reveal = c;
    if (auto& f = travel_hooks().evts_in_sight)
        f();
}

void wld_reveal_if_moved(bool force)
{
    if (world_kind == wk_generated)
        return;
    if (force || wld_player_cell() != pty_travel::last_reveal)
        wld_reveal_around_pty();
}

bool wld_travel_watching()
{
    return (wld_disp_opts & wdo_view_follows) || wld_travel_watch;
}

void wld_set_pty_pos(pt_t cell)
{
    if (world_kind == wk_generated)
        pty_travel::set_cell(cell);
    else
        plyr_wld_pty().px = pty_travel::cell_centre(cell);
    pty_travel::centre_view();
}

void wld_travel_hour()
{
    if (wld_travel_path.empty())
        return;
    wld_pty_t& p = plyr_wld_pty();
    // A cell of an unknown terrain would cost 0 hours, which counting up never meets: 1 at least.
    const int32_t h = std::max(step_hours(wld_pty_player, wld_travel_path.front()), 1);
    // A cell costing 3 hours is entered on the third call; the first two only count up.
    if (++p.prog < h)
        return;
    p.prog = 0;
    const pt_t next = wld_travel_path.front();
    // Erased before the arrival, so journey_over already holds when the last cell sets off the
    // quest check and the site.
    wld_travel_path.erase(wld_travel_path.begin());
    wld_pty_arrive(next, wld_travel_path.empty());
}

void wld_pty_arrive(pt_t cell, bool last)
{
    // The cell is set first because the reveal, the view and the site lookup that follow work from
    // the party's position.
    pty_travel::set_cell(cell);
    play_sound(u"mov", 0);
    wld_reveal_around_pty();
    pty_travel::escort_step();
    // Smooth movement scrolls the view with the marker itself; else it jumps to the new cell.
    if (!(wld_disp_opts & wdo_soft_mov) && wld_travel_watching())
        pty_travel::centre_view();
    if (last)
        pty_travel::end_journey();
    else
        wld_mon_alert();
}

void wld_arrive_here()
{
    pty_travel::end_journey();
}

void wld_mon_alert()
{
    if (world_kind == wk_fixed || !wld_travel_watch || wld_tvl_chk <= 0)
        return;
    const std::vector<wld_mon_ref_t> mons = travel_mon_ptys();
    auto visible = [](const wld_mon_ref_t& m) { return wld_pty_visible(m.cell, {}); };
    // Forgets parties that are gone or out of sight, so one that comes back into view is reported
    // again.
    std::erase_if(wld_alerted_mons, [&](int32_t id) {
        const auto it = std::find_if(mons.begin(), mons.end(), [&](const wld_mon_ref_t& m) { return m.id == id; });
        return it == mons.end() || !visible(*it);
    });
    const pt_t at = wld_player_cell();
    const int64_t r = wld_tvl_chk;
    for (const wld_mon_ref_t& m : mons) {
        if (std::find(wld_alerted_mons.begin(), wld_alerted_mons.end(), m.id) != wld_alerted_mons.end())
            continue;
        if (pt_sq_dist(at, m.cell) > r * r || !visible(m))
            continue;
        wld_alerted_mons.push_back(m.id);
        time_speed = 0;
        ui_notify(get_text(u"s_mon_cls").n, 0xffffffff, 17, 1);
        // One report per step: other parties in range stay unrecorded and can stop the time at a
        // later step.
        return;
    }
}

void wld_travel_px_reached()
{
    if (world_kind == wk_generated)
        return;
    ++wld_travel_idx;
    // Many points lie in one cell, so the map is revealed only when the cell differs from the last
    // one revealed.
    wld_reveal_if_moved(false);
    pty_travel::escort_step();
    if (wld_travel_idx < int32_t(wld_travel_path.size()))
        return;
    // Path and index are reset before end_journey, so whatever runs there finds no journey under
    // way.
    wld_travel_path.clear();
    wld_travel_idx = 0;
    pty_travel::end_journey();
}

bool wld_px_path(pt_t from, pt_t to, std::vector<pt_t>& out)
{
    const int32_t t = std::max(wld_tile_px, 1);
    const pt_t a{from.x / t, from.y / t}, b{to.x / t, to.y / t};
    std::vector<pt_t> cells;
    // Within one cell no search is made; the path just leads to that cell's centre.
    if (a == b) {
        cells.push_back(b);
    } else if (!wld_map().find_path(a, b, cells)) {
        return false;
    }
    out.clear();
    out.push_back(from);
    // Straight lines of points from one cell's centre to the next, a point per pixel step.
    pt_t cur = from;
    for (pt_t c : cells) {
        const pt_t dst = pty_travel::cell_centre(c);
        // The longer axis sets the number of points, so it moves one pixel per point. From 10,10
        // to 16,13 there are 6 points, starting 11,10 and 12,11. A distance of 0 adds none.
        const int32_t n = std::max(std::abs(dst.x - cur.x), std::abs(dst.y - cur.y));
        for (int32_t i = 1; i <= n; ++i)
            out.push_back({cur.x + (dst.x - cur.x) * i / n, cur.y + (dst.y - cur.y) * i / n});
        cur = dst;
    }
    return true;
}

void wld_travel_reset()
{
    wld_travel_path.clear();
    wld_travel_idx = 0;
    wld_travel_watch = false;
    wld_alerted_mons.clear();
    // No cell matches this value, so the next reveal check in the fixed world reveals even without
    // force.
    pty_travel::last_reveal = {-1, -1};
}

