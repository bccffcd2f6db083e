// Application hooks: the seven points where the frame calls into the game.
// The game installs them at start-up; an unset hook does nothing.
#pragma once

#include <functional>

#include "app/ui_msg.h"

class wnd_t;
class scene_t;
struct game_cmd_t;

// Application hooks: the game's functions for the seven points of the frame.
struct app_hooks_t {
    std::function<void()> render;                         // five times per drawn frame (ui_render_phase 0..4)
    std::function<int(const game_cmd_t&)> cmd;            // each game command record, before the scene
    std::function<void(const ui_msg_t&, wnd_t*)> msg;     // messages of the dispatch and the windows
    std::function<void(scene_t*, scene_t*)> scene;        // after every scene switch (old, new)
    std::function<void()> layout;                         // every frame after the window update
    std::function<void()> clock;                          // a month of game time has passed
    std::function<void()> tick;                           // every 0.1 s outside modal runs and drags
};

// Application hooks: the installed set.
app_hooks_t& app_hooks();

// Application render hook: the game's drawing at the current render phase.
void app_render_hook();
// Application command hook: a game command record; returns 0.
int app_cmd_hook(const game_cmd_t& cmd);
// Application message hook: a UI message and a window (or none).
void app_msg_hook(const ui_msg_t& msg, wnd_t* wnd);
// Application scene hook: the old and the new top scene (either may be none).
void app_scene_hook(scene_t* old_scene, scene_t* new_scene);
// Application layout hook: every frame.
void app_layout_hook();
// Application clock hook: monthly.
void app_clock_hook();
// Application tick hook: every 0.1 s.
void app_tick_hook();
