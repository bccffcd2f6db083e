// The level-up dialog's step pages: build, race, class, skills, feats, spells and looks (the
// ability page has its own file), and the dispatch of the four handlers by step.
#include <algorithm>
#include <memory>

#include "app/run_loop.h"
#include "base/text_rec.h"
#include "gui/btn.h"
#include "gui/dlg_lv.h"
#include "gui/edt.h"
#include "gui/mmo.h"
#include "gui/sel_box.h"
#include "rules/aln.h"
#include "rules/cls.h"
#include "rules/hr.h"
#include "rules/race.h"
#include "rules/u_bld.h"
#include "rules/vocab.h"
#include "sheets/lvup_dlg.h"
#include "sheets/lvup_pick.h"
#include "sheets/name_look.h"
#include "sheets/tip_resolve.h"
#include "units/ui/u_lvup_skls.h"
#include "units/progress/u_cls.h"
#include "units/make/u_gen.h"
#include "units/progress/u_lv_choices.h"
#include "units/progress/u_lv_dev.h"
#include "units/powers/u_pwr_q.h"
#include "units/progress/u_prereq.h"
#include "units/progress/u_skls.h"

namespace lvup_pages_cpp {

// The custom build and the class item that stands for the unit's own creature type.
constexpr int32_t bld_custom = -2;
constexpr int32_t cls_racial = 31;
// Classes that close behind a character who leaves them, and the unit flags that say so.
constexpr int32_t cls_ex6 = 6, cls_ex8 = 8;
constexpr uint32_t uf_left_6 = 0x10000000, uf_left_8 = 0x20000000;
// Classes above this id are unit types (racial hit dice).
constexpr int32_t cls_tp_first = 1000;
// An advanced class with at least this many levels opens again past level 20.
constexpr int32_t adv_epic = 9, lv_epic = 20;
// House-rule notes of a character: class alignment, first level of class 47 without its powers.
constexpr int32_t hr_note_aln = 3, hr_note_zbm = 4;
// Powers whose takings ask for further powers.
constexpr int32_t pwr_more_pwrs = 1617, pwr_one_pwr = 1618;
// Popup of the race bonus: flags, font and width.
constexpr int32_t race_bns_flags = 0x4020000, race_bns_font = 17, race_bns_w = 40;
// Tooltip modes: a heading with icon and description, a heading with description.
constexpr int32_t tip_icon_desc = 10, tip_desc = 5;
// Power kinds offered by the feat page.
constexpr uint32_t feat_kinds = 0xFFE;
// Width of the looks page's alignment list and of the control above it.
constexpr int32_t aln_list_w = 512;

Str tn(const char16_t* key) { return get_text(key).n; }

// A page's list: titled, filling the page, one column of rows with icons of a size.
lv_t* page_list(wnd_t* p, const Str& title, int32_t icon)
{
    lv_t* l = ui_new_lv(p, &title, ws_fill_w | ws_fill_h, 0, lvs_vlist);
    if (icon > 0) set_icon_preset(l, icon);
    return l;
}

// The current item of a list (null when none is selected).
li_t* cur_item(const lv_t* l) { return l ? l->item_at(l->sel) : nullptr; }

// The current item's value, 0 when there is none.
int32_t cur_value(const lv_t* l)
{
    const li_t* it = cur_item(l);
    return it ? it->value : 0;
}

// Hover or selection change from a list.
bool hover_of(const ui_msg_t& m, const wnd_t* sender, const lv_t* l)
{
    return l && sender == l && (m.code == UI_HOT_CHG || m.code == UI_SEL_CHG);
}

// The frame message the dialog hears about itself.
bool frame_of(const ui_msg_t& m, const wnd_t* sender, const wnd_t* dlg) { return m.code == UI_UPDATE && sender == dlg; }

// Sets or clears a flag of an item.
void set_flag(li_t* it, uint32_t f, bool on)
{
    if (it) it->flags = on ? it->flags | f : it->flags & ~f;
}

// A header line of the class list: the text and its help icon.
Str cls_hdr(const char16_t* key)
{
    Str s = tn(key);
    s += u" ";
    Str ico;
    ico.set_fmt(u"<ico=ico/_s_hlp t=$%s_nd>", Str(key));
    s += ico;
    return s;
}

// A class item: name, icon "clss/cls_%d", the id as value.
void cls_add(lv_t* l, int32_t c)
{
    Str icon;
    icon.set_fmt(u"clss/cls_%d", c);
    add_item_v(l, 0, icon.c_str(), cls_by_id(c).n, Str(), c, 0, Str(), nullptr);
}

// The race bonus: the chosen ability 0..5, negative when cancelled.
int32_t ask_race_bns()
{
    Str lines;
    for (int32_t i = 0; i < 6; ++i) {
        Str l;
        l.set_fmt(u"<t=#abi_%d_ind tm=no_hot><ico=ico/abi_%d>  %s <c=g>+2</c></t>\n", i, i, abi_short_name(i));
        lines += l;
    }
    if (!lines.empty()) lines = Str(lines.view().substr(0, lines.view().size() - 1));
    lv_ask_t q;
    q.text_list = true;
    q.items = lines;
    q.flags = race_bns_flags;
    q.caption = tn(u"sel_race_bns");
    q.width = race_bns_w;
    // The 40 is the line height: a popup 40 pixels wide would cut every line; its width follows the lines.
    return lv_choice_ask(q, [](const lv_ask_t& a) {
        return popup_pick_line(a.items, a.flags, box_txt_t(a.caption), 0, 0, race_bns_font, race_bns_w);
    });
}

}  // namespace lvup_pages_cpp

void lv_up_dlg_t::dsc_kind(const char16_t* kind, int32_t value, int32_t tmode)
{
    Str out;
    if (value != 0) tip_resolve_kind(out, kind, value, tmode, 1);
    set_dsc(out);
}

// ---- Dispatch ----

void lv_up_dlg_t::page_make(int32_t step, wnd_t* page)
{
    switch (step) {
    case lvs_bld: bld_page(page); break;
    case lvs_race: race_page(page); break;
    case lvs_cls: cls_page(page); break;
    case lvs_abis: abis_page(page); break;
    case lvs_skls: skls_page(page); break;
    case lvs_feats: pick_page(0, page); break;
    case lvs_spls: pick_page(1, page); break;
    case lvs_misc: misc_page(page); break;
    default: break;
    }
}

void lv_up_dlg_t::page_enter(int32_t step)
{
    switch (step) {
    case lvs_bld: bld_enter(); break;
    case lvs_race: race_enter(); break;
    case lvs_cls: cls_enter(); break;
    case lvs_abis: abis_enter(); break;
    case lvs_skls: skls_enter(); break;
    case lvs_feats: feats_enter(); break;
    case lvs_spls: spls_enter(); break;
    case lvs_misc: misc_enter(); break;
    case lvs_done: done_enter(); break;
    default: break;
    }
}

bool lv_up_dlg_t::page_apply(int32_t step)
{
    switch (step) {
    case lvs_bld: return bld_apply();
    case lvs_race: return race_apply();
    case lvs_cls: return cls_apply();
    case lvs_abis: return abis_apply();
    case lvs_feats: return feats_apply();
    case lvs_misc: return misc_apply();
    default: return true;
    }
}

bool lv_up_dlg_t::page_msg(int32_t step, const ui_msg_t& m, wnd_t* sender)
{
    switch (step) {
    case lvs_bld: return bld_msg(m, sender);
    case lvs_race: return race_msg(m, sender);
    case lvs_cls: return cls_msg(m, sender);
    case lvs_abis: return abis_msg(m, sender);
    case lvs_skls: return skls_msg(m, sender);
    case lvs_feats: return feat_pk.on_msg(m, sender);
    case lvs_spls: return spl_pk.on_msg(m, sender);
    case lvs_misc: return misc_msg(m, sender);
    default: return false;
    }
}

// ---- Build page ----

void lv_up_dlg_t::bld_page(wnd_t* p)
{
    namespace q = lvup_pages_cpp;
    bld_list = q::page_list(p, q::tn(u"creation_mode"), 32);
    // The custom build has no record of its own: its name is a text.
    const Str& cust = u_bld_of(q::bld_custom).n;
    Str cap;
    cap.set_fmt(u"<m>%s</m>", cust.empty() ? q::tn(u"bld_cust") : cust);
    add_item_v(bld_list, 0, u"clss/bld_cust", cap, Str(), q::bld_custom, 0, Str(), nullptr);
    bld_list->add_hdr(q::tn(u"s_u_blds"));
    // The builds go under their class's heading whatever their order in the list: a build of a class
    // met earlier would otherwise stand under the heading last written. Classes keep the order in which
    // they first come up; those without a heading of their own follow under one "Others" heading.
    auto grouped = [](int32_t cls) {
        return std::find(bld_grp_clss.begin(), bld_grp_clss.end(), cls) != bld_grp_clss.end();
    };
    std::vector<int32_t> clss;
    for (int32_t id : pc_blds) {
        const int32_t c = u_bld_by_id(id).cls;
        if (std::find(clss.begin(), clss.end(), c) == clss.end()) clss.push_back(c);
    }
    std::stable_partition(clss.begin(), clss.end(), grouped);
    bool others = false;
    for (int32_t cls : clss) {
        if (grouped(cls)) {
            bld_list->add_hdr(cls_by_id(cls).n)->flags |= lif_disabled;
        } else if (!others) {
            others = true;
            bld_list->add_hdr(q::tn(u"s_others"));
        }
        for (int32_t id : pc_blds) {
            const u_bld_t& b = u_bld_by_id(id);
            if (b.cls != cls) continue;
            Str icon, c;
            icon.set_fmt(u"clss/bld_%d", id);
            c.set_fmt(u"<m>%s</m>", b.n);
            add_item_v(bld_list, 0, icon.c_str(), c, Str(), id, 0, Str(), nullptr);
        }
    }
    bld_list->refresh();
}

void lv_up_dlg_t::bld_enter()
{
    ui_set_focus(bld_list);
    bld_list->select_first();
}

bool lv_up_dlg_t::bld_msg(const ui_msg_t& m, wnd_t* sender)
{
    if (!lvup_pages_cpp::hover_of(m, sender, bld_list)) return false;
    const li_t* it = lv_dsc_item(bld_list);
    const int32_t v = it ? it->value : 0;
    dsc_kind(u"bld", v, lvup_pages_cpp::tip_icon_desc);
    if (v == lvup_pages_cpp::bld_custom && dsc && dsc->text().empty()) set_dsc(tip_resolve_new(Str(u"$bld_cust_nd")));
    return true;
}

bool lv_up_dlg_t::bld_apply()
{
    namespace q = lvup_pages_cpp;
    const int32_t v = q::cur_value(bld_list);
    work.bld = v;
    if (v == q::bld_custom) {
        lvup_plan_custom(lvup_ctx());
        set_tabs();
    } else {
        u_from_bld(work, v, 0, 0);
    }
    return true;
}

// ---- Race page ----

void lv_up_dlg_t::race_page(wnd_t* p)
{
    namespace q = lvup_pages_cpp;
    race_list = q::page_list(p, q::tn(u"sel_race"), 32);
    race_list->ex_style |= lvs_dis_active;
}

void lv_up_dlg_t::race_fill()
{
    race_list->clear();
    for (int32_t r : races_pc) {
        const race_t& rec = race_by_id(r);
        Str n = race_name_text(rec);
        if (rec.major != 0) {
            Str w;
            w.set_fmt(u"<r>%s</r>", n);
            n = w;
        }
        add_item_v(race_list, 0, nullptr, n, Str(), r, 0, Str(), nullptr);
    }
    race_list_hr = hr_no_lv_adj;
    race_list->refresh();
}

void lv_up_dlg_t::race_enter()
{
    // The names show the level adjustments, which the house rule turns off.
    if (race_list_hr < 0 || race_list_hr != hr_no_lv_adj) race_fill();
    ui_set_focus(race_list);
    if (mode == lvm_new) {
        race_list->enable_all(true);
        race_list->select_first();
    } else {
        for (li_t* it : race_list->items) lvup_pages_cpp::set_flag(it, lif_disabled, it->value != work.race);
        const int32_t i = race_list->select_value(work.race);
        if (i >= 0) race_list->ensure_row_visible(i);
    }
}

bool lv_up_dlg_t::race_msg(const ui_msg_t& m, wnd_t* sender)
{
    namespace q = lvup_pages_cpp;
    if (q::frame_of(m, sender, this)) {
        if (const li_t* it = q::cur_item(race_list)) next_btn->enable(!it->disabled());
        return false;
    }
    if (!q::hover_of(m, sender, race_list)) return false;
    const li_t* it = lv_dsc_item(race_list);
    dsc_kind(u"race", it ? it->value : 0, q::tip_desc);
    return true;
}

bool lv_up_dlg_t::race_apply()
{
    namespace q = lvup_pages_cpp;
    const int32_t v = q::cur_value(race_list);
    // The bonus is asked first, so a cancel leaves the unit as it was.
    int32_t bns = -1;
    if (race_picks_bonus(v)) {
        bns = q::ask_race_bns();
        if (bns < 0 || bns > 5) return false;
    }
    work.race = v;
    if (mode != lvm_lvup) {
        u_race_pwrs(work, 0);
        u_race_hd(work);
    }
    race_adj = {};
    if (bns >= 0)
        race_adj[size_t(bns)] = 2;
    else
        race_adj = u_race_abis_list(work);
    return true;
}

// ---- Class page ----

void lv_up_dlg_t::cls_page(wnd_t* p)
{
    namespace q = lvup_pages_cpp;
    cls_list = q::page_list(p, q::tn(u"sel_cls"), 32);
    cls_list->ex_style |= lvs_dis_active;
    cls_list->add_hdr(q::cls_hdr(u"s_core_clss"));
    for (int32_t c : clss_core) q::cls_add(cls_list, c);
    cls_list->add_hdr(q::cls_hdr(u"s_adv_clss"));
    for (int32_t c : clss_adv) q::cls_add(cls_list, c);
    q::cls_add(cls_list, q::cls_racial);
    cls_list->refresh();
}

void lv_up_dlg_t::cls_enter()
{
    namespace q = lvup_pages_cpp;
    if (li_t* last = cls_list->item_at(cls_list->count() - 1)) {
        if (work.cls > q::cls_tp_first) {
            q::set_flag(last, lif_hidden, false);
            last->value = mode == lvm_lvup ? work.cls : q::cls_racial;
            Str icon;
            icon.set_fmt(u"clss/cls_%d", last->value);
            last->set_icon(icon.c_str(), nullptr);
        } else {
            q::set_flag(last, lif_hidden, true);
        }
    }
    const bool ex6 = hr_ex_cls_0 != 0 || !(uint32_t(work.flags) & q::uf_left_6);
    const bool ex8 = hr_ex_cls_0 != 0 || !(uint32_t(work.flags) & q::uf_left_8);
    for (li_t* it : cls_list->items) {
        const int32_t v = it->value;
        if (v == 0 || (it->flags & lif_hdr)) continue;
        const int32_t lv = class_level(work, v);
        const cls_t& c = cls_by_id(v);
        if (lv <= 0) {
            it->txt.set_text(c.n, {0, 0}, cls_list->font, nullptr, 0);
        } else {
            Str cap;
            cap.set_fmt(u"%s <c=ta>(<c=ty>%d</c>)</c>", c.n, u_is_single_cls(work) ? lv - 1 : lv);
            it->txt.set_text(cap, {0, 0}, cls_list->font, nullptr, 0);
        }
        bool en = true;
        if (work.aln != 0 && hr_cls_aln_0 == 0) en = cls_aln_ok(work, v);
        if (v == q::cls_ex6) {
            en = en && ex6;
        } else if (v == q::cls_ex8) {
            en = en && ex8;
        } else if (c.adv > 0) {
            if (mode != lvm_lvup)
                en = false;
            else if (lv == 0)
                en = en && given && check_prerequisites(*given, v);
            else if (lv >= c.adv)
                en = en && c.adv > q::adv_epic && work.lv > q::lv_epic;
        }
        q::set_flag(it, lif_disabled, !en);
    }
    cls_list->refresh();
    ui_set_focus(cls_list);
    const int32_t last_cls = u_last_cls(work);
    if (last_cls == 0 || cls_list->select_value(last_cls) < 0) cls_list->select_first();
}

bool lv_up_dlg_t::cls_msg(const ui_msg_t& m, wnd_t* sender)
{
    namespace q = lvup_pages_cpp;
    if (q::frame_of(m, sender, this)) {
        if (const li_t* it = q::cur_item(cls_list)) next_btn->enable(!it->disabled());
        return false;
    }
    if (!q::hover_of(m, sender, cls_list)) return false;
    const li_t* it = lv_dsc_item(cls_list);
    dsc_kind(u"cls", it ? it->value : 0, q::tip_icon_desc);
    return true;
}

bool lv_up_dlg_t::cls_apply()
{
    namespace q = lvup_pages_cpp;
    lvup_ctx_t& c = lvup_ctx();
    const int32_t v = q::cur_value(cls_list);
    c.cls = v;
    if (v == q::cls_racial) {
        c.cls = work.cls;
        c.cls_lv = class_level(work, c.cls);
        if (mode == lvm_lvup) u_rec_cls_lv(work, c.cls, 1);
    } else {
        c.cls_lv = u_add_cls_lv(work, v);
        if (c.cls_lv == 1) cls_start_pwrs(work, v);
        u_rec_cls_lv(work, v, 1);
    }
    lvup_cls_level(work, c.cls, c.cls_lv, c);
    if (work.aln != 0 && !cls_aln_ok(work, c.cls)) u_add_hr(work, q::hr_note_aln);
    if (c.cls_lv == 1 && u_zbm_rule(work, c.cls)) u_add_hr(work, q::hr_note_zbm);
    set_tabs();
    return true;
}

// ---- Skills page ----

void lv_up_dlg_t::skls_page(wnd_t* p)
{
    namespace q = lvup_pages_cpp;
    skl_list = q::page_list(p, q::tn(u"s_skls"), 32);
    skl_list->add_pm_btns();
}

void lv_up_dlg_t::skls_enter()
{
    const lvup_ctx_t& c = lvup_ctx();
    if (mode == lvm_lvup)
        u_add_skl_pts(work, c.cls);
    else
        u_init_skl_pts(work);
    lvup_skl_clear();
    lvup_skl_list_fill(skl_list, work, c.cls);
    ui_set_focus(skl_list);
    skl_list->select_first();
}

bool lv_up_dlg_t::skls_msg(const ui_msg_t& m, wnd_t* sender)
{
    namespace q = lvup_pages_cpp;
    if (q::hover_of(m, sender, skl_list)) {
        const li_t* it = lv_dsc_item(skl_list);
        dsc_kind(u"skl_h", it ? it->value : 0, q::tip_icon_desc);
        return true;
    }
    lvup_skl_btn(m, sender, skl_list, work, lvup_ctx().cls);
    if (q::frame_of(m, sender, this) && skl_list && skl_list->title) {
        Str t = u"<b>";
        t += mk_skl_pts(work);
        t += u"</b> ";
        if (skl_list->title->right_text != t) skl_list->title->right_text = t;
    }
    return false;
}

// ---- Feat and spell pages ----

void lv_up_dlg_t::pick_page(int32_t kind, wnd_t* p)
{
    if (kind == 0) feat_pk.make(pk_feats, p, 0);
    else spl_pk.make(pk_spls, p, 0);
}

void lv_up_dlg_t::feats_enter()
{
    const lvup_ctx_t& c = lvup_ctx();
    feat_pk.setup(dsc, next_btn, &work, c.cls, c.cls_lv, c.feats, lvup_pages_cpp::feat_kinds, given);
    feat_pk.enter();
}

bool lv_up_dlg_t::feats_apply()
{
    namespace q = lvup_pages_cpp;
    const int32_t had_more_pwrs = given ? given->pwrs.count(q::pwr_more_pwrs) : 0;
    const int32_t had_one_pwr = given ? given->pwrs.count(q::pwr_one_pwr) : 0;
    if (work.pwrs.count(q::pwr_more_pwrs) > had_more_pwrs)
        for (int32_t id : lvup_broad_study_picks(work))
            work.pwrs.add(id, true);
    if (work.pwrs.count(q::pwr_one_pwr) > had_one_pwr)
        if (const int32_t id = lvup_quick_gift_pick(work); id != 0)
            work.pwrs.opts_add(q::pwr_one_pwr, id);
    return true;
}

void lv_up_dlg_t::spls_enter()
{
    const lvup_ctx_t& c = lvup_ctx();
    spl_pk.setup(dsc, next_btn, &work, c.spl_cls != 0 ? c.spl_cls : c.cls, c.spl_cls_lv != 0 ? c.spl_cls_lv : c.cls_lv,
                 c.spls, 0, nullptr);
    spl_pk.enter();
}

// ---- Looks page ----

void lv_up_dlg_t::misc_page(wnd_t* p)
{
    namespace q = lvup_pages_cpp;
    // The name and looks control at the top, as wide as the alignment list under it.
    auto c = std::make_unique<u_ctrl_t>();
    const rect_t r{0, 0, q::aln_list_w, u_ctrl_h};
    ui_setup_wnd(c.get(), ws_dock_top, p, &r, 0, 0, nullptr);
    looks = ui_create_reg(std::move(c));
    Str t = q::tn(u"s_u_aln");
    t += u" <ico=ico/_s_hlp t=$s_u_aln_nb tk=u_alns>";
    aln_list = ui_new_lv(p, &t, ws_dock_left | ws_fill_h, q::aln_list_w, lvs_vlist);
    set_icon_preset(aln_list, 32);
    for (int32_t a = 1; a <= 9; ++a) {
        Str icon;
        icon.set_fmt(u"ico/ua_%d", a);
        add_item_v(aln_list, 0, icon.c_str(), u_aln_by_id(a).n, Str(), a, 0, Str(), nullptr);
    }
    aln_list->refresh();
}

void lv_up_dlg_t::misc_enter()
{
    namespace q = lvup_pages_cpp;
    u_rand_looks(work);
    looks->set_unit(work);
    ui_set_focus(looks->name_edt);
    set_dsc(Str());
    const bool custom = work.bld == q::bld_custom;
    aln_list->set_visible(custom);
    const std::vector<int32_t> ok = u_alns_allowed(work);
    for (li_t* it : aln_list->items)
        q::set_flag(it, lif_disabled, std::find(ok.begin(), ok.end(), it->value) == ok.end());
    aln_list->refresh();
    if (aln_list->select_first() < 0) aln_list->select(-1);
}

bool lv_up_dlg_t::misc_msg(const ui_msg_t& m, wnd_t* sender)
{
    namespace q = lvup_pages_cpp;
    if (q::frame_of(m, sender, this)) {
        const li_t* it = q::cur_item(aln_list);
        next_btn->enable(!looks->name_edt->text().empty() && it && !it->disabled());
        return false;
    }
    if (work.bld != q::bld_custom || !q::hover_of(m, sender, aln_list)) return false;
    const li_t* it = lv_dsc_item(aln_list);
    dsc_kind(u"ua", it ? it->value : 0, q::tip_icon_desc);
    return true;
}

bool lv_up_dlg_t::misc_apply()
{
    namespace q = lvup_pages_cpp;
    looks->get_looks(work.name, work.face, work.img);
    // The name list row of the sprite: its random names fit the looks chosen.
    work.gender = looks->row;
    if (work.bld == q::bld_custom) {
        work.aln = q::cur_value(aln_list);
        if (hr_cls_aln_0 != 0 && !cls_aln_ok(work, u_last_cls(work))) u_add_hr(work, q::hr_note_aln);
    }
    return true;
}

lvup_pick_hooks_t& lvup_pick_hooks()
{
    static lvup_pick_hooks_t h;
    return h;
}

std::vector<int32_t> lvup_broad_study_picks(unit_t& u)
{
    const auto& seam = lvup_pick_hooks().pick_broad_study;
    return seam ? seam(u) : u_broad_study_choose(u);
}

int32_t lvup_quick_gift_pick(unit_t& u)
{
    const auto& seam = lvup_pick_hooks().pick_quick_gift;
    return seam ? seam(u) : u_quick_gift_choose(u);
}
