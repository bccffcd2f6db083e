// Travel times on the world map: hours per step, days of a path and the estimate shown on the map.
#include <cmath>

#include "app/game_mode.h"
#include "base/mk_state.h"
#include "maps/geo.h"
#include "maps/pass_tbl.h"
#include "world/wld_clock.h"
#include "world/sites.h"
#include "world/wld_opts.h"
#include "world/wmap.h"

namespace wld_travel {

// Hours of a step on a walk class: its cost in tenths of an hour, an obstacle 25.
int32_t class_hours(int32_t cls)
{
    const int32_t cost = cls == pass_obst ? 255 : pass_by_id(cls).cost;
    return cost / 10;
}

// Player party type: the party type of the player's own world party.
constexpr int32_t pty_type_player = 7;

}  // namespace wld_travel

pt_t clk_pty_cell()
{
    const auto& seam = clk_hooks().pty_cell;
    return seam ? seam() : wld_player_cell();
}

int32_t step_hours(int32_t pty_type, pt_t cell)
{
    const wmap_t& m = wld_map();
    int32_t hours = wld_travel::class_hours(m.pass_at(cell.x, cell.y));
    const auto& h = clk_hooks();
    if (pty_type == wld_travel::pty_type_player && h.follower_hours && m.contains(cell))
        hours = std::min(hours, h.follower_hours(hours, m.tiles.at(cell)));
    return hours;
}

int32_t terr_hours(int32_t terr)
{
    return wld_travel::class_hours(wld_terr_by_id(terr).mov);
}

int32_t wld_start_tile_px()
{
    return world_kind == wk_generated ? 96 : 32;
}

double path_cost_days(double cost)
{
    // Not the view's tile size: the zoom, "wld_ts" and the map set-up change that, and a town's
    // board of a month must come out the same in any process.
    return double(wld_start_tile_px()) * 120.0 * cost / double(day_secs);
}

Str& travel_time_estimate(pt_t target, Str& out)
{
    out = Str();
    const pt_t p = clk_pty_cell();
    if (p == pt_none)
        return out;
    if (p == target) {
        out = mk_hours(0);
        return out;
    }
    const int64_t limit_hours = int64_t(wld_tvl_lmt) * 24;
    const double d = std::sqrt(double(pt_sq_dist(p, target)));
    if (limit_hours < int64_t(d)) {
        out = str_fmt(u"%d+<ico=ico/day>", wld_tvl_lmt);
        return out;
    }
    std::vector<pt_t> path;
    if (!wld_map().find_path(p, target, path))
        return out;
    int64_t sum = 0;
    for (pt_t c : path)
        sum += step_hours(wld_travel::pty_type_player, c);
    if (sum > limit_hours)
        out = str_fmt(u"%d+<ico=ico/day>", wld_tvl_lmt);
    else
        out = mk_hours(int32_t(sum));
    return out;
}
