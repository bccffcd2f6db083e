// The world drawn headless in the adventure scene base: the fixed world's picture with its
// labelled sites (one hovered) under the header's date and place and over the foot bar's party
// bar and buttons, at 1280 x 800 and 1920 x 1080; the generated world's painter on a 40 x 30
// fixture world (a capital, roads, near and far cells) with a notice over the party. The frames
// are saved as PNG into OMBRATH_FRAME_DIR when that is set.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "app/ani.h"
#include "app/game_mode.h"
#include "base/lua_sc.h"
#include "base/rnd.h"
#include "base/text_rec.h"
#include "base/utf.h"
#include "gui/btn.h"
#include "gui/wnd_kit.h"
#include "maps/fov.h"
#include "maps/map_vp.h"
#include "scenes/adv_scene.h"
#include "scenes/wld_draw.h"
#include "support/hook_census_gen.h"
#include "units/party/u_pty.h"
#include "units/record/u_unit.h"
#include "world/adv_state.h"
#include "world/pty_travel.h"
#include "world/site_files.h"
#include "world/sites.h"
#include "world/wld_clock.h"
#include "world/wld_opts.h"
#include "world/wmap.h"
#include "world/world_bind.h"

namespace wld_scene_show_test {

// The world map scene base drawn the way the world scene draws it.
class shown_wld_scene_t : public base_wld_scene_t {
public:
    shown_wld_scene_t() { build_flags = asb_world; }
    bool enter() override
    {
        const bool ok = base_wld_scene_t::enter();
        kind = 1;
        return ok;
    }
};

class WldSceneShow : public WndRenderKit, public ::testing::WithParamInterface<sz_t> {
protected:
    void SetUp() override
    {
        kit_size = GetParam();
        namespace fs = std::filesystem;
        for (const char* sub : {"text", "wlds"})
            fs::copy(test_env::bundled_program_dir() / sub, prog.path() / sub, fs::copy_options::recursive);
        std::ofstream(prog.path() / "config.ini") << "[Main]\nlang=en\n";
        WndRenderKit::SetUp();
        cwd_ = fs::current_path();
        lua_open_all();
        load_site_types();
        load_world_tables();
        load_site_texts();
        world_bind();
        opts_ = wld_disp_opts;
        adv2_ = world_kind;
        me_ = plyr_wld_pty();
        view_ = wld_view();
        for (const char* n : {"Arvel", "Brisa", "Corm", "Dwyn"}) {
            auto u = std::make_unique<unit_t>();
            u->name = str_from_utf8(n);
            join(std::move(u));
        }
        plyr_pty().sup = 6;
    }
    void TearDown() override
    {
        plyr_pty().clear();
        wld_disp_opts = opts_;
        world_kind = world_kind_t(adv2_);
        plyr_wld_pty() = me_;
        // The view's scroll stays through a later setup: a scrolled view would move the next test's map.
        wld_view() = view_;
        sites_clear();
        site_tables_reset();
        wld_map().resize({0, 0}, 0);
        wld_textures_reset();
        wld_site_sprites().assign(size_t(wld_site_types), tile_set_t());
        script_context().close();
        std::error_code ec;
        std::filesystem::current_path(cwd_, ec);
        WndRenderKit::TearDown();
    }
    // One frame: the world, then the windows over it.
    void frame(adv_scene_t& s)
    {
        s.refresh_hover();
        clear_screen(0xFF000000);
        s.draw();
        wnd_tree().draw_tree(&ui_desktop_wnd());
    }
    std::string name(const char* stem) const
    {
        return std::string(stem) + "_" + std::to_string(GetParam().w) + "x" + std::to_string(GetParam().h) + ".png";
    }

    hook_state_guard_t hooks;

private:
    std::filesystem::path cwd_;
    uint32_t opts_ = 0;
    int adv2_ = 0;
    wld_pty_t me_;
    map_vp_t view_;
};

TEST_P(WldSceneShow, FixedWorldInTheSceneBase)
{
    world_kind = wk_fixed;
    wld_tile_px = 32;
    ASSERT_TRUE(load_fixed_world());
    wld_build_zone_grids();
    ASSERT_FALSE(sites_all().empty());
    wld_disp_opts |= wdo_sites | wdo_site_names;
    const sz_t scr = GetParam();
    ASSERT_TRUE(wld_view().setup(32, {wld_cols, wld_rows}, {0, 48, scr.w, scr.h - 48 - 64}));
    // The view over the start village on the east coast.
    wld_view().scroll_x_to(116 * 32 - scr.w / 2);
    wld_view().scroll_y_to(28 * 32 - scr.h / 2);
    plyr_wld_pty().px = {116 * 32 + 16, 28 * 32 + 16};
    auto owned = std::make_unique<shown_wld_scene_t>();
    shown_wld_scene_t* s = owned.get();
    activate_scene(std::move(owned));
    ASSERT_NE(s->pic, nullptr) << "wlds/wld_1.jpg loads as a file texture";
    EXPECT_EQ(s->pic->width(), 4096);

    // Hover the first site whose marker lies inside the view.
    const wsite_t* target = nullptr;
    for (const wsite_t* w : sites_all()) {
        const rect_t r = site_rect_fixed(*w, wld_view());
        if (r.x > 0 && r.y > 60 && r.x + r.w < scr.w && r.y + r.h < scr.h - 80 && !w->name_text().empty()) {
            target = w;
            break;
        }
    }
    ASSERT_NE(target, nullptr);
    const rect_t tr = site_rect_fixed(*target, wld_view());
    mouse_to(tr.x + tr.w / 2, tr.y + tr.h / 2);
    frame(*s);
    EXPECT_EQ(wld_painter().hovered, target->id);
    EXPECT_EQ(s->btns.size(), adv_btns_for(asb_world, false).size() - 1) << "all but the separator";
    EXPECT_NE(s->head_bar, nullptr);
    EXPECT_NE(pixel(scr.w / 2, scr.h / 2), 0xFF000000u) << "the picture fills the map";
    if (std::getenv("OMBRATH_FRAME_DIR") != nullptr)
        save_frame(name("adv_scene_fixed"));
}

TEST_P(WldSceneShow, GeneratedWorldPainterWithANotice)
{
    // A 40 x 30 world: grass with a forest band, hills, a lake, a capital and a road to a village.
    world_kind = wk_generated;
    wmap_t& m = wld_map();
    m.resize({40, 30}, 1);
    for (int32_t y = 0; y < 30; ++y)
        for (int32_t x = 0; x < 40; ++x) {
            int32_t t = 1;
            if (y >= 4 && y <= 8)
                t = x % 3 ? 7 : 8;
            if (x >= 28 && y >= 14 && y <= 22)
                t = 10;
            if (x >= 4 && x <= 9 && y >= 20 && y <= 25)
                t = 20;
            m.tiles.at(x, y) = t;
        }
    for (int32_t x = 12; x <= 30; ++x)
        m.road_ps.push_back({x, 12});
    wld_map_setup();
    site_create({10, 11}, st_cpt, 0, Str(u"Highmarch"));
    site_create({31, 11}, st_vlg, 0, Str(u"Fenby"));
    site_create({20, 20}, 5, 0, Str());
    m.explore({16, 14}, 30);
    plyr_wld_pty().pt = {16, 14};
    wld_disp_opts |= wdo_sites | wdo_site_names | wdo_soft_fov;
    const sz_t scr = GetParam();
    ASSERT_TRUE(wld_view().setup(40, {40, 30}, {0, 48, scr.w, scr.h - 48 - 64}));
    auto owned = std::make_unique<shown_wld_scene_t>();
    shown_wld_scene_t* s = owned.get();
    activate_scene(std::move(owned));
    ani_mgr().clear();
    frame(*s);
    mouse_to(wld_view().col_to_x(11) + 5, wld_view().row_to_y(12) + 5);
    frame(*s);
    EXPECT_EQ(wld_painter().hovered, 1) << "the capital";
    EXPECT_FALSE(wld_painter().near.empty());
    EXPECT_FALSE(wld_painter().far.empty());
    // The notice floats over the party's marker and stays drawn.
    ani_add_text(u"The road leads east.", s->marker_top(), 0xFFEEF8F8, 0, 1);
    frame(*s);
    for (uint32_t layer : {0u, af_layer_top})
        ani_mgr().step_layer(layer, 0.3);
    if (std::getenv("OMBRATH_FRAME_DIR") != nullptr)
        save_frame(name("wld_painter"));
}

INSTANTIATE_TEST_SUITE_P(Sizes, WldSceneShow, ::testing::Values(sz_t{1280, 800}, sz_t{1920, 1080}),
                         [](const ::testing::TestParamInfo<sz_t>& i) {
                             return std::to_string(i.param.w) + "x" + std::to_string(i.param.h);
                         });

}  // namespace wld_scene_show_test
