// The battle animations' services from the battle scene: cells in view and their rectangles, the
// view following a cell, waits that run frames, the tinted unit of a fall.
#include "app/ani.h"
#include "app/run_loop.h"
#include "app/scene.h"
#include "battle_ui/btl_ani.h"
#include "battle_ui/btl_scene.h"
#include "battle_ui/btl_vp.h"

namespace btl_ani_bind_impl {

// The battle scene while it is on screen and paced; battles without pauses (tests, instant runs)
// animate nothing and never wait.
_btl_scene_t* paced_scene()
{
    _btl_scene_t* s = btl_cur_scene();
    return s != nullptr && current_scene() == s && s->vp != nullptr && btl_wait_ms > 0 ? s : nullptr;
}

}  // namespace btl_ani_bind_impl

void btl_ani_scene_bind()
{
    namespace bab = btl_ani_bind_impl;
    btl_ani_t& a = btl_ani();
    a.cell_rect = [](pt_t cell, rect_t& out) {
        _btl_scene_t* s = bab::paced_scene();
        if (s == nullptr || !btl_cell_in_view(*s->vp, cell))
            return false;
        out = btl_cell_rect(*s->vp, cell, 1);
        return true;
    };
    a.view_cell = [](pt_t cell) {
        if (bab::paced_scene() != nullptr)
            btl_view_cell(cell);
    };
    a.clear_notice = [] {
        if (_btl_scene_t* s = bab::paced_scene())
            s->clear_notice();
    };
    a.wait_ms = [](int32_t ms) {
        if (bab::paced_scene() != nullptr && ms > 0)
            run_loop_for(ms);
    };
    a.wait_blocking = [] {
        if (bab::paced_scene() != nullptr)
            ani_mgr().wait(2, btl_ani_blocking);
    };
    a.draw_unit_tinted = [](const unit_t& u, uint32_t argb, const rect_t& r) { btl_draw_layer().unit(u, r, argb); };
}
