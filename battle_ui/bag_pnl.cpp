// The party bag panel.
#include "battle_ui/bag_pnl.h"

#include <algorithm>
#include <memory>

#include "app/draw.h"
#include "app/drag.h"
#include "app/game_mode.h"
#include "app/tex.h"
#include "base/game_cmd.h"
#include "base/mk_state.h"
#include "base/text_rec.h"
#include "gui/ctl_fact.h"
#include "gui/dlg.h"
#include "items/bag_ops.h"
#include "items/bag_sort.h"
#include "items/itm.h"
#include "items/itm_opts.h"
#include "units/party/u_pty_inv.h"
#include "units/party/u_pty.h"
#include "units/ui/u_bag_wnd.h"
#include "units/ui/u_itm_grids.h"

// Shows the party's bag one page at a time as a grid of item buttons and passes tab, sort and
// merge clicks on to the bag's store. The page on show is one global shared by the panels, so
// show_page and the store helper both hold it to the valid range. create() builds the child
// controls and then runs the unit-changed handler for the first fill; later unit events and
// item-change messages refresh the page and the gold by the same methods. show_page hands the
// buttons pointers into the party's own bag array, so a page change is a rebind.
int32_t bag_page = 0;

namespace bag_pnl_cpp {

// Frame insets, client size, bottom bar height, right bar width.
constexpr int32_t inset = 8;
// The width fits ten columns exactly: 10 x 52 less the last gap of 4 is 516. The height is five
// rows of 52, which is 260, plus the 48 of the bar, so a change of pitch or cell size must be
// carried over here.
constexpr int32_t client_w = 516, client_h = 308;
constexpr int32_t bar_h = 48;
constexpr int32_t tab_w = 60;
// Width of the gold label between the tools and the drop target.
constexpr int32_t gold_w = 112;

// The party bag's sort and merge work on its store; the panel's page is the store's current page.
bag_store_t& pty_store()
{
    bag_store_t& s = plyr_pty().bag_rec;
    // bag_page is a plain global that other code can write, so it is clamped before it reaches the
    // store. Copying it on each call keeps the store on the page the player sees.
    s.page = std::clamp(bag_page, 0, bag_pnl_pages - 1);
    return s;
}

}  // namespace bag_pnl_cpp

// The view holds a raw pointer and a copy of the page number, so it is made anew for each use
// rather than kept across changes of the bag or page.
bag_view_t pty_bag_view() { return {plyr_pty().bag.data(), bag_page_slots, bag_page_count, bag_page}; }

itm2_t* bag_itm_at(const bag_view_t& v, int32_t index)
{
    // This test must come before the clamp, whose upper bound would otherwise be -1, below its
    // lower bound, for a view without pages.
    if (!v.first || v.count <= 0) return nullptr;
    // A negative index (no selection) gives the first element.
    index = std::clamp(index, 0, v.count - 1);
    // With 4 pages of 50, index 2 gives element 100, and index 7 is first held to 3 and gives
    // element 150.
    return v.first + static_cast<ptrdiff_t>(index) * v.stride;
}

itm2_t* bag_cur_itm(const bag_view_t& v) { return bag_itm_at(v, v.sel); }

void bag_pnl_t::create()
{
    namespace p = bag_pnl_cpp;
    wnd_t::create();
    set_margins(p::inset, p::inset, p::inset, p::inset);
    for (int32_t i = 0; i < bag_pnl_btns; ++i) {
        auto b = std::make_unique<itm_btn_t>();
        // Buttons run row by row, ten to a row: button 23 is in column 3 of row 2, at x 156 and y
        // 104.
        const rect_t r{(i % 10) * bag_pnl_pitch, (i / 10) * bag_pnl_pitch, bag_pnl_cell, bag_pnl_cell};
        ui_setup_wnd(b.get(), 0, this, &r, slot_kind, i, nullptr);
        // Ownership passes to the registry here, and the array keeps only the raw pointer it
        // returns.
        itm_btn_t* btn = ui_create_reg(std::move(b));
        btn->set_bg_color(0);
        btn->icon_size = bag_pnl_cell;
        btn->drag_flags = drag_bits_for(drag_by_lpress);
        btns[size_t(i)] = btn;
    }
    const int32_t bar_y = p::client_h - p::bar_h;
    const Str bag_name = get_text(u"pty_bag").n;
    for (int32_t t = 0; t < bag_pnl_pages; ++t) {
        const Str cap = str_fmt(u"%s #%d", bag_name, t + 1);
        btn_t* b = ui_new_btn(this, ws_toggle, u"ico/bag", Str(), cap, t * p::tab_w, bar_y + 4,
                              p::tab_w - 4, 40, 0);
        b->id = tab_kind;
        b->value = t;
        b->group = 1;
        b->icon_size = 32;
        b->set_btn_skin(0, 0);
        // The page number sits in the corner: the icon takes the middle.
        b->set_sub_text(str_fmt(u"%d", t + 1));
        tabs[size_t(t)] = b;
    }
    const int32_t tools_x = bag_pnl_pages * p::tab_w + 4;
    sort_btn = ui_new_btn(this, 0, u"ico/sort", Str(), mk_text_tip(u"auto_sort"), tools_x, bar_y + 4, 40, 40, 0);
    sort_drop = ui_new_btn(this, 0, u"ui/menu_16", Str(), text_name(u"auto_sort_cfg"), tools_x + 40, bar_y + 4, 16,
                           40, 0);
    mrg_btn = ui_new_btn(this, 0, u"ico/mrg", Str(), mk_text_tip(u"merge_same_itms"), tools_x + 60, bar_y + 4, 40, 40, 0);
    for (btn_t* b : {sort_btn, mrg_btn}) b->use_icon_skin();
    // Placed from the right edge: 516 - 48 - 4 - 112 puts the label at 352, clear of the merge
    // button that ends at 344.
    const int32_t gold_x = p::client_w - bag_pnl_cell - 4 - p::gold_w;
    gold = ui_new_lbl_sized(this, 0, p::gold_w, p::bar_h);
    gold->set_rect({gold_x, bar_y, p::gold_w, p::bar_h});
    gold->set_tip(Str(u"$gp2"), 0);
    gold->set_font(17);
    gold->text_color = 0xFFEECC88;
    drop = ui_new_btn(this, ws_marked, u"ico/drag_del", Str(), Str(), p::client_w - bag_pnl_cell, bar_y, bag_pnl_cell,
                      bag_pnl_cell, 0);
    drop->id = dk_drop;
    drop->value = 5;
    drop->use_icon_skin();
    // Gives 532 x 324, the same size bag_pnl_new sets up its rectangle with; the two must change
    // together.
    set_size(p::client_w + 2 * p::inset, p::client_h + 2 * p::inset);
    evt_listen(this, evt_unit_changed);
    // The handler is called directly so that the panel has its contents without waiting for an
    // event. It comes last because it fills the buttons, tabs and label made above.
    on_event(evt_unit_changed);
}

void bag_pnl_t::set_drop_hint()
{
    if (!drop) return;
    // The mode is read again at each unit-changed event, so the hint and icon follow a change of
    // mode on a panel that already exists.
    const bool sell = game_mode == gm_arena;
    drop->set_tip_text(str_fmt(u"%s<hr>%s", text_name(sell ? u"drag_sell" : u"drag_discard"), qty_help_text(1)));
    drop->set_icon(sell ? u"ico/drag_sell" : u"ico/drag_del");
}

int bag_pnl_t::on_event(int32_t id)
{
    if (id != evt_unit_changed) return 0;
    set_drop_hint();
    show_page(bag_page);
    show_gold();
    return 0;
}

void bag_pnl_t::show_page(int32_t n)
{
    bag_page = std::clamp(n, 0, bag_pnl_pages - 1);
    const bag_view_t v = pty_bag_view();
    // bag_page was clamped above, so this is the true start of the page. On page 2 button 7 gets
    // element 107; an empty view binds none to all the buttons.
    itm2_t* first = bag_itm_at(v, bag_page);
    for (int32_t i = 0; i < bag_pnl_btns; ++i)
        if (btns[size_t(i)]) btns[size_t(i)]->bind(first ? first + i : nullptr);
    for (int32_t t = 0; t < bag_pnl_pages; ++t)
        if (tabs[size_t(t)]) tabs[size_t(t)]->set_marked(t == bag_page);
}

void bag_pnl_t::show_gold()
{
    if (gold) gold->set_text(str_fmt(u"<b>%s ", mk_gold(plyr_pty().gold, 0x80000)), true);
}

std::vector<itm_btn_t*> bag_pnl_t::fit_btns(int32_t slot) const
{
    std::vector<itm_btn_t*> v;
    // Looks only at the page on show, since the buttons hold no other items. The id is tested
    // before tmpl() so that an empty slot is never asked whether it fits.
    for (itm_btn_t* b : btns)
        if (b && b->itm && b->itm->id != 0 && b->itm->tmpl().fits_slot(slot)) v.push_back(b);
    return v;
}

bool bag_pnl_t::on_msg(const ui_msg_t& m, wnd_t* sender)
{
    if (m.code == UI_COMMAND && sender) {
        for (int32_t t = 0; t < bag_pnl_pages; ++t)
            if (sender == tabs[size_t(t)] && sender->id == tab_kind) {
                show_page(t);
                return true;
            }
        if (sender == sort_btn) {
            bag_store_sort(bag_pnl_cpp::pty_store());
            return true;
        }
        if (sender == mrg_btn) {
            bag_store_merge(bag_pnl_cpp::pty_store());
            return true;
        }
        if (sender == sort_drop) {
            bag_store_t& s = bag_pnl_cpp::pty_store();
            const std::vector<bm_ent_t> v = sort_menu_ents(s.sort_cfg, itm_rare_bg != 0);
            const int32_t i = bag_menu_run(v);
            // A negative index means nothing was picked. The page is sorted again only when
            // sort_menu_pick answers true, otherwise the order stays as it is.
            if (i >= 0 && sort_menu_pick(v[size_t(i)], s.sort_cfg, itm_rare_bg)) bag_store_sort(s);
            return true;
        }
    }
    if (m.code == msg_itms_changed) {
        show_page(bag_page);
        show_gold();
        // The base class still gets the message, but its answer is dropped: the panel reports it
        // as handled.
        wnd_t::on_msg(m, sender);
        return true;
    }
    return wnd_t::on_msg(m, sender);
}

void bag_pnl_t::draw_bg()
{
    wnd_t::draw_bg();
    tex_t* t = get_texture(Str(u"ui/inv_itm_bg"));
    for (itm_btn_t* b : btns)
        if (b) draw_tex(t, b->rect());
}

bag_pnl_t* bag_pnl_new(uint32_t style, wnd_t* parent, int32_t slot_kind, int32_t tab_kind)
{
    auto w = std::make_unique<bag_pnl_t>();
    // Both kinds are set before the setup because create() copies them into the buttons and tabs.
    w->slot_kind = slot_kind;
    w->tab_kind = tab_kind;
    const rect_t r{0, 0, 532, 324};
    ui_setup_wnd(w.get(), style, parent, &r, 0, 0, nullptr);
    return ui_create_reg(std::move(w));
}
