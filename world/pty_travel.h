// The player's travel on the world map: a path planned to a chosen cell and walked, in the
// generated world one cell per its hours of the clock, in the fixed world along a pixel path;
// arrival enters the site there; a watch stops the time near monster parties. Also the sight
// radius and the visibility of world parties that the other world features use.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "base/geom.h"

// World monster party as the watch sees it: id and cell.
struct wld_mon_ref_t {
    int32_t id = 0;
    pt_t cell;
};

// Travel hooks: the services of the world parties, the story and the world scene. Each empty
// default is the neutral answer beside it.
struct travel_hooks_t {
    // Monster parties on the world map.
    // seam: empty calls the world parties' list, read through travel_mon_ptys; replaced by TravelTest
    std::function<std::vector<wld_mon_ref_t>()> mon_ptys;
    // Quests' arrival check (story): nothing.
    // filled by story/gen_quests_bind.cpp
    std::function<void()> qst_arrival;
    // World events in sight checked (story): nothing.
    // norule: the reveal around the party reads it; no rule says what fills it
    std::function<void()> evts_in_sight;
    // Escort step: a road step of the journey told to the jobs' escorts (story): nothing.
    // filled by story/job_prog_bind.cpp
    std::function<void()> escort_step;
    // View centred on the party: nothing.
    // filled by scenes/scenes_bind.cpp
    std::function<void(pt_t px)> view_centre;
};
// Travel hooks: the one set.
travel_hooks_t& travel_hooks();
// Monster parties on the world map: the world parties' list, or the seam's when a test set it.
std::vector<wld_mon_ref_t> travel_mon_ptys();

// Travel speed: the time speed a travel order sets ("spd" of the clock record; 1 at a new game).
extern int32_t travel_speed;
// Travel path: generated world: the cells still to walk, the next first; fixed world: pixel
// points with the index of the next one.
extern std::vector<pt_t> wld_travel_path;
extern int32_t wld_travel_idx;
// Travel watch: the watch flag given with the order; the monster parties already reported.
extern bool wld_travel_watch;
extern std::vector<int32_t> wld_alerted_mons;

// Travel to: starts a journey to a cell; false while overloaded or when no path leads there.
bool wld_travel_to(pt_t cell, bool watch);
// Travel done at a target: no path left and the arrival site's id is the target.
bool wld_travel_done_at(int32_t target);
// Travel at: no path left and the party stands on the cell.
bool wld_travel_at(pt_t cell);
// Travel arrived in a city: no path left and the arrival site is a city or capital.
bool wld_travel_arrived_city();

// Sight base: 8 in the generated world, else "_def_lit_rng" (6 by default).
int32_t wld_sight_base();
// Sight radius: the base, halved while resting.
int32_t wld_sight_radius();
// In sight: a cell within the sight radius of the party.
bool wld_in_sight(pt_t cell);
// Sight pixels: the fixed world's sight in pixels, shortened by the night.
double wld_sight_px();
// Party visible: a party at a cell (pixel position in the fixed world) is seen.
bool wld_pty_visible(pt_t cell, pt_t px);
// Reveal around party: the map explored around the party, then world events in sight.
void wld_reveal_around_pty();
// Reveal if moved: the same in the fixed world when the party's cell changed (or forced).
void wld_reveal_if_moved(bool force);
// Travel watching: the view follows the party.
bool wld_travel_watching();
// Set party position: the party on a cell (the fixed world: its centre pixel), the view on it.
void wld_set_pty_pos(pt_t cell);

// Travel hour: the generated world's hourly step of the player's journey.
void wld_travel_hour();
// Party arrive: the party enters a cell; the last cell ends the journey and enters its site.
void wld_pty_arrive(pt_t cell, bool last);
// Arrive here: the end of a journey where the party stands.
void wld_arrive_here();
// Monster alert: the watch's check after a step.
void wld_mon_alert();
// Fixed world point reached: the party reached its next pixel point; the last ends the journey.
void wld_travel_px_reached();
// Pixel path: the from point, then the centres of the A* cells to the to point's cell.
bool wld_px_path(pt_t from, pt_t to, std::vector<pt_t>& out);
// Travel reset: no journey, no alerts (a new game).
void wld_travel_reset();
