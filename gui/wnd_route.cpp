// Message routing inside the window tree: dispatch down the children in z-order, the three ways a
// window talks upwards (command chain, bubble, notify), the click, hit testing, the per-frame
// update and the auto-repeat of held buttons.
#include <algorithm>

#include "app/frame_timer.h"
#include "app/hooks.h"
#include "app/mtxt_text.h"
#include "app/run_loop.h"
#include "app/scene.h"
#include "base/snippet.h"
#include "gui/wnd.h"
#include "gui/wnd_frame.h"
#include "gui/wnd_internal.h"
#include "gui/wnd_seams.h"

namespace {

// Key codes that an editor may keep for itself: Space, and Return and keypad Enter (shared).
constexpr int32_t route_key_space = 32;

// Auto-repeat: whether the repeat has started and the sums of the two interval timers.
struct repeat_state_t {
    bool started = false;  // the 0.3 s delay has passed
    double delay_sum = 0;  // time summed towards the 0.3 s delay
    double step_sum = 0;   // time summed towards the next 0.03 s step
};
repeat_state_t repeat;

// Interval elapsed: adds the frame's step; true (and the sum restarts) once it passes the period.
bool interval_elapsed(double& sum, double period)
{
    sum += frame_dt();
    if (period < sum) {
        sum = 0;
        return true;
    }
    return false;
}

// True for the button messages that the window under the mouse consumes.
bool is_button_msg(uint32_t code) { return code >= UI_LBTN_DOWN && code <= UI_MBTN_DBL; }

// Offers a message to the game's hook, the window and then its ancestors and the scene.
bool offer(wnd_t* w, const ui_msg_t& m)
{
    app_msg_hook(m, w);
    if (w->is_dying())
        return true;
    if (w->on_msg(m, w))
        return true;
    if (w->is_dying())
        return true;
    return w->bubble(m);
}

}  // namespace

void wnd_repeat_reset() { repeat = {}; }

bool wnd_t::dispatch(const ui_msg_t& m)
{
    wnd_guard_t guard;
    if (dying_ || has_style(ws_mouse_through))
        return false;
    // Children first, the highest z-order first; a handler may change the list under us.
    child_snapshot_t kids(children);
    for (size_t i = kids.size(); i-- > 0;) {
        wnd_t* c = kids[i];
        if (!still_child(this, c) || !c->is_created() || c->has_style(ws_hidden | ws_disabled))
            continue;
        if (c->dispatch(m) || dying_)
            return true;
    }
    if ((m.code == UI_WHEEL_DOWN || m.code == UI_WHEEL_UP) && ui_hover != this)
        return false;
    switch (m.code) {
    case UI_IDLE:
        if (ui_capture == this && ui_hover == this && has_ex_style(wsx_auto_repeat)) {
            if (!repeat.started) {
                if (interval_elapsed(repeat.delay_sum, 0.3))
                    repeat.started = true;
            } else if (interval_elapsed(repeat.step_sum, 0.03)) {
                notify({UI_COMMAND, id});
                return true;
            }
        }
        break;
    case UI_RBTN_DOWN:
        rbtn_armed = ui_hover == this;
        break;
    case UI_MBTN_DOWN:
        mbtn_armed = ui_hover == this;
        break;
    case UI_LBTN_UP:
        wnd_repeat_reset();
        break;
    case UI_RBTN_UP: {
        bool armed = rbtn_armed && ui_hover == this;
        rbtn_armed = 0;
        if (armed) {
            bool handled = notify({UI_RCLICK, m.a1, m.a2, m.a3, m.a4});
            if (dying_)
                return true;
            if (!handled && !help_key.empty())
                hlp_open(help_key);
        }
        break;
    }
    case UI_MBTN_UP: {
        bool armed = mbtn_armed && ui_hover == this;
        mbtn_armed = 0;
        if (armed) {
            notify({UI_MCLICK, m.a1, m.a2, m.a3, m.a4});
            if (dying_)
                return true;
        }
        break;
    }
    case UI_KEY_DOWN:
    case UI_KEY_UP: {
        int32_t key = static_cast<int32_t>(m.a1);
        if (std::find(keys.begin(), keys.end(), key) != keys.end()) {
            if (!ui_handled && m.code == UI_KEY_UP) {
                if (key == route_key_space || key == key_return || key == key_kp_enter) {
                    if (wnd_is_emo(ui_focus) || (wnd_is_edt(ui_focus) && key == route_key_space))
                        return false;
                }
                if (clickable()) {
                    click(m);
                    ui_handled = true;
                    if (dying_)
                        return true;
                }
            }
        } else if (!in_focus_chain(this) && !has_ex_style(wsx_all_keys)) {
            return false;
        }
        break;
    }
    default:
        break;
    }
    if (notify(m))
        return true;
    return is_button_msg(m.code) && ui_hover == this;
}

bool wnd_t::notify(const ui_msg_t& m)
{
    wnd_guard_t guard;
    if (m.code == UI_COMMAND) {
        on_child_cmd(this);
        if (dying_)
            return true;
        bubble_cmd();
        if (dying_)
            return true;
    }
    return offer(this, m);
}

bool wnd_t::bubble(const ui_msg_t& m)
{
    wnd_guard_t guard;
    // A destroyed ancestor loses its parent link, which ends the walk there.
    for (wnd_t* a = parent; a; a = a->parent) {
        if (a->on_msg(m, this))
            return true;
        if (dying_)
            return true;
    }
    if (scene_t* s = current_scene())
        return s->on_cmd(m, this);
    return false;
}

void wnd_t::bubble_cmd()
{
    wnd_guard_t guard;
    for (wnd_t* a = parent; a; a = a->parent) {
        a->on_child_cmd(this);
        if (dying_)
            return;
    }
    if (scene_t* s = current_scene())
        s->on_child_cmd(this);
}

bool wnd_t::click(const ui_msg_t&)
{
    wnd_guard_t guard;
    if (has_style(ws_ctx_menu)) {
        ctx_menu_start();
        offer(this, {UI_CTX_MENU});
        if (dying_)
            return true;
        int32_t v = ctx_menu_run(x, y);
        if (dying_)
            return true;
        return offer(this, {UI_CTX_CMD, v});
    }
    if (!keys.empty())
        ui_pending_close_key = keys.front();
    if (result != 0) {
        if (wnd_t* d = find_dlg())
            dlg_try_end(d, result, this);
        else
            ui_modal_result = result;
    }
    if (has_style(ws_toggle))
        toggle_marked();
    on_child_cmd(this);
    if (dying_)
        return true;
    bubble_cmd();
    if (dying_)
        return true;
    return offer(this, {UI_COMMAND, id});
}

wnd_t* wnd_t::child_at(pt_t p) const
{
    for (size_t i = children.size(); i-- > 0;) {
        wnd_t* c = children[i];
        if (c->is_dying() || !c->is_created() || c->has_style(ws_hidden))
            continue;
        if (!rect_t{c->x, c->y, c->w, c->h}.contains(p))
            continue;
        if (wnd_t* d = c->child_at(p))
            return d;
        if (!c->has_style(ws_mouse_through))
            return c;
    }
    return nullptr;
}

void wnd_t::update_tree()
{
    wnd_guard_t guard;
    if (dying_ || !is_created() || has_style(ws_hidden))
        return;
    if (update_fn) {
        update_fn(this);
        if (dying_)
            return;
    }
    on_msg({UI_UPDATE}, this);
    if (dying_)
        return;
    update();
    child_snapshot_t kids(children);
    for (size_t i = 0; i < kids.size() && !dying_; ++i)
        if (still_child(this, kids[i]))
            kids[i]->update_tree();
}

void hlp_open(const Str& key)
{
    if (mtxt_hooks().show_help)
        mtxt_hooks().show_help(key);
}
