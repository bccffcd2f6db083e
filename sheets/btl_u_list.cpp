// The battle scene's unit list: a bar of the units in battle order at the top of the map, its right
// edge 2 pixels left of the right panel (of the screen's edge while the panel is hidden).
#include <vector>

#include "app/screen.h"
#include "battle_ui/btl_opts.h"
#include "battle_ui/btl_scene.h"
#include "battle_ui/main_ui.h"
#include "gui/wnd.h"
#include "sheets/pcs_sel_dlg.h"
#include "sheets/u_bar.h"

namespace btl_u_list_impl {

// The scene's list window while it is still registered; a new one otherwise.
u_bar_t* list_of(_btl_scene_t& s)
{
    if (s.u_lst_wnd == nullptr || !ui_wnd_registered(s.u_lst_wnd))
        s.u_lst_wnd = u_bar_new_btl();
    return static_cast<u_bar_t*>(s.u_lst_wnd);
}

}  // namespace btl_u_list_impl

void btl_u_list_bind()
{
    btl_scene_hooks().u_list = [](const std::vector<unit_t*>& units) {
        _btl_scene_t* s = btl_cur_scene();
        if (s == nullptr)
            return;
        // The end of a battle empties the list and hides it: its units are freed after the battle.
        if (units.empty()) {
            if (s->u_lst_wnd != nullptr && ui_wnd_registered(s->u_lst_wnd)) {
                static_cast<u_bar_t*>(s->u_lst_wnd)->clear_quiet();
                s->u_lst_wnd->show(false);
            }
            return;
        }
        u_bar_t* bar = btl_u_list_impl::list_of(*s);
        u_bar_fill(bar, units);
        const int32_t right = ui_screen_size().w - (show_bf_pnl_r != 0 ? main_ui_side_w : 0) - 2;
        bar->move(right, 2, 0x1);
        bar->show(show_bf_us_bar != 0);
    };
}
