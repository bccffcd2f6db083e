// The one tooltip window of the program and its timing: after the mouse has rested over a window
// that has something to say, the window's answer is shown beside it, the list item or the text
// hot spot it belongs to; it goes as soon as the mouse moves onto something else, a button is
// held or the program is busy.
#pragma once

#include <cstdint>

#include "app/ui_msg.h"
#include "base/geom.h"
#include "gui/wnd.h"
#include "gui/wnd_seams.h"

// The mouse marker of an anchor: x = y = -2 places the anchor at the mouse.
inline constexpr int32_t tip_at_mouse = -2;
// Width rule that means an automatic width without limit.
inline constexpr int32_t tip_width_unlimited = 1000000000;
// Rest time in seconds before a tooltip shows.
inline constexpr double tip_rest_time = 0.2;

// Tooltip window: a window with one further set-up operation.
class tip_wnd_t : public wnd_t {
public:
    // Init tip: the tooltip set-up with the style plus automatic width and height, without the
    // z-order and the maximum width of the program's one tooltip window.
    virtual void init_tip(uint32_t style);
};

// Tooltip item id: the hovered item's index, set by the answering code.
extern int32_t tip_item_id;

// Tooltip pre-show hook: rewrites the record just before it is shown (the link-id resolver).
using tip_pre_show_fn = void (*)(tip_info_t& rec);
// Tooltip set pre-show: installs the hook; returns the one it replaces.
tip_pre_show_fn tip_set_pre_show(tip_pre_show_fn fn);

// Tooltip window: the program's one tooltip window, set up on first use.
tip_wnd_t& tip_wnd();
// Tooltip hide: hides the window and forgets the shown tooltip.
void tip_hide();
// Tooltip show: fills, sizes and places the tooltip window from a record.
void tip_show(tip_info_t& rec);
// Tooltip reset: empties a record (unset anchor, mode 0, the default width, no texts, keys or item).
void tip_reset(tip_info_t& rec);
// Tooltip set width: the default width of a reset record; returns the previous one.
int32_t tip_set_width(int32_t n);
// Tooltip set font: the tooltip window's font slot; returns the previous one.
int32_t tip_set_font(int32_t n);
// Tooltip set font (variant): sets the font and returns the window.
tip_wnd_t& tip_set_font_wnd(int32_t n);
// Tooltip visible: the tooltip window is shown.
bool tip_visible();
// Tooltip placement: where a tooltip of that size goes for an anchor (mouse marker already
// replaced) and a mode, kept on a screen of that size.
pt_t tip_place(const rect_t& anchor, int32_t mode, sz_t tip, sz_t screen);
// Tooltip state reset: hides the tooltip and restarts the timing (tests and a second start-up).
void tip_state_reset();
