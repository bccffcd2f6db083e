// World parties in the fixed world (pixel paths by the seconds of a frame), the quests' parties,
// the warm-up after a teleport and the parties of a local map.
#include <algorithm>
#include <climits>
#include <cmath>

#include "app/ani.h"
#include "app/game_mode.h"
#include "app/sound.h"
#include "base/rnd.h"
#include "base/str_fmt.h"
#include "base/text_rec.h"
#include "maps/grid_gen.h"
#include "rules/mon.h"
#include "rules/race.h"
#include "units/party/u_pty.h"
#include "units/record/u_unit.h"
#include "units/stats/u_stat_q.h"
#include "world/adv_state.h"
#include "world/loc_pty_add.h"
#include "world/pty_travel.h"
#include "world/wld_clock.h"
#include "world/wld_pty_move.h"
#include "world/wmap.h"

namespace wld_pty_px {

// Walk class of an obstacle, and its cost on a pixel path.
constexpr int32_t walk_blocked = 6;
// wld_px_steps divides by this, so a marker on an obstacle or off the map still creeps along, at
// 1/255 of the pace of cost 1.
constexpr int32_t cost_blocked = 255;
// Meetings in the fixed world: within 32 pixels.
constexpr int64_t meet_px_sq = 32 * 32;

int64_t dsq(pt_t a, pt_t b)
{
    const int64_t dx = int64_t(a.x) - b.x, dy = int64_t(a.y) - b.y;
    return dx * dx + dy * dy;
}

// The points of a straight line, both ends included.
std::vector<pt_t> line_points(pt_t a, pt_t b)
{
    std::vector<pt_t> out;
    int32_t x = a.x, y = a.y;
    const int32_t dx = std::abs(b.x - a.x), dy = -std::abs(b.y - a.y);
    const int32_t sx = a.x < b.x ? 1 : -1, sy = a.y < b.y ? 1 : -1;
    // The error term decides which axis moves, and one pass may move both. From (0, 0) to (3, 1)
    // err starts at 2 and the points are (0, 0), (1, 0), (2, 1), (3, 1).
    int32_t err = dx + dy;
    for (;;) {
        out.push_back({x, y});
        if (x == b.x && y == b.y)
            break;
        const int32_t e2 = 2 * err;
        if (e2 >= dy)
            err += dy, x += sx;
        if (e2 <= dx)
            err += dx, y += sy;
    }
    return out;
}

pt_t cell_of(pt_t px)
{
    const int32_t t = std::max(1, wld_tile_px);
    return {px.x / t, px.y / t};
}

int32_t cost_at(pt_t px)
{
    const pt_t c = cell_of(px);
    if (!wld_map().tiles.contains(c))
        return cost_blocked;
    const int32_t mov = wld_terr_by_id(wld_map().tiles.at(c)).mov;
    return mov == walk_blocked ? cost_blocked : std::max(1, mov);
}

// Facing is judged against the old pixel, so that comes before the assignment; a purely vertical
// move keeps it. The cell is derived from the pixel here, which keeps the two in step.
void set_px(wld_pty_t& p, pt_t px)
{
    if (px.x < p.px.x)
        p.flags |= wpf_mirror;
    else if (px.x > p.px.x)
        p.flags &= ~wpf_mirror;
    p.px = px;
    p.pt = cell_of(px);
}

void decide(wld_pty_t& p)
{
    p.act = wpa_wander;
    if (p.sub_act == wps_resting) {
        ++p.hours;
        // A rest lasts at least two hours and at most eight: the second hour ends it with 2
        // chances in 8, the third with 3. The next walk waits for the next decision.
        if (p.hours >= 2 && (p.hours >= 8 || rnd() % 8 < p.hours))
            p.sub_act = wps_none, p.hours = 0;
        return;
    }
    // The first six walks are certain, then the chance shrinks: at 9 steps only the rolls 9, 10
    // and 11 out of 0 to 11 walk on, and at 12 the party rests. A try counts even when no cell is
    // found.
    if (p.steps < 6 || (p.steps < 12 && rnd() % 12 >= p.steps)) {
        ++p.steps;
        pt_t c;
        if (wld_pty_wander(p, c)) {
            const int32_t t = wld_tile_px;
            p.path = line_points(p.px, {c.x * t + t / 2, c.y * t + t / 2});
            p.path_pos = 0;
        }
        return;
    }
    p.sub_act = wps_resting;
    p.steps = 0;
}

void local_step(wld_pty_t& p, pt_t me, const grid_t* walk)
{
    if ((p.flags & wpf_rest_here) || p.sub_act == wps_resting || p.sub_act == wps_fighting ||
        p.sub_act == wps_alert)
        return;
    std::vector<int32_t> order{0, 1, 2, 3, 4, 5, 6, 7};
    vec_shuffle(order);
    // In 80 of 100 steps the row of likeness goes ahead of the shuffled list, so a wanderer tends
    // to keep its heading. A chaser compares all directions, and the order only settles ties.
    if (p.dir >= 0 && p.dir < 8 && rnd() % 100 < 80) {
        const auto& sim = wld_dir(p.dir).sim;
        order.insert(order.begin(), sim.begin(), sim.end());
    }
    bool has_target = false;
    pt_t target;
    if (p.act == wpa_chase) {
        // A tethered party gives up the chase once the player is more than 8 cells from its source
        // cell, and wanders in this same step.
        if ((p.flags & wpf_tether) && dsq(p.src, me) > 64)
            p.act = wpa_wander;
        else
            has_target = true, target = me;
    }
    int32_t best = -1;
    int64_t best_d = INT64_MAX;
    for (int32_t d : order) {
        const pt_t n{p.pt.x + wld_dir(d).dx, p.pt.y + wld_dir(d).dy};
        if (!walk || !walk->contains(n) || walk->at(n) != 1)
            continue;
        if (std::any_of(loc_ptys().begin(), loc_ptys().end(), [&](const auto& q) { return q.get() != &p && q->pt == n; }))
            continue;
        if (p.flags & wpf_tether) {
            // Within 8 cells of its source a tethered party may not step out of that circle;
            // outside it, only steps that bring it strictly nearer pass, so it works its way back.
            const bool in = dsq(p.pt, p.src) <= 64;
            if (in ? dsq(n, p.src) > 64 : dsq(n, p.src) >= dsq(p.pt, p.src))
                continue;
        }
        if (!has_target) {
            best = d;
            break;
        }
        if (dsq(n, target) < best_d)
            best = d, best_d = dsq(n, target);
    }
    if (best < 0)
        return;
    p.dir = best;
    wld_pty_set_cell(p, {p.pt.x + wld_dir(best).dx, p.pt.y + wld_dir(best).dy});
}

}  // namespace wld_pty_px

int32_t wld_pty_speed(const wld_pty_t& p)
{
    int32_t lo = INT32_MAX;
    if (p.tp == wld_pty_player) {
        for (const unit_t* u : plyr_pty().members)
            if (u)
                lo = std::min(lo, u_speed_eq(*u));
    } else {
        for (const enc_grp_t& g : p.enc.grps) {
            const mon_t& m = mon_by_id(g.id);
            lo = std::min(lo, m.spd > 0 ? m.spd : race_by_id(m.race).spd);
        }
    }
    // No members, no groups or a lowest speed under 1 all give 30, so the path formula gets a
    // positive speed.
    return lo == INT32_MAX || lo < 1 ? 30 : lo;
}

double wld_px_steps(const wld_pty_t& p, double secs)
{
    // At speed 30, 120 seconds earn 60 points on cost 1 and 20 on cost 3. The arithmetic stays in
    // double, so the fractions of short frames add up in path_pos.
    return double(wld_pty_speed(p)) * (secs / 120) / 5 * 10 / wld_pty_px::cost_at(p.px);
}

void wld_pty_move_px(wld_pty_t& p, double secs)
{
    using namespace wld_pty_px;
    if (p.tp != wld_pty_player) {
        p.secs += secs;
        // Time also counts during a walk, but the next decision waits until the path is used up;
        // the surplus over an hour is then dropped.
        if (p.secs >= 3600 && p.path.empty()) {
            p.secs = 0;
            decide(p);
        }
    }
    if (p.path.empty())
        return;
    const int32_t before = int32_t(p.path_pos);
    p.path_pos += wld_px_steps(p, secs);
    const int32_t last = int32_t(p.path.size()) - 1;
    // The limit is applied before the conversion, as a double too large for int32_t has no defined
    // result there. A long frame can jump over points straight to the last.
    const int32_t at = std::min(last, int32_t(std::min(p.path_pos, double(last))));
    if (at != before) {
        set_px(p, p.path[size_t(at)]);
        if (p.tp == wld_pty_player)
            wld_reveal_if_moved(false);
    }
    if (at >= last) {
        p.path.clear();
        p.path_pos = 0;
        if (p.tp == wld_pty_player)
            wld_arrive_here();
    }
}

void wld_ptys_meet_px()
{
    const wld_pty_t& me = plyr_wld_pty();
    const bool moving = wld_travel_idx < int32_t(wld_travel_path.size());
    const bool still = !moving && !pty_is_resting();
    std::vector<wld_pty_t*> met;
    for (auto& p : wld_ptys())
        if (wld_pty_px::dsq(p->px, me.px) <= wld_pty_px::meet_px_sq && (still || p->tp == wpt_mons))
            met.push_back(p.get());
    if (!met.empty())
        wld_ptys_meet_list(met);
}

void wld_ptys_warm_up(pt_t cell)
{
    std::vector<wld_pty_t*> list;
    for (auto& p : wld_ptys())
        if (!(p->flags & wpf_active) && p->pt == p->src && wld_pty_px::dsq(p->pt, cell) <= 1024)
            list.push_back(p.get());
    // The list is fixed before the first hour, and the hour is the outer loop, so one hour is
    // finished for the whole list before the next starts.
    for (int32_t h = 0; h < 8; ++h)
        for (wld_pty_t* p : list)
            wld_pty_step(*p);
}

wld_pty_t* wld_pty_spawn_quest_one(int32_t qst, int32_t mon, pt_t cell)
{
    // The old value is put back rather than false, so a call made while creation is already under
    // way leaves the flag set.
    const bool was = wld_pty_creating;
    wld_pty_creating = true;
    wld_pty_t* p = wld_pty_new(cell, wpt_mons, wpf_tether4, 0, 0, 0);
    wld_pty_creating = was;
    p->qst = qst;
    p->mon = mon;
    return p;
}

namespace wld_pty_px {
std::vector<pt_t> wild_near(pt_t cell, int32_t min, int32_t max)
{
    std::vector<pt_t> out;
    const grid_t& g = wld_wild_grid();
    for (int32_t y = cell.y - max; y <= cell.y + max; ++y)
        for (int32_t x = cell.x - max; x <= cell.x + max; ++x)
            if (g.contains({x, y}) && g.at(x, y) == 1 && wld_dist_in_range(cell, {x, y}, min, max))
                out.push_back({x, y});
    // Shuffled, so callers that take cells from the front get random ones without repeats.
    pt_vec_shuffle(out);
    return out;
}
}  // namespace wld_pty_px

bool wld_ptys_spawn_quest(int32_t qst, int32_t n, pt_t cell)
{
    const std::vector<pt_t> cells = wld_pty_px::wild_near(cell, 4, 16);
    if (cells.empty())
        return false;
    // One and a half to two parties per requested one: n = 4 gives 6 to 8. Too few cells reduce
    // the count, yet the result is still true.
    const int32_t lo = n * 150 / 100, hi = n * 200 / 100;
    const int32_t m = lo + rnd() % std::max(1, hi - lo + 1);
    const bool was = wld_pty_creating;
    wld_pty_creating = true;
    for (int32_t i = 0; i < m && size_t(i) < cells.size(); ++i)
        wld_pty_new(cells[size_t(i)], wpt_mons, wpf_tether, 0, 0, 0)->qst = qst;
    wld_pty_creating = was;
    return true;
}

wld_pty_t* wld_pty_spawn_boss(int32_t job, int32_t mon, pt_t cell) { return wld_pty_spawn_quest_one(job, mon, cell); }

int32_t wld_pty_spawn_kills(int32_t job, int32_t n, pt_t cell)
{
    const std::vector<pt_t> cells = wld_pty_px::wild_near(cell, 4, 16);
    const bool was = wld_pty_creating;
    wld_pty_creating = true;
    int32_t made = 0;
    for (; made < n && size_t(made) < cells.size(); ++made)
        wld_pty_new(cells[size_t(made)], wpt_mons, wpf_tether, 0, 0, 0)->qst = job;
    wld_pty_creating = was;
    return made;
}

bool wld_find_wild_cell_at_dist(pt_t cell, int32_t min, int32_t max, pt_t& out)
{
    const std::vector<pt_t> cells = wld_pty_px::wild_near(cell, min, max);
    if (cells.empty())
        return false;
    out = cells.front();
    return true;
}

void loc_ptys_step()
{
    // Leavers are noted before the step, so a party that reaches the edge now stays until the next
    // call. Removal waits until the loops over loc_ptys() are done.
    std::vector<wld_pty_t*> leaving;
    const grid_t& walk = wld_open_grid();
    for (auto& p : loc_ptys())
        if (p->act == wpa_leave &&
            (p->pt.x == 0 || p->pt.y == 0 || p->pt.x == walk.w - 1 || p->pt.y == walk.h - 1))
            leaving.push_back(p.get());
    for (auto& p : loc_ptys())
        wld_pty_px::local_step(*p, loc_pt, &walk);
    for (wld_pty_t* p : leaving)
        loc_pty_remove(p);
}

int32_t loc_ptys_notice()
{
    // Boss speech is a size larger than a band's.
    constexpr int32_t font_boss = 17, font_band = 16, font_notice = 21;
    const auto& h = loc_pty_hooks();
    const auto in_view = [&h](pt_t c) { return h.in_view ? h.in_view(c) : wld_pty_px::dsq(c, loc_pt) <= 64; };
    int32_t seen = 0;
    std::vector<wld_pty_t*> met;
    for (auto& p : loc_ptys()) {
        if (!in_view(p->pt))
            continue;
        if (!(p->states & wps_seen)) {
            p->states |= wps_seen;
            if (p->tp == wpt_mons)
                ++seen;
            const bool boss = (p->enc.flags & 1) != 0;
            if (boss) {
                // Without its tether and rest flags, and now active, a boss of monster type passes
                // the chase test below in this same pass.
                p->flags = (p->flags & ~(wpf_tether | wpf_tether4 | wpf_rest_here)) | wpf_active;
                ui_notify(str_fmt(get_text(u"s_found_s").n.c_str(), loc_pty_leader_text(*p)), 0xFFFFFFFF, font_notice, 1);
                play_sound(u"dgn_monsters_found", 0);
            }
            if (!p->talk.empty() && h.speech)
                h.speech(*p, pick_alt_by_index(p->talk, int32_t(rnd_below(INT32_MAX)), u'|'), boss ? font_boss : font_band);
        }
        if (p->tp == wpt_mons && p->act != wpa_chase &&
            ((p->flags & wpf_active) || ((p->flags & wpf_tether) && wld_pty_px::dsq(p->src, loc_pt) <= 64)))
            p->act = wpa_chase;
        if (p->tp == wpt_mons && (p->states & wps_seen) && wld_pty_px::dsq(p->pt, loc_pt) <= 16)
            met.push_back(p.get());
    }
    // Meetings run after the loop, so they can't disturb the list being walked. The first non-zero
    // answer ends the round and takes the place of the report on new monsters.
    for (wld_pty_t* p : met)
        if (const int32_t r = wld_pty_meet(*p))
            return r;
    return seen > 0;
}
