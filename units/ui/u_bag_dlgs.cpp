// The storage dialog (the bank beside the party bag) and the warehouse dialog (the party's goods
// beside the warehouse).
#include <algorithm>
#include <cmath>
#include <memory>

#include "app/game_mode.h"
#include "app/input.h"
#include "app/run_loop.h"
#include "base/text_rec.h"
#include "gui/box.h"
#include "gui/ctl_fact.h"
#include "items/bag_ops.h"
#include "items/bank.h"
#include "units/ui/u_bag_wnd.h"
#include "units/party/u_bank_ops.h"
#include "units/ui/u_itm_ui.h"
#include "units/party/u_pty_load.h"
#include "units/party/u_pty.h"

namespace bag_dlgs {

// Storage dialog: the bank window on the left, the party bag on the right, a shared name label.
class bag_dlg_t : public dlg2_t {
public:
    bank_wnd_t* bank_w = nullptr;    // the bank
    my_bag_wnd_t* bag_w = nullptr;   // the party bag
    lbl_t* name = nullptr;           // the hovered item's name

    ~bag_dlg_t() override;
    void create() override;
    void update() override;
    void on_cfg() override;
};

// The single storage dialog, or null. Ownership goes to ui_create_reg, so this is a plain pointer;
// the destructor clears it, and the next storage_dlg_make then builds a new dialog.
bag_dlg_t* the_bag_dlg = nullptr;

bag_dlg_t::~bag_dlg_t()
{
    if (the_bag_dlg == this) the_bag_dlg = nullptr;
}

// The two bag windows have to exist before the row is sized, and the row before the client is
// fitted, because each size is taken from the one before.
void bag_dlg_t::create()
{
    dlg2_t::create();
    client->pad = {8, 8, 4, 4};
    client->spacing = 4;
    name = ui_new_lbl_sized(client, ws_dock_bottom | ws_fill_w, 0, 32);
    name->set_font(17);
    wnd_t* row = ui_new_pad_panel(client, ws_dock_top | ws_hcentre, 0, 0, 0, 8, 0);
    row->bg_color = 0;
    // The kind must match the cast: 1 makes a bank_wnd_t, 0 a my_bag_wnd_t.
    bank_w = static_cast<bank_wnd_t*>(bag_wnd_make(1, row, ws_dock_left));
    bag_w = static_cast<my_bag_wnd_t*>(bag_wnd_make(0, row, ws_dock_left));
    // Each window moves items into its partner's store, so the link is needed both ways; without
    // it clicks and transfers do nothing.
    bank_w->partner = bag_w;
    bag_w->partner = bank_w;
    bank_w->name_lbl = bag_w->name_lbl = name;
    row->set_size(bank_w->w + bag_w->w + 8, std::max(bank_w->h, bag_w->h));
    // The sums repeat the client's layout by hand: 16 is the left and right padding, 32 the name
    // label, 12 the top and bottom padding plus one spacing of 4. Change them together with pad
    // and spacing.
    fit_client(row->w + 16, row->h + 32 + 12);
}

void bag_dlg_t::update()
{
    dlg2_t::update();
    // The configuration button belongs to the adventure only.
    if (cfg_btn) cfg_btn->style = game_mode == gm_adv ? cfg_btn->style & ~ws_hidden : cfg_btn->style | ws_hidden;
}

// The menu has one entry, so 0 is its only valid pick and -1 means it was closed without one.
void bag_dlg_t::on_cfg()
{
    bm_ent_t e{bm_cmd_t::sw_no_ammo, get_text(u"s_auto_mat_to_bank").n, true, bank().auto_save_mat != 0, false, 0, 0};
    if (bag_menu_run({e}) == 0) {
        bank().auto_save_mat = !bank().auto_save_mat;
        bank().changed = true;
    }
}

// Warehouse dialog: the goods copy on the left, the warehouse on the right, a load label.
class wh_dlg_t : public dlg2_t {
public:
    itm_lv_t* goods_lv = nullptr;   // the copy of the party's goods
    itm_lv_t* wh_lv = nullptr;      // the warehouse
    lbl_t* load = nullptr;          // load label
    std::vector<itm2_t> copy;       // the dialog's copy of the goods

    ~wh_dlg_t() override;
    void create() override;
    bool on_msg(const ui_msg_t& m, wnd_t* sender) override;
    // Fill: both vectors merged, sorted and padded, both lists refilled, the load label set.
    void fill();
};

// The single warehouse dialog, kept and cleared in the same way as the_bag_dlg.
wh_dlg_t* the_wh_dlg = nullptr;

wh_dlg_t::~wh_dlg_t()
{
    if (the_wh_dlg == this) the_wh_dlg = nullptr;
}

void wh_dlg_t::create()
{
    dlg2_t::create();
    client->pad = {8, 8, 4, 4};
    client->spacing = 4;
    load = ui_new_lbl_sized(client, ws_dock_bottom | ws_fill_w, 0, 32);
    load->set_font(17);
    load->set_tip(Str(u"$pty_load_nd"), 0);
    wnd_t* row = ui_new_pad_panel(client, ws_dock_top | ws_hcentre, 0, 0, 0, 16, 0);
    row->bg_color = 0;
    goods_lv = itm_lv_create(row, ws_dock_left, bag_cell_icon, 5, 10);
    wh_lv = itm_lv_create(row, ws_dock_left, bag_cell_icon, 5, 10);
    for (itm_lv_t* l : {goods_lv, wh_lv}) {
        l->icon_sz = 64;
        l->drag_flags = 0;
        l->set_size(l->w + 20, l->h);
    }
    row->set_size(goods_lv->w + wh_lv->w + 16, goods_lv->h);
    // 44 is the 32-high load label plus 4 + 4 of padding and 4 of spacing.
    fit_client(row->w + 16, row->h + 44);
}

// Has to follow a change to either vector, because sorting and resizing can move the items that
// the list cells refer to.
void wh_dlg_t::fill()
{
    wh_pad(copy);
    wh_pad(bank().warehouse);
    itm_lv_fill(goods_lv, copy);
    itm_lv_fill(wh_lv, bank().warehouse);
    // The load record is copied, so the label can show the load with the dialog's goods while the
    // party's own figures stay as they are.
    pty_load_t l = pty_load();
    l.load = wh_load(copy);
    load->set_text(load_text(l), false);
}

bool wh_dlg_t::on_msg(const ui_msg_t& m, wnd_t* sender)
{
    if (m.code == UI_ITEM_CLICK_EX && (sender == goods_lv || sender == wh_lv)) {
        itm_lv_t* from = static_cast<itm_lv_t*>(sender);
        itm2_t* it = from->itm_at(static_cast<int32_t>(m.a1));
        if (it && it->id != 0) {
            // The target is the vector behind the other list, so growing it cannot invalidate the
            // reference to the clicked item.
            std::vector<itm2_t>& to = sender == goods_lv ? bank().warehouse : copy;
            if (wh_move(*it, to, ui_shift_down(), ui_ctrl_down(), qty_trk_box) > 0) {
                bank().changed = true;
                fill();
            }
        }
        // Clicks on empty cells and cancelled quantities also count as handled.
        return true;
    }
    return dlg2_t::on_msg(m, sender);
}

}  // namespace bag_dlgs

// Gives null while no bank page is open. The dialog is built once and reused, so both windows are
// refreshed on each call to show what changed in between.
dlg2_t* storage_dlg_make()
{
    using bag_dlgs::the_bag_dlg;
    if (bank().store.opened <= 0) return nullptr;
    if (!the_bag_dlg) {
        auto d = std::make_unique<bag_dlgs::bag_dlg_t>();
        rect_t r{0, 0, 1200, 640};
        ui_setup_wnd(d.get(), ws_hidden | ws_hcentre | ws_vcentre, &ui_desktop_wnd(), &r, 0, 0, nullptr);
        d->flags = df_close | df_cfg;
        d->title_text = get_text(u"s_storage").n;
        the_bag_dlg = ui_create_reg(std::move(d));
    }
    the_bag_dlg->bank_w->refresh();
    the_bag_dlg->bag_w->refresh();
    return the_bag_dlg;
}

bank_wnd_t* storage_bank_wnd() { return bag_dlgs::the_bag_dlg ? bag_dlgs::the_bag_dlg->bank_w : nullptr; }
my_bag_wnd_t* storage_bag_wnd() { return bag_dlgs::the_bag_dlg ? bag_dlgs::the_bag_dlg->bag_w : nullptr; }

// With no page open the player must first buy page 1; a refusal returns false and shows nothing.
// The page count is set before storage_dlg_make, which would otherwise return null.
bool storage_dlg_open()
{
    bank_t& b = bank();
    if (b.store.opened <= 0) {
        if (!buy_storage_page(1)) return false;
        b.store.opened = 1;
    }
    b.changed = true;
    dlg2_t* d = storage_dlg_make();
    if (!d) return false;
    d->run_modal(0, 0);
    return true;
}

// Sorting comes before the resize, so the added empty items stay at the end. 50 fills the 5 by 10
// grid; a longer vector keeps its length.
void wh_pad(std::vector<itm2_t>& v)
{
    itm_vec_sort(v);
    if (v.size() < 50) v.resize(50);
}

// Swaps the weight of the party's goods for that of the copy: a load of 120 with goods of 50 and a
// copy weighing 30 gives 100.
int32_t wh_load(const std::vector<itm2_t>& copy)
{
    const pty_load_t& l = pty_load();
    return l.load - l.goods_wt + itms_weight(copy);
}

// The result is measured on the source, not taken from the request: 20 before and 12 after gives
// 8. An empty source or a quantity of 0 or less moves nothing.
int32_t wh_move(itm2_t& src, std::vector<itm2_t>& to, bool shift, bool ctrl, qty_box_fn box)
{
    if (src.id == 0) return 0;
    const int32_t q = qty_pick_shift(src.count(), shift, ctrl, 0, box);
    if (q <= 0) return 0;
    const int32_t before = src.count();
    vec_put(src, to, q);
    return before - src.count();
}

itm_lv_t* wh_goods_list() { return bag_dlgs::the_wh_dlg ? bag_dlgs::the_wh_dlg->goods_lv : nullptr; }
itm_lv_t* wh_store_list() { return bag_dlgs::the_wh_dlg ? bag_dlgs::the_wh_dlg->wh_lv : nullptr; }

// The goods are edited in a copy that is written back after the dialog closes, while the warehouse
// vector is edited in place.
void warehouse_dlg_open()
{
    using bag_dlgs::the_wh_dlg;
    if (!the_wh_dlg) {
        auto d = std::make_unique<bag_dlgs::wh_dlg_t>();
        rect_t r{0, 0, 900, 760};
        ui_setup_wnd(d.get(), ws_hidden | ws_hcentre | ws_vcentre, &ui_desktop_wnd(), &r, 0, 0, nullptr);
        d->flags = df_close;
        d->title_text = get_text(u"s_warehouse").n;
        the_wh_dlg = ui_create_reg(std::move(d));
    }
    bag_dlgs::wh_dlg_t* d = the_wh_dlg;
    d->copy = plyr_pty().goods;
    d->fill();
    d->run_modal(0, 0);
    // The dialog can be destroyed while it runs; its destructor clears the pointer, and d must not
    // be touched then.
    if (!the_wh_dlg) return;
    itm_vec_sort(d->copy);
    itm_vec_sort(bank().warehouse);
    plyr_pty().goods = d->copy;
    d->copy.clear();
    // The dialog outlives this call, so its list is refilled from the emptied copy and no longer
    // refers to the old goods.
    itm_lv_fill(d->goods_lv, d->copy);
}
