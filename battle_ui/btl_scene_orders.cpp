// The battle scene's side of the player's orders: the hooks the orders wait on, the hovered cell
// planned, map clicks handed on, and the plan shown in the frame.
#include <algorithm>

#include "app/input.h"
#include "app/run_loop.h"
#include "app/scene.h"
#include "app/ui_msg.h"
#include "battle/loop/btl_state.h"
#include "battle/field/btl_vis.h"
#include "battle_ui/act_menu.h"
#include "battle_ui/btl_ani.h"
#include "battle_ui/btl_orders.h"
#include "battle_ui/btl_scene.h"
#include "battle_ui/btl_vp.h"
#include "battle_ui/main_ui.h"
#include "gui/wnd.h"
#include "maps/tmap.h"
#include "units/powers/u_pwr_q.h"

namespace {

_btl_scene_t* cur_scene()
{
    _btl_scene_t* s = btl_cur_scene();
    return s != nullptr && current_scene() == s ? s : nullptr;
}

}  // namespace

int32_t btl_cursor_num(int32_t kind) { return kind >= 0 && kind <= 18 ? kind : 0; }

void _btl_scene_t::sync_plan()
{
    const btl_plan_t& p = btl_plan();
    if (p.input_off)
        return;
    path_cells = p.path_cells;
    rng_cells = p.rng_cells;
    aoe_cells = p.aoe_cells;
    orders = p.orders;
    btl_sel_act = p.sel_act;
    btl_sel_arg = int32_t(p.sel_arg);
    btl_hover_u = p.hover_u;
    btl_hover_text = p.hover_text;
    btl_input_off = p.input_off;
}

void btl_scene_drop_plan(bool all)
{
    btl_plan_t& p = btl_plan();
    p.path_cells.clear();
    p.aoe_cells.clear();
    p.orders.clear();
    p.hover_text = Str();
    if (!all)
        return;
    p.rng_cells.clear();
    p.sel_act = 0;
    p.sel_arg = 0;
    p.hover_u = nullptr;
    p.input_off = true;
}

void _btl_scene_t::on_hover_changed()
{
    // The planning clears the Alt preview's flag with the marks it clears (a planned move may set
    // it again): the frame's Alt check then shows the preview anew.
    btl_plan().alt_shown = alt_shown;
    btl_plan_hover(hover);
    const btl_plan_t& p = btl_plan();
    alt_shown = p.alt_shown;
    // The unit under the mouse is followed while orders run too: its box goes with it.
    btl_hover_u = p.hover_u;
    sync_plan();
    ui_frame_cursor = p.input_off || p.orders.empty() ? 0 : btl_cursor_num(p.cursor);
}

bool btl_scene_map_click(_btl_scene_t& s, const ui_msg_t& m, wnd_t* sender)
{
    if ((m.code != UI_LBTN_UP && m.code != UI_RBTN_UP) || sender != &ui_desktop_wnd())
        return false;
    // Clicks outside the map or while the orders run plan nothing.
    if (s.hover == pt_none || btl_plan().input_off)
        return false;
    return btl_map_click(m);
}

// Without the scene on screen nobody can answer: the automatic battle plays on.
void btl_scene_run_frame()
{
    if (cur_scene() == nullptr)
        btl_st().auto_turn = 1;
    else
        step_frame_paced();
}

void btl_scene_order_wait(int32_t)
{
    if (cur_scene() != nullptr)
        btl_wait();
}

// A song that holds fewer units than its area covers: the player picks which.
bool btl_scene_pick_targets(unit_t& u, btl_order_t& ord)
{
    const base_tmap_t* m = btl_st().map;
    if (m == nullptr)
        return true;
    std::vector<int32_t> cands;
    for (pt_t c : btl_plan().aoe_cells)
        cands.push_back(c.y * m->params.sz.w + c.x);
    std::vector<int32_t> chosen;
    if (!u_pwr_choose_tgts(u, ord.id, cands, chosen))
        return false;
    btl_st().picked_act = chosen.empty() ? 0 : ord.id;
    btl_st().picked = std::move(chosen);
    return true;
}

bool btl_scene_cell_in_view(pt_t c)
{
    const btl_vp_t* vp = btl_vp();
    return vp == nullptr || btl_cell_in_view(*vp, c);
}

void btl_scene_melee_end(unit_t& u)
{
    if (u.draw_ofs == pt_t{0, 0})
        return;
    u.draw_ofs = {0, 0};
    btl_ani().cur_mark = {-1, -1};
}

// The frame copies the plan only while the player plans: what an order empties goes from the
// scene too, or the order's tip text and plan stay on screen through the next units' turns.
void btl_scene_plan_dropped()
{
    if (_btl_scene_t* s = btl_cur_scene()) {
        s->path_cells.clear();
        s->aoe_cells.clear();
        s->orders.clear();
    }
    btl_hover_text = Str();
}

// Shown only over the scene on screen; hidden whether it is on screen or not.
void btl_scene_act_grp_show(bool on)
{
    if (_btl_scene_t* s = on ? cur_scene() : btl_cur_scene(); s != nullptr && s->btn_act_grp != nullptr)
        s->btn_act_grp->show(on);
}
