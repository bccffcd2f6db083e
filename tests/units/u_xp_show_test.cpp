// The experience bar over the adventure screen: hidden, the bar alone, and the bar with the guild
// bar and the progress panel under the mouse, saved as frames to look at.
#include <filesystem>

#include "menus/save_tree.h"
#include "support/hook_census_gen.h"
#include "units/units_bind.h"
#include "app/ani.h"
#include "app/hooks.h"
#include "app/input.h"
#include "app/run_loop.h"
#include "app/scene.h"
#include "base/lua_sc.h"
#include "base/str_test_util.h"
#include "gui/log.h"
#include "gui/wnd_kit.h"
#include "units/record/u_opts.h"
#include "units/progress/u_xp.h"
#include "units/record/u_unit.h"

namespace u_xp_show_test {

namespace fs = std::filesystem;

class UXpShow : public WndRenderKit {
protected:
    void SetUp() override
    {
        WndRenderKit::SetUp();
        fs::copy(test_env::bundled_program_dir() / "text", prog.path() / "text", fs::copy_options::recursive);
        script_context().open();
        keep_hooks_ = xp_hooks();
        keep_adv2_ = world_kind;
        keep_mode_ = game_mode;
        keep_bars_ = {xp_bar, axp_bar};
        keep_top_ = app_services().draw_top_bars;
        keep_kind_ = scene_kind;
        keep_phase_ = ui_render_phase;
        keep_log_hook_ = msg_log_hook();
        log_reset();
        log_install();
        units_bind();
        set_input_source(&input_);
        xp_tables_init();
        lead_.kind = 2;
        lead_.lv = 3;
        lead_.xp = 4500;
        xp_hooks().pty_members = [this] { return std::vector<unit_t*>{&lead_}; };
        game_mode = gm_adv;
    }
    void TearDown() override
    {
        ani_mgr().clear();
        msg_log_hook() = keep_log_hook_;
        log_reset();
        app_services().draw_top_bars = keep_top_;
        scene_kind = keep_kind_;
        ui_render_phase = keep_phase_;
        set_input_source(nullptr);
        update_mouse_pos();
        xp_hooks() = keep_hooks_;
        world_kind = world_kind_t(keep_adv2_);
        game_mode = game_mode_t(keep_mode_);
        xp_bar = keep_bars_[0];
        axp_bar = keep_bars_[1];
        WndRenderKit::TearDown();
        script_context().close();
        std::error_code ec;
        fs::current_path(cwd_, ec);
    }
    // Draws the bars over a grey ground with the mouse at a height.
    void draw_at(int32_t mouse_y)
    {
        input_.pos = {600, mouse_y};
        update_mouse_pos();
        clear_screen(0xFF404040);
        xp_bars_draw();
    }
    // Lit pixels of a row between two x positions (not the grey ground).
    int lit(int32_t y, int32_t x0, int32_t x1)
    {
        int n = 0;
        for (int32_t x = x0; x < x1; x += 4) n += (pixel(x, y) & 0xFFFFFF) != 0x404040u;
        return n;
    }

    fs::path cwd_ = fs::current_path();
    scripted_input_t input_;
    unit_t lead_;
    xp_hooks_t keep_hooks_;
    int keep_adv2_ = 0, keep_mode_ = 0;
    hook_state_guard_t hooks_;  // units_bind fills more than the bars
    std::array<int32_t, 2> keep_bars_{};
    std::function<void()> keep_top_;
    std::function<void(const Str&)> keep_log_hook_;
    int32_t keep_kind_ = 0, keep_phase_ = 0;
};

TEST_F(UXpShow, BarsAndPanelByOptionAndMouse)
{
    const int32_t w = ui_screen_size().w;
    xp_bar = 0;
    axp_bar = 0;
    draw_at(300);
    EXPECT_EQ(lit(4, 0, w), 0) << "both options off, mouse away: nothing";

    xp_bar = 1;
    draw_at(300);
    save_frame("u_xp_bar.png");
    EXPECT_GT(lit(4, 0, w / 2 - 8), 0) << "half of the bar is filled (4500 of 3000..6000)";
    EXPECT_EQ(lit(60, 0, w), 0) << "no panel without the mouse on top";

    // A generated world with a guild: both bars, 4 pixels each, and the panel under the mouse.
    world_kind = wk_generated;
    xp_hooks().guild_rank = [] { return 0; };
    xp_hooks().guild_pct = [] { return 75; };
    xp_hooks().guild_text = [] { return Str(u"Guild: 3/4 <ico=ico/xp>"); };
    draw_at(2);
    save_frame("u_xp_bar_guild_panel.png");
    EXPECT_GT(lit(2, 0, w / 4), 0);
    EXPECT_GT(lit(6, 0, w / 4), 0);
    EXPECT_GT(lit(60, 0, 100), 0) << "the progress panel 40 pixels down, at the left";
    EXPECT_EQ(lit(30, 0, 100), 0) << "nothing between the bars and the panel";
}

TEST_F(UXpShow, TopBarsOfAnAdventureSceneAndALevelUpNotice)
{
    // A generated-world adventure scene (type 1) with a guild: the frame's render hook draws both
    // bars in phase 2 and the panel under the mouse.
    world_kind = wk_generated;
    xp_hooks().guild_rank = [] { return 0; };
    xp_hooks().guild_pct = [] { return 40; };
    xp_hooks().guild_text = [] { return Str(u"Guild 2/5"); };
    show_ground_scene_t* scene = show_ground_scene_t::activate();
    scene_kind = 1;
    input_.pos = {600, 3};
    update_mouse_pos();
    // The lead member becomes ready for level 4: the notice floats and is logged.
    lead_.name = Str(u"Ann");
    lead_.xp = 5990;
    lead_.hp = 10;
    EXPECT_EQ(share_xp(10, 0), 10);
    // The log names the member by its small link.
    EXPECT_NE(u8(adv_log).find(">Ann</c></t>: "), std::string::npos) << u8(adv_log);
    for (int i = 0; i < 25; ++i) {
        clear_screen(0xFF000000);
        scene->draw();
        ui_render_phase = 2;
        app_render_hook();
        ani_mgr().step_layer(0, 0.016);
        ani_mgr().step_layer(af_layer_top, 0.016);
    }
    save_frame("u_xp_top_bars_lvup.png");
    EXPECT_NE(pixel(ui_screen_size().w / 2, 1) & 0xFFFFFF, pixel(ui_screen_size().w / 2, 6) & 0xFFFFFF)
        << "two bars of 4 pixels";
    scene_kind = 9;
    clear_screen(0xFF000000);
    app_render_hook();
    EXPECT_EQ(pixel(10, 2) & 0xFFFFFF, 0u) << "no bars over other scene types";
}

}  // namespace u_xp_show_test
