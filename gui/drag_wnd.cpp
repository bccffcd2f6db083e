/*
 * Points the drag manager's two highlight hooks at the windows' own drawing, skipping unusable
 * windows, and stores drag-trigger words in windows.
 */
#include "gui/drag_wnd.h"

#include "app/drag.h"
#include "gui/wnd.h"
#include "gui/wnd_internal.h"

void drag_wnd_install()
{
    drag_draw_hooks_t& h = drag_draw_hooks();
    h.src_highlight = [](wnd_t* w) {
        if (wnd_usable(w))
            w->draw_drag_src();
    };
    h.drop_highlight = [](wnd_t* w) {
        if (wnd_usable(w))
            w->draw_drop_tgt();
    };
}

void wnd_set_drag_bits(wnd_t* w, uint32_t bits)
{
    if (w)
        w->drag_flags = drag_bits_for(bits);
}
