// The unit dialog.
#include "sheets/u_dlg.h"

#include <memory>

#include "app/run_loop.h"
#include "base/game_cmd.h"
#include "base/text_rec.h"
#include "battle_ui/main_ui.h"
#include "gui/dlg_lv.h"
#include "gui/mmo.h"
#include "sheets/eqpt_pnl.h"
#include "sheets/pwr_text.h"
#include "sheets/u_bar.h"
#include "sheets/u_sheet.h"
#include "sheets/u_xs_strip.h"
#include "units/party/u_pty.h"
#include "units/record/u_unit.h"

namespace u_dlg_cpp {

// Width of the equipment panels and of the plain view that takes its place.
constexpr int32_t side_w = 532;

unit_dlg_t* dlg = nullptr;  // the dialog once made

// Usable: the window exists (the dialog holds its windows: a destroyed one reads as none) and is not
// being destroyed.
bool usable(const wnd_t* w) { return w != nullptr && !w->is_dying(); }

}  // namespace u_dlg_cpp

u_dlg_state_t& u_dlg_state()
{
    static u_dlg_state_t s;
    return s;
}

unit_dlg_t* u_dlg_wnd() { return u_dlg_cpp::dlg; }

unit_dlg_t::~unit_dlg_t()
{
    if (u_dlg_cpp::dlg == this)
        u_dlg_cpp::dlg = nullptr;
}

void unit_dlg_t::create()
{
    dlg2_t::create();
    add_title_img(u"ui/title_info", mk_text_tip(u"u_dlg_tip"), 0);
    bar = u_bar_new_dlg(client);
    // The party runs across the top of the dialog.
    bar->ex_style = (bar->ex_style & ~bar_ls_v) | bar_ls_h;
    static_cast<wnd_t*>(bar)->style |= ws_dock_top;
    eqpt = eqpt_bag_pnl_new(ws_dock_right | ws_fill_h, client);
    memo = ui_new_mmo_w(client, u_dlg_cpp::side_w, ws_dock_right | ws_hidden);
    hdr = ui_new_mmo_in(client);
    opts = u_xs_strip_new(hdr, u_dlg_cfg_key, flags, u_dlg_cfg_def);
    evt_listen(this, evt_unit_changed);
}

void unit_dlg_t::refill_sheet()
{
    if (!u_dlg_cpp::usable(hdr))
        return;
    if (!unit) {
        hdr->set_text(Str(), true);
        hdr->set_img(nullptr);
        return;
    }
    // The header routine picks the background and its alpha; the text is the whole sheet.
    u_hdr_wnd_set(hdr, *unit, flags);
    hdr->set_text(mk_u_sheet(*unit, static_cast<uint32_t>(flags)), true);
}

void unit_dlg_t::show_panel()
{
    if (!u_dlg_cpp::usable(eqpt) || !u_dlg_cpp::usable(memo))
        return;
    const bool built = unit && unit->kind == 2;
    if (eqpt->shown() != built)
        eqpt->show(built);
    if (memo->shown() == built)
        memo->show(!built);
}

void unit_dlg_t::set_unit(unit_t* u)
{
    u_dlg_state_t& st = u_dlg_state();
    unit = u;
    st.unit = u;
    screen_unit = u;
    int32_t index = -1;
    for (size_t i = 0; i < st.list.size(); ++i)
        if (st.list[i] == u) {
            index = static_cast<int32_t>(i);
            break;
        }
    st.place = {0, 0, 0, 0};
    if (index >= 0 && bar && index < bar->count()) {
        st.place = bar->item_rect(index);
    }
    evt_notify(evt_unit_changed);
}

int unit_dlg_t::on_event(int32_t id)
{
    if (id == evt_unit_changed) {
        refill_sheet();
    }
    return 0;
}

bool unit_dlg_t::on_msg(const ui_msg_t& m, wnd_t* sender)
{
    u_dlg_state_t& st = u_dlg_state();
    if (sender && sender == bar && (m.code == UI_HOT_CHG || m.code == UI_SEL_CHG)) {
        const int32_t n = static_cast<int32_t>(st.list.size());
        int32_t i = bar->hot;
        if (i < 0 || i >= n || !st.list[size_t(i)])
            i = bar->sel;
        if (i >= 0 && i < n && st.list[size_t(i)] && st.list[size_t(i)] != unit)
            set_unit(st.list[size_t(i)]);
    } else if (m.code == u_dlg_msg_refresh) {
        set_unit(unit);
    } else if (m.code == UI_PARENT_LAID_OUT && sender == this) {
        if (u_dlg_cpp::usable(memo) && u_dlg_cpp::usable(eqpt) && memo->rect() != eqpt->rect()) {
            const pt_t o = client->client_origin();
            memo->set_rect({eqpt->x - o.x, eqpt->y - o.y, eqpt->w, eqpt->h});
        }
        show_panel();
        // The bar has its place now: the unit's place in it is found again.
        set_unit(unit);
    }
    const int32_t before = flags;
    if (u_xs_strip_on_msg(m, sender, opts, flags, u_dlg_cfg_key, unit)) {
        if (flags != before || m.code == UI_SEL_CHG)
            refill_sheet();
        // A tooltip or a button of the strip is answered here; frame ticks go on to the others.
        if (m.code == UI_TIP_ITEM || m.code == UI_SEL_CHG)
            return true;
    }
    return dlg2_t::on_msg(m, sender);
}

unit_dlg_t* unit_dlg_new(const Str& title, intptr_t value, int32_t w, int32_t h, uint32_t style)
{
    auto d = std::make_unique<unit_dlg_t>();
    rect_t r{0, 0, w, h};
    ui_setup_wnd(d.get(), style, &ui_desktop_wnd(), &r, -1, 0, nullptr);
    if (!title.empty())
        d->title_text = title;
    if (value != 0)
        d->value = value;
    return ui_create_reg(std::move(d));
}

void u_dlg_show(unit_t& u, const std::vector<unit_t*>* list)
{
    namespace p = u_dlg_cpp;
    u_dlg_state_t& st = u_dlg_state();
    // Already open (a window inside it asked again): it shows the unit; its own closing posts.
    if (st.open && p::usable(p::dlg)) {
        p::dlg->set_unit(&u);
        return;
    }
    st.unit = &u;
    st.list = list ? *list : plyr_pty().members;
    st.open = true;
    if (!p::usable(p::dlg))
        p::dlg = unit_dlg_new(get_text(u"pc_info").n, 0, u_dlg_w, u_dlg_h, u_dlg_style);
    unit_dlg_t* d = p::dlg;
    u_bar_show_pty(d->bar);
    int32_t index = -1;
    for (size_t i = 0; i < st.list.size(); ++i)
        if (st.list[i] == &u) {
            index = static_cast<int32_t>(i);
            break;
        }
    d->bar->select(index);
    d->set_unit(&u);
    d->show_panel();
    d->run_modal(0, 0);
    st.unit = nullptr;
    st.list.clear();
    st.open = false;
    st.place = {0, 0, 0, 0};
    if (p::dlg)
        p::dlg->unit = nullptr;
    screen_unit = nullptr;
    game_cmd_post(gcmd_sheet_closed);
}

void u_dlg_show_pty()
{
    const std::vector<unit_t*>& m = plyr_pty().members;
    if (!m.empty() && m.front())
        u_dlg_show(*m.front(), &m);
}

