// The party tip window: a small text window shown beside the party's marker on the map scenes and
// hidden by the next click or key.
#pragma once

#include "app/ui_msg.h"
#include "base/str.h"

// Party tip show: builds the window once, then shows the text aligned to the party's marker.
void pty_tip_show(const Str& text);
// Party tip visible: the window exists, is created and shown.
bool pty_tip_visible();
// Party tip input: a mouse-button or key message hides the window.
void pty_tip_input(const ui_msg_t& m);
