// Business specialists, the windows: the block of the business text with its slot icons, the rows
// of the specialists dialog, its ticks against the slots, the confirmation, and the dialog that
// ends in the change of the rule (bus_specialists.cpp).
#include "business/bus_spc_dlg.h"

#include <algorithm>
#include <cstdint>

#include "app/mk_fmt.h"
#include "base/lua_sc.h"
#include "base/str_fmt.h"
#include "base/text_rec.h"
#include "business/bus_opts.h"
#include "business/bus_specialists.h"
#include "business/bus_ui.h"
#include "gui/box.h"
#include "gui/btn.h"
#include "gui/lv.h"
#include "gui/sel_box.h"
#include "rules/skl.h"
#include "story/npcs.h"
#include "units/progress/u_xp.h"

namespace bus_spc_dlg_cpp {

constexpr uint32_t col_grey = 0xFF808080;
constexpr uint32_t col_white = 0xFFFFFFFF;
constexpr uint32_t col_gold = 0xFFFFD700;
// Row values of the dialog that are no follower: a header and the "none" label.
constexpr int32_t row_hdr = 0x40000002;
constexpr int32_t row_none = 0x40000003;
// Dialog: size, flags (no check-all button, no built-in count), font.
constexpr int32_t dlg_w = 640, dlg_h = 800, dlg_flags = 0x4000, dlg_font = 17;
// Confirmation box flags; bus_cfg bit of the confirmations.
constexpr int32_t cfm_flags = 0x20000;
constexpr int32_t cfg_cfm = 0x80;

const Str& tx(const char16_t* key) { return get_text(key).n; }

bool spc_has(const std::vector<int32_t>& v, int32_t x) { return std::find(v.begin(), v.end(), x) != v.end(); }

// The three slot icons with their tooltips, made once per script state (a language change
// remakes them).
struct spc_icons_t {
    Str add, vac, no;
    uint32_t gen = 0;
    bool made = false;
};
const spc_icons_t& spc_icons()
{
    static spc_icons_t i;
    if (!i.made || i.gen != script_state_gen) {
        i.add = mk_ico_tip(u"_s_add", u"$s_spc_add");
        i.vac = mk_ico_tip(u"pc_vac", u"$s_spc_vac");
        i.no = mk_ico_tip(u"_s_0_no", u"$s_sr_no");
        i.gen = script_state_gen;
        i.made = true;
    }
    return i;
}

// One line of the block: the present specialists, then per free slot the add icon while
// candidates remain for it, else the vacant icon.
Str spc_line(const std::vector<int32_t>& present, size_t cands, int32_t slots)
{
    const spc_icons_t& ic = spc_icons();
    Str s;
    for (int32_t f : present) {
        const npc_rec_t& r = npc_by_idx(f);
        s += mk_skl_ico_val(npc_skl(r), npc_eff_lv(r), 16);
        s += u" ";
    }
    const int64_t free = int64_t{slots} - int64_t(present.size());
    for (int64_t i = 0; i < free; ++i) {
        s += size_t(i) < cands ? ic.add : ic.vac;
        s += u" ";
    }
    return s;
}

Str spc_labelled(const Str& label, const Str& content)
{
    return str_fmt(u"\n<c=ty>%s%s</c><b>%s</b>", label, pm_col, content);
}

// Rows of one group in the dialog: the present ones ticked and grey, then the candidates.
void spc_add_rows(sel_dlg_cfg2_t& cfg, const std::vector<int32_t>& present, const std::vector<int32_t>& cands, int32_t k)
{
    cfg.texts.emplace_back();  // the callback writes the header
    cfg.values.push_back(row_hdr);
    size_t rows = 0;
    // An id equal to a row code would read as a header: such a follower gets no row and stays.
    for (int32_t f : present)
        if (f != row_hdr && f != row_none) {
            cfg.texts.push_back(bus_spc_row_text(f, k, col_grey));
            cfg.values.push_back(f);
            cfg.checked.push_back(f);
            ++rows;
        }
    for (int32_t f : cands) {
        cfg.texts.push_back(bus_spc_row_text(f, k, bus_col_normal));
        cfg.values.push_back(f);
        ++rows;
    }
    if (rows == 0) {
        cfg.texts.push_back(str_fmt(u"<m c=ta>%s</m>", tx(u"s_none")));
        cfg.values.push_back(row_none);
    }
}

Str spc_hdr_text(const char16_t* key, int32_t n, int32_t of)
{
    return mk_hdr(str_fmt(u"%s (%d/%d)", tx(key), n, of));
}

// A group's part of the confirmation: its label and colon bold in white, then the rows.
Str spc_cfm_group(const char16_t* key, const std::vector<int32_t>& fols, int32_t k, uint32_t name_col,
                  uint32_t row_col)
{
    Str rows(u"\n");
    for (size_t i = 0; i < fols.size(); ++i) {
        if (i > 0)
            rows += u"\n";
        rows += bus_spc_row_text(fols[i], k, name_col);
    }
    return str_cat(Str(u"\n"), mk_lv_cb_c(tx(key).c_str(), rows.c_str(), col_white, row_col));
}

Str spc_cfm_text(const bus_t& b, const std::vector<int32_t>& employed, const std::vector<int32_t>& dismissed,
                 int64_t fee)
{
    const int32_t k = bus_spc_k(b);
    Str s = mk_hdr(bus_label(b, 16));
    if (!employed.empty())
        s += spc_cfm_group(u"s_employ", employed, k, bus_col_normal, col_gold);
    if (!dismissed.empty())
        s += spc_cfm_group(u"s_unemploy", dismissed, k, col_grey, bus_col_red);
    if (fee > 0)
        s += str_fmt(u"\n<m><c=ty>%s%s</c><b>%s</b></m>", tx(u"cost"), pm_col, fmt_gold(double(fee)));
    s += str_fmt(u"\n\n<m>%s</m>", tx(u"s_cfm_post"));
    return s;
}

}  // namespace bus_spc_dlg_cpp

Str bus_spcs_text(const bus_t& b)
{
    using namespace bus_spc_dlg_cpp;
    const Str label1 = str_fmt(u"%s %s", tx(u"s_spcs"), mk_skl_ico(bus_skl(b), 16));
    const Str label2 = str_cat(tx(u"s_spcs"), bus_dots_icon(str_fmt(u"#bus_sec_skls_%d", b.t)));
    Str line1, line2;
    if (bus_spc_no_slots(b)) {
        line1 = line2 = str_cat(spc_icons().no, Str(u" "));
    } else {
        std::vector<int32_t> in_s, oth_s, in_c, oth_c;
        bus_spc_split(b, in_s, oth_s, in_c, oth_c);
        const int32_t s = bus_spc_slots(b);
        line1 = spc_line(in_s, in_c.size(), s);
        line2 = spc_line(oth_s, oth_c.size(), bus_sat32(int64_t{s} * 2));
    }
    return str_cat(spc_labelled(label1, line1), spc_labelled(label2, line2));
}

Str bus_spc_row_text(int32_t fol, int32_t k, uint32_t colour)
{
    using namespace bus_spc_dlg_cpp;
    const npc_rec_t& f = npc_built(fol);
    Str s = mk_lv_badge(f.lv);
    s += u" ";
    s += mk_skl_ico_val(npc_skl(f), npc_eff_lv(f), 16);
    s += u" ";
    s += npc_txt_name(f, colour);
    if (spc_has(npcs, fol)) {
        s += u" ";
        s += mk_ico_tip(u"pc_hlg", u"$s_hlgs_nd");
    }
    s += u"<x=r64>";
    s += mk_tip(fmt_gold(double(int64_t{k} * npc_pay(f))).c_str(), u"$s_mon_pay");
    return s;
}

void bus_spcs_sel_cb(lv_t* list, btn_t* ok, bus_spcs_sel_t& ctx)
{
    using namespace bus_spc_dlg_cpp;
    if (!list)
        return;
    int32_t hdr1 = -1, hdr2 = -1, n = 0, m = 0;
    bool changed = false;
    for (int32_t i = 0; i < list->count(); ++i) {
        li_t* it = list->item_at(i);
        if (it->value == row_hdr || it->value == row_none) {
            // The box fills plain items: the row codes become header and label rows here, with
            // nothing to tick.
            it->flags = (it->flags & ~lif_checked) | lif_no_check | (it->value == row_hdr ? lif_hdr : lif_label);
            if (it->value == row_hdr)
                (hdr1 < 0 ? hdr1 : hdr2) = i;
            continue;
        }
        const bool on = it->checked();
        if (on)
            ++(hdr2 < 0 ? n : m);
        changed = changed || on != spc_has(ctx.present, it->value);
    }
    const int64_t s = ctx.s;
    if (n != ctx.shown_n || m != ctx.shown_m) {
        const auto set_hdr = [list](int32_t i, const Str& text) {
            if (li_t* h = list->item_at(i)) {
                h->txt.set_text(text, {0, 0}, list->font, nullptr, 0);
                list->relayout_item(i);
            }
        };
        set_hdr(hdr1, spc_hdr_text(u"s_skl_0_spcs", n, ctx.s));
        set_hdr(hdr2, spc_hdr_text(u"s_skl_2_spcs", m, bus_sat32(s * 2)));
        ctx.shown_n = n;
        ctx.shown_m = m;
    }
    if (ok)
        ok->enable(changed && n <= s && m <= 2 * s);
}

bool bus_spcs_dlg_run(bus_t& b)
{
    using namespace bus_spc_dlg_cpp;
    std::vector<int32_t> in_s, oth_s, in_c, oth_c;
    bus_spc_split(b, in_s, oth_s, in_c, oth_c);
    const int32_t k = bus_spc_k(b);
    sel_dlg_cfg2_t cfg;
    cfg.title = tx(u"s_mng_spcs");
    cfg.w = dlg_w;
    cfg.h = dlg_h;
    cfg.flags = dlg_flags;
    cfg.font = dlg_font;
    spc_add_rows(cfg, in_s, in_c, k);
    spc_add_rows(cfg, oth_s, oth_c, k);
    bus_spcs_sel_t ctx;
    ctx.s = bus_spc_slots(b);
    ctx.present = b.spcs;
    chks_update_fn = [&ctx](lv_t* l, btn_t* ok) { bus_spcs_sel_cb(l, ok, ctx); };
    const bool confirmed = z_sel_box(cfg);
    // A box that could not open leaves its one-run hooks set; this one names a local context.
    chks_update_fn = nullptr;
    if (!confirmed)
        return false;
    std::vector<int32_t> employed, dismissed;
    for (int32_t v : cfg.values) {
        if (v == row_hdr || v == row_none)
            continue;
        const bool on = spc_has(cfg.checked, v);
        const bool present = spc_has(b.spcs, v);
        if (on && !present && !spc_has(employed, v))
            employed.push_back(v);
        else if (!on && present && !spc_has(dismissed, v))
            dismissed.push_back(v);
    }
    if (employed.empty() && dismissed.empty())
        return false;
    const int64_t fee = bus_spc_fee(b, employed);
    if ((bus_cfg & cfg_cfm) &&
        !z_cfm_box(box_txt_t(spc_cfm_text(b, employed, dismissed, fee)), box_txt_t(tx(u"s_mng_spcs")), cfm_flags))
        return false;
    return bus_spcs_change(b, employed, dismissed);
}
