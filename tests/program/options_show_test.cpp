// The options dialog opened from the running main menu of the real start-up: a scripted click on
// its button, every page drawn, a custom window size refused with "err_wxh", a switch changed and
// confirmed, the program ended and "config.ini" holding the change. The frames are written as PNGs
// into OMBRATH_FRAME_DIR when set.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/draw_core.h"
#include "app/hooks.h"
#include "app/input.h"
#include "app/run_loop.h"
#include "base/ini.h"
#include "base/str_test_util.h"
#include "gui/box.h"
#include "menus/cfg_dlg.h"
#include "menus/main_menu.h"
#include "program/real_start.h"

namespace {

struct opt_size_t {
    int w, h;
};

class OptionsShow : public ::testing::TestWithParam<opt_size_t> {};

TEST_P(OptionsShow, OpenedFromTheMainMenuChangedAndKept)
{
    const opt_size_t sz = GetParam();
    const std::string px = std::to_string(sz.w) + "x" + std::to_string(sz.h);
    real_start_t start("[Main]\r\nfull_screen=0\r\nwindowed_size=" + px + "\r\nmusic=0\r\nsound=0\r\nshow_fps=0\r\n");
    scripted_input_t& input = start.input;

    std::string shot;                 // the frame to write at the end of this frame's drawing
    std::vector<std::string> saved;   // frames written (or asked for, without a folder)
    std::vector<std::string> pages_seen;
    std::string size_shown;           // the window size the dialog showed when it opened
    int page = 0, err_frames = 0;
    bool err_seen = false, asked_custom = false, confirmed = false, quit = false;
    int frames = 0;
    app_hooks().render = [&] {
        if (ui_render_phase != 4 || shot.empty())
            return;
        if (const char* dir = std::getenv("OMBRATH_FRAME_DIR")) {
            const std::filesystem::path p = std::filesystem::path(dir) / ("options_" + px + "_" + shot + ".png");
            save_frame_png(str_from_utf8(p.string().c_str()));
        }
        saved.push_back(shot);
        shot.clear();
    };
    const int code = start.run([&](int frame) {
        frames = frame;
        wnd_t* top = modal_top();
        if (auto* d = dynamic_cast<cfg_dlg_t*>(top)) {
            if (page < 5) {
                if (page == 0)
                    size_shown = u8(d->wxh_cbo->text());
                d->tabs->select_page(page);
                pages_seen.push_back(std::to_string(d->tabs->cur));
                shot = "page" + std::to_string(page++);
            } else if (!asked_custom) {
                asked_custom = true;
                d->wxh_cbo->notify({UI_SEL_CHG, -1, 0});  // "cust": runs the boxes below, then returns
            } else if (!confirmed) {
                confirmed = true;
                d->chks[cc_show_fps]->click({UI_LBTN_UP});
                d->ok_btn->click({UI_LBTN_UP});
            }
        } else if (auto* in = dynamic_cast<input_dlg_t*>(top)) {
            in->edt->set_text(Str(u"1601x900"), true);
            end_modal(modal_ok);
        } else if (top) {
            // The refusal: drawn once, then closed.
            err_seen = err_seen || u8(static_cast<dlg2_t*>(top)->title_text) == "Custom window size";
            if (err_frames++ == 0)
                shot = "err_wxh";
            else
                end_modal(modal_cancel);
        } else if (frame == 1) {
            _main_menu_scene_t* s = main_menu_scene();
            ASSERT_NE(s, nullptr);
            for (wnd_t* k : s->adv_btn->parent->children)
                if (k->id == mm_cmd_cfg)
                    input.pos = {k->x + k->w / 2, k->y + k->h / 2};
            push_ui_event({UI_MOUSE_MOVE, input.pos.x, input.pos.y});
        } else if (frame == 2) {
            push_ui_event({UI_LBTN_DOWN, input.pos.x, input.pos.y});
            push_ui_event({UI_LBTN_UP, input.pos.x, input.pos.y});
        } else if (confirmed && !quit) {
            quit = true;
            app_request_quit();
        }
    });
    EXPECT_EQ(code, 0);
    EXPECT_LT(frames, 300);
    EXPECT_EQ(pages_seen, (std::vector<std::string>{"0", "1", "2", "3", "4"}));
    EXPECT_TRUE(err_seen);
    EXPECT_EQ(saved, (std::vector<std::string>{"page0", "page1", "page2", "page3", "page4", "err_wxh"}));
    EXPECT_TRUE(confirmed);

    config_close();
    const std::string cfg = start.prog.read("config.ini");
    EXPECT_NE(cfg.find(utf16le_of("show_fps=1\r\n")), std::string::npos) << "the confirmed change was kept";
    ASSERT_FALSE(size_shown.empty());
    EXPECT_NE(cfg.find(utf16le_of("windowed_size=" + size_shown + "\r\n")), std::string::npos)
        << "the refused custom size changed nothing";
}

INSTANTIATE_TEST_SUITE_P(Windows, OptionsShow, testing::Values(opt_size_t{1280, 800}, opt_size_t{1920, 1080}),
                         [](const testing::TestParamInfo<opt_size_t>& i) {
                             return std::to_string(i.param.w) + "x" + std::to_string(i.param.h);
                         });

}  // namespace
