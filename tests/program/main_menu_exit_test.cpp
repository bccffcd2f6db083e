// The real start-up, run in-process on a copy of the bundled program folder: the main menu is the
// first scene, a click on its exit button sent as platform messages ends the run loop, and every
// integer setting is written back to "config.ini".
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/hooks.h"
#include "app/input.h"
#include "base/ini.h"
#include "gui/btn.h"
#include "items/itm.h"
#include "menus/cfg_keys.h"
#include "menus/main_menu.h"
#include "program/real_start.h"
#include "units/make/u_ready_pcs.h"
#include "units/make/u_random_pcs.h"

namespace {

TEST(MainMenuExit, ClickOnExitEndsTheRunAndWritesEverySetting)
{
    real_start_t start("[Main]\r\nfull_screen=0\r\nwindowed_size=1350x848\r\nmusic=0\r\nsound=0\r\n");
    scripted_input_t& input = start.input;

    // On the first frame of the menu the mouse goes over the exit button; once the frame has found
    // the button under it, the click comes through the platform's queue.
    int frames = 0;
    int scene_kind_seen = -1;
    bool items_loaded = false;
    bool characters_loaded = false;
    const int code = start.run([&](int frame) {
        frames = frame;
        if (frame == 1) {
            scene_kind_seen = scene_kind;
            items_loaded = itm_id_valid(9124) && !itm_list("itms_wpn").empty();
            characters_loaded = pre_pc_row(41) != nullptr && pc_portraits.count(10) != 0 && !name_lists[2].empty();
            _main_menu_scene_t* s = main_menu_scene();
            ASSERT_NE(s, nullptr);
            wnd_t* exit_btn = nullptr;
            for (wnd_t* k : s->adv_btn->parent->children)
                if (k->id == mm_cmd_exit)
                    exit_btn = k;
            ASSERT_NE(exit_btn, nullptr);
            input.pos = {exit_btn->x + exit_btn->w / 2, exit_btn->y + exit_btn->h / 2};
            push_ui_event({UI_MOUSE_MOVE, input.pos.x, input.pos.y});
        } else if (frame == 2) {
            push_ui_event({UI_LBTN_DOWN, input.pos.x, input.pos.y});
            push_ui_event({UI_LBTN_UP, input.pos.x, input.pos.y});
        }
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(scene_kind_seen, 9) << "the main menu is the first scene";
    EXPECT_TRUE(items_loaded) << "the item step of the start-up loaded the bundled items";
    EXPECT_TRUE(characters_loaded) << "the ready-made characters, portraits and names were loaded";
    pre_pcs_reset();
    portraits_reset();
    EXPECT_GE(frames, 1);
    EXPECT_LT(frames, 300) << "the click on exit ended the run loop";

    config_close();
    const std::string cfg = start.prog.read("config.ini");
    ASSERT_GE(cfg.size(), 2u);
    EXPECT_EQ(cfg.substr(0, 2), "\xFF\xFE");
    size_t written = 0;
    for (const cfg_int_key_t& k : cfg_int_keys()) {
        std::string key;
        for (const char16_t* p = k.key; *p; ++p)
            key.push_back(static_cast<char>(*p));
        const std::string line = key + "=" + std::to_string(*k.var) + "\r\n";
        if (cfg.find(utf16le_of(line)) != std::string::npos)
            ++written;
        else
            ADD_FAILURE() << "missing or wrong: " << line;
    }
    EXPECT_EQ(written, 115u);
}

}  // namespace
