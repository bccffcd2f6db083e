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
#include "app/screen.h"
#include "base/rnd.h"
#include "base/str_test_util.h"
#include "base/utf.h"
#include "business/bus_bar.h"
#include "business/bus_found.h"
#include "business/bus_found_dlg.h"
#include "business/bus_ui.h"
#include "business/bus_ui_fixture.h"
#include "gui/btn.h"
#include "gui/dlg_lv.h"
#include "gui/menu.h"
#include "gui/sel_box.h"
#include "menus/main_menu.h"
#include "program/real_start.h"
#include "scenes/town_scene.h"
#include "scenes/town_trade.h"
#include "scenes/wld_scene.h"
#include "sheets/pcs_sel_dlg.h"
#include "sheets/u_bar.h"
#include "units/party/u_pty.h"
#include "world/wld_pty.h"

namespace bus_ui_show_test {

constexpr intptr_t quick_gen = 22;          // the main menu's quick start in the generated world
constexpr int64_t fixed_clock = 20261216;   // the clock the world's seed is drawn from
constexpr int32_t fixture_seed = 5;

// The game's own layout step, which the test's frame hook stands in for: the bars beside the
// scene (the businesses' among them) and the maps; time is left standing, so every frame of a run
// shows the same day.
void bus_show_layout()
{
    pnl_col_x = 104;
    pnl_bottom = ui_screen_size().h - 64 - 8;
    const app_services_t& s = app_services();
    for (const auto* f : {&s.bk_npcs_bar_refresh, &s.bus_bar_refresh, &s.qst_bar_refresh, &s.mini_map_refresh,
                          &s.loc_overview_refresh, &s.trk_qsts_refresh})
        if (*f)
            (*f)();
}

struct show_size_t {
    int w, h;
};

// One step of the show: open runs at the top level (it may run modal windows, whose frames come
// back to inside); a step ends when open has returned and no modal window is left.
struct show_step_t {
    std::string name;
    std::function<void()> open;
    std::function<void(wnd_t* top, int n)> inside;  // n: frames of this top window so far
    bool scene = false;                             // the scene after the step is drawn as name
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
    double gold_keep = 0;
    std::string made = "not reached";
    int32_t party_size = 0, town_size = 0;
    bool town_current = false;
    wnd_t* last_top = nullptr;
    int top_frames = 0;
    int phase = 0;  // how far the current step's script has gone
    std::vector<std::string> windows_seen;
    auto shoot = [&](const std::string& name) {
        shot = name;
        windows_seen.push_back(name);
    };
    // Any other window: drawn on its third frame, then cancelled.
    auto shoot_and_cancel = [&](const std::string& name) {
        return [&, name](wnd_t*, int n) {
            if (n == 3)
                shoot(name);
            else if (n > 3)
                end_modal(modal_cancel);
        };
    };
    // What the founding showed.
    int32_t type_rows = 0, type_rows_off = 0, mgr_rows = 0;
    bool found_ok_on = true;
    std::string found_ok_tip;
    // What the businesses dialog showed; the pictures of the town's marks on the map.
    int32_t list_rows = 0;
    std::vector<std::string> marks;
    std::vector<show_step_t> steps;
    steps.push_back({"town", [&] {
                         plyr_wld_pty().pt = {fx.town->x, fx.town->y};
                         town_current = enter_town(*fx.town);
                     },
                     shoot_and_cancel("town_box"), true});
    // The businesses dialog with the inn selected, then its options popup and its command menu.
    steps.push_back({"buss", [&] { buss_dlg_run(); },
                     [&](wnd_t* top, int n) {
                         auto* d = dynamic_cast<lv_dsc_dlg_t*>(top);
                         if (!d) {
                             // The popups over it.
                             if (n == 3)
                                 shoot(phase == 2 ? "buss_opts" : "buss_menu");
                             else if (n > 3)
                                 end_modal(modal_cancel);
                             return;
                         }
                         if (phase == 0 && n >= 3) {
                             list_rows = d->list->count();
                             for (int32_t i = 0; i < d->list->count(); ++i)
                                 if (d->list->item_at(i)->data == fx.inn)
                                     d->list->select(i);
                             phase = 1;
                         } else if (phase == 1) {
                             shoot("buss_dlg");
                             phase = 2;
                         } else if (phase == 2) {
                             d->on_cfg();
                             phase = 3;
                         } else if (phase == 3) {
                             rect_t r = d->list->item_rect(std::max(0, d->list->sel));
                             r.x += d->list->x, r.y += d->list->y;
                             bus_action_menu(r, 1, *fx.inn, d->list);
                             phase = 4;
                         } else if (phase == 4) {
                             end_modal(modal_cancel);
                         }
                     }});
    // The command menu as the icon bar opens it, beside a business's icon.
    steps.push_back({"menu", [&] {
                         rect_t r{sz.w / 3, sz.h / 3, 64, 64};
                         bus_action_menu(r, 2, *fx.smith, nullptr);
                     },
                     shoot_and_cancel("menu")});
    // The founding: the type choice with its locked rows, the manager, the dialog short of gold.
    steps.push_back({"found", [&] { found_business(); },
                     [&](wnd_t* top, int n) {
                         if (auto* d = dynamic_cast<lv_sel_dlg_t*>(top)) {
                             if (n == 3 && phase == 0) {
                                 type_rows = d->list->count();
                                 for (int32_t i = 0; i < d->list->count(); ++i)
                                     type_rows_off += d->list->item_at(i)->disabled();
                                 shoot("found_types");
                                 phase = 1;
                             } else if (n > 3) {
                                 // The first row open to the party (a group's first skill alike).
                                 for (int32_t i = 0; i < d->list->count(); ++i)
                                     if (!d->list->item_at(i)->disabled() && d->list->item_at(i)->value > 0 &&
                                         d->list->item_at(i)->value < 0x40000000) {
                                         d->list->click_item(i, 1);
                                         return;
                                     }
                                 end_modal(modal_cancel);
                             }
                         } else if (top == sel_pc_dlg_wnd()) {
                             if (n == 3) {
                                 mgr_rows = sel_pc_dlg_list()->count();
                                 shoot("found_mgr");
                             } else if (n > 3) {
                                 sel_pc_dlg_list()->click_item(0, 1);
                             }
                         } else if (auto* d = dynamic_cast<mk_bus_dlg_t*>(top)) {
                             if (n == 2) {
                                 gold_keep = plyr_pty().gold;
                                 d->top->click(ui_msg_t{UI_LBTN_UP});
                             } else if (n == 3) {
                                 // The top configuration counted by now: one gold piece short.
                                 plyr_pty().gold = double(bus_found_cost(*d->rec)) - 1;
                             } else if (n == 4) {
                                 found_ok_on = d->ok_btn->enabled_chain();
                                 found_ok_tip = u8(d->ok_btn->tip_text);
                                 shoot("found_dlg");
                             } else if (n > 4) {
                                 plyr_pty().gold = gold_keep;
                                 end_modal(modal_cancel);
                             }
                         } else if (n > 3) {
                             end_modal(modal_cancel);
                         }
                     }});
    steps.push_back({"spcs", [&] { bus_spcs_dlg_run(*fx.inn); }, shoot_and_cancel("spcs_dlg")});
    // Six businesses at the town, its marker on the world map.
    steps.push_back({"marker", [&] {
                         fx.add_stalls(3);
                         leave_town();
                         // The marks stand under the town's picture: the party two cells below it
                         // keeps them on the screen.
                         plyr_wld_pty().pt = {fx.town->x, fx.town->y + 2};
                         centre_on_party();
                         rect_t r{0, 0, 32, 32};
                         for (const bus_map_ico_t& m : bus_site_marks(fx.town->id, r))
                             marks.push_back(u8(m.name));
                     },
                     shoot_and_cancel("marker_box"), true});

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
        bus_show_layout();
        wnd_t* top = modal_top();
        if (!ready) {
            // The start's own windows, if any, are closed as a player would.
            if (top) {
                end_modal(modal_cancel);
                return;
            }
            if (world_kind != wk_generated || !wld_scene_made() || current_scene() != &wld_scene())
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
            phase = 0;
            idle = 1;
            return;
        }
        // Drawn a few frames after the step: the scene as it stands.
        if (++idle == 4) {
            if (steps[step].scene)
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
    for (const char* name : {"town", "buss_dlg", "buss_opts", "buss_menu", "menu", "found_types", "found_mgr",
                             "found_dlg", "spcs_dlg", "marker"})
        EXPECT_NE(std::find(saved.begin(), saved.end(), name), saved.end()) << name;
    EXPECT_EQ(list_rows, 3);
    // Six businesses at the town: four icons on their backgrounds, then the dots.
    ASSERT_EQ(marks.size(), 9u);
    EXPECT_EQ(marks.back(), "ico/_s_dots");
    // A town of size 6 offers types of sizes 1 and 2; at relation 4 the bigger ones are locked.
    EXPECT_GT(type_rows, 2);
    EXPECT_GT(type_rows_off, 0) << "locked rows";
    EXPECT_EQ(mgr_rows, 3) << "four members, one of them managing the smithy part time";
    EXPECT_FALSE(found_ok_on) << "a gold piece short";
    EXPECT_NE(found_ok_tip.find("s_lack_gp_"), std::string::npos) << found_ok_tip;
}

INSTANTIATE_TEST_SUITE_P(Windows, BusUiShow, testing::Values(show_size_t{1280, 800}, show_size_t{1920, 1080}),
                         [](const testing::TestParamInfo<show_size_t>& i) {
                             return std::to_string(i.param.w) + "x" + std::to_string(i.param.h);
                         });

}  // namespace bus_ui_show_test
