#include "app/startup.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>

#include <sys/resource.h>
#include <unistd.h>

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
#include "app/tex.h"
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

}  // namespace

bool startup_quit_pending()
{
    if (app_quit_requested())
        return true;
    if (!SDL_WasInit(SDL_INIT_EVENTS))
        return false;
    SDL_PumpEvents();
    return SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_QUIT, SDL_QUIT) > 0;
}

namespace {

// Start-up trace: with OMBRATH_START_TRACE set, the wall and processor milliseconds of each
// start-up step, of the platform's parts and of the first frame go to standard error, to see where
// the start goes (processor time stays telling on a busy machine, where the wall clock does not).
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

// Processor milliseconds of the whole process so far, every thread.
double cpu_ms()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

// Page faults of the process so far: every page of memory or of a library touched for the first
// time is one, and on a virtual machine each costs far more than the work done in it.
long faults()
{
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    return ru.ru_minflt + ru.ru_majflt;
}

// Milliseconds from the process's start to now by the kernel's record of it (in clock ticks):
// what the loading of the libraries took before main; -1 when unknown.
double ms_since_process_start()
{
    std::FILE* f = std::fopen("/proc/self/stat", "r");
    if (!f)
        return -1;
    char buf[1024] = {};
    const size_t n = std::fread(buf, 1, sizeof buf - 1, f);
    std::fclose(f);
    buf[n] = 0;
    // The command name may hold blanks: the fields are counted from its closing parenthesis.
    const char* p = std::strrchr(buf, ')');
    if (!p)
        return -1;
    unsigned long long start = 0;
    int field = 2;
    for (; *p && field < 22; ++p)
        if (*p == ' ')
            ++field;
    if (field != 22 || std::sscanf(p, "%llu", &start) != 1)
        return -1;
    timespec up{};
    clock_gettime(CLOCK_BOOTTIME, &up);
    const double ticks = double(sysconf(_SC_CLK_TCK));
    return (double(up.tv_sec) + double(up.tv_nsec) / 1e9 - double(start) / ticks) * 1e3;
}

// Start stage: while the trace is on, prints its wall and processor milliseconds when it ends.
class start_stage_t {
public:
    start_stage_t(const char* kind, const char* name) : kind_(kind), name_(name)
    {
        if (start_trace_on()) {
            wall_ = start_clock::now();
            cpu_ = cpu_ms();
            faults_ = faults();
        }
    }
    ~start_stage_t()
    {
        if (start_trace_on())
            std::fprintf(stderr, "start %s %s %.1f ms cpu %.1f ms faults %ld\n", kind_, name_, ms_since(wall_),
                         cpu_ms() - cpu_, faults() - faults_);
    }
    start_stage_t(const start_stage_t&) = delete;
    start_stage_t& operator=(const start_stage_t&) = delete;

private:
    const char* kind_;
    const char* name_;
    start_clock::time_point wall_{};
    double cpu_ = 0;
    long faults_ = 0;
};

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
    // The first screen's large pictures decode on other cores while the window and the scripts
    // are made.
    for (const Str& name : startup_choice().first_pictures)
        prefetch_image(name);
    {
        start_stage_t st("part", "platform_init/sdl_init");
        if (!sdl_init())
            return false;
    }
    {
        start_stage_t st("part", "platform_init/draw_init");
        if (!draw_init())
            return false;
    }
    {
        start_stage_t st("part", "platform_init/load_cursors");
        load_cursors();
    }
    {
        start_stage_t st("part", "platform_init/fonts_init");
        fonts_init();
    }
    sz_t s = ui_screen_size();
    wnd_tree().create_desktop({0, 0, s.w, s.h});
    return true;
}

bool app_init()
{
    const auto& table = startup_table();
    if (start_trace_on())
        std::fprintf(stderr, "start before_main %.0f ms cpu %.1f ms faults %ld\n", ms_since_process_start(), cpu_ms(),
                     faults());
    const start_clock::time_point t0 = start_clock::now();
    for (size_t i = 0; i < table.size(); ++i) {
        bool ok = true;
        if (table[i].fn) {
            start_stage_t st("step", table[i].name);
            ok = table[i].fn();
        }
        if (!ok && i == static_cast<size_t>(startup_step::platform_init))
            return false;
        // Scripts that failed leave the loaders nothing whole to read: the start-up check says why.
        if (!ok && i == static_cast<size_t>(startup_step::lua_open_all))
            break;
    }
    if (start_trace_on())
        std::fprintf(stderr, "start steps %.1f ms\n", ms_since(t0));
    return true;
}

void app_start_choice()
{
    start_stage_t st("part", "start_choice");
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
        world_kind = wk_generated;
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
    // The first frame's own part: from the start-up choice's end to the frame presented.
    auto frame = std::make_unique<start_stage_t>("part", "first_frame");
    run_loop([&] {
        if (frame) {
            frame.reset();
            std::fprintf(stderr, "start first frame %.1f ms; process %.0f ms cpu %.1f ms faults %ld\n", ms_since(t),
                         ms_since_process_start(), cpu_ms(), faults());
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
