#include "scenes/town_scene.h"

#include <algorithm>

#include "app/ani.h"
#include "app/run_loop.h"
#include "app/screen.h"
#include "app/sound.h"
#include "app/tex.h"
#include "app/input.h"
#include "base/game_cmd.h"
#include "base/lua_sc.h"
#include "base/text_rec.h"
#include "gui/box.h"
#include "units/ui/u_itm_ui.h"
#include "gui/btn.h"
#include "gui/ctl_fact.h"
#include "gui/dlg.h"
#include "gui/lv.h"
#include "gui/mmo.h"
#include "gui/tooltip.h"
#include "gui/wnd.h"
#include "gui/wnd_seams.h"
#include "gui/wnd_text_kept.h"
#include "base/utf.h"
#include "items/bag_ops.h"
#include "scenes/town_svc.h"
#include "scenes/town_trade.h"
#include "sheets/u_bar.h"
#include "sheets/u_sheet.h"
#include "units/make/u_recruits.h"
#include "units/party/u_pty_gold.h"
#include "units/party/u_pty_inv.h"
#include "units/party/u_pty_load.h"
#include "units/party/u_pty.h"
#include "units/record/u_unit.h"
#include "units/ui/u_itm_line.h"
#include "world/adv_state.h"
#include "world/site_texts.h"
#include "world/sites.h"
#include "world/wld_mm.h"

namespace town_scene_impl {

town_scene_t* the_town = nullptr;  // owned by the scene registry

// Sizes: header and foot bars, the tab bar and its items, panels' header and bottom bar.
constexpr int32_t head_h = 48, foot_h = 64, bar_w = 1024, tab_w = 96, tab_h = 64, bar_down = 8;
constexpr int32_t col_w = 96, gap = 8, panel_head_h = 40, panel_bottom_h = 80, btn_sz = 48;
// The description pane keeps this much height under the windows floating over its column.
constexpr int32_t min_paper_h = 240, min_paper_w = 160;
constexpr int32_t key_esc = 27;
// Width of the buttons with a caption beside the icon.
constexpr int32_t wide_btn_w = 256;
// Step of the bag page buttons.
constexpr int32_t page_w = 56;
// Selection mode of the trading lists' entries: marked on the press, a full click on the release.
constexpr int32_t trade_sel = 3;
// Party members at most (the hiring tab's count).
constexpr int32_t pty_max = 6;
// Colours of the party's load: within and above the capacity.
constexpr uint32_t load_ok = 0xFFF8F8EE, load_over = 0xFFEE3366;

const Str& txt(const char16_t* key) { return get_text(key).n; }
const Str& txt_a(const StrA& key) { return get_text(str_from_utf8(key.c_str())).n; }
// "ico/" and a picture name of the tab table.
Str ico_of(const StrA& name) { return str_fmt(u"ico/%S", name.c_str()); }
// The broadcast of the goods box dialog after the goods changed.
constexpr uint32_t ui_goods_changed = 0xB005;

// A panel at r (from the parent's client origin) whose children count from its own corner.
wnd_t* panel_wnd(wnd_t* parent, const rect_t& r, uint32_t style, bool framed)
{
    std::unique_ptr<wnd_t> w = ui_new_wnd();
    ui_setup_wnd(w.get(), style, parent, &r, 0, 0, nullptr);
    wnd_t* p = ui_create_reg(std::move(w));
    if (framed)
        p->use_sub_bg();
    p->set_margins(0, 0, 0, 0);
    return p;
}

lbl_t* label_at(wnd_t* parent, const rect_t& r)
{
    lbl_t* l = ui_new_lbl_sized(parent, 0, r.w, r.h);
    l->move(r.x, r.y);
    l->set_margins(8, 8, 4, 4);
    l->set_font(17);
    return l;
}

// A list of item lines (or plain lines) in a grid of cols columns.
// Row heights of the trade lists and of the jobs, before they grow to fit their text.
constexpr int32_t trade_row_h = 40, job_row_h = 64;

lv_t* list_at(wnd_t* parent, const rect_t& r, int32_t id, int32_t cols, int32_t row_h)
{
    auto l = std::make_unique<lv_t>();
    ui_setup_wnd(l.get(), 0, parent, &r, id, 0, nullptr);
    lv_t* lv = ui_create_reg(std::move(l));
    // One column is a list of rows: a row's picture keeps its height, its text the rest.
    if (cols == 1)
        lv->ex_style |= lvs_vlist;
    lv->use_sub_bg();
    lv->set_margins(8, 8, 8, 8);
    lv->set_font(17);
    lv->sel_mode = 0;
    lv->sel_bg_color = 0;
    lv->sel_frame_color = 0xFFEECC88;
    lv->frame_w = 2;
    // Room for the scroll bar, so that the columns stay when the list scrolls.
    lv->set_item_size((r.w - 16 - 24) / cols, row_h);
    lv->set_item_gap(0, 0);
    lv->inset_l = lv->inset_r = 6;
    return lv;
}

btn_t* icon_btn(wnd_t* parent, int32_t id, const Str& icon, const Str& tip, int32_t x, int32_t y, int32_t sz)
{
    btn_t* b = ui_new_icon_btn(parent, 0, icon.c_str(), tip, sz, sz, 0);
    b->move(x, y);
    b->id = id;
    return b;
}

// The info panel's five buttons and the service column's ten, with their icons and tooltips.
struct svc_row_t {
    int32_t id;
    const char16_t* icon;
    const char16_t* tip;
};
constexpr svc_row_t info_rows[] = {
    {tb_inf_bus, u"ico/bus_mk", u"$s_bus_mk_nd"},         {tb_inf_wh, u"ico/bag_wh", u"$s_warehouse_nd"},
    {tb_inf_lic, u"ico/open_mkt", u"$trade_license_nd"}, {tb_inf_mats, u"ico/mat", u"$spell_materials_nd"},
    {tb_inf_sup, u"ico/sup", u"$supplies_nd"},
};
constexpr svc_row_t col_rows[] = {
    {tb_col_svcs, u"ico/town_svc_64", u"$s_town_svcs_nd"},      {tb_col_train, u"ico/trn_p_skls", u"$s_trn_p_skls_nd"},
    {tb_col_rsv, u"ico/pty_bk_64", u"$s_bk_pcs_nd"},            {tb_col_adv_guild, u"ico/town_g_adv_64", u"$s_adv_guild_nd"},
    {tb_col_cft_guild, u"ico/town_g_cft_64", u"$s_cft_guild_nd"}, {tb_col_shops, u"ico/cft_64", u"$s_workshops_nd"},
    {tb_col_wh, u"ico/bag_wh", u"$s_warehouse_nd"},             {tb_col_storage, u"ico/bag_k_64", u"$s_storage_nd"},
    {tb_col_bank, u"ico/town_bnk_64", u"$s_bank_nd"},           {tb_col_res, u"ico/resurrect_64", u"$s_resurrect_nd"},
};
// The information panel's buttons: wide, with a caption; two to a row, at most three rows.
constexpr int32_t info_per_row = 2, info_rows_max = 3;

// A shown button state of a list, null when the button is not shown.
const town_btn_state_t* shown_state(const std::vector<town_btn_state_t>& v, int32_t id)
{
    for (const town_btn_state_t& b : v)
        if (b.id == id)
            return &b;
    return nullptr;
}

// The item behind a list entry.
itm2_t* entry_item(lv_t* lv, int32_t index)
{
    const li_t* it = lv ? lv->item_at(index) : nullptr;
    return it ? static_cast<itm2_t*>(it->data) : nullptr;
}

// An item's line with its price on the right.
Str trade_line(const itm2_t& it, double price)
{
    return str_fmt(u"%s<r>%s</r>", mk_itm_line(it, il_cnt_many | il_no_link), gold_text(price));
}

// Rows that fit their text: a recruit's line runs to three lines (name, level and race, class),
// a job's text with a long place name wraps onto a third, and a long item name wraps its price onto a second line in the narrow columns of a small
// screen. The rows grow until the tallest text fits; a taller row also widens a row's portrait,
// so this is tried again a few times. Each fill starts again from the list's own row height.
void rows_fit(lv_t& l, int32_t row_h)
{
    if (l.item_h != row_h) {
        l.set_item_size(l.item_w, row_h);
        l.refresh();
    }
    for (int pass = 0; pass < 3; ++pass) {
        int32_t short_by = 0;
        for (int32_t k = 0; k < l.count(); ++k)
            short_by = std::max(short_by, l.item_at(k)->txt.bounds().h - l.part_rect(k, lip_caption).h);
        if (short_by <= 0)
            return;
        l.set_item_size(l.item_w, l.item_h + short_by);
        l.refresh();
    }
}

// The party's load on the right of a header: carried and capacity, then the party's gold.
Str load_part()
{
    party_load();
    const pty_load_t& l = pty_load();
    return str_fmt(u"<c=#%08x>%d</c><c=a>/%d</c><ico=ico/wt> %s", l.load > l.cap ? load_over : load_ok, l.load, l.cap,
                   gold_text(plyr_pty().gold));
}

}  // namespace town_scene_impl

using namespace town_scene_impl;

town_scene_t::~town_scene_t()
{
    if (the_town == this)
        the_town = nullptr;
}

town_scene_t& town_scene()
{
    if (!the_town)
        the_town = static_cast<town_scene_t*>(register_scene(std::make_unique<town_scene_t>()));
    return *the_town;
}

void town_refresh_if_current()
{
    if (the_town && current_scene() == the_town && the_town->built)
        the_town->tab_change(false);
}

void town_refresh_market_if_current()
{
    if (the_town && current_scene() == the_town && the_town->built)
        the_town->refresh_hover();
}

bool town_pty_has_dead()
{
    const auto& m = plyr_pty().members;
    return std::any_of(m.begin(), m.end(), [](const unit_t* u) { return u && u->hp <= 0; });
}

bool town_scene_t::enter()
{
    kind = 4;
    desc_w = itm_desc_w;  // the data's "_itm_desc_w", taken each time the scene is built
    if (!adv_scene_t::enter())
        return false;
    set_bg(Str(u"town"));
    const sz_t scr = ui_screen_size();
    // Escape leaves the town here; the system menu keeps its button.
    if (btn_t* sys = btn(ab_sys))
        sys->keys.clear();
    const town_tab_t& t0 = town_tabs_table(0);
    const Str exit_txt = txt_a(t0.btn_key);
    leave_btn = ui_new_wide_icon_btn(foot_bar, ws_dock_left | ws_vcentre, ico_of(t0.btn_icon).c_str(), exit_txt,
                                     exit_txt, 0);
    leave_btn->set_size(wide_btn_w, btn_sz);
    leave_btn->id = tb_leave;
    leave_btn->keys.push_back(key_esc);

    // The tab bar stands where the status marks hang under the header elsewhere: here they take
    // the header's row left of the date.
    if (status_lbl) {
        status_lbl->move(gap, 0);
        status_lbl->set_size(std::max(0, (scr.w - head_bar->w) / 2 - 2 * gap), status_lbl->h);
    }
    const int32_t top = head_h + bar_down + tab_h + gap, bottom = scr.h - foot_h - gap;
    const rect_t panel_r{col_w + 2 * gap, top, scr.w - col_w - 4 * gap - desc_w, bottom - top};
    for (int32_t i = 0; i < town_tab_count; ++i)
        build_tab(i, panel_r);

    auto bar = std::make_unique<lv_t>();
    const rect_t bar_r{(scr.w - bar_w) / 2, head_h + bar_down, bar_w, tab_h};
    ui_setup_wnd(bar.get(), 0, root, &bar_r, tb_tab_bar, 0, nullptr);
    // Icons only: the tab's name is its tooltip and the panel's header.
    bar->ex_style |= lvs_hrow | lvs_keep_mark | lvs_no_captions;
    tab_bar = ui_create_reg(std::move(bar));
    tab_bar->bg_color = 0;
    tab_bar->set_margins(0, 0, 0, 0);
    // The 64-pixel icon stands in the middle of its 96-pixel tab.
    tab_bar->inset_l = tab_bar->inset_r = (tab_w - tab_h) / 2;
    tab_bar->inset_t = tab_bar->inset_b = 0;
    tab_bar->set_item_size(tab_w, tab_h);
    tab_bar->set_item_gap(0, 0);
    tab_bar->bg_skin = get_texture(Str(u"ui/tab_96x64"));
    tab_bar->sel_bg_skin = get_texture(Str(u"ui/tab_96x64_sel"));
    tab_bar->hot_frame_skin = get_texture(Str(u"ui/tab_96x64_hot"));
    tab_bar->sel_bg_color = tab_bar->sel_frame_color = tab_bar->hot_frame_color = 0;
    tab_bar->set_font(16);

    const rect_t desc_r{scr.w - gap - desc_w, top, desc_w, bottom - top};
    paper = ui_new_mmo_at(root, desc_r.x, desc_r.y, desc_r.w, desc_r.h, ws_mmo_wrap);

    column = panel_wnd(root, {gap, top, col_w, bottom - top}, 0, true);
    int32_t y = gap;
    for (const svc_row_t& r : col_rows) {
        col_btns.push_back(icon_btn(column, r.id, Str(r.icon), Str(r.tip), (col_w - btn_sz) / 2, y, btn_sz));
        y += btn_sz + 8;
    }
    return true;
}

void town_scene_t::build_tab(int32_t i, const rect_t& r)
{
    town_tab_wnds_t& w = tabs[size_t(i)];
    const town_tab_t& t = town_tabs_table(i);
    w.panel = panel_wnd(root, r, ws_hidden, true);
    w.head = label_at(w.panel, {0, 0, r.w, panel_head_h});
    w.head->set_text(str_fmt(u"<m f=b6 c=ty>%s</m>", t.n), true);
    const int32_t by = r.h - panel_bottom_h;
    w.bottom = panel_wnd(w.panel, {0, by, r.w, panel_bottom_h}, 0, false);
    const Str act_txt = txt_a(t.btn_key);
    w.act = ui_new_wide_icon_btn(w.bottom, 0, ico_of(t.btn_icon).c_str(), act_txt,
                                 get_text(str_from_utf8(t.btn_key.c_str())).desc(), 0);
    w.act->set_size(wide_btn_w, btn_sz);
    w.act->set_text(act_txt, true);
    w.act->move(r.w - gap - w.act->w, (panel_bottom_h - w.act->h) / 2);
    w.act->id = tb_act0 + i;
    const bool trading = i >= town_tab_market;
    if (trading)
        w.act->show(false);
    const int32_t cy = panel_head_h, ch = r.h - panel_head_h - panel_bottom_h;
    const int32_t in_w = r.w - 2 * gap;
    if (i == 0) {
        info = ui_new_mmo_at(w.panel, gap, cy, in_w, ch - info_rows_max * (btn_sz + gap) - gap, ws_mmo_wrap);
        for (const svc_row_t& s : info_rows) {
            btn_t* b = ui_new_wide_icon_btn(w.panel, ws_hidden, s.icon, Str(), Str(s.tip), 0);
            b->set_size((in_w - gap) / info_per_row, btn_sz);
            b->id = s.id;
            info_btns.push_back(b);
        }
    } else if (i == 1) {
        // A job's row is its icon beside two lines of text: the grid's icon tiles leave no room
        // for the text, so the rows run in one column.
        jobs = list_at(w.panel, {gap, cy, in_w, ch}, tb_jobs, 1, job_row_h);
        abort_btn = ui_new_sq_btn(48, 0, w.bottom, u"ico/qst_del", Str(u"$s_abort_qst_nd"), 0, gap,
                                  (panel_bottom_h - 48) / 2, 0);
        abort_btn->id = tb_abort_qst;
    } else if (i == 2) {
        // The standard unit columns and the fee; sorting and columns kept under the town's key.
        std::vector<u_col_t> cols = u_cols_std();
        cols.push_back({txt(u"fee"), 2, [](const unit_t& u) { return rec_gold_text(hire_fee(u)); },
                        [](const unit_t& u) { return int64_t(hire_fee(u)); }});
        hire_cols = u_cols_lv_new(w.panel, {gap, cy, in_w, ch}, tb_hire, Str(u"_u_xs_cfg_town"), 2, std::move(cols));
        hire = hire_cols->list;
    } else {
        const int32_t sh = (ch - panel_head_h) * 2 / 5;
        w.stock = list_at(w.panel, {gap, cy, in_w, sh}, tb_stock0 + i, 2, trade_row_h);
        w.pty_head = label_at(w.panel, {0, cy + sh, r.w, panel_head_h});
        w.pty = list_at(w.panel, {gap, cy + sh + panel_head_h, in_w, ch - sh - panel_head_h}, tb_pty0 + i, 3, trade_row_h);
        if (i > town_tab_market)
            for (int32_t p = 0; p < bag_page_count; ++p) {
                btn_t* b = icon_btn(w.bottom, tb_bag_pg0 + p, Str(u"ico/bag"),
                                    str_fmt(u"%s %d", txt(u"pty_bag"), p + 1), gap + p * page_w,
                                    (panel_bottom_h - btn_sz) / 2, btn_sz);
                b->set_sub_text(str_fmt(u"%d", p + 1));
                w.pages.push_back(b);
            }
        if (i == town_tab_temple) {
            res_btn = ui_new_sq_btn(48, 0, w.bottom, u"ico/resurrect", Str(u"$s_resurrect_nd"), 0, r.w - gap - 48,
                                    (panel_bottom_h - 48) / 2, 0);
            res_btn->id = tb_res_tpl;
            res_btn->show(false);
        }
    }
}

void town_scene_t::resume()
{
    adv_scene_t::resume();
    sel_hire = sel_job = 0;
    wsite_t* s = cur_site();
    services = s ? site_types_table(s->type).services : 0;
    licence_needed = s && town_licence_needed(*s);
    res_offered = s && town_res_offered(*s);
    in_change_ = true;
    tab_bar->clear();
    int32_t pick = -1;
    const std::vector<int32_t> shown = town_tabs_shown(services);
    for (int32_t i : shown) {
        const town_tab_t& t = town_tabs_table(i);
        const uint32_t f = i == town_tab_market && licence_needed ? lif_disabled : 0;
        li_t* it = tab_bar->add_item(t.n, t.n, get_texture(ico_of(t.icon)), f, i, nullptr, nullptr);
        it->sel_mode = 0;
        if (i == town_cur_tab && !f)
            pick = tab_bar->count() - 1;
    }
    if (pick < 0)
        for (int32_t k = 0; k < tab_bar->count() && pick < 0; ++k)
            if (!tab_bar->item_at(k)->disabled())
                pick = k;
    tab_bar->refresh();
    if (pick >= 0)
        tab_bar->select(pick);
    in_change_ = false;
    tab_change(true);
    if (res_btn)
        res_btn->show(res_offered);
}

void town_scene_t::leave()
{
    adv_scene_t::leave();
    sel_job = 0;
    // The offer's mark on the mini-map goes with the board.
    mm_state().hot_cell = {-1, -1};
}

void town_scene_t::tab_change(bool focus)
{
    if (!built || !tab_bar)
        return;
    const li_t* sel = tab_bar->item_at(tab_bar->sel);
    if (sel)
        town_tab = town_cur_tab = sel->value;
    const int32_t tab = sel ? sel->value : -1;
    for (int32_t i = 0; i < town_tab_count; ++i)
        tabs[size_t(i)].panel->show(i == tab);
    sel_job = 0;
    paper->set_text(Str(), true);
    if (const auto& f = town_svc_hooks().job_map)
        f(paper, 0);
    mm_state().hot_cell = {-1, -1};
    wsite_t* s = cur_site();
    lv_t* list = nullptr;
    in_change_ = true;
    if (tab == 0) {
        info->set_text(str_fmt(u"<m>\n\n\n%s</m>", s ? site_brief(*s) : Str()), true);
        paper->set_text(s ? site_tooltip(*s) : Str(), true);
    } else if (tab == 1) {
        jobs->clear();
        if (s && town_hooks().jobs_fill)
            town_hooks().jobs_fill(*jobs, *s);
        jobs->refresh();
        // A long place name in a job's text wraps it onto a third line.
        rows_fit(*jobs, job_row_h);
        list = jobs;
    } else if (tab == 2) {
        std::vector<std::pair<const unit_t*, int32_t>> rows;
        if (s) {
            rec_realise(s->pcs, std::max(plyr_pty().lv(), 1));
            for (int32_t i : s->pcs)
                if (rec_valid(i) && recs()[size_t(i)].unit)
                    rows.emplace_back(recs()[size_t(i)].unit.get(), i);
        }
        hire_cols->fill(rows);
        list = hire;
    } else if (tab >= town_tab_market) {
        fill_trade(tab);
        list = tabs[size_t(tab)].stock;
    }
    if (focus && list) {
        if (list->count() > 0)
            list->select(0);
        ui_set_focus(list);
    }
    in_change_ = false;
    refresh_hover();
}

void town_scene_t::fill_trade(int32_t tab)
{
    town_tab_wnds_t& w = tabs[size_t(tab)];
    wsite_t* s = cur_site();
    w.stock->clear();
    w.pty->clear();
    if (!s)
        return;
    for (itm2_t& it : s->stock[size_t(tab)])
        if (it.id != 0)
            w.stock->add_item(trade_line(it, town_buy_price(*s, it)), Str(), nullptr, 0, 0, &it, nullptr)->sel_mode = trade_sel;
    std::vector<itm2_t*> mine;
    if (tab == town_tab_market) {
        mine = goods_ptrs();
    } else {
        const int32_t page = std::clamp(plyr_pty().bag_rec.page, 0, bag_page_count - 1);
        mine = bag_ptrs_page(page);
        for (btn_t* b : w.pages)
            b->set_style(b->id == tb_bag_pg0 + page ? (b->style | ws_marked) : (b->style & ~ws_marked));
    }
    for (itm2_t* it : mine)
        if (it && it->id != 0)
            w.pty->add_item(trade_line(*it, town_sell_price(*s, *it)), Str(), nullptr, 0, 0, it, nullptr)->sel_mode = trade_sel;
    w.stock->refresh();
    w.pty->refresh();
    rows_fit(*w.stock, trade_row_h);
    rows_fit(*w.pty, trade_row_h);
    trade_heads(tab);
}

void town_scene_t::trade_heads(int32_t tab)
{
    if (tab < town_tab_market || tab >= town_tab_count)
        return;
    town_tab_wnds_t& w = tabs[size_t(tab)];
    const wsite_t* s = cur_site();
    const Str town_gold = s && s->type != st_frt ? gold_text(s->gold) : Str();
    set_text_kept(w.head, str_fmt(u"<m f=b6 c=ty go_on>%s</m><r>%s  </r>", town_tabs_table(tab).n, town_gold));
    const Str side = txt(tab == town_tab_market ? u"pty_box" : u"pty_bag");
    set_text_kept(w.pty_head, str_fmt(u"<m f=b6 c=ty go_on>%s</m><r>%s  </r>", side, load_part()));
}

void town_scene_t::item_click(int32_t tab, bool stock, int32_t index)
{
    wsite_t* s = cur_site();
    town_tab_wnds_t& w = tabs[size_t(tab)];
    itm2_t* it = entry_item(stock ? w.stock : w.pty, index);
    if (!s || !it || it->id == 0)
        return;
    const int32_t q = qty_pick_shift(it->count(), ui_shift_down(), ui_ctrl_down(), 0, qty_trk_box);
    if (q < 1)
        return;
    ani_remove_by_key(ani_key_centre_notice);
    if (stock) {
        const auto& v = s->stock[size_t(tab)];
        town_buy(*s, tab, int32_t(it - v.data()), q);
    } else {
        town_sell(*s, tab, *it, q);
    }
    play_sound(u"ui_gp", 0);
    tab_change(false);
}

void town_scene_t::show_desc(lv_t* list, int32_t index)
{
    if (!paper || !list)
        return;
    const li_t* li = list->item_at(index);
    if (!li)
        return;
    if (list == hire) {
        // The candidate's sheet with the abilities expanded, so they are seen before paying.
        constexpr uint32_t abis_open = 0x2;
        if (rec_valid(li->value) && recs()[size_t(li->value)].unit)
            paper->set_text(mk_u_sheet(*recs()[size_t(li->value)].unit, abis_open), true);
    } else if (list == jobs) {
        // The offer's full text, with room for the map; the mini-map marks where it leads.
        const town_svc_hooks_t& h = town_svc_hooks();
        Str text;
        pt_t c{-1, -1};
        if (h.job_offer && h.job_offer(li->value, text, c)) {
            paper->set_text(text, true);
            if (h.job_map)
                h.job_map(paper, li->value);
            mm_state().hot_cell = c;
        }
    } else if (std::any_of(tabs.begin(), tabs.end(),
                           [&](const town_tab_wnds_t& t) { return list == t.stock || list == t.pty; })) {
        // Only the scene's own item lists hold items: a list of a dialog over the town (a choice,
        // the businesses) passes here too, and its rows carry other data.
        if (const itm2_t* it = static_cast<const itm2_t*>(li->data))
            paper->set_text(mk_itm_card(*it, itm_card_tip), true);
    }
}

int town_scene_t::on_game_cmd(const game_cmd_t& c)
{
    if (c.code == gcmd_sheet_closed || c.code == gcmd_cft_closed)
        tab_change(false);
    return adv_scene_t::on_game_cmd(c);
}

bool town_scene_t::on_cmd(const ui_msg_t& m, wnd_t* sender)
{
    const int32_t tab = town_cur_tab;
    auto is_list = [&](lv_t* l) { return l && sender == l; };
    auto trading = [&](bool stock) {
        return tab >= town_tab_market && tab < town_tab_count &&
               is_list(stock ? tabs[size_t(tab)].stock : tabs[size_t(tab)].pty);
    };
    // The hire list sorts and sets its columns itself; then the hiring tab is shown again.
    if (hire_cols && hire_cols->on_msg(m, sender)) {
        tab_change(false);
        return true;
    }
    switch (m.code) {
    case UI_COMMAND: {
        const int32_t id = int32_t(m.a1);
        if (id == tb_leave || id == tb_act0) {
            leave_town();
            return true;
        }
        if (id == tb_act0 + 2) {
            wsite_t* s = cur_site();
            if (s && sel_hire > 0 && ::hire(sel_hire)) {
                s->pcs.erase(std::remove(s->pcs.begin(), s->pcs.end(), sel_hire), s->pcs.end());
                sel_hire = 0;
                tab_change(false);
            }
            return true;
        }
        if (id >= tb_bag_pg0 && id < tb_bag_pg0 + bag_page_count) {
            plyr_pty().bag_rec.page = id - tb_bag_pg0;
            tab_change(false);
            return true;
        }
        if ((id >= tb_inf_bus && id <= tb_col_res) || id == tb_res_tpl) {
            if (wsite_t* s = cur_site())
                town_svc_cmd(*s, id);
            // A service may have changed the town: the licence opens the market, the warehouse
            // moves its buttons, a raised member ends the resurrection.
            tab_change(false);
            return true;
        }
        if (id == tb_act0 + 1) {
            if (const auto& f = town_svc_hooks().job_take)
                f(sel_job);
            tab_change(false);
            return true;
        }
        if (id == tb_abort_qst) {
            const town_svc_hooks_t& h = town_svc_hooks();
            if (wsite_t* s = cur_site(); s && h.job_abort_pick)
                if (const int32_t job = h.job_abort_pick(*s); job != 0 && h.job_abort)
                    h.job_abort(job);
            tab_change(false);
            return true;
        }
        break;
    }
    case UI_TIP_ITEM:
        if (trading(true) || trading(false)) {
            const li_t* li = reinterpret_cast<const li_t*>(m.a1);
            const wsite_t* s = cur_site();
            if (li && li->data && s) {
                const itm2_t& it = *static_cast<const itm2_t*>(li->data);
                const bool buy = trading(true);
                const double p = buy ? town_buy_price(*s, it) : town_sell_price(*s, it);
                tip_record().own_text = str_fmt(u"%s\n\n%s %s", mk_itm_card(it, itm_card_tip),
                                                txt(buy ? u"town_buy_p" : u"town_sell_p"), gold_text(p));
            }
            return true;
        }
        break;
    case UI_SEL_CHG:
        if (sender == tab_bar) {
            if (!in_change_)
                tab_change(true);
            return true;
        }
        if (is_list(hire)) {
            const li_t* li = hire->item_at(int32_t(m.a2));
            sel_hire = li ? li->value : 0;
        }
        if (is_list(jobs)) {
            // The board's rows carry their job's id.
            const li_t* li = jobs->item_at(int32_t(m.a2));
            sel_job = li ? li->value : 0;
            refresh_hover();
        }
        if (auto* l = dynamic_cast<lv_t*>(sender))
            show_desc(l, int32_t(m.a2));
        break;
    case UI_HOT_CHG:
        if (auto* l = dynamic_cast<lv_t*>(sender); l && l != tab_bar && m.a2 >= 0)
            show_desc(l, int32_t(m.a2));
        break;
    case UI_ITEM_CLICK_EX:
        if (trading(true) || trading(false)) {
            item_click(tab, trading(true), int32_t(m.a1));
            return true;
        }
        break;
    case ui_goods_changed:
        tab_change(false);
        return true;
    default: break;
    }
    return adv_scene_t::on_cmd(m, sender);
}

// The windows floating at the screen's right edge (the mini-map, the quest tracker) stand over
// the description pane's column: the pane starts below them, keeping room for a few lines.
void town_scene_t::place_paper()
{
    const sz_t scr = ui_screen_size();
    const int32_t top0 = head_h + bar_down + tab_h + gap, bottom = scr.h - foot_h - gap;
    const int32_t left = scr.w - gap - desc_w;
    int32_t top = top0;
    const auto floating = [&](const wnd_t* o) {
        return !(o == root || o->is_dying() || !o->shown() || o->x < left || o->y >= bottom ||
                 dynamic_cast<const tip_wnd_t*>(o) != nullptr ||
                 std::find(ui_modal_stack.begin(), ui_modal_stack.end(), o) != ui_modal_stack.end());
    };
    for (const wnd_t* o : ui_desktop_wnd().children)
        if (floating(o))
            top = std::max(top, o->y + o->h + gap);
    top = std::min(top, bottom - min_paper_h);
    // A window that still stands over the pane (the followers for hire, as tall as their list)
    // narrows it: the pane's text is never hidden under it.
    int32_t right = scr.w - gap;
    for (const wnd_t* o : ui_desktop_wnd().children)
        if (floating(o) && o->y + o->h > top)
            right = std::min(right, o->x - gap);
    const int32_t w = std::max(right - left, min_paper_w);
    if (paper->y != top || paper->h != bottom - top || paper->w != w) {
        paper->move(left, top);
        paper->set_size(w, bottom - top);
        // A new size only marks the text: it wraps to the new width, and its scroll range follows,
        // when laid out again here (a window that came after the text, such as the followers for
        // hire on the first showing after a load, narrowed the pane).
        if (paper->text_dirty)
            paper->set_text(paper->text(), true);
    }
}

void town_scene_t::refresh_hover()
{
    adv_scene_t::refresh_hover();
    if (!built || !tab_bar)
        return;
    place_paper();
    const wsite_t* s = cur_site();
    services = s ? site_types_table(s->type).services : 0;
    licence_needed = s && town_licence_needed(*s);
    for (li_t* li : tab_bar->items)
        if (li->value == town_tab_market)
            li->flags = licence_needed ? (li->flags | lif_disabled) : (li->flags & ~lif_disabled);
    const bool dead = town_pty_has_dead();
    // Only the services this town offers show; each row closes up behind the hidden ones.
    const std::vector<town_btn_state_t> inf = s ? town_info_btns(*s) : std::vector<town_btn_state_t>{};
    const rect_t pr = tabs[0].panel->rel_rect();
    int32_t k = 0;
    for (btn_t* b : info_btns) {
        const town_btn_state_t* st = shown_state(inf, b->id);
        b->show(st != nullptr);
        if (!st)
            continue;
        b->enable(st->enabled);
        set_text_kept(b, town_btn_caption(*s, b->id));
        const int32_t row = k / info_per_row, col = k % info_per_row;
        b->move(gap + col * (b->w + gap), pr.h - panel_bottom_h - (info_rows_max - row) * (btn_sz + gap));
        ++k;
    }
    const std::vector<town_btn_state_t> cols = s ? town_col_btns(*s) : std::vector<town_btn_state_t>{};
    int32_t y = gap;
    for (btn_t* b : col_btns) {
        const town_btn_state_t* st = shown_state(cols, b->id);
        b->show(st != nullptr);
        if (!st)
            continue;
        b->enable(st->enabled);
        b->move((col_w - btn_sz) / 2, y);
        y += btn_sz + 8;
        if (b->id == tb_col_adv_guild && town_svc_hooks().guild_badge)
            town_svc_hooks().guild_badge(b);
    }
    const int32_t tab = town_cur_tab;
    if (tab == 1) {
        const town_svc_hooks_t& h = town_svc_hooks();
        const int32_t held = h.jobs_held ? h.jobs_held() : 0, allowed = h.jobs_allowed ? h.jobs_allowed() : 0;
        tabs[1].act->enable(sel_job != 0 && held < allowed);
        set_text_kept(tabs[1].act, str_fmt(u"%s <c=tw f=4>(%d/%d)</c>", txt(u"town_btn_qst"), held, allowed));
        abort_btn->enable(h.job_from_town && h.job_from_town());
    } else if (tab == 2) {
        const int32_t n = int32_t(plyr_pty().members.size());
        tabs[2].act->enable(sel_hire != 0 && n < pty_max);
        set_text_kept(tabs[2].act, str_fmt(u"%s <c=tw f=4>(%d/%d)</c>", txt(u"town_btn_hire"), n, pty_max));
    } else if (tab >= town_tab_market && tab < town_tab_count) {
        trade_heads(tab);
        if (tab == town_tab_temple && res_btn && !res_btn->has_style(ws_hidden))
            res_btn->enable(dead);
    }
}
