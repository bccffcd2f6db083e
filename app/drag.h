// Drag and drop: presses, moves and clicks on windows that allow it become a drag with start,
// move, over, drop and cancel messages, and the dragged thing is drawn at the mouse.
#pragma once

#include <cstdint>
#include <functional>

#include "app/ui_msg.h"
#include "base/geom.h"
#include "base/str.h"

class wnd_t;
class tex_t;

// Drag-trigger word bits of a window.
inline constexpr uint32_t drag_by_lpress = 0x2;        // drag by a left press and a move
inline constexpr uint32_t drag_by_mpress = 0x4;        // drag by a middle press and a move
inline constexpr uint32_t drag_by_lclick = 0x8;        // pick up by a left click
inline constexpr uint32_t drag_by_mclick = 0x10;       // pick up by a middle click
inline constexpr uint32_t drag_cursor_default = 0x20000000;  // show cursor 0 while dragging it
inline constexpr uint32_t drag_cursor_hidden = 0x40000000;   // hide the cursor while dragging it
inline constexpr uint32_t drag_bits_set = 0x80000000;        // set through drag_bits_for: no highlights

// Drag bits for: the drag-trigger word that wnd_set_drag_bits stores: the four trigger bits
// plus 0x80000000, or 0 when no trigger bit is given.
uint32_t drag_bits_for(uint32_t bits);

// Drag distance: a press starts a drag once the mouse is this far away in x or in y.
inline constexpr int32_t drag_distance = 8;

// Drag draw function: draws the dragged thing into the mouse rectangle for the source window,
// with the two user words. The source binds it in its drag-start handler.
using drag_draw_fn = std::function<void(const rect_t& mouse_rect, wnd_t* src, int32_t ud0, int32_t ud1)>;

// Drag draw hooks: the toolkit's highlights of the dragged window and of the drop target.
struct drag_draw_hooks_t {
    // filled by gui/drag_wnd.cpp
    std::function<void(wnd_t*)> src_highlight;   // the source's drag-source highlight
    // filled by gui/drag_wnd.cpp
    std::function<void(wnd_t*)> drop_highlight;  // the target's drop highlight
};
// Drag draw hooks: the installed highlights (the toolkit fills them).
drag_draw_hooks_t& drag_draw_hooks();

// Drag manager: the one drag in progress. The source and the target change its public fields
// from their drag message handlers.
class drag_mgr_t {
public:
    // Start: the window becomes source and target; it gets 0xA01E and may refuse by clearing go_on.
    void start(wnd_t* w);
    // Drop: the source gets 0xA021, the target 0xA022, then everything is reset.
    void drop();
    // Cancel: everything is reset without messages.
    void cancel() { reset(); }
    // Reset: every field back to its idle value, without messages.
    void reset();
    // Filter message: the manager's look at a dispatched message; true when it took it.
    bool filter_msg(const ui_msg_t& msg);
    // Update: per frame, the target follows the mouse and the frame's cursor is set.
    void update();
    // Draw: per frame, the highlights and the dragged thing at the mouse.
    void draw();
    // Is dragging: a source is set.
    bool is_dragging() const { return src != nullptr; }
    // Is dragged: the object is the source.
    bool is_dragged(const void* obj) const { return obj && obj == static_cast<const void*>(src); }
    // Update target: the window under the mouse gets 0xA020, then the source 0xA01F.
    void update_target();
    // Set icon: the picture of that name drawn at the mouse, and its size (0: the mouse rectangle).
    void set_icon(const Str& name, int32_t size);
    // Forget window: a window being destroyed stops being source (the drag ends) or target.
    void forget_wnd(wnd_t* w);

    wnd_t* src = nullptr;       // source window; set while dragging
    wnd_t* tgt = nullptr;       // target window
    int32_t src_idx = -1;       // source index (list items)
    int32_t tgt_idx = -1;       // target index (list items)
    int32_t trigger = 0;        // 1 left press, 2 middle press, 3 left click, 4 middle click
    pt_t press{-1, -1};         // point of the last left or middle press
    int32_t ud[2] = {0, 0};     // user words handed to the draw function
    int32_t go_on = 1;          // the source clears it in its drag-start handler to refuse
    int32_t drop_ok = 1;        // a target clears it in its drag-over handler to refuse a drop
    tex_t* icon = nullptr;      // picture drawn at the mouse
    int32_t icon_sz = 0;        // its size (0: the mouse rectangle)
    drag_draw_fn draw_fn;       // draws the dragged thing instead of the icon
    int32_t cursor = 4;         // cursor shown while dragging

private:
    // Clears what a source may have set for its drag (not the press that led to it).
    void clear_drag();
};

// Drag manager: the one instance.
drag_mgr_t& drag_mgr();
// Drag forget window: drag_mgr().forget_wnd (called when a window is destroyed).
void drag_forget_wnd(wnd_t* w);
