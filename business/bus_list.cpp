// The businesses as a list: the rows of the businesses dialog, the site tooltip's lines, the
// dialog itself with its options popup, and taking the products of one business or of all.
#include "business/bus_list.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "app/run_loop.h"
#include "app/screen.h"
#include "app/tex.h"
#include "base/live_objs.h"
#include "base/str_fmt.h"
#include "base/text_rec.h"
#include "business/bus.h"
#include "business/bus_opts.h"
#include "business/bus_orders.h"
#include "business/bus_settlement.h"
#include "business/bus_ui.h"
#include "gui/kept_dlg.h"
#include "gui/menu.h"
#include "gui/wnd_seams.h"
#include "items/itm2.h"
#include "units/make/u_names.h"
#include "units/progress/u_xp.h"
#include "units/record/u_unit.h"
#include "units/ui/u_itms_dlg.h"
#include "world/sites.h"
#include "world/wsite.h"

namespace bus_list_cpp {

buss_dlg_t* the_buss_dlg = nullptr;

// Window id of the businesses dialog.
constexpr int32_t buss_dlg_id = 1025;
// Grey of a business that is stopped or has no manager.
constexpr uint32_t bus_row_grey = 0xFF808080;
// Most businesses a site tooltip lists before "...".
constexpr int32_t site_bus_lines_max = 10;
// Item flags of the products dialogs: one business (single items may be taken and the rest
// left), every business (look first), then straight into the party.
constexpr int32_t prds_one_flags = 29;
constexpr int32_t prds_all_flags = 13;
constexpr int32_t prds_now_flags = 12;

Str bl_tn(const char16_t* key) { return text_name(key); }

// A text made safe inside a quoted tooltip attribute.
Str bl_unquote(Str s)
{
    s.remove_chars(u"\"");
    return s;
}

// Row registration: the business and its two item lists are named by the row's link ids while
// the row lives.
struct bus_row_live_t : li_attach_t {
    explicit bus_row_live_t(const bus_t& b) : bus(&b), prds(&b.prds), cfts(&b.cfts)
    {
        live_add(bus, live_bus);
        live_add(prds, live_ints);
        live_add(cfts, live_ints);
    }
    ~bus_row_live_t() override
    {
        live_remove(bus);
        live_remove(prds);
        live_remove(cfts);
    }
    bus_row_live_t(const bus_row_live_t&) = delete;
    bus_row_live_t& operator=(const bus_row_live_t&) = delete;
    const void* bus;
    const void* prds;
    const void* cfts;
};

// Icon with a tooltip id: "<ico=ico/NAME t=TIP>".
Str bl_ico(const char16_t* name, const char16_t* tip) { return str_fmt(u"<ico=ico/%s t=%s>", Str(name), Str(tip)); }

// The 32-px icon of the first item of a list, with the list's heading and lines as tooltip.
Str bl_first_item_icon(const std::vector<itm2_t>& items, const char16_t* head, const char16_t* kind, const void* v)
{
    if (items.empty())
        return Str();
    return str_fmt(u" <ico32=%s t=\"^<f=b+ c=y hr=b>^$%s</f>\n^&%s:%p\">", items.front().icon_path(32), Str(head),
                   Str(kind), v);
}

// The manager's face, or the blank face of a business without one.
Str bl_face(const bus_t& b)
{
    if (const unit_t* u = bus_manager(b))
        return mk_u_face(*u, 32, 0, bl_tn(u"s_bus_u"), (b.flags & bus_f_part) ? Str(u"bdr_c=#f00") : Str());
    return str_fmt(u"<ico32=ico/u_face_free bdr=ico/u_face_bdr_32 bdr_c=#888 t=\"%s\">",
                   bl_unquote(bl_tn(u"s_bus_u_no")));
}

// The row of one business in the businesses dialog.
Str bl_row_text(bus_t& b)
{
    const bool grey = (b.flags & bus_f_stp) || b.uid == 0;
    const Str name = u_name_esc(b.n);
    Str s = grey ? str_fmt(u"<c=#%08x>%s</c>", bus_row_grey, name) : name;
    if (!b.evts.empty())
        s.append_fmt(u" <ico32=ico/_s_warn t=#%s_%d>", Str(u"bus_evts"), b.id);
    if (b.flags & bus_f_mrk)
        s.append_fmt(u" %s", bl_ico(u"_s_mrk", u"$s_mrkd"));
    if (bus_can_upgrade(b))
        s.append(bl_ico(u"_s_0_up", u"$s_can_upg"));
    if (bus_can_resize(b))
        s.append(bl_ico(u"bus_sz", u"$s_can_sz"));
    const unit_t* mgr = bus_manager(b);
    if (!(b.flags & bus_f_part) && mgr && can_lv_up(*mgr))
        s.append(bl_ico(u"lvup", u"$s_bus_u_cup"));
    switch (bus_spc_state(b)) {
    case 5: s.append(bl_ico(u"_s_add", u"$s_spc_add")); break;
    case 4: s.append(bl_ico(u"pc_vac", u"$s_spc_vac")); break;
    case 3: s.append(bl_ico(u"rk", u"$s_spc_rpl")); break;
    default: break;
    }
    s.append(bl_first_item_icon(prds_items(b.prds), u"s_prds", u"itm2s", &b.prds));
    s.append(bl_first_item_icon(cfts_items(b.cfts), u"s_cft", u"itm3s", &b.cfts));
    // The estimate draws nothing and changes nothing.
    bus_prf_t p;
    bus_settle(b, p, 0);
    const int64_t gold = p.mnt != 0 ? p.mnt : p.prf;
    const char16_t* kind = bus_operates(b) ? u"bus_prf" : u"bus_non_op";
    s.append_fmt(u"<r><t=&%s:%p>%s</t> <ico32=ico/%s t=\"%s\"> %s</r>", Str(kind), static_cast<const void*>(&b),
                 gold_sign_text(gold), Str(bus_status_key(b)), bl_unquote(bus_status_text(b)), bl_face(b));
    return s;
}

// The business of a row: looked up by its id, so a row outliving its business finds none.
bus_t* bl_row_bus(const li_t* it) { return it ? bus_find(it->value) : nullptr; }

bool bl_any_prds()
{
    return std::any_of(buss.begin(), buss.end(), [](const auto& b) { return !prds_items(b->prds).empty(); });
}

// Product pairs of the items left in a dialog.
std::vector<int32_t> bl_pairs_of(const std::vector<itm2_t>& items)
{
    std::vector<int32_t> v;
    for (const itm2_t& it : items)
        if (it.id != 0 && it.count() > 0) {
            v.push_back(it.id);
            v.push_back(it.count());
        }
    return v;
}

// Popup items: bits of bus_cfg in table order, with separators and headings (key null).
struct bl_opt_t {
    int32_t value;
    const char16_t* key;
    bool sep;
};

}  // namespace bus_list_cpp

// ---- Rows ----

void fill_bus_list(lv_t* list)
{
    using namespace bus_list_cpp;
    if (!list)
        return;
    list->save_sel_clear();
    for (const auto& bp : buss) {
        bus_t& b = *bp;
        li_t* it = list->add_item(bl_row_text(b), Str(), texture_or_placeholder(str_fmt(u"ico/bus_%d", b.t)), 0, b.id,
                                  &b, nullptr);
        if (!it)
            continue;
        it->attach.push_back(std::make_unique<bus_row_live_t>(b));
        if ((b.flags & bus_f_stp) || b.uid == 0)
            it->icon_arg = bus_row_grey;
    }
    list->end_refill();
}

Str site_bus_lines(int32_t site)
{
    using namespace bus_list_cpp;
    Str out;
    int32_t n = 0;
    for (const auto& bp : buss) {
        const bus_t& b = *bp;
        if (b.loc != site)
            continue;
        if (n == site_bus_lines_max) {
            out.append(u"\n...");
            break;
        }
        Str label = bus_label(b, 16);
        if (b.flags & bus_f_mrk)
            label.append_fmt(u" %s", bl_ico(u"_s_mrk", u"$s_mrkd"));
        if (n > 0)
            out.append(u"\n");
        out.append_fmt(u"<t=\"%s\">%s</t>", str_fmt(u"#bus_%d", b.id), label);
        ++n;
    }
    return out;
}

// ---- The dialog ----

buss_dlg_t::~buss_dlg_t() = default;

void buss_dlg_t::create()
{
    using namespace bus_list_cpp;
    lv_dsc_dlg_t::create();
    dlg_help_key = Str(u"s_buss");
    if (title_row)
        title_row->spacing = 8;
    mng_btn = add_btn(u"ico/_s_menu", bl_tn(u"s_bus_mng"), ws_dock_left);
    tk_all_btn = add_btn(u"ico/bus_prdx", bl_tn(u"s_tk_prdsx"), ws_dock_left);
    date_lbl = add_row_lbl(Str(), Str(), ws_dock_right, 400, nullptr);
    date_lbl->text_flags = 516;
    dsc_fn = [](li_t* it) {
        bus_t* b = bl_row_bus(it);
        return b ? bus_info_text(*b, false) : Str();
    };
}

void buss_dlg_t::update()
{
    lv_dsc_dlg_t::update();
    if (mng_btn)
        mng_btn->enable(!buss.empty());
    if (tk_all_btn)
        tk_all_btn->enable(bus_list_cpp::bl_any_prds());
}

void buss_dlg_t::on_show()
{
    lv_dsc_dlg_t::on_show();
    if (!date_lbl)
        return;
    const Str f(u"<c=ty>%s%s</c><b>%s</b>");
    Str t = str_fmt(f.c_str(), text_name(u"s_dlv_date"), Str(u": "), bus_next_delivery());
    t.append(u"\n");
    t.append(str_fmt(f.c_str(), text_name(u"s_acc_date"), Str(u": "), bus_next_settlement()));
    date_lbl->set_text(t, true);
}

void buss_dlg_t::refill()
{
    fill_bus_list(list);
    if (dsc)
        dsc->set_text(item_dsc(lv_dsc_item(list)), true);
}

bool buss_dlg_t::on_msg(const ui_msg_t& m, wnd_t* sender)
{
    using namespace bus_list_cpp;
    if (m.code == UI_COMMAND && sender && sender == mng_btn) {
        if (bus_t* b = bl_row_bus(lv_marked_item(list))) {
            bus_action_menu(mng_btn->rect(), 1, *b, list);
            refill();
        }
    } else if (m.code == UI_COMMAND && sender && sender == tk_all_btn) {
        buss_take_all_prds();
        refill();
    } else if (m.code == UI_RCLICK && list && sender == list) {
        const int32_t i = list->hit_test(static_cast<int32_t>(m.a1), static_cast<int32_t>(m.a2), nullptr);
        if (list->is_valid(i)) {
            list->select(i);
            update();
            if (bus_t* b = bl_row_bus(list->item_at(i))) {
                bus_action_menu(list->rect(), 13, *b, list);
                refill();
            }
        }
    } else if (m.code == UI_TIP_ITEM && list && sender == list) {
        const bus_t* b = bus_find(static_cast<int32_t>(m.a3));
        tip_record().own_text = b ? bus_info_text(*b, false) : Str();
    }
    return lv_dsc_dlg_t::on_msg(m, sender);
}

void buss_dlg_t::on_cfg() { business_options_menu(*this); }

buss_dlg_t* buss_dlg() { return bus_list_cpp::the_buss_dlg; }

buss_dlg_t* open_buss_dlg(const Str& caption, uint32_t style, int32_t w, int32_t h, int32_t flags)
{
    using namespace bus_list_cpp;
    auto d = std::make_unique<kept_dlg_t<buss_dlg_t>>(&the_buss_dlg);
    rect_t r{0, 0, w, h};
    ui_setup_wnd(d.get(), style, &ui_desktop_wnd(), &r, buss_dlg_id, 0, nullptr);
    d->title_text = caption;
    d->flags = flags;
    the_buss_dlg = ui_create_reg(std::move(d));
    // Kept between openings: shown only while it runs.
    the_buss_dlg->set_visible(false);
    return the_buss_dlg;
}

void buss_dlg_run()
{
    using namespace bus_list_cpp;
    buss_dlg_t* d = the_buss_dlg;
    if (!d)
        d = open_buss_dlg(bl_tn(u"s_buss"), 0x300000, 1280, 800, df_close | df_cfg);
    if (d->dsc)
        d->dsc->set_size(512, d->dsc->h);
    fill_bus_list(d->list);
    d->run_modal(0, 0);
    // The rows name the businesses by address: none stays registered while the dialog is away.
    if (the_buss_dlg && the_buss_dlg->list)
        the_buss_dlg->list->clear_quiet();
}

void business_options_menu(buss_dlg_t& d)
{
    using namespace bus_list_cpp;
    // The popup in the order of the options table: panels, confirmations and the map, the town
    // strip, icon sizes, marks, the log options and their inversion.
    static constexpr bl_opt_t panels[] = {{0x2, u"s_base_info", false}, {0x4, u"s_bus_u_skl", false},
                                          {0x8, u"s_inc_exp", false},   {0x10, u"s_mon_prf", false},
                                          {0x20, u"s_prf_mod", false},  {0x2000, u"s_evts", false},
                                          {0x40, u"s_dsc", false},      {0, nullptr, true},
                                          {0x80, u"s_op_cfm", false},   {0x100, u"s_evt_mk_cfm", false},
                                          {0x200, u"s_evt_ct_cfm", false}, {0x8000, u"s_map_show", false}};
    static constexpr bl_opt_t strip[] = {{0x400, u"s_lcl", false}, {0x800, u"s_mrkd", false}, {0x1000, u"s_all", false}};
    static constexpr bl_opt_t icos[] = {{0x100000, u"s_icos_b", false}, {0x200000, u"s_icos_m", false},
                                        {0x400000, u"s_icos_s", false}};
    static constexpr bl_opt_t logs[] = {{0x2000000, u"s_stlmnt", false}, {0x4000000, u"s_prds", false},
                                        {0x8000000, u"s_upgs", false},   {0x10000000, u"s_spcs", false},
                                        {0x4000, u"s_evts", false},      {0x20000000, u"s_others", false}};
    menu_t* m = ui_menu_begin(0, 320, 0);
    const auto check = [m](int32_t v, const char16_t* key, bool on, bool enabled) {
        li_t* it = m->add_ico_item(v, nullptr, bl_tn(key), Str(), nullptr);
        if (!it)
            return;
        it->set_check(true);
        if (!on)
            it->flags &= ~lif_checked;
        if (!enabled)
            it->flags |= lif_disabled;
    };
    const auto bits = [&](const bl_opt_t* b, const bl_opt_t* e, bool enabled) {
        for (; b != e; ++b) {
            if (b->sep)
                m->add_sep(nullptr);
            else
                check(b->value, b->key, (bus_cfg & b->value) != 0, enabled || b->value == 0x1000);
        }
    };
    bits(std::begin(panels), std::end(panels), true);
    m->add_title(bl_tn(u"s_town_show"), nullptr);
    bits(std::begin(strip), std::end(strip), (bus_cfg & 0x1000) == 0);
    m->add_sep(nullptr);
    // One size of three: 64 when its bit is set, else 48 when its bit is, else 32.
    const int32_t size_bit = (bus_cfg & 0x100000) ? 0x100000 : (bus_cfg & 0x200000) ? 0x200000 : 0x400000;
    for (const bl_opt_t& o : icos)
        check(o.value, o.key, o.value == size_bit, true);
    m->add_sep(nullptr);
    m->add_ico_item(bus_opt_clr_mrks, nullptr, bl_tn(u"s_clr_mrks"), Str(), nullptr);
    m->add_title(str_fmt(u"%s/%s", bl_tn(u"s_rmds"), bl_tn(u"s_logs")), nullptr);
    bits(std::begin(logs), std::end(logs), true);
    m->add_sep(nullptr);
    m->add_ico_item(bus_opt_ivt, nullptr, bl_tn(u"s_ivt"), Str(), nullptr);

    // The options button stands at the dialog's right end: the popup hangs from the button's
    // right edge and opens to the left, rather than starting at the button and being pushed
    // against the screen's edge. Below the button, or above it in the screen's lower half.
    const rect_t at = d.cfg_btn ? d.cfg_btn->rect() : rect_t{};
    const bool up = int64_t(at.y) + at.h - 1 >= ui_screen_size().h / 2;
    const int32_t v = static_cast<int32_t>(
        d.cfg_btn ? m->run_at(at.x + at.w, up ? at.y - 2 : at.y + at.h + 2, mf_value | mf_right | (up ? mf_bottom : 0u))
                  : m->popup(nullptr, -1, mf_value));
    if (v == 0)
        return;
    if (v == bus_opt_clr_mrks) {
        for (const auto& b : buss)
            b->flags &= ~bus_f_mrk;
    } else if (v == bus_opt_ivt) {
        bits_invert(bus_cfg, bus_cfg_logs);
    } else if (v & bus_cfg_icos) {
        bus_cfg = (bus_cfg & ~bus_cfg_icos) | v;
    } else {
        bits_toggle(bus_cfg, v);
    }
    // The rows and the description follow the options; the selected row stays.
    const int32_t keep = d.list ? d.list->sel : -1;
    fill_bus_list(d.list);
    if (d.list)
        d.list->select(d.list->is_valid(keep) ? keep : 0);
    if (d.dsc)
        d.dsc->set_text(d.item_dsc(lv_dsc_item(d.list)), true);
    bus_list_dirty = true;
}

// ---- Products ----

bool bus_take_prds(bus_t& b)
{
    using namespace bus_list_cpp;
    std::vector<itm2_t> items = prds_items(b.prds);
    if (itms_got_dlg(items, prds_one_flags, bl_tn(u"s_tk_prds"), Str()) == 0)
        return false;
    b.prds = bl_pairs_of(items);
    return true;
}

bool buss_take_all_prds()
{
    using namespace bus_list_cpp;
    std::vector<itm2_t> items;
    for (const auto& b : buss) {
        std::vector<itm2_t> v = prds_items(b->prds);
        items.insert(items.end(), std::make_move_iterator(v.begin()), std::make_move_iterator(v.end()));
    }
    if (itms_got_dlg(items, prds_all_flags, bl_tn(u"s_tk_prdsx"), Str()) == 0)
        return false;
    // Whatever the dialog did not hand over goes now: the stocks are emptied below.
    itms_got_dlg(items, prds_now_flags, Str(), Str());
    for (const auto& b : buss)
        b->prds.clear();
    return true;
}

void bus_list_bind()
{
    site_hooks().bus_summary = [](const wsite_t& s) { return site_bus_lines(s.id); };
}
