/*
 * Runs the crafting dialog for one skill at a time. open_crafting loads that skill's saved
 * category and filters into the shared template and filter word, and on_shown rebuilds the bars
 * from them. set_cat turns the chosen category into template settings and refreshes the list,
 * where a job is evaluated for every recipe row. The selected row is evaluated again for its
 * description, and once more by start_craft before the work runs. The skill in cft_tpl must
 * therefore be set before the rest is used, and the choices are stored again after the dialog
 * closes.
 */
#include "business/cft_dlg.h"

#include <algorithm>

#include "app/ani.h"
#include "app/tex.h"
#include "base/game_cmd.h"
#include "base/str_fmt.h"
#include "base/text_rec.h"
#include "business/bus_opts.h"
#include "business/cft_prog.h"
#include "business/cft_run.h"
#include "gui/cbo.h"
#include "gui/ctl_fact.h"
#include "gui/menu.h"
#include "items/ie.h"
#include "items/imat.h"
#include "items/itm.h"
#include "items/itm_pred.h"
#include "items/itp.h"
#include "rules/fixed_ids.h"
#include "rules/skl.h"
#include "sheets/itm_card.h"
#include "sheets/u_bar.h"
#include "sheets/u_dlg.h"
#include "units/party/u_pty_gold.h"
#include "units/party/u_pty_inv.h"
#include "units/party/u_pty_skl.h"
#include "units/party/u_pty.h"
#include "units/ui/u_itm_line.h"
#include "world/sites.h"
#include "world/wsite.h"

namespace cft_dlg_cpp {

// open_crafting passes the address of this pointer to cft_make_kept. The same dialog may be shown
// again for another skill, which is why on_shown and open_crafting reset what the last showing
// left.
cft_dlg_t* the_cft_dlg = nullptr;

constexpr uint32_t cft_dlg_red = 0xFFEE3366;
constexpr uint32_t cft_dlg_norm = 0xFFF8F8EE;

// Options popup values.
enum : int32_t { cft_o_worn = 1, cft_o_bag, cft_o_seps, cft_o_li_s, cft_o_bank };

// The rarity's coloured name.
Str cft_rare_name(int32_t r)
{
    const ex_info_t& e = rarity_info(r);
    return str_fmt(u"<c=#%08x>%s</c>", e.clr, e.n);
}

// Icon of a category value.
Str cft_cat_icon(int32_t skill, int32_t v)
{
    // The special values and fixed recipe ids are tested first because they mean the same for
    // every skill. What remains is read by skill: a recipe id for the enchanter, a material id for
    // the two smiths and an item type for the others.
    if (v == cft_cat_all) return Str(u"ico/all");
    if (v == cft_cat_plain) return Str(u"ico/eqpts_nm");
    if (v == cft_cat_mw) return Str(u"ico/eqpts_mw");
    if (v == cft_cat_apart) return Str(u"ico/cft_de");
    if (v == fid::itm_tpl_cft_upgrade) return Str(u"ico/cft_up");
    if (v == fid::itm_tpl_cft_bond_slvr) return Str(u"ico/bond_slvr");
    if (v == fid::itm_tpl_cft_csbow) return Str(u"ico/cft_csbow");
    if (v == fid::itm_tpl_cft_mxbow) return Str(u"ico/cft_mxbow");
    // The icon numbers start at 0 for rarity 2, so rarity 6 uses cft_e4.
    if (skill == fid::skl_skl_enchanter) return str_fmt(u"ico/cft_e%d", recipe_by_id(v).rare - 2);
    if (skill == fid::skl_skl_weaponsmith || skill == fid::skl_skl_armoursmith)
        return str_fmt(u"ico/eqpts_im_%s", itm_mat_by_id(v).k);
    return str_fmt(u"ico/it_%s", item_type_info(v).k);
}

// Tooltip of a category value.
Str cft_cat_tip(int32_t skill, int32_t v)
{
    // Must tell the values apart in the same order as cft_cat_icon, so that an icon and its
    // tooltip describe the same category.
    if (v == cft_cat_all) return Str(u"$all");
    if (v == cft_cat_plain) return Str(u"$s_cft_nm_nd");
    if (v == cft_cat_mw) return Str(u"$s_cft_mw_nd");
    if (v == cft_cat_apart) return Str(u"$s_uncft_nd");
    if (v == fid::itm_tpl_cft_upgrade) return Str(u"$s_upging_itms_nd");
    if (v == fid::itm_tpl_cft_bond_slvr) return Str(u"$s_bond_slvr_nd");
    if (v == fid::itm_tpl_cft_csbow) return Str(u"$s_cft_csbow_nd");
    if (v == fid::itm_tpl_cft_mxbow) return Str(u"$s_cft_mxbow_nd");
    if (skill == fid::skl_skl_enchanter) {
        // The category bar shows icons only (one 48-pixel row, no room for text under them), so
        // the coloured caption of an enchanting category heads its tooltip instead.
        const int32_t r = recipe_by_id(v).rare;
        const ex_info_t& e = rarity_info(r);
        return str_fmt(u"<c=#%08x>%s%s%s</c>\n%s", e.clr, text_name(u"s_enching"), Str(u": "), e.n,
                       get_text(u"s_enching_d").n);
    }
    if (skill == fid::skl_skl_weaponsmith || skill == fid::skl_skl_armoursmith)
        return str_fmt(u"#mat_%d_nd", v);
    return str_fmt(u"#it_%d_n", v);
}

// Filter buttons of a skill: icon, tooltip, bit, group.
struct cft_fbtn_t {
    // A button stands for one bit of cft_fltr. Group 0 buttons switch independently; in any other
    // group, marking one clears the rest.
    Str icon, tip;
    int32_t bit, group;
};

// The list depends on the skill alone, so on_shown can build the buttons from it and
// cft_group_of_bit can look the groups up again later.
std::vector<cft_fbtn_t> cft_filter_btns(int32_t skill)
{
    std::vector<cft_fbtn_t> v;
    if (skill == fid::skl_skl_craft_goods)
        v.push_back({Str(u"ico/cft_x"), Str(u"$s_cft_x_nd"), cft_fw_ten, 0});
    if (skill == fid::skl_skl_enchanter || skill == fid::skl_skl_wondrous) {
        // Each rarity has the bit of its own number, so rarity 3 is 1 << 3 = 8. The tooltip stays
        // empty here because it depends on the comparison in force; cft_rarity_tips fills it in.
        for (int32_t r = skill == fid::skl_skl_enchanter ? 1 : 2; r <= 6; ++r)
            v.push_back({str_fmt(u"ico/rare_%d", r), Str(), 1 << r, 1});
        v.push_back({Str(u"ico/c_ge"), str_fmt(get_text(u"s_rare_fltr_op_s").n.c_str(), Str(u" ≥ ")), 0x10000, 2});
        v.push_back({Str(u"ico/c_eq"), str_fmt(get_text(u"s_rare_fltr_op_s").n.c_str(), Str(u" = ")), 0x20000, 2});
        v.push_back({Str(u"ico/c_le"), str_fmt(get_text(u"s_rare_fltr_op_s").n.c_str(), Str(u" ≤ ")), 0x40000, 2});
        if (skill == fid::skl_skl_enchanter)
            v.push_back({Str(u"ico/it_ammo"), Str(u"$s_cft_show_ammo_nd"), 0x1000, 0});
        else {
            v.push_back({Str(u"ico/bns_var"), Str(u"$s_show_can_upg_nd"), 0x800, 0});
            v.push_back({Str(u"ico/bns_fix"), Str(u"$s_show_non_upg_nd"), 0x400, 0});
        }
    }
    v.push_back({Str(u"ico/show_mats_ok"), Str(u"$s_show_mats_ok"), cft_fw_afford, 3});
    v.push_back({Str(u"ico/show_pct_0"), Str(u"$s_show_pct_0"), cft_fw_pct1, 3});
    v.push_back({Str(u"ico/show_pct_50"), Str(u"$s_show_pct_50"), cft_fw_pct50, 3});
    return v;
}

// Index of the one set bit.
int32_t cft_bit_index(int32_t bit)
{
    // Turns 8 into 3. Zero or a value with several bits gives -1, and the loop stops before bit 31
    // so the shift stays clear of the sign bit.
    for (int32_t i = 0; i < 31; ++i)
        if (bit == (1 << i))
            return i;
    return -1;
}

// An unknown bit falls into group 0, which means an independent button.
int32_t cft_group_of_bit(int32_t skill, int32_t bit)
{
    for (const cft_fbtn_t& b : cft_filter_btns(skill))
        if (b.bit == bit)
            return b.group;
    return 0;
}

bool cft_btn_marked(const btn_t& b) { return b.has_style(ws_marked); }

// The comparison the rarity filter uses now: the pressed comparison button's sign (at least by
// default, as before any is pressed).
Str cft_cmp_sign(int32_t word)
{
    // If both comparison bits were set, "equal" would win. With neither set, the sign is "at
    // least".
    if (word & 0x20000) return Str(u" = ");
    if (word & 0x40000) return Str(u" ≤ ");
    return Str(u" ≥ ");
}

// The rarity buttons' tooltips name the comparison in force with the rarity.
void cft_rarity_tips(int32_t skill, const std::vector<std::pair<btn_t*, int32_t>>& fltr)
{
    // The sign is read from cft_fltr, so the filter word must be updated before this is called.
    const Str sign = cft_cmp_sign(cft_fltr);
    for (const auto& [b, bit] : fltr)
        if (cft_group_of_bit(skill, bit) == 1)
            b->set_tip_text(str_fmt(get_text(u"s_rare_fltr_s").n.c_str(), sign, cft_rare_name(cft_bit_index(bit))));
}

}  // namespace cft_dlg_cpp

// The order here is the order of the category bar, and the saved choice is a position in it.
// Inserting or moving a value makes a stored position point at another category. A skill not
// handled here gets an empty list.
std::vector<int32_t> cft_cat_values(int32_t skill)
{
    std::vector<int32_t> v;
    if (skill == fid::skl_skl_wondrous) {
        for (int32_t t = 5; t <= 16; ++t)
            if (t != 8 && t != 13)
                v.push_back(t);
        v.insert(v.end(), {cft_cat_all, fid::itm_tpl_cft_upgrade, cft_cat_apart});
    } else if (skill == fid::skl_skl_enchanter) {
        // A rarity for which enchant_recipe returns 0 is left out, so the bar may hold fewer than
        // five enchanting entries.
        for (int32_t r = 2; r <= 6; ++r)
            if (const int32_t id = enchant_recipe(r))
                v.push_back(id);
        v.insert(v.end(), {fid::itm_tpl_cft_upgrade, cft_cat_apart, fid::itm_tpl_cft_bond_slvr, fid::itm_tpl_cft_csbow,
                           fid::itm_tpl_cft_mxbow});
    } else if (skill == fid::skl_skl_craft_goods) {
        v.insert(v.end(), {25, 23, 29, cft_cat_all});
    } else if (skill == fid::skl_skl_weaponsmith || skill == fid::skl_skl_armoursmith) {
        v.insert(v.end(), {cft_cat_plain, cft_cat_mw});
        for (int32_t m : itm_mat_cft_ids())
            v.push_back(m);
    }
    return v;
}

// Returns the place where the skill's category position is kept, for reading on opening and
// writing on closing. Any skill not named shares the wondrous entry, as it does in cft_fltr_key.
int32_t* cft_cat_key(int32_t skill)
{
    switch (skill) {
    case fid::skl_skl_craft_goods: return &cft_i_bs;
    case fid::skl_skl_weaponsmith: return &cft_i_wpn;
    case fid::skl_skl_armoursmith: return &cft_i_amr;
    case fid::skl_skl_enchanter: return &cft_i_maa;
    default: return &cft_i_wond;
    }
}

int32_t* cft_fltr_key(int32_t skill)
{
    switch (skill) {
    case fid::skl_skl_craft_goods: return &itm_fltrs_bs;
    case fid::skl_skl_weaponsmith: return &itm_fltrs_wpn;
    case fid::skl_skl_armoursmith: return &itm_fltrs_amr;
    case fid::skl_skl_enchanter: return &itm_fltrs_maa;
    default: return &itm_fltrs_wond;
    }
}

// These bits have no button for the skills concerned, so they are forced on. 0x10C02 is "at
// least", both upgrade bits (0x800 and 0x400) and rarity 1. The enchanter gets the two upgrade
// bits; the wondrous skill has buttons for them and needs none forced.
int32_t cft_fixed_bits(int32_t skill)
{
    switch (skill) {
    case fid::skl_skl_craft_goods:
    case fid::skl_skl_weaponsmith:
    case fid::skl_skl_armoursmith: return 0x10C02;
    case fid::skl_skl_enchanter: return 0xC00;
    default: return 0;
    }
}

void cft_dlg_t::create()
{
    // The bars go in before the list and the description pane, which fill what is left.
    dlg2_t::create();
    // The craft button never closes the dialog: the title bar does.
    if (ok_btn) {
        ok_btn->result = 0;
        ok_btn->set_icon_text(u"ico/cft2", text_name(u"s_cft"), true);
    }
    wnd_t* top = ui_new_top_bar(client, 60, 0);
    // The unit bar goes in first so that the categories fill what it leaves.
    users = u_bar_new_skl(top, 40, false);
    static_cast<wnd_t*>(users)->set_style(ws_dock_right);
    users->set_size(0, 58);
    cats = ui_new_lv(top, nullptr, ws_dock_left | ws_fill_w, 1000, lvs_hrow | lvs_no_captions | lvs_keep_mark);
    set_icon_preset(cats, 48);
    cats->set_item_gap(4, 0);
    cats->set_size(1000, 56);
    if (tex_t* t = texture_if_exists(Str(u"ui/z_hot"))) cats->hot_frame_skin = t;
    if (tex_t* t = texture_if_exists(Str(u"ui/z_sel_y"))) cats->sel_frame_skin = t;
    fltr_bar = ui_new_top_bar(client, 44, 0);
    fltr_bar->spacing = 4;
    card = ui_new_paper_mmo(client, 340, ws_dock_right | ws_fill_h, nullptr);
    card->set_bg(texture_if_exists(Str(u"ui/sub_2_k")), {2, 2, 2, 2}, 4);
    dsc = ui_new_paper_mmo(client, 400, ws_dock_right | ws_fill_h, nullptr);
    dsc->set_bg(texture_if_exists(Str(u"ui/sub_2_k")), {2, 2, 2, 2}, 4);
    list = ui_new_dsc_lv(client);
    list->set_bg(texture_if_exists(Str(u"ui/sub_2_a")), {2, 2, 2, 2}, 4);
    list->focus_order = 1;
    bag = ui_new_text_btn(btn_row, ws_dock_left, Str(), Str(u"$s_bag_nd"), 170, 40);
    qty = ui_new_num(btn_row, ws_dock_left, 170, 40);
    qty->set_tip(Str(u"$s_cft_qty"), 0);
    qty->set_min(1);
    qty->set_value(1);
    enh_fld = ui_new_num(btn_row, ws_dock_left, 170, 40);
    enh_fld->set_min(0);
    // An item's value is its row index, which row_dsc checks itself. No item gives an empty text
    // and leaves the card as it was.
    dsc_fn = [this](li_t* it) { return it ? row_dsc(it->value) : Str(); };
}

void cft_dlg_t::on_shown()
{
    using namespace cft_dlg_cpp;
    lv_dsc_dlg_t::on_shown();
    const int32_t skill = cft_tpl.skill;
    cats->clear();
    const std::vector<int32_t> vals = cft_cat_values(skill);
    for (size_t i = 0; i < vals.size(); ++i)
        cats->add_item(Str(), cft_cat_tip(skill, vals[i]), get_texture(cft_cat_icon(skill, vals[i])), 0, vals[i],
                       nullptr, nullptr);
    cats->refresh();
    // The dialog may have been shown before, perhaps for another skill. The old buttons must be
    // destroyed before new ones are made, or they would pile up in the bar and keep sending their
    // bits.
    for (auto& [b, bit] : fltr)
        ui_destroy_wnd(b);
    fltr.clear();
    if (cfg_opts)
        ui_destroy_wnd(cfg_opts);
    for (const cft_fbtn_t& f : cft_filter_btns(skill)) {
        btn_t* b = ui_new_icon_btn(fltr_bar, ws_dock_left, f.icon.c_str(), f.tip, 40, 40, 0);
        // The marks come from the filter word that open_crafting has just loaded.
        b->set_marked((cft_fltr & f.bit) != 0);
        fltr.emplace_back(b, f.bit);
    }
    cft_rarity_tips(skill, fltr);
    cfg_opts = ui_new_icon_btn(fltr_bar, ws_dock_right, u"ico/cfg", Str(u"$s_cfg"), 40, 40, 0);
    fltr_bar->layout();
    // The saved position is held within the current list: 15 in a list of 10 becomes 9. The inner
    // max keeps the upper bound at 0 when the list is empty.
    set_cat(std::clamp<int32_t>(cat_idx, 0, std::max<int32_t>(0, int32_t(vals.size()) - 1)));
}

void cft_dlg_t::set_cat(int32_t index)
{
    // Selecting the bar's entry notifies the dialog again.
    if (cat_busy)
        return;
    cat_busy = true;
    const int32_t skill = cft_tpl.skill;
    const std::vector<int32_t> vals = cft_cat_values(skill);
    cat_idx = index;
    // A position outside the list gives category 0 instead of reading past the end.
    cat = index >= 0 && index < int32_t(vals.size()) ? vals[size_t(index)] : 0;
    if (cats->item_at(index) && cats->sel != index)
        cats->select(index);
    // Flags and material are cleared first, so the last category's choice cannot carry over. For
    // the smiths, the masterwork category sets a flag and a positive category is taken as a
    // material id.
    cft_tpl.flags = 0;
    cft_tpl.mat = 0;
    if (skill == fid::skl_skl_weaponsmith || skill == fid::skl_skl_armoursmith) {
        if (cat == cft_cat_mw)
            cft_tpl.flags = itm_f_mw;
        else if (cat > 0)
            cft_tpl.mat = cat;
    }
    cft_tpl.enh = 0;
    // The enhancement field belongs to the enchanter and wondrous skills. Taking apart, the two
    // bow recipes and the silver bonding do not use it, so it is hidden there and the template
    // keeps 0.
    const bool enh_shown = (skill == fid::skl_skl_enchanter || skill == fid::skl_skl_wondrous) &&
                           cat != cft_cat_apart && cat != fid::itm_tpl_cft_csbow && cat != fid::itm_tpl_cft_mxbow &&
                           cat != fid::itm_tpl_cft_bond_slvr;
    enh_fld->show(enh_shown);
    if (enh_shown) {
        // One tier for every five levels, starting at 1: level 4 gives 1, level 5 gives 2 and
        // level 12 gives 3. The field starts at this highest value.
        const int32_t tier = plyr_pty().lv() / 5 + 1;
        enh_fld->set_max(tier);
        enh_fld->set_value(tier);
        cft_tpl.enh = tier;
    }
    cft_enh_field = enh_shown ? cft_tpl.enh : itm_no_limit;
    if (ok_btn) {
        if (cat == cft_cat_apart)
            ok_btn->set_icon_text(u"ico/cft_de", text_name(u"s_uncft"), true);
        else
            ok_btn->set_icon_text(u"ico/cft2", text_name(u"s_cft"), true);
    }
    // Comes last so that the list is built from the finished template. The guard is released after
    // it, which makes a return added in between leave the categories dead.
    refresh_list();
    cat_busy = false;
}

void cft_dlg_t::refresh_list() { refresh_craft_list(*this); }

// Rebuilds the rows from the current skill and category. Every list item carries its index in
// rows, so rows and list must be replaced together.
void refresh_craft_list(cft_dlg_t& d)
{
    d.rows = cft_rows(cft_tpl.skill, d.cat);
    lv_t* l = d.list;
    l->clear_quiet();
    for (size_t i = 0; i < d.rows.size(); ++i) {
        const cft_row_t& r = d.rows[i];
        // Recipe 0 marks a separator: it becomes a heading named after its item type, and no job
        // is evaluated for it.
        if (r.recipe == 0) {
            l->add_item(item_type_info(r.sep_type).n, Str(), nullptr, lif_hdr, int32_t(i), nullptr, nullptr);
            continue;
        }
        cft_job_t j;
        eval_craft_job(j, r.recipe, r.source);
        // Work on an existing item shows that item's icon; making a new one shows the result's.
        const itm2_t& icon_of = j.work.kind != cft_kind_make && r.source ? *r.source : j.result;
        // The row owns this copy of the result. The job is gone at the end of the pass, and the
        // row text is built from an item that lasts as long as the row.
        d.rows[i].shown = std::make_shared<cft_shown_itm_t>(j.result);
        l->add_item(cft_row_text(j, craft_chance(j), d.rows[i].shown->it), Str(),
                    get_texture(icon_of.icon_path(cft_li_s)), 0, int32_t(i), nullptr, nullptr);
    }
    if (d.rows.empty()) {
        const bool items = d.cat == cft_cat_apart || cft_tpl.skill == fid::skl_skl_enchanter ||
                           d.cat == fid::itm_tpl_cft_upgrade;
        // The index -1 keeps this message from being taken for a row: row_dsc, start_craft and
        // update all refuse negative values.
        l->add_item(text_name(items ? u"s_no_fit_itms" : u"s_no_fit_recipes"), Str(), nullptr, lif_hdr, -1, nullptr,
                    nullptr);
    }
    l->refresh();
}

// Does more than return a text: it also fills the item card beside the description and sets the
// upper limit of the quantity field for the selected row.
Str cft_dlg_t::row_dsc(int32_t index)
{
    using namespace cft_dlg_cpp;
    if (index < 0 || index >= int32_t(rows.size()) || rows[size_t(index)].recipe == 0) {
        if (card)
            card->set_text(Str(), true);
        return Str();
    }
    const cft_row_t& r = rows[size_t(index)];
    cft_job_t j;
    eval_craft_job(j, r.recipe, r.source);
    const int32_t rep = std::max(1, cft_tpl.repeats);
    // The limit stays at 1 even when the materials allow none, to agree with the field's minimum
    // of 1.
    qty->set_max(std::max(1, job_max_repeats(j)));
    if (card)
        card->set_text(itm_mk_card(j.result, icf_desc | icf_value | icf_icon), true);
    Str s = mk_itm_line(j.result, ila_ico24 | il_cnt_many);
    s += u"\n<hr>";
    for (const cft_ing_t& g : j.work.ings) {
        // Amounts are for the whole batch: 3 a piece at 4 repeats needs 12. The product is taken
        // in 64 bits.
        const int64_t need = int64_t{g.n} * rep;
        const int64_t have = cft_available(j, g);
        // The source ingredient is a placeholder id, so the real item being worked on is shown in
        // its place.
        const itm2_t& shown = g.id == fid::itm_tpl_cft_source && r.source ? *r.source : itm2_t(g.id, 1);
        s.append_fmt(u"%s <c=%c>%I64d</c><c=ta>/%I64d</c>\n", mk_itm_line(shown, ila_ico24), have < need ? u'r' : u'w',
                     need, have);
    }
    const double fee = j.fee * rep;
    s.append_fmt(u"<hr><c=#%08x>%s</c>  %I64d<ico=ico/hours>\n", fee <= plyr_pty().gold ? cft_dlg_norm : cft_dlg_red,
                 gold_text(fee), int64_t{j.hours} * rep);
    // The amount produced turns red when the materials do not cover all the repeats, the same
    // comparison that makes start_craft refuse.
    const bool all = job_max_repeats(j) >= rep;
    const int64_t owned = j.result.id ? pty_count_id(j.result.id, pcnt_bag | pcnt_bank) : 0;
    s.append_fmt(u"%s <c=%c>%I64d</c><c=ta>/%I64d</c>", text_name(u"s_cft_produced"), all ? u'w' : u'r',
                 int64_t{j.result.count()} * rep, owned);
    return s;
}

// Returns true once the work has been run. The skill, the selection, the chance and the materials
// are checked in that order, and the last two tell the player why they refuse.
bool start_craft(cft_dlg_t& d)
{
    using namespace cft_dlg_cpp;
    const int32_t skill = cft_tpl.skill;
    if (!pty_need_skl(skill))
        return false;
    li_t* it = lv_marked_item(d.list);
    if (!it || it->value < 0 || it->value >= int32_t(d.rows.size()) || d.rows[size_t(it->value)].recipe == 0)
        return false;
    // This refers into rows, which refresh_craft_list replaces, so it must not be used after the
    // refresh at the end.
    const cft_row_t& r = d.rows[size_t(it->value)];
    // The job is evaluated afresh into the shared cft_cur, because run_craft_progress takes no
    // argument. The repeats must be set before the material check, which compares against them.
    eval_craft_job(cft_cur, r.recipe, r.source);
    cft_cur.repeats = std::max(1, cft_tpl.repeats);
    if (craft_chance(cft_cur) == 0) {
        ui_notify(text_name(u"s_low_skl_rank"), cft_dlg_red, 19, 3);
        return false;
    }
    if (job_max_repeats(cft_cur) < cft_cur.repeats) {
        ui_notify(text_name(u"s_lack_mats"), cft_dlg_red, 19, 3);
        return false;
    }
    run_craft_progress();
    // The work may have used up materials or source items, so the rows and their chances are
    // worked out again.
    refresh_craft_list(d);
    return true;
}

void cft_dlg_t::run_opts()
{
    using namespace cft_dlg_cpp;
    const int32_t skill = cft_tpl.skill;
    menu_t* m = ui_menu_begin(0, 320, 0);
    m->list_min_w = 320;
    // The check box is switched on first and its mark then removed if the option is off. An option
    // that is off thus shows an empty box instead of none.
    const auto check = [m](int32_t v, const char16_t* key, bool on, bool enabled) {
        li_t* it = m->add_ico_item(v, nullptr, text_name(key), Str(), nullptr);
        if (!it) return;
        it->set_check(true);
        if (!on) it->flags &= ~lif_checked;
        if (!enabled) it->flags |= lif_disabled;
    };
    if (skill == fid::skl_skl_enchanter || skill == fid::skl_skl_wondrous) {
        check(cft_o_worn, u"s_cft_show_eqpted", cft_mod_srcs & 0x10000, true);
        check(cft_o_bag, u"s_cft_show_in_bag", cft_mod_srcs & 0x20000, true);
    }
    if (skill != fid::skl_skl_enchanter)
        check(cft_o_seps, u"s_show_itm_tp_sep", cft_seps != 0, true);
    check(cft_o_li_s, u"s_li_s", cft_li_s == 48, true);
    const wsite_t* site = cur_site();
    // The bank option can be changed just at a site that has a bank; elsewhere it shows its state
    // but is greyed out.
    check(cft_o_bank, u"s_cft_use_bank", cft_use_bank != 0, site && (site->flags & sf_bank));
    switch (m->popup(cfg_opts, -1, mf_value)) {
    case cft_o_worn: cft_mod_srcs ^= 0x10000; break;
    case cft_o_bag: cft_mod_srcs ^= 0x20000; break;
    case cft_o_seps: cft_seps = cft_seps ? 0 : 1; break;
    case cft_o_li_s: cft_li_s = cft_li_s == 48 ? 64 : 48; break;
    case cft_o_bank:
        cft_use_bank = cft_use_bank ? 0 : 1;
        // Switching the bank changes where materials may come from, so the places are set again
        // before the list is refreshed.
        cft_item_places();
        break;
    // Leaving the menu without a choice changes nothing, so the list is not rebuilt.
    default: return;
    }
    refresh_list();
}

void cft_dlg_t::open_bag()
{
    if (unit_t* u = pc_at(0))
        u_dlg_show(*u, nullptr);
    refresh_list();
}

bool cft_dlg_t::on_msg(const ui_msg_t& m, wnd_t* sender)
{
    using namespace cft_dlg_cpp;
    if (m.code == UI_MENU_CMD && sender == cats) {
        if (cats->item_at(static_cast<int32_t>(m.a1)))
            set_cat(static_cast<int32_t>(m.a1));
        return true;
    }
    if (m.code == UI_COMMAND && sender == ok_btn) {
        start_craft(*this);
        return true;
    }
    if (m.code == UI_COMMAND && sender == bag) {
        open_bag();
        return true;
    }
    if (m.code == UI_COMMAND && sender == cfg_opts) {
        run_opts();
        return true;
    }
    if (m.code == UI_COMMAND && sender) {
        for (auto& [b, bit] : fltr)
            if (b == sender) {
                const int32_t skill = cft_tpl.skill;
                // Pressing toggles the button. The others of its group are cleared even when it is
                // being switched off, so a group can end with none marked.
                const bool on = !cft_btn_marked(*b);
                const int32_t group = cft_group_of_bit(skill, bit);
                for (auto& [o, obit] : fltr)
                    if (o != b && group != 0 && cft_group_of_bit(skill, obit) == group)
                        o->set_marked(false);
                b->set_marked(on);
                // The word is rebuilt from the fixed bits and the marked buttons, not patched. For
                // the wondrous skill, rarity 3 with "at least" gives 0x8 | 0x10000 = 0x10008.
                int32_t word = cft_fixed_bits(skill);
                for (auto& [o, obit] : fltr)
                    if (cft_btn_marked(*o))
                        word |= obit;
                cft_fltr = word;
                // Runs after the word is stored, since the tooltips take their comparison sign
                // from it.
                cft_rarity_tips(skill, fltr);
                refresh_list();
                return true;
            }
    }
    if (m.code == UI_VALUE_CHG && sender == enh_fld) {
        cft_tpl.enh = enh_fld->value();
        cft_enh_field = cft_tpl.enh;
        refresh_list();
        return true;
    }
    return lv_dsc_dlg_t::on_msg(m, sender);
}

void cft_dlg_t::update()
{
    lv_dsc_dlg_t::update();
    // The quantity is polled here instead of being handled as a message. A change rewrites the
    // description, whose totals depend on it, and leaves the list alone.
    const int32_t rep = std::max(1, qty->value());
    if (rep != cft_tpl.repeats) {
        cft_tpl.repeats = rep;
        if (dsc)
            dsc->set_text(item_dsc(lv_dsc_item(list)), true);
    }
    // The bag button shows the party's gold and is relabelled when the amount changes.
    // open_crafting sets gold_shown to -1 so that the first update after opening writes it.
    if (plyr_pty().gold != gold_shown) {
        gold_shown = plyr_pty().gold;
        bag->set_icon_text(u"ico/bag", gold_text(gold_shown), true);
    }
    li_t* sel = lv_marked_item(list);
    // Uses the same row test as start_craft: headings and the empty-list message leave the button
    // disabled. Chance and materials are not checked until it is pressed.
    if (ok_btn)
        ok_btn->enable(sel && sel->value >= 0 && sel->value < int32_t(rows.size()) && rows[size_t(sel->value)].recipe);
}

void cft_dlg_t::on_cfg() { craft_options_menu(cfg_btn); }

void cft_dlg_t::on_end(int32_t result)
{
    lv_dsc_dlg_t::on_end(result);
    game_cmd_post(gcmd_cft_closed);
}

cft_dlg_t* cft_dlg() { return cft_dlg_cpp::the_cft_dlg; }

void open_crafting(int32_t skill)
{
    using namespace cft_dlg_cpp;
    cft_dlg_t& d = *cft_make_kept(&the_cft_dlg, 1280, 800, u"s_skls");
    d.set_title(skl_get(skill).n);
    // The skill goes in before run_modal, because on_shown chooses the categories, filters and
    // keys by it.
    cft_tpl.skill = skill;
    d.users->skl = skill;
    u_bar_show_skl_users(d.users);
    // Allows 42 pixels for each user of the skill and 18 over, so three users give 144.
    d.users->set_size(int32_t(pty_skl_users(skill, false).size()) * 42 + 18, 58);
    d.gold_shown = -1;
    cft_tpl.repeats = 1;
    cft_item_places();
    d.cat_idx = *cft_cat_key(skill);
    // The fixed bits are added to the stored word, so they are in force even if nothing was saved
    // with them.
    cft_fltr = *cft_fltr_key(skill) | cft_fixed_bits(skill);
    // The position and filter word are stored after this returns, under the skill passed in, so
    // each skill reopens with its own last choices.
    d.run_modal(0, 0);
    *cft_cat_key(skill) = d.cat_idx;
    *cft_fltr_key(skill) = cft_fltr;
}
