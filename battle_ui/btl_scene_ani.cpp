// The battle scene's side of the animations and the battle feedback: where a cell is on screen,
// the view following a cell, the scene's pauses and the tinted unit pictures. While the scene is
// not on screen nothing is in view and nothing waits.
#include <cstdint>

#include "app/ani.h"
#include "app/run_loop.h"
#include "app/scene.h"
#include "battle_ui/btl_ani.h"
#include "battle_ui/btl_scene.h"
#include "battle_ui/btl_vp.h"

namespace btl_scene_ani {

// The battle scene when it is the current scene.
_btl_scene_t* shown()
{
    _btl_scene_t* s = btl_cur_scene();
    return s != nullptr && current_scene() == s ? s : nullptr;
}

}  // namespace btl_scene_ani

bool btl_scene_cell_rect(pt_t c, rect_t& out)
{
    const btl_vp_t* vp = btl_scene_ani::shown() != nullptr ? btl_vp() : nullptr;
    if (vp == nullptr || !btl_cell_in_view(*vp, c))
        return false;
    out = btl_cell_rect(*vp, c, 1);
    return true;
}

void btl_scene_view_cell(pt_t c)
{
    if (btl_scene_ani::shown() != nullptr)
        btl_view_cell(c);
}

void btl_scene_clear_notice()
{
    if (_btl_scene_t* s = btl_cur_scene())
        s->clear_notice();
}

// A pause of the scene setting 0 (tests, quick battles) runs no frames.
void btl_scene_wait_ms(int32_t ms)
{
    if (btl_scene_ani::shown() == nullptr || btl_wait_ms <= 0 || ms <= 0)
        return;
    btl_scene_pause(ms);
}

void btl_scene_wait_blocking()
{
    if (btl_scene_ani::shown() != nullptr)
        ani_mgr().wait(2, btl_ani_blocking);  // the battle's missiles and effects
}
