/*
 * Passes the frame's events (drawing, commands, messages, scene changes, layout, clock, ticks) on
 * to the game. Each hook first looks in app_hooks for an override, which replaces the default
 * behaviour entirely. Without one, it calls functions from app_services, chosen by game mode,
 * world kind or scene. The command and layout defaults are separate functions, so they can also be
 * called directly, past the override check.
 */
#include "app/hooks.h"

#include <utility>

#include "app/game_mode.h"
#include "app/overlays.h"
#include "app/run_loop.h"
#include "app/scene.h"
#include "app/screen.h"
#include "base/game_cmd.h"

int32_t pnl_col_x = 104;
int32_t pnl_bottom = 0;

namespace {

// Runs a service when the game installed it.
template <typename F, typename... A>
void run(const F& f, A&&... args)
{
    // An empty slot is skipped, so services may be installed in part.
    if (f)
        f(std::forward<A>(args)...);
}

// World kind.
bool generated_world() { return world_kind == wk_generated; }

// Adventure mode.
bool adventure() { return game_mode == gm_adv; }

}  // namespace

app_hooks_t& app_hooks()
{
    // Built on the first call, so it is ready even for code that runs during static
    // initialisation.
    static app_hooks_t hooks;
    return hooks;
}

app_services_t& app_services()
{
    static app_services_t services;
    return services;
}

void app_render_hook()
{
    if (auto& f = app_hooks().render) {
        f();
        return;
    }
    const app_services_t& s = app_services();
    run(s.draw_pty_progress);
    run(s.draw_qst_markers, 0);
    // Scene 5 gets no top bars, though app_msg_hook does send its messages to the adventure panel.
    if (ui_render_phase == 2 && ((scene_kind >= 1 && scene_kind <= 4) || scene_kind == 8))
        run(s.draw_top_bars);
}

int app_cmd_hook(const game_cmd_t& cmd)
{
    if (auto& f = app_hooks().cmd) {
        // Whatever the override does, the result is 0.
        f(cmd);
        return 0;
    }
    return app_cmd_default(cmd);
}

int app_cmd_default(const game_cmd_t& cmd)
{
    if (!adventure())
        return 0;
    const app_services_t& s = app_services();
    if (generated_world()) {
        run(s.gen_quest_on_game_cmd, cmd);
        run(s.guild_on_game_cmd, cmd);
    } else {
        run(s.fqst_on_game_cmd, cmd);
    }
    // Runs after the quest services and in both worlds, but not outside an adventure.
    if (cmd.code == gcmd_full_text)
        show_full_screen_text(cmd.s2);
    return 0;
}

void app_msg_hook(const ui_msg_t& msg, wnd_t* wnd)
{
    if (auto& f = app_hooks().msg) {
        f(msg, wnd);
        return;
    }
    if (!adventure())
        return;
    const app_services_t& s = app_services();
    if (scene_kind >= 1 && scene_kind <= 5)
        run(s.adv_panel_on_msg, msg, wnd);
    run(s.hide_popup_on_input, msg);
}

void app_scene_hook(scene_t* old_scene, scene_t* new_scene)
{
    if (auto& f = app_hooks().scene) {
        f(old_scene, new_scene);
        return;
    }
    const app_services_t& s = app_services();
    if (adventure())
        run(s.btl_info_overlay);
    run(s.set_rebuild_flags);
    run(s.mini_map_refresh);
    run(s.loc_overview_refresh);
    run(s.trk_qsts_refresh);
    run(s.vis_light_refresh);
}

void app_layout_hook()
{
    if (auto& f = app_hooks().layout) {
        f();
        return;
    }
    app_layout_default();
}

void app_layout_default()
{
    pnl_col_x = 104;
    // Set before the refreshes, so a service reading it sees the new value: a screen height of 600
    // gives 528.
    pnl_bottom = ui_screen_size().h - 64 - 8;
    const app_services_t& s = app_services();
    run(s.bk_npcs_bar_refresh);
    run(s.bus_bar_refresh);
    run(s.qst_bar_refresh);
    if (adventure()) {
        run(s.mini_map_refresh);
        run(s.loc_overview_refresh);
        run(s.trk_qsts_refresh);
        run(s.adv_time_step);
    }
}

void app_clock_hook()
{
    if (auto& f = app_hooks().clock) {
        f();
        return;
    }
    // Only the world kind is tested here, not the game mode.
    if (!generated_world())
        return;
    run(app_services().guild_month);
    run(app_services().gen_quest_month);
}

void app_tick_hook()
{
    if (auto& f = app_hooks().tick) {
        f();
        return;
    }
    const app_services_t& s = app_services();
    if (adventure()) {
        if (generated_world()) {
            run(s.gen_quest_tick);
        } else {
            run(s.fqst_tick);
            run(s.tgr_tick);
        }
    }
    // Runs in every mode, after any adventure ticks.
    run(s.tut_tick);
}
