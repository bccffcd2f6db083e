/*
 * Builds the arena market window and keeps its widgets in step with a shop_t, which holds the
 * rules and the goods. A click ends in a tab change, a category change or a command; each of these
 * leads to fill, which rebuilds the goods and the list, and then to sync, which works out button
 * states, prices and texts from the current selection. List rows point into the goods, so the two
 * must be rebuilt together. There is one normal window and one debug window, each created on first
 * use and reused until it is destroyed.
 */
#include "menus/shop_dlg.h"

#include <algorithm>
#include <memory>

#include "app/ani.h"
#include "app/run_loop.h"
#include "app/tex.h"
#include "base/str_fmt.h"
#include "base/text_rec.h"
#include "battle_ui/btl_opts.h"
#include "battle_ui/glory_dlg.h"
#include "gui/box.h"
#include "gui/btn.h"
#include "gui/cbo.h"
#include "gui/ctl_fact.h"
#include "gui/dlg.h"
#include "gui/dlg_lv.h"
#include "gui/lv.h"
#include "gui/menu.h"
#include "gui/mmo.h"
#include "gui/title_wnd.h"
#include "gui/wnd_note.h"
#include "items/arena/arn_state.h"
#include "items/arena/arn_tbl.h"
#include "items/itm_name.h"
#include "items/stock.h"
#include "items/itm_opts.h"
#include "items/imat.h"
#include "menus/encs_dlg.h"
#include "sheets/itm_card.h"
#include "sheets/tip_ids.h"
#include "sheets/u_dlg.h"
#include "units/party/u_pty_gold.h"
#include "units/party/u_pty_load.h"
#include "units/party/u_pty.h"
#include "units/ui/u_bag_wnd.h"
#include "units/ui/u_itm_line.h"
#include "units/ui/u_itm_lists.h"
#include "world/wld_status.h"

namespace shop_dlg_cpp {

// Goods row value: the buy price and the count; a reserved item adds the lock.
constexpr int32_t row_value = 0x8100000;
// This bit isn't set in row_value, so adding it once per row is the same as setting it.
constexpr int32_t row_lock = 0x1000000;
// Options menu values.
enum opt_t : int32_t { o_max = 1, o_ovr, o_amm, o_mat, o_pc, o_bag, o_desc, o_done };

// These only refer to the windows and don't own them. The destructor resets them, and a null
// pointer is what makes the next opening build a new window.
shop_dlg_t* the_shop_dlg = nullptr;
shop_dlg_t* the_dbg = nullptr;

// The category bar entry's tooltip: the name, the description and the one-off note.
Str cat_tip(const shop_cat_t& c)
{
    Str t = str_fmt(u"<h3>%s</h3>%s", text_name(c.text), get_text(c.text).d);
    if (c.upd != 0) t.append_fmt(u"\n\n<c=ty>%s</c>", text_name(u"s_req_arn_sub"));
    return t;
}

// Shows or hides a bar, laying its panel out again when that changes.
void bar_show(wnd_t* w, bool on)
{
    // Does nothing when the bar is already in the wanted state. sync calls this on each update,
    // and a new layout is needed only when the bar appears or goes.
    if (w->has_style(ws_hidden) != on) return;
    w->show(on);
    if (w->parent) w->parent->layout();
}

// Button with a command id.
btn_t* cmd_btn(btn_t* b, int32_t id)
{
    // Hands the button back so that the call can wrap the one that creates it.
    b->id = id;
    return b;
}

}  // namespace shop_dlg_cpp

using namespace shop_dlg_cpp;

// Without this reset make would hand out a pointer to a destroyed window.
shop_dlg_t::~shop_dlg_t()
{
    if (the_shop_dlg == this) the_shop_dlg = nullptr;
    if (the_dbg == this) the_dbg = nullptr;
}

// Builds the widgets once, without goods or prices. Those come with set_tab, which has to be
// called before the window is shown.
void shop_dlg_t::create()
{
    dlg2_t::create();
    client->pad = {8, 8, 8, 8};
    status = arn_status_label(client);

    // Tabs and the category bar.
    wnd_t* top = ui_new_top_bar(client, 72, 0);
    // Button ids run on from shop_cmd_tab0 in tab order, and command subtracts that base to get
    // the tab back.
    for (int32_t i = 0; i < 3; ++i) {
        const Str key(shop_tab_key(i));
        tabs[static_cast<size_t>(i)] = cmd_btn(
            ui_new_icon_btn(top, ws_dock_left, str_fmt(u"ico/shop_%s_64", key).c_str(), str_fmt(u"$s_%s_nd", key), 68, 68, 0),
            shop_cmd_tab0 + i);
    }
    ui_new_vsep(top, ws_dock_left);
    cats = ui_new_lv(top, nullptr, ws_dock_left | ws_fill_w, 900, lvs_hrow | lvs_no_captions | lvs_keep_mark);
    set_icon_preset(cats, 48);
    cats->set_item_gap(4, 0);
    cats->set_size(900, 60);
    // The frame skins are optional: without the picture the list keeps its own look.
    if (tex_t* t = texture_if_exists(Str(u"ui/z_hot"))) cats->hot_frame_skin = t;
    if (tex_t* t = texture_if_exists(Str(u"ui/z_sel_y"))) cats->sel_frame_skin = t;

    // Large buttons on the right.
    wnd_t* side = ui_new_right_bar(client, 80, 0);
    side->spacing = 4;
    cmd_btn(ui_new_icon_btn(side, ws_dock_top, u"ico/glory_64", Str(u"$arn_upd_nd"), 72, 72, 0), shop_cmd_glory);
    cmd_btn(ui_new_icon_btn(side, ws_dock_top, u"ico/bag_64", Str(u"$s_bag_nd"), 72, 72, 0), shop_cmd_bag);
    cmd_btn(ui_new_icon_btn(side, ws_dock_top, u"ico/bag_k_64", Str(u"$s_storage_nd"), 72, 72, 0), shop_cmd_storage);
    btn_t* back = cmd_btn(ui_new_icon_btn(side, ws_dock_bottom, u"ico/back_64", Str(u"$back_nd"), 72, 72, 0), shop_cmd_back);
    back->set_keys(27);

    // The bottom row: options, list mode, gold, quantity, sum and the action.
    wnd_t* bottom = ui_new_bottom_bar(client, 56, 0);
    bottom->spacing = 8;
    cmd_btn(ui_new_icon_btn(bottom, ws_dock_left, u"ico/cfg", Str(u"$s_scene_cfg_nd"), 40, 40, 0), shop_cmd_cfg);
    list_mode = cmd_btn(ui_new_icon_btn(bottom, ws_dock_left, u"ico/list_s_16", Str(u"$list_s"), 40, 40, 0),
                        shop_cmd_list_mode);
    static const uint32_t gold_col = 0xFFF8E080;
    gold = ui_new_txt_lbl(Str(), bottom, ws_dock_left, &gold_col, 19, 40, 200, nullptr);
    gold->set_tip(Str(u"$gp2"), 0);
    act_btn = cmd_btn(ui_new_btn(bottom, ws_dock_right, u"ico/shop_buy", text_name(u"s_buy"), Str(), 0, 0, 200, 48, 0),
                      shop_cmd_act);
    // A plain button keeps its caption bright when disabled: the state skin and a dimming overlay
    // show a short purse at a glance.
    act_btn->set_btn_skin(3, 0);
    act_btn->dis_color = 0x99000000;
    static const uint32_t sum_col = 0xFFF8F8EE;
    sum = ui_new_txt_lbl(Str(), bottom, ws_dock_right, &sum_col, 19, 40, 200, nullptr);
    qty = ui_new_cbo(bottom, ws_dock_right, 120, 40);
    // The order must match the entries of shop_qty, as the selected index is passed to it
    // unchanged: 0 to 2 are the fixed quantities and 3 is the whole stack.
    for (const char16_t* e : {u"x1", u"x10", u"x100"}) qty->add_item(Str(e), nullptr, nullptr, nullptr, 0);
    qty->add_item(text_name(u"cbo_num_all"), nullptr, nullptr, nullptr, 0);
    qty->select(0);

    // The goods with the restock bar and the locks on the left, the selection and its text on the right.
    wnd_t* left = ui_new_panel(client, ws_dock_left | ws_fill_h, 560, 0);
    supply = ui_new_bottom_bar(left, 48, 0);
    supply->spacing = 4;
    // The first three follow the order of the restock kinds, because command gets the kind by
    // subtracting shop_cmd_sup_free from the button id. The fourth is the reservation button.
    static const char16_t* const sup_keys[] = {u"supply_free", u"supply_glory", u"supply_gold", u"pre_buy"};
    static const char16_t* const sup_icons[] = {u"ico/rst", u"ico/glory", u"ico/gold", u"ico/lock2"};
    for (size_t i = 0; i < sup.size(); ++i)
        sup[i] = cmd_btn(ui_new_btn(supply, ws_dock_left, sup_icons[i], Str(), str_fmt(u"$%s_nd", Str(sup_keys[i])), 0, 0,
                                    132, 44, 0),
                         shop_cmd_sup_free + static_cast<int32_t>(i));
    lock_list = ui_new_lv(left, nullptr, ws_dock_bottom, 560, lvs_hrow | lvs_checks | lvs_click_checks);
    set_icon_preset(lock_list, 32);
    lock_list->set_item_gap(24, 0);
    lock_list->set_size(560, 44);
    // Entry i stands for lock bit i - 1, and sync relies on the entries being added in this order.
    for (int32_t i = 1; i <= 4; ++i) {
        li_t* it = lock_list->add_item(Str(), str_fmt(u"^^$s_cft_lk_e%d_nd", i), get_texture(str_fmt(u"ico/cft_lk_e%d", i)),
                                       0, i, nullptr, nullptr);
        it->tip.append_fmt(u"\n\n<c=ty>%s</c>", text_name(u"s_req_arn_sub"));
        it->set_check(true);
        // The box is kept but its tick is taken off, so effects start unlocked.
        it->flags &= ~lif_checked;
    }
    list = ui_new_lv(left, nullptr, ws_fill_w | ws_fill_h, 560, lvs_vlist | lvs_odd_rows);
    // Bit 0 of shop_list_cfg picks the small rows, 32 against 48. fill and command read the same
    // bit and have to agree with this.
    set_icon_preset(list, (shop_list_cfg & 1) ? 32 : 48);
    wnd_t* right = ui_new_panel(client, ws_fill_w | ws_fill_h, 0, 0);
    static const uint32_t line_col = 0xFFF8F8EE;
    sel_line = ui_new_txt_lbl(Str(), right, ws_dock_top | ws_fill_w, &line_col, 17, 56, 0, nullptr);
    text = ui_new_mmo_in(right);
    text->style |= ws_fill_w | ws_fill_h;
    dlg_style_text(text);
}

// Goods index of the selected row, or -1. The list may hold group headers between the goods, so
// the position in the list can't serve as the index; the row's item pointer is used instead.
int32_t shop_dlg_t::row() const
{
    if (!list) return -1;
    li_t* it = lv_item_at(list, list->sel);
    if (!it || !it->data || s.goods.empty()) return -1;
    const auto* p = static_cast<const itm2_t*>(it->data);
    // A pointer outside the current goods counts as no selection, so it is never turned into an
    // index.
    if (p < s.goods.data() || p >= s.goods.data() + s.goods.size()) return -1;
    // The distance from the start of the goods is the index: the third item gives 2, however many
    // headers stand above it.
    return static_cast<int32_t>(p - s.goods.data());
}

int32_t shop_dlg_t::qty_of() const
{
    const int32_t r = row();
    // With nothing selected the quantity is 1; the callers have -1 as the row then, and the rules
    // refuse that.
    if (r < 0 || !qty) return 1;
    return shop_qty(qty->selected(), s.goods[static_cast<size_t>(r)]);
}

// Switches the tab: marks its button, gives the action button the tab's icon and name, rebuilds
// the category bar and ends on category 0, which fills the goods.
void shop_dlg_t::set_tab(int32_t tab)
{
    s.tab = std::clamp(tab, 0, 2);
    for (size_t i = 0; i < tabs.size(); ++i) {
        if (static_cast<int32_t>(i) == s.tab) tabs[i]->style |= ws_marked;
        else tabs[i]->style &= ~ws_marked;
    }
    act_btn->set_icon_text(str_fmt(u"ico/shop_%s", Str(shop_tab_key(s.tab))).c_str(), text_name(str_fmt(u"s_%s", Str(shop_tab_key(s.tab))).c_str()), true);
    cats->clear();
    if (s.tab == shop_sell) {
        // The entry's value is the bag page, which shop_t takes as the category in this tab.
        for (int32_t p = 0; p < 4; ++p)
            cats->add_item(Str(), str_fmt(u"%s #%d", text_name(u"pty_bag"), p + 1), get_texture(Str(u"ico/bag")), 0, p, nullptr,
                           nullptr);
    } else {
        const int32_t n = s.tab == shop_buy ? shop_buy_n : shop_cft_n;
        for (int32_t i = 0; i < n; ++i) {
            // Safe to dereference without a test, since the tab is buy or craft here and i stays
            // inside its table.
            const shop_cat_t& c = *shop_cat(s.tab, i);
            // Skipped categories leave no gap in the bar, so from there on an entry's position
            // differs from its category number. The number is therefore kept as the entry's value.
            if (!shop_cat_listed(c.upd)) continue;
            li_t* it = cats->add_item(Str(), cat_tip(c), get_texture(str_fmt(u"ico/%s", Str(c.icon))), 0, i, nullptr, nullptr);
            // Categories still to be earned are shown greyed out, with the one-off note in their
            // tooltip; the debug window opens them all.
            if (!dbg && !shop_cat_owned(c.upd)) it->flags |= lif_disabled;
        }
    }
    cats->refresh();
    set_cat(0);
}

void shop_dlg_t::set_cat(int32_t cat)
{
    s.cat = cat;
    // Compared by value, not by position, because unlisted categories are left out of the bar.
    for (li_t* it : cats->items) {
        if (it->value == cat) it->flags |= lif_marked;
        else it->flags &= ~lif_marked;
    }
    // Ammunition starts at entry 2, which is x100; the other categories start at x1.
    qty->select(s.tab == shop_buy && cat == shop_cat_ammo ? 2 : 0);
    s.locks = 0;
    // Clearing the mask alone wouldn't last, as sync builds it again from these ticks.
    for (li_t* it : lock_list->items) it->flags &= ~lif_checked;
    // The list keeps its selection when it is filled, so it has to be dropped here or the old row
    // would carry over into the new category.
    if (list) list->sel = -1;
    fill();
}

void shop_dlg_t::fill()
{
    // Must come before the list is filled: the old goods are gone after it, and the rows still
    // point at them until fill_item_list replaces them.
    s.fill();
    // The name width holds only for this list; the call with 0 further down puts it back.
    itm_name_fit(320, 17);
    int32_t hdrs = fil_hdrs;
    if (s.tab == shop_buy && (s.cat == shop_cat_lmt || s.cat == shop_cat_pot || s.cat == shop_cat_ammo)) hdrs = 0;
    const shop_t& shop = s;
    fill_item_list(list, s.goods, (shop_list_cfg & 1) ? 32 : 48, fil_icons | fil_lines | fil_keep_sel | hdrs, row_value,
                   [&shop](const itm2_t& it, int32_t& v) {
                       // The item passed in is an element of the goods, so its address gives the
                       // row that pre_slot needs.
                       const auto i = static_cast<int32_t>(&it - shop.goods.data());
                       if (shop.pre_slot(i) >= 0) v += row_lock;
                   });
    itm_name_fit(0, 17);
    sync();
}

// Brings the widgets in line with the shop, the gold and the selection. It doesn't rebuild the
// goods, so it can run on each update. The order matters: the quantity entries and the locks are
// settled first, because price and can_act depend on both.
void shop_dlg_t::sync()
{
    if (status) {
        const Str st = mk_arn_status();
        if (status->text() != st) status->set_text(st, true);
    }
    // Opens entries again in the debug window, whatever disabled them.
    if (dbg)
        for (li_t* it : cats->items) it->flags &= ~lif_disabled;
    const int32_t r = row();
    const itm2_t* it = r >= 0 ? &s.goods[static_cast<size_t>(r)] : nullptr;
    // Quantities offered: the three fixed ones to buy; a worn item only as it is; the rest all four.
    for (int32_t e = 0; e < 4; ++e) {
        bool on = e < 3;
        if (s.tab == shop_sell || (s.tab == shop_cft && !s.worn(r))) on = true;
        // A worn stack of 20 offers only the whole stack and a single worn item only x1, so a worn
        // item is never split.
        if (s.tab == shop_cft && s.worn(r) && it) on = it->count() > 1 ? e == shop_qty_all : e == 0;
        qty->set_item_on(e, on);
    }
    // If the new row doesn't allow the chosen quantity, another one is selected before qty_of
    // reads it.
    if (!qty->item_on(qty->selected())) qty->ensure_selection();
    for (size_t i = 0; i < lock_list->items.size(); ++i) {
        li_t* l = lock_list->items[i];
        const bool on = s.lock_on(r, static_cast<int32_t>(i) + 1);
        if (on) l->flags &= ~lif_disabled;
        else l->flags = (l->flags | lif_disabled) & ~lif_checked;
    }
    s.locks = 0;
    // Ticks on entries 1 and 3 give bits 0 and 2, so a mask of 5. It must be ready before can_act,
    // which refuses when no effect is left to roll.
    for (size_t i = 0; i < lock_list->items.size(); ++i)
        if (lock_list->items[i]->checked()) s.locks |= 1u << i;
    const int32_t n = qty_of();
    const double price = r >= 0 ? s.price(r, n) : 0;
    // With no selection the row is -1 and can_act says no, which disables the button.
    act_btn->enable(s.can_act(r, n));
    const bool sup_on = s.tab == shop_buy && s.cat == shop_cat_lmt;
    bar_show(supply, sup_on);
    bar_show(lock_list, s.tab == shop_cft && s.cat == cft_reenc);
    // The restock buttons are updated only while their bar is on view.
    if (sup_on) {
        const arn_run_t& run = arn_state().run;
        sup[0]->set_text(str_fmt(u"%d", run.free_supplies), true);
        sup[0]->enable(shop_can_supply(supply_free));
        sup[1]->set_text(str_fmt(u"%d", run.glory_pts), true);
        sup[1]->enable(shop_can_supply(supply_glory));
        sup[2]->set_text(gold_text(shop_supply_price()), true);
        sup[2]->enable(shop_can_supply(supply_gold));
        // The icon tells which way the button works: a reserved row would be released, any other
        // one reserved. The text shows the reservations taken out of the slots owned.
        sup[3]->set_icon_text(s.pre_slot(r) >= 0 ? u"ico/lock7" : u"ico/lock2",
                              str_fmt(u"%d/%d", arn_pre_buys_count(), shop_pre_slots()), true);
        sup[3]->enable(s.can_pre_buy(r, n));
    }
    gold->set_text(str_fmt(u"<ico=ico/bag> %s", gold_text(plyr_pty().gold)), true);
    sum->set_text(r >= 0 ? str_fmt(u"= %s", gold_text(price)) : Str(), true);
    Str line;
    if (it) {
        itm_name_fit(320, 17);
        line = mk_itm_line(*it, 0);
        itm_name_fit(0, 17);
        if (s.tab == shop_cft) {
            // The preview is a copy with the craft applied, so the party's item stays as it is
            // while the row is only selected.
            const itm2_t up = s.improved(r);
            line.append(u" <ico=ico/_s_a14 la=b> ");
            const shop_cat_t* c = shop_cat(shop_cft, s.cat);
            // The result is drawn by what the craft changes: the bow marks use the category's
            // icon, materials use the material's icon, and the rest use the enhancement label.
            // Each links to the improved copy, so its details can be looked up before paying.
            if (s.cat == cft_csbow || s.cat == cft_mxbow)
                line.append_fmt(u"<ico24=ico/%s t=%s tp=t>", Str(c->icon), itm_link_id(up));
            else if (c && c->mat != 0)
                line.append_fmt(u"<ico24=ico/im_%s t=%s tp=t la=b>", itm_mat_by_id(c->mat).k, itm_link_id(up));
            else
                line.append(enh_label(up, enh_lbl_link));
        }
    }
    // Set only when it differs, so repeated updates with the same selection leave the label alone.
    if (sel_line->text() != line) sel_line->set_text(line, true);
    Str desc;
    // The value is always part of the card; the description depends on the option.
    if (it) desc = itm_mk_card(*it, show_shop_itm_desc != 0 ? icf_desc | icf_value : icf_value);
    if (text->text() != desc) text->set_text(desc, true);
}

void shop_dlg_t::gold_float(double delta)
{
    const rect_t r = gold->rect();
    // Starts at the middle of the gold label, on its top edge.
    ani_add_text(shop_gold_float(delta), {r.x + r.w / 2, r.y}, 0xFFFFFFFF, 19, 0);
}

// Shows the options as a menu of ticks and flips the one chosen. Since several options change
// which items are listed or what they cost, the goods are filled again afterwards.
void shop_dlg_t::run_cfg()
{
    menu_t* m = ui_menu_begin(0, 320, 0);
    m->list_min_w = 320;
    const auto check = [m](int32_t v, const char16_t* key, int32_t on, bool enabled) {
        li_t* it = m->add_ico_item(v, nullptr, text_name(key), str_fmt(u"$%s_nd", Str(key)), nullptr);
        if (!it) return;
        // This leaves the box ticked, so the tick is removed afterwards when the option is off.
        it->set_check(true);
        if (!on) it->flags &= ~lif_checked;
        if (!enabled) it->flags |= lif_disabled;
    };
    check(o_max, u"s_arn_cft_max", arn_cft_max, true);
    check(o_ovr, u"s_arn_cft_ovr", arn_cft_ovr, true);
    check(o_amm, u"s_arn_cft_amm", arn_cft_amm, true);
    check(o_mat, u"s_arn_buy_mat_ex", arn_buy_mat_ex, true);
    m->add_sep(nullptr);
    // One of the two item sources stays on.
    check(o_pc, u"s_arn_cft_pc", arn_cft_pc, !(arn_cft_pc != 0 && arn_cft_bag == 0));
    check(o_bag, u"s_arn_cft_bag", arn_cft_bag, !(arn_cft_bag != 0 && arn_cft_pc == 0));
    m->add_sep(nullptr);
    check(o_desc, u"s_show_itm_desc", show_shop_itm_desc, true);
    check(o_done, u"s_show_cft_done", show_shop_cft_done, true);
    const intptr_t v = m->popup(this, -1, mf_value);
    // Any value other than 0 counts as on and becomes 0, so the option always ends as 0 or 1.
    const auto flip = [](int32_t& x) { x = x != 0 ? 0 : 1; };
    switch (v) {
    case o_max: flip(arn_cft_max); break;
    case o_ovr: flip(arn_cft_ovr); break;
    case o_amm: flip(arn_cft_amm); break;
    case o_mat: flip(arn_buy_mat_ex); break;
    case o_pc: flip(arn_cft_pc); break;
    case o_bag: flip(arn_cft_bag); break;
    case o_desc: flip(show_shop_itm_desc); break;
    case o_done: flip(show_shop_cft_done); break;
    // Closing the menu without a choice changes nothing, so no refill is needed.
    default: return;
    }
    fill();
}

// Runs a button's command. Cases that break go on to the notices, the gold change and a refill;
// those that return have refreshed the window themselves or have nothing to refresh.
void shop_dlg_t::command(int32_t id)
{
    const int32_t r = row();
    std::vector<Str> notes;
    // Remembered so that the float below shows the net change, whichever command caused it.
    const double gold0 = plyr_pty().gold;
    switch (id) {
    case shop_cmd_act:
        s.act(r, qty_of(), notes);
        break;
    case shop_cmd_sup_free:
    case shop_cmd_sup_glory:
    case shop_cmd_sup_gold: shop_supply(id - shop_cmd_sup_free); break;
    case shop_cmd_pre_buy:
        // The question comes up for releasing a reservation as well as for making one, since
        // pre_buy does both.
        if (z_cfm_box(get_text(u"pre_buy").d, box_txt_t(text_name(u"pre_buy")), 0)) s.pre_buy(r, qty_of());
        break;
    case shop_cmd_glory:
        glory_dlg_open();
        // One-offs may have been bought in that window, so the category bar is built again to open
        // what they unlock. This also goes back to category 0.
        set_tab(s.tab);
        return;
    case shop_cmd_bag:
        if (!plyr_pty().members.empty() && plyr_pty().members.front()) u_dlg_show(*plyr_pty().members.front(), nullptr);
        break;
    case shop_cmd_storage: storage_dlg_open(); break;
    case shop_cmd_back: end_modal(0); return;
    case shop_cmd_cfg: run_cfg(); return;
    case shop_cmd_list_mode:
        shop_list_cfg ^= 1;
        list_mode->set_icon((shop_list_cfg & 1) ? u"ico/list_b_16" : u"ico/list_s_16");
        set_icon_preset(list, (shop_list_cfg & 1) ? 32 : 48);
        break;
    default:
        if (id >= shop_cmd_tab0 && id < shop_cmd_tab0 + 3) {
            set_tab(id - shop_cmd_tab0);
            return;
        }
        return;
    }
    // The notices hold their own text, so they can be shown before the refill replaces the goods.
    for (const Str& n : notes) show_note(n);
    if (plyr_pty().gold != gold0) gold_float(plyr_pty().gold - gold0);
    // Needed after a deal because the goods are copies and still show the old counts.
    fill();
}

bool shop_dlg_t::on_msg(const ui_msg_t& m, wnd_t* sender)
{
    // An update only refreshes the widgets and is then passed on to the base dialog, while handled
    // clicks stop here.
    if (m.code == UI_UPDATE) {
        sync();
    } else if (m.code == UI_COMMAND && sender && sender->id > 0 && sender->parent && sender != close_btn &&
               sender != cancel_btn && sender != ok_btn) {
        // Only buttons with an id of their own get here; the dialog's close, cancel and ok buttons
        // are left to the base class.
        command(sender->id);
        return true;
    } else if (m.code == UI_MENU_CMD && sender == cats) {
        li_t* it = cats->item_at(static_cast<int32_t>(m.a1));
        // A click on a greyed category does nothing, yet still counts as handled.
        if (it && !it->disabled()) set_cat(it->value);
        return true;
    }
    return dlg2_t::on_msg(m, sender);
}

namespace shop_dlg_cpp {

shop_dlg_t* make(bool dbg)
{
    // A reference to the pointer, so the assignment below sets the right one of the two globals.
    shop_dlg_t*& slot = dbg ? the_dbg : the_shop_dlg;
    if (slot) return slot;
    auto d = std::make_unique<shop_dlg_t>();
    d->dbg = dbg;
    rect_t r{0, 0, 1280, 800};
    ui_setup_wnd(d.get(), ws_hidden | ws_hcentre | ws_vcentre, &ui_desktop_wnd(), &r, 0, 0, nullptr);
    d->flags = df_close;
    // Ownership passes to the window registry; the slot only keeps the address.
    slot = ui_create_reg(std::move(d));
    slot->set_title(txt_by_key(u"s_shop"));
    return slot;
}

}  // namespace shop_dlg_cpp

shop_dlg_t* shop_dlg() { return shop_dlg_cpp::the_shop_dlg; }
shop_dlg_t* shop_dlg_make() { return shop_dlg_cpp::make(false); }

int32_t shop_dlg_open()
{
    shop_dlg_t* d = shop_dlg_make();
    // The window may be left over from an earlier visit, so the tab is set on each opening to fill
    // in fresh goods and prices.
    d->set_tab(shop_buy);
    d->run_modal(0, 0);
    return 0;
}

// Opens the debug market on the current party. The run is changed for the time the window is open
// and its fields are put back after run_modal returns.
int32_t dbg_shop_open()
{
    shop_dlg_t* d = shop_dlg_cpp::make(true);
    arn_run_t& run = arn_state().run;
    const arn_run_t keep = run;
    const int32_t keep_ex = shop_ex_enh;
    // The limited stock is drawn for the run's party level, so the party's present level is put
    // there first.
    run.init_pty_lv = plyr_pty().lv();
    run.init_pty_sz = static_cast<int32_t>(plyr_pty().members.size());
    shop_ex_enh = 1;
    // Draws exactly 8 limited items instead of the usual number. It must be set before set_tab,
    // which fills the goods.
    d->s.lmt_n = 8;
    d->set_tab(shop_buy);
    d->run_modal(0, 0);
    run.init_pty_lv = keep.init_pty_lv;
    run.init_pty_sz = keep.init_pty_sz;
    // Restocking in the window raises this count, and it feeds the stock seed, so without putting
    // it back the run's own market would draw other goods.
    run.extra_supplied = keep.extra_supplied;
    shop_ex_enh = keep_ex;
    return 0;
}
