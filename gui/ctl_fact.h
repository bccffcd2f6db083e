// The split button and the window factories of labels, rows, text views, panels, bars and
// spacers used all over the game's dialogs.
#pragma once

#include <cstdint>

#include "gui/cbo.h"
#include "gui/mmo.h"

// Split button: a main button and an arrow button beside it; both commands bubble to the owner.
class cb_btn_t : public wnd_t {
public:
    btn_t* main = nullptr;   // the main button
    btn_t* arrow = nullptr;  // the arrow button

    // Set look: the main button's icon and tooltip, the arrow's tooltip.
    virtual void set_look(tex_t* icon, const Str& tip, const Str& arrow_tip) = 0;
    // Set content: the main button's caption (no layout), then the look.
    virtual void set_content(const Str& caption, tex_t* icon, const Str& tip, const Str& arrow_tip) = 0;
    // Set base colour: both buttons.
    virtual void set_base_color(uint32_t c) = 0;
};

// Split button: the concrete class.
class _cb_btn_t : public cb_btn_t {
public:
    void create() override;
    void set_look(tex_t* icon, const Str& tip, const Str& arrow_tip) override;
    void set_content(const Str& caption, tex_t* icon, const Str& tip, const Str& arrow_tip) override;
    void set_base_color(uint32_t c) override;
};

_cb_btn_t* ui_new_cb_btn(wnd_t* parent, uint32_t style, int32_t n);
lbl_t* ui_new_txt_lbl(const Str& caption, wnd_t* parent, uint32_t style, const uint32_t* colour, int32_t font,
                      int32_t h, int32_t w, const uint32_t* bg);
lbl_t* ui_new_lbl_sized(wnd_t* parent, uint32_t style, int32_t w, int32_t h);
_cbo_t* ui_new_cbo_row(wnd_t* parent, const Str& caption, const uint32_t* colour, int32_t font, int32_t h, int32_t w,
                       int32_t x, uint32_t style);
_edt_t* ui_new_edt_row(wnd_t* parent, const Str& caption, const uint32_t* colour, int32_t font, int32_t h, int32_t w,
                       int32_t x, uint32_t style);
_edt_t* ui_new_edt_rd_row(btn_t** out_btn, wnd_t* parent, const Str& caption, int32_t w, int32_t x, uint32_t style,
                          uint32_t lbl_style);
mmo_t* ui_new_mmo_ex(wnd_t* parent, uint32_t style, int32_t size, const sides_t& text_insets, const sides_t& margins,
                     wnd_t* buddy);
mmo_t* ui_new_mmo_at(wnd_t* parent, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t style);
wnd_t* ui_new_overlay(int32_t x, int32_t y, int32_t w, int32_t h);
wnd_t* ui_new_pad_panel(wnd_t* parent, uint32_t style, int32_t w, int32_t h, int32_t inset, int32_t spacing,
                        uint32_t colour);
wnd_t* ui_new_top_bar(wnd_t* parent, int32_t h, uint32_t colour);
wnd_t* ui_new_bottom_bar(wnd_t* parent, int32_t h, uint32_t colour);
wnd_t* ui_new_left_bar(wnd_t* parent, int32_t w, uint32_t colour);
wnd_t* ui_new_right_bar(wnd_t* parent, int32_t w, uint32_t colour);
wnd_t* ui_new_fill_panel(wnd_t* parent, uint32_t colour);
wnd_t* ui_new_top_gap(wnd_t* parent);
spt_t* ui_new_tint_spacer(wnd_t* parent, uint32_t style, int32_t n);
spt_t* ui_new_img_spacer(wnd_t* parent, const char16_t* name, int32_t flags, uint32_t style);
spt_t* ui_new_vsep(wnd_t* parent, uint32_t style);
