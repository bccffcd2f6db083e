// The real start-up, run in-process on a copy of the bundled program folder: the start-up's own
// bind functions, the frame's start-up table and run loop, headless, with a hand-driven clock and
// input. Every hook and table it fills is put back afterwards.
#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <string>

#include "app/clock.h"
#include "app/input.h"
#include "app/run_loop.h"
#include "app/startup.h"
#include "base/ini.h"
#include "base/lang.h"
#include "base/lua_sc.h"
#include "game_startup.h"
#include "items/itm.h"
#include "menus/save_state_guard.h"
#include "menus/settings_guard.h"
#include "support/hook_census_gen.h"
#include "support/temp_program_dir.h"
#include "support/test_env.h"

// Real start-up: the program folder copy and the state guards of one run.
class real_startup_t {
public:
    real_startup_t()
    {
        test_env::use_headless_sdl();
        const std::filesystem::path src = test_env::bundled_program_dir();
        for (const std::filesystem::directory_entry& e : std::filesystem::directory_iterator(src)) {
            const std::string name = e.path().filename().string();
            if (name != "config.ini" && name != "saves" && name != "ombrath")
                std::filesystem::copy(e.path(), prog.path() / name, std::filesystem::copy_options::recursive);
        }
        prog.write("config.ini", "[Main]\r\nfull_screen=0\r\nwindowed_size=1350x848\r\nmusic=0\r\nsound=0\r\n");
    }
    ~real_startup_t()
    {
        startup_table() = startup_;
        shutdown_table() = shutdown_;
        cleanup_table() = cleanup_;
    }

    // Runs the program: the start-up binds, then the run loop; each_frame is called once per frame
    // after the window update (the first call sees the main menu). Returns the exit code.
    int run(const std::function<void(int frame)>& each_frame)
    {
        manual_clock_t clock;
        set_frame_clock(&clock);
        set_input_source(&input);
        bind_toolkit();
        bind_game_startup();
        int frames = 0;
        app_hooks().layout = [&] {
            each_frame(++frames);
            // A frame function that never ends the run must not hang the test.
            if (frames == 300)
                app_request_quit();
        };
        const int code = SDL_main(0, nullptr);
        set_input_source(nullptr);
        set_frame_clock(nullptr);
        script_context().close();
        run_loop_reset();
        lang_reset();
        itm_db_clear();
        return code;
    }

    temp_program_dir_t prog;   // the program folder copy
    scripted_input_t input;    // the pointer and keys the frames read

private:
    hook_state_guard_t hooks_;
    settings_guard_t settings_;
    save_state_guard_t saves_;
    std::array<named_step_t, startup_step_count> startup_ = startup_table();
    std::array<named_step_t, static_cast<int>(shutdown_step::count)> shutdown_ = shutdown_table();
    std::array<named_step_t, static_cast<int>(cleanup_step::count)> cleanup_ = cleanup_table();
};
