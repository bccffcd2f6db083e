#include "world/wld_pty_move.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>

#include "app/ani.h"
#include "app/game_mode.h"
#include "app/sound.h"
#include "base/rnd.h"
#include "base/text_rec.h"
#include "battle/loop/btl_flee.h"
#include "battle_ui/battle_rewards.h"
#include "battle_ui/btl_runner.h"
#include "gui/box.h"
#include "items/itm.h"
#include "maps/grid_gen.h"
#include "rules/fixed_ids.h"
#include "units/party/u_pty.h"
#include "units/party/u_pty_notes.h"
#include "units/save/u_adv_cfg.h"
#include "units/save/u_game_vars.h"
#include "world/adv_state.h"
#include "world/pty_travel.h"
#include "world/sites.h"
#include "world/wld_clock.h"
#include "world/wld_opts.h"
#include "world/wmap.h"

namespace wld_move {

// Near the player: within 32 cells.
constexpr int64_t near_sq = 1024;
// Hours of a fight from which it may end, and after which it always has.
constexpr int32_t fight_min = 4, fight_max = 15;

const wld_dir_t wdirs[8] = {
    {0, -1, {0, 4, 6, 2, 3, 5, 7, 1}},  {0, 1, {1, 5, 7, 2, 3, 4, 6, 0}},
    {-1, 0, {2, 4, 5, 0, 1, 6, 7, 3}},  {1, 0, {3, 6, 7, 0, 1, 4, 5, 2}},
    {-1, -1, {4, 0, 2, 5, 6, 1, 3, 7}}, {-1, 1, {5, 1, 2, 7, 4, 0, 3, 6}},
    {1, -1, {6, 0, 3, 4, 7, 1, 2, 5}},  {1, 1, {7, 1, 3, 6, 5, 0, 2, 4}},
};

// Work terrains by profession; the other professions share the last list.
const std::vector<int32_t> terr_mine{fid::wterr_marsh, fid::wterr_desert, fid::wterr_dunes};
const std::vector<int32_t> terr_3001{fid::wterr_rocky_hills, fid::wterr_mountains, fid::wterr_marsh,
                                     fid::wterr_steppe, fid::wterr_desert};
const std::vector<int32_t> terr_3005{fid::wterr_forest, fid::wterr_deep_forest, fid::wterr_hills,
                                     fid::wterr_rocky_hills, fid::wterr_mountains, fid::wterr_swamp,
                                     fid::wterr_steppe};
const std::vector<int32_t> terr_3010{fid::wterr_rocky_hills, fid::wterr_mountains};
const std::vector<int32_t> terr_3002{fid::wterr_forest, fid::wterr_deep_forest};
const std::vector<int32_t> terr_water{fid::wterr_lake, fid::wterr_river, fid::wterr_bog_pools,
                                      fid::wterr_coastal_water};
const std::vector<int32_t> terr_other{fid::wterr_grassland, fid::wterr_hills, fid::wterr_rocky_hills,
                                      fid::wterr_mountains, fid::wterr_swamp, fid::wterr_marsh,
                                      fid::wterr_forest, fid::wterr_deep_forest, fid::wterr_light_forest,
                                      fid::wterr_scrubland, fid::wterr_tundra, fid::wterr_steppe,
                                      fid::wterr_desert, fid::wterr_dunes};
constexpr int32_t terr_profs[] = {3010, 3001, 3005, 3020, 3000, 3002};
constexpr int32_t workshop_profs[] = {3010, 3007, 4002, 3020, 3000, 4006, 4040, 4050,
                                      4060, 4003, 4004, 3001, 3002, 3008, 4001};
constexpr int32_t site_farm = 14, site_workshop = 15;
// Spoils of a tame fight besides the supplies (20 percent each).
constexpr int32_t spoils[] = {fid::itm_tpl_r_hide_raw, fid::itm_tpl_c_cloth, fid::itm_tpl_r_feathers};
// Site kind code: the sites adventurers visit.
constexpr int32_t code_visit = 94;
// Battle sources of a world party's fight: met on the world map, met on a local map. The quests
// that count battles against world parties read them.
constexpr int32_t src_world = 2, src_local = 3;

int32_t rand_mod(int32_t n) { return n > 0 ? rnd() % n : 0; }

int64_t dist_sq(pt_t a, pt_t b)
{
    const int64_t dx = int64_t(a.x) - b.x, dy = int64_t(a.y) - b.y;
    return dx * dx + dy * dy;
}

// Straight distance truncated to whole cells.
int64_t dist_cells(pt_t a, pt_t b) { return int64_t(std::sqrt(double(dist_sq(a, b)))); }

bool is_beast(const wld_pty_t& p) { return p.tp == wpt_mons || p.tp == wpt_anml; }

const Str& txt(const char16_t* key) { return get_text(key).n; }

Str cat(const Str& a, const Str& b)
{
    Str r = a;
    r += b;
    return r;
}

// A pause or a stay ends after 4 hours when a roll of 16 comes under the hours, always from 16.
bool stay_over(int32_t hours) { return hours >= 4 && (hours >= 16 || rand_mod(16) < hours); }

void new_round(wld_pty_t& p)
{
    p.road_hours = 0;
    p.road_limit = 48 + rand_mod(49);
}

bool player_moving() { return world_kind == wk_generated ? !wld_travel_path.empty() : wld_travel_idx < int32_t(wld_travel_path.size()); }

bool player_still() { return !player_moving() && !pty_is_resting(); }

bool site_has(const wsite_t* s, pt_t c) { return s && site_rect(*s).contains(c); }

// Goes to the goal site; inside its area the activity becomes the code.
void go_site(wld_pty_t& p, int32_t code)
{
    const wsite_t* s = site_exact(p.goal_site);
    if (!s) {
        p.act = wpa_choose;
        return;
    }
    if (site_has(s, p.pt)) {
        p.act = code;
        return;
    }
    p.next_step = wld_pty_toward(p.pt, {s->x, s->y});
}

bool has_terr(const std::vector<int32_t>& list, int32_t t) { return std::find(list.begin(), list.end(), t) != list.end(); }

int32_t terr_at(pt_t c) { return wld_map().tiles.contains(c) ? wld_map().tiles.at(c) : 0; }

bool next_to_water(pt_t c)
{
    for (const wld_dir_t& d : wdirs)
        if (has_terr(terr_water, terr_at({c.x + d.dx, c.y + d.dy})))
            return true;
    return false;
}

// A random wild cell within a radius of home whose terrain is in the list (or, by water, next to water).
bool find_terrain_cell(pt_t home, int32_t r, const std::vector<int32_t>& list, bool by_water, pt_t& out)
{
    std::vector<pt_t> cands;
    const grid_t& g = wld_wild_grid();
    for (int32_t y = home.y - r; y <= home.y + r; ++y)
        for (int32_t x = home.x - r; x <= home.x + r; ++x) {
            const pt_t c{x, y};
            if (!g.contains(c) || g.at(c) != 1 || dist_sq(c, home) > int64_t(r) * r)
                continue;
            if (by_water ? next_to_water(c) : has_terr(list, terr_at(c)))
                cands.push_back(c);
        }
    if (cands.empty())
        return false;
    out = cands[size_t(rnd_below(int64_t(cands.size())))];
    return true;
}

const std::vector<int32_t>& prof_terrains(int32_t skl)
{
    switch (skl) {
    case 3000: case 3020: return terr_mine;
    case 3001: return terr_3001;
    case 3005: return terr_3005;
    case 3010: return terr_3010;
    case fid::skl_skl_prof_3002: return terr_3002;
    default: return terr_other;
    }
}

void civ_pick_terrain(wld_pty_t& p)
{
    p.act = wpa_go_work;
    p.goal = {-1, -1};
    const std::vector<int32_t>& list = prof_terrains(p.npc_skl);
    pt_t c;
    bool ok = false;
    if (p.npc_skl == fid::skl_skl_prof_3002) {
        ok = rand_mod(2) == 0 && find_terrain_cell(p.src, 16, list, false, c);
        if (!ok)
            ok = find_terrain_cell(p.src, 16, list, true, c);
    } else {
        ok = find_terrain_cell(p.src, 16, list, false, c);
    }
    if (!ok && &list != &terr_other)
        ok = find_terrain_cell(p.src, 16, terr_other, false, c);
    if (ok)
        p.goal = c;
}

void civ_pick_site(wld_pty_t& p)
{
    p.act = wpa_go_wsite;
    const bool shop = std::find(std::begin(workshop_profs), std::end(workshop_profs), p.npc_skl) != std::end(workshop_profs);
    const wsite_t* s = site_random_near(p.pt, 8, shop ? site_workshop : site_farm);
    p.goal_site = s ? s->id : 0;
}

void civ_pick_work(wld_pty_t& p)
{
    if (std::find(std::begin(terr_profs), std::end(terr_profs), p.npc_skl) != std::end(terr_profs))
        civ_pick_terrain(p);
    else
        civ_pick_site(p);
}

void civ_ai(wld_pty_t& p)
{
    if (p.sub_act == wps_resting)
        return;
    switch (p.act) {
    case wpa_go_home: go_site(p, wpa_home); break;
    case wpa_home: case wpa_work: case wpa_work_site: {
        if (!stay_over(++p.hours))
            break;
        const int32_t was = p.act;
        p.hours = 0, p.goal_site = 0, p.goal = {-1, -1};
        if (was == wpa_work) {
            ++p.work_rounds;
            if (p.work_rounds > 2 || rand_mod(3) < p.work_rounds) {
                p.work_rounds = 0;
                civ_pick_site(p);
            } else {
                civ_pick_terrain(p);
            }
        } else if (was == wpa_work_site) {
            p.act = wpa_go_home;
            const wsite_t* home = site_at_cell(p.src, 0);
            p.goal_site = home ? home->id : 0;
        } else {
            civ_pick_work(p);
        }
        break;
    }
    case wpa_go_work:
        if (p.goal.x < 0)
            civ_pick_terrain(p);
        if (p.goal.x < 0) {
            // No work anywhere: home next hour.
            p.act = wpa_go_home;
            const wsite_t* home = site_at_cell(p.src, 0);
            p.goal_site = home ? home->id : 0;
        } else if (p.pt == p.goal) {
            p.act = wpa_work;
        } else {
            p.next_step = wld_pty_toward(p.pt, p.goal);
        }
        break;
    case wpa_go_wsite:
        if (p.goal_site == 0)
            civ_pick_site(p);
        go_site(p, wpa_work_site);
        break;
    default: civ_pick_work(p); break;
    }
}

// The monster parties a tethered adventurer hunts: near home, not fighting, of no quest; the nearest.
wld_pty_t* hunt_target(const wld_pty_t& a)
{
    wld_pty_t* best = nullptr;
    for (auto& q : wld_ptys()) {
        if (q->tp != wpt_mons || q->sub_act == wps_fighting || q->qst != 0 || dist_sq(q->pt, a.src) > 64)
            continue;
        if (!best || dist_sq(q->pt, a.pt) < dist_sq(best->pt, a.pt))
            best = q.get();
    }
    return best;
}

void visit_sites(wld_pty_t& p)
{
    if (p.sub_act == wps_resting || p.sub_act == wps_camping)
        return;
    if (p.act == wpa_choose || p.goal_site == 0) {
        if (p.visited.empty())
            if (const wsite_t* here = site_at_cell(p.pt, 0))
                p.visited.push_back(here->id);
        site_list_t seen;
        for (int32_t id : p.visited)
            if (wsite_t* s = site_exact(id))
                seen.push_back(s);
        site_list_t near;
        for (wsite_t* s : sites_in_radius(p.pt, 24, code_visit))
            if (std::find(seen.begin(), seen.end(), s) == seen.end())
                near.push_back(s);
        const wsite_t* goal = !near.empty() ? near[size_t(rnd_below(int64_t(near.size())))]
                                            : site_nearest_of_kind(p.pt, sites_all(), &seen, code_visit, 0);
        if (!goal) {
            p.visited.clear();
            return;
        }
        p.visited.push_back(goal->id);
        p.goal_site = goal->id;
        p.act = wpa_go_site;
    }
    if (p.act == wpa_go_site) {
        if (p.road_hours < p.road_limit)
            go_site(p, wpa_at_site);
        else
            p.sub_act = wps_camping;
    } else if (p.act == wpa_at_site && stay_over(++p.hours)) {
        p.hours = 0;
        p.act = wpa_choose;
    }
}

void adv_ai(wld_pty_t& p)
{
    if (p.road_limit == 0)
        new_round(p);
    ++p.road_hours;
    if (!(p.flags & wpf_tether)) {
        visit_sites(p);
        return;
    }
    if (const wld_pty_t* t = hunt_target(p)) {
        p.act = wpa_chase;
        p.sub_act = wps_none;
        if (p.pt != t->pt)
            p.next_step = wld_pty_toward(p.pt, t->pt);
        return;
    }
    if (p.sub_act == wps_resting)
        return;
    if (p.act == wpa_home) {
        if (stay_over(++p.hours)) {
            p.hours = 0;
            p.act = wpa_choose;
            new_round(p);
        }
    } else if (p.act == wpa_go_home) {
        go_site(p, wpa_home);
    } else if (p.road_hours < p.road_limit) {
        p.act = wpa_patrol;
        pt_t c;
        if (wld_pty_wander(p, c))
            p.next_step = c;
    } else {
        p.act = wpa_go_home;
        const wsite_t* home = site_at_cell(p.src, 0);
        p.goal_site = home ? home->id : 0;
    }
}

// Escape onto a cell: the journey ends, the map opens around the party.
void escape_to(pt_t c, bool px)
{
    wld_travel_path.clear();
    wld_travel_idx = 0;
    if (px) {
        plyr_wld_pty().px = c;
        wld_reveal_if_moved(true);
    } else {
        plyr_wld_pty().pt = c;
        wld_reveal_around_pty();
    }
}

void remove_party(wld_pty_t& p)
{
    if (wld_pty_find(p.id) == &p)
        wld_pty_remove(&p);
    else if (loc_pty_find(p.id) == &p)
        loc_pty_remove(&p);
}

// Escape from a party after a flight: on the world map a free neighbouring cell, on a local map a
// step away from the party.
void escape_from(const wld_pty_t& p)
{
    if (wld_on_world_map())
        wld_pty_escape();
    else if (const auto& f = wld_move_hooks().loc_escape)
        f(p.pt);
}

}  // namespace wld_move

wld_move_hooks_t& wld_move_hooks()
{
    static wld_move_hooks_t h;
    return h;
}

bool wld_move_ask(const Str& text, const Str& yes, const Str& yes_tip, const Str& no, const Str& no_tip)
{
    const auto& seam = wld_move_hooks().ask;
    if (seam)
        return seam(text, yes, yes_tip, no, no_tip);
    return z_cfm2_box(text, yes, yes_tip, no, no_tip, box_default, 0x430000);
}

void wld_move_greet(const Str& text, const Str& button)
{
    const auto& seam = wld_move_hooks().greet;
    if (seam)
        seam(text, button);
    else
        wld_greet_box(text, button);
}

int32_t wld_move_fight(const wld_pty_t& p, bool local)
{
    const auto& seam = wld_move_hooks().fight;
    if (seam)
        return seam(p, local);
    return local ? btl_run_local(p.enc, p.pt, wld_move::src_local, 0)
                 : btl_run(p.enc, btl_map_world, wld_move::src_world, 0);
}

int32_t wld_move_flee(int32_t lv)
{
    const auto& seam = wld_move_hooks().flee;
    return seam ? seam(lv) : flee_world(lv);
}

void wld_move_ani(const Str& ani)
{
    const auto& seam = wld_move_hooks().battle_ani;
    if (seam)
        seam(ani);
    else
        ani_play_imgs(ani, cur_pty_rect(), af_row_4 | af_slower | af_block | af_layer_top);
}

const wld_dir_t& wld_dir(int32_t i) { return wld_move::wdirs[i >= 0 && i < 8 ? i : 0]; }

// A field has no site: its field id tells it from the world map.
bool wld_on_world_map() { return loc_id == 0 && loc_fld == 0; }

bool wld_pty_is_moving(const wld_pty_t& p) { return p.act != wpa_home && p.act != wpa_at_site; }
bool wld_pty_is_working(const wld_pty_t& p) { return p.act == wpa_work || p.act == wpa_work_site; }

void wld_pty_set_cell(wld_pty_t& p, pt_t cell)
{
    // Facing: a step to the left mirrors the picture, to the right turns it back.
    if (cell.x < p.pt.x)
        p.states |= wps_mirror;
    else if (cell.x > p.pt.x)
        p.states &= ~wps_mirror;
    // With smooth movement the player's token slides a step before it stands on the cell; a jump
    // (a placing, a load) does not slide across the map.
    const bool step = std::llabs(int64_t(cell.x) - p.pt.x) <= 1 && std::llabs(int64_t(cell.y) - p.pt.y) <= 1 &&
                      cell != p.pt;
    if (step && &p == &plyr_wld_pty() && (wld_disp_opts & wdo_soft_mov))
        if (const auto& f = wld_move_hooks().token_slide)
            f(p.pt, cell);
    p.pt = cell;
}

bool wld_pty_wander(wld_pty_t& p, pt_t& out)
{
    using namespace wld_move;
    std::vector<int32_t> order{0, 1, 2, 3, 4, 5, 6, 7};
    vec_shuffle(order);
    if (p.dir >= 0 && p.dir < 8) {
        const int32_t pct = p.tp >= wpt_civ && p.tp <= wpt_qst ? 80 : 60;
        if (rand_mod(100) < pct) {
            const auto& sim = wld_dir(p.dir).sim;
            order.insert(order.begin(), sim.begin(), sim.end());
        }
    }
    const grid_t& g = is_beast(p) ? wld_wild_grid() : wld_open_grid();
    const pt_t at = p.cell();
    const pt_t me = wld_player_cell();
    const int32_t alert = game_vars().wld_mob_alert;
    const bool alerted = alert != 0 && dist_cells(at, me) <= std::abs(int64_t(alert));
    const int64_t r = (p.flags & wpf_tether4) ? 4 : (p.flags & wpf_tether) ? 16 : 0;
    bool found_any = false;
    pt_t last;
    for (int32_t d : order) {
        const pt_t n{at.x + wdirs[d].dx, at.y + wdirs[d].dy};
        if (!g.contains(n) || g.at(n) != 1)
            continue;
        found_any = true;
        last = n;
        if (alerted) {
            const int64_t before = dist_cells(at, me), after = dist_cells(n, me);
            if (alert > 0 ? after >= before : after <= before)
                continue;
        }
        if (r > 0) {
            const bool home_in = dist_sq(at, p.src) <= r * r;
            if (home_in ? dist_sq(n, p.src) > r * r : dist_sq(n, p.src) >= dist_sq(at, p.src))
                continue;
        }
        p.dir = d;
        out = n;
        return true;
    }
    if (found_any)
        out = last;
    return found_any;
}

pt_t wld_pty_toward(pt_t from, pt_t target)
{
    const grid_t& g = wld_open_grid();
    pt_t best = from;
    int64_t best_d = -1;
    for (const wld_dir_t& d : wld_move::wdirs) {
        const pt_t n{from.x + d.dx, from.y + d.dy};
        if (!g.contains(n) || g.at(n) != 1)
            continue;
        const int64_t dd = wld_move::dist_sq(n, target);
        if (best_d < 0 || dd < best_d)
            best = n, best_d = dd;
    }
    return best;
}

void wld_pty_pace(wld_pty_t& p)
{
    using namespace wld_move;
    if (p.sub_act == wps_alert)
        p.sub_act = wps_none;
    if (p.sub_act == wps_resting || p.sub_act == wps_camping) {
        const bool camp = p.sub_act == wps_camping;
        const int32_t lo = camp ? 4 : 2, hi = camp ? 16 : 8;
        ++p.hours;
        if (p.hours < lo || (p.hours < hi && rand_mod(hi) >= p.hours))
            return;
        if (camp && p.tp == wpt_adv)
            new_round(p);
        p.hours = 0;
        p.sub_act = wps_none;
        return;
    }
    const int32_t first = is_beast(p) ? 6 : 8, second = is_beast(p) ? 12 : 16;
    if (p.steps >= first && p.act != wpa_chase && (p.steps >= second || rand_mod(second) < p.steps)) {
        p.sub_act = wps_resting;
        p.steps = 0;
        return;
    }
    if (is_beast(p)) {
        const pt_t me = wld_player_cell();
        if (p.pt != me && std::abs(p.pt.x - me.x) <= 1 && std::abs(p.pt.y - me.y) <= 1) {
            p.sub_act = wps_alert;
            return;
        }
    }
    if (p.next_step.x < 0) {
        p.steps = 0;
        return;
    }
    if (++p.hours >= step_hours(p.tp, p.next_step)) {
        wld_pty_set_cell(p, p.next_step);
        p.hours = 0;
        p.next_step = {-1, -1};
        ++p.steps;
    }
}

void wld_pty_step(wld_pty_t& p)
{
    if (p.tp == wld_pty_player) {
        wld_travel_hour();
        return;
    }
    if (p.sub_act == wps_fighting)
        return;
    p.next_step = {-1, -1};
    if (p.tp == wpt_civ) {
        wld_move::civ_ai(p);
    } else if (p.tp == wpt_adv) {
        wld_move::adv_ai(p);
    } else {
        p.act = wpa_wander;
        pt_t c;
        if (p.sub_act != wps_resting && p.sub_act != wps_alert && wld_pty_wander(p, c))
            p.next_step = c;
    }
    wld_pty_pace(p);
}

void wld_ptys_hourly()
{
    const pt_t me = wld_player_cell();
    std::vector<wld_pty_t*> list;
    for (auto& p : wld_ptys())
        if ((p->flags & wpf_active) || wld_move::dist_sq(p->pt, me) <= wld_move::near_sq)
            list.push_back(p.get());
    for (wld_pty_t* p : list)
        wld_pty_step(*p);
}

void wld_ptys_update()
{
    using namespace wld_move;
    const pt_t me = wld_player_cell();
    std::map<std::pair<int32_t, int32_t>, std::vector<wld_pty_t*>> by_cell;
    for (auto& p : wld_ptys())
        if (p->qst == 0 && dist_sq(p->pt, me) <= near_sq)
            by_cell[{p->pt.x, p->pt.y}].push_back(p.get());
    std::vector<wld_pty_t*> beaten;
    for (auto& [c, list] : by_cell) {
        if (list.size() < 2)
            continue;
        std::vector<wld_pty_t*> fighters;
        for (wld_pty_t* p : list)
            if (p->sub_act == wps_fighting)
                fighters.push_back(p);
        if (!fighters.empty()) {
            const int32_t h = ++fighters.front()->hours;
            if (h < fight_min || (h <= fight_max && rand_mod(16) >= h))
                continue;
            for (wld_pty_t* f : fighters) {
                f->sub_act = wps_none;
                f->hours = 0;
                if (f->act == wpa_chase) {
                    f->act = wpa_patrol;
                    pt_t n;
                    if (wld_pty_wander(*f, n))
                        f->next_step = n;
                }
                if (f->tp == wpt_mons)
                    beaten.push_back(f);
            }
            continue;
        }
        auto adv = std::find_if(list.begin(), list.end(), [](auto* p) { return p->tp == wpt_adv; });
        auto mon = std::find_if(list.begin(), list.end(), [](auto* p) { return p->tp == wpt_mons; });
        if (adv != list.end() && mon != list.end())
            (*adv)->sub_act = (*mon)->sub_act = wps_fighting;
    }
    for (wld_pty_t* p : beaten)
        wld_pty_remove(p);
    const bool still = player_still();
    std::vector<wld_pty_t*> met;
    for (auto& p : wld_ptys())
        if (p->pt == me && (still || p->tp == wpt_mons))
            met.push_back(p.get());
    if (!met.empty())
        wld_ptys_meet_list(met);
}

void wld_ptys_hour(bool in_world_scene)
{
    // The player's own step is its journey, whatever kind its record was left with.
    if (in_world_scene && !pty_is_resting())
        wld_travel_hour();
    wld_ptys_hourly();
    if (in_world_scene)
        wld_ptys_update();
}

int32_t wld_ptys_meet_list(const std::vector<wld_pty_t*>& list)
{
    // A battle may remove the party it was fought with: the ids are looked up again in turn.
    std::vector<int32_t> ids;
    for (const wld_pty_t* p : list)
        ids.push_back(p->id);
    for (size_t i = 0; i < list.size(); ++i) {
        wld_pty_t* p = wld_pty_find(ids[i]);
        if (!p)
            p = loc_pty_find(ids[i]);
        if (!p)
            continue;
        if (const int32_t r = wld_pty_meet(*p)) {
            time_speed = 0;
            return r;
        }
    }
    return 0;
}

void wld_greet_box(const Str& text, const Str& button)
{
    z_msg2_box(text, box_default, 0, box_auto_size, box_auto_size, button, nullptr);
}

int32_t wld_pty_meet(wld_pty_t& p)
{
    using namespace wld_move;
    if (p.tp == wld_pty_player || p.sub_act == wps_fighting)
        return meet_none;
    p.fill_units();
    const Str members = cat(u"\n\n", wld_pty_members_text(p));
    const bool ask = (wld_disp_opts & wdo_ask_fight) != 0;
    if (p.tp == wpt_mons || p.tp == wpt_anml) {
        if (!ask)
            return wld_pty_battle(p);
        const bool mons = p.tp == wpt_mons;
        const Str text = cat(txt(mons ? u"s_wld_mon_cfm" : u"s_wld_anm_cfm"), members);
        const int32_t lv = enc_grp_fit_lv(p.enc, int32_t(plyr_pty().members.size()));
        const Str no_tip = mons ? str_fmt(txt(u"s_casualty_rate").c_str(), flee_casualty_rate(lv)) : Str();
        // The button takes the action's word; "s_atks" is the sheet's section title.
        const Str yes = txt(u"atk"), yes_tip = cat(text, u"! "), no = txt(mons ? u"s_flee" : u"leave");
        if (wld_move_ask(text, yes, yes_tip, no, no_tip))
            return wld_pty_battle(p);
        if (!mons)
            return meet_left;
        const int32_t r = wld_move_flee(lv);
        if (r == 4)
            wld_move::escape_from(p);
        return r;
    }
    if (p.tp == wpt_civ || p.tp == wpt_adv) {
        if (!(wld_disp_opts & wdo_ask_greet))
            return meet_none;
        const Str text = cat(txt(p.tp == wpt_civ ? u"s_wld_npc_cfm" : u"s_wld_adv_cfm"), members);
        wld_move_greet(text, txt(u"leave"));
        return meet_greeted;
    }
    return meet_none;
}

int32_t wld_pty_battle(wld_pty_t& p)
{
    // The clock stops before the crossed swords: their frames would otherwise walk the party on,
    // into a site even, before the fight with the band it met.
    time_speed = 0;
    ui_play_snd("btl", 0);
    // The crossed swords play out over the party's marker before the fight starts.
    wld_move_ani(u"wld/_a_btl");
    const int32_t tp = p.tp;
    const bool tame = tp == wpt_anml || tp == wpt_civ || tp == wpt_anml_near;
    if (tame) {
        rwd_xp_pct = 50;
        rwd_gold_set = 0;
        rwd_rep_set = 0;
        rwd_itms_set.clear();
        if (wld_move::rand_mod(100) < 80)
            rwd_itms_set.emplace_back(fid::itm_tpl_itm_supplies, 1);
        // An item the data does not hold yet is drawn for but not given.
        for (int32_t id : wld_move::spoils)
            if (wld_move::rand_mod(100) < 20 && itm_id_valid(id))
                rwd_itms_set.emplace_back(id, 1);
        // An empty first item still overrides the spoils: nothing but what was drawn.
        if (rwd_itms_set.empty())
            rwd_itms_set.emplace_back();
    }
    p.fill_units();
    const bool local = !wld_on_world_map();
    const int32_t r = wld_move_fight(p, local);
    rwd_xp_pct = 100;
    rwd_gold_set = rwd_unset;
    rwd_rep_set = rwd_unset;
    rwd_itms_set.clear();
    if (r == 2) {
        if (const auto& f = wld_move_hooks().pty_beaten)
            f(p);
        wld_move::remove_party(p);
    } else if ((r == 4 || adv_cfg.game_diff == 1) && !tame) {
        wld_move::escape_from(p);
    }
    return r;
}

bool wld_pty_escape()
{
    using namespace wld_move;
    if (!wld_on_world_map())
        return false;
    std::vector<int32_t> order{0, 1, 2, 3, 4, 5, 6, 7};
    vec_shuffle(order);
    const grid_t& g = wld_wild_grid();
    wld_pty_t& me = plyr_wld_pty();
    if (world_kind == wk_generated) {
        for (int32_t d : order) {
            const pt_t n{me.pt.x + wdirs[d].dx, me.pt.y + wdirs[d].dy};
            if (!g.contains(n) || g.at(n) != 1)
                continue;
            if (std::any_of(wld_ptys().begin(), wld_ptys().end(), [&](const auto& q) { return q->pt == n; }))
                continue;
            escape_to(n, false);
            return true;
        }
        return false;
    }
    const int32_t t = std::max(1, wld_tile_px);
    const pt_t c{me.px.x / t, me.px.y / t};
    for (int32_t d : order) {
        const pt_t n{c.x + wdirs[d].dx, c.y + wdirs[d].dy};
        if (!g.contains(n) || g.at(n) != 1)
            continue;
        const pt_t mid{n.x * t + t / 2, n.y * t + t / 2};
        if (dist_sq(mid, me.px) <= 32 * 32)
            continue;
        if (std::any_of(wld_ptys().begin(), wld_ptys().end(), [&](const auto& q) { return dist_sq(mid, q->px) <= 32 * 32; }))
            continue;
        escape_to(mid, true);
        return true;
    }
    return false;
}
