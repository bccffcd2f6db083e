/*
 * Picks the tile size and screen area for the current world kind, configures the shared view with
 * them, then scrolls it.
 */
#include "scenes/wld_view_setup.h"

#include "app/game_mode.h"
#include "app/screen.h"
#include "maps/map_vp.h"
#include "scenes/wld_draw.h"
#include "world/adv_state.h"
#include "world/wld_clock.h"
#include "world/wld_mm.h"
#include "world/wld_pty.h"
#include "world/wmap.h"

namespace wld_view_setup_impl {

// Bars above and below the view: the header of the generated world and the footer of both.
constexpr int32_t head_h = 48, foot_h = 64;

}  // namespace wld_view_setup_impl

void wld_view_setup()
{
    namespace w = wld_view_setup_impl;
    const wmap_t& m = wld_map();
    // Leaving before any write keeps the tile size, view and dirty count as they were.
    if (m.width() <= 0 || m.height() <= 0)
        return;
    ++mm_state().layout_dirty;
    const bool gen = world_kind == wk_generated;
    wld_tile_px = wld_start_tile_px();
    const sz_t scr = ui_screen_size();
    map_vp_t& v = wld_view();
    if (gen)
        v.flags &= uint8_t(~map_vp_centre);
    else
        v.flags |= map_vp_centre;
    // On a screen 1080 pixels high this area is 968 high, the fixed world's 1016.
    const rect_t area = gen ? rect_t{0, w::head_h, scr.w, scr.h - w::head_h - w::foot_h}
                            : rect_t{0, 0, scr.w, scr.h - w::foot_h};
    v.setup(wld_tile_px, {m.width(), m.height()}, area);
    if (gen) {
        const pt_t c = plyr_wld_pty().pt;
        const int32_t t = wld_tile_px;
        // Dividing first keeps the scroll on whole tiles: 1920 / 2 / 96 is 10, so column 30
        // scrolls to 20 * 96 = 1920.
        v.scroll_x_to((c.x - scr.w / 2 / t) * t);
        v.scroll_y_to((c.y - scr.h / 2 / t) * t);
    } else {
        v.scroll_x_to(wld_vp_saved.x);
        v.scroll_y_to(wld_vp_saved.y);
    }
}
