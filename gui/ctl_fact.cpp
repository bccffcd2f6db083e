// The split button and the window factories of labels, rows, text views, panels, bars and spacers.
#include "gui/ctl_fact.h"

#include <algorithm>

#include "app/tex.h"
#include "gui/dlg_lv.h"

namespace ctl_fact_cpp {

// A plain window set up at (0, 0, w, h), created and registered.
wnd_t* ctl_plain(wnd_t* parent, uint32_t style, int32_t w, int32_t h, uint32_t colour)
{
    // The colour is set while p still owns the window. The move then empties p, so callers get the
    // pointer that ui_create_reg returns. A null parent means the desktop window.
    auto p = ui_new_wnd();
    rect_t r{0, 0, w, h};
    ui_setup_wnd(p.get(), style, parent ? parent : &ui_desktop_wnd(), &r, 0, 0, nullptr);
    p->bg_color = colour;
    return ui_create_reg(std::move(p));
}

}  // namespace ctl_fact_cpp

// ---- Split button ----

void _cb_btn_t::create()
{
    // Child order decides the layout. The arrow is docked right (0x10000) at full height
    // (0x800000) and comes first, so it sits outermost. The 2-wide splitter comes next to it, and
    // the main button, filling both ways (0xC00000), takes what is left.
    arrow = ui_new_icon_btn(this, 0x810000, u"ui/menu_up", Str(), 24, 24, 0);
    arrow->icon_size = 16;
    auto sp = ui_new_splitter();
    rect_t r{0, 0, 2, 2};
    ui_setup_wnd(sp.get(), 0x810000, this, &r, 0, 0, nullptr);
    ui_create_reg(std::move(sp));
    main = ui_new_icon_caption_btn(0xC00000, this, nullptr, Str(), Str(), 0, 0);
    wnd_t::create();
}

// Both buttons are made in create(), so this and the other setters need a created control; the
// pointers are null before that.
void _cb_btn_t::set_look(tex_t* icon, const Str& tip, const Str& arrow_tip)
{
    main->icon = icon;
    main->set_tip_text(tip);
    arrow->set_tip_text(arrow_tip);
}

void _cb_btn_t::set_content(const Str& caption, tex_t* icon, const Str& tip, const Str& arrow_tip)
{
    main->set_text(caption, false);
    set_look(icon, tip, arrow_tip);
}

void _cb_btn_t::set_base_color(uint32_t c)
{
    main->set_base_color(c);
    arrow->set_base_color(c);
}

// n is the height of the control and the side of the main button; the extra 24 in the width is the
// arrow's. So n = 32 gives a window of 56 x 32.
_cb_btn_t* ui_new_cb_btn(wnd_t* parent, uint32_t style, int32_t n)
{
    auto b = std::make_unique<_cb_btn_t>();
    rect_t r{0, 0, n + 24, n};
    ui_setup_wnd(b.get(), style, parent ? parent : &ui_desktop_wnd(), &r, 0, 0, nullptr);
    // Registration has to come before the lines below: they use main and arrow, which exist once
    // create() has run.
    _cb_btn_t* cb = ui_create_reg(std::move(b));
    cb->bg_color = 0;
    Str skin;
    // The skin name follows the size, so n = 32 asks for ui/btn_32. A new size needs a skin
    // texture of that name.
    skin.set_fmt(u"ui/btn_%d", n);
    cb->main->set_skin(skin.c_str(), 1, 0);
    if (n == 32)
        cb->main->icon_size = 16;
    cb->arrow->set_skin(u"ui/btn_24", 1, 0);
    // The style from create() is replaced, not extended. Without the full-height bit the arrow
    // stays docked right but can keep the vertical place given by the move below.
    cb->arrow->style = 0x10000;
    // Puts the 24-high arrow at the bottom edge: n = 32 gives y = 8, and n = 24 gives y = 0.
    cb->arrow->move(cb->arrow->rel_rect().x, n - 24);
    cb->arrow->set_icon(u"ui/menu_16");
    return cb;
}

// ---- Labels and rows ----

lbl_t* ui_new_txt_lbl(const Str& caption, wnd_t* parent, uint32_t style, const uint32_t* colour, int32_t font,
                      int32_t h, int32_t w, const uint32_t* bg)
{
    // The two optional colours behave differently when null: the background becomes 0, while the
    // text keeps the colour the label already has. The text is set last, with font and colour in
    // place, and without a layout.
    lbl_t* l = ui_new_lbl_sized(parent, style, w, h);
    l->bg_color = bg ? *bg : 0;
    l->set_font(font);
    if (colour)
        l->text_color = *colour;
    l->set_text(caption, false);
    return l;
}

lbl_t* ui_new_lbl_sized(wnd_t* parent, uint32_t style, int32_t w, int32_t h)
{
    auto l = ui_new_lbl();
    rect_t r{0, 0, w, h};
    ui_setup_wnd(l.get(), style, parent ? parent : &ui_desktop_wnd(), &r, 0, 0, nullptr);
    return ui_create_reg(std::move(l));
}

// The label is the row and the combo box is its child. The combo box is what the caller gets back;
// the row itself is reached as its parent.
_cbo_t* ui_new_cbo_row(wnd_t* parent, const Str& caption, const uint32_t* colour, int32_t font, int32_t h, int32_t w,
                       int32_t x, uint32_t style)
{
    uint32_t none = 0;
    lbl_t* l = ui_new_txt_lbl(caption, parent, style, colour, font, h, 256, &none);
    // x = 0 means docked right inside the label. Another x gets style 0, with no docking, and the
    // move below places it.
    _cbo_t* c = ui_new_cbo(l, x == 0 ? 0x10000 : 0, w, h);
    if (x != 0)
        c->move(x, 0);
    return c;
}

_edt_t* ui_new_edt_row(wnd_t* parent, const Str& caption, const uint32_t* colour, int32_t font, int32_t h, int32_t w,
                       int32_t x, uint32_t style)
{
    uint32_t none = 0;
    lbl_t* l = ui_new_txt_lbl(caption, parent, style, colour, font, h, 256, &none);
    // Same rule as in the combo row: x = 0 docks the edit right, another x is its place from the
    // label's left edge.
    _edt_t* e = ui_new_edt(l, x == 0 ? 0x10000 : 0, x, 0, w, h);
    e->set_font(9);
    return e;
}

// The label is 32 high and holds both the edit and the button, which share one style. Their order
// among the label's children matters when that style docks them right, hence the swap further
// down.
_edt_t* ui_new_edt_rd_row(btn_t** out_btn, wnd_t* parent, const Str& caption, int32_t w, int32_t x, uint32_t style,
                          uint32_t lbl_style)
{
    uint32_t colour = 0xFFDDDDCC, none = 0;
    lbl_t* l = ui_new_txt_lbl(caption, parent, lbl_style, &colour, 17, 32, 256, &none);
    _edt_t* e = ui_new_edt(l, style, x, 0, w - 32, 32);
    btn_t* b = ui_new_icon_btn(l, style, u"ico/rd", Str(), 32, 32, 0);
    b->move(x + w + 4, 0);
    b->set_tip_text(text_name(u"s_rd"));
    // Docked right, the button goes outermost.
    if (style & 0x10000)
        std::swap(*std::find(l->children.begin(), l->children.end(), e),
                  *std::find(l->children.begin(), l->children.end(), b));
    // The button is handed out on request; a caller that has no use for it passes null.
    if (out_btn)
        *out_btn = b;
    return e;
}

// ---- Text views ----

mmo_t* ui_new_mmo_ex(wnd_t* parent, uint32_t style, int32_t size, const sides_t& text_insets, const sides_t& margins,
                     wnd_t* buddy)
{
    mmo_t* m = ui_new_mmo(parent, style, size, buddy);
    m->margin = margins;
    m->text_pad = text_insets;
    return m;
}

mmo_t* ui_new_mmo_at(wnd_t* parent, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t style)
{
    // Unlike ui_new_mmo_ex, this one takes an explicit place and size, and its margins are fixed
    // at 8 on each side.
    auto m = std::make_unique<mmo_t>();
    rect_t r{x, y, w, h};
    ui_setup_wnd(m.get(), style, parent ? parent : &ui_desktop_wnd(), &r, 0, 0, nullptr);
    mmo_t* raw = ui_create_reg(std::move(m));
    raw->margin = {8, 8, 8, 8};
    raw->use_sub_bg_k();
    return raw;
}

// ---- Panels, bars and spacers ----

wnd_t* ui_new_overlay(int32_t x, int32_t y, int32_t w, int32_t h)
{
    auto p = ui_new_wnd();
    rect_t r{x, y, w, h};
    ui_setup_wnd(p.get(), 0, &ui_desktop_wnd(), &r, 0, 0, nullptr);
    // The z level is set before registration, while p still owns the window.
    p->set_z(z_overlay);
    return ui_create_reg(std::move(p));
}

wnd_t* ui_new_pad_panel(wnd_t* parent, uint32_t style, int32_t w, int32_t h, int32_t inset, int32_t spacing,
                        uint32_t colour)
{
    wnd_t* p = ctl_fact_cpp::ctl_plain(parent, style, w, h, colour);
    p->pad = {inset, inset, inset, inset};
    p->spacing = spacing;
    return p;
}

wnd_t* ui_new_top_bar(wnd_t* parent, int32_t h, uint32_t colour)
{
    // 0x408000 is full width (0x400000) docked to the top (0x8000), so the height is the one size
    // a caller has to give.
    return ctl_fact_cpp::ctl_plain(parent, 0x408000, wnd_default_size, h, colour);
}

wnd_t* ui_new_bottom_bar(wnd_t* parent, int32_t h, uint32_t colour)
{
    return ctl_fact_cpp::ctl_plain(parent, 0x420000, wnd_default_size, h, colour);
}

wnd_t* ui_new_left_bar(wnd_t* parent, int32_t w, uint32_t colour)
{
    // 0x804000 is full height (0x800000) docked left (0x4000); here the width is what the caller
    // gives.
    return ctl_fact_cpp::ctl_plain(parent, 0x804000, w, wnd_default_size, colour);
}

wnd_t* ui_new_right_bar(wnd_t* parent, int32_t w, uint32_t colour)
{
    return ctl_fact_cpp::ctl_plain(parent, 0x810000, w, wnd_default_size, colour);
}

wnd_t* ui_new_fill_panel(wnd_t* parent, uint32_t colour)
{
    return ctl_fact_cpp::ctl_plain(parent, 0xC00000, wnd_default_size, wnd_default_size, colour);
}

// Starts with height 0 and colour 0, so it has no height of its own until one is set.
wnd_t* ui_new_top_gap(wnd_t* parent) { return ctl_fact_cpp::ctl_plain(parent, 0x408000, wnd_default_size, 0, 0); }

spt_t* ui_new_tint_spacer(wnd_t* parent, uint32_t style, int32_t n)
{
    spt_t* s = ui_new_spacer(parent, n, style);
    s->bg_color = 0x22FFFFFF;
    return s;
}

spt_t* ui_new_img_spacer(wnd_t* parent, const char16_t* name, int32_t flags, uint32_t style)
{
    spt_t* s = ui_new_spacer(parent, 0, style);
    s->set_img_name(name, nullptr);
    s->img_flags = flags;
    // The height comes from the picture, so the name has to be set first. If there is no picture
    // the height is 0; the width is left as it was.
    s->set_size(s->w, s->img ? s->img->size().h : 0);
    return s;
}

spt_t* ui_new_vsep(wnd_t* parent, uint32_t style)
{
    spt_t* s = ui_new_spacer(parent, 0, style);
    // Replaces the size 0 passed to the factory above.
    s->set_size(4, 64);
    s->set_img_name(u"ui/sep_v", nullptr);
    s->img_flags = 0xC00;
    return s;
}
