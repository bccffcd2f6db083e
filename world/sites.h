// The site registry: the table of sites by id that owns them, the lists by kind that the game
// searches, the current and arrival sites, the searches, the links between towns and villages,
// entering a site by its type, and the monster encounter of a site level.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "base/geom.h"
#include "base/str.h"
#include "rules/enc.h"
#include "world/wmap.h"
#include "world/wsite.h"

// Site list: non-owning pointers in registration order.
using site_list_t = std::vector<wsite_t*>;

// Site hooks: the entries and checks of the scenes, the story and the menus, which lie above the
// world. Each empty default is the neutral answer beside it.
struct site_hooks_t {
    // Town entry (scenes, the town scene): false, nothing happens.
    // filled by scenes/scenes_bind.cpp
    std::function<bool(wsite_t& s)> enter_town;
    // Dungeon entry with its two arguments (scenes): false, nothing happens.
    // filled by scenes/scenes_bind.cpp
    std::function<bool(wsite_t& s, int32_t a, int32_t b)> enter_dgn;
    // Small-site event (menus, the site events): false, nothing happens.
    // filled by scenes/loc_maps.cpp
    std::function<bool(wsite_t& s)> enter_msc;
    // Resource-site entry with its two arguments (scenes): false, nothing happens.
    // filled by scenes/loc_maps.cpp
    std::function<bool(wsite_t& s, int32_t a, int32_t b)> enter_res;
    // Jobs' arrival check at a site (story): nothing.
    // filled by story/job_prog_bind.cpp
    std::function<void(wsite_t& s)> jobs_arrive;
    // Campaign quest check naming the site (story): false, none does.
    // filled by story/story_bind.cpp
    std::function<bool(const wsite_t& s)> qst_names_site;
    // Dungeon level count of the site this month, 1-4 (scenes): 1.
    // filled by scenes/scenes_bind.cpp
    std::function<int32_t(const wsite_t& s)> dgn_lyr_count;
    // Challenge level caption (sheets).
    // seam: empty calls mk_chlg_lv, read through site_chlg_lv; replaced by SiteTextsTest
    std::function<Str(int32_t level)> mk_chlg_lv;
    // Jobs: a town's offers made, discarded, and the monthly clean-up (story): nothing.
    // filled by story/jobs_bind.cpp
    std::function<void(wsite_t& s)> jobs_make;
    // filled by story/jobs_bind.cpp
    std::function<void(wsite_t& s)> jobs_discard;
    // filled by story/jobs_bind.cpp
    std::function<void()> jobs_month_reset;
    // Job targets site: an active job of a kind with flag bit 1 aims at the site (story): false.
    // filled by story/qst_trk_bind.cpp
    std::function<bool(const wsite_t& s)> job_targets_site;
    // Quest holds site: an active campaign quest's kind-9 check names the site (story): false.
    // filled by story/story_bind.cpp
    std::function<bool(const wsite_t& s)> qst_holds_site;
    // Market stock of a town (empty: the goods prices' market_stock; tests set it).
    // seam: its empty default is what the game runs, read through site_market_stock
    std::function<void(wsite_t& s, std::vector<itm2_t>& out)> market_stock;
    // Local specialties chosen for a town (empty: the goods prices' local_specialties; tests set it).
    // seam: its empty default is what the game runs, read through site_local_specs
    std::function<void(wsite_t& s)> local_specialties;
    // Dungeon data reset of a site (scenes): nothing beyond the site's flag.
    // filled by scenes/scenes_bind.cpp
    std::function<void(wsite_t& s)> dgn_data_reset;
    // Dungeon old files of a site in a slot folder below version 37 (scenes): not read.
    // filled by scenes/scenes_bind.cpp
    std::function<void(const Str& folder, wsite_t& s)> dgn_read_old;
    // Town panel rebuilt while the town scene is shown (scenes): nothing.
    // filled by scenes/scenes_bind.cpp
    std::function<void()> town_panel_rebuild;
    // Sites gone: the sites are about to be dropped (a load, a new world); the local map lets go of
    // a level map they hold, so nothing reads it after it is freed (scenes): nothing.
    // filled by scenes/loc_maps.cpp
    std::function<void()> sites_gone;
    // Site state marks shown after a label (scenes): none.
    // norule: the full site label reads it; no rule says what fills it
    std::function<Str(const wsite_t& s)> state_marks;
    // Businesses of the party in a town, summary text (business): none.
    // filled by business/bus_list.cpp
    std::function<Str(const wsite_t& s)> bus_summary;
    // Jobs list text of job ids with flags (story): none.
    // filled by story/qst_trk_bind.cpp
    std::function<Str(const std::vector<int32_t>& jobs, uint32_t flags)> jobs_text;
};
// Site hooks: the one set.
site_hooks_t& site_hooks();
// Site hooks' readers: the seam when a test set it, else the service beside it.
Str site_chlg_lv(int32_t level);                                   // mk_chlg_lv
void site_market_stock(wsite_t& s, std::vector<itm2_t>& out);      // the goods prices' market_stock
void site_local_specs(wsite_t& s);                                 // the goods prices' local_specialties

// Sites by id: owns the records; entry 0 and gaps are null.
std::vector<std::unique_ptr<wsite_t>>& sites_by_id();
// The lists by kind.
site_list_t& sites_all();      // every site
site_list_t& sites_twn_frt();  // types 1-4
site_list_t& sites_frt();      // 4
site_list_t& sites_twn();      // 1-3
site_list_t& sites_vlg();      // 1
site_list_t& sites_cty_cpt();  // 2, 3
site_list_t& sites_cpt();      // 3
site_list_t& sites_cty();      // 2
site_list_t& sites_dgn();      // 5-7, 40-44
site_list_t& sites_res();      // 22-37
site_list_t& sites_msc();      // 8-13, 50-59
site_list_t& sites_spc();      // 14-21, 60-79

// Current site: the site whose scene is shown; none when none.
wsite_t* cur_site();
int32_t cur_site_id();
// Arrival site: the site under the party at the end of its last journey.
wsite_t* arr_site();
int32_t arr_site_id();
// Quest site levels: pairs (site id, level) that campaign quests fix.
extern std::vector<int32_t> qst_site_lvs;
// Site exclusion ids: site ids the searches skip while set (world parties, around one search).
extern const std::vector<int32_t>* site_excl_ids;

// Site register: appends a site to every list of its kind.
void site_register(wsite_t* s);
// Site create: a new site at a cell with a type, picture variant and name; its id is the table's
// size before the append. World generation uses it.
wsite_t* site_create(pt_t cell, int32_t type, int32_t img_var, const Str& name);
// Sites clear: every site and list emptied, the current and arrival sites forgotten.
void sites_clear();
// Site by id: -1 the current site; 1..size-1 that entry (none for a gap); any other id the first
// city or capital (none without one).
wsite_t* site_by_id(int32_t id);
// Site exact: the entry of an id 1..size-1, none for a gap or any other id (no fallback).
wsite_t* site_exact(int32_t id);
// Player cell: the player's world cell (the fixed world: the cell under its pixel position).
pt_t wld_player_cell();
// Site set current / arrival (none clears).
void site_set_current(wsite_t* s);
void site_set_arrival(wsite_t* s);
// Current site is town: the current site is a village, city or capital.
bool cur_site_is_town();

// Search filters.
inline constexpr int32_t sff_explored = 0x1;    // anchor cell explored
inline constexpr int32_t sff_not_arrival = 0x2; // not the arrival site
inline constexpr int32_t sff_unvisited = 0x4;   // never visited
inline constexpr int32_t sff_not_month = 0x8;   // not visited this month
inline constexpr int32_t sff_two_lyrs = 0x10;   // at least two dungeon levels this month
inline constexpr int32_t sff_level_ok = 0x20;   // level not above the party's

// Month first day: the first day of the current month.
int32_t month_first_day();
// Site find nearest: the nearest site of a list passing the filters and holding the flags.
wsite_t* site_find_nearest(pt_t cell, const site_list_t& list, int32_t filter, uint32_t req_flags);
// Site nearest of kind: the nearest site of a list matching a kind code, skipping both exclusions.
wsite_t* site_nearest_of_kind(pt_t cell, const site_list_t& list, const site_list_t* excl, int32_t code,
                              int32_t filter);
// Site nearest party: the nearest site of a kind to the player's party.
wsite_t* site_nearest_pty(int32_t code, int32_t filter);
// Site nearest other: the nearest other site of the list for a code; the list's first when all are
// the site itself; none for an empty list.
wsite_t* site_nearest_other(const wsite_t* s, int32_t code);
// Sites in radius: every site of a code within a radius.
site_list_t sites_in_radius(pt_t cell, int32_t radius, int32_t code);
// Site random near: a random site in a radius, else the nearest of the code.
wsite_t* site_random_near(pt_t cell, int32_t radius, int32_t code);
// Site random dungeon near: a random other dungeon within a distance range and a level bound.
wsite_t* site_random_dgn_near(const wsite_t* s, pt_t range, int32_t max_level);
// Site random town near: a random other town within a distance range.
wsite_t* site_random_town_near(const wsite_t* s, pt_t range);
// Site at cell: the first site whose area holds the cell (flag 1: anchor explored only).
wsite_t* site_at_cell(pt_t cell, int32_t flags);
// Site under party: the site where the party stands.
wsite_t* site_under_party();
// Towns in rectangle: the towns whose anchor lies inside.
site_list_t towns_in_rect(const rect_t& r);
// Site with flags: the first site of a list holding all the flags.
wsite_t* site_with_flags(const site_list_t& list, uint32_t flags);
// Site permits of type: resource sites of a type whose permit the party holds.
int32_t site_permits_of_type(int32_t type);
// Site ring cells: the cells around a site between two margins that are walkable and free of sites.
std::vector<pt_t> site_ring_cells(const wsite_t& s, int32_t a, int32_t b);
// Site one list: a list holding just the site.
site_list_t site_one_list(wsite_t* s);
// Place guilds: the fixed world's guild towns, or the generated world's shares of cities.
void place_guilds();
// Sites link owners: every village and fort joined to its nearest city or capital.
void sites_link_owners();
// Site references: what the map needs to know of every site of the site list.
std::vector<wld_site_ref_t> wld_site_refs();

// Entering saved site: set while a loaded game re-enters the site it was saved in, so that a
// town skips its arrival checks.
extern bool entering_saved_site;
// Enter site: the entry of the site's kind with its two arguments; its result.
bool enter_site(wsite_t& s, int32_t a, int32_t b);
// Site on arrive: the visit refresh and the jobs' check; false when a campaign quest takes over.
bool site_on_arrive(wsite_t& s);
// Site list dialog: the player picks a site of the list and the party travels there.
void site_list_dialog(const site_list_t& list);

// Site level encounter level: the month's party level for 0, else the level scaled by the level cap.
int32_t site_lyr_enc_level(int32_t level);
// Site level encounter build: the encounter of a site level (generator kept as found); map
// choice 1 (current map) or the map request filled.
void site_lyr_enc_build(const wsite_t& s, int32_t level, enc_spec_t& spec, btl_map_req_t& req, int32_t& map_code);
// Site level monster encounter: asks, then fights; true when the battle was won.
bool site_lyr_mon_enc(wsite_t& s, int32_t src, int32_t level);
// Site level max difference: the Lua "_site_lyr_max_diff", read once, 40 when not a number.
int32_t site_lyr_max_diff();
// Sites registry reset: the cached Lua value forgotten (tests).
void sites_registry_reset();
