// List view: selection, hover tracking, presses and clicks, checks, item buttons, shortcut keys
// and the repeat of held presses.
#include <algorithm>

#include "app/drag.h"
#include "app/frame_timer.h"
#include "app/input.h"
#include "gui/lv.h"
#include "gui/scroll_wnd.h"

namespace lv_input_cpp {

// Repeat of held presses: one state for item presses, one for item buttons.
struct lv_repeat_t {
    bool started = false;  // the 0.3 s delay has passed
    double delay = 0;      // summed towards the delay
    double step = 0;       // summed towards the next 0.03 s step
};
// Both states are shared by all list views rather than kept per list, so there is one timing for
// item presses and one for item buttons.
lv_repeat_t lv_press_rep;
lv_repeat_t lv_btn_rep;

// Advances a repeat by the frame step; true when a repeat is due.
bool lv_repeat_due(lv_repeat_t& r)
{
    // The frame that ends the delay returns false and the step is summed only from the next one.
    // With frames of 0.125 s the delay ends on the third call (0.375) and the fourth returns true.
    double dt = frame_dt();
    if (!r.started) {
        r.delay += dt;
        if (0.3 < r.delay) {
            r.started = true;
            r.step = 0;
        }
        return false;
    }
    r.step += dt;
    if (0.03 < r.step) {
        // The surplus over 0.03 s is dropped, so a slow frame gives one repeat and no catching up.
        // Frames of 0.02 s give a repeat on every second call.
        r.step = 0;
        return true;
    }
    return false;
}

}  // namespace lv_input_cpp

void lv_repeat_reset()
{
    lv_input_cpp::lv_press_rep = {};
    lv_input_cpp::lv_btn_rep = {};
}

bool lv_t::is_selectable(int32_t index) const
{
    const li_t* it = item_at(index);
    return it && !(it->flags & lif_unselectable);
}

bool lv_t::active_item(int32_t index) const
{
    const li_t* it = item_at(index);
    if (!it)
        return false;
    // With lvs_dis_active the disabled bit alone does not rule an item out; one of the other bits
    // in lif_unselectable still does.
    if (has_ls_own(lvs_dis_active) && it->disabled())
        return !(it->flags & (lif_unselectable & ~lif_disabled));
    return is_selectable(index);
}

// Applies the item's sel_mode: 0 marks one item in the list, 1 is a command, 2 toggles by itself,
// 3 and 4 mark one item per group. The result -1 also stands for a refused item, a command and a
// marked mode 3 item picked again, cases in which sel itself may still hold an index.
int32_t lv_t::select(int32_t index)
{
    if (items.empty())
        index = -1;
    li_t* it = item_at(index);
    if (it && lv_item_refused(it, has_ls_own(lvs_dis_active)))
        return -1;
    const int32_t prev = sel;
    const bool live = is_live();
    // Without an item only sel is cleared: marks stay as they are, and a live list sends the
    // notice even when sel was already -1.
    if (!it) {
        sel = -1;
        if (live)
            notify({UI_SEL_CHG, prev, -1});
        return -1;
    }
    switch (it->sel_mode) {
    case 0:
        if (it->marked() && has_ls(lvs_unmark_again) && !has_ls(lvs_keep_mark)) {
            it->flags &= ~lif_marked;
            sel = -1;
        } else {
            // Mode 0 ignores groups and modes: marks set through modes 2 to 4 are cleared here
            // too.
            for (li_t* o : items)
                o->flags &= ~lif_marked;
            it->flags |= lif_marked;
            sel = index;
        }
        break;
    case 1:
        // A command is never marked. The notice carries its index although sel does not take it,
        // and menu_t::on_msg reads the choice from there.
        if (live) {
            notify({UI_SEL_CHG, prev, index});
            notify({UI_MENU_CMD, index});
        }
        if (!has_ls(lvs_keep_prev_sel))
            sel = -1;
        return -1;
    case 2:
        it->flags ^= lif_marked;
        // sel follows the item marked last. After marking 2 and then 5, unmarking 2 leaves sel at
        // 5, while unmarking 5 sets it to -1.
        if (it->marked())
            sel = index;
        else if (sel == index)
            sel = -1;
        break;
    case 3:
    case 4:
        if (it->marked()) {
            // Picking a marked item again only repeats the command in mode 3, so its group keeps a
            // mark; mode 4 falls through to unmarking it.
            if (it->sel_mode == 3) {
                if (live)
                    notify({UI_MENU_CMD, index});
                return -1;
            }
            it->flags &= ~lif_marked;
            sel = -1;
            break;
        }
        for (li_t* o : items)
            if (o->group == it->group && (o->sel_mode == 3 || o->sel_mode == 4))
                o->flags &= ~lif_marked;
        it->flags |= lif_marked;
        sel = index;
        break;
    default:
        break;
    }
    if (live) {
        notify({UI_MENU_CMD, index});
        notify({UI_SEL_CHG, prev, sel});
    }
    return sel;
}

// Flips the box without looking at lvs_checks_ro, so callers must test that style first or, as
// on_checks_btns does, rely on chk_hot being -1 for read-only boxes.
void lv_t::toggle_check(int32_t index)
{
    li_t* it = item_at(index);
    if (!it)
        return;
    it->flags ^= lif_checked;
    notify({UI_CHECK, index});
}

// The full click: selection, both click notices, then check and sound. The kind is 1 for the left
// button, 2 for the right and 4 for a shortcut key.
void lv_t::click_item(int32_t index, int32_t kind)
{
    clicked = index;
    select(index);
    // Looked up only after select, whose notices run handlers that may alter the list.
    li_t* it = item_at(index);
    if (it) {
        notify({UI_ITEM_CLICK_EX, index, it->value, reinterpret_cast<intptr_t>(it->data), kind});
        if (item_at(index) != it)
            return;  // a handler changed the list
        notify({UI_ITEM_CLICK, index, reinterpret_cast<intptr_t>(it->data), reinterpret_cast<intptr_t>(it->data),
                kind});
    }
    if (has_ls(lvs_click_checks) && !has_ls(lvs_checks_ro))
        toggle_check(index);
    if (has_ls(lvs_click_snd))
        play_click();
}

void lv_t::track_hover()
{
    pt_t mp = mouse_logical_pos();
    int part = -1;
    int32_t i = hit_test(mp.x, mp.y, &part);
    const int32_t prev = hot;
    int32_t nh = i;
    li_t* it = item_at(i);
    // A disabled item in a list with lvs_dis_active skips the test below, so it becomes hot even
    // with lif_never_hot.
    bool dis_ok = has_ls_own(lvs_dis_active) && it && it->disabled();
    if (!dis_ok && it) {
        if (!is_selectable(i) || (it->flags & lif_never_hot))
            nh = -1;
    }
    hot = nh;
    hover = i;
    // Read-only boxes never become hot (a stale value would swallow the next press).
    chk_hot = (!has_ls(lvs_checks_ro) && part == lip_check && nh >= 0) ? nh : -1;
    // Parts 0 to 3 are item buttons, and the part number serves directly as the index into btns.
    if (nh >= 0 && part >= 0 && part <= 3) {
        btn_hot = nh;
        btn_hot_idx = part;
    } else {
        btn_hot = btn_hot_idx = -1;
    }
    if (hot != prev) {
        hover = hot;
        if (is_live())
            notify({UI_HOT_CHG, hot, hot});
    }
}

void lv_t::on_key_up(const ui_msg_t& m)
{
    // A zero code would match the first item whose key is 0.
    if (m.a1 == 0)
        return;
    for (int32_t i = 0; i < count(); ++i)
        if (items[size_t(i)]->key == m.a1) {
            click_item(i, 4);
            return;
        }
}

void lv_t::on_checks_btns(const ui_msg_t& m)
{
    using namespace lv_input_cpp;
    switch (m.code) {
    case UI_LBTN_DOWN:
        // The check box goes before the buttons, and both use what track_hover found for this same
        // message.
        if (chk_hot >= 0) {
            toggle_check(chk_hot);
        } else if (li_t* it = item_at(btn_hot); it && btn_hot_idx >= 0 && btn_hot_idx < int32_t(btns.size())) {
            if (!(it->flags & lif_btn_disabled(btn_hot_idx))) {
                // The first notice goes out with the press itself; the reset makes the repeats
                // wait the whole 0.3 s after it.
                lv_btn_rep = {};
                notify({UI_ITEM_BTN, btn_hot, btn_hot_idx});
            }
        }
        break;
    case UI_IDLE:
        // Everything is tested again on each idle message, because the pointer, the items or the
        // disabled bits may have changed since the press.
        if (has_ls(lvs_btn_repeat) && ui_lbtn_down() && item_at(btn_hot) && btn_hot_idx >= 0 &&
            btn_hot_idx < int32_t(btns.size()) && !(items[size_t(btn_hot)]->flags & lif_btn_disabled(btn_hot_idx))) {
            if (lv_repeat_due(lv_btn_rep))
                notify({UI_ITEM_BTN, btn_hot, btn_hot_idx});
        }
        break;
    case UI_LBTN_UP:
        lv_btn_rep = {};
        break;
    default:
        break;
    }
}

void lv_t::on_mouse(const ui_msg_t& m)
{
    using namespace lv_input_cpp;
    const bool right_ok = has_ls_own(lvs_right_btn);
    const bool is_release = m.code == UI_LBTN_UP || (right_ok && m.code == UI_RBTN_UP);
    // Presses on a check box or item button belong to on_checks_btns; letting them through would
    // click the item as well.
    const bool gated = item_at(hot) && mouse_in_view() && chk_hot < 0 && btn_hot < 0;
    if (!gated) {
        // A release anywhere ends the press, so a later release over the item is no click.
        if (is_release) {
            pressed = -1;
            lv_press_rep = {};
        }
        return;
    }
    li_t* it = items[size_t(hot)];
    if (m.code == UI_LBTN_DOWN || (right_ok && m.code == UI_RBTN_DOWN)) {
        lv_press_rep = {};
        // Items of mode 0 are selected on the press and never set pressed, so their release sends
        // no click notices. The other modes wait for a release over the same item.
        if (it->sel_mode != 0) {
            pressed = hot;
        } else {
            // The index is copied because handlers run by select may change hot.
            int32_t i = hot;
            select(i);
            if (has_ls(lvs_click_checks) && !has_ls(lvs_checks_ro))
                toggle_check(i);
        }
    } else if (is_release) {
        int32_t p = pressed;
        // Cleared before the click, so handlers run by it find no press pending. A press on item 2
        // released over item 5 clicks nothing.
        pressed = -1;
        lv_press_rep = {};
        if (p == hot && !drag_mgr().is_dragging())
            click_item(p, m.code == UI_LBTN_UP ? 1 : 2);
    } else if (m.code == UI_IDLE) {
        // Repeats send only the click notices and bypass select, so neither UI_SEL_CHG nor
        // UI_MENU_CMD goes out until the release.
        if (pressed == hot && ui_lbtn_down() && !drag_mgr().is_dragging() && it->sel_mode == 1 &&
            (it->flags & lif_repeat) && lv_repeat_due(lv_press_rep)) {
            intptr_t d = reinterpret_cast<intptr_t>(it->data);
            int32_t i = hot;
            notify({UI_ITEM_CLICK_EX, i, it->value, d, 1});
            if (item_at(i) == it)
                notify({UI_ITEM_CLICK, i, d, d, 1});
        }
    }
}

bool lv_t::dispatch(const ui_msg_t& m)
{
    // For an idle message the repeat style is taken out of both style words while the base class
    // dispatches, and held_ls_ holds it meanwhile. A nested idle message finds no bits left and
    // goes straight to the base, so held_ls_ is not overwritten.
    uint32_t bits = (ex_style | class_ex_style) & lvs_btn_repeat;
    if (m.code != UI_IDLE || !bits)
        return title_wnd_t::dispatch(m);
    // The two words are remembered apart, so that each gets back only the bits it had.
    uint32_t own = ex_style & bits, cls = class_ex_style & bits;
    ex_style &= ~bits;
    class_ex_style &= ~bits;
    held_ls_ = bits;
    bool r = title_wnd_t::dispatch(m);
    // The window is freed only after the handlers return, so the bits can go back.
    held_ls_ = 0;
    ex_style |= own;
    class_ex_style |= cls;
    return r;
}

bool lv_t::on_msg(const ui_msg_t& m, wnd_t* sender)
{
    if (sender == this) {
        if (m.code == UI_TIP_REQ && item_tooltip())
            return true;
        if (m.code == UI_PARENT_LAID_OUT) {
            refresh();
            // With a gap of 2 and items 22 high, row 10 scrolls to 240.
            if (keep_row >= 0)
                scroll_to_y(keep_row * (lay->gap_y + item_h));
        } else if (enabled_chain() && !scroll_drag_active) {
            // A press or release also takes the item under the pointer now (the run loop puts it
            // at the button message's point): the hot item follows the mouse once per frame, and a
            // slow frame that took a move and a click together chose the item hovered before.
            if (m.code == UI_UPDATE || (m.code >= UI_LBTN_DOWN && m.code <= UI_MBTN_DBL))
                track_hover();
            // With this style bit hovering is still tracked, but keys, checks, buttons and clicks
            // are ignored.
            if (!has_style(0x80)) {
                if (m.code == UI_KEY_UP)
                    on_key_up(m);
                on_checks_btns(m);
                on_mouse(m);
            }
        }
        on_drag_msg(m);
    }
    return title_wnd_t::on_msg(m, sender);
}
