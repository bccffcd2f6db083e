// Business craft orders, the rule: the catalogue and its rows, the fees and the chances, placing
// an order and paying its fee, cancelling for half the fees, the texts of orders and the next
// delivery. The order command and its questions are in bus_ord_dlg.cpp.
#include "business/bus_orders.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "app/ani.h"
#include "app/mk_fmt.h"
#include "base/mk_state.h"
#include "base/str_fmt.h"
#include "base/text_rec.h"
#include "business/bus_opts.h"
#include "business/bus_settlement.h"
#include "business/cft_rcp.h"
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

}  // namespace bus_ord_cpp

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

bool bus_order_pay(bus_t& b, const itm2_t& it, bool noted)
{
    using namespace bus_ord_cpp;
    const int64_t fee = bus_craft_fee(it, it.count());
    if (!pty_gold_spend(static_cast<double>(fee), true))
        return false;
    if (noted || (bus_cfg & cfg_ord_ntf)) {
        bus_log(b, str_fmt(u"%s (%s)", item_line(it), bus_next_delivery()));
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

void bus_orders_cancel(bus_t& b)
{
    if (b.cfts.empty())
        return;
    const int64_t refund = bus_cancel_refund(b);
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
