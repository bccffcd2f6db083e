#include "scenes/adv_time.h"

#include <algorithm>

#include "app/clock.h"
#include "app/game_mode.h"
#include "app/run_loop.h"
#include "app/scene.h"
#include "units/party/u_pty_load.h"
#include "units/party/u_pty.h"
#include "world/pty_travel.h"
#include "world/wld_clock.h"
#include "world/wld_opts.h"
#include "world/wld_pty.h"
#include "world/wld_pty_move.h"

int32_t bus_evts_quiet = 0;
int32_t last_time_speed = 0;
int32_t hour_rest_secs = 0;

namespace adv_time_impl {

constexpr int32_t hour_secs = 3600;
// Scene kinds: the map scenes where time passes, and the town, where only the watch runs.
constexpr int32_t kind_world = 1;
constexpr int32_t kind_last_map = 3;
constexpr int32_t kind_town = 4;

// Tick of the last hour the frame step passed; unset until the step first runs.
uint32_t last_hour_tick = 0;
bool hour_tick_set = false;
// Fixed world: points of the party's pixel path earned but not yet walked.
double px_carry = 0;

// Fixed world: the player's party walks its travel path for that many seconds; each point reached
// is reported to the journey, whose last point ends it.
void move_player_px(double secs)
{
    wld_pty_t& p = plyr_wld_pty();
    if (wld_travel_idx >= int32_t(wld_travel_path.size())) {
        px_carry = 0;
        return;
    }
    px_carry += wld_px_steps(p, secs);
    while (px_carry >= 1 && wld_travel_idx < int32_t(wld_travel_path.size())) {
        px_carry -= 1;
        const pt_t to = wld_travel_path[size_t(wld_travel_idx)];
        if (to.x < p.px.x)
            p.flags |= wpf_mirror;
        else if (to.x > p.px.x)
            p.flags &= ~wpf_mirror;
        p.px = to;
        wld_travel_px_reached();
    }
}

// One hour of the generated world without its clock: the rest or the journey, then the parties.
void hour_of_parties()
{
    const bool on_world = scene_kind == kind_world;
    if (pty_is_resting())
        rest_progress(hour_secs);
    else if (on_world)
        wld_travel_hour();
    wld_ptys_hourly();
    if (on_world)
        wld_ptys_update();
}

}  // namespace adv_time_impl

adv_time_hooks_t& adv_time_hooks()
{
    static adv_time_hooks_t h;
    return h;
}

void adv_hour_step()
{
    adv_time_impl::hour_of_parties();
    advance_game_days(adv_time_impl::hour_secs);
}

void advance_travel_time(int64_t s)
{
    using namespace adv_time_impl;
    if (s <= 0)
        return;
    if (world_kind == wk_generated) {
        int64_t kept = int64_t(hour_rest_secs) + s;
        for (; kept >= hour_secs; kept -= hour_secs)
            adv_hour_step();
        hour_rest_secs = int32_t(kept);
        return;
    }
    // A rest or a span longer than a frame passes in one go; rest_progress takes int32 seconds.
    const int32_t s32 = int32_t(std::min<int64_t>(s, INT32_MAX));
    if (pty_is_resting())
        rest_progress(s32);
    else if (scene_kind == kind_world)
        move_player_px(double(s));
    for (auto& p : wld_ptys())
        wld_pty_move_px(*p, double(s));
    if (scene_kind == kind_world)
        wld_ptys_meet_px();
    advance_game_days(s);
}

void adv_pass_hours(int32_t hours, bool defer)
{
    if (defer)
        bus_evts_quiet = 1;
    advance_travel_time(int64_t(hours) * adv_time_impl::hour_secs);
    if (defer)
        bus_evts_quiet = 0;
}

void adv_time_step()
{
    using namespace adv_time_impl;
    if (scene_kind < kind_world || scene_kind > kind_town)
        return;
    // The check also takes the fallen out of the party as the difficulty says.
    if (after_battle()) {
        if (auto& f = adv_time_hooks().game_over)
            f();
        return;
    }
    if (time_speed > 0 && scene_kind <= kind_last_map && !ui_modal_or_drag()) {
        if (world_kind == wk_generated) {
            const uint32_t now = tick_count();
            if (!hour_tick_set) {
                last_hour_tick = now;
                hour_tick_set = true;
            }
            if (!wld_travel_path.empty() && (wld_disp_opts & wdo_soft_mov)) {
                adv_hour_step();
            } else if (now - last_hour_tick >= adv_hour_gap_ms) {
                last_hour_tick = now;
                adv_hour_step();
            }
        } else {
            advance_travel_time(int64_t(time_speed) * adv_secs_per_speed);
        }
    }
    party_load();
}

bool adv_time_runs()
{
    using namespace adv_time_impl;
    return game_mode == gm_adv && time_speed > 0 && scene_kind >= kind_world && scene_kind <= kind_last_map && !ui_modal_or_drag();
}

void adv_time_reset()
{
    hour_rest_secs = 0;
    adv_time_impl::hour_tick_set = false;
    adv_time_impl::px_carry = 0;
}
