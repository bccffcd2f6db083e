// The businesses as the player sees them, on the real start-up's quick start in a generated world
// with the clock and the generator fixed (the same world every run), at 1280 x 800 and 1920 x 1080:
// the seeded businesses of tests/business/bus_ui_fixture.h in a town of size 6, the town with the
// icon bar, the businesses dialog, the command menu, the founding flow, the specialists dialog and
// the town's marker on the world map with six businesses. Each frame is written as a PNG into
// OMBRATH_FRAME_DIR when that is set.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/draw_core.h"
#include "app/game_mode.h"
#include "app/hooks.h"
#include "app/run_loop.h"
#include "app/scene.h"
#include "base/rnd.h"
#include "base/utf.h"
#include "business/bus_ui.h"
#include "business/bus_ui_fixture.h"
#include "gui/menu.h"
#include "menus/main_menu.h"
#include "program/real_start.h"
#include "scenes/town_scene.h"
#include "scenes/town_trade.h"
#include "scenes/wld_scene.h"
#include "world/wld_pty.h"

namespace bus_ui_show_test {

constexpr intptr_t quick_gen = 22;          // the main menu's quick start in the generated world
constexpr int64_t fixed_clock = 20261216;   // the clock the world's seed is drawn from
constexpr int32_t fixture_seed = 5;

struct show_size_t {
    int w, h;
};

// One step of the show: open runs at the top level (it may run modal windows, whose frames come
// back to inside); a step ends when open has returned and no modal window is left.
struct show_step_t {
    std::string name;
    std::function<void()> open;
    std::function<void(wnd_t* top, int n)> inside;  // n: frames of this top window so far
};

class BusUiShow : public ::testing::TestWithParam<show_size_t> {};

TEST_P(BusUiShow, TheSeededBusinessesInTheirWindows)
{
    const show_size_t sz = GetParam();
    const std::string px = std::to_string(sz.w) + "x" + std::to_string(sz.h);
    rnd_clock_fix(fixed_clock);
    real_start_t start("[Main]\r\nfull_screen=0\r\nwindowed_size=" + px +
                       "\r\nmusic=0\r\nsound=0\r\nshow_fps=0\r\ntuts_on=0\r\n");

    std::string shot;                // the frame to write at the end of this frame's drawing
    std::vector<std::string> saved;  // frames written (or asked for, without a folder)
    app_hooks().render = [&] {
        if (ui_render_phase != 4 || shot.empty())
            return;
        if (const char* dir = std::getenv("OMBRATH_FRAME_DIR")) {
            const std::filesystem::path p = std::filesystem::path(dir) / ("bus_" + shot + "_" + px + ".png");
            save_frame_png(str_from_utf8(p.string().c_str()));
        }
        saved.push_back(shot);
        shot.clear();
    };

    bus_ui_world_t fx;
    std::string made = "not reached";
    int32_t party_size = 0, town_size = 0;
    bool town_current = false;
    // Default inside: each new top window drawn on its third frame, then cancelled.
    wnd_t* last_top = nullptr;
    int windows = 0, top_frames = 0;
    std::vector<std::string> windows_seen;
    auto shoot_and_cancel = [&](const std::string& name) {
        return [&, name](wnd_t* top, int n) {
            if (n == 3) {
                shot = name + std::to_string(windows);
                windows_seen.push_back(shot);
            } else if (n > 3) {
                end_modal(modal_cancel);
            }
            (void)top;
        };
    };
    std::vector<show_step_t> steps;
    steps.push_back({"town", [&] {
                         plyr_wld_pty().pt = {fx.town->x, fx.town->y};
                         town_current = enter_town(*fx.town);
                     },
                     shoot_and_cancel("town_box")});
    steps.push_back({"buss_dlg", [&] { buss_dlg_run(); }, shoot_and_cancel("buss_dlg")});
    steps.push_back({"menu", [&] {
                         rect_t r{sz.w / 2, sz.h / 2, 32, 32};
                         bus_action_menu(r, 13, *fx.inn, nullptr);
                     },
                     shoot_and_cancel("menu")});
    steps.push_back({"found", [&] { found_business(); }, shoot_and_cancel("found")});
    steps.push_back({"spcs", [&] { bus_spcs_dlg_run(*fx.inn); }, shoot_and_cancel("spcs")});
    steps.push_back({"marker", [&] {
                         fx.add_stalls(3);
                         leave_town();
                         centre_on_party();
                     },
                     shoot_and_cancel("marker_box")});

    size_t step = 0;
    int idle = 0;          // frames since the current step's open returned
    bool opening = false;  // inside a step's open
    bool ready = false;    // the fixture is made
    const int code = start.run([&](int frame) {
        if (frame == 2) {
            // The main menu's drawing draws numbers by the window's size: the world's seed is
            // drawn from a generator set here.
            crt_srand(1);
            main_menu_adv_act(quick_gen);
            return;
        }
        if (frame < 4)
            return;
        wnd_t* top = modal_top();
        if (!ready) {
            // The start's own windows, if any, are closed as a player would.
            if (top) {
                end_modal(modal_cancel);
                return;
            }
            if (adv2_mode != 1 || !wld_scene_made() || current_scene() != &wld_scene())
                return;
            made = fx.make(fixture_seed);
            party_size = int32_t(plyr_pty().members.size());
            town_size = fx.town ? fx.town->town_size : 0;
            ready = true;
            if (!made.empty())
                app_request_quit();
            return;
        }
        if (step >= steps.size())
            return;
        if (top) {
            if (top != last_top) {
                last_top = top;
                top_frames = 0;
                ++windows;
            }
            steps[step].inside(top, ++top_frames);
            return;
        }
        if (opening)
            return;
        if (idle == 0) {
            opening = true;
            steps[step].open();
            opening = false;
            last_top = nullptr;
            idle = 1;
            return;
        }
        // Drawn a few frames after the step: the scene as it stands.
        if (++idle == 4) {
            shot = steps[step].name;
        } else if (idle > 4) {
            idle = 0;
            if (++step == steps.size())
                app_request_quit();
        }
    });
    rnd_clock_reset();
    EXPECT_EQ(code, 0);
    ASSERT_EQ(made, "");
    EXPECT_EQ(party_size, 4);
    EXPECT_EQ(town_size, 6);
    EXPECT_TRUE(town_current) << "the party entered the town";
    EXPECT_EQ(step, steps.size()) << "the show stopped at a step";
    for (const char* name : {"town", "buss_dlg", "menu", "found", "spcs", "marker"})
        EXPECT_NE(std::find(saved.begin(), saved.end(), name), saved.end()) << name;
}

INSTANTIATE_TEST_SUITE_P(Windows, BusUiShow, testing::Values(show_size_t{1280, 800}, show_size_t{1920, 1080}),
                         [](const testing::TestParamInfo<show_size_t>& i) {
                             return std::to_string(i.param.w) + "x" + std::to_string(i.param.h);
                         });

}  // namespace bus_ui_show_test
