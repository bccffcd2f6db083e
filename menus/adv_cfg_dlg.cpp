// The new-adventure set-up dialogs: pages, rows, the difficulty buttons and the OK rule.
#include "menus/adv_cfg_dlg.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "app/game_mode.h"
#include "app/run_loop.h"
#include "base/rnd.h"
#include "base/text_rec.h"
#include "battle_ui/btl_diff_dlg.h"
#include "gui/bar.h"
#include "gui/cbo.h"
#include "gui/ctl_fact.h"
#include "gui/edt.h"
#include "gui/tabs.h"
#include "gui/trk.h"
#include "rules/race.h"
#include "rules/rconst.h"
#include "sheets/tip_hooks.h"
#include "units/save/u_adv_cfg.h"
#include "units/save/u_battle_difficulty.h"
#include "units/save/u_game_vars.h"

namespace adv_cfg_dlg_impl {

// Label of value v from a list of names (the number itself when the list has no name for it).
void label_of(const std::vector<Str>& names, Str& t, int32_t v)
{
    if (v >= 0 && static_cast<size_t>(v) < names.size() && !names[static_cast<size_t>(v)].empty())
        t = names[static_cast<size_t>(v)];
}

// The two kept dialogs (cleared when destroyed).
adv_cfg_dlg_t* fixed_dlg = nullptr;
adv_cfg_dlg_t* gen_dlg = nullptr;

// Seed a text of zero becomes.
constexpr int32_t seed_zero = 1234567890;
// Row widths: track bars and the caption column.
constexpr int32_t trk_w = 512;

// Help icon of a row: the language's word space and the icon whose tooltip is the key's "_nd".
Str help_icon(const char16_t* key) { return str_cat(pm_wsp, str_fmt(u"<ico=ico/_s_hlp t=$%s_nd>", key)); }

// Track row with a label callback.
_trk_t* trk_row(wnd_t* page, const Str& cap, int32_t lo, int32_t hi, int32_t st, uint32_t flags,
                trk_t::text_cb_fn cb = nullptr)
{
    _trk_t* t = ui_new_trk_row(page, cap, lo, hi, st, trkf_text_always | flags, trk_w, ws_dock_top | ws_fill_w);
    // Rows that pass no callback, such as the minions row, leave text_cb empty.
    t->text_cb = std::move(cb);
    return t;
}

// Section heading.
void heading(wnd_t* page, const char16_t* key)
{
    const uint32_t colour = 0xFFEECC88;
    ui_new_grp_hdr(page, text_name(key), ws_dock_top | ws_fill_w, &colour, 18, 32, 0);
}

// Check box row.
chk_t* chk_row(wnd_t* page, const Str& cap)
{
    return ui_new_chk(page, cap, Str(), ws_dock_top, trk_w + 256, 24, 17, trk_caption_color);
}

}  // namespace adv_cfg_dlg_impl

std::vector<Str> list_names(const char16_t* table, size_t count, bool one_based)
{
    // The records get their full count here and the vector does not grow afterwards, so the
    // pointers collected below stay valid while the table is read.
    std::vector<text2_t> recs(count);
    std::vector<text2_t*> ptrs;
    for (text2_t& r : recs) ptrs.push_back(&r);
    // With one_based set, entry 1 lands in record 0. For "spds" with 8 records, speed 7 therefore
    // takes its name from entry 8.
    lua_read_text_table(table, ptrs, one_based);
    std::vector<Str> out;
    for (const text2_t& r : recs) out.push_back(r.n);
    return out;
}

int32_t adv_seed_from_text(const Str& text)
{
    const int32_t s = seed_from_text(text.c_str());
    // accept() stores this result as the world seed, so a seed taken from the dialog is never 0.
    return s == 0 ? adv_cfg_dlg_impl::seed_zero : s;
}

// Clears whichever kept pointer names this dialog, so the next adv_cfg_dlg() call makes a new one
// instead of returning a dangling pointer.
adv_cfg_dlg_t::~adv_cfg_dlg_t()
{
    if (adv_cfg_dlg_impl::fixed_dlg == this) adv_cfg_dlg_impl::fixed_dlg = nullptr;
    if (adv_cfg_dlg_impl::gen_dlg == this) adv_cfg_dlg_impl::gen_dlg = nullptr;
}

// Builds all three pages at once, so fill() and accept() can reach the controls of a page that was
// not opened. The gen flag must be set before this runs, as it decides which rows exist and their
// order.
void adv_cfg_dlg_t::create()
{
    dlg2_t::create();
    client->pad = {16, 16, 16, 16};
    _tab_ctrl2_t* tc = ui_new_tab_ctrl2(client, 3);
    wnd_t* pages[3] = {};
    const char16_t* const keys[3] = {u"cfg_general", u"cfg_wld", u"cfg_town"};
    for (int i = 0; i < 3; ++i) {
        pages[i] = tc->add_page(text_name(keys[i]), nullptr, nullptr);
        pages[i]->pad = {24, 16, 24, 16};
        pages[i]->spacing = 10;
    }
    make_general(pages[0]);
    make_world(pages[1]);
    make_town(pages[2]);
    tc->select_page(0);
}

void adv_cfg_dlg_t::make_general(wnd_t* page)
{
    using namespace adv_cfg_dlg_impl;
    heading(page, u"game_diff");
    diffs = ui_new_sel_bar(true, 128, page, ws_dock_top | ws_hcentre, this);
    for (int32_t i = 1; i <= 4; ++i) {
        const Str icon = str_fmt(u"ico/%s_b", game_diff_by_idx(i).k);
        li_t* it = add_icon_item(diffs, icon.c_str(), str_fmt(u"#gd_%d_ind", i), 3);  // radio: the release reports the click
        // The value is the difficulty, 1 to 4, while the bar's selection counts from 0 to 3. That
        // is why fill() subtracts 1 and accept() and choose_diff() add 1.
        it->value = i;
    }
    diffs->set_size(4 * 128, 128);
    heading(page, u"cfg_others");
    lbl_t* row = ui_new_txt_lbl(text_name(u"btl_diff"), page, ws_dock_top | ws_fill_w, &trk_caption_color, 17, 32,
                                256, nullptr);
    bd_btn = ui_new_text_btn(row, 0, Str(), Str(), 256, 32);
    bd_btn->move(384, 0);
    bd_btn->skin_kind = 1;
    bd_btn->skin_mode = 0;
    bd_btn->skin = get_texture(Str(u"ui/btn_256x32"));

    // The rows are wrapped in lambdas because they dock to the top in the order they are made, and
    // the two worlds want the groups in opposite order.
    auto lv_row = [&] {
        // The row moves in tens. 20 and 30 have names of their own, a value above 200 reads as
        // unlimited, and the rest use the level format, so 40 is formatted as level 40.
        lv_max = trk_row(page, text_name(u"pc_lv_max"), 10, pc_lv_no_cap_row, 10, 0, [](Str& t, int32_t v) {
            if (v == 20) t = text_name(u"pc_lv_post_std");
            else if (v == 30) t = text_name(u"pc_lv_post_epic");
            else if (v > 200) t = text_name(u"s_unlimited");
            else t = str_fmt(text_name(u"lv_fmt").c_str(), v);
        });
        // "spds" begins with the name of speed 0.
        spd = trk_row(page, text_name(u"pc_lv_up_spd"), 1, 7, 1, 0,
                      [names = list_names(u"spds", 8, true)](Str& t, int32_t v) { label_of(names, t, v); });
    };
    auto mob_rows = [&] {
        // The upper limit is held at 0 or more, so the range cannot end below its start. Only 0
        // gets a special label; other values keep the text the row passes in.
        pty_sz = trk_row(page, str_cat(text_name(u"s_cfg_mob_pty_sz"), help_icon(u"s_cfg_mob_pty_sz")), 0,
                         std::max(rc::mob_pty_sz_max, 0), 1, 0, [](Str& t, int32_t v) {
                             if (v == 0) t = text_name(u"s_base_on_my_pty");
                         });
        const Str link = str_fmt(u"#urank_%d_ind", 4);
        minions = trk_row(page, str_cat(text_name(u"minion_max"), str_cat(pm_wsp, str_fmt(u"<ico=ico/_s_hlp t=\"%s\">", link))), 0,
                          32, 4, 0);
    };
    if (gen) {
        lv_row();
        mob_rows();
    } else {
        mob_rows();
        lv_row();
    }
    mat = chk_row(page, str_cat(text_name(u"mat_on"), help_icon(u"spell_materials")));
}

void adv_cfg_dlg_t::make_world(wnd_t* page)
{
    using namespace adv_cfg_dlg_impl;
    auto seed_row = [&] {
        // One call makes both controls: the edit is returned and its button comes back through
        // seed_btn, which on_msg() compares with the sender.
        seed = ui_new_edt_rd_row(&seed_btn, page, str_cat(text_name(u"wld_seed"), help_icon(u"wld_seed")), 256, 356, 0,
                                 ws_dock_top | ws_fill_w);
    };
    auto mob_rows = [&] {
        density = trk_row(page, text_name(u"wild_mob_density"), 0, 200, 25, trkf_text_pct);
        // The callback owns its copy of the names, since it is used after this method has
        // returned. Seven names are read so that index 6, the highest rate, is covered.
        qst = trk_row(page, text_name(u"qst_mob_rate"), 1, 6, 1, 0,
                      [names = list_names(u"lmhs", 7, false)](Str& t, int32_t v) { label_of(names, t, v); });
    };
    if (gen) {
        heading(page, u"s_wld_cfg");
        // Only the generated world makes this row. In the fixed world wld_sz stays null, and
        // fill() and accept() test for that.
        wld_sz = trk_row(page, text_name(u"s_wld_sz"), 3, 7, 1, 0, [](Str& t, int32_t v) { t = usize_rec(v).n; });
        mob_rows();
        seed_row();
    } else {
        heading(page, u"cfg_rd");
        seed_row();
        heading(page, u"cfg_others");
        mob_rows();
    }
}

void adv_cfg_dlg_t::make_town(wnd_t* page)
{
    using namespace adv_cfg_dlg_impl;
    heading(page, u"wild_pcs");
    cust = trk_row(page, text_name(u"wild_pc_cust_pct"), 0, 100, 25, trkf_text_pct);
    keep_xp = chk_row(page, text_name(u"wild_pc_keep_xp"));
}

// Reads the current battle difficulty afresh, so call it after each change to that difficulty.
void adv_cfg_dlg_t::refresh_bd()
{
    const btl_diff_t& p = btl_diff_preset(btl_diff_cur().btl_diff);
    bd_btn->set_text(p.n, true);
    bd_btn->set_tip_text(p.d);
}

void adv_cfg_dlg_t::choose_diff(int32_t i)
{
    if (i < 0 || i > 3) return;
    const game_diff_t& d = game_diff_by_idx(i + 1);
    diffs->select(i);
    // The preset is applied on the click itself, and before refresh_bd(), which shows the result.
    // The minion count only moves its track bar here and reaches max_enc_minions in accept().
    btl_diff_apply_preset(d.bd_preset);
    refresh_bd();
    minions->set_value(d.enc_minions);
}

void adv_cfg_dlg_t::fill()
{
    const adv_cfg_t& c = adv_cfg;
    // An out-of-range difficulty is pulled in first: 0 selects button 0 and 7 selects button 3.
    // The button is selected directly, because choose_diff() would also apply the preset and
    // replace the minion count.
    diffs->select(std::clamp(c.game_diff, 1, 4) - 1);
    refresh_bd();
    seed->set_text(str_fmt(u"%d", c.wld_seed), true);
    // A cap above the row's top value is shown as the top value, which accept() turns back into
    // pc_lv_no_cap.
    lv_max->set_value(std::min(pc_lv_max, pc_lv_no_cap_row));
    spd->set_value(c.pc_lv_up_spd);
    pty_sz->set_value(game_vars().mob_pty_sz);
    minions->set_value(max_enc_minions);
    mat->set_checked(c.mat_on != 0);
    if (wld_sz) wld_sz->set_value(wld_sz_tp);
    density->set_value(c.wild_mob_density);
    qst->set_value(qst_mob_rate);
    cust->set_value(c.wild_pc_cust_pct);
    keep_xp->set_checked(c.wild_pc_keep_xp != 0);
}

void adv_cfg_dlg_t::accept()
{
    adv_cfg_t& c = adv_cfg;
    // With no button selected the index falls back to 1, which gives difficulty 2; button 3 gives
    // difficulty 4.
    c.game_diff = (diffs->sel >= 0 ? diffs->sel : 1) + 1;
    c.wld_seed = adv_seed_from_text(seed->text());
    // The top row value stands for no cap and is not stored as a level: with the top at 210, 200
    // is kept as 200 and 210 becomes pc_lv_no_cap.
    pc_lv_max = lv_max->value() >= pc_lv_no_cap_row ? pc_lv_no_cap : lv_max->value();
    c.pc_lv_up_spd = spd->value();
    game_vars().mob_pty_sz = pty_sz->value();
    max_enc_minions = minions->value();
    if (wld_sz) wld_sz_tp = wld_sz->value();
    c.wild_mob_density = density->value();
    qst_mob_rate = qst->value();
    c.wild_pc_cust_pct = cust->value();
    c.mat_on = mat->ticked ? 1 : 0;
    c.wild_pc_keep_xp = keep_xp->ticked ? 1 : 0;
}

bool adv_cfg_dlg_t::on_msg(const ui_msg_t& m, wnd_t* sender)
{
    if (sender && sender == diffs && m.code == UI_ITEM_CLICK) {
        choose_diff(static_cast<int32_t>(m.a1));
        return true;
    }
    if (sender && m.code == UI_COMMAND) {
        if (sender == bd_btn) {
            // The button is refreshed only when the battle difficulty dialog returns true.
            if (btl_diff_dlg_run(btl_diff_cur())) refresh_bd();
            return true;
        }
        if (sender == seed_btn) {
            // The fresh seed goes into the text only; the configuration takes it in accept().
            seed->set_text(str_fmt(u"%d", rnd_seed8()), true);
            return true;
        }
    }
    return dlg2_t::on_msg(m, sender);
}

adv_cfg_dlg_t* adv_cfg_dlg()
{
    using namespace adv_cfg_dlg_impl;
    // d refers to the kept pointer itself, so the assignment below fills the slot of the current
    // world kind and later calls reuse that dialog.
    adv_cfg_dlg_t*& d = world_kind == wk_generated ? gen_dlg : fixed_dlg;
    if (!d) {
        std::unique_ptr<adv_cfg_dlg_t> w;
        if (world_kind == wk_generated) w = std::make_unique<adv2_cfg_dlg_t>();
        else w = std::make_unique<adv_cfg_dlg_t>();
        rect_t r{0, 0, 960, 800};
        ui_setup_wnd(w.get(), ws_hidden | ws_hcentre | ws_vcentre, &ui_desktop_wnd(), &r, 0, 0, nullptr);
        w->title_text = text_name(u"adv_cfg");
        w->flags = df_ok_cancel;
        // Ownership is handed over here; the kept pointer is a plain one that the destructor
        // clears.
        d = ui_create_reg(std::move(w));
    }
    return d;
}

bool run_adv_cfg()
{
    adv_cfg_dlg_t* d = adv_cfg_dlg();
    // The dialog is kept between runs, so filling it each time replaces whatever a cancelled run
    // left in the controls.
    d->fill();
    if (d->run_modal(0, 0) != modal_ok) return false;
    d->accept();
    return true;
}

void adv_cfg_dlg_bind()
{
    // Both hooks hand out a record's address, so the lookups must return references to records
    // that outlive the call.
    tip_hooks().gd_rec = [](int32_t n) -> const text_t* { return &game_diff_by_idx(n); };
    tip_hooks().bd_rec = [](int32_t n) -> const text_t* { return &btl_diff_preset(n); };
}
