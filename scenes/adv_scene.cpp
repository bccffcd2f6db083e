#include "scenes/adv_scene.h"

#include "app/screen.h"
#include "gui/wnd.h"

rect_t adv_map_area(const adv_scene_t& s)
{
    const sz_t scr = ui_screen_size();
    if (s.head_bar == nullptr || s.foot_bar == nullptr)
        return {0, 0, scr.w, scr.h};
    const int32_t top = s.head_bar->h;
    return {0, top, scr.w, scr.h - top - s.foot_bar->h};
}

rect_t adv_map_area_nohead(const adv_scene_t& s)
{
    const sz_t scr = ui_screen_size();
    return {0, 0, scr.w, scr.h - (s.foot_bar != nullptr ? s.foot_bar->h : 0)};
}

adv_scene_hooks_t& adv_scene_hooks()
{
    static adv_scene_hooks_t h;
    return h;
}
