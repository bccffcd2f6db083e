// The battle map scene: the battle map through the battle viewport with the hovered cell and its
// text, the cell grid, the hover mark, the mini-map, key and edge scrolling and gliding to a cell.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "base/geom.h"
#include "base/str.h"
#include "battle_ui/btl_vp.h"
#include "battle_ui/main_ui.h"

class base_tmap_t;
class map_scene_t;

// Map scene hooks.
struct map_scene_hooks_t {
    // Run loop for: the main loop run for that many milliseconds between scroll steps (empty: the
    // program's own run loop).
    // seam: empty in the game, read through map_scene_run_for; tests replace it
    std::function<void(int32_t ms)> run_loop_for;
};
// Map scene hooks: the one set.
map_scene_hooks_t& map_scene_hooks();
// Map scene run for: the program's run loop for that many milliseconds, or the seam's.
void map_scene_run_for(int32_t ms);

// The key "g" (grid toggle).
inline constexpr int32_t key_grid = 103;

// Map hold: deletes the scene's map only when the scene owns it; a running battle lends its own.
struct map_hold_t {
    bool owned = true;  // the scene deletes the map
    map_hold_t() = default;
    explicit map_hold_t(bool own) : owned(own) {}
    template <class T>
    map_hold_t(std::default_delete<T>) {}
    void operator()(base_tmap_t* p) const;
};

// Map scene: the battle map scene base; owns its map (or borrows a battle's) and viewport.
class map_scene_t : public main_ui_scene_t {
public:
    map_scene_t();
    ~map_scene_t() override;

    pt_t hover{-1, -1};                  // hovered cell (pt_none when none)
    pt_t last{-1, -1};                   // last hovered cell
    Str tip;                             // tip text
    std::unique_ptr<base_tmap_t, map_hold_t> map;  // the battle map (owned unless lent)
    std::unique_ptr<btl_vp_t> vp;        // the viewport
    rect_t mm_rect;                      // mini-map rectangle on the screen
    int32_t mm_cell = 0;                 // mini-map cell size in pixels
    int32_t in_flags = 6;                // drag triggers while the scene is shown

    bool on_cmd(const ui_msg_t& m, wnd_t* sender) override;
    void refresh_hover() override;
    void draw() override;
    bool enter() override;
    void resume() override;
    void leave() override;

    // On hover changed (nothing).
    virtual void on_hover_changed() {}
    // Cell tip: the tooltip of the hovered cell; false for none (empties the text).
    virtual bool cell_tip(Str& out);
    // Tile shade: 1.0.
    virtual double tile_shade(pt_t) { return 1.0; }
    // Draw mini-map: the battle scene's unit dots (nothing).
    virtual void draw_minimap() {}
    // Tile seen: true.
    virtual bool tile_seen(pt_t) { return true; }

    // Set map size: the viewport's map size from the map, then the mini-map fit.
    void set_map_size();
    // Fit view: the viewport's map size from the map.
    void fit_view();
    // Fit mini-map: the cell size and rectangle of the mini-map in its window.
    void fit_minimap();
    // Mini-map cell rectangle.
    rect_t minimap_cell_rect(pt_t c) const;
    // Glide to cell: brings the cell to the middle of the view.
    void glide_to_cell(pt_t c);
    // Forget hover: the last hovered cell forgotten and the tooltip hidden.
    void forget_hover();
    // Drawing steps.
    void draw_tiles();
    void draw_grid();
    void draw_hover();
    void draw_highlight(pt_t c);
    void draw_tip_panel();
    void draw_tip() { draw_tip_panel(); }
    // Draw mini-map into: the mini-map drawn into a rectangle.
    void draw_minimap_into(const rect_t& r);
    // Cell rectangle on the screen.
    rect_t cell_rect(pt_t c) const;
    // Step cells: one cell by (dx, dy) in sub-steps by "spd_ani_lv", each with 5 ms of the main loop.
    void step_cells(int32_t dx, int32_t dy);

private:
    // Calls fn for every cell of the view's range with a margin of one that lies inside the map.
    void each_view_cell(const std::function<void(pt_t)>& fn) const;
    bool minimap_msg(const ui_msg_t& m, wnd_t* sender);
    void key_scroll();
    int32_t cursor_ = 0;  // frame cursor remembered at the last hover change
};

// Map scene scrolling: a key or edge scroll is running (its nested loops start none).
bool map_scene_scrolling();
