// The real start-up, run in-process on a copy of the bundled program folder: the main menu's
// credits button opens the guide at its credits, where a help link moves it; closed, the run goes on.
#include <gtest/gtest.h>

#include <string>

#include "app/input.h"
#include "app/run_loop.h"
#include "base/link_open.h"
#include "base/utf.h"
#include "gui/tv.h"
#include "menus/main_menu.h"
#include "program/real_start.h"
#include "sheets/hlp_dlg.h"

namespace {

TEST(HlpWiring, CreditsButtonOpensTheGuideAndLinksMoveIt)
{
    real_start_t start("[Main]\r\nfull_screen=0\r\nwindowed_size=1350x848\r\nmusic=0\r\nsound=0\r\n");
    scripted_input_t& input = start.input;
    std::string seen;
    bool closed = false;
    start.run([&](int frame) {
        if (frame == 1) {
            _main_menu_scene_t* s = main_menu_scene();
            ASSERT_NE(s, nullptr);
            wnd_t* btn = nullptr;
            for (wnd_t* k : s->adv_btn->parent->children)
                if (k->id == mm_cmd_credits)
                    btn = k;
            ASSERT_NE(btn, nullptr);
            input.pos = {btn->x + btn->w / 2, btn->y + btn->h / 2};
            push_ui_event({UI_MOUSE_MOVE, input.pos.x, input.pos.y});
        } else if (frame == 2) {
            push_ui_event({UI_LBTN_DOWN, input.pos.x, input.pos.y});
            push_ui_event({UI_LBTN_UP, input.pos.x, input.pos.y});
        } else if (auto* d = dynamic_cast<msg_dlg_t*>(modal_top())) {
            auto key = [d] {
                const text_item_t* t = msg_dlg_t::topic_of(d->tree->sel);
                return t ? utf8_from_wcs(t->k.view()) : std::string("-");
            };
            seen = key();
            EXPECT_TRUE(open_link(u"hlp:hlp_rest"));
            seen += " " + key();
            end_modal(modal_cancel);
        } else if (!seen.empty() && !closed) {
            closed = true;
            app_request_quit();
        }
    });
    EXPECT_EQ(seen, "credits hlp_rest");
    EXPECT_TRUE(closed);
}

}  // namespace
