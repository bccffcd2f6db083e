/*
 * Sets up a battle's start positions: it gathers the free cells, clusters the enemy group around
 * an anchor, and orders the remaining cells for the player's side, which the party formation or a
 * hook then places. All steps share one record, g_deploy, and run in a fixed order. The candidates
 * must exist before anything is placed, and the anchor and distance must be stored before the
 * sort, because the comparison reads them from that record.
 */
#include "battle/loop/btl_deploy.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/debug_out.h"
#include "base/rnd.h"
#include "battle/loop/btl_state.h"
#include "battle/loop/btl_formation.h"
#include "maps/grid_gen.h"
#include "rules/rconst.h"

std::array<pt_t, 2> btl_start_cells = {pt_t{-1, -1}, pt_t{-1, -1}};

namespace {

deploy_state_t g_deploy;

constexpr int32_t default_spread = 3;

bool pt_set(pt_t p)
{
    return p.x >= 0 && p.y >= 0;
}

bool is_cand(pt_t p)
{
    const auto& c = g_deploy.cands;
    return std::find(c.begin(), c.end(), p) != c.end();
}

// The candidate nearest to a cell (the first of equals), or {-1, -1} when none is left.
pt_t nearest_cand(pt_t p)
{
    pt_t best{-1, -1};
    int64_t best_d = 0;
    for (pt_t c : g_deploy.cands) {
        const int64_t d = pt_sq_dist(c, p);
        if (!pt_set(best) || d < best_d) {
            best = c;
            best_d = d;
        }
    }
    return best;
}

void warn(const std::string& text)
{
    debug_print_utf8("Deployment: " + text + "\n");
}

// The default formation placement: list order, the reference cell first while it is free.
}  // namespace

deploy_state_t& deploy_st()
{
    return g_deploy;
}

deploy_hooks_t& deploy_hooks()
{
    static deploy_hooks_t h;
    return h;
}

bool deploy_place_party(const std::vector<unit_t*>& units, pt_t anchor, pt_t ref)
{
    const auto& h = deploy_hooks().place_party;
    return h ? h(units, anchor, ref) : form_place_party(units, anchor, ref);
}

bool deploy_candidates()
{
    g_deploy.cands.clear();
    const base_tmap_t* map = btl_st().map;
    if (map == nullptr) {
        warn("no battle map");
        return false;
    }
    grid_t region;
    tmap_main_region(*map, region);
    g_deploy.cands = grid_cells_eq(region, 1);
    // The shuffle is what makes later picks random: the default anchor is the front cell, and
    // deploy_group takes the first cell that qualifies.
    vec_shuffle(g_deploy.cands);
    if (g_deploy.cands.empty()) {
        warn("the battle map has no walkable cell");
        return false;
    }
    return true;
}

void deploy_put(unit_t& u, pt_t cell)
{
    u.pos = cell;
    for (pt_t c : u.cells())
        std::erase(g_deploy.cands, c);
}

bool deploy_group(const std::vector<unit_t*>& units, pt_t anchor, pt_t ref)
{
    int32_t spread = rc::bf_mob_spread;
    if (spread < 1) {
        warn("\"_bf_mob_spread\" is " + std::to_string(spread) + ", below 1: " + std::to_string(default_spread) +
             " is used");
        spread = default_spread;
    }
    // Squared once so the search needs no roots: a spread of 3 gives 9, so a cell 2 across and 2
    // down (8) is in reach, and one 3 across and 1 down (10) is not.
    const int64_t s = int64_t(spread) * spread;
    pt_t c = anchor;
    // A cell outside the candidates would put the first member in a wall or on another unit.
    if (!is_cand(c))
        c = nearest_cand(c);
    std::vector<pt_t> placed;
    for (unit_t* u : units) {
        if (u == nullptr)
            continue;
        // Tested before each unit, so using the last cell on the last unit still succeeds. On
        // failure this unit and those after it get no cell.
        if (g_deploy.cands.empty() || !pt_set(c))
            return false;
        deploy_put(*u, c);
        placed.push_back(c);
        // Growing from a random placed member, not the latest one, gives a cluster instead of a
        // chain.
        const pt_t m = placed[size_t(rnd_below(int64_t(placed.size())))];
        const auto it = std::find_if(g_deploy.cands.begin(), g_deploy.cands.end(), [&](pt_t k) {
            return pt_sq_dist(k, m) <= s && (!pt_set(ref) || pt_sq_dist(k, ref) >= pt_sq_dist(m, ref));
        });
        // With no cell in reach that qualifies, the next unit takes any free cell, however far
        // from the group.
        if (it != g_deploy.cands.end())
            c = *it;
        else
            c = g_deploy.cands.empty() ? pt_t{-1, -1} : g_deploy.cands.front();
    }
    return true;
}

int32_t deploy_dist()
{
    int32_t lo = rc::btl_init_dist_min, hi = rc::btl_init_dist_max;
    if (lo > hi) {
        warn("\"_btl_init_dist_min\" " + std::to_string(lo) + " is above \"_btl_init_dist_max\" " +
             std::to_string(hi) + ": the two are swapped");
        std::swap(lo, hi);
    }
    if (lo == hi)
        return lo;
    // Both ends can come up: 6 and 10 give a draw below 5, so 6 to 10. The 64-bit difference keeps
    // a wide range from overflowing.
    return lo + int32_t(rnd_below(int64_t(hi) - lo + 1));
}

bool deploy_closer(pt_t k1, pt_t k2)
{
    const pt_t a = g_deploy.anchor;
    // Roots are cut to whole numbers, so squared distances 25 to 35 all count as 5. With D at 5,
    // distances 4 and 6 tie.
    const int64_t d1 = int64_t(std::sqrt(double(pt_sq_dist(k1, a))));
    const int64_t d2 = int64_t(std::sqrt(double(pt_sq_dist(k2, a))));
    const int64_t d = g_deploy.dist;
    return std::llabs(d1 - d) < std::llabs(d2 - d);
}

bool btl_deploy(const std::vector<unit_t*>& player, const std::vector<unit_t*>& enemy)
{
    for (const auto* list : {&player, &enemy})
        for (unit_t* u : *list)
            if (u != nullptr)
                u->pos = {-1, -1};
    if (player.empty() || enemy.empty())
        warn(player.empty() ? "the player's side is empty" : "the enemy side is empty");
    if (!deploy_candidates())
        return false;
    const pt_t given = btl_start_cells[1], ref = btl_start_cells[0];
    g_deploy.anchor = pt_set(given) ? given : g_deploy.cands.front();
    // deploy_group corrects only its own copy of the anchor; the stored one must be a real
    // candidate too, since deploy_closer measures from it.
    if (!is_cand(g_deploy.anchor))
        g_deploy.anchor = nearest_cand(g_deploy.anchor);
    if (!deploy_group(enemy, g_deploy.anchor, ref))
        warn("the enemy group did not fit on the map");
    g_deploy.dist = deploy_dist();
    // The enemy's cells have left the list by now. A stable sort keeps ties in their shuffled
    // order.
    std::stable_sort(g_deploy.cands.begin(), g_deploy.cands.end(), deploy_closer);
    return deploy_place_party(player, g_deploy.anchor, ref);
}
