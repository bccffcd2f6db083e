// The log tool bar beside the log view: scrolling items enabled by the scroll position, the
// scrolling keys, the log dialog and a popup with copy, show, clear and opacity.
#include <algorithm>

#include "app/ani.h"
#include "app/platform_sdl.h"
#include "app/scene.h"
#include "base/snippet.h"
#include "base/text_rec.h"
#include "gui/bar.h"
#include "gui/box.h"
#include "gui/gui_opts.h"
#include "gui/log.h"
#include "gui/lv.h"
#include "gui/menu.h"

// Passed to run_modal by log_dlg_show. The "Z" in the tool bar's tooltip is a separate literal, so
// a new key has to be changed in both places.
int32_t log_key = 'z';

namespace log_panel {

// "<name> (<key>)" for a text key.
Str tip_with_key(const char16_t* key, const char16_t* key_name)
{
    Str s;
    s.set_fmt(u"%s (%s)", txt_by_key(key), key_name);
    return s;
}

// Scrolls a view: 0 top, 1 end, 2 page up, 3 page down (only with a vertical thumb).
void scroll(wnd_t* view, int32_t how)
{
    // A null view and a view that is no scroll_wnd2_t both give null here, so callers need no
    // check of their own.
    auto* s = dynamic_cast<scroll_wnd2_t*>(view);
    if (!s || !s->need_v)
        return;
    // The largest offset: content 1000 high in a view of 300 gives 700, and content shorter than
    // the view gives 0.
    int32_t last = std::max(0, s->content.h - s->view.h);
    // The cases are the bar's item indices, which lets log_panel_on_cmd pass a chosen index
    // straight through.
    switch (how) {
    case log_pi_top: s->scroll_to_y(0); break;
    case log_pi_end: s->scroll_to_y(last); break;
    case log_pi_pg_up: s->scroll_by_y(-s->view.h); break;
    case log_pi_pg_down: s->scroll_by_y(s->view.h); break;
    default: break;
    }
}

void set_enabled(lv_t* bar, int32_t index, bool on)
{
    // Only the lif_disabled bit changes, so the item's other flags survive; an index without an
    // item is ignored.
    if (li_t* it = bar->item_at(index)) {
        it->flags = on ? it->flags & ~lif_disabled : it->flags | lif_disabled;
    }
}

void run_popup(lv_t* bar, wnd_t* view)
{
    // Built anew at each opening, so the check mark shows the view's present state. The choice is
    // read right after popup_at_rect returns, and a popup closed without a choice runs no command.
    menu_t* m = ui_menu_begin(0, 320, 2);
    m->add_value_item(log_pm_copy, txt_by_key(u"copy_log"), nullptr);
    m->add_sep(nullptr);
    li_t* show = m->add_value_item(log_pm_show, txt_by_key(u"show_log"), nullptr);
    if (show)
        show->set_check(view->shown());
    m->add_value_item(log_pm_clear, txt_by_key(u"clr_log"), nullptr);
    m->add_sep(nullptr);
    m->add_value_item(log_pm_alpha, txt_by_key(u"s_bg_alpha"), nullptr);
    m->popup_at_rect(bar->item_rect(log_pi_menu), -1, 0);
    if (m->chosen)
        log_panel_cmd(m->chosen->value, view);
}
}  // namespace log_panel

lv_t* log_panel_new(wnd_t* parent)
{
    using log_panel::tip_with_key;
    auto b = bar_new();  // a bar sizes itself to its items
    ui_setup_wnd_ex(b.get(), 0x80000000u | lvs_no_captions | lvs_hrow, ws_dock_bottom | ws_dock_left,
                    parent ? parent : &ui_desktop_wnd(), nullptr, 0, 0, nullptr);
    lv_t* bar = ui_create_reg(std::move(b));
    bar->set_item_size(20, 20);
    bar->inset_l = bar->inset_r = bar->inset_t = bar->inset_b = 2;
    bar->set_item_gap(2, 2);
    bar->tip_mode = 1;
    bar->set_live(false);
    // The order in which items are added fixes their indices, and these must stay equal to the
    // log_pi_ constants that the update and selection code use.
    add_icon_item(bar, u"ui/scroll_top", tip_with_key(u"scroll_top", u"Home"), 1);
    add_icon_item(bar, u"ui/scroll_bottom", tip_with_key(u"scroll_bottom", u"End"), 1);
    add_icon_item(bar, u"ui/scroll_up", tip_with_key(u"page_up", u"Page Up"), 1);
    add_icon_item(bar, u"ui/scroll_down", tip_with_key(u"page_down", u"Page Down"), 1);
    // The separator takes index 4, which is why log_pi_dlg is 5 and log_pi_menu 6.
    add_item_v(bar, 0, nullptr, Str(), Str(), 0, lif_sep, Str(), nullptr);
    add_icon_item(bar, u"ico/log_16", tip_with_key(u"view_log", u"Z"), 1);
    add_icon_item(bar, u"ui/menu", txt_by_key(u"s_others"), 1);
    bar->refresh();
    return bar;
}

void log_copy(const wnd_t* view)
{
    if (!view)
        return;
    // Mark-up is removed first, so both the clipboard and the count in the notice are of the plain
    // text.
    Str plain = mk_to_plain(view->mtext.text().c_str(), 1);
    clipboard_set_text(plain);
    Str note;
    // The count is used twice: once to pick the wording that suits the number, then to fill it
    // into that wording.
    note.set_fmt(text_count_form(u"s_chars_cpyd", plain.len()).c_str(), plain.len());
    ani_notify_text(note, 0xFFF8F8EE, 17, 0);
}

void log_panel_cmd(int32_t cmd, wnd_t* view)
{
    if (!view)
        return;
    switch (cmd) {
    case log_pm_copy: log_copy(view); break;
    case log_pm_show:
        // The item is checked by the view's state: a click always changes what the player sees,
        // even when the setting and the view were out of step.
        show_log = view->shown() ? 0 : 1;
        view->show(show_log != 0);
        break;
    // Empties the view alone. The bound store keeps its text, and log_view_refresh can bring it
    // back.
    case log_pm_clear: view->set_text(Str(), true); break;
    case log_pm_alpha: {
        // The box edits a copy, so cancelling leaves the setting and the view as they were. An
        // accepted 50 becomes alpha 50 * 255 / 100 = 127 in log_row_bg, and 0 gives no row
        // background.
        int32_t pct = log_ln_bg_a;
        if (z_trk_box(pct, 0, 100, 1, {}, get_text(u"s_bg_alpha").n, nullptr, 5, {})) {
            log_ln_bg_a = pct;
            log_panel_alpha(view);
        }
        break;
    }
    default: break;
    }
}

void log_panel_on_cmd(const ui_msg_t& m, wnd_t* sender)
{
    // Read afresh for each message, so the handler follows whatever log_bind_adv, log_bind_btl,
    // log_push or log_pop bound last.
    const log_binding_t& b = log_bound();
    auto* bar = dynamic_cast<lv_t*>(b.panel);
    wnd_t* view = b.view;
    if (!bar || !view)
        return;
    // Handled ahead of the sender test, so an update from any window refreshes the four scrolling
    // items.
    if (m.code == UI_UPDATE) {
        auto* s = dynamic_cast<scroll_wnd2_t*>(view);
        int32_t o = s ? s->scroll_y() : 0;
        // With a last offset of 700, offset 0 disables top and page up, 700 disables end and page
        // down, and anything between enables all four. A view that cannot scroll has 0 for both,
        // which disables them all.
        int32_t last = s ? std::max(0, s->content.h - s->view.h) : 0;
        log_panel::set_enabled(bar, log_pi_top, o > 0);
        log_panel::set_enabled(bar, log_pi_pg_up, o > 0);
        log_panel::set_enabled(bar, log_pi_end, o < last);
        log_panel::set_enabled(bar, log_pi_pg_down, o < last);
        return;
    }
    // From here on only messages sent by the bar itself count; keys and selections from other
    // windows are left alone.
    if (sender != bar)
        return;
    if (m.code == UI_KEY_DOWN) {
        switch (m.a1) {
        case key_home: log_panel::scroll(view, log_pi_top); break;
        case key_end: log_panel::scroll(view, log_pi_end); break;
        case key_page_up: log_panel::scroll(view, log_pi_pg_up); break;
        case key_page_down: log_panel::scroll(view, log_pi_pg_down); break;
        default: break;
        }
    } else if (m.code == UI_SEL_CHG) {
        // The index of the chosen item. The separator's index 4 matches none of the branches, so
        // it does nothing.
        int32_t i = int32_t(m.a2);
        if (i >= log_pi_top && i <= log_pi_pg_down)
            log_panel::scroll(view, i);
        else if (i == log_pi_dlg)
            log_dlg_show(scene_kind == 7 ? &btl_log : &adv_log);
        else if (i == log_pi_menu)
            log_panel::run_popup(bar, view);
    }
}
