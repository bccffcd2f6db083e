#include "gui/gui_bind.h"

#include "app/draw_mtxt.h"
#include "app/mtxt_text.h"
#include "app/overlays.h"
#include "base/link_open.h"
#include "base/text_rec.h"
#include "gui/box.h"
#include "gui/drag_wnd.h"
#include "gui/log.h"
#include "gui/scroll_wnd.h"
#include "gui/wnd_frame.h"

void gui_bind()
{
    wnd_tree_install();
    drag_wnd_install();
    log_install();
    // The log asks through the standard boxes: clearing the dialog's store, and the row opacity.
    log_confirm_clear() = [](uint32_t flags) { return z_cfm_box(box_default, box_default, int32_t(flags)); };
    log_ask_alpha() = [](int32_t& pct) {
        return z_trk_box(pct, 0, 100, 1, {}, get_text(u"s_bg_alpha").n, nullptr, 5, {});
    };
    draw_mtxt_install();
    mtxt_hooks_t& h = mtxt_hooks();
    h.open_link = [](const Str& target) { return open_link(target); };
    h.progress_stepping = notice_stepping;
    h.scroll_drag_active = [] { return scroll_drag_active; };
}
