// The world mini-map: an overlay at the right edge under the adventure header showing the whole
// world scaled down (picture, fog, sites, parties, marks, path, view outline), its six-button
// toolbar in the header, and the helpers the local map scene's own minimap shares.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "app/ui_msg.h"
#include "base/geom.h"
#include "base/str.h"
#include "gui/wnd_held.h"

class wnd_t;
class lv_t;
class map_vp_t;
struct wsite_t;
struct wld_pty_t;

// Mini-map config bits ("wmm_cfg"): maximised, shown now, shown per scene kind.
inline constexpr int32_t wmm_b_max = 20;
inline constexpr int32_t wmm_b_now = 21;
inline constexpr int32_t wmm_b_wld = 22, wmm_b_town = 23, wmm_b_dgn = 24, wmm_b_loc = 25;
// Icon bits of the active icon word.
inline constexpr int32_t wmm_i_cpt = 1, wmm_i_cty = 2, wmm_i_vlg = 3, wmm_i_frt = 4, wmm_i_dgn = 5, wmm_i_res = 6,
                         wmm_i_msc = 7, wmm_i_qst = 10, wmm_i_blk = 11, wmm_i_ply = 12, wmm_i_npc = 13,
                         wmm_i_nam = 14;
// Icon bits 1..14 together.
inline constexpr uint32_t wmm_icon_mask = 0x7FFE;
// Header bar and bottom bar heights the mini-map keeps clear of.
inline constexpr int32_t wmm_head_h = 48, wmm_foot_h = 64;
// Outline colour of the view.
inline constexpr uint32_t wmm_view_colour = 0xFFF8F8EE;
// Toolbar item values.
enum wmm_cmd_t : int32_t { wmm_c_max = 20, wmm_c_vis = 21, wmm_c_icos = 40, wmm_c_isz = 41, wmm_c_inc = 42, wmm_c_dec = 43 };

// Mini-map state: one per process.
struct mm_state_t {
    wnd_held_t<wnd_t> wnd;       // the mini-map window (mm_wnd)
    wnd_held_t<lv_t> bar;        // the toolbar (mm_bar)
    rect_t area;                 // drawing area: the window's client rectangle (mm_area)
    double scale = 1;            // screen pixels per world cell (mm_scale)
    bool built = false;          // window and toolbar made (mm_built)
    int32_t layout_dirty = 1;    // change counters
    int32_t vis_dirty = 1;
    int32_t size_notice = 0;
    bool hot_ok = false;         // hovering is detected this frame
    pt_t mouse_cell;             // world cell under the mouse
    int32_t hot_kind = 0;        // 0 nothing, 1 a site, 2 a world quest mark
    wsite_t* hot_site = nullptr; // the site under the mouse
    Str tip_text;                // tooltip of what is under the mouse
    rect_t tip_rect;             // rectangle of the last hot frame
    int32_t height = 0;          // the window's height while shown, else 0 (mm_height)
    pt_t hot_cell{-1, -1};       // a world cell to highlight (the town's job offer under the mouse)
    // What the last update saw, so that a scene change or a new current site redoes the visibility.
    const void* seen_scene = nullptr;
    int32_t seen_kind = -1;
    bool seen_site = false;
};
// Mini-map state: the one record.
mm_state_t& mm_state();
// Mini-map reset: forgets the window, the toolbar and every counter (tests; the windows are the
// caller's to destroy).
void mm_reset();

// Mini-map integer transform: the local map scene's minimap, cell (cx, cy) at
// (cx x scale + ox + x, cy x scale + oy + y).
struct mm_xform_t {
    int32_t x = 0, y = 0, w = 0, h = 0;
    int32_t scale = 1;
    int32_t ox = 0, oy = 0;
};

// Mini-map hooks: the quest services that draw and point at quest marks (none: no marks), and the
// world scene's drawing and commands above the world.
struct wmm_hooks_t {
    // Quest map targets: the sites and off-site cells the player's active jobs point to.
    // filled by story/qst_trk_bind.cpp
    std::function<void(std::vector<wsite_t*>& sites, std::vector<pt_t>& cells)> qst_targets;
    // Quest offer cells: the target cells of a site's job offers.
    // filled by story/qst_trk_bind.cpp
    std::function<std::vector<pt_t>(const wsite_t& s)> offer_cells;
    // World quest marks: the generated world's quests draw their marks in mini-map mode.
    // filled by story/gen_quests_bind.cpp
    std::function<void()> wld_qst_marks;
    // Job target cell: the cell a job points to; false when none.
    // filled by story/qst_trk_bind.cpp
    std::function<bool(int32_t job, pt_t& cell)> job_cell;
    // Quest tracker rebuild: the tracker hangs below the mini-map and follows its size.
    // filled by story/qst_trk_bind.cpp
    std::function<void()> trk_rebuild;
    // Draw: the mini-map window's picture, sites, parties, marks and view outline (empty: the
    // window stays blank).
    // filled by scenes/scenes_bind.cpp
    std::function<void(wnd_t* w)> draw;
    // Map menu: the world scene's right-click commands at a cell and site, in their short form
    // (empty: nothing).
    // filled by scenes/scenes_bind.cpp
    std::function<void(pt_t cell, wsite_t* site)> map_menu;
};
// Mini-map hooks: the one set.
wmm_hooks_t& wmm_hooks();

// ---- Settings ----
// Mini-map percentage setting: the active size percentage by world kind and rows.
int32_t& minimap_pct_setting();
// Mini-map icon size: the active icon-size setting.
int32_t& minimap_icon_size();
// Mini-map icon word: "wmm_max_icos" while maximised, else "wmm_cfg".
int32_t& minimap_icon_word();
// Mini-map is maximised: bit 20 of "wmm_cfg".
bool minimap_is_max();
// Mini-map scene bit: the shown bit of a scene kind (22-25), 0 for other kinds.
int32_t minimap_scene_bit(int32_t kind);
// Mini-map in use: scene kind 1-6, the local map only with a current site.
bool minimap_in_use();

// ---- Sizes ----
// Mini-map size of a normal view: counts x p / 100, in 64 bits and kept within 0..int32 max.
sz_t minimap_size_normal(int32_t cols, int32_t rows, int32_t pct);
// Mini-map size of a maximised view: the largest map-shaped size under the header above the
// bottom bar of the screen; 0 x 0 for a map without cells.
sz_t minimap_size_max(int32_t cols, int32_t rows, sz_t screen);
// Mini-map size: of the current view.
sz_t minimap_size();
// Mini-map scale: area pixels per cell, the smaller axis; 1 when it cannot be computed.
double minimap_scale_for(const rect_t& area, int32_t cols, int32_t rows);

// ---- Toggles ----
void minimap_toggle_max();
void minimap_toggle_shown();
void minimap_add_pct(int32_t delta);
// Mini-map icon size step: +4, 8 after 32.
int32_t minimap_icon_step(int32_t size);

// ---- Sites, parties, geometry ----
// Mini-map icon bit of a site type (0: never an icon).
int32_t minimap_type_bit(int32_t type);
// Mini-map site shown: the site's type has its icon bit set in the word.
bool minimap_site_shown(const wsite_t& s, int32_t word);
// Mini-map party icon: the picture name by the party's kind.
const char16_t* minimap_pty_icon(int32_t tp);
// Mini-map truncation: a screen coordinate truncated toward zero and kept in the int32 range.
int32_t minimap_trunc(double v);
// Mini-map cell point: a world cell's screen point.
pt_t minimap_cell_pt(pt_t cell);
// Mini-map icon rectangle: the active icon size centred on a cell's screen point.
rect_t minimap_icon_rect(pt_t cell);

// ---- Frame ----
// Mini-map update: builds, lays out and shows or hides the mini-map (every frame in adventure
// mode, and after every scene change).
void minimap_update();
// Mini-map view outline rectangle: of an integer minimap (empty when the view covers the map).
rect_t minimap_view_rect_i(const mm_xform_t& xf, const rect_t& cells, sz_t map);

// ---- Input ----
bool minimap_wnd_msg(const ui_msg_t& m, wnd_t* sender, wnd_t* self);
bool minimap_on_msg(const ui_msg_t& m, wnd_t* w, const rect_t& area, double scale, map_vp_t& vp);
bool minimap_on_msg_i(const ui_msg_t& m, wnd_t* w, const mm_xform_t& xf, map_vp_t& vp);
// Mini-map toolbar command: an item's value (the toolbar's item callback resolves the item).
bool minimap_on_bar_cmd(int32_t value);
// Mini-map icon menu choice: -1 all, -2 none, 1..14 one bit (cancel: 0, nothing).
void minimap_icons_choice(int32_t choice);
void minimap_on_key(const ui_msg_t& m);
// Mini-map centre view: the viewport's scroll so that a cell is in the middle.
void minimap_centre_on(map_vp_t& vp, pt_t cell);
