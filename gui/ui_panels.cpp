/*
 * Builds a small panel around one edit field and gives text views a padded, wrapped look; the
 * panel is created and registered before the field is put into it.
 */
#include "gui/ui_panels.h"

#include "gui/edt.h"
#include "gui/mmo.h"
#include "gui/title_wnd.h"

namespace {
constexpr int32_t pnl_w = 160, pnl_h = 96, edt_w = 128, edt_h = 32;
constexpr uint32_t edt_style = 0xc0000;
}  // namespace

_edt_t* ui_new_titled_edit(wnd_t* parent, int32_t id, const Str& title, const Str& text)
{
    auto p = ui_new_pnl();
    const rect_t r{0, 0, pnl_w, pnl_h};
    ui_setup_wnd(p.get(), 0, parent ? parent : &ui_desktop_wnd(), &r, id, 0, nullptr);
    pnl_t* pnl = ui_create_reg(std::move(p));
    pnl->use_sub_bg();
    if (!title.empty())
        pnl->set_title(1, title);
    // The field sits in the middle of what the title leaves.
    const int32_t top = pnl->title ? pnl->title->height : 0;
    // Integer halves centre the field: x is (160 - 128) / 2 = 16, and y is 32 untitled or 22 under
    // a title 20 high.
    _edt_t* e = ui_new_edt(pnl, edt_style, (pnl_w - edt_w) / 2, (pnl_h - top - edt_h) / 2, edt_w, edt_h);
    e->set_text(text, true);
    return e;
}

void use_memo_look(wnd_t* w)
{
    if (w == nullptr)
        return;
    w->use_sub_2_k();
    w->margin = {8, 8, 8, 8};
    w->text_pad = {8, 8, 8, 8};
    w->style |= ws_mmo_wrap;
}
