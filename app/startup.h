// The program's life: the 43 start-up steps, the start-up choice, the main run
// loop and the shutdown. Game-side steps and services are filled in by the game
// at start-up, so nothing here depends on the game.
#pragma once

#include <array>
#include <functional>
#include <vector>

#include "base/str.h"

// Start-up steps, in the order app_init runs them.
enum class startup_step : int {
    cfg_load_main,
    read_save_cfg,
    platform_init,
    init_rnd_grid,
    load_volumes,
    music_play_theme,
    lua_open_all,
    load_wld_sites_text,
    load_rule_tables,
    init_xp_tables,
    load_house_rules,
    load_alns_langs,
    load_u_tps,
    load_u_sub_tps_text,
    load_conds,
    pwrs_init,
    load_skls,
    load_itms,
    build_base_recipes,
    load_race_eds,
    load_races,
    load_nwpns_drg_ancs,
    load_elm_tps,
    load_clss,
    load_u_blds,
    load_faces,
    mons_init,
    bank_defaults,
    load_act_grps,
    set_tip_provider,
    load_arn_tables,
    load_site_types,
    load_misc_encs,
    load_loc_map_tpls,
    load_wld_terrains,
    load_portraits,
    load_fol_consts,
    load_business_types,
    load_adv_evts,
    load_qsts,
    load_guild_features,
    complete_pwrs,
    add_link_handler,
    count
};
// Number of start-up steps.
inline constexpr int startup_step_count = static_cast<int>(startup_step::count);

// Step function: true unless the step failed (only the platform step's and the scripts' results are
// looked at).
using step_fn = std::function<bool()>;

// Named step: a step's name and what it calls (nothing while unbound).
struct named_step_t {
    const char* name;  // the called service's name
    step_fn fn;        // the call; empty until bound
};

// Start-up table: the 43 steps in order. The frame's own steps come bound; the game binds the rest.
std::array<named_step_t, startup_step_count>& startup_table();
// Startup bind: sets the call of a step.
void startup_bind(startup_step step, step_fn fn);
// Startup bind of a step that returns nothing.
void startup_bind(startup_step step, void (*fn)());

// Shutdown steps of the frame, in order.
enum class shutdown_step : int {
    scene_shutdown_cmd,  // the current scene's command operation gets 0xA007
    scene_leave,         // the current scene leaves
    ui_destroy_all,      // every window is destroyed
    delete_scenes,       // every scene object is deleted
    fonts_free,          // the font table is emptied
    free_cursors,        // the cursors are freed
    draw_shutdown,       // textures, renderer and window
    sdl_quit,            // font library, image library, SDL
    count
};
// Shutdown table: the frame's shutdown steps in order (bound to the frame's own services).
std::array<named_step_t, static_cast<int>(shutdown_step::count)>& shutdown_table();

// Clean-up steps that run after the frame's shutdown, in order.
enum class cleanup_step : int { free_pwrs, end_game_cleanup, npc_reg_clear, cfg_store_main, count };
// Clean-up table: the game's clean-up services (bound by the game).
std::array<named_step_t, static_cast<int>(cleanup_step::count)>& cleanup_table();
// Cleanup bind: sets the call of a clean-up step.
void cleanup_bind(cleanup_step step, void (*fn)());

// Game last used: the game reference that stands for the last used game.
inline constexpr int game_last_used = -1000000000;

// Start-up choice services: what the start-up choice asks of the game.
struct startup_choice_t {
    // filled by menus/menus_bind.cpp
    std::function<void()> show_main_menu;                 // game mode 0, main menu scene
    // filled by src/game_startup.cpp
    std::function<void()> show_arena;                     // game mode 1, arena scene
    // filled by menus/menus_bind.cpp
    std::function<bool(int)> adv_save_exists;             // a fixed-world save of the game exists
    // filled by menus/menus_bind.cpp
    std::function<bool(int)> adv2_save_exists;            // a generated-world save of the game exists
    // filled by src/game_startup.cpp
    std::function<void(int, int, int)> start_adventure;   // game, slot, start flags
    // filled by menus/menus_bind.cpp
    std::vector<Str> first_pictures;                      // pictures decoded beside the start
};
// Start-up choice: the installed services.
startup_choice_t& startup_choice();

// Startup check: what SDL_main asks once the start-up steps ran (the game's data check); false ends
// the start after the shutdown and the clean-ups with exit code startup_check_failed. Empty: none.
// filled by src/game_startup.cpp
std::function<bool()>& startup_check();
// Exit code of a start that stopped because the game's data is missing.
inline constexpr int startup_check_failed = 2;
// Quit pending: SDL's quit event (SIGTERM, the window closed) waits in the queue, or the program
// was asked to quit. Asked by the Lua count hook, so that a slow or endless script ends with it.
bool startup_quit_pending();

// Platform init: seeds the generator, starts SDL, makes the window, renderer, cursors, fonts and
// the desktop root window; false when SDL, the libraries, the window or the renderer fail.
bool platform_init();
// App init: the 43 steps in order; false only when the platform step fails (it stops there). When
// the data scripts failed the steps after them are skipped and the start-up check reports it.
bool app_init();
// App start choice: the start-up choice alone (main menu, then arena or a saved adventure).
void app_start_choice();
// App start: the start-up choice, then the main run loop until the program quits.
void app_start();
// Shutdown app: the frame's shutdown steps in order.
void shutdown_app();

// The program's main: init (1 when it fails), the start-up check (startup_check_failed when it
// fails), start, shutdown, the clean-ups; 0.
extern "C" int SDL_main(int argc, char* argv[]);
