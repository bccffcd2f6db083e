// The tale dialog and the paged picture dialog.
#include "gui/tale_dlg.h"

#include <algorithm>

#include "app/cycles.h"
#include "app/draw.h"
#include "app/tex.h"
#include "gui/ctl_fact.h"
#include "gui/dlg_lv.h"
#include "gui/kept_dlg.h"

namespace tale_dlg_cpp {

// The one tale dialog (cleared when destroyed).
tale_dlg_t* the_tale = nullptr;


}  // namespace tale_dlg_cpp

bool pg_pic_dlg_t::on_msg(const ui_msg_t& m, wnd_t* sender)
{
    // The sender is checked first because the button pointers may be null, and a message without a
    // sender would otherwise match an absent button. A click on the text falls through to the
    // dialog once there is no next page.
    if (m.code == UI_COMMAND && sender) {
        if (sender == next_btn || (sender == text && next_on())) {
            turn(1);
            return true;
        }
        if (sender == prev_btn) {
            turn(-1);
            return true;
        }
    }
    return dlg2_t::on_msg(m, sender);
}

void pg_pic_dlg_t::update()
{
    dlg2_t::update();
    const int32_t n = static_cast<int32_t>(pages.size());
    // With no pages n is 0 and page is -1, so both buttons are hidden and both enable tests below
    // are false.
    for (btn_t* b : {prev_btn, next_btn})
        if (b)
            b->set_visible(n >= 2);
    if (prev_btn)
        prev_btn->enable(page > 0);
    if (next_btn)
        next_btn->enable(page < n - 1);
    // Space turns the page while there is one to turn to; on the last page it is OK's again.
    if (ok_btn)
        ok_btn->set_keys(13, 0x40000058, next_on() ? 0 : ' ');
}

void pg_pic_dlg_t::paint()
{
    dlg2_t::paint();
    if (is_dying() || !text || !next_on())
        return;
    static kept_tex_t hint(u"ico/next_pg_hint");
    const rect_t r = text->rect();
    const int32_t rise = static_cast<int32_t>(8 * cycle_wave(wave_1));
    // The 16-pixel hint keeps 16 pixels from the right and bottom edges and is lifted by rise. In
    // a text area of 640 x 280 at the origin with rise 4, it is drawn at x 608, y 244.
    const int32_t x = r.x + r.w - 16 - 16, y = r.y + r.h - 16 - 16 - rise;
    draw_tex(hint.get(), rect_t{x, y, 16, 16});
}

void pg_pic_dlg_t::turn(int32_t step)
{
    const int32_t last = static_cast<int32_t>(pages.size()) - 1;
    // Stepping past either end stays on that end. Without pages, a step back would give max(-2, 0)
    // = 0, so the check below puts page back to -1.
    page = step > 0 ? std::min(page + step, last) : std::max(page + step, 0);
    if (last < 0)
        page = -1;
    show_page();
}

void pg_pic_dlg_t::show_page()
{
    if (text)
        text->set_text(page_text(page), true);
}

Str pg_pic_dlg_t::page_text(int32_t i) const
{
    // Covers page -1 as well, so show_page empties the text view when there are no pages.
    if (i < 0 || i >= static_cast<int32_t>(pages.size()))
        return Str();
    return Str::copy(pages[static_cast<size_t>(i)]);
}

bool pg_pic_dlg_t::next_on() const
{
    // Reads the state of the button, not page, so after a turn the answer changes only when update
    // has set the button again. The click on the text, the Space key and the hint all depend on
    // it.
    return next_btn && next_btn->is_created() && next_btn->shown() && next_btn->enabled_chain();
}

void pg_pic_dlg_t::add_page_btns()
{
    prev_btn = add_wide_btn(u"ico/prev", text_name(u"s_prev_pg"), ws_dock_left);
    next_btn = add_wide_btn(u"ico/next", text_name(u"s_next_pg"), ws_dock_left);
    next_btn->set_keys(' ');
}

void tale_dlg_t::create()
{
    dlg2_t::create();
    pic = ui_new_img(nullptr, client, ws_dock_top | 0x400000, 640, 360);
    pic->set_bg(get_texture(Str(u"ui/ilu_bdr")), {2, 2, 2, 2}, 4);
    pic->img_align = 0x100000 | 0x200000;
    text = ui_new_mmo(client, 0xC00100, 320, nullptr);
    text->set_font(19);
    text->text_color = 0xFFCCCCBB;
    add_page_btns();
    fit_client(640, 648);
}

void tale_dlg_t::load(const Str& txt)
{
    tale_text_parse(txt, tale);
    pages = tale.pages;
    // The starting page comes from the parsed text; -1 is kept for a tale without pages. pages and
    // page must both be set before show_page reads them.
    page = pages.empty() ? -1 : tale.page;
    if (!tale.illustration.empty())
        pic->set_img_name(tale.illustration.buf, nullptr);
    show_page();
}

int32_t tale_show(const Str& text, int32_t btn_flags)
{
    using namespace tale_dlg_cpp;
    // Made hidden on the first call and reused while it exists; the_tale goes to kept_dlg_t so
    // that it can be cleared when the dialog is destroyed.
    if (!the_tale) {
        auto d = std::make_unique<kept_dlg_t<tale_dlg_t>>(&the_tale);
        rect_t r{0, 0, 512, 320};
        ui_setup_wnd(d.get(), ws_hidden | ws_hcentre | ws_vcentre, &ui_desktop_wnd(), &r, 0, 0, nullptr);
        d->flags = 1;
        the_tale = ui_create_reg(std::move(d));
    }
    // Two centred buttons would run into the page buttons: without a placement of the caller's own
    // they go to the right.
    const int32_t place = df_left | df_centre | df_right | df_ok_c_cancel_l | df_ok_c_cancel_r;
    the_tale->set_std_btns((btn_flags & place) ? btn_flags : (btn_flags | df_right));
    // Needs the windows made in create, so it comes after ui_create_reg, and before run_modal so
    // that the text is in place when the dialog opens.
    the_tale->load(text);
    return the_tale->run_modal(0, 0);
}

tale_dlg_t* tale_dlg() { return tale_dlg_cpp::the_tale; }
