// The drag manager's side in the window tree: the windows' own drag highlights and their
// drag-trigger words.
#pragma once

#include <cstdint>

class wnd_t;

// Drag window install: the drag manager draws the dragged window's and the drop target's own
// highlights (draw_drag_src and draw_drop_tgt) from now on.
void drag_wnd_install();
// Window set drag bits: the window's drag-trigger word from the four trigger bits (0x2 left press,
// 0x4 middle press, 0x8 left click, 0x10 middle click), marked as set; 0 without any of them.
void wnd_set_drag_bits(wnd_t* w, uint32_t bits);
