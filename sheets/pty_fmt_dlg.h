// Party formation dialog: a row of the ten templates, the 5 x 5 grid of the party's places where
// portraits can be dragged (which makes the formation custom), and the formation's name.
#pragma once

#include <cstdint>

class wnd_t;
class bar_t;
class lbl_t;
class u_bar_t;

// Open: the dialog on the party's formation, run modally; OK applies it. True after OK.
bool pty_fmt_dlg_open();
// Apply: the party's template becomes the edited one; a custom formation also stores the grid's
// ids (the empty places as 0).
void pty_fmt_dlg_apply();

// The dialog's parts for tests and owners: null before first use.
wnd_t* pty_fmt_dlg_wnd();
bar_t* pty_fmt_dlg_tpl_bar();
u_bar_t* pty_fmt_dlg_grid();
lbl_t* pty_fmt_dlg_lbl();
