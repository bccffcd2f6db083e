// Services that the window base calls but that other parts of the toolkit provide: the tooltip
// timing, the popup menu, dialogs, editors, the help browser, scroll bars and the pulsing
// colours. Their stand-ins are kept together in wnd_placeholders.cpp; each real one replaces its
// stand-in line.
#pragma once

#include <cstdint>

#include "app/ui_msg.h"
#include "base/str.h"

class wnd_t;
struct tip_info_t;

// Tooltip record: the one global record that windows fill when asked for their tooltip.
tip_info_t& tip_record();
// Tooltip check message: hides a shown tooltip that the message makes stale.
void tip_check_msg(const ui_msg_t& m);
// Tooltip tick: the per-frame tooltip timing.
void tip_tick(double dt);
// Tooltip shown for: a tooltip is shown for that window now.
bool tip_shown_for(const wnd_t* w);
// Tooltip forget window: the tooltip side drops every pointer to a window being destroyed.
void tip_forget_wnd(wnd_t* w);

// Context menu start: the global popup menu emptied for a context menu (tooltip width 320, mode 2).
void ctx_menu_start();
// Context menu run: runs the popup menu at a point; the chosen value (0: none).
int32_t ctx_menu_run(int32_t x, int32_t y);

// Window is dialog: the window is a dialog (dlg2_t).
bool wnd_is_dlg(const wnd_t* w);
// Dialog end request: the dialog ends its run with the result when its closing check accepts.
void dlg_end_request(wnd_t* dlg, int32_t result);
// Window is edit field (edt_t) / editable memo (emo_t): they keep Space and Return for themselves.
bool wnd_is_edt(const wnd_t* w);
bool wnd_is_emo(const wnd_t* w);

// Help open: opens the help browser on a topic.
void hlp_open(const Str& key);
// Scroll thumb drag clear: the scroll windows stop dragging their thumbs.
void scroll_thumb_drag_clear();
// Pulse colour: the highlight colour that pulses with the frame cycles (white, alpha waving).
uint32_t pulse_color();
