// The program's life: the 43 start-up steps, the start-up choice, the shutdown
// order and the exit codes of SDL_main.
#include <array>
#include <utility>

#include "app/game_mode.h"
#include "app/startup.h"
#include "base/ini.h"
#include "frame_fixture.h"

namespace {

using strings = std::vector<std::string>;

// The steps in the order the start-up runs them.
const strings step_names = {
    "cfg_load_main",      "read_save_cfg",       "platform_init",     "init_rnd_grid",    "load_volumes",
    "music_play_theme",   "lua_open_all",        "load_wld_sites_text", "load_rule_tables", "init_xp_tables",
    "load_house_rules",   "load_alns_langs",     "load_u_tps",        "load_u_sub_tps_text", "load_conds",
    "pwrs_init",          "load_skls",           "load_itms",         "build_base_recipes", "load_race_eds",
    "load_races",         "load_nwpns_drg_ancs", "load_elm_tps",      "load_clss",        "load_u_blds",
    "load_faces",         "mons_init",           "bank_defaults",     "load_act_grps",    "set_tip_provider",
    "load_arn_tables",    "load_site_types",     "load_misc_encs",    "load_loc_map_tpls", "load_wld_terrains",
    "load_portraits",     "load_fol_consts",     "load_business_types", "load_adv_evts",  "load_qsts",
    "load_guild_features", "complete_pwrs",      "add_link_handler"};

// Startup test: every table is replaced by recorders and put back afterwards.
class StartupTest : public FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        // The copies are taken before record_table overwrites the functions; TearDown needs them
        // to undo the recorders.
        saved_startup = startup_table();
        saved_shutdown = shutdown_table();
        saved_cleanup = cleanup_table();
        saved_choice = startup_choice();
        record_table(startup_table());
        record_table(shutdown_table());
        record_table(cleanup_table());
        // Starts with no choice functions bound, so a test reaches no real menu, arena or save
        // lookup unless it binds its own.
        startup_choice() = {};
    }
    void TearDown() override
    {
        // The recorders hold a pointer to this fixture, so they have to leave the global tables
        // before it is destroyed. The base class is torn down last, the reverse of SetUp.
        startup_table() = saved_startup;
        shutdown_table() = saved_shutdown;
        cleanup_table() = saved_cleanup;
        startup_choice() = saved_choice;
        FrameTest::TearDown();
    }
    template <size_t N>
    void record_table(std::array<named_step_t, N>& table)
    {
        // By reference, so that the table itself changes. Only fn is replaced; the names and their
        // order stay, which is what lets a run's calls be compared with step_names.
        for (named_step_t& s : table) {
            // Each recorder carries its own copy of the name, since it is called long after this
            // loop has ended.
            std::string name = s.name;
            s.fn = [this, name] {
                calls.push_back(name);
                // Reports success, so that a run goes through to the end unless a test binds a
                // failing step.
                return true;
            };
        }
    }
    // Calls recorded from position first on.
    strings calls_from(size_t first) const { return strings(calls.begin() + long(first), calls.end()); }

    strings calls;  // recorded calls in order
    std::array<named_step_t, startup_step_count> saved_startup;
    std::array<named_step_t, static_cast<int>(shutdown_step::count)> saved_shutdown;
    std::array<named_step_t, static_cast<int>(cleanup_step::count)> saved_cleanup;
    startup_choice_t saved_choice;
};

TEST_F(StartupTest, TableHoldsTheStepsInOrderWithTheFramesOwnBound)
{
    strings names;
    // Reads the copy made in SetUp, because the functions checked below have been replaced by
    // recorders in the live table.
    for (const named_step_t& s : saved_startup)
        names.push_back(s.name);
    EXPECT_EQ(names, step_names);
    EXPECT_TRUE(saved_startup[size_t(startup_step::platform_init)].fn);
    EXPECT_TRUE(saved_startup[size_t(startup_step::music_play_theme)].fn);
    EXPECT_TRUE(saved_startup[size_t(startup_step::lua_open_all)].fn);
}

TEST_F(StartupTest, InitRunsEveryStepOnceInOrder)
{
    EXPECT_TRUE(app_init());
    EXPECT_EQ(calls, step_names);
}

TEST_F(StartupTest, FailedPlatformStopsAtStepThreeAndMainReturnsOne)
{
    // Binding replaces the recorder of this step, so the new function has to record the name
    // itself.
    startup_bind(startup_step::platform_init, [this] {
        calls.push_back("platform_init");
        return false;
    });
    // A later step that fails is ignored.
    startup_bind(startup_step::load_qsts, [this] {
        calls.push_back("load_qsts");
        return false;
    });
    EXPECT_EQ(SDL_main(0, nullptr), 1);
    // The list ends with the failed step: no later loader ran, and neither did any shutdown or
    // clean-up step.
    EXPECT_EQ(calls, (strings{"cfg_load_main", "read_save_cfg", "platform_init"}));
}

TEST_F(StartupTest, MainRunsStartChoiceLoopShutdownAndCleanUps)
{
    startup_choice().show_main_menu = [this] {
        calls.push_back("show_main_menu");
        ui_quit = true;  // the loop then ends after one frame
    };
    EXPECT_EQ(SDL_main(0, nullptr), 0);
    // The expected list is the full start-up, then the menu, then the shutdown and clean-up steps.
    // The order matters there: windows and scenes go before fonts and cursors, drawing closes
    // before SDL quits, and the settings are stored last.
    strings want = step_names;
    for (const char* s : {"show_main_menu", "scene_shutdown_cmd", "scene_leave", "ui_destroy_all", "delete_scenes",
                          "fonts_free", "free_cursors", "draw_shutdown", "sdl_quit", "free_pwrs", "end_game_cleanup",
                          "npc_reg_clear", "cfg_store_main"})
        want.push_back(s);
    EXPECT_EQ(calls, want);
}

TEST_F(StartupTest, FailedDataCheckShutsDownAndReturnsTwoWithoutStarting)
{
    // The data check is not among the tables the fixture saves, so the test keeps it and puts it
    // back itself, before the first expectation.
    auto saved_check = startup_check();
    startup_check() = [this] {
        calls.push_back("check");
        return false;
    };
    // Bound only to be noticed: if the menu were shown after a failed check, its name would turn
    // up in calls.
    startup_choice().show_main_menu = [this] { calls.push_back("show_main_menu"); };
    int code = SDL_main(0, nullptr);
    startup_check() = saved_check;
    EXPECT_EQ(code, startup_check_failed);
    // Unlike a failed platform step, a failed check comes after everything was set up, so the
    // whole shutdown and clean-up still has to run.
    strings want = step_names;
    for (const char* s : {"check", "scene_shutdown_cmd", "scene_leave", "ui_destroy_all", "delete_scenes", "fonts_free",
                          "free_cursors", "draw_shutdown", "sdl_quit", "free_pwrs", "end_game_cleanup", "npc_reg_clear",
                          "cfg_store_main"})
        want.push_back(s);
    EXPECT_EQ(calls, want);
}

TEST_F(StartupTest, FailedScriptsSkipTheLoadersAndTheCheckEndsTheStart)
{
    // lua_open_all is step 7 of 43, so its failure has to hold back the 36 steps after it, while
    // the data check still runs and decides the exit code.
    startup_bind(startup_step::lua_open_all, [this] {
        calls.push_back("lua_open_all");
        return false;
    });
    auto saved_check = startup_check();
    startup_check() = [this] {
        calls.push_back("check");
        return false;
    };
    int code = SDL_main(0, nullptr);
    startup_check() = saved_check;
    EXPECT_EQ(code, startup_check_failed);
    // Stops the test here if the list is shorter, as begin() + 8 would then lie past its end.
    ASSERT_GE(calls.size(), 8u);
    // Only the first eight calls are compared: the seven steps that ran and then the check, with
    // no loader between them.
    EXPECT_EQ(strings(calls.begin(), calls.begin() + 8),
              (strings{"cfg_load_main", "read_save_cfg", "platform_init", "init_rnd_grid", "load_volumes",
                       "music_play_theme", "lua_open_all", "check"}));
}

TEST_F(StartupTest, ShutdownTellsTheSceneThenDestroysWindowsAndScenes)
{
    // Brings back the real shutdown functions in place of the recorders, since this test looks at
    // their effect on the scene and the windows.
    shutdown_table() = saved_shutdown;
    // Leave SDL and the drawing layer to the fixture.
    shutdown_table()[size_t(shutdown_step::sdl_quit)].fn = {};
    shutdown_table()[size_t(shutdown_step::draw_shutdown)].fn = {};
    add_scene("menu");
    // Drops what adding the scene logged, so that only the shutdown's own entries are compared.
    tree.log.clear();
    shutdown_app();
    // The scene gets its command while it is still current, then leaves, and only then are the
    // windows destroyed.
    EXPECT_EQ(tree.log, (strings{"scene_cmd menu A007", "scene_leave menu", "destroy_all"}));
    EXPECT_FALSE(has_scene());
}

// Start-up choice: settings and saves, and what the start-up does with them.
struct choice_case {
    const char* what;
    int arena, adventure, adv2;  // the three "Main" keys
    bool adv_save, adv2_save;    // which last saves exist
    // The expected calls in order, each written as text with its arguments.
    strings calls;
};

TEST_F(StartupTest, StartUpChoice)
{
    // The arena setting comes first, then the fixed world, then the generated one, and an
    // adventure starts only if its save exists. With settings 0, 1, 1 and only the second save
    // there, the fixed save is asked for and missing, the generated one is found, and the start
    // runs in mode 1. The menu is shown first in every row.
    const choice_case rows[] = {
        {"nothing set stays on the main menu", 0, 0, 0, true, true, {"menu"}},
        {"arena wins and no save is looked at", 1, 1, 1, true, true, {"menu", "arena"}},
        {"fixed-world adventure", 0, 1, 0, true, false,
         {"menu", "adv_exists -1000000000", "start -1000000000 0 0 mode 0"}},
        {"missing fixed save falls through to the generated world", 0, 1, 1, false, true,
         {"menu", "adv_exists -1000000000", "adv2_exists -1000000000",
          "start -1000000000 0 0 mode 1"}},
        {"missing saves leave the main menu", 0, 1, 1, false, false,
         {"menu", "adv_exists -1000000000", "adv2_exists -1000000000"}},
        {"generated world only", 0, 0, 1, true, true,
         {"menu", "adv2_exists -1000000000", "start -1000000000 0 0 mode 1"}},
    };
    // The choice changes this global, so its value is kept for after the last row.
    const int kept_adv2 = world_kind;
    for (const choice_case& r : rows) {
        SCOPED_TRACE(r.what);
        CQvConfig& cfg = get_config();
        // All three keys are written for each row, because the settings carry over from the row
        // before.
        cfg.set_int(u"startup_arena", r.arena, u"Main");
        cfg.set_int(u"startup_adventure", r.adventure, u"Main");
        cfg.set_int(u"startup_adv2", r.adv2, u"Main");
        strings got;
        // Back to the fixed world before each row, so that mode 1 can only come from this row's
        // choice.
        world_kind = wk_fixed;
        startup_choice_t& c = startup_choice();
        // These functions refer to got and r, which live for one pass of the loop, so all of them
        // are bound anew in each pass.
        c.show_main_menu = [&] { got.push_back("menu"); };
        c.show_arena = [&] { got.push_back("arena"); };
        c.adv_save_exists = [&](int g) {
            got.push_back("adv_exists " + std::to_string(g));
            return r.adv_save;
        };
        c.adv2_save_exists = [&](int g) {
            got.push_back("adv2_exists " + std::to_string(g));
            return r.adv2_save;
        };
        c.start_adventure = [&](int g, int slot, int flags) {
            // The world kind is read at the moment of the call: it has to be switched before the
            // adventure starts, not after.
            got.push_back("start " + std::to_string(g) + " " + std::to_string(slot) + " " + std::to_string(flags) +
                          " mode " + std::to_string(world_kind == wk_generated));
        };
        app_start_choice();
        EXPECT_EQ(got, r.calls);
    }
    world_kind = world_kind_t(kept_adv2);
}

}  // namespace
