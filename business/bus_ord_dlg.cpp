// Business craft orders, the windows: the order command (the catalogue list, the quantity box and
// the question before an order is placed) and the question before the orders are cancelled; each
// ends in the rule of bus_orders.cpp.
#include "business/bus_ord_dlg.h"

#include <algorithm>

#include "app/ani.h"
#include "app/mk_fmt.h"
#include "app/scene.h"
#include "base/str_fmt.h"
#include "base/text_rec.h"
#include "business/bus_orders.h"
#include "business/bus_settlement.h"
#include "gui/box.h"
#include "gui/btn.h"
#include "gui/sel_box.h"
#include "rules/skl.h"
#include "sheets/itm_card.h"
#include "units/party/u_pty.h"
#include "units/ui/u_itm_line.h"

namespace bus_ord_dlg_cpp {

// Header rows of the catalogue list carry values below this.
constexpr int32_t hdr_value = -1000000;

const Str& tx(const char16_t* key) { return get_text(key).n; }

// The line of an item in the lists and boxes of orders.
Str item_line(const itm2_t& it) { return mk_itm_line(it, 0); }

}  // namespace bus_ord_dlg_cpp

// The set is built on the first call and shared by every caller, so a hook stays in force until it
// is replaced.
bus_ord_hooks_t& bus_ord_hooks()
{
    static bus_ord_hooks_t h;
    return h;
}

int32_t bus_ord_pick(const Str& title, const std::vector<Str>& rows, const std::vector<Str>& descs,
                     const std::vector<int32_t>& disabled, const std::vector<int32_t>& headers)
{
    // A set hook answers in place of the box and its result goes back unchecked, so the caller
    // must test the index.
    if (const auto& f = bus_ord_hooks().pick)
        return f(title, rows, descs, disabled, headers);
    sel_dlg_cfg_t cfg;
    cfg.w = 800;
    cfg.h = 640;
    cfg.font = 17;
    cfg.item_h = 40;
    cfg.title = title;
    cfg.texts = rows;
    for (size_t i = 0; i < rows.size(); ++i) {
        const bool hdr = std::find(headers.begin(), headers.end(), static_cast<int32_t>(i)) != headers.end();
        // Item values are the row index plus one, which leaves 0 free: row 0 goes in as 1 and
        // comes back as 0 after the subtraction below, while a result of 0 becomes -1, no choice.
        cfg.values.push_back(hdr ? sel_hdr_value : static_cast<int32_t>(i) + 1);
    }
    // The exclusion list holds values, not indexes, hence the same shift by one.
    for (int32_t d : disabled)
        cfg.excluded.push_back(d + 1);
    sel_tip_fn = [&descs](Str& out, int32_t index, int32_t) {
        // Header rows have an empty description and so show no tip.
        if (index < 0 || static_cast<size_t>(index) >= descs.size() || descs[static_cast<size_t>(index)].empty())
            return false;
        out = descs[static_cast<size_t>(index)];
        return true;
    };
    return z_list_box(cfg) - 1;
}

int32_t bus_ord_quantity(int32_t hi, const std::function<Str(int32_t n, bool& affordable)>& text, const Str& label)
{
    if (const auto& f = bus_ord_hooks().quantity)
        return f(hi, text);
    int32_t value = 1;
    // The callback reads value by reference, so OK follows the count now chosen and is disabled
    // once the party cannot pay for it.
    trk_update_fn.fn = [&](intptr_t, intptr_t, trk_t*, lbl_t*, lbl_t*, btn_t* ok) {
        bool affordable = false;
        text(value, affordable);
        if (ok)
            ok->enable(affordable);
    };
    const bool ok = z_trk_box(value, 1, hi, 1, [&](int32_t c) {
        bool affordable = false;
        return text(c, affordable);
    }, box_txt_t(bus_ord_dlg_cpp::tx(u"s_cft")), box_txt_t(label), 0, {});
    // The range starts at 1, so 0 can only mean cancelled.
    return ok ? value : 0;
}

bool bus_ord_confirm(const Str& text, const Str& title)
{
    if (const auto& f = bus_ord_hooks().confirm)
        return f(text, title);
    return z_cfm_box(box_txt_t(text), box_txt_t(title), 0);
}

// Builds the list from the catalogue rows, then asks for a row, a quantity and a confirmation in
// turn; leaving at any step changes neither the gold nor the orders.
void bus_craft_order(bus_t& b)
{
    using namespace bus_ord_dlg_cpp;
    const int32_t skl = bus_skl(b);
    // The rows keep their items in one buffer that does not move while the list is open.
    const std::vector<bus_cft_row_t> rows = bus_cft_rows(b);
    // texts, descs and values grow together, one entry per list row, while disabled and headers
    // hold indexes into them.
    std::vector<Str> texts, descs;
    std::vector<int32_t> values, disabled, headers;
    Str group;
    for (size_t i = 0; i < rows.size(); ++i) {
        const bus_cft_row_t& r = rows[i];
        // A heading is added whenever the group differs from the row before, so rows of one group
        // must be adjacent to share it.
        if (i == 0 || r.group != group) {
            group = r.group;
            texts.push_back(str_fmt(u"<b>%s</b>", group));
            descs.emplace_back();
            // Negative values mark headings; the first one gets -1000001.
            values.push_back(hdr_value - static_cast<int32_t>(texts.size()));
            disabled.push_back(static_cast<int32_t>(texts.size()) - 1);
            headers.push_back(static_cast<int32_t>(texts.size()) - 1);
        }
        // This tests the fee of a single item; larger counts are tested in the quantity box.
        const bool affordable = plyr_pty().gold >= static_cast<double>(r.fee);
        texts.push_back(str_fmt(u"%s<x=r128>%s %s", item_line(r.it),
                                mk_c(r.can ? bus_col_normal : bus_col_red, mk_skl_ico_val(skl, r.dc, 16)),
                                gold_c_text(r.fee, affordable ? bus_col_normal : bus_col_red)));
        descs.push_back(str_fmt(u"%s\n\n<h3>%s</h3>\n%s\n%s", itm_mk_card(r.it, icf_value),
                                tx(u"s_cft"), txt_label_value(tx(u"reqs").c_str(), mk_skl_ico_val(skl, r.dc, 16).c_str()),
                                txt_label_value(tx(u"s_cft_fee").c_str(), gold_c_text(r.fee, bus_col_normal).c_str())));
        // Headings shift the list against rows: with two items under the first heading, the second
        // heading is list row 3 and list row 4 maps to rows[2].
        values.push_back(static_cast<int32_t>(i));
        if (!r.can || !affordable)
            disabled.push_back(static_cast<int32_t>(texts.size()) - 1);
    }
    const int32_t pick = bus_ord_pick(tx(u"s_cft"), texts, descs, disabled, headers);
    if (pick < 0 || static_cast<size_t>(pick) >= texts.size() || values[static_cast<size_t>(pick)] < 0)
        return;
    // Disabled rows are refused here as well, because a pick hook can return any index.
    if (std::find(disabled.begin(), disabled.end(), pick) != disabled.end())
        return;
    itm2_t it = rows[static_cast<size_t>(values[static_cast<size_t>(pick)])].it;
    // A weapons business with skill value 23 and one upgrade allows 23 / 10 + 1 + 10 = 13.
    const int32_t hi = bus_order_max(b);
    int32_t n = 1;
    if (hi > 1) {
        auto fee_text = [&b, &it](int32_t count, bool& affordable) { return bus_craft_fee_text(b, it, count, affordable); };
        n = bus_ord_quantity(hi, fee_text, item_line(it));
        if (n < 1)
            return;
    }
    // The cap holds even when a quantity hook answers with more than hi.
    it.set_count(std::min(n, hi));
    if (!bus_place_order(b, it, true))
        return;
    // The quantity box closed over the scene and the fee moved the gold: what the mouse shows is stale.
    if (hi > 1)
        scene_refresh_hover();
    // The order is recorded only after the fee is paid, so a refused payment leaves the list
    // unchanged.
    bus_add_order(b, it);
}

// Takes the fee but does not record the order; the caller must add it with bus_add_order on true.
bool bus_place_order(bus_t& b, const itm2_t& it, bool interactive)
{
    using namespace bus_ord_dlg_cpp;
    if (interactive) {
        // The flag is only needed for the call, since bus_order_pay itself refuses when the gold
        // is short.
        bool affordable = false;
        const Str text = str_fmt(u"%s\n\n%s\n%s", item_line(it), bus_craft_fee_text(b, it, it.count(), affordable),
                                 txt_label_value(tx(u"s_dlv_date").c_str(), bus_next_delivery().c_str()));
        if (!bus_ord_confirm(text, tx(u"s_cft")))
            return false;
    }
    // Passing interactive as noted makes a confirmed order always show its log line and gold
    // notice, whatever bus_cfg says.
    return bus_order_pay(b, it, interactive);
}

void bus_cancel_order(bus_t& b)
{
    using namespace bus_ord_dlg_cpp;
    if (b.cfts.empty())
        return;
    // Each entry returns half its whole fee, rounded down but at least 1: three items at a fee of
    // 25 cost 75 and return 37.
    const int64_t refund = bus_cancel_refund(b);
    Str text;
    for (const itm2_t& it : cfts_items(b.cfts)) {
        text += item_line(it);
        text += u"\n";
    }
    text += str_fmt(u"\n%s: %s", tx(u"s_ret_hlf"), txt_par(gold_c_text(refund, bus_col_normal).c_str()));
    if (!bus_ord_confirm(text, tx(u"s_ccl_cft")))
        return;
    // The refund is worked out again from the same list before it is cleared, so it matches the
    // sum shown.
    bus_orders_cancel(b);
}
