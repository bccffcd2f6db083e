// The frame's step of the game command queue: at most one record per frame.
#include "app/frame_parts.h"
#include "app/hooks.h"
#include "app/run_loop.h"
#include "app/scene.h"
#include "base/game_cmd.h"

void game_cmd_pump()
{
    std::optional<game_cmd_t> cmd = game_cmd_take(ui_modal_or_drag());
    if (!cmd)
        return;
    // What a command changes shows without any input.
    frame_request_draw();
    app_cmd_hook(*cmd);
    if (scene_t* s = current_scene())
        s->on_game_cmd(*cmd);
}
