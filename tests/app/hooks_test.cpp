// The standard application hooks: which of the game's services run, by game mode, world kind,
// scene kind and render phase.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/game_mode.h"
#include "app/hooks.h"
#include "app/overlays.h"
#include "app/run_loop.h"
#include "app/scene.h"
#include "app/screen.h"
#include "base/game_cmd.h"

namespace {

using V = std::vector<std::string>;

// Every service records its name; the mode and world kind come from the fixture.
class HooksTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Emptied so that the calls below run the standard hooks; an installed replacement would
        // run in their place, as the last test shows for the tick.
        app_hooks() = {};
        app_services_t& s = app_services();
        s = {};
        mode = gm_main_menu;
        adv2 = wk_fixed;
        // Makes a callback that appends the given name to calls. It keeps only the pointer, which
        // is enough because the names passed are string literals and live as long as the program.
        auto rec = [this](const char* n) { return [this, n] { calls.push_back(n); }; };
        s.draw_pty_progress = rec("pty_progress");
        // The argument is recorded along with the name, so a test also sees which value the hook
        // handed over. The command recorders below do the same with the code, in decimal.
        s.draw_qst_markers = [this](int m) { calls.push_back("qst_markers " + std::to_string(m)); };
        s.draw_top_bars = rec("top_bars");
        s.gen_quest_on_game_cmd = [this](const game_cmd_t& c) { calls.push_back("aqst " + std::to_string(c.code)); };
        s.guild_on_game_cmd = [this](const game_cmd_t& c) { calls.push_back("guild " + std::to_string(c.code)); };
        s.fqst_on_game_cmd = [this](const game_cmd_t& c) { calls.push_back("fqst " + std::to_string(c.code)); };
        s.adv_panel_on_msg = [this](const ui_msg_t&, wnd_t*) { calls.push_back("adv_panel"); };
        s.hide_popup_on_input = [this](const ui_msg_t&) { calls.push_back("hide_popup"); };
        s.btl_info_overlay = rec("btl_info");
        s.set_rebuild_flags = rec("flags");
        s.mini_map_refresh = rec("mini_map");
        s.loc_overview_refresh = rec("loc_overview");
        s.trk_qsts_refresh = rec("trk_qsts");
        s.vis_light_refresh = rec("vis_light");
        s.bk_npcs_bar_refresh = rec("bk_npcs_bar");
        s.bus_bar_refresh = rec("bus_bar");
        s.qst_bar_refresh = rec("qst_bar");
        s.adv_time_step = rec("adv_time");
        s.guild_month = rec("guild_month");
        s.gen_quest_month = rec("aqst_month");
        s.gen_quest_tick = rec("aqst_tick");
        s.fqst_tick = rec("fqst_tick");
        s.tgr_tick = rec("tgr_tick");
        s.tut_tick = rec("tut_tick");
    }
    // The recorders hold a pointer to this fixture, so they have to be gone before it is
    // destroyed. The mode, world kind, scene kind and render phase are globals that would
    // otherwise carry over into later tests.
    void TearDown() override
    {
        app_services() = {};
        game_mode = kept_mode_;
        world_kind = world_kind_t(kept_adv2_);
        scene_kind = 0;
        ui_render_phase = 0;
        overlays_reset();  // a full-screen text set here would black out a later test's frames
    }
    // Returns the calls made since the last take() and leaves the list empty, so several steps in
    // one test can each be compared on their own.
    V take() { return std::exchange(calls, {}); }

    // Filled when the fixture is constructed, which is before SetUp overwrites the globals, so
    // TearDown can put the earlier values back.
    game_mode_t kept_mode_ = game_mode;  // the mode and world kind before the test
    int kept_adv2_ = world_kind;
    // A reference, not a copy: assigning to mode in a test changes the global that the hooks read.
    // The same holds for adv2.
    game_mode_t& mode = game_mode;  // game mode the services see
    world_kind_t& adv2 = world_kind;  // world kind the services report
    V calls;       // services called, in order
};

// In phase 2 the bars are expected for scene kinds 1 to 4 and 8, and not for 0, 5, 7 and 9. Kind 1
// in phase 1 and kind 4 in phase 3 show that a fitting kind alone is not enough.
TEST_F(HooksTest, RenderDrawsTopBarsOnlyInPhaseTwoOverMapAndArenaScenes)
{
    struct case_t {
        int32_t kind, phase;
        bool bars;
    } const cases[] = {
        {1, 2, true}, {2, 2, true}, {3, 2, true}, {4, 2, true}, {8, 2, true},
        {5, 2, false}, {7, 2, false}, {9, 2, false}, {0, 2, false}, {1, 1, false}, {4, 3, false},
    };
    for (const case_t& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " phase " << c.phase);
        scene_kind = c.kind;
        ui_render_phase = c.phase;
        app_render_hook();
        // These two are expected for every kind and phase in the table. The top bars, when drawn,
        // come after them.
        V want{"pty_progress", "qst_markers 0"};
        if (c.bars)
            want.push_back("top_bars");
        EXPECT_EQ(take(), want);
    }
}

// In mode 2 the world kind picks the receivers: kind 0 gives the record to fqst, kind 1 to aqst
// and then guild. Modes 0 and 1 call none of them, and there even 0xB014 leaves the full-screen
// text alone.
TEST_F(HooksTest, CommandsReachTheQuestServicesOnlyInTheAdventure)
{
    struct case_t {
        int mode, adv2;
        int32_t code;
        // The codes appear here in decimal: 0xB010 is 45072, 0xB00B is 45067 and 0xB014 is 45076.
        V want;
        bool full_text;  // the record's text became the full-screen text
    } const cases[] = {
        {0, 0, 0xB014, {}, false},
        {1, 1, 0xB010, {}, false},
        {2, 1, 0xB010, {"aqst 45072", "guild 45072"}, false},
        {2, 0, 0xB00B, {"fqst 45067"}, false},
        {2, 0, 0xB014, {"fqst 45076"}, true},
        {2, 1, 0xB014, {"aqst 45076", "guild 45076"}, true},
        {2, 0, 0x1234, {"fqst 4660"}, false},  // an unknown code goes on like any other
    };
    int n = 0;
    for (const case_t& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " adv2 " << c.adv2 << " code " << c.code);
        mode = game_mode_t(c.mode);
        adv2 = world_kind_t(c.adv2);
        game_cmd_t cmd;
        cmd.code = c.code;
        Str text;
        // The full-screen text stays set from one case to the next, so a repeated text would match
        // by accident. The sixth case leaves "Text 6" behind; the seventh posts "Text 7", and the
        // comparison is rightly false.
        text.set_fmt(u"Text %d", ++n);  // a fresh text per case
        cmd.s2 = text;
        EXPECT_EQ(app_cmd_hook(cmd), 0);
        EXPECT_EQ(take(), c.want);
        EXPECT_EQ(full_screen_text() == text, c.full_text);
    }
}

// Both services need mode 2. The panel also needs a fitting scene kind (1 and 5 here), while the
// popup is hidden over kinds 7 and 0 too. The panel gets the message first.
TEST_F(HooksTest, MessagesReachTheAdventurePanelOnlyOverAdventureScenes)
{
    struct case_t {
        int mode;
        int32_t kind;
        V want;
    } const cases[] = {
        {0, 9, {}}, {1, 8, {}}, {2, 1, {"adv_panel", "hide_popup"}}, {2, 5, {"adv_panel", "hide_popup"}},
        {2, 7, {"hide_popup"}}, {2, 0, {"hide_popup"}},
    };
    for (const case_t& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " kind " << c.kind);
        mode = game_mode_t(c.mode);
        scene_kind = c.kind;
        app_msg_hook({UI_LBTN_UP, 1, 2}, nullptr);
        EXPECT_EQ(take(), c.want);
    }
}

TEST_F(HooksTest, SceneSwitchFlagsAndRefreshesThePanels)
{
    // The rebuild flags are set before the panels refresh, and the comparison is on the exact
    // order.
    const V refresh{"flags", "mini_map", "loc_overview", "trk_qsts", "vis_light"};
    app_scene_hook(nullptr, nullptr);
    EXPECT_EQ(take(), refresh);
    mode = gm_adv;
    app_scene_hook(nullptr, nullptr);
    // In the adventure the battle overlay service runs ahead of the common refresh; the rest of
    // the sequence is unchanged.
    V adv{"btl_info"};
    adv.insert(adv.end(), refresh.begin(), refresh.end());
    EXPECT_EQ(take(), adv);
}

TEST_F(HooksTest, LayoutPlacesThePanelColumnAndStepsTimeInTheAdventure)
{
    // The screen size is a global that TearDown does not restore, so the test puts it back itself.
    // The checks are EXPECT, which carry on after a failure, so the last line is still reached.
    const sz_t saved = scr_size;
    scr_size = {1350, 848};
    app_layout_hook();
    EXPECT_EQ(take(), (V{"bk_npcs_bar", "bus_bar", "qst_bar"}));
    EXPECT_EQ(pnl_col_x, 104);
    // That is 776 for a screen 848 high.
    EXPECT_EQ(pnl_bottom, 848 - 64 - 8);
    mode = gm_adv;
    app_layout_hook();
    // The same three bars come first; the adventure adds the three panels and, last, the time
    // step.
    EXPECT_EQ(take(), (V{"bk_npcs_bar", "bus_bar", "qst_bar", "mini_map", "loc_overview", "trk_qsts", "adv_time"}));
    scr_size = saved;
}

// The clock hook drives the monthly services, which run only for mode 2 with world kind 1. The
// tick hook picks its quest services by world kind as well, but tut_tick runs in every row, after
// the others.
TEST_F(HooksTest, MonthlyAndTickServicesFollowTheWorldKind)
{
    struct case_t {
        int mode, adv2;
        V month, tick;
    } const cases[] = {
        {0, 0, {}, {"tut_tick"}},
        {1, 0, {}, {"tut_tick"}},
        {2, 0, {}, {"fqst_tick", "tgr_tick", "tut_tick"}},
        {2, 1, {"guild_month", "aqst_month"}, {"aqst_tick", "tut_tick"}},
    };
    for (const case_t& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " adv2 " << c.adv2);
        mode = game_mode_t(c.mode);
        adv2 = world_kind_t(c.adv2);
        app_clock_hook();
        EXPECT_EQ(take(), c.month);
        app_tick_hook();
        EXPECT_EQ(take(), c.tick);
    }
}

TEST_F(HooksTest, UnsetServicesAndAnInstalledReplacementTakeOver)
{
    app_services() = {};
    // The adventure is the mode in which the tests above see the most services called, so it puts
    // the most unset ones to the test.
    mode = gm_adv;
    game_cmd_t cmd;
    cmd.code = 0xB014;
    // Nothing installed: every hook runs without effect.
    app_render_hook();
    app_cmd_hook(cmd);
    app_msg_hook({UI_KEY_UP}, nullptr);
    app_scene_hook(nullptr, nullptr);
    app_layout_hook();
    app_clock_hook();
    app_tick_hook();
    EXPECT_TRUE(take().empty());
    int ticks = 0;
    app_hooks().tick = [&] { ++ticks; };
    app_tick_hook();
    EXPECT_EQ(ticks, 1);
    // The replacement refers to the local counter and TearDown does not touch app_hooks(), so it
    // must be removed before the test returns.
    app_hooks() = {};
}

}  // namespace
