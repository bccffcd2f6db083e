/*
 * Turns mouse messages into one drag at a time and draws the carried thing at the mouse.
 * filter_msg remembers the press, starts a drag from a move or click on a window whose trigger
 * word allows it, and ends it on a release, the right button or Escape. In between, update follows
 * the mouse and sets the frame's cursor, and draw paints. Window handlers called along the way may
 * refuse, change fields or destroy windows, so the pointers are read again after each
 * notification.
 */
#include "app/drag.h"

#include <cstdlib>

#include "app/draw.h"
#include "app/frame_parts.h"
#include "app/input.h"
#include "app/run_loop.h"
#include "app/tex.h"
#include "app/wnd_tree.h"
#include "base/snippet.h"

namespace {

// Has trigger: the window's drag-trigger word has the bit of the trigger.
bool has_trigger(wnd_t* w, int32_t trigger)
{
    // The trigger number is the bit position: trigger 3 tests 1 << 3 = 0x8, the left-click
    // pick-up. The range check keeps the shift defined and turns away the idle value 0.
    return w && trigger > 0 && trigger < 31 && (wnd_tree().drag_bits(w) & (1u << trigger));
}

}  // namespace

uint32_t drag_bits_for(uint32_t bits)
{
    // 0x1E joins the four trigger bits 0x2 to 0x10. Other bits are dropped: 0x40000002 becomes
    // 0x80000002, and 0x40000000 alone becomes 0.
    uint32_t t = bits & 0x1E;
    return t ? t | drag_bits_set : 0;
}

drag_draw_hooks_t& drag_draw_hooks()
{
    static drag_draw_hooks_t hooks;
    return hooks;
}

void drag_mgr_t::clear_drag()
{
    src = nullptr;
    tgt = nullptr;
    src_idx = -1;
    tgt_idx = -1;
    ud[0] = ud[1] = 0;
    go_on = 1;
    drop_ok = 1;
    icon = nullptr;
    icon_sz = 0;
    draw_fn = nullptr;
    cursor = 4;
}

void drag_mgr_t::reset()
{
    clear_drag();
    trigger = 0;
    press = {-1, -1};
}

void drag_mgr_t::start(wnd_t* w)
{
    // A busy frame swallows input, so nothing may be picked up either.
    if (!w || ui_busy)
        return;
    // Set before the notification, so the handler already finds itself the source and can fill in
    // the icon, draw function or user words.
    src = tgt = w;
    go_on = 1;
    wnd_tree().notify(w, {UI_DRAG_START});
    // The handler may have refused, or destroyed the source (forget_wnd then reset us).
    if (src && go_on)
        update_target();
    else
        clear_drag();  // nothing the refusing source set may outlive it
}

void drag_mgr_t::update_target()
{
    if (!src)
        return;
    wnd_tree_t& t = wnd_tree();
    tgt = ui_hover;
    // Asked afresh over every target: a refusal belongs to the target that made it.
    drop_ok = 1;
    if (tgt)
        t.notify(tgt, {UI_DRAG_OVER});
    if (src)
        t.notify(src, {UI_DRAG_MOVE});
}

void drag_mgr_t::drop()
{
    wnd_tree_t& t = wnd_tree();
    // Each read afresh: a handler may destroy the other window.
    if (src)
        t.notify(src, {UI_DROP_SRC});
    if (tgt)
        t.notify(tgt, {UI_DROP_TGT});
    // Comes last because both handlers may still need the source, the indexes and the user words.
    reset();
}

bool drag_mgr_t::filter_msg(const ui_msg_t& msg)
{
    // Button messages are swallowed during a drag, while moves and other keys pass on. A drag
    // picked up by a click began on a release, so the next press is swallowed and the release
    // after it drops.
    if (is_dragging()) {
        switch (msg.code) {
        case UI_LBTN_UP:
        case UI_MBTN_UP:
            drop();
            return true;
        case UI_LBTN_DOWN:
        case UI_RBTN_DOWN:
        case UI_MBTN_DOWN:
            return true;
        case UI_RBTN_UP:
            reset();
            return true;
        case UI_KEY_UP:
            if (msg.a1 != key_escape)
                return false;
            reset();
            return true;
        default:
            return false;
        }
    }
    switch (msg.code) {
    case UI_MOUSE_MOVE: {
        wnd_t* cap = ui_capture;
        pt_t p = ui_msg_point(msg);
        // Either axis is enough: from (100, 100) a move to (108, 100) starts the drag, but (107,
        // 107) does not.
        if (cap && !ui_busy && (std::abs(p.x - press.x) >= drag_distance || std::abs(p.y - press.y) >= drag_distance) &&
            has_trigger(cap, trigger))
            start(cap);
        break;
    }
    case UI_LBTN_DOWN:
    case UI_MBTN_DOWN:
        trigger = msg.code == UI_LBTN_DOWN ? 1 : 2;
        press = ui_msg_point(msg);
        break;
    case UI_LBTN_UP:
    case UI_MBTN_UP:
        if (wnd_t* c = ui_clicked) {
            trigger = msg.code == UI_LBTN_UP ? 3 : 4;
            if (has_trigger(c, trigger))
                start(c);
        }
        break;
    default:
        break;
    }
    // Even the message that has just started a drag is passed on.
    return false;
}

void drag_mgr_t::update()
{
    if (!is_dragging())
        return;
    if (ui_mouse_moved())
        update_target();
    // The handlers run by update_target may have ended the drag.
    if (!src)
        return;
    uint32_t bits = wnd_tree().drag_bits(src);
    ui_frame_cursor = cursor;
    if (bits & drag_cursor_default)
        ui_frame_cursor = 0;
    // Tested last, so hiding wins when both cursor bits are set.
    if (bits & drag_cursor_hidden)
        ui_frame_cursor = -1;
}

void drag_mgr_t::draw()
{
    if (!is_dragging())
        return;
    const drag_draw_hooks_t& hooks = drag_draw_hooks();
    if (!(wnd_tree().drag_bits(src) & drag_bits_set)) {
        if (hooks.src_highlight)
            hooks.src_highlight(src);
        if (tgt && drop_ok && hooks.drop_highlight)
            hooks.drop_highlight(tgt);
    }
    pt_t m = ui_mouse_pos();
    rect_t r{m.x, m.y, 32, 32};
    if (draw_fn) {
        // A copy: the function may end the drag while it draws.
        drag_draw_fn fn = draw_fn;
        fn(r, src, ud[0], ud[1]);
    } else if (icon) {
        // A sized icon is centred on the mouse: size 40 at (100, 100) starts at (80, 80). Size 0
        // uses the 32-pixel square whose top left corner is the mouse.
        draw_tex(icon, icon_sz > 0 ? rect_t{m.x - icon_sz / 2, m.y - icon_sz / 2, icon_sz, icon_sz} : r);
    }
    if (!drop_ok) {
        static kept_tex_t no_drop(u"ico/no_drop");
        draw_tex(no_drop.get(), r);
    }
}

void drag_mgr_t::set_icon(const Str& name, int32_t size)
{
    icon = get_texture(name);
    icon_sz = size;
}

void drag_mgr_t::forget_wnd(wnd_t* w)
{
    if (!w)
        return;
    // Losing the source ends the drag at once, so no later frame touches the dead window. Losing
    // the target only leaves the drag without one until the target is next updated.
    if (w == src)
        reset();
    else if (w == tgt)
        tgt = nullptr;
}

drag_mgr_t& drag_mgr()
{
    static drag_mgr_t mgr;
    return mgr;
}

void drag_forget_wnd(wnd_t* w) { drag_mgr().forget_wnd(w); }

bool drag_filter_msg(const ui_msg_t& msg) { return drag_mgr().filter_msg(msg); }
void drag_update() { drag_mgr().update(); }
void drag_draw() { drag_mgr().draw(); }
bool drag_is_dragging() { return drag_mgr().is_dragging(); }
