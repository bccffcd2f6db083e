// The action bar joined to the battle scene: its messages turned into orders, and the question
// for an order's argument.
#include "app/ui_msg.h"
#include "battle/loop/btl_state.h"
#include "battle_ui/act_bar.h"
#include "battle_ui/act_menu.h"
#include "battle_ui/btl_orders.h"
#include "battle_ui/main_ui.h"
#include "gui/wnd.h"
#include "rules/pwr.h"
#include "units/powers/u_pwr_q.h"
#include "units/record/u_unit.h"

namespace act_bar_bind_cpp {

// Page keys: next and previous page; F1 (F2..F4 follow).
constexpr int32_t key_next = 'e', key_prev = 'q', key_f1 = 0x4000003A;

// On screen: created, and neither it nor an ancestor hidden or disabled.
bool on_screen(const wnd_t* w)
{
    if (w == nullptr || !w->is_created())
        return false;
    for (; w != nullptr; w = w->parent)
        if (w->has_style(ws_hidden | ws_disabled))
            return false;
    return true;
}

// A switch action: an action of action kind 2.
bool is_switch(int32_t id) { return id > 0 && pwr_exists(id) && pwr_by_id(id).act_kind() == 2; }

// Selection of button i: the order to prepare, a group popup or a sub-choice first.
void bar_selected(act_bar_t& bar, int32_t i)
{
    const act_bar_rec_t r = bar.entry_at(i);
    if (r.id == abe_wset && r.arg == 0) {
        btl_select_act(abe_wset, -3);
    } else if (r.id == abe_grp) {
        act_bar_grp_popup(i, r.arg);
        // The popup may have ended the turn and taken the bar away.
        if (act_bar_t* b = main_ui_act_bar())
            b->clear_sel();
    } else if (act_needs_choice(r.id)) {
        intptr_t arg = r.arg;
        if (act_choice_menu(i, arg))
            btl_select_act(r.id, arg);
        else if (act_bar_t* b = main_ui_act_bar())
            b->clear_sel();
    } else if (r.id != 0) {
        btl_select_act(r.id, r.arg);
    }
}

}  // namespace act_bar_bind_cpp

bool btl_scene_bar_msg(const ui_msg_t& m, wnd_t* sender)
{
    namespace abb = act_bar_bind_cpp;
    act_bar_t* bar = main_ui_act_bar();
    if (bar == nullptr)
        return false;
    // The bar hears every key release first (the main window only while it holds the focus); the
    // main window's copy counts only when the bar is not on screen to hear it.
    if (m.code == UI_KEY_UP && (sender == bar || (sender == &ui_desktop_wnd() && !abb::on_screen(bar)))) {
        const int32_t k = int32_t(m.a1);
        if (k == abb::key_next || k == abb::key_prev)
            bar->turn_page(k == abb::key_next);
        else if (k >= abb::key_f1 && k < abb::key_f1 + 4)
            bar->set_page(k - abb::key_f1);
        return false;
    }
    if (sender != bar)
        return false;
    switch (m.code) {
    case UI_MENU_CMD: {
        const int32_t i = int32_t(m.a1);
        if (bar->is_valid(i) && abb::is_switch(bar->entry_at(i).id))
            btl_toggle_mode(bar->entry_at(i).id);
        return true;
    }
    case UI_SEL_CHG:
        if (int32_t(m.a2) < 0)
            btl_cancel_sel();
        else
            abb::bar_selected(*bar, int32_t(m.a2));
        return true;
    case UI_RBTN_UP: {
        const int32_t i = bar->hit_test(int32_t(m.a1), int32_t(m.a2), nullptr);
        if (i < 0)
            return false;
        if (btl_plan().sel_act != 0)
            btl_cancel_sel();
        act_bar_slot_menu(i);
        return true;
    }
    default:
        return false;
    }
}

// The order's argument: the bar's choice list for potions and conditions (unless one is chosen
// already, as the bar's popup and the menus' sub-items do), else the rules' own question.
bool btl_ord_arg_prompt(unit_t& u, int32_t id, intptr_t& arg)
{
    if (act_needs_choice(id)) {
        if (act_choice_valid(u, id, arg))
            return true;
        btl_order_t ord{id, 0, u.pos.x, u.pos.y, 0};
        if (!act_arg_menu(id, ord))
            return false;
        arg = ord.arg;
        return true;
    }
    const int32_t was = ord_arg_id(btl_order_t{id, arg, 0, 0, 0});
    int32_t v = was;
    if (!act_ask_param(u, id, v))
        return false;
    if (v != was)
        arg = v;
    return true;
}
