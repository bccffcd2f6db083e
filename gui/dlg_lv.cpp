// Dialog variants with a list or a text view, and the text view factories they use.
#include "gui/dlg_lv.h"

#include "app/draw.h"
#include "app/run_loop.h"
#include "app/tex.h"

void dlg_style_text(mmo_t* m)
{
    if (!m)
        return;
    m->set_bg(texture_if_exists(Str(u"ui/sub_2_k")), {2, 2, 2, 2}, 4);
    m->margin = {8, 8, 8, 8};
    m->text_pad = {8, 8, 8, 8};
    m->always_v = 1;
}

// A null parent means the desktop. ui_create_reg takes ownership of the window, so the returned
// pointer is for use only and must not be deleted by the caller.
mmo_t* ui_new_mmo(wnd_t* parent, uint32_t style, int32_t size, wnd_t* buddy)
{
    auto m = std::make_unique<mmo_t>();
    ui_setup_wnd(m.get(), style, parent ? parent : &ui_desktop_wnd(), nullptr, 0, 0, nullptr);
    mmo_t* raw = ui_create_reg(std::move(m));
    raw->buddy = buddy;
    // Only the dimension that the style leaves free is set from size; with both fill bits the
    // width is the one set, and with neither size is not used.
    if (raw->has_style(ws_fill_h))
        raw->set_size(size, raw->h);
    else if (raw->has_style(ws_fill_w))
        raw->set_size(raw->w, size);
    raw->margin = {8, 8, 8, 8};
    raw->use_sub_bg_k();
    return raw;
}

mmo_t* ui_new_mmo_w(wnd_t* parent, int32_t size, uint32_t style)
{
    return ui_new_mmo(parent, style | 0x800100, size, nullptr);
}

mmo_t* ui_new_paper_mmo(wnd_t* parent, int32_t size, uint32_t style, wnd_t* buddy)
{
    mmo_t* m = ui_new_mmo(parent, style | 0x800100, size, buddy);
    m->margin = {16, 16, 16, 16};
    // Without the paper picture, the background that ui_new_mmo has just set stays in place.
    if (image_exists(Str(u"ui/paper_bg")))
        m->set_bg(get_texture(Str(u"ui/paper_bg")), {}, 0);
    m->set_font(0);
    m->text_color = 0xFFF8F8EE;
    return m;
}

bool lv_valid_index(const lv_t* l, int32_t index) { return l && l->is_valid(index); }

li_t* lv_item_at(const lv_t* l, int32_t index) { return l ? l->item_at(index) : nullptr; }

li_t* lv_hot_item(const lv_t* l) { return l ? l->item_at(l->hot) : nullptr; }

li_t* lv_marked_item(const lv_t* l) { return l ? l->item_at(l->sel) : nullptr; }

void lv_select_marked(lv_t* l)
{
    if (!l)
        return;
    // An invalid mark, such as -1, falls back to index 0; on an empty list select is still called
    // with 0.
    l->select(lv_valid_index(l, l->sel) ? l->sel : 0);
}

void lv_set_item_box(lv_t* l, sz_t content, int32_t il, int32_t ir, int32_t it, int32_t ib, int32_t gap)
{
    if (l)
        set_item_layout(l, content, il, ir, it, ib, gap);
}

// The parameter is stored even when a null name clears the picture.
void li_set_icon(li_t* it, const char16_t* name, uint32_t param)
{
    if (!it)
        return;
    it->icon = name ? texture_or_placeholder(Str(name)) : nullptr;
    it->icon_arg = param;
}

void li_set_icon_opt(li_t* it, const char16_t* name, uint32_t param)
{
    li_set_icon(it, (name && *name) ? name : nullptr, param);
}

li_t* lv_dsc_item(const lv_t* l)
{
    if (li_t* it = lv_hot_item(l))
        return it;
    return lv_marked_item(l);
}

// ---- Scene-look dialogs ----

wnd_t* ex_fdlg2_t::make_dsc_pane()
{
    // Needs body, so it belongs after fdlg2_t::create; while body is null the view would be placed
    // on the desktop. dsc_w and dsc_style are read here, so later changes to them have no effect
    // on this view.
    dsc_pane = ui_new_mmo_w(body, dsc_w, dsc_style);
    return dsc_pane;
}

void ex_fdlg2_t::set_bg(const char16_t* name)
{
    Str n;
    n.set_fmt(u"bgs/%s", Str(name ? name : u""));
    img = get_texture(n);
    // Over the whole window, as a scene's background: drawn at its own size it left the foot of a
    // larger screen bare.
    img_flags = fit_width | fit_height;
}

Str lv_fdlg2_t::value_dsc(int32_t) { return Str(); }

bool lv_fdlg2_t::on_msg(const ui_msg_t& m, wnd_t* sender)
{
    // Both changes end here and do not reach the base class. The pane takes the text of the hot
    // item or, without one, of the marked item; with neither it is emptied.
    if (list && sender == list && (m.code == UI_HOT_CHG || m.code == UI_SEL_CHG)) {
        if (dsc_pane) {
            li_t* it = lv_dsc_item(list);
            dsc_pane->set_text(it ? value_dsc(it->value) : Str(), true);
        }
        return true;
    }
    // The start of the run is handled here and then still passed on, so the base class sees it
    // too.
    if (list && sender == this && m.code == UI_MODAL_START) {
        ui_focus = list;
        if (!lv_valid_index(list, list->sel))
            list->select(0);
    }
    return ex_fdlg2_t::on_msg(m, sender);
}

// ---- List dialog with a description ----

void lv_dsc_dlg_t::create()
{
    // The base call comes first because it makes the client panel that both children are placed
    // in.
    dlg2_t::create();
    dsc = ui_new_paper_mmo(client, 320, 0x10000 | ws_fill_h, nullptr);
    // Replaces the background chosen by the paper factory; its margins, font and text colour
    // remain.
    dsc->set_bg(texture_if_exists(Str(u"ui/sub_2_k")), {2, 2, 2, 2}, 4);
    list = ui_new_dsc_lv(client);
    list->set_bg(texture_if_exists(Str(u"ui/sub_2_a")), {2, 2, 2, 2}, 4);
    list->focus_order = 1;
}

Str lv_dsc_dlg_t::item_dsc(li_t* it)
{
    if (!it)
        return Str();
    if (dsc_fn)
        return dsc_fn(it);
    return it->text2;
}

bool lv_dsc_dlg_t::on_msg(const ui_msg_t& m, wnd_t* sender)
{
    if (list && sender == list && (m.code == UI_HOT_CHG || m.code == UI_SEL_CHG)) {
        if (dsc)
            dsc->set_text(item_dsc(lv_dsc_item(list)), true);
        return true;
    }
    if (list && sender == this && m.code == UI_MODAL_START) {
        ui_focus = list;
        lv_select_marked(list);
    }
    return dlg2_t::on_msg(m, sender);
}

// ---- One-text dialog ----

void mmo_dlg2_t::create()
{
    dlg2_t::create();
    auto m = std::make_unique<mmo_t>();
    ui_setup_wnd(m.get(), ws_fill_w | ws_fill_h | ws_mmo_wrap, client, nullptr, 0, 0, nullptr);
    mmo = ui_create_reg(std::move(m));
    mmo->focus_order = 1;
    dlg_style_text(mmo);
}

bool mmo_dlg2_t::on_msg(const ui_msg_t& m, wnd_t* sender)
{
    bool r = dlg2_t::on_msg(m, sender);
    if (m.code == UI_PARENT_LAID_OUT && sender == this && mmo && (stick_to_end & 1)) {
        mmo->update_bars();
        // The offset that shows the end is content height minus view height: 500 and 200 give 300,
        // while 150 and 200 give -50, which is raised to 0.
        mmo->scroll_to_y(std::max(0, mmo->content.h - mmo->view.h));
    }
    return r;
}
