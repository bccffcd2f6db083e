// Services that the window base calls but that other parts of the toolkit provide: the tooltip
// timing, the popup menu, dialogs, editors, the help boxes and the help browser.
#pragma once

#include <cstdint>
#include <functional>

#include "app/ui_msg.h"
#include "base/str.h"

class wnd_t;
struct tip_info_t;

// Tooltip record: the one global record that windows fill when asked for their tooltip.
tip_info_t& tip_record();
// Tooltip check message: hides a shown tooltip that the message makes stale; true when the message
// was the wheel turning the page of a tooltip too long for the screen (nothing else gets it then).
bool tip_check_msg(const ui_msg_t& m);
// Tooltip tick: the per-frame tooltip timing.
void tip_tick(double dt);
// Tooltip shown for: a tooltip is shown for that window now.
bool tip_shown_for(const wnd_t* w);
// Tooltip forget window: the tooltip side drops every pointer to a window being destroyed.
void tip_forget_wnd(wnd_t* w);

// Context menu start: the global popup menu emptied for a context menu (tooltip width 320, mode 2).
void ctx_menu_start();
// Context menu run: runs the popup menu at a point; the chosen top-level index (-1: none).
int32_t ctx_menu_run(int32_t x, int32_t y);

// Window is dialog: the window is a dialog (dlg2_t).
bool wnd_is_dlg(const wnd_t* w);
// Dialog try end: a window with a result code was clicked inside the dialog; the dialog ends its
// run with the result when its closing check accepts (a window that is no dialog ends it at once).
void dlg_try_end(wnd_t* dlg, int32_t result, wnd_t* sender);
// Window is edit field (edt_t) / editable memo (emo_t): they keep Space and Return for themselves.
bool wnd_is_edt(const wnd_t* w);
bool wnd_is_emo(const wnd_t* w);

// UI show help: the help text box with a mark-up text (small: the small box).
void ui_show_help(const Str& markup, bool small);
// UI show text help: the text box that shows a dialog's "_h" help text.
void ui_show_text_help(const Str& text, bool small);
// Tooltip text resolve: a tooltip id or text as mark-up (unset: the text as it is).
Str tip_text_resolve(const Str& text);
// Tooltip text resolve set: installs the resolver (null: the text as it is).
void tip_text_resolve_set(Str (*fn)(const Str&));
// Help box hook: takes the help texts instead of the box (kind 0 the mark-up help, 1 a dialog's
// "_h" text); empty, both show the text box.
// seam: empty shows the text box, read through help_box_show; replaced by DlgTest, BusFoundTest
std::function<void(int kind, const Str& text, bool small)>& help_box_hook();
// Help box show: the help text box (640 x 400 when small, else 960 x 800), or the seam when a test
// set it.
void help_box_show(int kind, const Str& text, bool small);

// Help open: opens the help browser on a topic.
void hlp_open(const Str& key);
