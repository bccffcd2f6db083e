// Application hooks: the seven points where the frame calls into the game. The standard hooks
// only decide, from the game mode, the world kind, the scene kind and the render phase, which of
// the game's services run; the game fills in those services at start-up (an unset one does
// nothing). A function installed in app_hooks() replaces the standard hook of its point.
#pragma once

#include <cstdint>
#include <functional>

#include "app/ui_msg.h"

class wnd_t;
class scene_t;
struct game_cmd_t;

// Application hooks: replacements for the standard hooks (tests and special runs).
struct app_hooks_t {
    // seam: its empty default is what the game runs, read through app_render_hook; tests set it
    std::function<void()> render;                      // five times per drawn frame (ui_render_phase 0..4)
    // seam: its empty default is what the game runs, read through app_cmd_hook; tests set it
    std::function<int(const game_cmd_t&)> cmd;         // each game command record, before the scene
    // seam: its empty default is what the game runs, read through app_msg_hook; tests set it
    std::function<void(const ui_msg_t&, wnd_t*)> msg;  // messages of the dispatch and the windows
    // seam: its empty default is what the game runs, read through app_scene_hook; tests set it
    std::function<void(scene_t*, scene_t*)> scene;     // after every scene switch (old, new)
    // seam: its empty default is what the game runs, read through app_layout_hook; tests set it
    std::function<void()> layout;                      // every frame after the window update
    // seam: its empty default is what the game runs, read through app_clock_hook; tests set it
    std::function<void()> clock;                       // a month of game time has passed
    // seam: its empty default is what the game runs, read through app_tick_hook; tests set it
    std::function<void()> tick;                        // every 0.1 s outside modal runs and drags
};

// Application hooks: the installed replacements.
app_hooks_t& app_hooks();

// Application services: the game's services that the standard hooks call.
struct app_services_t {
    // Render hook.
    // filled by menus/adv_trace.cpp and menus/arn_trace.cpp and scenes/dgn_trace.cpp and scenes/scenes_bind.cpp; menus/ wraps it in arn_trace_bind only for the click scripts' traces
    std::function<void()> draw_pty_progress;     // party progress; draws only in phase 3
    // filled by story/gen_quests_bind.cpp
    std::function<void(int)> draw_qst_markers;   // quest markers (0 the world map)
    // filled by units/units_bind.cpp
    std::function<void()> draw_top_bars;         // the unit bars on top of the map scenes
    // Command hook.
    // filled by story/gen_quests_bind.cpp
    std::function<void(const game_cmd_t&)> gen_quest_on_game_cmd;   // generated-world quest checks
    // filled by story/guild_lv.cpp
    std::function<void(const game_cmd_t&)> guild_on_game_cmd;  // the guild's counters
    // filled by story/story_bind.cpp
    std::function<void(const game_cmd_t&)> fqst_on_game_cmd;   // fixed-world quest handler
    // Message hook.
    // filled by story/qst_trk_bind.cpp
    std::function<void(const ui_msg_t&, wnd_t*)> adv_panel_on_msg;  // adventure panel links
    // filled by units/units_bind.cpp
    std::function<void(const ui_msg_t&)> hide_popup_on_input;       // closes the party tip on input
    // Scene hook.
    // filled by world/world_bind.cpp
    std::function<void()> btl_info_overlay;        // the battle information overlay
    // filled by menus/menus_bind.cpp
    std::function<void()> set_rebuild_flags;       // flags every adventure panel for a rebuild
    // filled by world/world_bind.cpp
    std::function<void()> mini_map_refresh;        // mini-map
    // filled by scenes/scenes_bind.cpp
    std::function<void()> loc_overview_refresh;    // local-map overview
    // filled by story/qst_trk_bind.cpp
    std::function<void()> trk_qsts_refresh;        // tracked-quests overlay
    // filled by battle/loop/battle_bind.cpp
    std::function<void()> vis_light_refresh;       // light and vision display
    // Layout hook.
    // filled by story/npcs_town_bind.cpp
    std::function<void()> bk_npcs_bar_refresh;     // reserve-follower bar
    // filled by business/bus_bar.cpp
    std::function<void()> bus_bar_refresh;         // business bar
    // filled by story/gen_quests_bind.cpp
    std::function<void()> qst_bar_refresh;         // quest bar
    // filled by scenes/scenes_bind.cpp
    std::function<void()> adv_time_step;           // travel and the game clock
    // Frame loop.
    // filled by scenes/scenes_bind.cpp
    std::function<bool()> time_runs;               // the adventure clock steps with every frame now
    // Clock hook.
    // filled by story/guild_lv.cpp
    std::function<void()> guild_month;             // the guild's monthly step
    // filled by story/gen_quests_bind.cpp
    std::function<void()> gen_quest_month;              // the generated world's monthly quest step
    // Input hook.
    // filled by battle/loop/battle_bind.cpp
    std::function<void()> input_break;             // a mouse button or space released: automatic play stops
    // Tick hook.
    // filled by story/gen_quests_bind.cpp
    std::function<void()> gen_quest_tick;               // generated-world quest checks
    // filled by story/story_bind.cpp
    std::function<void()> fqst_tick;               // fixed-world quest checks and arrivals
    // filled by story/story_bind.cpp
    std::function<void()> tgr_tick;                // timed triggers
    // filled by menus/menus_bind.cpp
    std::function<void()> tut_tick;                // tutorial check
};

// Application services: the installed services.
app_services_t& app_services();

// Panel column x: where the adventure panels stand (set every frame by the layout hook).
extern int32_t pnl_col_x;
// Panel bottom: the lowest y of the adventure panels (set every frame by the layout hook).
extern int32_t pnl_bottom;

// Application render hook: the game's drawing at the current render phase.
void app_render_hook();
// Application command hook: a game command record; returns 0.
int app_cmd_hook(const game_cmd_t& cmd);
// Application command default: the adventure's own handling of a game command record; returns 0.
int app_cmd_default(const game_cmd_t& cmd);
// Application message hook: a UI message and a window (or none).
void app_msg_hook(const ui_msg_t& msg, wnd_t* wnd);
// Application scene hook: the old and the new top scene (either may be none).
void app_scene_hook(scene_t* old_scene, scene_t* new_scene);
// Application layout hook: every frame.
void app_layout_hook();
// Application layout default: the frame's own services (panel places, the adventure's bars,
// overlays and clock) that the layout hook runs when none is set.
void app_layout_default();
// Application clock hook: monthly.
void app_clock_hook();
// Application tick hook: every 0.1 s.
void app_tick_hook();
