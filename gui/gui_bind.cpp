/*
 * Runs the four install functions, then fills three entries of the shared mtxt_hooks() table,
 * through which text code reaches link opening, notice stepping and the scroll-drag state.
 */
#include "gui/gui_bind.h"

#include "app/draw_mtxt.h"
#include "app/mtxt_text.h"
#include "app/overlays.h"
#include "base/link_open.h"
#include "gui/drag_wnd.h"
#include "gui/log.h"
#include "gui/scroll_wnd.h"
#include "gui/wnd_frame.h"

void gui_bind()
{
    wnd_tree_install();
    drag_wnd_install();
    log_install();
    draw_mtxt_install();
    mtxt_hooks_t& h = mtxt_hooks();
    h.open_link = [](const Str& target) { return open_link(target); };
    h.progress_stepping = notice_stepping;
    h.scroll_drag_active = [] { return scroll_drag_active; };
}
