// The map scene bases of the adventure: a scene showing a tile map through a map viewport with a
// hovered cell, its text and tooltip, zoom and scrolling; and the same with a field of view and
// the fog of war.
#pragma once

#include <cstdint>
#include <vector>

#include "base/geom.h"
#include "base/str.h"
#include "scenes/adv_scene.h"

class base_tmap_t;
class map_vp_t;

// Map scene flags.
inline constexpr uint32_t ms_drag_bits = 0x6;        // drag triggers of the main window (left, middle)
inline constexpr uint32_t ms_hover_mark = 0x10000;   // draw the hover highlight
inline constexpr uint32_t ms_tip_by_px = 0x20000;    // tooltips keyed and anchored by the map pixel
inline constexpr uint32_t ms_zoom = 0x40000;         // zoom by keys and wheel; the options menu

// Zoom key codes: keypad minus and plus.
inline constexpr int32_t key_kp_minus = 0x40000056;
inline constexpr int32_t key_kp_plus = 0x40000057;

// Map scene (2): a tile map through a viewport that the concrete scene makes and owns.
class tile_map_scene_t : public adv_scene_t {
public:
    uint32_t flags = 0x10006;       // ms_* bits
    pt_t hover_px{-1, -1};          // hovered map pixel (pt_none when none)
    int32_t hl_w = 1;               // highlight width in cells
    int32_t hl_h = 1;               // highlight height in cells
    Str tip;                        // mark-up text of the hovered cell
    const base_tmap_t* map = nullptr;  // the shown map (not owned)
    map_vp_t* vp = nullptr;         // the viewport (not owned)
    std::vector<int32_t> zoom_steps;  // tile sizes in pixels
    int32_t zoom_min = 0;           // least tile size
    int32_t zoom_max = 0;           // greatest tile size
    int32_t zoom_step = 0;          // zoom step

    bool on_cmd(const ui_msg_t& m, wnd_t* sender) override;
    void refresh_hover() override;
    void draw() override {}
    bool enter() override;
    void resume() override;

    // On hover changed: after the hovered cell changed (nothing).
    virtual void on_hover_changed() {}
    // Clear hover: the last hovered cell forgotten and the tooltip hidden.
    virtual void clear_hover();
    // Draw hover: the highlight over the hovered cell (flag 0x10000).
    virtual void draw_hover();
    // Cell tip: the tooltip text of the hovered cell; false for none (empties the text).
    virtual bool cell_tip(Str& out);
    // After tip: after a tooltip request was answered (nothing).
    virtual void after_tip() {}
    // Init zoom steps: 8 to 32 by 4.
    virtual void init_zoom_steps();
    // Is explored: whether a cell is explored (true).
    virtual bool is_explored(pt_t) { return true; }

    // Make tip: the tip text of the hovered cell.
    void make_tip();
    // Draw tip panel: the tip text at corner 12 of the viewport's screen rectangle.
    void draw_tip_panel();

protected:
    // Zoom keys: the wheel and keypad zoom; true when the tile size changed.
    bool zoom_keys(const ui_msg_t& m);
    // Scrolls by keys and screen edges.
    void key_scroll();
};

// Fog of war scene: a map scene with a field of view around a viewer.
class fog_map_scene_t : public tile_map_scene_t {
public:
    // Draw fog: black over what is out of view, lighter over what was explored.
    virtual void draw_fog();
    // Tile shade: the light value of a cell for the viewer's position and sight radius.
    virtual double tile_shade(pt_t c);
    // In view: the cell lies within the sight radius of the viewer.
    virtual bool in_view(pt_t c);
    // View radius: "_def_lit_rng".
    virtual int32_t view_radius();
    // Viewer position: the cell (0, 0).
    virtual pt_t viewer_pos() { return {0, 0}; }

    // Draw cells: every visible cell outlined with "show_dgn_grid".
    void draw_cells();
    // Draw cell outlines: every visible cell outlined, whatever the settings say.
    void draw_cell_outlines();
    // Draw coarse grid: lines every 32 pixels over the viewport.
    void draw_coarse_grid();
    // Explored shade: 0.5 and 0.05 for each unexplored neighbour inside the map.
    double explored_shade(pt_t c);
    // Fog shown: no god-view setting applies to this scene.
    bool fog_shown() const;
    // Fog alpha: the black's alpha over a cell (0 clear, 255 covered).
    int32_t fog_alpha(pt_t c);
};

// Shared hover state of every map scene.
struct map_hover_t {
    pt_t cell{-1, -1};       // hovered cell
    pt_t last{-1, -1};       // cell hovered at the last change
    int32_t cursor = 0;      // frame cursor remembered at the last change
};
// Map hover: the one shared state.
map_hover_t& map_hover();
