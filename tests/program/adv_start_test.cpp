// The road into an adventure and out of it, in the real start-up run in-process: the quick start in
// the fixed world from the main menu's popup, a new adventure stopped at each of its steps, a
// second start in one run, the generated world's making told to its end before its first quests,
// and the game over of a fallen party at two difficulties.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <SDL.h>

#include "app/clock.h"
#include "app/game_mode.h"
#include "app/hooks.h"
#include "app/overlays.h"
#include "app/run_loop.h"
#include "app/scene.h"
#include "base/str_test_util.h"
#include "base/utf.h"
#include "gui/dlg.h"
#include "gui/wnd_note.h"
#include "maps/map_vp.h"
#include "menus/adv_cfg_dlg.h"
#include "menus/adv_start.h"
#include "menus/main_menu.h"
#include "menus/save_tree.h"
#include "program/real_start.h"
#include "scenes/adv_time.h"
#include "scenes/wld_draw.h"
#include "scenes/wld_scene.h"
#include "sheets/hr_dlg.h"
#include "sheets/pc_mgr.h"
#include "story/gen_quests.h"
#include "units/party/u_pty.h"
#include "units/record/u_unit.h"
#include "units/save/u_adv_cfg.h"
#include "world/sites.h"
#include "world/wld_clock.h"
#include "world/wld_pty.h"

namespace adv_start_test {

// Popup ids of the fixed world's quick start and new adventure.
constexpr intptr_t quick_fixed = 12, new_fixed = 13;
// Popup id of the generated world's quick start.
constexpr intptr_t quick_gen = 22;

// What a started adventure looks like after its first frames.
struct started_t {
    int mode = -1, kind = -1;
    bool world_scene = false;
    pt_t px, cell;
    double gold = 0;
    size_t members = 0;
    int32_t day = 0, secs = 0, speed = -1, last_speed = -1, tile = 0;
    size_t sites = 0, parties = 0;
    size_t towns = 0, priced_towns = 0;  // towns, and those whose goods have their percentages
};

started_t snapshot()
{
    started_t s;
    s.mode = game_mode;
    s.kind = scene_kind;
    s.world_scene = wld_scene_made() && current_scene() == &wld_scene();
    s.px = plyr_wld_pty().px;
    s.cell = plyr_wld_pty().cell();
    s.gold = plyr_pty().gold;
    s.members = plyr_pty().members.size();
    s.day = game_day;
    s.secs = game_secs;
    s.speed = time_speed;
    s.last_speed = last_time_speed;
    s.tile = wld_view().tile;
    s.sites = sites_all().size();
    s.parties = wld_ptys().size();
    for (const wsite_t* t : sites_twn()) {
        ++s.towns;
        if (std::all_of(t->price_pct.begin(), t->price_pct.end(), [](int32_t p) { return p >= 10 && p <= 1000; }))
            ++s.priced_towns;
    }
    return s;
}

TEST(AdvStart, QuickStartPutsThePartyOnTheFixedWorld)
{
    real_start_t start;
    started_t s;
    bool started = false;
    start.run([&](int frame) {
        if (frame == 2) {
            main_menu_adv_act(quick_fixed);
            started = true;
        } else if (frame == 4) {
            s = snapshot();
            app_request_quit();
        }
    });
    ASSERT_TRUE(started);
    EXPECT_EQ(s.mode, gm_adv);
    EXPECT_EQ(s.kind, 1);
    EXPECT_TRUE(s.world_scene) << "the world scene is current";
    EXPECT_EQ(s.px, (pt_t{116 * 32 + 16, 28 * 32 + 16})) << "the centre of cell 116, 28";
    EXPECT_EQ(s.cell, (pt_t{116, 28}));
    EXPECT_EQ(s.members, 3u) << "the first three builds of the first list";
    EXPECT_DOUBLE_EQ(s.gold, 1000.0);
    EXPECT_EQ(s.day, 1);
    EXPECT_EQ(s.secs, 8 * 3600) << "08:00";
    EXPECT_EQ(s.speed, 0);
    EXPECT_EQ(s.last_speed, 0);
    EXPECT_EQ(s.tile, 32);
    EXPECT_GT(s.sites, 0u) << "the fixed world's sites are read";
    EXPECT_GT(s.parties, 0u) << "the first world parties are spawned";
    EXPECT_GT(s.towns, 0u);
    EXPECT_EQ(s.priced_towns, s.towns) << "the goods prices are set up with the new game";
}

// A new adventure that ends at one of its steps: the set-up dialog, the house-rule dialog, or the
// character manager; nothing of the adventure's state changes, and the main menu stays.
struct stop_row_t {
    const char* name;
    int32_t cfg_result;  // how the set-up dialog closes
    int32_t hr_result;   // how the house-rule dialog closes (0: never reached)
    bool mgr;            // the character manager opens (and is cancelled)
};

class AdvStartStops : public ::testing::TestWithParam<stop_row_t> {};

TEST_P(AdvStartStops, ACancelledNewAdventureChangesNothing)
{
    const stop_row_t& row = GetParam();
    real_start_t start;
    started_t before, after;
    bool returned = false;
    bool cfg_seen = false, hr_seen = false, note_seen = false, mgr_seen = false;
    int asked_at = 0;
    start.run([&](int frame) {
        if (frame == 2) {
            game_day = 77;
            plyr_pty().gold = 55;
            before = snapshot();
            asked_at = frame;
            main_menu_adv_act(new_fixed);
            returned = true;
            after = snapshot();
            note_seen = note_shown() || !note_queue().empty();
            app_request_quit();
            return;
        }
        wnd_t* top = modal_top();
        if (top != nullptr && top == adv_cfg_dlg() && frame > asked_at + 2) {
            cfg_seen = true;
            end_modal(row.cfg_result);
        } else if (top != nullptr && hr_dlg() != nullptr && top == hr_dlg() && frame > asked_at + 2) {
            hr_seen = true;
            end_modal(row.hr_result);
        } else if (top != nullptr && top == pc_mgr_wnd()) {
            mgr_seen = true;
            end_modal(modal_cancel);
        } else if (top != nullptr && frame > 200) {
            end_modal(modal_cancel);
        }
    });
    ASSERT_TRUE(returned);
    EXPECT_TRUE(cfg_seen);
    EXPECT_EQ(hr_seen, row.hr_result != 0);
    EXPECT_FALSE(note_seen);
    EXPECT_EQ(mgr_seen, row.mgr);
    EXPECT_EQ(after.mode, gm_adv) << "the mode is the adventure's from the first step on";
    EXPECT_EQ(after.kind, 9) << "the main menu stays";
    EXPECT_EQ(after.day, 77);
    EXPECT_DOUBLE_EQ(after.gold, 55.0);
    EXPECT_EQ(after.sites, before.sites);
    EXPECT_EQ(after.parties, before.parties);
    EXPECT_EQ(after.px, before.px);
}

INSTANTIATE_TEST_SUITE_P(EachStep, AdvStartStops,
                         ::testing::Values(stop_row_t{"SetUpCancelled", modal_cancel, 0, false},
                                           stop_row_t{"HouseRulesCancelled", modal_ok, modal_cancel, false},
                                           stop_row_t{"ManagerCancelled", modal_ok, modal_ok, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AdvStart, SecondStartBuildsTheStoryTablesOnce)
{
    real_start_t start;
    int first_starts = 0;
    started_t second;
    adv_start_hooks().story_first_start = [&] { ++first_starts; };
    first_start_pending = true;
    start.run([&](int frame) {
        if (frame == 2 || frame == 4) {
            main_menu_adv_act(quick_fixed);
        } else if (frame == 3) {
            // The party wanders off and time moves; the second start puts both back.
            plyr_wld_pty().px = {10, 10};
            game_day = 9;
            time_speed = 4;
            last_time_speed = 4;
        } else if (frame == 6) {
            second = snapshot();
            app_request_quit();
        }
    });
    EXPECT_EQ(first_starts, 1);
    EXPECT_EQ(second.px, (pt_t{116 * 32 + 16, 28 * 32 + 16}));
    EXPECT_EQ(second.day, 1);
    EXPECT_EQ(second.speed, 0);
    EXPECT_EQ(second.last_speed, 0);
}

// The generated world's new game: its making ends with the text "the world is ready" held for two
// waits (a frame or two each while Ctrl is held), and only then are the first quests made and the
// screen hidden.
TEST(AdvStart, TheGeneratedWorldSaysItIsReadyBeforeItsFirstQuests)
{
    real_start_t start;
    struct shown_t {
        bool ready, making;
        size_t quests;
        uint32_t tick;
    };
    std::vector<shown_t> shown;
    size_t quests_after = 0;
    bool notice_after = true;
    int kind_after = -1;
    app_hooks().render = [&] {
        if (ui_render_phase != 4 || notice().text.empty())
            return;
        const std::string t = utf8_from_wcs(notice().text.view());
        shown.push_back({t.find("The world is ready.") != std::string::npos,
                         t.find("This takes a moment.") != std::string::npos, gen_quest_st().map.size(), tick_count()});
    };
    start.input.set_key(SDLK_LCTRL, true);
    start.run([&](int frame) {
        if (frame == 2) {
            main_menu_adv_act(quick_gen);
            quests_after = gen_quest_st().map.size();
            notice_after = !notice().text.empty();
            kind_after = world_kind;
            app_request_quit();
        }
    });
    start.input.set_key(SDLK_LCTRL, false);
    EXPECT_EQ(kind_after, wk_generated);
    std::vector<const shown_t*> ready_frames;
    for (const shown_t& f : shown)
        if (f.ready)
            ready_frames.push_back(&f);
    ASSERT_GE(ready_frames.size(), 2u) << "the ready text is drawn at each of its two waits";
    EXPECT_LE(ready_frames.back()->tick - ready_frames.front()->tick, 100u) << "Ctrl cuts each wait to 1 ms";
    for (const shown_t* f : ready_frames)
        EXPECT_EQ(f->quests, 0u) << "no quest is made while the world is still being readied";
    const auto first_ready = std::find_if(shown.begin(), shown.end(), [](const shown_t& f) { return f.ready; });
    EXPECT_TRUE(std::any_of(shown.begin(), first_ready, [](const shown_t& f) { return f.making; }))
        << "the world's making is told before it is ready";
    EXPECT_TRUE(shown.back().ready) << "the ready text is the last the making shows";
    EXPECT_GT(quests_after, 0u) << "the first quests follow";
    EXPECT_FALSE(notice_after) << "and the screen is hidden";
}

// Game over: the party falls on the world map; at difficulty 4 the game's folder is gone before
// the box shows, at other difficulties it stays; then the main menu.
struct over_row_t {
    const char* name;
    int32_t diff;
    bool folder_kept;
};

class AdvGameOver : public ::testing::TestWithParam<over_row_t> {};

TEST_P(AdvGameOver, FallenPartyEndsTheGame)
{
    const over_row_t& row = GetParam();
    real_start_t start;
    std::filesystem::path dir;
    bool box_seen = false, dir_at_box = false;
    Str box_text;
    int kind_after = -1, mode_after = -1;
    int fell_at = 0, box_h = 0;
    start.run([&](int frame) {
        if (frame == 2) {
            main_menu_adv_act(quick_fixed);
            adv_cfg.game_diff = row.diff;
            dir = std::filesystem::path(utf8_from_wcs(save_game_dir(cur_game_id).view()));
            std::filesystem::create_directories(dir / "auto_save");
        } else if (frame == 3) {
            for (unit_t* u : plyr_pty().members)
                u->hp = -20;
            fell_at = frame;
            // The test's frame function stands in for the standard layout hook: its time step runs here.
            app_services().adv_time_step();
        } else if (modal_top() != nullptr && fell_at != 0 && !box_seen) {
            box_seen = true;
            dir_at_box = std::filesystem::exists(dir);
            if (auto* d = dynamic_cast<dlg2_t*>(modal_top()))
                box_h = d->h - d->client->pad.t - d->client->pad.b - d->chrome_h();
            end_modal(modal_ok);
        } else if (box_seen && kind_after < 0) {
            kind_after = scene_kind;
            mode_after = game_mode;
            app_request_quit();
        }
    });
    ASSERT_TRUE(box_seen) << "the game-over box showed";
    EXPECT_EQ(dir_at_box, row.folder_kept);
    EXPECT_EQ(box_h, 512) << "the box is 512 high";
    EXPECT_EQ(std::filesystem::exists(dir), row.folder_kept);
    EXPECT_EQ(kind_after, 9) << "the main menu follows the box";
    EXPECT_EQ(mode_after, gm_main_menu);
}

INSTANTIATE_TEST_SUITE_P(Difficulties, AdvGameOver,
                         ::testing::Values(over_row_t{"Relentless", 4, false}, over_row_t{"Classic", 2, true},
                                           over_row_t{"Hardened", 3, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AdvStart, GameOverTextIsTheMarkUpWithBothTexts)
{
    real_start_t start;
    Str text;
    start.run([&](int frame) {
        if (frame == 1) {
            text = adv_game_over_text();
            app_request_quit();
        }
    });
    EXPECT_EQ(u8(text), "<m><ico128=misc/game_over uh>\n\n<h3 c=ty hr=c>Game over</h3>Your party has fallen. Its tale "
                        "ends here; the main menu awaits a new one.</m>");
}

}  // namespace adv_start_test
