#include "business/bus_orders.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "app/ani.h"
#include "app/scene.h"
#include "app/mk_fmt.h"
#include "base/mk_state.h"
#include "base/str_fmt.h"
#include "base/text_rec.h"
#include "business/bus_opts.h"
#include "business/bus_settlement.h"
#include "business/cft_rcp.h"
#include "gui/box.h"
#include "gui/sel_box.h"
#include "items/ipot.h"
#include "items/itm.h"
#include "items/itm_pred.h"
#include "rules/fixed_ids.h"
#include "rules/pwr.h"
#include "rules/skl.h"
#include "sheets/itm_card.h"
#include "units/party/u_pty_gold.h"
#include "units/party/u_pty_load.h"
#include "units/party/u_pty.h"
#include "units/record/u_unit.h"
#include "units/ui/u_itm_line.h"
#include "world/wld_clock.h"

namespace bus_ord_cpp {

// bus_cfg bit: notices of orders placed without questions.
constexpr int32_t cfg_ord_ntf = 1 << 29;
// The notice font of a fee paid.
constexpr int32_t fee_font = 19;
// Delivery period in days.
constexpr int32_t dlv_period = 10;
// Header rows of the catalogue list carry values below this.
constexpr int32_t hdr_value = -1000000;
// Masterwork and enchantment chances: the base and the factor per item ordered.
constexpr int32_t mw_base = 19, mw_factor = 1;
constexpr int32_t ec_base = 15, ec_factor = 5;

const Str& tx(const char16_t* key) { return get_text(key).n; }

// Business types whose orders may come back masterwork, and the one whose may come enchanted.
bool mw_type(int32_t t) { return t >= 17 && t <= 19; }
bool ec_type(int32_t t) { return t == 20; }

int32_t chance(int64_t s, int32_t count, int32_t factor, int32_t base)
{
    return static_cast<int32_t>(std::clamp<int64_t>(s + int64_t{count} * factor + base, 0, 100));
}

// Potion caster level of a power at a value.
int32_t potion_cl(int32_t pwr, int32_t v)
{
    if (pwr == fid::pwr_spl_deflect_ward)
        return std::min(v / 6 + 2, 5);
    if (pwr == fid::pwr_spl_elem_resist)
        return std::max(v + 1, 4) / 4;
    if (pwr == fid::pwr_spl_borrowed_vigor)
        return std::max(v / 3, 1);
    if (std::find(pwrs_potion_bns.begin(), pwrs_potion_bns.end(), pwr) != pwrs_potion_bns.end())
        return v / 5 + 1;
    return 0;
}

// The line of an item in the lists and boxes of orders.
Str item_line(const itm2_t& it) { return mk_itm_line(it, 0); }

// The triple form of an order: a power item is written as minus its power.
int32_t order_tpl(const itm2_t& it) { return it.id == fid::itm_tpl_potion ? -it.pwr : it.id; }

bool confirm(const Str& text, const Str& title)
{
    if (bus_ord_hooks().confirm)
        return bus_ord_hooks().confirm(text, title);
    return z_cfm_box(box_txt_t(text), box_txt_t(title), 0);
}

}  // namespace bus_ord_cpp

bus_ord_hooks_t& bus_ord_hooks()
{
    static bus_ord_hooks_t h;
    return h;
}

const std::vector<int32_t>& cft_catalogue(int32_t code)
{
    switch (code) {
    case cft_cat_amrs: return itm_list("itms_amr");
    case cft_cat_wond: return itm_list("_itms_wond");
    case cft_cat_magic: return itm_list("itms_wpn_amr");
    case cft_cat_potions: return pwrs_potion;
    default: return itm_list("itms_wpn");
    }
}

Str cft_catalogue_label(int32_t code)
{
    using namespace bus_ord_cpp;
    const char16_t* key = nullptr;
    Str note;
    const Str pct = str_fmt(u">%d%%", std::clamp(mw_factor + mw_base, 0, 100));
    switch (code) {
    case cft_cat_wpns: key = u"s_wpns"; note = str_fmt(u" (%s: %s)", tx(u"s_mw_pct"), pct); break;
    case cft_cat_amrs: key = u"s_amrs"; note = str_fmt(u" (%s: %s)", tx(u"s_mw_pct"), pct); break;
    case cft_cat_wond: key = u"s_wond_itms"; break;
    case cft_cat_magic:
        key = u"s_magic_eqpts";
        note = str_fmt(u" (%s: >%d%%)", tx(u"s_ec_pct"), std::clamp(ec_base + ec_factor, 0, 100));
        break;
    case cft_cat_potions: key = u"s_potions"; break;
    default: return Str(u"ERR");
    }
    return mk_tip(str_fmt(u"%s%s", tx(key), note).c_str(), str_fmt(u"$%s_nd", key).c_str());
}

int64_t bus_craft_fee(const itm2_t& it, int32_t count)
{
    if (it.id == 0)
        return 0;
    const double half = std::floor(it.value() * 0.5);
    // Held to the int32 range per item, so the product with any count stays within int64.
    const int64_t one = half >= 1 ? static_cast<int64_t>(std::min(half, static_cast<double>(INT32_MAX))) : 1;
    return int64_t{std::max(count, 1)} * one;
}

Str bus_craft_fee_text(const bus_t& b, const itm2_t& it, int32_t count, bool& affordable)
{
    using namespace bus_ord_cpp;
    const int64_t fee = bus_craft_fee(it, count);
    affordable = plyr_pty().gold >= static_cast<double>(fee);
    Str t = txt_label_value(tx(u"s_cft_fee").c_str(), gold_c_text(fee, affordable ? bus_col_normal : bus_col_red).c_str());
    const int32_t s = bus_skl_value(b);
    if (mw_type(b.t))
        t += str_fmt(u"\n%s: %d%%", tx(u"s_mw_pct"), chance(s, count, mw_factor, mw_base));
    else if (ec_type(b.t))
        t += str_fmt(u"\n%s: %d%%", tx(u"s_ec_pct"), chance(s, count, ec_factor, ec_base));
    return t;
}

std::vector<bus_cft_row_t> bus_cft_rows(const bus_t& b)
{
    using namespace bus_ord_cpp;
    const int32_t code = bus_type(b).cft;
    const unit_t* mgr = bus_manager(b);
    const int32_t u = bus_skl_value(b);
    const int32_t v = std::min(mgr ? mgr->lv : 0, u);
    const int32_t w = mw_type(b.t) ? 0 : v / 5 + 1;
    const std::vector<int32_t>& wond_skl = itm_list("_itms_wond_skl");
    std::vector<bus_cft_row_t> rows;
    rows.reserve(cft_catalogue(code).size());
    for (int32_t entry : cft_catalogue(code)) {
        bus_cft_row_t r;
        const bool potion = code == cft_cat_potions;
        if (potion)
            itm_set_pwr_item(r.it, entry, v, 1, 0);
        else
            r.it.set(entry, 1);
        if (r.it.id == 0)
            continue;
        const itm_t& tp = r.it.tmpl();
        const int32_t H = potion ? 0 : std::min(w, itm_enh_cap(tp));
        const int32_t base = base_dc_of(r.it.id);
        if (potion) {
            r.dc = (std::max(1, potion_cl(entry, v)) + pwr_by_id(entry).lv()) * 3 - 2;
        } else if (H == 0) {
            r.dc = base - 8;
        } else if (code == cft_cat_magic) {
            r.dc = base + 3 * H - 11;
        } else if (code == cft_cat_wond) {
            // The template's tier is the lowest enhancement a wondrous item is offered at.
            if (H < tp.tier)
                continue;
            r.dc = (H + tp.lv) * 3 - 5;
        } else {
            r.dc = 0;
        }
        if (!potion)
            r.it.enh = H;
        r.can = u >= r.dc;
        r.fee = bus_craft_fee(r.it, 1);
        if (potion)
            potion_grp_of(entry, &r.group);
        else if (std::find(wond_skl.begin(), wond_skl.end(), entry) != wond_skl.end())
            r.group = tx(u"s_others");
        else
            itm_category(r.it.id, false, &r.group);
        rows.push_back(std::move(r));
    }
    return rows;
}

int32_t bus_order_max(const bus_t& b)
{
    const int32_t code = bus_type(b).cft;
    const int64_t add = code == cft_cat_wond ? 1 : code == cft_cat_magic ? 2 : code == cft_cat_potions ? 5 : 10;
    return bus_sat32(int64_t{bus_skl_value(b)} / 10 + b.ups + add);
}

void bus_add_order(bus_t& b, const itm2_t& it)
{
    const int32_t tpl = bus_ord_cpp::order_tpl(it);
    for (size_t i = 0; i + 2 < b.cfts.size(); i += 3)
        if (b.cfts[i] == tpl && b.cfts[i + 2] == it.enh) {
            bus_add_sat(b.cfts[i + 1], it.count());
            return;
        }
    b.cfts.insert(b.cfts.end(), {tpl, it.count(), it.enh});
}

void bus_craft_order(bus_t& b)
{
    using namespace bus_ord_cpp;
    const int32_t skl = bus_skl(b);
    // The rows keep their items in one buffer that does not move while the list is open.
    const std::vector<bus_cft_row_t> rows = bus_cft_rows(b);
    std::vector<Str> texts, descs;
    std::vector<int32_t> values, disabled;
    Str group;
    for (size_t i = 0; i < rows.size(); ++i) {
        const bus_cft_row_t& r = rows[i];
        if (i == 0 || r.group != group) {
            group = r.group;
            texts.push_back(str_fmt(u"<b>%s</b>", group));
            descs.emplace_back();
            values.push_back(hdr_value - static_cast<int32_t>(texts.size()));
            disabled.push_back(static_cast<int32_t>(texts.size()) - 1);
        }
        const bool affordable = plyr_pty().gold >= static_cast<double>(r.fee);
        texts.push_back(str_fmt(u"%s<x=r128>%s %s", item_line(r.it),
                                mk_c(r.can ? bus_col_normal : bus_col_red, mk_skl_ico_val(skl, r.dc, 16)),
                                gold_c_text(r.fee, affordable ? bus_col_normal : bus_col_red)));
        descs.push_back(str_fmt(u"%s\n\n<h3>%s</h3>\n%s\n%s", itm_mk_card(r.it, icf_value),
                                tx(u"s_cft"), txt_label_value(tx(u"reqs").c_str(), mk_skl_ico_val(skl, r.dc, 16).c_str()),
                                txt_label_value(tx(u"s_cft_fee").c_str(), gold_c_text(r.fee, bus_col_normal).c_str())));
        values.push_back(static_cast<int32_t>(i));
        if (!r.can || !affordable)
            disabled.push_back(static_cast<int32_t>(texts.size()) - 1);
    }
    int32_t pick = -1;
    if (bus_ord_hooks().pick) {
        pick = bus_ord_hooks().pick(tx(u"s_cft"), texts, descs, disabled);
    } else {
        sel_dlg_cfg_t cfg;
        cfg.w = 800;
        cfg.h = 640;
        cfg.font = 17;
        cfg.item_h = 40;
        cfg.title = tx(u"s_cft");
        cfg.texts = texts;
        for (size_t i = 0; i < texts.size(); ++i)
            cfg.values.push_back(static_cast<int32_t>(i) + 1);
        for (int32_t d : disabled)
            cfg.excluded.push_back(d + 1);
        sel_tip_fn = [&descs](Str& out, int32_t index, int32_t) {
            if (index < 0 || static_cast<size_t>(index) >= descs.size() || descs[static_cast<size_t>(index)].empty())
                return false;
            out = descs[static_cast<size_t>(index)];
            return true;
        };
        pick = z_list_box(cfg) - 1;
    }
    if (pick < 0 || static_cast<size_t>(pick) >= texts.size() || values[static_cast<size_t>(pick)] < 0)
        return;
    if (std::find(disabled.begin(), disabled.end(), pick) != disabled.end())
        return;
    itm2_t it = rows[static_cast<size_t>(values[static_cast<size_t>(pick)])].it;
    const int32_t hi = bus_order_max(b);
    int32_t n = 1;
    if (hi > 1) {
        auto fee_text = [&b, &it](int32_t count, bool& affordable) { return bus_craft_fee_text(b, it, count, affordable); };
        if (bus_ord_hooks().quantity) {
            n = bus_ord_hooks().quantity(hi, fee_text);
        } else {
            int32_t value = 1;
            trk_update_fn.fn = [&](intptr_t, intptr_t, trk_t*, lbl_t*, lbl_t*, btn_t* ok) {
                bool affordable = false;
                fee_text(value, affordable);
                if (ok)
                    ok->enable(affordable);
            };
            const bool ok = z_trk_box(value, 1, hi, 1, [&](int32_t c) {
                bool affordable = false;
                return fee_text(c, affordable);
            }, box_txt_t(tx(u"s_cft")), box_txt_t(item_line(it)), 0, {});
            n = ok ? value : 0;
        }
        if (n < 1)
            return;
    }
    it.set_count(std::min(n, hi));
    if (!bus_place_order(b, it, true))
        return;
    // The quantity box closed over the scene and the fee moved the gold: what the mouse shows is stale.
    if (hi > 1)
        scene_refresh_hover();
    bus_add_order(b, it);
}

bool bus_place_order(bus_t& b, const itm2_t& it, bool interactive)
{
    using namespace bus_ord_cpp;
    const int64_t fee = bus_craft_fee(it, it.count());
    const Str when = bus_next_delivery();
    if (interactive) {
        bool affordable = false;
        const Str text = str_fmt(u"%s\n\n%s\n%s", item_line(it), bus_craft_fee_text(b, it, it.count(), affordable),
                                 txt_label_value(tx(u"s_dlv_date").c_str(), when.c_str()));
        if (!confirm(text, tx(u"s_cft")))
            return false;
    }
    if (!pty_gold_spend(static_cast<double>(fee), true))
        return false;
    if (interactive || (bus_cfg & cfg_ord_ntf)) {
        bus_log(b, str_fmt(u"%s (%s)", item_line(it), when));
        ui_notify(gold_sign_text(-fee), bus_col_normal, fee_font, 3);
    }
    return true;
}

int64_t bus_cancel_refund(const bus_t& b)
{
    int64_t refund = 0;
    for (const itm2_t& it : cfts_items(b.cfts))
        refund = std::min(refund + std::max<int64_t>(1, bus_craft_fee(it, it.count()) / 2), INT64_MAX / 4);
    return refund;
}

void bus_cancel_order(bus_t& b)
{
    using namespace bus_ord_cpp;
    if (b.cfts.empty())
        return;
    const int64_t refund = bus_cancel_refund(b);
    Str text;
    for (const itm2_t& it : cfts_items(b.cfts)) {
        text += item_line(it);
        text += u"\n";
    }
    text += str_fmt(u"\n%s: %s", tx(u"s_ret_hlf"), txt_par(gold_c_text(refund, bus_col_normal).c_str()));
    if (!confirm(text, tx(u"s_ccl_cft")))
        return;
    b.cfts.clear();
    pty_gold_add_ntf(static_cast<double>(refund), gold_ntf_float | gold_ntf_log | gold_ntf_rescan);
}

Str bus_orders_text(const std::vector<int32_t>& orders)
{
    if (orders.empty())
        return Str();
    Str icons;
    for (const itm2_t& it : cfts_items(orders))
        icons += str_fmt(u"<ico=%s>", it.icon_path(16));
    // The screen that shows this text keeps the list registered as live while it shows it.
    const Str tip = str_fmt(u"^<f=b+ c=y hr=b>^$s_cft</f>\n^&itm3s:%p", static_cast<const void*>(&orders));
    return mk_tip(icons.c_str(), tip.c_str());
}

Str bus_next_delivery()
{
    const int64_t next = (int64_t{game_day} / bus_ord_cpp::dlv_period + 1) * bus_ord_cpp::dlv_period;
    return str_fmt(u"%s%s", mk_ico(u"day"), mk_date(bus_sat32(next)));
}
