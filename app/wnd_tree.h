// The window tree as the frame sees it. The toolkit (a higher layer) owns the
// windows and installs its implementation at start-up; until then the frame
// runs with no windows at all.
#pragma once

#include <cstdint>
#include <vector>

#include "app/ui_msg.h"
#include "base/geom.h"

class wnd_t;  // the toolkit's window

// Window tree: the entry points of the toolkit that the frame calls.
class wnd_tree_t {
public:
    virtual ~wnd_tree_t() = default;

    // Desktop: the root window of the tree (none without a toolkit).
    virtual wnd_t* desktop() { return nullptr; }
    // Create desktop: sets the root window up with no parent, id 0 and the rectangle.
    virtual void create_desktop(rect_t) {}
    // Destroy all: every window gets 0xA029 and is destroyed.
    virtual void destroy_all() {}

    // Dispatch: routes a message into the window's subtree; true when handled.
    virtual bool dispatch(wnd_t*, const ui_msg_t&) { return false; }
    // Click: the window's click operation for a press and release over it.
    virtual bool click(wnd_t*, const ui_msg_t&) { return false; }
    // Notify: the window's notify operation (enter, leave, drag messages).
    virtual void notify(wnd_t*, const ui_msg_t&) {}
    // Broadcast: the message to the on-message operation of the window and each of its created,
    // shown descendants (depth first; a hidden window's descendants are skipped).
    virtual void broadcast(wnd_t*, const ui_msg_t&) {}

    // Hit test: the deepest window under the point below root (not root itself), or none.
    virtual wnd_t* hit_test(wnd_t*, pt_t) { return nullptr; }
    // Rect: the window rectangle.
    virtual rect_t rect(wnd_t*) { return {}; }
    // Parent window (none for the desktop).
    virtual wnd_t* parent(wnd_t*) { return nullptr; }
    // Clickable: created, enabled all the way up, and not a marked radio member.
    virtual bool clickable(wnd_t*) { return false; }
    // Drag bits: the window's drag-trigger word.
    virtual uint32_t drag_bits(wnd_t*) { return 0; }
    // Has children.
    virtual bool has_children(wnd_t*) { return false; }
    // Focus child: the child with the lowest focus order above 0, or none.
    virtual wnd_t* focus_child(wnd_t*) { return nullptr; }
    // Activate and deactivate: the window gains or loses the focus.
    virtual void activate(wnd_t*) {}
    virtual void deactivate(wnd_t*) {}

    // Update tree: the per-frame update of the window and its subtree.
    virtual void update_tree(wnd_t*) {}
    // Draw tree: paints the window and its subtree in z-order.
    virtual void draw_tree(wnd_t*) {}
    // Draw tree under / over: the frame paints the desktop in two passes, the windows that stand
    // under its floating texts, then, after those texts, the ones that stand over them (the
    // tooltip, whose title a rising number must not hide).
    virtual void draw_tree_under(wnd_t* w) { draw_tree(w); }
    virtual void draw_tree_over(wnd_t*) {}

    // Set modal flags of the window's modal run (0 outside one).
    virtual void set_modal_flags(wnd_t*, uint32_t) {}
    // Set z-order of the window (its place among its siblings).
    virtual void set_z_order(wnd_t*, uint32_t) {}
    // Show modal window: shows it, runs on_show and on_shown over its subtree and places it.
    virtual void show_modal_wnd(wnd_t*, uint32_t /*flags*/) {}
    // Hide: the window is hidden.
    virtual void hide(wnd_t*) {}
    // Show: the window is shown.
    virtual void show(wnd_t*) {}
    // Modal end: the window's end operation with the result, then OK when it is -1.
    virtual void modal_end(wnd_t*, int /*result*/) {}

    // Tooltip filter: the tooltip side sees every dispatched message; true when it took the message
    // itself (the wheel turning the pages of a long tooltip).
    virtual bool tip_filter(const ui_msg_t&) { return false; }
    // Tooltip update: the tooltip timing with the frame's time step.
    virtual void tip_update(double) {}
    // Clear thumb drag: the scroll windows stop dragging their thumbs.
    virtual void clear_thumb_drag() {}

    // Scene-level windows: the desktop's direct children with z-order at most 0x3fffffff.
    // Hide scene windows: hides every one of them.
    virtual void hide_scene_windows() {}
    // Lay out desktop: brings the desktop's child list up to date.
    virtual void layout_desktop() {}
    // Collect scene windows: appends every created, shown one.
    virtual void collect_scene_windows(std::vector<wnd_t*>&) {}
};

// The tree in use: the installed one, or an empty tree without windows.
wnd_tree_t& wnd_tree();
// Installs the toolkit's tree (not owned); null puts the empty tree back.
void set_wnd_tree(wnd_tree_t* tree);
