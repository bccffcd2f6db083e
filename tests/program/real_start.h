// The real start-up run in-process on a copy of the bundled program folder: the guard that puts
// back every table and hook the bindings fill, the copy itself, and the run with the test clock
// and mouse.
#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/clock.h"
#include "app/hooks.h"
#include "app/input.h"
#include "app/mtxt_text.h"
#include "app/run_loop.h"
#include "app/startup.h"
#include "base/lang.h"
#include "base/lua_sc.h"
#include "game_startup.h"
#include "gui/tooltip.h"
#include "items/itm.h"
#include "menus/adv_start.h"
#include "menus/main_menu.h"
#include "menus/save_state_guard.h"
#include "menus/settings_guard.h"
#include "rules/vocab.h"
#include "support/hook_census_gen.h"
#include "support/temp_program_dir.h"
#include "support/test_env.h"

// Start-up state guard: every table and hook set that the bindings fill, put back afterwards.
class startup_state_guard_t {
public:
    ~startup_state_guard_t()
    {
        startup_table() = startup_;
        shutdown_table() = shutdown_;
        cleanup_table() = cleanup_;
        startup_choice() = choice_;
        startup_check() = check_;
        main_menu_hooks() = menu_;
        mtxt_hooks() = mtxt_;
        app_hooks() = app_;
        tip_set_pre_show(tip_hook_);
    }

private:
    std::array<named_step_t, startup_step_count> startup_ = startup_table();
    std::array<named_step_t, static_cast<int>(shutdown_step::count)> shutdown_ = shutdown_table();
    std::array<named_step_t, static_cast<int>(cleanup_step::count)> cleanup_ = cleanup_table();
    startup_choice_t choice_ = startup_choice();
    std::function<bool()> check_ = startup_check();
    main_menu_hooks_t menu_ = main_menu_hooks();
    mtxt_hooks_t mtxt_ = mtxt_hooks();
    app_hooks_t app_ = app_hooks();
    tip_pre_show_fn tip_hook_ = current_tip_hook();

    // The tooltip hook in place, left as it is.
    static tip_pre_show_fn current_tip_hook()
    {
        const tip_pre_show_fn fn = tip_set_pre_show(nullptr);
        tip_set_pre_show(fn);
        return fn;
    }
};

// UTF-16LE bytes of an ASCII text: a line as "config.ini" holds it.
inline std::string utf16le_of(const std::string& s)
{
    std::string out;
    for (char c : s) {
        out.push_back(c);
        out.push_back('\0');
    }
    return out;
}

// Copies the bundled program folder into another, without the settings, saves and executable.
inline void copy_bundled_program(const std::filesystem::path& to)
{
    namespace fs = std::filesystem;
    for (const fs::directory_entry& e : fs::directory_iterator(test_env::bundled_program_dir())) {
        const std::string name = e.path().filename().string();
        if (name != "config.ini" && name != "saves" && name != "ombrath")
            fs::copy(e.path(), to / name, fs::copy_options::recursive);
    }
}

// Real start: a copy of the bundled program folder with its settings file, every state the start
// changes kept to be put back, the test clock and mouse in place and the bindings made as the
// program's main makes them. The test sets its frame hook, then runs.
class real_start_t {
public:
    // Default config: windowed at 1:1 pixels, silent.
    static constexpr const char* default_config =
        "[Main]\r\nfull_screen=0\r\nwindowed_size=1350x848\r\nmusic=0\r\nsound=0\r\n";

    // Real start: the program folder copied and "config.ini" written with the given text.
    explicit real_start_t(const std::string& config = default_config)
    {
        test_env::use_headless_sdl();
        copy_bundled_program(prog.path());
        prog.write("config.ini", config);
        set_frame_clock(&clock_);
        set_input_source(&input);
        bind_toolkit();
        bind_game_startup();
    }
    real_start_t(const real_start_t&) = delete;
    real_start_t& operator=(const real_start_t&) = delete;

    // Run: the start-up and the run loop to their end; the exit code. The clock, the mouse, the
    // scripts, the run loop, the language and the tooltip are put back afterwards.
    int run()
    {
        // The rule vocabularies are read in the language of their first use: a start reads them anew.
        vocab_tables_reset();
        const int code = SDL_main(0, nullptr);
        tip_state_reset();
        set_input_source(nullptr);
        set_frame_clock(nullptr);
        script_context().close();
        // The story's tables lived in the closed scripts: the next run's first game loads them.
        first_start_pending = true;
        run_loop_reset();
        lang_reset();
        vocab_tables_reset();
        itm_db_clear();
        return code;
    }

    // Run: as above, with each_frame called once a frame after the window update (the first call
    // sees the main menu); a run that never ends by itself is quit at frame 300.
    int run(const std::function<void(int frame)>& each_frame)
    {
        int frames = 0;
        app_hooks().layout = [&] {
            each_frame(++frames);
            if (frames == 300)
                app_request_quit();
        };
        return run();
    }

    // Run steps: from the second frame on, each frame runs the next step. A frame drawn inside a
    // step (the world's making, a notice, a box's own run) starts no other: first, when given,
    // sees every frame before that, told the number (from 1) of the step that runs, or 0, and may
    // answer it (a box), true ending the frame there. The run quits after the last step, after a
    // step that asked to quit or after a fatal failure.
    int run_steps(const std::vector<std::function<void()>>& steps,
                  const std::function<bool(size_t running)>& first = nullptr)
    {
        size_t next = 0, running = 0;
        return run([&](int frame) {
            if (first && first(running))
                return;
            if (running != 0 || frame < 2 || next >= steps.size() || app_quit_requested())
                return;
            running = ++next;
            steps[next - 1]();
            if (next == steps.size() || ::testing::Test::HasFatalFailure())
                app_request_quit();
            running = 0;
        });
    }

    temp_program_dir_t prog;  // the program folder of the run
    scripted_input_t input;   // the mouse the frames read

private:
    hook_state_guard_t hooks_;      // every hook the census knows
    startup_state_guard_t tables_;  // start-up tables and hooks
    settings_guard_t settings_;     // settings variables
    save_state_guard_t saves_;      // save slots in use
    manual_clock_t clock_;          // frame clock
};
