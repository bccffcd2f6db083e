// A dungeon site's layers: its seeds, the month's parameters, entering and leaving layers, the
// stairs, the monthly reset and the site's dungeon files in a save slot. The current site, layer
// and party cell are the adventure's loc_id, loc_lyr and loc_pt.
#pragma once

#include <cstdint>
#include <functional>

#include "base/geom.h"
#include "base/str.h"
#include "maps/dgn_files.h"

struct wsite_t;

// Dungeon site hooks: what lies above or beside the dungeon code.
struct dgn_site_hooks_t {
    // Slot folder: the current save slot's folder with its "/" (empty: no files are read).
    // filled by menus/menus_bind.cpp
    std::function<Str()> slot_dir;
    // Jobs' check that a layer was cleared (empty: nothing).
    // filled by story/job_prog_bind.cpp
    std::function<void()> job_layer_cleared;
};
// Dungeon site hooks: the one set.
dgn_site_hooks_t& dgn_site_hooks();

// Dungeon map: the one dungeon layer map of the program.
dgn_map_t& dgn_cur_map();

// Dungeon seed of a site: the fixed seed for the fixed-seed site, else the site seed plus the
// month's first day (32-bit wrap-around).
uint32_t dgn_seed(const wsite_t& s);
// Dungeon room seed: the current site's dungeon seed + y x 64 + (salt & 0x7FFFFF) x 512 + the
// current layer + x of the room's rectangle (wrap-around); for a dgn_draw_t.
uint32_t dgn_room_seed(const dgn_room_t& r, int32_t salt);
// Dungeon layer count: 1 to 4 from the site's dungeon seed.
int32_t dgn_layer_count(const wsite_t& s);
// Dungeon ensure parameters: the month's copy gets layers and a size by draws where it has none
// (sides 8-12 within 32 cells of the spawn point, else 8-16, in units of 4).
void dgn_ensure_params(wsite_t& s);

// Dungeon enter result.
enum dgn_enter_t : int32_t {
    dge_refused = -1,  // not even layer 1 could be laid out: the party stays outside
    dge_fresh = 0,     // the layer failed; the party starts afresh on layer 1
    dge_entered = 1,   // the layer was entered
};
// Dungeon enter layer: the site becomes the current one, prepared when not prepared this month,
// and the layer (at least 1) entered at the target cell or at its stairs up.
dgn_enter_t dgn_enter_layer(wsite_t& s, int32_t layer, pt_t target);
// Dungeon go layer: lays out layer L (clamped) of the current site and puts the party on the
// target cell, else at a room of the arrival kind (nearest the reference cell), else the entry.
bool dgn_go_layer(int32_t layer, pt_t target, bool from_above, pt_t ref);
// Dungeon use stairs: at a cell, the room's way out (true, nothing done) or stairs (the layer
// below or above entered, true); false for any other room.
bool dgn_use_stairs(pt_t cell);
// Dungeon leave: the layer's text stored; no party cell, layer 0.
void dgn_leave();
// Dungeon store exploration: the current layer's text into the current site.
void dgn_store_exp();
// Dungeon debug reveal: everything revealed (monsters back or defeated) or hidden.
void dgn_debug_reveal(bool reveal, bool mons_back);
// Dungeon reset site: the monthly reset: flag 0x400, changed, the month's knowledge dropped.
void dgn_reset_site(wsite_t& s);
// Dungeon save all: the changed dungeon sites' files under the slot folder's "locs/".
void dgn_save_all(const Str& folder);
// Dungeon read old: a site's "dgns/" files of a slot below version 37; the site becomes changed.
void dgn_read_old(const Str& folder, wsite_t& s);

// Dungeon file names in a slot folder: the configuration and the layout file of a site.
Str dgn_cfg_path(const Str& folder, int32_t site);
Str dgn_layout_path(const Str& folder, int32_t site);
