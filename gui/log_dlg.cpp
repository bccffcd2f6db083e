// The log dialog: one reused dialog showing either store, with copy, clear and store switching.
#include <algorithm>

#include "app/game_mode.h"
#include "app/run_loop.h"
#include "base/text_rec.h"
#include "gui/box.h"
#include "gui/btn.h"
#include "gui/ctl_fact.h"
#include "gui/dlg_lv.h"
#include "gui/log.h"
#include "gui/mmo_paged.h"

namespace log_dlg {
// Returned by reference so that log_dlg_prepare can fill the pointer in place and the destructor
// can clear it. Once the dialog is destroyed, the next prepare finds null here and builds a new
// one.
log_dlg_t*& one()
{
    static log_dlg_t* d = nullptr;
    return d;
}
bool confirm_box(uint32_t flags) { return z_cfm_box(box_default, box_default, int32_t(flags)); }
bool adventure() { return game_mode == gm_adv; }
}  // namespace log_dlg

log_confirm_fn& log_confirm_clear()
{
    static log_confirm_fn fn = &log_dlg::confirm_box;
    return fn;
}

bool log_clear_ok(uint32_t flags)
{
    // The hook may have been set to null; the confirmation box is then asked directly, so an
    // emptied hook never counts as consent.
    const log_confirm_fn fn = log_confirm_clear();
    return fn ? fn(flags) : log_dlg::confirm_box(flags);
}

log_dlg_t::~log_dlg_t()
{
    // Only the dialog named by the holder clears it; destroying another instance leaves the kept
    // one reachable.
    if (log_dlg::one() == this)
        log_dlg::one() = nullptr;
}

void log_dlg_t::create()
{
    // The one-text dialog's frame with a paged view: a long log is laid out only near the rows shown.
    dlg2_t::create();
    // The memo is made as a paged_mmo_t, the type switch_to casts to before it calls show_paged.
    auto pm = std::make_unique<paged_mmo_t>();
    ui_setup_wnd(pm.get(), ws_fill_w | ws_fill_h | ws_mmo_wrap, client, nullptr, 0, 0, nullptr);
    mmo = ui_create_reg(std::move(pm));
    mmo->focus_order = 1;
    dlg_style_text(mmo);
    stick_to_end = 1;
    mmo->text_pad = {8, 8, 8, 8};
    // Packed from the left of the button row.
    copy_btn = add_btn(u"ico/cpy", Str(u"$copy_log"), ws_dock_left);
    clear_btn = add_btn(u"ico/del", Str(u"$clr_log"), ws_dock_left);
    sep = ui_new_vsep(btn_row, ws_dock_left);
    btl_btn = add_btn(u"ico/log_btl", Str(u"$s_btl_log_nd"), ws_dock_left);
    adv_btn = add_btn(u"ico/log_adv", Str(u"$s_adv_log_nd"), ws_dock_left);
}

void log_dlg_t::switch_to(Str* store)
{
    // Any store other than btl_log, null included, gets the adventure picture and title.
    shown = store ? store : &adv_log;
    bool btl = shown == &btl_log;
    if (app_icon)
        app_icon->set_img_name(btl ? u"ico/log_btl" : u"ico/log_adv", nullptr);
    set_title(txt_by_key(btl ? u"s_btl_log" : u"s_adv_log"));
    if (auto* pm = dynamic_cast<paged_mmo_t*>(mmo))
        pm->show_paged(*shown);
    else
        mmo->show_text(*shown);
    // The end is worked out only after the new text is in and the bars are updated, because it
    // depends on the content height: 2000 high in a view of 700 scrolls to 1300, while a shorter
    // text gives 0.
    mmo->update_bars();
    mmo->scroll_to_y(std::max(0, mmo->content.h - mmo->view.h));
}

bool log_dlg_t::on_msg(const ui_msg_t& m, wnd_t* sender)
{
    // Without the sender test, a null sender would match a button pointer that is still null.
    if (m.code == UI_COMMAND && sender) {
        if (sender == copy_btn) {
            log_copy(mmo);
            return true;
        }
        if (sender == clear_btn) {
            // Store and memo are emptied separately. A refusal changes neither, yet the click
            // still counts as handled.
            if (shown && log_clear_ok(0x10020000)) {
                *shown = Str();
                mmo->set_text(Str(), true);
            }
            return true;
        }
        if (sender == btl_btn || sender == adv_btn) {
            switch_to(sender == btl_btn ? &btl_log : &adv_log);
            return true;
        }
    }
    return mmo_dlg2_t::on_msg(m, sender);
}

void log_dlg_t::update()
{
    mmo_dlg2_t::update();
    // Judged by the memo's text, not the store, so it follows what the dialog currently displays.
    bool has_text = mmo && !mmo->mtext.text().empty();
    if (copy_btn)
        copy_btn->enable(has_text);
    if (clear_btn)
        clear_btn->enable(has_text);
    if (log_dlg::adventure() && btl_btn && adv_btn) {
        btl_btn->set_marked(shown == &btl_log);
        adv_btn->set_marked(shown != &btl_log);
    }
}

log_dlg_t* log_dlg_prepare(Str* store)
{
    // A reference to the holder itself: assigning d below is what keeps the dialog for later
    // calls.
    log_dlg_t*& d = log_dlg::one();
    if (!d) {
        auto p = std::make_unique<log_dlg_t>();
        rect_t r{0, 0, 1280, 800};
        ui_setup_wnd(p.get(), ws_hcentre | ws_vcentre, &ui_desktop_wnd(), &r, 0, 0, nullptr);
        p->flags = 1;
        d = ui_create_reg(std::move(p));
    }
    // Done at every call, not just at creation, because the kept dialog can outlive a change of
    // game mode.
    bool adv = log_dlg::adventure();
    for (wnd_t* w : {static_cast<wnd_t*>(d->btl_btn), static_cast<wnd_t*>(d->adv_btn), d->sep})
        if (w)
            w->show(adv);
    d->switch_to(store);
    return d;
}

int log_dlg_show(Str* store)
{
    return log_dlg_prepare(store)->run_modal(0, log_key);
}
