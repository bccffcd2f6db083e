// Founding a business, the windows: the choices of type, business skill and manager, the
// found-a-business dialog with its live preview, and the town's found command that runs them and
// then the founding rule (bus_found.cpp).
#include "business/bus_found_dlg.h"

#include <algorithm>
#include <memory>

#include "app/ani.h"
#include "app/mk_fmt.h"
#include "app/run_loop.h"
#include "app/scene.h"
#include "base/debug_out.h"
#include "base/str_fmt.h"
#include "base/text_rec.h"
#include "business/bus_found.h"
#include "business/bus_ui.h"
#include "gui/btn.h"
#include "gui/ctl_fact.h"
#include "gui/edt.h"
#include "gui/sel_box.h"
#include "rules/skl.h"
#include "sheets/pcs_sel_dlg.h"
#include "units/party/u_pty.h"
#include "units/progress/u_skls.h"
#include "units/record/u_unit.h"
#include "world/sites.h"
#include "world/wsite.h"

namespace bus_found_dlg_cpp {

// Colour of the name's label.
constexpr uint32_t col_gold = 0xFFEECC88;
// Font of the refusals.
constexpr int32_t notice_font = 19;
// Heading row of a choice list.
constexpr int32_t choice_hdr = 0x40000002;
// The list choice of the types: caption row look.
constexpr int32_t tp_list_flags = 0x20000;
constexpr int32_t list_font = 17;
constexpr int32_t list_row_h = 40;
constexpr int32_t tp_desc_w = 512;

mk_bus_dlg_t* dlg = nullptr;  // the found-a-business dialog once made

const Str& tx(const char16_t* key) { return get_text(key).n; }

void refuse(const char16_t* key) { ui_notify(tx(key), bus_col_red, notice_font, 3); }

bool holds(const std::vector<int32_t>& v, int32_t x) { return std::find(v.begin(), v.end(), x) != v.end(); }

// A party member already manages a business.
bool manages(const unit_t& u)
{
    return u.id != 0 && std::any_of(buss.begin(), buss.end(), [&](const auto& b) { return b->uid == u.id; });
}

// The type choice: the offered types, locked ones disabled; 0 when none was chosen.
int32_t pick_type(const std::vector<int32_t>& offer, const wsite_t* s)
{
    std::vector<Str> rows{tx(u"s_sel_tp")};
    std::vector<int32_t> vals{choice_hdr};
    sel_hooks_clear();
    sel_excluded_ptrs.push_back(choice_hdr);
    for (int32_t t : offer) {
        rows.push_back(bus_tp_label32(t));
        vals.push_back(t);
        if (bus_found_locked(t, s))
            sel_excluded_ptrs.push_back(t);
    }
    const std::vector<intptr_t> off = sel_excluded_ptrs;
    sel_tip_fn = [](Str& out, int32_t, int32_t v) {
        if (v <= 0 || v == choice_hdr)
            return false;
        out = bus_tp_desc(v);
        return !out.empty();
    };
    sel_tip_w = tp_desc_w;
    const int32_t got = show_choice_list_vec(rows, vals, tp_list_flags, box_txt_t(tx(u"s_buss")),
                                             -static_cast<int32_t>(rows.size()), 0, list_font, list_row_h);
    sel_hooks_clear();
    // A locked row never founds, however the list was answered.
    if (got <= 0 || !holds(offer, got) || std::find(off.begin(), off.end(), intptr_t{got}) != off.end())
        return 0;
    return got;
}

// The business skill of a group: one of its free members; 0 when none was chosen.
int32_t pick_grp_skill(int32_t grp)
{
    const std::vector<int32_t> skls = bus_grp_skls_free(grp);
    if (skls.empty())
        return 0;
    std::vector<Str> rows;
    for (int32_t s : skls)
        rows.push_back(mk_skl_link(s, 0, 16));
    const int32_t got = z_lv_sel_box(rows, skls, 0, box_txt_t(tx(u"s_skl_1_sel")), -static_cast<int32_t>(rows.size()),
                                     0, list_font, list_row_h);
    return holds(skls, got) ? got : 0;
}

}  // namespace bus_found_dlg_cpp

bool bus_pick_manager(bus_t& b)
{
    using namespace bus_found_dlg_cpp;
    std::vector<unit_t*> cands;
    for (unit_t* u : plyr_pty().alive())
        if (!manages(*u))
            cands.push_back(u);
    // Someone must stay with the party.
    if (cands.size() < 2) {
        refuse(u"s_lack_pc");
        return false;
    }
    std::vector<Str> rows;
    for (unit_t* u : cands)
        rows.push_back(str_fmt(u"%s<x=350>%s", u_name_text(*u), bus_mgr_cand_text(*u, b)));
    const Str title = tx(u"s_bus_u_sel");
    unit_t* got = sel_pc_dlg_run(cands, rows, &title);
    if (!got || std::find(cands.begin(), cands.end(), got) == cands.end())
        return false;
    b.uid = got->id;
    return true;
}

Str bus_mk_desc_text(const bus_t& b)
{
    return str_fmt(u"%s\n\n<c=ty b m hr>%s</c>", bus_info_text(b, true), bus_found_dlg_cpp::tx(u"s_scene_cfg"));
}

// ---- The found-a-business dialog ----

mk_bus_dlg_t::~mk_bus_dlg_t()
{
    if (bus_found_dlg_cpp::dlg == this)
        bus_found_dlg_cpp::dlg = nullptr;
}

void mk_bus_dlg_t::create()
{
    using namespace bus_found_dlg_cpp;
    dlg2_t::create();
    dlg_help_key = Str(u"s_buss");
    client->pad = {32, 32, 32, 32};
    if (title_row)
        title_row->spacing = 8;
    dsc = ui_new_pad_panel(client, ws_hcentre | ws_dock_top | ws_auto_h, 896, 32, 8, 0, 0);
    dsc->text_pad = {8, 8, 8, 8};
    name = ui_new_edt_row(client, txt_colon(tx(u"s_bus_name").c_str()), &col_gold, 9, 32, 512, 0,
                          ws_fill_w | ws_dock_top);
    name->set_max_len(bus_name_max);
    const auto box = [&](const char16_t* key, const char16_t* tip) {
        return ui_new_chk(client, tx(key), Str(tip), ws_hcentre | ws_dock_top, 896, 32, 9, bus_col_normal);
    };
    top = box(u"s_top_cfg", u"$s_top_cfg_nd");
    con = box(u"s_stg_con", u"$s_bus_stg_nd");
    part = box(u"s_part_time", u"$s_full_part_nd");
    mob = box(u"s_bus_mob", u"$s_bus_mob_nd");
}

void mk_bus_dlg_t::bind(bus_t& b)
{
    rec = &b;
    name->set_text(str_fmt(u"%s 1", bus_type(b).n), true);
    for (chk_t* c : {top, con, part, mob})
        c->set_checked(false);
    const unit_t* mgr = bus_manager(b);
    con->enable(mgr && u_skl_rks(*mgr, bus_skl(b)) > 0);
    mob->show((bus_type(b).flags & bus_tp_f_mob) != 0);
    update();
}

void mk_bus_dlg_t::update()
{
    dlg2_t::update();
    if (!rec)
        return;
    const struct {
        const chk_t* box;
        int32_t flag;
    } boxes[] = {{top, bus_f_top}, {con, bus_f_con}, {part, bus_f_part}, {mob, bus_f_mob}};
    for (const auto& x : boxes) {
        // A box that does not apply to this business sets nothing.
        const bool on = x.box->ticked && x.box->enabled_chain() && !x.box->has_style(ws_hidden);
        rec->flags = on ? (rec->flags | x.flag) : (rec->flags & ~x.flag);
    }
    // Laid out again only when the preview changed.
    const Str t = bus_mk_desc_text(*rec);
    if (dsc->text() != t)
        dsc->set_text(t, true);
    if (ok_btn) {
        const bool can = plyr_pty().gold >= static_cast<double>(bus_found_cost(*rec));
        if (ok_btn->enabled_chain() != can)
            ok_btn->enable(can);
        const Str tip(can ? u"$ok" : u"$s_lack_gp_");
        if (ok_btn->tip_text != tip)
            ok_btn->set_tip_text(tip);
    }
}

bool mk_bus_dlg_t::on_msg(const ui_msg_t& m, wnd_t* sender)
{
    if (sender == this && m.code == UI_MODAL_START && name) {
        ui_set_focus(name);
        name->select_all();
    }
    return dlg2_t::on_msg(m, sender);
}

mk_bus_dlg_t* open_mk_bus_dlg(const Str& caption, int32_t dlg_flags, int32_t w, int32_t h, uint32_t wnd_style)
{
    auto d = std::make_unique<mk_bus_dlg_t>();
    rect_t r{0, 0, w, h};
    ui_setup_wnd(d.get(), wnd_style, &ui_desktop_wnd(), &r, 0, 0, nullptr);
    d->flags = dlg_flags;
    d->title_text = caption;
    mk_bus_dlg_t* out = ui_create_reg(std::move(d));
    out->set_title(caption);
    return out;
}

mk_bus_dlg_t* mk_bus_dlg() { return bus_found_dlg_cpp::dlg; }

bool run_mk_bus_dlg(bus_t& b)
{
    using namespace bus_found_dlg_cpp;
    if (!dlg)
        dlg = open_mk_bus_dlg(tx(u"s_bus_mk"), df_ok_cancel, 960, 800, ws_hidden | ws_hcentre | ws_vcentre);
    dlg->bind(b);
    const int r = dlg->run_modal(0, 0);
    // The dialog may have gone with the windows while it ran.
    if (!dlg)
        return false;
    dlg->update();
    dlg->rec = nullptr;
    // OK needs the gold, however the run was ended.
    if (r != modal_ok || plyr_pty().gold < static_cast<double>(bus_found_cost(b)))
        return false;
    b.n = bus_text_kept(dlg->name->text(), bus_name_max);
    return true;
}

// ---- The town's found command ----

void found_business()
{
    using namespace bus_found_dlg_cpp;
    // Refused before anything is asked.
    if (!bus_found_id_left())
        return;
    wsite_t* s = cur_site();
    auto b = std::make_unique<bus_t>();
    b->loc = s ? s->id : bus_loc_none;
    const std::vector<int32_t> offer = bus_found_offer(s);
    // Data without foundable types: no empty list to choose from.
    if (offer.empty()) {
        debug_print(u"found_business: no business type to offer (\"_pc_bus_tps\" and \"_bus_tps_db\")");
        return;
    }
    b->t = pick_type(offer, s);
    if (b->t == 0)
        return;
    const int32_t first = bus_tp_first_skl(bus_type(*b));
    if (skl_is_grp(first)) {
        b->skl = pick_grp_skill(first);
        if (b->skl == 0)
            return;
    }
    if (!bus_pick_manager(*b) || !run_mk_bus_dlg(*b) || !bus_found_commit(std::move(b)))
        return;
    scene_refresh_hover();
    buss_dlg_run();
}
