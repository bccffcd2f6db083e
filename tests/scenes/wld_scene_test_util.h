// Fixture of the world scene tests: the bundled texts and world tables, a party of four, the real
// bind functions, and every world and scene global the tests touch put back afterwards. Worlds are
// a generated fixture of open grass or the bundled fixed world.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "app/ani.h"
#include "app/game_mode.h"
#include "app/input.h"
#include "app/screen.h"
#include "base/lua_sc.h"
#include "base/utf.h"
#include "gui/wnd_kit.h"
#include "items/bag_ops.h"
#include "maps/map_opts.h"
#include "maps/map_vp.h"
#include "scenes/adv_time.h"
#include "scenes/scenes_bind.h"
#include "scenes/scn_opts.h"
#include "scenes/wld_draw.h"
#include "scenes/wld_scene.h"
#include "support/hook_census_gen.h"
#include "units/party/u_pty_load.h"
#include "units/party/u_pty.h"
#include "units/record/u_unit.h"
#include "world/adv_state.h"
#include "world/pty_travel.h"
#include "world/site_files.h"
#include "world/sites.h"
#include "world/wld_clock.h"
#include "world/wld_opts.h"
#include "world/wld_pty.h"
#include "world/wmap.h"
#include "world/world_bind.h"

// UTF-8 of a string, for readable failures.
inline std::string wld_u8(const Str& s) { return utf8_from_wcs(s.view()); }

class WldSceneKit : public WndRenderKit {
protected:
    void SetUp() override
    {
        namespace fs = std::filesystem;
        for (const char* sub : {"text", "wlds"})
            fs::copy(test_env::bundled_program_dir() / sub, prog.path() / sub, fs::copy_options::recursive);
        std::ofstream(prog.path() / "config.ini") << "[Main]\nlang=en\n";
        WndRenderKit::SetUp();
        lua_open_all();
        load_site_types();
        load_world_tables();
        load_site_texts();
        world_bind();
        scenes_bind();
        for (const char* n : {"Arvel", "Brisa", "Corm", "Dwyn"}) {
            auto u = std::make_unique<unit_t>();
            u->name = str_from_utf8(n);
            join(std::move(u));
        }
        plyr_pty().sup = 6;
        wld_travel_reset();
        wld_ptys_clear();
        time_speed = 0;
        last_time_speed = 0;
        travel_speed = 1;
        game_day = 1;
        game_secs = 12 * 3600;
        inv_hooks().scene_notice = [this](const Str& key) { notices.push_back(wld_u8(key)); };
    }
    void TearDown() override
    {
        plyr_pty().clear();
        wld_travel_reset();
        wld_ptys_clear();
        sites_clear();
        site_tables_reset();
        wld_map().resize({0, 0}, 0);
        wld_textures_reset();
        wld_site_sprites().assign(size_t(wld_site_types), tile_set_t());
        map_hover() = {};
        wld_hover() = {};
        wld_painter().hovered = 0;
        script_context().close();
        WndRenderKit::TearDown();
    }

    // Generated world of open grass, explored everywhere, the party at a cell, the view at 48 px.
    void gen_world(sz_t size, pt_t party)
    {
        world_kind = wk_generated;
        wmap_t& m = wld_map();
        m.resize(size, 1);
        wld_map_setup();
        m.explore({size.w / 2, size.h / 2}, size.w + size.h);
        plyr_wld_pty().pt = party;
        wld_view().flags = 0;
        const sz_t scr = ui_screen_size();
        ASSERT_TRUE(wld_view().setup(48, size, {0, 48, scr.w, scr.h - 112}));
        wld_view().scroll_x_to(0);
        wld_view().scroll_y_to(0);
    }
    // The bundled fixed world at 32 px, the party on a cell, the view on it.
    void fixed_world(pt_t party)
    {
        world_kind = wk_fixed;
        wld_tile_px = 32;
        ASSERT_TRUE(load_fixed_world());
        wld_build_zone_grids();
        plyr_wld_pty().px = {party.x * 32 + 16, party.y * 32 + 16};
        const sz_t scr = ui_screen_size();
        ASSERT_TRUE(wld_view().setup(32, {wld_cols, wld_rows}, {0, 0, scr.w, scr.h - 64}));
        wld_view().scroll_x_to(party.x * 32 - scr.w / 2);
        wld_view().scroll_y_to(party.y * 32 - scr.h / 2);
        wld_reveal_around_pty();
    }
    // The world scene, entered.
    wld_scene_t* enter_scene()
    {
        auto owned = std::make_unique<wld_scene_t>();
        wld_scene_t* s = owned.get();
        activate_scene(std::move(owned));
        return s;
    }
    // One frame: hover, the world, the windows.
    void frame(wld_scene_t& s)
    {
        s.refresh_hover();
        clear_screen(0xFF000000);
        s.draw();
        wnd_tree().draw_tree(&ui_desktop_wnd());
    }
    // The centre of a cell on the screen.
    static pt_t cell_centre(pt_t c)
    {
        const rect_t r = wld_view().cell_rect(c);
        return {r.x + r.w / 2, r.y + r.h / 2};
    }
    // Mouse to a logical screen point (the window may be larger than the logical screen).
    void point(pt_t p)
    {
        mouse_to(p.x, p.y);
        set_mouse_logical_pos(p);
        track_hover();
    }
    // Mouse to a point, two frames (the hover and the parties under the mouse), then a left release.
    void click_map(wld_scene_t& s, pt_t at)
    {
        point(at);
        frame(s);
        frame(s);
        s.on_msg({UI_LBTN_UP, at.x, at.y});
    }

    hook_state_guard_t hooks;        // every hook, put back afterwards
    std::vector<std::string> notices;  // scene notices by text key

private:
    int adv2_ = world_kind;
    uint32_t opts_ = wld_disp_opts;
    int32_t god_ = god_view, wgod_ = wld_god, px_ = wld_tile_px, cfg_ = wld_menu_cfg, mkr_ = wld_mkr_mis,
            exp_ = wld_exp_mis, lmt_ = wld_tvl_lmt, chk_ = wld_tvl_chk, speed_ = time_speed, last_ = last_time_speed,
            tspd_ = travel_speed,
            day_ = game_day, secs_ = game_secs, sup_ = plyr_pty().sup;
    wld_pty_t me_ = plyr_wld_pty();
    pty_load_t load_ = pty_load();
    pt_t vp_ = wld_vp_saved;
    map_vp_t view_ = wld_view();  // its scroll outlives the test otherwise

public:
    ~WldSceneKit() override
    {
        world_kind = world_kind_t(adv2_);
        wld_disp_opts = opts_;
        god_view = god_;
        wld_god = wgod_;
        wld_tile_px = px_;
        wld_menu_cfg = cfg_;
        wld_mkr_mis = mkr_;
        wld_exp_mis = exp_;
        wld_tvl_lmt = lmt_;
        wld_tvl_chk = chk_;
        time_speed = speed_;
        last_time_speed = last_;
        travel_speed = tspd_;
        game_day = day_;
        game_secs = secs_;
        plyr_pty().sup = sup_;
        plyr_wld_pty() = me_;
        pty_load() = load_;
        wld_vp_saved = vp_;
        wld_view() = view_;
    }
};
