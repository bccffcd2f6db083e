// The real start-up run in-process on a copy of the bundled program folder: the guard that puts
// back every table and hook the bindings fill, and the copy itself.
#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <string>

#include "app/hooks.h"
#include "app/mtxt_text.h"
#include "app/startup.h"
#include "gui/tooltip.h"
#include "menus/main_menu.h"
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
