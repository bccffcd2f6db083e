// Bars.
#include "gui/bar.h"

std::unique_ptr<bar_t> bar_new() { return std::make_unique<bar_t>(); }

bar_t* ui_new_lv_bar(wnd_t* parent, uint32_t style, wnd_t* owner, bool horizontal)
{
    auto b = bar_new();
    ui_setup_wnd(b.get(), style, parent ? parent : &ui_desktop_wnd(), nullptr, 0, 0, nullptr);
    b->ex_style = horizontal ? bar_ls_h : bar_ls_v;
    bar_t* bar = ui_create_reg(std::move(b));
    // Factory-made bars keep the size the factory gives them.
    bar->class_style &= ~(ws_auto_w | ws_auto_h);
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
