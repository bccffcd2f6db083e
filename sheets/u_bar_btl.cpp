// The battle scene's unit list: a bar of every unit in battle order at the top right of the
// screen, 2 pixels left of the side panel (of the screen's edge while the panel is hidden).
#include <cstdint>
#include <vector>

#include "battle_ui/btl_opts.h"
#include "battle_ui/btl_scene.h"
#include "battle_ui/main_ui.h"
#include "gui/wnd.h"
#include "sheets/u_bar.h"

namespace u_bar_btl {

// The scene's unit list when it is a unit bar; the scene holds it, so a destroyed one is none.
u_bar_t* live_bar(const _btl_scene_t& s) { return dynamic_cast<u_bar_t*>(s.u_lst_wnd.get()); }

}  // namespace u_bar_btl

void btl_u_list_fill(const std::vector<unit_t*>& units)
{
    _btl_scene_t* s = btl_cur_scene();
    if (s == nullptr)
        return;
    u_bar_t* bar = u_bar_btl::live_bar(*s);
    if (units.empty()) {
        // The end of a battle: its units are freed next, so the list lets go of them and hides.
        if (bar != nullptr) {
            bar->clear_quiet();
            bar->show(false);
        }
        return;
    }
    if (bar == nullptr) {
        bar = u_bar_new_btl();
        s->u_lst_wnd = bar;
    }
    u_bar_fill(bar, units);
    const wnd_t* side = main_ui_built() ? main_ui().side : nullptr;
    const int32_t right = (side != nullptr && side->shown() ? side->x : ui_desktop_wnd().w) - 2;
    const int64_t w = int64_t(bar->item_w) * int64_t(units.size());
    const int32_t width = w > right ? right : int32_t(w);
    bar->set_size(width, bar->item_h);
    bar->move(right - width, 2);
    bar->show(show_bf_us_bar != 0);
}
