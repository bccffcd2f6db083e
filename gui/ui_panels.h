// Small panel helpers: a titled panel holding one edit field, and the look of memo text views.
#pragma once

#include <cstdint>

#include "base/str.h"

class wnd_t;
class _edt_t;

// UI new titled edit: a 160 x 96 panel at the parent's origin with the id, titled when a title is
// given, holding a 128 x 32 edit field with the text; the edit field.
_edt_t* ui_new_titled_edit(wnd_t* parent, int32_t id, const Str& title, const Str& text);
// Use memo look: the sub-panel skin with outsets of 2, margins and text pads of 8, wrapped text.
void use_memo_look(wnd_t* w);
