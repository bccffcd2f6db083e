// The real start-up, run in-process on a copy of the bundled program folder: the main menu's
// credits button opens the guide at its credits, where a help link moves it; closed, the run goes on.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/input.h"
#include "app/run_loop.h"
#include "base/link_open.h"
#include "base/utf.h"
#include "gui/tv.h"
#include "menus/main_menu.h"
#include "program/real_start.h"
#include "sheets/hlp_dlg.h"
#include "support/test_env.h"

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

// The guide's credits name every art package the build painted from: each package heading of the
// program folder's CREDITS-art.txt (a name line over a line of dashes), in every language.
TEST(HlpWiring, CreditsNameEveryPackageThePicturesCameFrom)
{
    const auto dir = test_env::bundled_program_dir();
    std::ifstream credits(dir / "CREDITS-art.txt");
    if (!credits)
        GTEST_SKIP() << "no art package was installed: nothing was painted";
    std::vector<std::string> pkgs;
    std::string prev, line;
    while (std::getline(credits, line)) {
        if (!line.empty() && line.find_first_not_of('-') == std::string::npos && !prev.empty())
            pkgs.push_back(prev.substr(0, prev.find(' ')));
        prev = line;
    }
    ASSERT_FALSE(pkgs.empty());
    for (const char* lang : {"en", "fr"}) {
        std::ifstream f(dir / "text" / lang / "sup_hlp.lua");
        std::stringstream all;
        all << f.rdbuf();
        const std::string text = all.str();
        const size_t at = text.find("hlp_credits_d =");
        ASSERT_NE(at, std::string::npos) << lang;
        const std::string page = text.substr(at, text.find('\n', at) - at);
        for (const std::string& p : pkgs)
            EXPECT_NE(page.find(p), std::string::npos) << lang << ": the credits do not name " << p;
    }
}

}  // namespace
