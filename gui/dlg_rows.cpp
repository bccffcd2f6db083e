// Dialog rows and factories: controls added to a dialog's button and title rows, the factories of
// dialogs, labels, spacers, caption buttons and the scene foot, and the scene-look dialog.
#include "app/draw.h"
#include "app/tex.h"
#include "gui/dlg.h"
#include "gui/tabs.h"
#include "gui/title_wnd.h"

namespace dlg_rows_cpp {

// Plain window with a 32 x 32 picture and a tooltip, set up, created and registered.
wnd_t* new_row_img(wnd_t* row, const char16_t* icon, const Str& tip, uint32_t style, int32_t mode)
{
    auto w = ui_new_wnd();
    rect_t r{0, 0, 32, 32};
    ui_setup_wnd(w.get(), style | ws_vcentre, row, &r, 0, 0, nullptr);
    w->set_img_name(icon, nullptr);
    w->bg_color = 0;
    w->set_tip(tip, mode);
    return ui_create_reg(std::move(w));
}

// A bar's picture, drawn as a nine-slice over it.
void set_bar_picture(wnd_t* w, const char16_t* name) { w->set_bg(get_texture(Str(name)), {}, skin_9); }

}  // namespace dlg_rows_cpp

btn_t* dlg2_t::add_btn(const char16_t* icon, const Str& tip, uint32_t style)
{
    return ui_new_icon_btn(btn_row, style | ws_fill_h, icon, tip, 48, 48, 1);
}

btn_t* dlg2_t::add_wide_btn(const char16_t* icon, const Str& tip, uint32_t style)
{
    return ui_new_icon_btn(btn_row, style | ws_fill_h, icon, tip, 72, 48, 1);
}

btn_t* dlg2_t::add_long_btn(const char16_t* icon, const Str& tip, uint32_t style)
{
    btn_t* b = ui_new_icon_btn(btn_row, style | ws_fill_h, icon, tip, 192, 48, 1);
    b->set_font(18);
    return b;
}

btn_t* dlg2_t::add_caption_btn(uint32_t style, int32_t kind, const char16_t* icon, const Str& caption, const Str& tip)
{
    return ui_new_mid_btn(kind, btn_row, style | ws_fill_h, icon, caption, tip, 1);
}

btn_t* dlg2_t::add_icon_caption_btn(const char16_t* icon, const Str& caption, const Str& tip, uint32_t style)
{
    btn_t* b = ui_new_caption_btn(style | ws_fill_h, btn_row, Str(), tip, 192, 48);
    b->set_icon_text(icon, caption, false);
    b->use_icon_skin();
    b->text_color = 0xFFEECC88;
    b->tip_mode = 1;
    return b;
}

lbl_t* dlg2_t::add_row_lbl(const Str& caption, const Str& tip, uint32_t style, int32_t width, wnd_t* owner)
{
    auto l = ui_new_lbl();
    rect_t r{0, 0, width, btn_row ? btn_row->client_rect().h : 48};
    ui_setup_wnd(l.get(), style | ws_fill_h, btn_row, &r, 0, 0, nullptr);
    l->set_font(3);
    l->text_flags = 0x300;
    l->bg_color = 0;
    l->buddy = owner;
    l->set_text(caption, false);
    l->set_tip(tip, 1);
    return ui_create_reg(std::move(l));
}

wnd_t* dlg2_t::add_row_img(const char16_t* icon, const Str& tip, uint32_t style)
{
    return dlg_rows_cpp::new_row_img(btn_row, icon, tip, style, 1);
}

wnd_t* dlg2_t::add_title_img(const char16_t* icon, const Str& tip, uint32_t style)
{
    // A picture placed nowhere in particular follows the application icon rather than covering it.
    if ((style & (ws_dock_left | ws_dock_right)) == 0)
        style |= ws_dock_left;
    return dlg_rows_cpp::new_row_img(title_row, icon, tip, style, 0);
}

// ---- Factories ----

dlg2_t* ui_new_dlg2(const Str& title, int32_t flags, int32_t w, int32_t h, uint32_t style)
{
    auto d = std::make_unique<dlg2_t>();
    rect_t r{0, 0, w, h};
    ui_setup_wnd(d.get(), style, &ui_desktop_wnd(), &r, 0, 0, nullptr);
    if (!title.empty())
        d->title_text = title;
    if (flags)
        d->flags = flags;
    return ui_create_reg(std::move(d));
}

std::unique_ptr<lbl_t> ui_new_lbl() { return std::make_unique<lbl_t>(); }
std::unique_ptr<spt_t> ui_new_spt() { return std::make_unique<spt_t>(); }
std::unique_ptr<splitter_t> ui_new_splitter() { return std::make_unique<splitter_t>(); }

spt_t* ui_new_spacer(wnd_t* parent, int32_t n, uint32_t style)
{
    auto s = ui_new_spt();
    rect_t r{0, 0, n, n};
    ui_setup_wnd(s.get(), style, parent ? parent : &ui_desktop_wnd(), &r, 0, 0, nullptr);
    return ui_create_reg(std::move(s));
}

btn_t* ui_new_caption_btn(uint32_t style, wnd_t* parent, const Str& caption, const Str& tip, int32_t w, int32_t h)
{
    if (w < 1 || h < 1) {
        w = 192;
        h = 48;
    }
    btn_t* b = ui_new_btn(parent, style, nullptr, caption, tip, 0, 0, w, h, 1);
    b->set_font(18);
    return b;
}

btn_t* ui_new_icon_caption_btn(uint32_t style, wnd_t* parent, const char16_t* icon, const Str& caption,
                               const Str& tip, int32_t w, int32_t h)
{
    btn_t* b = ui_new_caption_btn(style, parent, caption, tip, w, h);
    b->set_icon(icon);
    return b;
}

wnd_t* ui_new_scene_foot(wnd_t* parent)
{
    wnd_t* f = ui_new_panel(parent, ws_fill_w | ws_dock_bottom, 64, 0);
    dlg_rows_cpp::set_bar_picture(f, u"ui/scene_foot_64");
    f->pad = {8, 8, 8, 8};
    f->spacing = 0;
    return f;
}

// ---- Scene-look dialog ----

void fdlg2_t::create()
{
    dlg2_t::create();
    top_gap->set_visible(false);
    bottom_gap->set_visible(false);
    // The client panel stays for derived classes that look for it, but the body takes its room.
    client->set_visible(false);
    auto hd = ui_new_lbl();
    rect_t r{0, 0, w, 96};
    ui_setup_wnd(hd.get(), ws_fill_w | ws_dock_top, this, &r, 0, 0, nullptr);
    dlg_rows_cpp::set_bar_picture(hd.get(), u"ui/scene_head_96");
    hd->set_font(21);
    hd->text_flags = 0x300;
    hd->text_pad = {8, 8, 8, 8};
    head = ui_create_reg(std::move(hd));
    if (fflags & 1) {
        extra_bar = ui_new_panel(this, ws_fill_w | ws_dock_top, 48, 0);
        dlg_rows_cpp::set_bar_picture(extra_bar, u"ui/sub_title_48");
        if (fflags & 2)
            tabs = ui_new_tabs(extra_bar, ws_fill_h | ws_hgroup);
    }
    body = ui_new_panel(this, ws_fill_w | ws_fill_h, 0, 0);
    body->spacing = body_spacing;
    btn_row->h = 64;
    btn_row->pad = {8, 8, 8, 8};
    btn_row->spacing = 0;
    dlg_rows_cpp::set_bar_picture(btn_row, u"ui/scene_foot_64");
    bg_color = 0xFF000000;
}

void fdlg2_t::draw()
{
    wnd_t::draw();
    // The title row has no picture of its own: without the frame's title strip behind it, its dark
    // text stood dim on the dialog's background picture.
    static kept_tex_t title(u"ui/dlg_title");
    if (title_row && title_row->shown())
        draw_skin(skin_3h, title.get(), {x - 8, y - 8, w + 16, title_row->y + title_row->h - y + 16}, 16);
}
