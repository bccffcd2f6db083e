// The businesses dialog's way in, in the real start-up run in-process: after a quick start on the
// generated world the header's businesses button stays off without a business; with one, a mouse
// click on it opens the businesses dialog with the business as its row.
#include <gtest/gtest.h>

#include <string>

#include "app/hooks.h"
#include "app/run_loop.h"
#include "business/bus.h"
#include "business/bus_list.h"
#include "gui/btn.h"
#include "menus/main_menu.h"
#include "program/real_start.h"
#include "scenes/adv_scene.h"
#include "scenes/wld_scene.h"
#include "units/party/u_pty.h"
#include "units/record/u_unit.h"

namespace bus_dlg_road_test {

// Popup id of the generated world's quick start (businesses live there only).
constexpr intptr_t quick_gen = 22;

TEST(BusDlgRoad, TheHeaderButtonOpensTheBusinessesDialog)
{
    real_start_t start(std::string(real_start_t::default_config) + "tuts_on=0\r\ns_buss=1\r\n");
    bool off_without = false, dlg_seen = false;
    int32_t rows = -1, id = 0;
    int pressed_at = 0;
    start.run([&](int frame) {
        if (frame == 2) {
            main_menu_adv_act(quick_gen);
            return;
        }
        if (frame < 4 || !wld_scene_made())
            return;
        if (auto* d = dynamic_cast<buss_dlg_t*>(modal_top())) {
            dlg_seen = true;
            rows = d->list->count();
            id = d->id;
            end_modal(modal_cancel);
            return;
        }
        // The story's start windows over the world: closed as a player would.
        if (modal_top()) {
            end_modal(modal_cancel);
            return;
        }
        btn_t* b = wld_scene().btn(ab_bus);
        if (dlg_seen || frame > 300 || !b) {
            app_request_quit();
            return;
        }
        if (buss.empty()) {
            // A few frames for the header to settle before it is read.
            if (frame < 20)
                return;
            off_without = b->has_style(ws_disabled);
            bus_t& n = bus_new();
            n.t = 11;
            n.n = Str(u"Road Stall");
            n.uid = plyr_pty().members.empty() || !plyr_pty().members.front() ? 0 : plyr_pty().members.front()->id;
            return;
        }
        if (b->has_style(ws_disabled))
            return;
        if (pressed_at == 0 || frame > pressed_at + 20) {
            pressed_at = frame;
            start.input.pos = {b->x + b->w / 2, b->y + b->h / 2};
            push_ui_event({UI_MOUSE_MOVE, start.input.pos.x, start.input.pos.y});
            return;
        }
        if (frame == pressed_at + 2) {
            push_ui_event({UI_LBTN_DOWN, start.input.pos.x, start.input.pos.y});
            push_ui_event({UI_LBTN_UP, start.input.pos.x, start.input.pos.y});
        }
    });
    EXPECT_TRUE(off_without) << "no business, no button to press";
    EXPECT_TRUE(dlg_seen) << "the button opened the businesses dialog";
    EXPECT_EQ(rows, 1);
    EXPECT_EQ(id, 1025);
    clear_businesses();
}

}  // namespace bus_dlg_road_test
