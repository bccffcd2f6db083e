// The town's business icon bar, the business marks on the world map's site labels and the
// specialist notices on entering a town: the pieces the bar's frame step and the drawing are made
// of, so that each can be checked without a screen.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "base/geom.h"
#include "base/str.h"

struct bus_t;
class bar_t;

// Business option bits (bus_cfg) the bar, the map marks and the notices read.
inline constexpr int32_t bus_cfg_lcl = 0x400;          // bar: businesses of this site
inline constexpr int32_t bus_cfg_mrkd = 0x800;         // bar: marked businesses
inline constexpr int32_t bus_cfg_all = 0x1000;         // bar: every business
inline constexpr int32_t bus_cfg_map = 0x8000;         // marks on the world map
inline constexpr int32_t bus_cfg_icos_b = 0x100000;    // bar icons of 64 pixels
inline constexpr int32_t bus_cfg_icos_m = 0x200000;    // bar icons of 48 pixels
inline constexpr int32_t bus_cfg_spcs = 0x10000000;    // specialist notices

// Business bar hooks: where the bar's clicks go, so that tests can watch them.
struct bus_bar_hooks_t {
    // Command menu of a business at a rectangle in a placement mode (empty: bus_action_menu).
    // seam: its empty default is what the game runs, read through bus_bar_menu; tests set it
    std::function<void(const rect_t& at, int32_t mode, bus_t& b)> menu;
    // Businesses dialog (empty: buss_dlg_run).
    // seam: its empty default is what the game runs, read through bus_bar_dlg; tests set it
    std::function<void()> dlg;
};
// Business bar hooks: the one set.
bus_bar_hooks_t& bus_bar_hooks();
// Business bar menu: the command menu of a business (bus_action_menu), or the seam's when set.
void bus_bar_menu(const rect_t& at, int32_t mode, bus_t& b);
// Business bar dialog: the businesses dialog (buss_dlg_run), or the seam's when set.
void bus_bar_dlg();

// Business bar icon: one business's mark-up in a bar of icons of a size; spc_state is its
// specialists state, whose badge it shows.
Str bus_bar_icon_text(const bus_t& b, int32_t size, int32_t spc_state);
// Business bar icon size by the options: 64, 48 or 32.
int32_t bus_bar_ico_size(int32_t cfg);
// Business bar fit: how many icons of a size the bar holds on a screen of a height (never below 0).
int32_t bus_bar_fit(int32_t screen_h, int32_t size);
// Business bar ids: the businesses the bar shows in list order, by the options, at a site.
std::vector<int32_t> bus_bar_ids(int32_t cfg, int32_t site);
// Business bar: the bar, null before the first frame in the generated world.
bar_t* bus_bar();
// Business bar destroy: the bar goes (a new one is made on the next frame in the generated world).
void bus_bar_destroy();

// Business map mark: one picture of a site's marks and where it goes.
struct bus_map_ico_t {
    Str name;   // picture name
    rect_t r;   // where it is drawn
};
// Business site marks: the pictures of a site's businesses from r rightwards; r moves on by its
// width for each place. Empty while the map option is off.
std::vector<bus_map_ico_t> bus_site_marks(int32_t site, rect_t& r);

// Business specialists notice: the notice text of a business in a specialists state; empty for a
// state that asks for none.
Str bus_spc_notice_text(const bus_t& b, int32_t state);
