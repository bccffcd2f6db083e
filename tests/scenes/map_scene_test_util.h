// A map scene for tests: a fog scene over a local map whose main window the fixture makes when the
// scene is entered; it counts hover changes and reads the explored cells from its map.
#pragma once

#include <functional>
#include <memory>

#include "gui/wnd_kit.h"
#include "maps/map_opts.h"
#include "maps/map_vp.h"
#include "maps/tmap.h"
#include "scenes/map_scene_bases.h"
#include "scenes/scn_opts.h"

// Test fog scene: owns its map and viewport as a concrete scene does.
class test_fov_scene_t : public fog_map_scene_t {
public:
    explicit test_fov_scene_t(std::function<wnd_t*()> mk) : make_main(std::move(mk))
    {
        map = &lmap;
        vp = &view;
    }
    bool enter() override
    {
        main_wnd = make_main();
        return fog_map_scene_t::enter();
    }
    void on_hover_changed() override { ++changes; }
    bool is_explored(pt_t c) override { return lmap.is_explored_pt(c); }
    pt_t viewer_pos() override { return viewer; }

    std::function<wnd_t*()> make_main;  // makes the main window on entering
    loc_map_t lmap;                     // the shown map
    map_vp_t view;                      // its viewport
    pt_t viewer{0, 0};                  // viewer cell
    int changes = 0;                    // hover changes seen
};

// Settings the map scenes read, put back afterwards.
struct map_settings_guard_t {
    int32_t god = god_view, wgod = wld_god, lgod = loc_god, tip_rb = adv_tip_rb, dgn_grid = show_dgn_grid;
    bool edge = edge_vp_scroll;
    ~map_settings_guard_t()
    {
        god_view = god;
        wld_god = wgod;
        loc_god = lgod;
        adv_tip_rb = tip_rb;
        show_dgn_grid = dgn_grid;
        edge_vp_scroll = edge;
    }
};
