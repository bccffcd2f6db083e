// The ammunition notices of three party members after a battle (refilled, running low, out), from
// the bundled texts, floated as notices and written to the message log, saved as a frame to look at.
#include <filesystem>
#include <string>
#include <vector>

#include "app/ani.h"
#include "base/lua_sc.h"
#include "base/str_test_util.h"
#include "gui/log.h"
#include "gui/wnd_kit.h"
#include "units/record/u_eqpts.h"
#include "units/record/u_opts.h"
#include "units/record/u_unit.h"
#include "units/u_hooks.h"

namespace u_eqpts_show_test {

namespace fs = std::filesystem;

class UEqptsShow : public WndRenderKit {
protected:
    void SetUp() override
    {
        WndRenderKit::SetUp();
        fs::copy(test_env::bundled_program_dir() / "text", prog.path() / "text", fs::copy_options::recursive);
        script_context().open();
        log_reset();
        keep_log_hook_ = msg_log_hook();
        log_install();
        keep_eqp_ = eqp_hooks();
        keep_unit_ = unit_hooks();
        keep_auto_ = auto_load_ammos;
        unit_hooks().recalc_seen = nullptr;
    }
    void TearDown() override
    {
        ani_mgr().clear();
        eqp_hooks() = keep_eqp_;
        unit_hooks() = keep_unit_;
        auto_load_ammos = keep_auto_;
        pty_ammo_snap().clear();
        msg_log_hook() = keep_log_hook_;
        log_reset();
        WndRenderKit::TearDown();
        script_context().close();
        std::error_code ec;
        fs::current_path(cwd_, ec);
    }
    fs::path cwd_ = fs::current_path();  // opening the scripts moves it
    std::function<void(const Str&)> keep_log_hook_;
    eqp_hooks_t keep_eqp_;
    unit_hooks_t keep_unit_;
    bool keep_auto_ = false;
};

TEST_F(UEqptsShow, NoticesOfThreeMembersFloatedAndLogged)
{
    show_ground_scene_t* scene = show_ground_scene_t::activate();
    std::array<unit_t, 3> mem;
    const char16_t* names[] = {u"Ann", u"Bo", u"Cy"};
    for (size_t i = 0; i < 3; ++i) {
        mem[i].name = Str(names[i]);
        mem[i].eqpts.eqps[0].set(61, 1);  // a longbow each
        mem[i].eqpts.eqps[2].set(166, 30);
    }
    std::vector<itm2_t> bag{itm2_t(166, 25)};
    eqp_hooks().pty_members = [&] { return std::vector<unit_t*>{&mem[0], &mem[1], &mem[2]}; };
    eqp_hooks().bag_find_same = [&](const itm2_t& it) -> itm2_t* {
        for (auto& p : bag)
            if (p.id != 0 && p.same_kind(it)) return &p;
        return nullptr;
    };
    eqp_hooks().mk_u_face_fl = [](const unit_t& m, uint32_t) {
        Str t(u"<ico=ico/mk_pc>");
        t += m.name;
        return t;
    };

    wnd_t* main = ui_new_panel(&ui_desktop_wnd(), ws_fill_w | ws_fill_h, 0, 0);
    main->set_rect({0, 0, 1350, 848});
    _log_mmo_t* view = log_view_new(main);
    lv_t* panel = log_panel_new(main);
    main->layout();
    log_bind_adv(view, panel, nullptr);

    // After the battle: Ann is refilled from the bag, Bo is short (the bag ran dry), and with the
    // option off Cy, who has no arrows left, is told so.
    auto_load_ammos = true;
    pty_ammo_snapshot();
    mem[0].eqpts.eqps[2].set(166, 10);
    mem[1].eqpts.eqps[2].set(166, 4);
    pty_ammo_refill();
    auto_load_ammos = false;
    eqp_hooks().pty_members = [&] { return std::vector<unit_t*>{&mem[2]}; };
    mem[2].eqpts.eqps[2] = itm2_t();
    pty_ammo_refill();

    const std::string logged = u8(adv_log);
    for (const char* part : {"Ann Ammunition refilled from the party bag.", "Bo Ammunition is running low.",
                             "The party bag holds too little ammunition", "Cy Out of ammunition!"})
        EXPECT_NE(logged.find(part), std::string::npos) << part << " in " << logged;
    EXPECT_NE(logged.find("<ico=ico/mk_pc"), std::string::npos) << "faces are logged as icons";
    EXPECT_EQ(mem[0].eqpts.eqps[2].count(), 30);

    log_scroll_end(view);
    for (int i = 0; i < 25; ++i) {
        clear_screen(0xFF000000);
        scene->draw();
        wnd_tree().draw_tree(&ui_desktop_wnd());
        ani_mgr().step_layer(0, 0.016);
        ani_mgr().step_layer(af_layer_top, 0.016);
    }
    save_frame("u_eqpts_ammo_notices.png");
    // The first notice floats on its band over the ground a third of the way down.
    int lit = 0;
    const int32_t y3 = ui_screen_size().h / 3;
    for (int y = y3 - 60; y < y3 + 20; y += 4)
        for (int x = 300; x < 1050; x += 6) lit += (pixel(x, y) & 0xFFFFFF) != 0x2E3B2Au;
    EXPECT_GT(lit, 100) << "the notice floats over the ground";
}

}  // namespace u_eqpts_show_test
