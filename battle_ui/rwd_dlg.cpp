// The rewards dialog, the defeat box and the rewards bind.
#include <algorithm>
#include <memory>

#include "app/run_loop.h"
#include "base/text_rec.h"
#include "battle_ui/battle_rewards.h"
#include "battle_ui/btl_scene.h"
#include "gui/box.h"
#include "gui/btn.h"
#include "gui/dlg.h"
#include "gui/log.h"
#include "units/ui/u_itm_grids.h"

namespace rwd_dlg {

// Rewards dialog: the spoils' mark-up in the client, an item list and two buttons.
class rewards_dlg_t : public dlg2_t {
public:
    wnd_t* gap = nullptr;       // spacer that holds the list at its height
    itm_lv_t* list = nullptr;   // the items
    btn_t* stats_btn = nullptr;  // the last battle's statistics
    btn_t* log_btn = nullptr;    // the battle log
    std::vector<itm2_t> items;   // the items shown (a copy)

    ~rewards_dlg_t() override;
    void create() override;
    // Layout: the frame, then the spacer sized so that the list sits at y 272 of the dialog.
    void layout() override;
    bool on_msg(const ui_msg_t& m, wnd_t* sender) override;
};

// The one dialog (cleared when it is destroyed).
rewards_dlg_t* the_dlg = nullptr;

rewards_dlg_t::~rewards_dlg_t()
{
    if (the_dlg == this)
        the_dlg = nullptr;
}

void rewards_dlg_t::create()
{
    dlg2_t::create();
    client->pad = {16, 16, 16, 16};
    auto g = ui_new_spt();
    rect_t r{0, 0, 16, rewards_dlg_list_y};
    ui_setup_wnd(g.get(), ws_dock_top | ws_fill_w, client, &r, 0, 0, nullptr);
    gap = ui_create_reg(std::move(g));
    list = itm_lv_create(client, ws_dock_top | ws_hcentre, 64, 5, 2);
    list->name_on = false;
    list->drag_flags = 0;
    list->set_size(list->cols_width(5), list->rows_height(1));
    stats_btn = add_btn(u"ico/bs_stats", Str(u"$s_btl_stats_nb"), ws_dock_left);
    log_btn = add_btn(u"ico/log_btl", Str(u"$s_btl_log_nd"), ws_dock_left);
}

void rewards_dlg_t::layout()
{
    dlg2_t::layout();
    const int32_t frame = client->y + client->margin.t + client->pad.t - y + client->spacing;
    const int32_t h = std::max(0, rewards_dlg_list_y - frame);
    if (gap->h != h) {
        gap->set_size(gap->w, h);
        client->layout();
    }
}

bool rewards_dlg_t::on_msg(const ui_msg_t& m, wnd_t* sender)
{
    if (m.code == UI_COMMAND && sender != nullptr) {
        if (sender == stats_btn) {
            if (rwd_hooks().btl_stats)
                rwd_hooks().btl_stats();
            return true;
        }
        if (sender == log_btn) {
            btl_show_log();
            return true;
        }
    }
    return dlg2_t::on_msg(m, sender);
}

// Make: the dialog on first use.
rewards_dlg_t* make()
{
    if (the_dlg != nullptr)
        return the_dlg;
    auto d = std::make_unique<rewards_dlg_t>();
    rect_t r{0, 0, rewards_dlg_w, rewards_dlg_h};
    ui_setup_wnd(d.get(), ws_hidden | ws_hcentre | ws_vcentre, &ui_desktop_wnd(), &r, 0, 0, nullptr);
    d->flags = df_close;
    the_dlg = ui_create_reg(std::move(d));
    the_dlg->set_title(txt_by_key(u"s_btl_win"));
    return the_dlg;
}

}  // namespace rwd_dlg

std::pair<int32_t, int32_t> rewards_dlg_cols(int32_t count)
{
    return {std::clamp(count, 1, 10), count > 10 ? 16 : 0};
}

void rewards_dlg_show(const Str& text, const std::vector<itm2_t>& items)
{
    using namespace rwd_dlg;
    rewards_dlg_t* d = make();
    d->client->set_text(text, true);
    d->items.clear();
    for (const itm2_t& it : items)
        if (it.id != 0)
            d->items.push_back(it);
    const int32_t n = static_cast<int32_t>(d->items.size());
    if (n == 0) {
        d->list->style |= ws_hidden;
    } else {
        d->list->style &= ~ws_hidden;
        const auto [cols, extra] = rewards_dlg_cols(n);
        const int32_t rows = itm_lv_fill_padded(d->list, d->items, cols, 1, 0);
        (void)rows;
        const int32_t w = d->list->cols_width(cols) + d->list->margin.l + d->list->margin.r + extra;
        d->list->set_size(w, d->list->rows_height(1) + d->list->margin.t + d->list->margin.b);
    }
    d->run_modal(0, 0);
}

void rwd_defeat_box_show(const Str& text, const Str& caption)
{
    z_msg2_box(text, caption, 0, box_auto_size, 512, nullptr, nullptr);
}
