#include "business/bus_settlement.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "app/ani.h"
#include "app/mk_fmt.h"
#include "base/mk_state.h"
#include "base/rnd.h"
#include "base/snippet.h"
#include "base/str_fmt.h"
#include "base/text_rec.h"
#include "business/bus.h"
#include "business/bus_opts.h"
#include "gui/box.h"
#include "items/itm2.h"
#include "rules/fixed_ids.h"
#include "rules/pwr.h"
#include "rules/pwr_name.h"
#include "rules/vocab.h"
#include "story/guild.h"
#include "units/party/u_pty_gold.h"
#include "units/party/u_pty.h"
#include "units/progress/u_skls.h"
#include "units/progress/u_xp.h"
#include "units/make/u_names.h"
#include "units/record/u_unit.h"
#include "units/ui/u_itm_line.h"
#include "world/site_texts.h"
#include "world/sites.h"
#include "world/wld_clock.h"
#include "world/wsite.h"

namespace bus_stl_cpp {

// Highlight colour of the business texts.
constexpr uint32_t col_hilite = 0xFFEECC88;
// bus_cfg bits: settlement line, products, upgrade and level notes, relation notices.
constexpr int32_t cfg_stl_log = 1 << 25;
constexpr int32_t cfg_prd_log = 1 << 26;
constexpr int32_t cfg_upg_log = 1 << 27;
constexpr int32_t cfg_rel_ntf = 1 << 29;
// The attack pseudo-skill.
constexpr int32_t skl_attack = fid::skl_skl_atk;

uint32_t sign_col(int64_t v) { return v > 0 ? bus_col_green : v < 0 ? bus_col_red : bus_col_normal; }

const Str& tx(const char16_t* key) { return get_text(key).n; }

// One breakdown line: the signed value in its sign colour, a tab and the label.
void term_line(Str& out, int64_t v, const Str& label)
{
    out += str_fmt(u"<c=#%08x>%+d</c>\t%s\n", sign_col(v), bus_sat32(v), label);
}

// The site of a business, none outside any site.
const wsite_t* bus_site(const bus_t& b) { return b.loc > 0 ? site_exact(b.loc) : nullptr; }

// The town size row of the business's site: the fallback row (no town) without one.
const town_sz_t& bus_town_sz(const bus_t& b)
{
    const wsite_t* s = bus_site(b);
    return town_sz_by_id(s ? s->town_size : 0);
}

bool full_time(const bus_t& b) { return (b.flags & bus_f_part) == 0; }

// The size-based factor of the wages: 1, 2, 4 for sizes 1, 2, 3.
int32_t pay_factor(int32_t size) { return size == 2 ? 2 : size == 3 ? 4 : 1; }

// Terms of the attack pseudo-skill: the manager's better body ability and the weapon powers.
void attack_terms(const unit_t& u, int64_t& mod, Str& lines)
{
    const int32_t s = u.abi_mod(0), d = u.abi_mod(1);
    const int32_t abi = d > s ? 1 : 0;
    const int32_t v = std::max(s, d);
    mod += v;
    term_line(lines, v, str_fmt(u"%s %s", abi_txt(abi).n, tx(u"mod")));
    struct pwr_term_t {
        int32_t id;
        int32_t v;  // 0: the times it was taken
    };
    static constexpr pwr_term_t terms[] = {{fid::pwr_wpn_atk_1, 1}, {fid::pwr_wpn_atk_2, 1}, {fid::pwr_wpn_atk_3, 2},
                                           {fid::pwr_wpn_atk_cnt, 0}, {fid::pwr_fav_atk, 1}};
    for (const pwr_term_t& t : terms) {
        if (!u.pwrs.has(t.id))
            continue;
        int32_t n = t.v;
        if (n == 0) {
            auto it = u.pwrs.ents.find(t.id);
            n = it != u.pwrs.ents.end() && it->second ? std::max(it->second->count, 1) : 1;
        }
        mod += n;
        term_line(lines, n, mk_pwr_name(t.id, 0));
    }
}

// The month's figures of one business that the settlement's formula works with.
struct month_t {
    int64_t mult = 0;       // profit multiplier
    int64_t wages = 0;      // the specialists' wages (halved while the business does not operate)
    bool operates = false;  // the business operates this month
    int64_t roll = 10;      // the d20 (10 unless rolled)
    int64_t aid = 0;        // the aides' bonus
    int64_t cost = 0;       // operating cost
};

// The multiplier and the wages; a business that does not operate owes their sum as maintenance.
month_t month_base(const bus_t& b, bus_prf_t& r)
{
    month_t m;
    const bus_tp_t& tp = bus_type(b);
    m.mult = bus_prf_mult(bus_size(b), tp.cap, tp.rsk);
    m.wages = bus_spc_pay(b);
    m.operates = bus_operates(b);
    if (!m.operates) {
        m.wages /= 2;
        r.mnt = -(m.mult + m.wages);
    }
    return m;
}

// The profit of a managed business: (modifier + aid + roll - cost) x multiplier - wages. The roll
// is a d20 only when the result is applied and the business is not under contract.
void month_profit(const bus_t& b, bus_prf_t& r, month_t& m, bool apply)
{
    m.roll = (!apply || (b.flags & bus_f_con)) ? 10 : roll_d20();
    m.aid = bus_aid_bonus(b, apply);
    bus_prf_mod(b, r);
    m.cost = bus_op_cost(b);
    r.prf = (r.mod + m.aid + m.roll - m.cost) * m.mult - m.wages;
}

// The report of the profit: heading, formula, its terms and the wages.
Str profit_report(const bus_t& b, const bus_prf_t& r, const month_t& m)
{
    Str rpt = mk_h2(txt_label_value(tx(u"s_mon_prf").c_str(), gold_sign_text(r.prf).c_str()));
    rpt += u"\n";
    const Str formula = r.mod < 0 ? str_fmt(u"%I64d x (%I64d - %I64d + %I64d - %I64d)", m.mult, m.roll, -r.mod, m.aid, m.cost)
                                  : str_fmt(u"%I64d x (%I64d + %I64d + %I64d - %I64d)", m.mult, m.roll, r.mod, m.aid, m.cost);
    rpt += txt_label_value(tx(u"s_est_frm").c_str(), formula.c_str());
    rpt += u"\n";
    rpt += str_fmt(u"%I64d\t%s\n", m.mult, tx(u"s_prf_x"));
    rpt += str_fmt(u"%d\t%s\n", 10, tx(u"s_prf_roll"));
    rpt += str_fmt(u"%I64d\t%s\n", r.mod, tx(u"s_prf_mod"));
    rpt += str_fmt(u"%I64d\t%s\n", m.aid, tx(u"s_avg_aid_bns"));
    rpt += str_fmt(u"%I64d\t%s", m.cost, tx(u"s_opr_cost"));
    if (m.wages != 0) {
        rpt += u"\n\n";
        rpt += gold_c_text(-m.wages, bus_col_normal);
        if (b.ras != 0)
            rpt += str_fmt(u" (%+d%%)", b.ras);
        rpt += u"\t";
        rpt += mk_c_red(tx(u"s_spc_pays").c_str());
    }
    return rpt;
}

// The settlement line's mark: the roll and the aid of an operating managed business, else the
// word for maintenance.
Str month_mark(const month_t& m, bool managed)
{
    if (!managed || !m.operates)
        return tx(u"s_mnt");
    Str mark = str_fmt(u"%s%d", mk_ico(u"d20"), static_cast<int32_t>(m.roll));
    if (m.aid != 0)
        mark += str_fmt(u" %s%d", mk_ico(u"aid"), static_cast<int32_t>(m.aid));
    return mark;
}

// Tells the player once that a business stopped for want of gold.
void tell_stopped(bus_t& b)
{
    if (b.flags & bus_f_stp)
        return;
    b.flags |= bus_f_stp;
    bus_stl_stop_msg(str_fmt(tx(u"s_stp_msg").c_str(), bus_label(b, 24)));
}

// Books the month's result x: the business's totals, the settlement line, then the party's purse.
// False when the purse could not pay a loss: the business keeps it as its own debt and stops.
bool pay_month(bus_t& b, const month_t& m, int64_t x, bool managed)
{
    bus_add_sat(b.spc_pay, m.wages);
    bus_add_sat(b.get_g, x);
    bus_add_sat(b.runs, 1);
    if (bus_cfg & cfg_stl_log)
        bus_log(b, str_fmt(u"%s %s", gold_sign_text(x), mk_c_hilite(month_mark(m, managed).c_str())));
    if (pty_gold_change(static_cast<double>(x), true))
        return true;
    bus_add_sat(b.cur_g, x);
    tell_stopped(b);
    return false;
}

// The counters of an operating month: checks, upgrade months, and the run of losses or of
// successes (a profitable month makes products).
void count_month(bus_t& b, int64_t profit)
{
    bus_add_sat(b.chks, 1);
    bus_add_sat(b.upms, 1);
    if (profit < 0) {
        bus_add_sat(b.pfs, 1);
        b.pss = 0;
    } else {
        bus_add_sat(b.sucs, 1);
        bus_add_sat(b.pss, 1);
        b.pfs = 0;
        bus_make_products(b, profit);
    }
}

// Notes of what the business may do now: an upgrade, a new size.
void growth_notes(const bus_t& b)
{
    if (!(bus_cfg & cfg_upg_log))
        return;
    if (bus_can_upgrade(b))
        bus_log(b, str_fmt(u"%s %s", mk_ico(u"_s_0_up"), tx(u"s_can_upg")));
    if (bus_can_resize(b))
        bus_log(b, str_fmt(u"%s %s", mk_ico(u"bus_sz"), tx(u"s_can_sz")));
}

// A full-time manager below the party's level is ready to rise a level.
void manager_level(const bus_t& b, unit_t* mgr)
{
    if (!full_time(b) || !mgr || ecl(*mgr) >= plyr_pty().lv())
        return;
    set_xp_next(*mgr);
    if (bus_cfg & cfg_upg_log)
        bus_log(b, str_fmt(u"%s %s", mk_ico(u"lvup"), mk_u_link(*mgr)));
}

// The site's relation grows by 1d4 (2d4 for the types that say so); a reputation type adds 1.
void standing_gains(const bus_t& b, const bus_tp_t& tp)
{
    if (b.loc > 0) {
        const int32_t gain = roll_dice(bus_type(b).flags & bus_tp_f_rel2 ? 2 : 1, 4);
        const wsite_t* s = bus_site(b);
        if (site_add_relation(gain, b.loc) && s && (bus_cfg & cfg_rel_ntf))
            ui_notify(str_fmt(u"%s: %s", site_label(*s), rel_gain_text(gain)), bus_col_normal, bus_notice_font, 3);
    }
    if (tp.flags & bus_tp_f_rep) {
        pty_add_reputation(1);
        if (bus_cfg & cfg_rel_ntf)
            ui_notify(rep_gain_text(1), bus_col_normal, bus_notice_font, 3);
    }
}

}  // namespace bus_stl_cpp


bus_stl_hooks_t& bus_stl_hooks()
{
    static bus_stl_hooks_t h;
    return h;
}

void bus_stl_stop_msg(const Str& text)
{
    if (const auto& f = bus_stl_hooks().stop_msg)
        f(text);
    else
        z_msg_box(box_txt_t(text), box_txt_t(nullptr), 0);
}

int64_t bus_pct(int64_t value, int64_t pct)
{
    if (pct == 100)
        return value;
    // Long double keeps the product of two 64-bit numbers in range before it is held.
    long double r;
    if (pct > 100 && pct % 100 == 0)
        r = static_cast<long double>(value) * static_cast<long double>(pct / 100);
    else
        r = std::trunc(static_cast<long double>(value) * static_cast<long double>(pct) / 100.0L);
    if (r >= static_cast<long double>(INT64_MAX))
        return INT64_MAX;
    if (r <= static_cast<long double>(INT64_MIN))
        return INT64_MIN;
    return static_cast<int64_t>(r);
}

int32_t bus_prf_mult(int32_t size, int32_t cap, int32_t rsk)
{
    const int32_t base = size == 2 ? 300 : size >= 3 ? 1000 : 100;
    int32_t pct = 100;
    if (cap == 2)
        pct += 10;
    else if (cap >= 3)
        pct += 20;
    if (rsk == 1)
        pct -= 10;
    else if (rsk >= 3)
        pct += 10;
    return static_cast<int32_t>(bus_pct(base, pct));
}

int32_t bus_op_cost(const bus_t& b)
{
    const int32_t sz = bus_size(b);
    return sz == 2 ? 30 : sz == 3 ? 40 : 20;
}

int32_t bus_spc_pay(const bus_t& b)
{
    const int64_t f = bus_stl_cpp::pay_factor(bus_size(b));
    int64_t sum = 0;
    for (int32_t fol : b.spcs) {
        const int64_t p = bus_fol_pay(fol);
        sum = std::clamp<int64_t>(sum + p * f, INT32_MIN * int64_t{8}, INT32_MAX * int64_t{8});
    }
    if (sum != 0 && b.ras != 0)
        sum = bus_pct(sum, 100 + int64_t{b.ras});
    return bus_sat32(sum);
}

int32_t bus_spc_weight(const bus_t& b)
{
    const int32_t skl = bus_skl(b);
    int64_t w = 0;
    for (int32_t fol : b.spcs)
        w += bus_fol_prof_skl(fol) == skl ? 2 : 1;
    return bus_sat32(w);
}

int32_t bus_aid_bonus(const bus_t& b, bool rolled)
{
    using namespace bus_stl_cpp;
    const unit_t* mgr = bus_manager(b);
    const bool ft_mgr = mgr && full_time(b);
    if ((ft_mgr ? 1u : 0u) + b.spcs.size() < 2)
        return 0;
    const int32_t skl = bus_skl(b);
    std::vector<int64_t> vals;
    if (ft_mgr)
        vals.push_back(u_skl_total(*mgr, skl));
    for (int32_t fol : b.spcs)
        if (bus_fol_prof_skl(fol) == skl)
            vals.push_back(bus_fol_eff_lv(fol));
    if (vals.size() < 2)
        return 0;
    std::sort(vals.begin(), vals.end());
    vals.pop_back();
    const int32_t sz = bus_size(b);
    const int64_t need = (sz == 2 ? 30 : sz == 3 ? 40 : 20) - 10;
    int32_t aid = 0;
    for (int64_t v : vals) {
        const int64_t r = rolled ? roll_d20() : 10;
        if (r + v >= need)
            aid += 2;
    }
    return aid;
}

void bus_prf_mod(const bus_t& b, bus_prf_t& r)
{
    using namespace bus_stl_cpp;
    Str lines;
    int64_t mod = 0;
    auto term = [&](int64_t v, const Str& label, bool always) {
        mod += v;
        if (v != 0 || always)
            term_line(lines, v, label);
    };
    const bus_tp_t& tp = bus_type(b);
    const unit_t* mgr = bus_manager(b);
    term(bus_skl_value(b), tx(u"s_skl_1_mod"), true);
    if (full_time(b))
        term(2, tx(u"s_full_time"), false);
    else if (!bus_skl_covered(b))
        term(-8, tx(u"s_part_time"), false);
    if (b.flags & (bus_f_top | bus_f_top2))
        term(2, tx(u"s_top_cfg"), false);
    if (b.flags & bus_f_mob)
        term(-2, tx(u"s_bus_mob"), false);
    const town_sz_t& ts = bus_town_sz(b);
    term(ts.bus_roll, ts.n, false);
    const int32_t sz = bus_size(b);
    term(sz <= 1 ? 1 : sz >= 3 ? -4 : 0, bus_size_text(sz), false);
    if (tp.rsk <= 1)
        term(1, tx(u"s_low_rsk"), false);
    else if (tp.rsk >= 3)
        term(-4, tx(u"s_hgh_rsk"), false);
    term(b.ups, tx(u"s_upgs"), false);
    term(-int64_t{b.pfs}, tx(u"s_bus_pfs"), false);

    int64_t hor = 0, lcl = 0;
    for (const auto& o : buss) {
        if (!o || o.get() == &b || o->t != b.t || o->skl != b.skl)
            continue;
        --hor;
        if (o->loc == b.loc)
            lcl -= 4;
    }
    r.hor_cpt += hor;
    r.lcl_cpt += lcl;
    term(hor, tx(u"s_hor_cpt"), false);
    term(lcl, tx(u"s_lcl_cpt"), false);

    const auto sec = bus_sec_skl_values(b, mgr);
    const int64_t v1 = !sec.empty() ? sec[0].second : 0;
    const int64_t v2 = sec.size() > 1 ? sec[1].second : 0;
    term(std::min(v1, v2) / 5, tx(u"s_skl_2_bns"), false);
    term(bus_spc_weight(b), tx(u"s_spcs"), false);
    if (bus_skl(b) == skl_attack && mgr)
        attack_terms(*mgr, mod, lines);
    if (mgr && mgr->pwrs.has(fid::pwr_bus_survey))
        term(pwr_by_id(fid::pwr_bus_survey).v, tx(u"s_bus_svy"), false);
    term(fea27_uses(), tx(u"s_alv"), false);
    for (const bus_evt_rec_t& e : b.evts)
        term(e.contrib(), bus_evt_by_id(e.id).n, false);

    r.mod += mod;
    const uint32_t hc = sign_col(mod);
    r.brk = mk_h2(str_fmt(u"<c=#%08x>%s</c><b><c=#%08x>%I64d</c></b>", hc, txt_colon(tx(u"s_prf_mod").c_str()), col_hilite,
                          mod));
    r.brk += u"\n";
    r.brk += lines;
}

void bus_settle(bus_t& b, bus_prf_t& r, int32_t mode)
{
    using namespace bus_stl_cpp;
    const bool apply = (mode & bus_stl_apply) != 0;
    const bool status = (mode & bus_stl_status) != 0;
    if (b.flags & bus_f_brk) {
        if (status) {
            r.sts += mk_c_red(tx(u"s_brked").c_str());
            r.sts += u"\n";
        }
        return;
    }
    const bus_tp_t& tp = bus_type(b);
    month_t m = month_base(b, r);
    if (!m.operates && status) {
        r.sts += txt_label_value(tx(u"s_mon_mnt").c_str(), gold_sign_text(r.mnt).c_str());
        r.sts += u"\n";
        return;
    }
    unit_t* mgr = bus_manager(b);
    if (mgr) {
        month_profit(b, r, m, apply);
        r.rpt = profit_report(b, r, m);
    }
    if (!apply)
        return;

    if (!pay_month(b, m, r.mnt != 0 ? r.mnt : r.prf, mgr != nullptr))
        return;
    if (!m.operates) {
        b.pss = 0;
        bus_add_sat(b.mtns, 1);
        b.flags &= ~bus_f_rdy;
        return;
    }
    count_month(b, r.prf);
    growth_notes(b);
    manager_level(b, mgr);
    standing_gains(b, tp);
    b.flags &= ~bus_f_rdy;
}

void bus_make_products(bus_t& b, int64_t profit)
{
    using namespace bus_stl_cpp;
    const bus_tp_t& tp = bus_type(b);
    if (tp.prds.empty())
        return;
    const int64_t v = profit * 10 / 100;
    std::vector<int32_t> order = tp.prds;
    vec_shuffle(order);
    const int32_t kinds_max = bus_size(b);
    int32_t kinds = 0;
    std::vector<itm2_t> made;
    for (int32_t tpl : order) {
        itm2_t it;
        it.set(tpl, 1);
        const double price = it.value();
        if (!(price <= static_cast<double>(v)))
            continue;
        const int64_t whole = static_cast<int64_t>(std::floor(std::min(price, 9.0e18)));
        const int64_t n = whole < 1 ? 1 : std::min<int64_t>(v / whole, INT32_MAX);
        bool found = false;
        for (size_t i = 0; i + 1 < b.prds.size(); i += 2)
            if (b.prds[i] == tpl) {
                bus_add_sat(b.prds[i + 1], n);
                found = true;
                break;
            }
        if (!found) {
            b.prds.push_back(tpl);
            b.prds.push_back(static_cast<int32_t>(n));
        }
        bus_add_sat(b.get_g, n * std::max<int64_t>(whole, 0));
        it.set_count(static_cast<int32_t>(n));
        made.push_back(it);
        if (++kinds >= kinds_max)
            break;
    }
    if (bus_cfg & cfg_prd_log)
        for (const itm2_t& it : made)
            bus_log(b, mk_c_green(str_fmt(u"+%s", mk_itm_line(it, 0)).c_str()));
}

int32_t bus_invest(const bus_t& b)
{
    const int64_t f = bus_stl_cpp::bus_town_sz(b).bus_cost;
    return bus_sat32(int64_t{bus_type(b).cap} * f * 1000);
}

int32_t bus_open_cost(const bus_t& b)
{
    int64_t premises;
    if (b.flags & bus_f_mob)
        premises = 500;
    else {
        const int32_t res = bus_type(b).res;
        premises = res <= 1 ? 1000 : res == 2 ? 5000 : 100000;
    }
    return bus_sat32(int64_t{bus_invest(b)} + premises);
}

void bus_log(const bus_t& b, const Str& text)
{
    ui_notify(str_fmt(u"%s: %s", bus_label(b, 16), text), bus_col_normal, bus_notice_font, 3);
}

Str bus_next_settlement()
{
    const int64_t next = (int64_t{game_day} / month_len + 1) * month_len;
    return str_fmt(u"%s%s", mk_ico(u"day"), mk_date(bus_sat32(next)));
}

Str rel_gain_text(int32_t amount)
{
    return mk_c_green(str_fmt(u"%+d %s", amount, bus_stl_cpp::tx(u"relation")).c_str());
}

Str rep_gain_text(int32_t amount)
{
    return str_fmt(u"%s%s", mk_c_green(str_fmt(u"%+d", amount).c_str()), mk_ico(u"rep"));
}
