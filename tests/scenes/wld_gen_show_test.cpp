// Generated worlds drawn headless: for the smallest and the largest size and two seeds, the
// overview (terrain colours and roads, one pixel per cell, scaled to the screen, with the sites
// marked) and the painter's frame of the world scene over the first capital at the game's tile
// size. The frames are saved as PNG into OMBRATH_FRAME_DIR when that is set.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <tuple>

#include "app/ani.h"
#include "app/draw.h"
#include "app/game_mode.h"
#include "base/lua_sc.h"
#include "gui/wnd_kit.h"
#include "maps/map_vp.h"
#include "scenes/adv_scene.h"
#include "scenes/wld_draw.h"
#include "support/hook_census_gen.h"
#include "units/save/u_adv_cfg.h"
#include "world/adv_state.h"
#include "world/pty_travel.h"
#include "world/site_files.h"
#include "world/sites.h"
#include "world/wld_gen.h"
#include "world/wld_opts.h"
#include "world/wmap.h"
#include "world/world_bind.h"

namespace wld_gen_show_test {

// Generates a world from the bundled texts and site tables, draws it twice and checks one pixel of
// each picture. The fixture keeps copies of the shared globals that generating and drawing change,
// such as display options, world kind, party, size and view, and puts them back afterwards. Order
// matters in the test: the settings come before generation, the map set-up after it, and the view
// is laid out and scrolled before the scene is drawn.
class shown_gen_scene_t : public base_wld_scene_t {
public:
    shown_gen_scene_t() { build_flags = asb_world; }
};

// Parameters: the world size setting and the seed.
class WldGenShow : public WndRenderKit, public ::testing::WithParamInterface<std::tuple<int32_t, int32_t>> {
protected:
    void SetUp() override
    {
        namespace fs = std::filesystem;
        // The texts and the config go into the test's own program directory before the base set-up
        // runs.
        fs::copy(test_env::bundled_program_dir() / "text", prog.path() / "text", fs::copy_options::recursive);
        std::ofstream(prog.path() / "config.ini") << "[Main]\nlang=en\n";
        WndRenderKit::SetUp();
        lua_open_all();
        world_bind();
        load_site_types();
        load_world_tables();
        // Saved after the loaders have run, so TearDown returns to the values that hold at this
        // point.
        opts_ = wld_disp_opts;
        adv2_ = world_kind;
        me_ = plyr_wld_pty();
        sz_tp_ = wld_sz_tp;
        pause_off_ = wld_gen_pause_off;
        quadrant_ = wld_gen_quadrant;
        view_ = wld_view();
    }
    void TearDown() override
    {
        wld_disp_opts = opts_;
        world_kind = world_kind_t(adv2_);
        plyr_wld_pty() = me_;
        wld_sz_tp = sz_tp_;
        wld_gen_pause_off = pause_off_;
        wld_gen_quadrant = quadrant_;
        wld_view() = view_;
        sites_clear();
        site_tables_reset();
        wld_map().resize({0, 0}, 0);
        wld_map().road_ps.clear();
        wld_map().road_sites.clear();
        wld_textures_reset();
        // Leaves one empty tile set per site type, so the list keeps its length and an index by
        // type stays valid.
        wld_site_sprites().assign(size_t(wld_site_types), tile_set_t());
        script_context().close();
        WndRenderKit::TearDown();
    }
    // The size is read from the map, not from the parameter, so the name is right only after
    // generation. A 200 x 150 map with seed 17 gives "wld_gen_200x150_seed17_overview.png".
    std::string name(const char* what) const
    {
        const wmap_t& m = wld_map();
        return "wld_gen_" + std::to_string(m.width()) + "x" + std::to_string(m.height()) + "_seed" +
               std::to_string(std::get<1>(GetParam())) + "_" + what + ".png";
    }

    hook_state_guard_t hooks;

private:
    uint32_t opts_ = 0;
    int adv2_ = 0;
    wld_pty_t me_;
    int32_t sz_tp_ = 0, quadrant_ = 0;
    bool pause_off_ = false;
    map_vp_t view_;
};

TEST_P(WldGenShow, OverviewAndPainter)
{
    world_kind = wk_generated;
    wld_gen_pause_off = true;
    wld_sz_tp = std::get<0>(GetParam());
    wld_gen_quadrant = 0;
    wld_generate(wld_map(), std::get<1>(GetParam()));
    wld_map_setup();
    const wmap_t& m = wld_map();
    const sz_t scr = ui_screen_size();

    // The overview, scaled by a whole factor to the screen, the sites marked by kind.
    ASSERT_NE(wld_overview_tex(), nullptr);
    // Integer division keeps the factor whole: 1280 x 800 over 200 x 150 cells gives min(6, 5) =
    // 5. The lower bound of 1 covers maps larger than the screen.
    const int32_t k = std::max(1, std::min(scr.w / m.width(), scr.h / m.height()));
    clear_screen(0xFF000000);
    // Without smoothing each cell stays a solid block of k x k pixels, so the exact colour
    // comparison below can hold.
    SDL_SetTextureScaleMode(wld_overview_tex()->sdl(), SDL_ScaleModeNearest);
    draw_tex(wld_overview_tex(), {0, 0, m.width() * k, m.height() * k});
    // Sampled before the site squares are painted, as one could cover the road. With k = 5, column
    // 10 is read at pixel 52, the middle of its block.
    const pt_t road = m.road_ps.at(m.road_ps.size() / 2);
    EXPECT_EQ(pixel(road.x * k + k / 2, road.y * k + k / 2) & 0xFFFFFF, wld_road_colour() & 0xFFFFFF);
    const wsite_t* capital = nullptr;
    for (const wsite_t* s : sites_all()) {
        const int32_t f = site_size_by_type(s->type);
        const uint32_t c = is_town_type(s->type) ? 0xFFFFFFFF : is_dgn_type(s->type) ? 0xFFE02020
                           : s->type == st_farm || s->type == st_works      ? 0xFFF0E040
                                                                           : 0xFF202020;
        // At least 2 pixels a side, so a one-cell site still shows when k is 1.
        fill_rect({s->x * k, s->y * k, std::max(2, f * k), std::max(2, f * k)}, c);
        if (!capital && s->type == st_cpt)
            capital = s;
    }
    if (std::getenv("OMBRATH_FRAME_DIR") != nullptr)
        save_frame(name("overview"));

    // The painter over the first capital, at the tile size of the game's world view.
    ASSERT_NE(capital, nullptr);
    wld_map().explore({capital->x, capital->y}, 12);
    wld_refresh_explored_tex();
    plyr_wld_pty().pt = {capital->x + 1, capital->y + 4};
    wld_disp_opts |= wdo_sites | wdo_site_names;
    ASSERT_TRUE(wld_view().setup(96, {m.width(), m.height()}, {0, 48, scr.w, scr.h - 48 - 64}));
    // Aims the capital's left edge at the middle of the screen. Scrolling stops at the map's
    // borders, so the probe below asks the view where the capital ended up.
    wld_view().scroll_x_to(capital->x * 96 - scr.w / 2);
    wld_view().scroll_y_to(capital->y * 96 - scr.h / 2);
    // The scene manager takes ownership, so a plain pointer is kept for the draw call.
    auto owned = std::make_unique<shown_gen_scene_t>();
    shown_gen_scene_t* s = owned.get();
    activate_scene(std::move(owned));
    ani_mgr().clear();
    clear_screen(0xFF000000);
    s->draw();
    wnd_tree().draw_tree(&ui_desktop_wnd());
    // The probe lies 144 pixels right of and 192 below the corner of the capital's top-left cell,
    // the middle column of a footprint three cells wide.
    const int32_t cx = wld_view().col_to_x(capital->x) + 96 * 3 / 2, cy = wld_view().row_to_y(capital->y) + 96 * 2;
    EXPECT_NE(pixel(cx, cy), 0xFF000000u) << "the capital's sheet is drawn";
    if (std::getenv("OMBRATH_FRAME_DIR") != nullptr)
        save_frame(name("painter"));
}

INSTANTIATE_TEST_SUITE_P(Worlds, WldGenShow,
                         ::testing::Combine(::testing::Values(3, 7), ::testing::Values(17, 90210)),
                         [](const ::testing::TestParamInfo<std::tuple<int32_t, int32_t>>& i) {
                             // Gives names such as "sz3_seed17"; GoogleTest accepts only letters,
                             // digits and underscores here.
                             return "sz" + std::to_string(std::get<0>(i.param)) + "_seed" +
                                    std::to_string(std::get<1>(i.param));
                         });

}  // namespace wld_gen_show_test
