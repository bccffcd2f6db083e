// The bank's gold dialog: an amount field, deposit and withdraw buttons enabled by the gold there
// is, and a panel with the interest rate, the balance, the party's funds and their total.
#include <cmath>
#include <memory>

#include "base/text_rec.h"
#include "base/txt.h"
#include "gui/box.h"
#include "gui/ctl_fact.h"
#include "gui/dlg.h"
#include "gui/edt.h"
#include "items/bank.h"
#include "units/party/u_bank_ops.h"
#include "units/party/u_pty.h"

namespace bank_dlg {

// Bank gold dialog: made once and kept.
class bank_gp_dlg_t : public dlg2_t {
public:
    wnd_t* panel = nullptr;      // the mark-up panel of the gold figures
    _edt_t* amount = nullptr;    // the amount field (compact number form)
    btn_t* deposit = nullptr;    // "deposit_gp"
    btn_t* withdraw = nullptr;   // "withdraw_gp"

    ~bank_gp_dlg_t() override;
    void create() override;
    bool on_msg(const ui_msg_t& m, wnd_t* sender) override;
    void update() override;
    // Amount: the field read back, K, M and G included.
    double amount_value() const { return num_from_short_str(amount->text().c_str()); }
    // Refresh: the buttons' states and the panel's text.
    void refresh_gold();
};

// The one dialog (cleared when it is destroyed).
bank_gp_dlg_t* the_dlg = nullptr;

bank_gp_dlg_t::~bank_gp_dlg_t()
{
    if (the_dlg == this) the_dlg = nullptr;
}

void bank_gp_dlg_t::create()
{
    dlg2_t::create();
    client->pad = {24, 24, 16, 16};
    client->spacing = 12;
    panel = ui_new_pad_panel(client, ws_dock_top | ws_fill_w, 0, 200, 8, 0, 0);
    panel->bg_color = 0;
    amount = ui_new_edt(client, ws_dock_top | ws_hcentre, 0, 0, 320, 32);
    amount->focus_order = 1;
    wnd_t* row = ui_new_pad_panel(client, ws_dock_top | ws_fill_w, 0, 56, 0, 16, 0);
    row->bg_color = 0;
    const text2_t& dep = get_text(u"deposit_gp");
    const text2_t& wd = get_text(u"withdraw_gp");
    deposit = ui_new_icon_caption_btn(ws_dock_left, row, u"ico/deposit_gp", dep.n, dep.d, 200, 48);
    withdraw = ui_new_icon_caption_btn(ws_dock_right, row, u"ico/withdraw_gp", wd.n, wd.d, 200, 48);
}

void bank_gp_dlg_t::refresh_gold()
{
    const double a = amount_value();
    withdraw->enable(a > 0 && a <= bank().gp);
    deposit->enable(a > 0 && a <= plyr_pty().gold);
    const Str text = bank_gp_panel_text();
    if (!(panel->text() == text)) panel->set_text(text, true);
}

void bank_gp_dlg_t::update()
{
    dlg2_t::update();
    refresh_gold();
}

bool bank_gp_dlg_t::on_msg(const ui_msg_t& m, wnd_t* sender)
{
    if (m.code == UI_COMMAND && sender && (sender == deposit || sender == withdraw)) {
        const double a = amount_value();
        if (sender == deposit) bank_deposit(a);
        else bank_withdraw(a);
        refresh_gold();
        return true;
    }
    return dlg2_t::on_msg(m, sender);
}

}  // namespace bank_dlg

// Bank gold dialog make: the dialog, made on first use, with its amount set as on opening.
wnd_t* bank_gp_dlg_make()
{
    using bank_dlg::the_dlg;
    if (!the_dlg) {
        auto d = std::make_unique<bank_dlg::bank_gp_dlg_t>();
        rect_t r{0, 0, 560, 480};
        ui_setup_wnd(d.get(), ws_hidden | ws_hcentre | ws_vcentre, &ui_desktop_wnd(), &r, 0, 0, nullptr);
        d->flags = df_close;
        d->title_text = get_text(u"s_bank").n;
        the_dlg = ui_create_reg(std::move(d));
    }
    const double party = plyr_pty().gold;
    the_dlg->amount->set_text(num_to_short_str(party > 0 ? party : bank().gp), true);
    the_dlg->refresh_gold();
    return the_dlg;
}

void bank_gp_dlg_open()
{
    auto* d = static_cast<bank_dlg::bank_gp_dlg_t*>(bank_gp_dlg_make());
    d->run_modal(0, 0);
}
