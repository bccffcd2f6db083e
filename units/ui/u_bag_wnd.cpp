// Bag windows: the party bag and the bank store as pages of item cells.
#include "units/ui/u_bag_wnd.h"

#include <algorithm>
#include <memory>

#include "app/game_mode.h"
#include "app/input.h"
#include "app/run_loop.h"
#include "app/tex.h"
#include "base/mk_state.h"
#include "base/text_rec.h"
#include "gui/bar.h"
#include "gui/ctl_fact.h"
#include "gui/menu.h"
#include "items/itm_opts.h"
#include "items/bag_ops.h"
#include "items/bank.h"
#include "units/party/u_bank_ops.h"
#include "units/ui/u_itm_ui.h"
#include "units/party/u_pty.h"

namespace bag_wnd {

// Heights of the header, the page row and the button row.
constexpr int32_t hdr_h = 48;
// create reserves this height in the window, but the page bar keeps the height it was made with,
// so the two have to be kept in step.
constexpr int32_t pages_h = 44;
// The buttons in this row are 40 high, which leaves 4 to spare.
constexpr int32_t btns_h = 44;

// A label of a parent, docked by style.
lbl_t* new_lbl(wnd_t* parent, uint32_t style, int32_t w, int32_t h)
{
    lbl_t* l = ui_new_lbl_sized(parent, style, w, h);
    l->set_font(17);
    return l;
}

}  // namespace bag_wnd

// Runs the entries as a popup at the mouse and returns the index of the pick in v, or -1. Item
// values start at 1 because 0 means no pick. Separators keep their index: in a list of sort,
// separator and buy, picking buy returns value 3 and so index 2.
int32_t bag_menu_run(const std::vector<bm_ent_t>& v)
{
    menu_t* m = ui_menu_begin(0, 0, 0);
    for (size_t i = 0; i < v.size(); ++i) {
        const bm_ent_t& e = v[i];
        if (e.cmd == bm_cmd_t::sep) {
            m->add_sep(nullptr);
            continue;
        }
        li_t* it = ui_new_menu_item(e.text, e.disabled ? lif_disabled : 0, int32_t(i) + 1, nullptr);
        if (e.check) it->set_check(e.checked);
        m->add_item(it, nullptr);
    }
    const intptr_t r = m->run_at_mouse(mf_value);
    return r > 0 && size_t(r) <= v.size() ? int32_t(r) - 1 : -1;
}

// Derived classes must set store, icon_name and title before calling this: the header, the page
// buttons and the grid size are taken from them here, once.
void bag_wnd_t::create()
{
    using namespace bag_wnd;
    wnd_t::create();
    pad = {8, 8, 6, 6};
    spacing = 4;
    wnd_t* head = ui_new_pad_panel(this, ws_dock_top | ws_fill_w, 0, hdr_h, 4, 4, 0);
    head->bg_color = 0;
    hdr = new_lbl(head, ws_dock_left | ws_fill_h, 260, hdr_h);
    hdr->set_bg(texture_if_exists(Str(u"ui/lbl_bg")), {8, 8, 8, 8}, 4);
    hdr->set_text(str_fmt(u"<ico32=%s> %s", icon_name, title), false);
    pages = ui_new_sel_bar40(this, ws_dock_top, this);
    pages->hot_frame_skin = texture_if_exists(Str(u"ui/z_hot"));
    pages->sel_frame_skin = texture_if_exists(Str(u"ui/z_sel_y"));
    // Page numbers are shown on the buttons, on a ground of their own.
    pages->ex_style &= ~lvs_no_captions;
    pages->def_bg_color = 0xFF2A3346;
    pages->def_border_color = 0xFF55607A;
    // Captions count from 1 but page numbers from 0, so the button marked 3 selects page 2.
    // Without a store the bar stays empty.
    for (int32_t p = 0; p < (store ? store->pages : 0); ++p)
        pages->add_item(str_fmt(u"%d", p + 1), str_fmt(u"%s #%d", title, p + 1), nullptr, 0, p, nullptr, nullptr);
    pages->set_size(pages->cols_width(pages->count()) + pages->margin.l + pages->margin.r, pages->h);
    wnd_t* row = ui_new_pad_panel(this, ws_dock_bottom | ws_fill_w, 0, btns_h, 2, 4, 0);
    row->bg_color = 0;
    const text2_t& st = get_text(u"auto_sort");
    sort_btn = ui_new_icon_caption_btn(ws_dock_left, row, u"ico/sort", st.n, st.d, 140, 40);
    sort_drop = ui_new_icon_btn(row, ws_dock_left, u"ui/menu_16", get_text(u"auto_sort_cfg").n, 24, 40, 0);
    const text2_t& mt = get_text(u"merge_same_itms");
    mrg_btn = ui_new_icon_caption_btn(ws_dock_left, row, u"ico/mrg", mt.n, mt.d, 220, 40);
    for (btn_t* b : {sort_btn, mrg_btn}) {
        b->use_icon_skin();
        b->text_color = 0xFFEECC88;
    }
    const int32_t cols = store ? store->cols : 10, rows = store ? store->rows : 5;
    list = itm_lv_create(this, ws_dock_top | ws_hcentre, bag_cell_icon, cols, rows);
    list->icon_sz = 64;
    list->name_on = true;
    // The four docked parts, header, page bar, list and button row, have three gaps between them,
    // hence 3 * spacing.
    set_size(list->w + pad.l + pad.r, hdr_h + pages_h + list->h + btns_h + pad.t + pad.b + 3 * spacing);
}

bool bag_wnd_t::on_msg(const ui_msg_t& m, wnd_t* sender)
{
    if (sender && m.code == UI_COMMAND) {
        if (sender == sort_btn && store) {
            bag_store_sort(*store);
            return true;
        }
        if (sender == sort_drop) {
            sort_menu();
            return true;
        }
        if (sender == mrg_btn && store) {
            bag_store_merge(*store);
            return true;
        }
    }
    if (sender == pages && m.code == UI_ITEM_CLICK) {
        set_page(static_cast<int32_t>(m.a1));
        return true;
    }
    if (sender == list && m.code == UI_ITEM_CLICK) {
        click_item(static_cast<int32_t>(m.a1));
        return true;
    }
    if (sender == list && m.code == UI_RCLICK && partner) {
        const int32_t i = list->hit_test(static_cast<int32_t>(m.a1), static_cast<int32_t>(m.a2), nullptr);
        // The cell index becomes a grid row: cell 23 in 10 columns is row 2. A click beside the
        // cells gives -1, and the lower bound of 1 prevents a division by zero.
        transfer_menu(i < 0 ? -1 : i / std::max(list->grid_cols, 1));
        return true;
    }
    // The message is passed on after the refresh, so the base class sees it as well.
    if (m.code == msg_itms_changed) refresh();
    return wnd_t::on_msg(m, sender);
}

// Returns what bag_move reports, or 0 when either side has no store. The bank is marked changed
// only if something moved and one of the two windows is the bank.
int32_t bag_wnd_t::move(int32_t flags, int32_t cat, int32_t row)
{
    if (!store || !partner || !partner->store) return 0;
    const bank_t& b = bank();
    const int32_t n = bag_move(*store, partner->store, flags, cat, row, {b.mov_no_ammo != 0, b.mov_to_post != 0});
    if (n > 0 && (is_bank() || partner->is_bank())) bank().changed = true;
    return n;
}

void bag_wnd_t::refresh()
{
    wnd_t::refresh();
    if (!store || !list) return;
    // The clamp comes first because the page marks and the span below both depend on store->page.
    bag_page_clamp(*store);
    for (int32_t p = 0; p < pages->count(); ++p) {
        li_t* li = pages->items[size_t(p)];
        // Pages not bought yet are shown but greyed.
        const bool off = is_bank() && p >= store->opened;
        // Both flags are set or cleared on each pass, so a page that was just bought or left loses
        // its former look.
        li->flags = off ? (li->flags | lif_disabled) : (li->flags & ~lif_disabled);
        li->flags = p == store->page ? (li->flags | lif_marked) : (li->flags & ~lif_marked);
    }
    pages->sel = store->page;
    list->name_lbl = name_lbl;
    // The cells refer to the store's own items, which is how click_item can change the store
    // through itm_at.
    itm_lv_fill_page(list, bag_page_span(*store, store->page).data(), store->per_page);
}

// Bank pages not yet open are refused here as well as greyed: with 2 open, pages 0 and 1 pass and
// page 2 does not. The current page is kept in the store, so turning a bank page marks the bank
// changed.
void bag_wnd_t::set_page(int32_t p)
{
    if (!store || p < 0 || p >= store->pages) return;
    if (is_bank() && p >= store->opened) return;
    store->page = p;
    if (is_bank()) bank().changed = true;
    refresh();
}

// Sends the clicked item to the page the partner is showing. If item_slot_for finds no slot there,
// nothing moves, and the partner's other pages are not tried.
void bag_wnd_t::click_item(int32_t i)
{
    if (!partner || !partner->store || !store) return;
    itm2_t* it = list->itm_at(i);
    if (!it || it->id == 0) return;
    bag_store_t& ps = *partner->store;
    // The partner's page number is used as an index into its store, so it is brought into range
    // before the span is taken.
    bag_page_clamp(ps);
    const std::span<itm2_t> page = bag_page_span(ps, ps.page);
    const int32_t slot = item_slot_for(page, *it);
    if (slot < 0) return;
    const int32_t q = itm_drag_qty(*it);
    if (!itm_drop(*it, page[size_t(slot)], q)) return;
    if (is_bank() || partner->is_bank()) bank().changed = true;
    // Both windows have to redraw, and a broadcast reaches the partner as well as this one.
    ui_broadcast(msg_itms_changed);
}

// Carries out a picked entry for the transfer, sort and bank menus alike. Only move entries use
// row; menus that were not opened on a row pass -1.
void bag_wnd_t::run_entry(const bm_ent_t& e, int32_t row)
{
    bank_t& b = bank();
    switch (e.cmd) {
    case bm_cmd_t::sort:
        if (store) bag_store_sort(*store);
        break;
    case bm_cmd_t::move: move(e.arg, e.cat, row); break;
    case bm_cmd_t::buy:
        // A newly bought page needs a refresh to lose its greyed look.
        if (bank_buy_next_page()) refresh();
        break;
    case bm_cmd_t::sw_no_ammo: b.mov_no_ammo = !b.mov_no_ammo, b.changed = true; break;
    case bm_cmd_t::sw_to_post: b.mov_to_post = !b.mov_to_post, b.changed = true; break;
    case bm_cmd_t::sw_tp_op: b.tp_op_page = !b.tp_op_page, b.changed = true; break;
    case bm_cmd_t::sort_bit:
    case bm_cmd_t::rare_bg:
        // sort_menu_pick applies the pick to the sort settings or to itm_rare_bg, and the store is
        // sorted again only when it returns true.
        if (store && sort_menu_pick(e, store->sort_cfg, itm_rare_bg)) bag_store_sort(*store);
        // itm_rare_bg is not part of one store, so the change is broadcast instead of refreshing
        // this window alone.
        if (e.cmd == bm_cmd_t::rare_bg) ui_broadcast(msg_itms_changed);
        if (is_bank()) b.changed = true;
        break;
    case bm_cmd_t::sep: break;
    }
}

// The entries depend on the side, the game mode and the bank's tp_op_page switch, so they are
// built anew at each opening. The row goes along for entries that move items.
void bag_wnd_t::transfer_menu(int32_t row)
{
    if (!partner) return;
    const std::vector<bm_ent_t> v = transfer_menu_ents(is_bank(), game_mode == gm_adv, bank().tp_op_page != 0);
    const int32_t i = bag_menu_run(v);
    if (i >= 0) run_entry(v[size_t(i)], row);
}

void bag_wnd_t::sort_menu()
{
    if (!store) return;
    const std::vector<bm_ent_t> v = sort_menu_ents(store->sort_cfg, itm_rare_bg != 0);
    const int32_t i = bag_menu_run(v);
    if (i >= 0) run_entry(v[size_t(i)], -1);
}

// The store and captions are set ahead of the base create, which reads them. The gold label comes
// after it, since it is placed in the button row reached through mrg_btn.
void my_bag_wnd_t::create()
{
    store = &plyr_pty().bag_rec;
    icon_name = u"ico/bag";
    title = get_text(u"pty_bag").n;
    bag_wnd_t::create();
    gold = bag_wnd::new_lbl(mrg_btn->parent, ws_dock_right | ws_fill_h, 150, 40);
    gold->set_tip(get_text(u"gp2").n, 0);
    gold->text_color = 0xFFEECC88;
}

void my_bag_wnd_t::update()
{
    bag_wnd_t::update();
    const Str g = mk_gold(plyr_pty().gold, 0);
    // update runs again and again, so the text is set only when the amount shown would differ.
    if (gold && !(gold->text() == g)) gold->set_text(g, true);
}

// As with the party bag, the store and captions come before the base create, and the extra buttons
// after it, because they sit in the header panel that it builds.
void bank_wnd_t::create()
{
    store = &bank().store;
    icon_name = u"ico/bag_k";
    title = get_text(u"s_storage").n;
    bag_wnd_t::create();
    wnd_t* head = hdr->parent;
    wd_pg = ui_new_icon_btn(head, ws_dock_right, u"ico/c_down_16", bag_verb_text(u"s_withdraw", u"s_whole_bag"), 40, 40, 0);
    dep_pg = ui_new_icon_btn(head, ws_dock_right, u"ico/c_up_16", bag_verb_text(u"s_deposit", u"s_whole_bag"), 40, 40, 0);
    more = ui_new_icon_btn(head, ws_dock_right, u"ui/menu_16", get_text(u"more_acts").n, 40, 40, 0);
}

// Takes the three header buttons itself; the rest, including sorting, paging and item clicks, goes
// to the base class.
bool bank_wnd_t::on_msg(const ui_msg_t& m, wnd_t* sender)
{
    if (m.code == UI_COMMAND && sender) {
        if (sender == more) {
            more_menu();
            return true;
        }
        // Page buttons move by position, whatever the switches say.
        if (sender == dep_pg || sender == wd_pg) {
            // The flag gives the direction as seen from the bank: mv_from_me withdraws into the
            // party bag, 0 deposits from it.
            move(sender == wd_pg ? mv_from_me : 0, 0, 0);
            return true;
        }
    }
    return bag_wnd_t::on_msg(m, sender);
}

// The entries are built from the present page counts and switches, so a page bought or a switch
// turned earlier shows at the next opening.
void bank_wnd_t::more_menu()
{
    const bank_t& b = bank();
    const std::vector<bm_ent_t> v =
        more_menu_ents(store->opened, store->pages, partner != nullptr,
                       {b.mov_no_ammo != 0, b.mov_to_post != 0, b.tp_op_page != 0}, game_mode == gm_adv);
    const int32_t i = bag_menu_run(v);
    if (i >= 0) run_entry(v[size_t(i)], -1);
}

// A kind other than 1 gives the party bag. The 600 by 460 rectangle is only a start, since create
// sizes the window from its grid. The returned pointer does not own the window; ui_create_reg
// takes that over.
bag_wnd_t* bag_wnd_make(int32_t kind, wnd_t* parent, uint32_t style)
{
    std::unique_ptr<bag_wnd_t> w;
    if (kind == 1)
        w = std::make_unique<bank_wnd_t>();
    else
        w = std::make_unique<my_bag_wnd_t>();
    rect_t r{0, 0, 600, 460};
    ui_setup_wnd(w.get(), style, parent, &r, 0, 0, nullptr);
    return ui_create_reg(std::move(w));
}
