/*
 * Lays out a strip of buttons that grows by one button with each add_btn; the count of live
 * buttons gives the new length, and the finished button is handed to the window registry.
 */
#include "gui/tool_bar.h"

tool_bar_t::tool_bar_t()
{
    w = 32;
    h = 32;
    spacing = 2;
}

int32_t tool_bar_t::btn_count() const
{
    int32_t n = 0;
    for (const wnd_t* c : children)
        if (!c->is_dying() && dynamic_cast<const tool_btn_t*>(c))
            ++n;
    return n;
}

tool_btn_t* tool_bar_t::add_btn(const char16_t* caption, int32_t id, uint32_t style, int32_t key, intptr_t value)
{
    // Counted before the new button exists, hence n + 1 buttons and n gaps: with 32-pixel buttons
    // and spacing 2, a third button gives 3 * 32 + 2 * 2 = 100 pixels plus the insets.
    int32_t n = btn_count();
    rect_t c = client_rect();
    bool column = has_ex_style(tbx_column);
    if (column)
        set_client_size(c.w, (n + 1) * btn_h + n * spacing + pad.t + pad.b);
    else
        set_client_size((n + 1) * btn_w + n * spacing + pad.l + pad.r, c.h);
    auto b = std::make_unique<tool_btn_t>();
    rect_t r{0, 0, btn_w, btn_h};
    ui_setup_wnd(b.get(), style | (column ? 0x408000u : 0x804000u), this, &r, id, value, nullptr);
    b->set_font(font);
    b->text_dirty = 1;
    if (key)
        b->set_keys(key);
    b->tip_rect = tip_rect;
    b->tip_mode = tip_mode;
    b->tip_width = tip_width;
    b->help_key = help_key;
    if (caption)
        b->set_text(Str(caption), false);
    if (has_ex_style(tbx_id_result))
        b->result = id;
    return ui_create_reg(std::move(b));
}

// Sized for one button however many exist; the next add_btn counts them again.
void tool_bar_t::set_btn_size(int32_t bw, int32_t bh)
{
    btn_w = bw;
    btn_h = bh;
    set_client_size(pad.l + pad.r + bw, pad.t + pad.b + bh);
}
