// Setting a window's text from a per-frame refresh.
#pragma once

#include "gui/wnd.h"

// Set text kept: as set_text with a layout, but nothing when that text is shown already (screens
// refresh their labels every frame, and a layout measures every glyph again).
inline void set_text_kept(wnd_t* w, const Str& text)
{
    if (!w || (!w->text_dirty && w->mtext.text().view() == text.view()))
        return;
    w->set_text(text, true);
}
