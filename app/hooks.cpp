#include "app/hooks.h"

app_hooks_t& app_hooks()
{
    static app_hooks_t hooks;
    return hooks;
}

void app_render_hook()
{
    if (auto& f = app_hooks().render)
        f();
}

int app_cmd_hook(const game_cmd_t& cmd)
{
    if (auto& f = app_hooks().cmd)
        f(cmd);
    return 0;
}

void app_msg_hook(const ui_msg_t& msg, wnd_t* wnd)
{
    if (auto& f = app_hooks().msg)
        f(msg, wnd);
}

void app_scene_hook(scene_t* old_scene, scene_t* new_scene)
{
    if (auto& f = app_hooks().scene)
        f(old_scene, new_scene);
}

void app_layout_hook()
{
    if (auto& f = app_hooks().layout)
        f();
}

void app_clock_hook()
{
    if (auto& f = app_hooks().clock)
        f();
}

void app_tick_hook()
{
    if (auto& f = app_hooks().tick)
        f();
}
