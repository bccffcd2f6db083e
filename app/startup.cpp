#include "app/startup.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "app/app_cfg.h"
#include "app/cursors.h"
#include "app/draw_core.h"
#include "app/frame_parts.h"
#include "app/game_mode.h"
#include "app/platform_sdl.h"
#include "app/run_loop.h"
#include "app/scene.h"
#include "app/screen.h"
#include "app/sound.h"
#include "app/wnd_tree.h"
#include "base/debug_out.h"
#include "base/lua_sc.h"
#include "base/rnd.h"

namespace {

// Wraps a step that returns nothing.
step_fn void_step(void (*fn)())
{
    if (!fn)
        return {};
    return [fn] {
        fn();
        return true;
    };
}

// Quit pending: SDL's quit event (SIGTERM, the window closed) waits in the queue, or the program
// was asked to quit. Asked by the Lua count hook, so that a slow or endless script ends with it.
bool startup_quit_pending()
{
    if (app_quit_requested())
        return true;
    if (!SDL_WasInit(SDL_INIT_EVENTS))
        return false;
    SDL_PumpEvents();
    return SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_QUIT, SDL_QUIT) > 0;
}

// Start-up trace: with OMBRATH_START_TRACE set, the milliseconds of each start-up step and of the
// first frame go to standard error, to see where the start goes.
bool start_trace_on()
{
    static const bool on = std::getenv("OMBRATH_START_TRACE") != nullptr;
    return on;
}

using start_clock = std::chrono::steady_clock;

double ms_since(start_clock::time_point t)
{
    return std::chrono::duration<double, std::milli>(start_clock::now() - t).count();
}

// Runs the steps of a table in order.
template <size_t N>
void run_steps(const std::array<named_step_t, N>& table)
{
    for (const named_step_t& s : table)
        if (s.fn)
            s.fn();
}

}  // namespace

std::array<named_step_t, startup_step_count>& startup_table()
{
    static std::array<named_step_t, startup_step_count> table{{
        {"cfg_load_main", {}},
        {"read_save_cfg", {}},
        {"platform_init", platform_init},
        {"init_rnd_grid", {}},
        {"load_volumes", {}},
        {"music_play_theme", [] {
             music_play_theme(u"main");
             return true;
         }},
        {"lua_open_all", [] {
             sc_stop_poll_set(startup_quit_pending);
             lua_open_all();
             return script_context().start_err.empty();
         }},
        {"load_wld_sites_text", {}},
        {"load_rule_tables", {}},
        {"init_xp_tables", {}},
        {"load_house_rules", {}},
        {"load_alns_langs", {}},
        {"load_u_tps", {}},
        {"load_u_sub_tps_text", {}},
        {"load_conds", {}},
        {"pwrs_init", {}},
        {"load_skls", {}},
        {"load_itms", {}},
        {"build_base_recipes", {}},
        {"load_race_eds", {}},
        {"load_races", {}},
        {"load_nwpns_drg_ancs", {}},
        {"load_elm_tps", {}},
        {"load_clss", {}},
        {"load_u_blds", {}},
        {"load_faces", {}},
        {"mons_init", {}},
        {"bank_defaults", {}},
        {"load_act_grps", {}},
        {"set_tip_provider", {}},
        {"load_arn_tables", {}},
        {"load_site_types", {}},
        {"load_misc_encs", {}},
        {"load_loc_map_tpls", {}},
        {"load_wld_terrains", {}},
        {"load_portraits", {}},
        {"load_fol_consts", {}},
        {"load_business_types", {}},
        {"load_adv_evts", {}},
        {"load_qsts", {}},
        {"load_guild_features", {}},
        {"complete_pwrs", {}},
        {"add_link_handler", {}},
    }};
    return table;
}

void startup_bind(startup_step step, step_fn fn) { startup_table()[static_cast<size_t>(step)].fn = std::move(fn); }

void startup_bind(startup_step step, void (*fn)()) { startup_bind(step, void_step(fn)); }

std::array<named_step_t, static_cast<int>(shutdown_step::count)>& shutdown_table()
{
    static std::array<named_step_t, static_cast<int>(shutdown_step::count)> table{{
        {"scene_shutdown_cmd", [] {
             if (scene_t* s = current_scene())
                 s->on_cmd({UI_SHUTDOWN}, nullptr);
             return true;
         }},
        {"scene_leave", [] {
             if (scene_t* s = current_scene())
                 s->leave();
             return true;
         }},
        {"ui_destroy_all", [] {
             wnd_tree().destroy_all();
             return true;
         }},
        {"delete_scenes", void_step(delete_scenes)},
        {"fonts_free", void_step(fonts_free)},
        {"free_cursors", void_step(free_cursors)},
        {"draw_shutdown", void_step(draw_shutdown)},
        {"sdl_quit", void_step(sdl_quit)},
    }};
    return table;
}

std::array<named_step_t, static_cast<int>(cleanup_step::count)>& cleanup_table()
{
    static std::array<named_step_t, static_cast<int>(cleanup_step::count)> table{{
        {"free_pwrs", {}},
        {"end_game_cleanup", {}},
        {"npc_reg_clear", {}},
        {"cfg_store_main", {}},
    }};
    return table;
}

void cleanup_bind(cleanup_step step, void (*fn)()) { cleanup_table()[static_cast<size_t>(step)].fn = void_step(fn); }

startup_choice_t& startup_choice()
{
    static startup_choice_t services;
    return services;
}

std::function<bool()>& startup_check()
{
    static std::function<bool()> check;
    return check;
}

bool platform_init()
{
    rnd_seed(0);
    if (!sdl_init())
        return false;
    if (!draw_init())
        return false;
    load_cursors();
    fonts_init();
    sz_t s = ui_screen_size();
    wnd_tree().create_desktop({0, 0, s.w, s.h});
    return true;
}

bool app_init()
{
    const auto& table = startup_table();
    const bool trace = start_trace_on();
    const start_clock::time_point t0 = start_clock::now();
    for (size_t i = 0; i < table.size(); ++i) {
        const start_clock::time_point t = start_clock::now();
        bool ok = table[i].fn ? table[i].fn() : true;
        if (trace && table[i].fn)
            std::fprintf(stderr, "start step %s %.1f ms\n", table[i].name, ms_since(t));
        if (!ok && i == static_cast<size_t>(startup_step::platform_init))
            return false;
        // Scripts that failed leave the loaders nothing whole to read: the start-up check says why.
        if (!ok && i == static_cast<size_t>(startup_step::lua_open_all))
            break;
    }
    if (trace)
        std::fprintf(stderr, "start steps %.1f ms\n", ms_since(t0));
    return true;
}

void app_start_choice()
{
    startup_choice_t& g = startup_choice();
    if (g.show_main_menu)
        g.show_main_menu();
    if (cfg_main_int(u"startup_arena", 0) != 0) {
        if (g.show_arena)
            g.show_arena();
    } else if (cfg_main_int(u"startup_adventure", 0) != 0 && g.adv_save_exists && g.adv_save_exists(game_last_used)) {
        if (g.start_adventure)
            g.start_adventure(game_last_used, 0, 0);
    } else if (cfg_main_int(u"startup_adv2", 0) != 0 && g.adv2_save_exists && g.adv2_save_exists(game_last_used)) {
        adv2_mode = 1;
        if (g.start_adventure)
            g.start_adventure(game_last_used, 0, 0);
    }
}

void app_start()
{
    const start_clock::time_point t = start_clock::now();
    app_start_choice();
    if (!start_trace_on()) {
        run_loop([] { return true; });
        return;
    }
    bool first = true;
    run_loop([&] {
        if (first) {
            first = false;
            std::fprintf(stderr, "start first frame %.1f ms\n", ms_since(t));
        }
        return true;
    });
}

void shutdown_app() { run_steps(shutdown_table()); }

extern "C" int SDL_main(int, char*[])
{
    if (!app_init())
        return 1;
    // The loaders' messages cut short are counted now, before the game or the check's verdict.
    debug_repeats_flush();
    if (startup_check() && !startup_check()()) {
        // Nothing of the player's is lost: the settings are still written at exit.
        shutdown_app();
        run_steps(cleanup_table());
        return startup_check_failed;
    }
    app_start();
    shutdown_app();
    run_steps(cleanup_table());
    return 0;
}
