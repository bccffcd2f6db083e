// A new game keeps nothing of the one before, in the real start-up run in-process: a generated
// world played a little (a log line, notes shown and waiting, a quest taken up), the system menu's
// way back to the main menu, then a second quick start in a generated world.
#include <gtest/gtest.h>

#include <string>

#include "app/game_mode.h"
#include "app/hooks.h"
#include "app/run_loop.h"
#include "app/scene.h"
#include "base/str_test_util.h"
#include "gui/log.h"
#include "gui/wnd_note.h"
#include "menus/adv_start.h"
#include "menus/main_menu.h"
#include "menus/save_tree.h"
#include "menus/sys_menu.h"
#include "program/real_start.h"
#include "scenes/wld_scene.h"
#include "story/gen_quests.h"
#include "story/qst_trk.h"

namespace new_game_clean_test {

constexpr intptr_t quick_gen = 22;  // the main menu's quick start in the generated world
constexpr int32_t trial = 101;      // the bundled guild's first quest
const char* const old_line = "Received 4711 gold from the old game";
const char* const old_note = "A note of the old game";

// What the second game shows once it stands on its world.
struct seen_t {
    std::string view, store, trk_wnd, trk_now;
    std::vector<std::string> notes;
    bool trk_shown = false;
    bool reached = false;
};

TEST(NewGameClean, TheSecondGameShowsNothingOfTheFirst)
{
    const bool first_pending = first_start_pending;
    real_start_t start(std::string(real_start_t::default_config) + "tuts_on=0\r\n");
    int step = 0, frames = 0;
    bool busy = false;
    std::string first_view, first_trk;
    seen_t seen;
    app_hooks().layout = [&] {
        if (++frames == 3000)
            app_request_quit();
        if (modal_top()) {
            end_modal(modal_ok);
            return;
        }
        if (busy || frames < 2)
            return;
        busy = true;
        const bool on_world = world_kind == wk_generated && wld_scene_made() && current_scene() == &wld_scene();
        switch (step) {
        case 0:
            main_menu_adv_act(quick_gen);
            ++step;
            break;
        case 1:
            if (on_world && gen_quest_st().map.count(trial)) {
                log_add(S(old_line));
                show_note(S(old_note));
                show_note(S(old_note));
                gen_quest_accept(trial);
                ++step;
            }
            break;
        case 2:
            // A few frames on: the tracker and the view have caught up with the first game.
            if (frames % 10 == 0) {
                first_view = u8(wld_scene().log_view->mtext.text());
                first_trk = qst_trk_wnd() ? u8(qst_trk_wnd()->mtext.text()) : "";
                sys_menu_act(smc_main);
                ++step;
            }
            break;
        case 3:
            if (game_mode == gm_main_menu) {
                main_menu_adv_act(quick_gen);
                ++step;
            }
            break;
        case 4:
            if (on_world && frames % 10 == 0) {
                seen.reached = true;
                seen.view = u8(wld_scene().log_view->mtext.text());
                seen.store = u8(*log_bound().store);
                if (wnd_t* t = qst_trk_wnd()) {
                    seen.trk_shown = t->shown();
                    seen.trk_wnd = u8(t->mtext.text());
                }
                seen.trk_now = u8(qst_trk_text());
                for (const Str& n : note_queue())
                    seen.notes.push_back(u8(n));
                if (note_shown() && note_wnd())
                    seen.notes.push_back(u8(note_wnd()->mtext.text()));
                app_request_quit();
            }
            break;
        default:
            break;
        }
        busy = false;
    };
    start.run();
    first_start_pending = first_pending;

    // The first game did show what the second must not.
    ASSERT_NE(first_view.find(old_line), std::string::npos) << first_view;
    ASSERT_TRUE(seen.reached) << "the second game reached its world";
    EXPECT_EQ(seen.view.find(old_line), std::string::npos) << "the log view: " << seen.view;
    EXPECT_EQ(seen.store.find(old_line), std::string::npos) << "the log: " << seen.store;
    for (const std::string& n : seen.notes)
        EXPECT_EQ(n.find(old_note), std::string::npos) << "a note of the first game: " << n;
    if (seen.trk_shown)
        EXPECT_EQ(seen.trk_wnd, seen.trk_now) << "the tracker shows the second game's quests";
    if (seen.trk_shown && !first_trk.empty())
        EXPECT_NE(seen.trk_wnd, first_trk) << "the tracker still shows the first game's list";
}

}  // namespace new_game_clean_test
