// The mark-up texts that describe an owned business and a business type offered for founding, the
// small pieces they are made of, and the tooltip ids those texts carry.
#include "business/bus_ui.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "app/mk_fmt.h"
#include "base/snippet.h"
#include "base/str_fmt.h"
#include "base/text_rec.h"
#include "business/bus.h"
#include "business/bus_evt.h"
#include "business/bus_evt_dlg.h"
#include "business/bus_opts.h"
#include "business/bus_orders.h"
#include "business/bus_settlement.h"
#include "items/itm2.h"
#include "rules/skl.h"
#include "sheets/tip_hooks.h"
#include "story/npcs.h"
#include "units/make/u_names.h"
#include "units/party/u_pty.h"
#include "units/progress/u_skls.h"
#include "units/progress/u_xp.h"
#include "units/record/u_unit.h"
#include "world/site_texts.h"
#include "world/sites.h"
#include "world/wsite.h"

namespace bus_txt_cpp {

// Value colour of the information lines.
constexpr uint32_t col_value = 0xFFEECC88;
// Display options of bus_cfg that the information text reads.
constexpr int32_t cfg_base_info = 0x2;
// These bits are tested one by one, and only for an owned business. A preview ignores them: it
// shows the basic and manager sections whatever the settings say, then stops.
constexpr int32_t cfg_u_skl = 0x4;
constexpr int32_t cfg_inc_exp = 0x8;
constexpr int32_t cfg_mon_prf = 0x10;
constexpr int32_t cfg_prf_mod = 0x20;
constexpr int32_t cfg_dsc = 0x40;
constexpr int32_t cfg_evts = 0x2000;
// Businesses the party may own at most; the type text says so from then on.
constexpr int32_t bus_count_max = 20;
// Types with this many skills or more keep the rest behind the "more" icon.
constexpr size_t skls_for_more = 4;

// Hands back the record's own n by reference rather than a copy, so it relies on get_text
// returning a record that outlives the call.
const Str& tx(const char16_t* key) { return get_text(key).n; }

// One information line: the key's text as label, the value bold in the value colour, a new line.
Str line(const char16_t* key, const Str& value)
{
    Str s = mk_lv_c_cb(tx(key).c_str(), value.c_str(), bus_col_normal, col_value);
    s += u"\n";
    return s;
}

// The id carries a raw address. obj_text casts such an address back to a record, so the object
// must stay alive and in place for as long as a text holding the id can be hovered.
Str ptr_id(const char16_t* fmt, const void* p) { return str_fmt(fmt, p); }

// The site a business stands at, null outside any site or when the site is gone.
const wsite_t* site_of(const bus_t& b) { return b.loc > 0 && b.loc != bus_loc_none ? site_exact(b.loc) : nullptr; }

// An estimate reads the record and writes only the result: without bus_stl_apply nothing of b
// changes. The record itself is passed (not a copy) so it is not counted as its own competitor.
bus_prf_t estimate(const bus_t& b, int32_t mode)
{
    bus_prf_t r;
    // The apply bit is masked out whatever the caller passes. This is what justifies the
    // const_cast: the estimate must leave the business as it found it.
    bus_settle(const_cast<bus_t&>(b), r, mode & ~bus_stl_apply);
    return r;
}

// Premises of a starting size: what they cost.
int64_t premises_cost(int32_t res) { return res <= 1 ? 1000 : res == 2 ? 5000 : 100000; }

// Player-written text (names, notes) is shown as written, never read as mark-up.
Str plain(const Str& s) { return mk_escape(s.view()); }

// Product icons of a list of items under a tooltip naming the list by its address.
Str prds_icons(const std::vector<itm2_t>& items, const char16_t* tip_fmt, const void* list)
{
    // An empty list gives the bare "none" text with no tooltip, so no list address is put into the
    // text.
    if (items.empty())
        return tx(u"s_none");
    Str icons;
    for (const itm2_t& it : items)
        icons += str_fmt(u"<ico=%s>", it.icon_path(16));
    const Str tip = str_cat(Str(u"^<f=b+ c=y hr=b>^$s_prds</f>\n"), ptr_id(tip_fmt, list));
    return mk_tip(icons.c_str(), tip.c_str());
}

// The special line of a type with the text of its craft catalogue or its products.
Str special_line(const bus_tp_t& tp, const Str& cft_text, const Str& prds_text)
{
    // The order decides which line wins. A craft type shows its craft text even if it also has
    // products, products beat the two bonus flags, and of the flags the relation one is tested
    // before the reputation one.
    if (tp.cft != 0)
        return line(u"s_cft", cft_text);
    if (tp.prds.empty()) {
        if (tp.flags & bus_tp_f_rel2)
            return line(u"s_special", tx(u"s_bf_rel"));
        if (tp.flags & bus_tp_f_rep)
            return line(u"s_special", tx(u"s_bf_rep"));
        // This branch bypasses line, so it must add the closing newline itself. Each path of this
        // function ends with one, which the callers count on when they append the next line.
        Str s = mk_lv_in_ta_bv(tx(u"s_special").c_str(), tx(u"s_none").c_str());
        s += u"\n";
        return s;
    }
    return line(u"s_prds", prds_text);
}

// A grey sub-line of the type text: "- ", the label and the value.
Str sub_line(const char16_t* key, const Str& value)
{
    Str s = mk_c_grey(str_cat(Str(u"- "), txt_label_value(tx(key).c_str(), value.c_str())).c_str());
    s += u"\n";
    return s;
}

// A requirement: the value green when met, red when not.
Str req_line(const char16_t* key, int32_t value, bool met)
{
    // Unlike line and sub_line, this adds no newline. The caller puts a newline or a rule after
    // it.
    return mk_lv_in_c_bv(tx(key).c_str(), str_fmt(u"%d", value).c_str(), met ? bus_col_green : bus_col_red);
}

// The answers of the business record kinds of the tooltip resolver.
Str obj_text(const char16_t* kind, const void* obj)
{
    // A missing record or kind gives an empty text, as does an unknown kind at the end.
    if (obj == nullptr || kind == nullptr)
        return Str();
    const std::u16string_view k(kind);
    if (k == u"pc")
        // A live "pc" is a record of the follower table, which is not const.
        return npc_info_text(*const_cast<npc_rec_t*>(static_cast<const npc_rec_t*>(obj)));
    // From here on obj is taken to be a bus_t whatever the kind says. A kind with another record
    // type must be tested above this cast, as "pc" is.
    const auto& b = *static_cast<const bus_t*>(obj);
    if (k == u"bus_tp") {
        // A business that stands at no site is described with town size 0.
        const wsite_t* s = site_of(b);
        return bus_tp_info_text(b.t, s ? s->town_size : 0);
    }
    if (k == u"bus_prf") {
        // The profit report is worked out afresh on each request, so it follows the current state
        // of the business and not the text it was opened from.
        const bus_prf_t r = estimate(b, 0);
        return str_cat(str_cat_wcs(r.rpt, u"\n\n"), r.brk);
    }
    if (k == u"bus_non_op")
        return estimate(b, bus_stl_status).sts;
    return Str();
}

}  // namespace bus_txt_cpp

// Builds the text from top to bottom in sections. A preview takes the founding figures and the
// manager, then returns early; an owned business goes on to the sections chosen in bus_cfg. Each
// later section brings its own leading break or rule, so one that is left out leaves no gap.
Str bus_info_text(const bus_t& b, bool preview)
{
    using namespace bus_txt_cpp;
    const bus_tp_t& tp = bus_type(b);
    const wsite_t* site = site_of(b);
    const Str loc = site ? site_link_text(site) : tx(u"s_wildnss");
    int64_t e = bus_open_cost(b);
    // The flag adds a quarter to the opening cost in whole gold: 1000 becomes 1250 and 1001
    // becomes 1251, the fraction being dropped. The raised figure feeds both the preview and the
    // income table.
    if (b.flags & bus_f_top)
        e = e * 125 / 100;
    // One estimate serves the whole text: the two competition marks, the preview's profit, the
    // report and the breakdown. They therefore agree with one another.
    const bus_prf_t est = estimate(b, 0);

    Str title = preview ? tx(u"s_unnamed") : plain(b.n);
    if (b.flags & bus_f_mrk) {
        title += u" ";
        title += mk_ico_tip(u"_s_mrk", u"$s_mrkd");
    }
    Str s = mk_heading(title.c_str(), bus_tp_ico_path(b.t).c_str(), 1, col_value);

    if (preview || (bus_cfg & cfg_base_info)) {
        // The tooltip id holds the address of b, which obj_text turns into the type's description.
        // The same goes for the profit tooltip below, so a preview's record must outlive the text
        // too.
        Str tp_val = mk_tip_b(tp.n.c_str(), ptr_id(u"&bus_tp:%p", &b).c_str());
        if (est.hor_cpt != 0)
            tp_val += mk_paren_tip(tx(u"s_hor_cpt").c_str(), u"$s_hor_cpt_nd", bus_col_red);
        s += line(u"s_bus_tp", tp_val);
        Str sz = bus_size_text(bus_size(b));
        if (b.flags & bus_f_mob)
            sz += mk_paren_t(tx(u"s_bus_mob").c_str(), u"$s_bus_mob_nd");
        s += line(u"s_bus_sz", sz);
        // A preview shows what founding would cost and earn, with the specials of the type. An
        // owned business shows its own orders or products and its status instead.
        if (preview) {
            s += bus_tp_special_text(tp);
            s += line(u"s_init_inv", gold_k_text(e));
            const Str prf = fmt_gold_signed(static_cast<double>(est.prf));
            s += line(u"s_mon_prf", mk_tip(prf.c_str(), ptr_id(u"&bus_prf:%p", &b).c_str()));
        } else {
            s += bus_special_text(b);
            s += line(u"s_sta", bus_status_line(b));
        }
        s += line(u"s_bus_stg", mk_tip(tx((b.flags & bus_f_con) ? u"s_stg_con" : u"s_stg_nrm").c_str(), u"$s_bus_stg_nd"));
        Str where = loc;
        if (est.lcl_cpt != 0)
            where += mk_paren_tip(tx(u"s_lcl_cpt").c_str(), u"$s_lcl_cpt_nd", bus_col_red);
        // Built without line so that no newline follows: the next section starts with its own rule
        // or blank line.
        s += mk_lv_c_cb(tx(u"s_opr_loc").c_str(), where.c_str(), bus_col_normal, col_value);
    }
    if (preview || (bus_cfg & cfg_u_skl))
        s += bus_mgr_text(b);
    if (preview)
        return s;

    if (bus_cfg & cfg_u_skl) {
        // bus_mgr_text opens with a rule but returns nothing when there is no manager. The rule is
        // then added here, so the specialists are set apart in both cases.
        if (bus_manager(b) == nullptr)
            s += u"<hr>";
        s += bus_spcs_text(b);
    }
    if (bus_cfg & cfg_inc_exp) {
        // The balance since founding. With 10000 earned, 5000 for the opening, 1000 for upgrades,
        // 500 in hiring fees and 700 in pay, the total is 2800. The first term is widened so that
        // the whole sum runs in 64 bits.
        const int64_t total = int64_t{b.get_g} - e - b.ups_g - b.spc_buy - b.spc_pay;
        auto gold = [](int64_t v) { return fmt_gold_signed(static_cast<double>(v)); };
        s += u"\n\n";
        s += mk_h2(mk_lv_c_cb(tx(u"s_inc_exp").c_str(), gold(total).c_str(), bus_col_normal, col_value));
        s += u"\n";
        // Costs are negated here, so the five rows add up to the total in the heading. A new cost
        // must go into both places. Values are widened before the minus sign is applied.
        const std::pair<const char16_t*, int64_t> rows[] = {
            {u"s_all_inc", b.get_g},      {u"s_init_inv", -e},           {u"s_upg_inv", -int64_t{b.ups_g}},
            {u"s_hire_spcs", -int64_t{b.spc_buy}}, {u"s_spc_pays", -int64_t{b.spc_pay}},
        };
        // Newlines go between the rows and not after the last, because the next section begins
        // with its own blank line.
        for (size_t i = 0; i < std::size(rows); ++i) {
            if (i > 0)
                s += u"\n";
            s += mk_lv_ta_b(tx(rows[i].first).c_str(), gold(rows[i].second).c_str());
        }
    }
    if ((bus_cfg & cfg_mon_prf) && !est.rpt.empty()) {
        s += u"\n\n";
        s += est.rpt;
    }
    if ((bus_cfg & cfg_prf_mod) && !est.brk.empty()) {
        s += u"\n\n";
        s += est.brk;
    }
    if ((bus_cfg & cfg_evts) && !b.evts.empty()) {
        s += u"\n\n";
        s += bus_evts_text(b.evts);
    }
    if ((bus_cfg & cfg_dsc) && !b.d.empty()) {
        s += u"<hr>";
        s += plain(b.d);
    }
    return s;
}

Str bus_tp_info_text(int32_t type, int32_t town_size)
{
    using namespace bus_txt_cpp;
    const bus_tp_t& tp = business_type(type);
    const int64_t m = bus_prf_mult(tp.res, tp.cap, tp.rsk);
    // The opening fee grows with both capital and town: capital 2 in a town whose bus_cost is 3
    // gives 2 * 3 * 1000 = 6000. Premises of size 2 then add 5000, for an initial 11000.
    const int64_t invest = int64_t{tp.cap} * town_sz_by_id(town_size).bus_cost * 1000;
    const int64_t initial = invest + premises_cost(tp.res);
    // Three ones give (1 + 1 + 1) * 2 - 6 = 0, so the smallest type asks for no relation. Values
    // 2, 2 and 3 ask for 8.
    const int64_t rel = (int64_t{tp.cap} + tp.res + tp.rsk) * 2 - 6;
    const int64_t owned = static_cast<int64_t>(buss.size());
    // Each business already owned raises the reputation needed by 5: the first needs 5, and with
    // two owned the third needs 15.
    const int64_t rep = (owned + 1) * 5;

    Str s = mk_heading(tp.n.c_str(), bus_tp_ico_path(type).c_str(), 3, col_value);
    s += line(u"s_init_sz", bus_size_text(tp.res));
    s += line(u"s_prf_x", str_fmt(u"%I64d", m));
    const uint32_t rsk_col = tp.rsk <= 1 ? bus_col_green : tp.rsk == 2 ? bus_col_normal : bus_col_red;
    s += mk_lv_c_cb(tx(u"s_bus_rsk").c_str(), lmha_text(tp.rsk).n.c_str(), bus_col_normal, rsk_col);
    s += u"\n";
    s += bus_tp_special_text(tp);
    s += line(u"s_init_inv", gold_k_text(initial));
    s += sub_line(u"s_opn_fee", gold_k_text(invest));
    s += sub_line(u"s_ven_req", bus_premises_text(tp.res, false));
    s += sub_line(u"s_bus_mob", (tp.flags & bus_tp_f_mob) ? bus_premises_text(tp.res, true) : tx(u"s_sr_no"));
    s += u"<hr>";
    // At the limit the reputation line gives way to the limit itself, shown in red as unmet. Below
    // it, the comparison uses the 64-bit value; bus_sat32 serves the display.
    if (owned < bus_count_max)
        s += req_line(u"s_req_rep", bus_sat32(rep), plyr_pty().rep >= rep);
    else
        s += req_line(u"s_qty_lmted", bus_count_max, false);
    s += u"\n";
    const wsite_t* here = cur_site();
    // Away from any site there is no relation to compare with, so the requirement is shown as met.
    s += req_line(u"s_req_rel", bus_sat32(rel), here == nullptr || here->relation >= rel);
    s += u"<hr>";
    s += bus_tp_skls_text(type);
    return s;
}

Str bus_tp_desc(int32_t type)
{
    const wsite_t* here = cur_site();
    return bus_tp_info_text(type, here ? here->town_size : 0);
}

// Returns an empty text when there is no manager, which bus_info_text allows for by drawing the
// rule itself. Otherwise the text starts with a rule and ends without a newline.
Str bus_mgr_text(const bus_t& b)
{
    using namespace bus_txt_cpp;
    const unit_t* mgr = bus_manager(b);
    if (mgr == nullptr)
        return Str();
    Str who = mk_u_link(*mgr);
    // The part-time note and the level-up icon exclude each other: a part-time manager who could
    // level up shows just the note.
    if (b.flags & bus_f_part)
        who += mk_c_red(str_fmt(u" (%s)", tx(u"s_part_time")).c_str());
    else if (can_lv_up(*mgr)) {
        who += u" ";
        who += mk_ico_tip(u"lvup", u"$s_bus_u_cup");
    }
    Str s(u"<hr>");
    s += line(u"s_bus_u", who);
    s += line(u"s_skl_1", skl_val_sign_text(bus_skl(b), bus_skl_value(b)));
    const auto sec = bus_sec_skl_values(b, mgr);
    // Two secondary rows appear in every case. A type with fewer secondary skills is padded with
    // skill 0 at value 0, which keeps the height of the block the same.
    for (size_t i = 0; i < 2; ++i) {
        const auto [skl, v] = i < sec.size() ? sec[i] : std::pair<int32_t, int32_t>{0, 0};
        s += line(u"s_skl_2", skl_val_sign_text(skl, v));
    }
    if (bus_type(b).skls.size() >= skls_for_more) {
        // The newline of the last skill row is taken off so that the icon lands on that row, then
        // put back. The count includes the main skill, so four means at least one secondary skill
        // beyond the two shown.
        s.drop_back(1);
        s += bus_dots_icon(str_fmt(u"#bus_sec_skls_%d", b.t));
        s += u"\n";
    }
    s.drop_back(1);
    return s;
}

Str bus_special_text(const bus_t& b)
{
    return bus_txt_cpp::special_line(bus_type(b), bus_orders_text(b.cfts), bus_prds_icons(b.prds));
}

Str bus_tp_special_text(const bus_tp_t& tp)
{
    const Str cft = tp.cft != 0 ? cft_catalogue_label(tp.cft) : Str();
    return bus_txt_cpp::special_line(tp, cft, bus_tp_prds_icons(tp.prds));
}

Str bus_prds_icons(const std::vector<int32_t>& prds)
{
    // The screen that shows this text keeps the list registered as live while it shows it.
    return bus_txt_cpp::prds_icons(prds_items(prds), u"^&itm2s:%p", &prds);
}

Str bus_tp_prds_icons(const std::vector<int32_t>& prds)
{
    // These items exist just to supply icons. The tooltip is given the address of prds, the
    // caller's list, and not of this local vector, which is gone when the function returns.
    std::vector<itm2_t> items;
    items.reserve(prds.size());
    for (int32_t tpl : prds)
        items.emplace_back(tpl, 1);
    return bus_txt_cpp::prds_icons(items, u"^&itmps:%p", &prds);
}

Str bus_status_text(const bus_t& b)
{
    using bus_txt_cpp::tx;
    const std::u16string_view key = bus_status_key(b);
    if (key == u"bus_brk")
        return mk_c_red(tx(u"s_brked").c_str());
    if (key == u"bus_nou")
        return mk_c_orange(tx(u"s_bus_u_no").c_str());
    if (key == u"bus_stp")
        return mk_c_orange(tx(u"s_bus_stped").c_str());
    if (key == u"bus_rdy")
        return mk_c_hilite(tx(u"s_bus_rdy").c_str());
    // Any key not tested above reads as normal operation, so a new problem state needs its own
    // branch or it will show in green.
    return mk_c_green(tx(u"s_nrm_opr").c_str());
}

Str bus_status_line(const bus_t& b)
{
    Str s = mk_ico(bus_status_key(b));
    s += bus_status_text(b);
    // The upgrade and resize marks are independent, and both may follow the status.
    if (bus_can_upgrade(b)) {
        s += u" ";
        s += mk_ico_tip(u"_s_0_up", u"$s_can_upg");
    }
    if (bus_can_resize(b)) {
        s += u" ";
        s += mk_ico_tip(u"bus_sz", u"$s_can_sz");
    }
    return s;
}

Str bus_tp_ico_path(int32_t type) { return str_fmt(u"ico/bus_%d", type); }

Str bus_tp_label32(int32_t type)
{
    return str_fmt(u"<ico32=%s> %s", bus_tp_ico_path(type), business_type(type).n);
}

Str bus_tp_skls_text(int32_t type)
{
    using namespace bus_txt_cpp;
    const bus_tp_t& tp = business_type(type);
    Str s = mk_lv_c_b(tx(u"s_skl_1").c_str(), mk_skl_link(bus_tp_first_skl(tp), 0, 16).c_str(), col_value);
    s += u"\n";
    s += mk_lv_c_b(tx(u"s_skl_2s").c_str(), str_cat(Str(u"\n"), bus_tp_sec_skls_text(type)).c_str(), col_value);
    return s;
}

// Entry 0 is skipped, so a type with a single skill or none gives an empty text.
Str bus_tp_sec_skls_text(int32_t type)
{
    const bus_tp_t& tp = business_type(type);
    Str s;
    for (size_t i = 1; i < tp.skls.size(); ++i) {
        if (i > 1)
            s += u"\n";
        s += mk_skl_link(tp.skls[i], 0, 16);
    }
    return s;
}

Str bus_premises_text(int32_t size, bool mobile)
{
    using bus_txt_cpp::tx;
    // The mobile form overrides the size in both the name and the cost. Sizes of 1 or less count
    // as the smallest premises, and those above 2 as the largest.
    const char16_t* key = mobile ? u"s_mob_500" : size <= 1 ? u"s_hou_1k" : size == 2 ? u"s_hou_5k" : u"s_hou_100k";
    const int64_t cost = mobile ? 500 : bus_txt_cpp::premises_cost(size);
    return str_fmt(u"%s (%s)", tx(key), gold_k_text(cost));
}

Str bus_ec_pct_text(int32_t chance, int32_t points)
{
    // A base of 15 plus 5 for each point: chance 40 with 3 points gives 70. The sum is done in 64
    // bits and held to 0..100, so 80 with 2 points shows 100 and not 105.
    const int64_t pct = std::clamp<int64_t>(int64_t{chance} + 15 + 5 * int64_t{points}, 0, 100);
    return mk_ty_label(bus_txt_cpp::tx(u"s_ec_pct").c_str(), txt_pct(static_cast<int32_t>(pct)).c_str());
}

Str bus_ec_pct_min_text()
{
    // A fixed 20 percent, made with the same base of 15 as bus_ec_pct_text. If that formula
    // changes, this must follow.
    return str_fmt(u" (%s>%s)", txt_colon(bus_txt_cpp::tx(u"s_ec_pct").c_str()), txt_pct(std::clamp(5 + 15, 0, 100)));
}

Str skl_val_sign_text(int32_t skl, int32_t value)
{
    return str_fmt(u"%s %s", mk_skl_link(skl, 0, 16), mk_int_by_sign(value));
}

Str skl_val_text(int32_t skl, int32_t value) { return str_fmt(u"%s %d", mk_skl_link(skl, 0, 16), value); }

Str u_name_text(const unit_t& u) { return mk_u_name(u, 0x1c000000); }

// Shows the candidate's main skill, then the two best of the secondary skills. Totals of 3, 7 and
// 7 show the two sevens in the order the business lists them.
Str bus_mgr_cand_text(const unit_t& u, const bus_t& b)
{
    const int32_t main_skl = bus_skl(b);
    Str s = mk_skl_ico_val(main_skl, u_skl_total(u, main_skl), 16);
    s += u"  ";
    std::vector<std::pair<int32_t, int32_t>> sec;
    for (int32_t skl : bus_sec_skls(b))
        sec.emplace_back(skl, u_skl_total(u, skl));
    // Equal totals keep the type's order.
    std::stable_sort(sec.begin(), sec.end(), [](const auto& a, const auto& c) { return a.second > c.second; });
    for (size_t i = 0; i < sec.size() && i < 2; ++i) {
        if (i > 0)
            s += u" ";
        s += mk_skl_ico_val(sec[i].first, sec[i].second, 16);
    }
    return s;
}

void bus_txt_bind()
{
    tip_hooks_t& h = tip_hooks();
    // The tooltip carries an id here, not an address, so a business that has since gone gives an
    // empty text.
    h.bus_tip = [](int32_t id) {
        const bus_t* b = bus_find(id);
        return b ? bus_info_text(*b, false) : Str();
    };
    h.bus_sec_skls_text = bus_tp_sec_skls_text;
    // Followers' records ("pc") are answered here too, so the one hook serves every record kind.
    h.obj_text = bus_txt_cpp::obj_text;
}
