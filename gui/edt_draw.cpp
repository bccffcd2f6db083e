// Drawing of the edit field: the content clipped to the text rectangle, the selection under the
// text, the frame by focus and hover, and the blinking caret.
#include <algorithm>

#include "app/draw.h"
#include "app/frame_timer.h"
#include "app/run_loop.h"
#include "gui/clip_keep.h"
#include "gui/edt.h"

void _edt_t::draw_pre() { clip_.push(text_rect()); }

void _edt_t::draw_post() { clip_.pop(); }

void _edt_t::draw_text()
{
    if (has_sel()) {
        rect_t a = char_rect(sel_start), b = char_rect(sel_end);
        fill_rect({a.x, a.y, b.x + b.w - a.x, std::max(a.h, b.h)}, edt_sel_color);
    }
    wnd_t::draw_text();
}

void _edt_t::draw()
{
    wnd_t::draw();
    if (read_only())
        return;
    uint32_t frame = ui_focus == this ? 0xFF009AE2 : ui_hover == this ? 0xFF666666 : 0xFF444444;
    draw_rect(client_rect(), frame);
    if (ui_focus != this)
        return;
    blink += frame_dt();
    if (blink < 0.5) {
        rect_t k = caret_rect();
        draw_line(k.x, k.y, k.x, k.y + k.h - 1, edt_caret_color);
    }
    if (blink > 1)
        blink = 0;
}
