// Bars.
#include "gui/bar.h"

#include "app/tex.h"

namespace bar_cpp {

// Creates a registered bar with the given orientation; factory bars keep the size they are given
// until fit_to_items, so the automatic sizing bits go again.
bar_t* bar_make(wnd_t* parent, uint32_t style, bool horizontal)
{
    auto b = bar_new();
    // The unique_ptr still owns the bar during this set-up; ui_create_reg below takes it over, so
    // callers get a plain pointer that they do not own. A null parent puts the bar on the desktop
    // window.
    ui_setup_wnd(b.get(), style, parent ? parent : &ui_desktop_wnd(), nullptr, 0, 0, nullptr);
    // This replaces the whole extended style. set_bar_item_size later reads the orientation back
    // from it, so it must be set before that call.
    b->ex_style = horizontal ? bar_ls_h : bar_ls_v;
    bar_t* bar = ui_create_reg(std::move(b));
    bar->class_style &= ~(ws_auto_w | ws_auto_h);
    return bar;
}

// Button bar of either orientation; odd remainders of item minus icon are dropped.
bar_t* btn_bar_make(wnd_t* parent, uint32_t style, int32_t icon, int32_t iw, int32_t ih, int32_t count, bool horizontal)
{
    bar_t* bar = bar_make(parent, style, horizontal);
    set_frame_skins(bar, icon, icon);
    if (horizontal)
        bar->set_size(count * iw, ih);
    else
        bar->set_size(iw, count * ih);
    // With items 49 wide and an icon of 32, side is 17 / 2 = 8 and the item size below becomes 2 *
    // 8 + 32 = 48, while the bar keeps the count * 49 width set above.
    int32_t side = (iw - icon) / 2;
    int32_t top = (ih - icon) / 2;
    bar->inset_l = bar->inset_r = side;
    bar->inset_t = bar->inset_b = top;
    bar->set_item_size(2 * side + icon, 2 * top + icon);
    bar->set_item_gap(0, 0);
    // A row keeps the tooltip mode it was constructed with; only the column form changes it.
    if (!horizontal)
        bar->tip_mode = 3;
    return bar;
}

}  // namespace bar_cpp

std::unique_ptr<bar_t> bar_new() { return std::make_unique<bar_t>(); }

void set_bar_item_size(bar_t* bar, int32_t size)
{
    set_frame_skins(bar, size, size);
    // Only the thickness follows the item size. The length is written back unchanged, so a caller
    // may set it before or after this call.
    if (bar->has_ex_style(lvs_vbar))
        bar->set_size(size, bar->h);
    else
        bar->set_size(bar->w, size);
    bar->inset_l = bar->inset_r = bar->inset_t = bar->inset_b = 0;
    bar->set_item_size(size, size);
    bar->set_item_gap(0, 0);
}

bar_t* ui_new_sel_bar(bool horizontal, int32_t item_size, wnd_t* parent, uint32_t style, wnd_t* owner)
{
    // bar_make has already cleared the automatic sizing bits, so the thickness set by
    // set_bar_item_size below stays and the length is left for the caller to settle.
    bar_t* bar = bar_cpp::bar_make(parent, style, horizontal);
    bar->buddy = owner;
    set_bar_item_size(bar, item_size);
    bar->hot_frame_skin = get_texture(Str(u"ui/z_hot"));
    bar->sel_frame_skin = get_texture(Str(u"ui/z_sel_y"));
    bar->tip_mode = horizontal ? 0 : 2;
    return bar;
}

bar_t* ui_new_sel_bar20(wnd_t* parent, uint32_t style, wnd_t* owner) { return ui_new_sel_bar(true, 20, parent, style, owner); }
bar_t* ui_new_sel_bar40(wnd_t* parent, uint32_t style, wnd_t* owner) { return ui_new_sel_bar(true, 40, parent, style, owner); }
bar_t* ui_new_sel_bar48(wnd_t* parent, uint32_t style, wnd_t* owner) { return ui_new_sel_bar(true, 48, parent, style, owner); }
bar_t* ui_new_vsel_bar40(wnd_t* parent, uint32_t style, wnd_t* owner) { return ui_new_sel_bar(false, 40, parent, style, owner); }
bar_t* ui_new_vsel_bar96(wnd_t* parent, uint32_t style, wnd_t* owner) { return ui_new_sel_bar(false, 96, parent, style, owner); }

bar_t* ui_new_lv_bar(wnd_t* parent, uint32_t style, wnd_t* owner, bool horizontal)
{
    bar_t* bar = bar_cpp::bar_make(parent, style, horizontal);
    bar->buddy = owner;
    set_frame_skins(bar, 48, 48);
    if (horizontal)
        bar->set_size(bar->w, 48);
    else
        bar->set_size(48, bar->h);
    bar->inset_l = bar->inset_r = bar->inset_t = bar->inset_b = 8;
    bar->set_item_size(48, 48);
    bar->set_item_gap(2, 2);
    bar->use_sub_bg_k();
    bar->tip_mode = horizontal ? 0 : 2;
    return bar;
}

bar_t* ui_new_hlv_bar(wnd_t* parent, uint32_t style, wnd_t* owner) { return ui_new_lv_bar(parent, style, owner, true); }

bar_t* ui_new_btn_bar(wnd_t* parent, uint32_t style, int32_t icon, int32_t item_w, int32_t item_h, int32_t count)
{
    return bar_cpp::btn_bar_make(parent, style, icon, item_w, item_h, count, true);
}

bar_t* ui_new_vbtn_bar(wnd_t* parent, uint32_t style, int32_t icon, int32_t item_w, int32_t item_h, int32_t count)
{
    return bar_cpp::btn_bar_make(parent, style, icon, item_w, item_h, count, false);
}

void bar_show_captions(bar_t* bar)
{
    // The no-captions bit has to go as the caption bit comes in; the other bits, the orientation
    // among them, are kept.
    bar->ex_style = (bar->ex_style & ~lvs_no_captions) | lvs_caption_all;
    bar->text_flags = 3;
}
