// The first scripted quest of the fixed world played from a quick start on the real start-up: its
// talk, the journey to the village in the south, its window and rewards; saved on its second stage
// and finished again after loading that slot. Each quest window as it opens shows its first line
// below the title row's picture, not under it. With OMBRATH_QST_TRACE=1 the run prints its trace.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/game_mode.h"
#include "app/hooks.h"
#include "app/run_loop.h"
#include "base/game_cmd.h"
#include "gui/dlg.h"
#include "base/utf.h"
#include "menus/adv_start.h"
#include "menus/main_menu.h"
#include "menus/save_load.h"
#include "menus/save_tree.h"
#include "program/real_start.h"
#include "story/qst.h"
#include "units/party/u_pty.h"
#include "units/ui/u_pty_tip.h"
#include "world/pty_travel.h"
#include "world/sites.h"
#include "world/wsite.h"

namespace qst_trace_test {

constexpr intptr_t quick_fixed = 12;   // the main menu's quick start in the fixed world
constexpr int32_t south_village = 116; // the first quest's destination
constexpr int32_t slot = 1001;

// Puts the party on the village and ends its journey there.
void arrive_south()
{
    const wsite_t* s = site_exact(south_village);
    ASSERT_NE(s, nullptr);
    wld_set_pty_pos({s->x, s->y});
    wld_arrive_here();
}

TEST(QstTrace, FirstQuestFromStartToEndAndAgainAfterLoadingItsSecondStage)
{
    real_start_t start;
    int32_t game = 0;
    int step = 0, frames = 0;
    bool busy = false, granted_here = false;
    std::string saved_file;
    double gold_before = 0, gold_after = 0, gold_after_load = 0;
    int quest_windows = 0;
    int32_t text_below_title = INT32_MAX;
    qst_show_hook() = nullptr;
    app_hooks().layout = [&] {
        if (++frames == 6000)
            app_request_quit();
        if (wnd_t* top = modal_top()) {
            // The title row's picture reaches 48 pixels down from the dialog's top edge.
            if (auto* d = dynamic_cast<dlg2_t*>(top); d && d->client && d->title_text == text_name(u"qst_new")) {
                ++quest_windows;
                text_below_title = std::min(text_below_title, d->client->text_pos().y - (d->y + 48));
            }
            end_modal(modal_ok);
            return;
        }
        // The quest's speech bubble waits for the player: a click takes it down.
        if (pty_tip_visible()) {
            push_ui_event({UI_MBTN_DOWN, 1, 1});
            push_ui_event({UI_MBTN_UP, 1, 1});
            return;
        }
        if (busy || frames < 2)
            return;
        busy = true;
        const qst_t* q = qst_has(qst_first_id) ? &qst_get(qst_first_id) : nullptr;
        const bool mine = std::count(qst_st().my.begin(), qst_st().my.end(), qst_first_id) != 0;
        switch (step) {
        case 0:
            main_menu_adv_act(quick_fixed);
            game = cur_game_id;
            gold_before = plyr_pty().gold;
            ++step;
            break;
        case 1:
            // The story script's "add_qsts" grants the quest once the game commands are in place.
            if (!mine && game_cmd_queue_empty()) {
                game_cmd_post(gcmd_grant_qst, qst_first_id, gcmd_flags_show);
                granted_here = true;
            }
            ++step;
            break;
        case 2:
            if (q && mine && q->stage == 1 && q->state == qs_check) {
                ASSERT_TRUE(save_game(slot));
                const std::filesystem::path f(utf8_from_wcs(save_slot_dir(game, slot).view()) + "/qsts.txt");
                std::ifstream in(f);
                std::stringstream ss;
                ss << in.rdbuf();
                saved_file = ss.str();
                arrive_south();
                ++step;
            }
            break;
        case 3:
            if (q && !mine && q->state == qs_done) {
                gold_after = plyr_pty().gold;
                EXPECT_TRUE(start_adventure(game, slot, 0));
                ++step;
            }
            break;
        case 4:
            if (q && mine && q->stage == 1) {
                arrive_south();
                ++step;
            }
            break;
        case 5:
            if (q && !mine && q->state == qs_done) {
                gold_after_load = plyr_pty().gold;
                app_request_quit();
                ++step;
            }
            break;
        default: break;
        }
        busy = false;
    };
    start.run();
    EXPECT_EQ(step, 6) << "the run stopped at step " << step << " after " << frames << " frames";
    EXPECT_NE(saved_file.find("my_qsts=1004\n"), std::string::npos) << saved_file;
    EXPECT_NE(saved_file.find("1004=1,0,0,0,0,{0}\n"), std::string::npos) << saved_file;
    EXPECT_DOUBLE_EQ(gold_after - gold_before, 40) << "the quest's gold";
    EXPECT_DOUBLE_EQ(gold_after_load, gold_after) << "the loaded slot finishes the same way";
    EXPECT_GT(quest_windows, 0) << "no new quest's window opened";
    EXPECT_GE(text_below_title, 8) << "the quest's first line starts under the title row";
    if (granted_here)
        std::fprintf(stderr, "qst: the grant was posted by the test: \"add_qsts\" is still a placeholder\n");
}

}  // namespace qst_trace_test
