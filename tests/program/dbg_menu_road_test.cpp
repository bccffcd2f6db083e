// The debug menu's way in from the adventure, in the real start-up run in-process: after a quick
// start on the fixed world the foot bar has the debug button only with a non-zero "debug" setting,
// and a mouse click on it opens the menu, whose gold "+1K" is then picked with the mouse.
#include <gtest/gtest.h>

#include <string>

#include "app/game_mode.h"
#include "app/hooks.h"
#include "app/run_loop.h"
#include "gui/btn.h"
#include "gui/menu.h"
#include "menus/dbg_menu.h"
#include "menus/main_menu.h"
#include "program/real_start.h"
#include "scenes/adv_scene.h"
#include "scenes/wld_scene.h"
#include "units/party/u_pty.h"

namespace dbg_menu_road_test {

// Popup id of the fixed world's quick start.
constexpr intptr_t quick_fixed = 12;

struct road_row_t {
    const char* what;
    const char* setting;  // the "debug" line of the settings, "" for none
    bool button;
};

class DbgMenuRoad : public ::testing::TestWithParam<road_row_t> {};

TEST_P(DbgMenuRoad, TheFootBarButtonFollowsTheSettingAndOpensTheMenu)
{
    const road_row_t& r = GetParam();
    real_start_t start(std::string(real_start_t::default_config) + "tuts_on=0\r\n" + r.setting);
    bool has_button = false, menu_seen = false;
    double gold_before = -1, gold_after = -1;
    int step = 0;       // frames since the menu showed
    int pressed_at = 0;  // frame of the last press on the button (0: not yet)
    start.run([&](int frame) {
        if (frame == 2) {
            main_menu_adv_act(quick_fixed);
            return;
        }
        if (frame < 4 || !wld_scene_made()) return;
        lv_t* l = ui_menu()->list_at(0);
        const bool menu_shown = l && l->shown();
        // The story's first quest window and its talk open over the world: closed as a player would.
        if (!menu_shown && modal_top()) {
            end_modal(modal_cancel);
            return;
        }
        btn_t* b = wld_scene().btn(ab_dbg);
        if (!menu_shown && !menu_seen && (pressed_at == 0 || frame > pressed_at + 10) && frame < 200) {
            has_button = b != nullptr;
            gold_before = plyr_pty().gold;
            if (!b) {
                app_request_quit();
                return;
            }
            pressed_at = frame;
            start.input.pos = {b->x + b->w / 2, b->y + b->h / 2};
            push_ui_event({UI_MOUSE_MOVE, start.input.pos.x, start.input.pos.y});
            return;
        }
        if (frame == pressed_at + 2) {
            push_ui_event({UI_LBTN_DOWN, start.input.pos.x, start.input.pos.y});
            push_ui_event({UI_LBTN_UP, start.input.pos.x, start.input.pos.y});
        }
        if (menu_shown) {
            menu_seen = true;
            ++step;
            const std::vector<li_t*>& items = ui_menu()->items;
            for (size_t i = 0; i < items.size(); ++i) {
                if (items[i]->value != dmc_gold_1k) continue;
                const rect_t ir = l->item_rect(int32_t(i));
                start.input.pos = {ir.x + ir.w / 2, ir.y + ir.h / 2};
                if (step == 2) push_ui_event({UI_MOUSE_MOVE, start.input.pos.x, start.input.pos.y});
                if (step == 4) {
                    push_ui_event({UI_LBTN_DOWN, start.input.pos.x, start.input.pos.y});
                    push_ui_event({UI_LBTN_UP, start.input.pos.x, start.input.pos.y});
                }
            }
            if (step > 40) end_modal(modal_cancel);
            return;
        }
        if (menu_seen || frame > 200) {
            gold_after = plyr_pty().gold;
            app_request_quit();
        }
    });
    EXPECT_EQ(has_button, r.button);
    EXPECT_EQ(menu_seen, r.button);
    if (r.button) EXPECT_DOUBLE_EQ(gold_after, gold_before + 1000.0);
}

INSTANTIATE_TEST_SUITE_P(Settings, DbgMenuRoad,
                         ::testing::Values(road_row_t{"absent", "", false}, road_row_t{"zero", "debug=0\r\n", false},
                                           road_row_t{"one", "debug=1\r\n", true}),
                         [](const ::testing::TestParamInfo<road_row_t>& i) { return std::string(i.param.what); });

}  // namespace dbg_menu_road_test
