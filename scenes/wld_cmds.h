// The world-map commands: the right-click menu of the world scene with the journey's pause and
// resume, travel to the clicked cell, the site marks, the marked, nearest and explored sites and
// the settings that shape the menu.
#pragma once

#include <cstdint>
#include <deque>

#include "base/geom.h"
#include "world/sites.h"

class menu_t;
class li_t;

// Command ids of the menu.
enum wld_cmd_t : int32_t {
    wc_here = 11, wc_pc_info = 12, wc_vp_pty = 13, wc_resume = 14, wc_mark = 15, wc_unmark = 16, wc_mrk_clr = 17,
    wc_mrk_max = 18, wc_exp_max = 19, wc_tvl_chk = 20, wc_pause = 21, wc_tvl_max = 22,
    wc_show_mrk = 51, wc_show_ner = 52, wc_show_exp = 53, wc_show_oth = 54,
    wc_list = 98, wc_site = 99,
};
// Menu sections ("wld_menu_cfg" bits).
inline constexpr int32_t wms_marked = 0x2, wms_nearest = 0x4, wms_explored = 0x8, wms_party = 0x10;

// World commands: one menu's cell, site and the site lists its items carry.
struct wld_cmds_t {
    pt_t cell;                      // the clicked cell
    wsite_t* site = nullptr;        // the clicked site (none)
    bool short_menu = false;        // only the first items
    std::deque<site_list_t> lists;  // lists attached to "all" items (stable addresses)

    // Build: the items in their order into a started menu.
    void build(menu_t* m);
    // Act: what the chosen item orders.
    void act(const li_t* it);
};

// World map command: builds the popup at the mouse and performs the choice; the chosen id (0 none).
int32_t world_map_command(int32_t x, int32_t y, wsite_t* site, bool short_menu);
