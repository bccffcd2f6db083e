#include "business/bus_specialists.h"

#include <algorithm>
#include <cstdint>

#include "app/game_mode.h"
#include "app/mk_fmt.h"
#include "base/lua_sc.h"
#include "base/rnd.h"
#include "base/str_fmt.h"
#include "base/text_rec.h"
#include "business/bus_opts.h"
#include "business/bus_ui.h"
#include "gui/box.h"
#include "gui/btn.h"
#include "gui/lv.h"
#include "gui/sel_box.h"
#include "rules/skl.h"
#include "scenes/adv_scene.h"
#include "scenes/town_svc.h"
#include "story/npcs.h"
#include "story/npcs_town.h"
#include "units/party/u_pty_gold.h"
#include "units/progress/u_xp.h"
#include "world/sites.h"
#include "world/wsite.h"

namespace bus_spc_cpp {

constexpr uint32_t col_grey = 0xFF808080;
constexpr uint32_t col_white = 0xFFFFFFFF;
constexpr uint32_t col_gold = 0xFFFFD700;
// Followers below this rank are no candidates.
constexpr int32_t min_rank = 8;
// Upgrade points a business needs before it has any specialist slot.
constexpr int32_t min_ups = 5;
// Stand-ins of "no specialist" and "no candidate" when values are compared.
constexpr int32_t no_spc_val = 2000000000;
constexpr int32_t no_cand_val = -2000000000;
// Row values of the dialog that are no follower: a header and the "none" label.
constexpr int32_t row_hdr = 0x40000002;
constexpr int32_t row_none = 0x40000003;
// Dialog: size, flags (no check-all button, no built-in count), font.
constexpr int32_t dlg_w = 640, dlg_h = 800, dlg_flags = 0x4000, dlg_font = 17;
// Confirmation box flags; bus_cfg bit of the confirmations; gold notices, log, refresh, check.
constexpr int32_t cfm_flags = 0x20000;
constexpr int32_t cfg_cfm = 0x80;
constexpr int32_t pay_flags = 15;
// Site type of a village.
constexpr int32_t site_vlg = 1;

const Str& tx(const char16_t* key) { return get_text(key).n; }

bool spc_has(const std::vector<int32_t>& v, int32_t x) { return std::find(v.begin(), v.end(), x) != v.end(); }

void spc_erase(std::vector<int32_t>& v, int32_t x) { v.erase(std::remove(v.begin(), v.end(), x), v.end()); }

// A follower's value in its own skill.
int32_t spc_val(int32_t fol) { return npc_eff_lv(npc_by_idx(fol)); }

bool spc_no_slots(const bus_t& b) { return b.ups < min_ups || (b.flags & bus_f_brk); }

// Weakest present specialist's value (no_spc_val when none), best candidate's (no_cand_val).
int32_t spc_weakest(const std::vector<int32_t>& v)
{
    int32_t w = no_spc_val;
    for (int32_t f : v)
        w = std::min(w, spc_val(f));
    return w;
}
int32_t spc_best(const std::vector<int32_t>& v)
{
    int32_t b = no_cand_val;
    for (int32_t f : v)
        b = std::max(b, spc_val(f));
    return b;
}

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

// Carries out a confirmed change: the fee, the lists, the dismissed sent home, the marks.
void spc_carry_out(bus_t& b, const std::vector<int32_t>& employed, const std::vector<int32_t>& dismissed,
                   int64_t fee)
{
    bus_add_sat(b.spc_buy, fee);
    for (int32_t f : dismissed)
        spc_erase(b.spcs, f);
    bool hired_changed = false, site_changed = false;
    wsite_t* site = cur_site();
    for (int32_t f : employed) {
        hired_changed = hired_changed || spc_has(npcs, f);
        spc_erase(npcs, f);
        spc_erase(bk_npcs, f);
        if (site && spc_has(site->npcs, f)) {
            spc_erase(site->npcs, f);
            site_changed = true;
        }
        b.spcs.push_back(f);
    }
    // The hired followers each have a stand-in unit: rebuild them for the shorter list.
    if (hired_changed)
        npcs_mk_units();
    if (!dismissed.empty())
        npcs_return_home(dismissed);
    if (site_changed)
        town_npcs_dirty = 1;
    npcs_bar_dirty = 1;
    bus_list_dirty = true;
}

}  // namespace bus_spc_cpp

int32_t bus_spc_k(const bus_t& b)
{
    switch (bus_size(b)) {
    case 2: return 2;
    case 3: return 4;
    default: return 1;
    }
}

int64_t bus_spc_fee(const bus_t& b, const std::vector<int32_t>& employed)
{
    using bus_spc_cpp::spc_has;
    const bool party_free = bus_spc_k(b) == 1;
    int64_t fee = 0;
    for (int32_t f : employed)
        if (!(party_free && (spc_has(npcs, f) || spc_has(bk_npcs, f))))
            fee += npc_fee(npc_by_idx(f));
    return fee;
}

void bus_spc_split(const bus_t& b, std::vector<int32_t>& in_spcs, std::vector<int32_t>& oth_spcs,
                   std::vector<int32_t>& in_cands, std::vector<int32_t>& oth_cands)
{
    using namespace bus_spc_cpp;
    in_spcs.clear();
    oth_spcs.clear();
    in_cands.clear();
    oth_cands.clear();
    const int32_t bskl = bus_skl(b);
    for (int32_t f : b.spcs)
        (bskl > 0 && npc_skl(npc_by_idx(f)) == bskl ? in_spcs : oth_spcs).push_back(f);
    // Other skills: the secondary skills (a group stands for its members), which is what a
    // specialist's value counts towards.
    const std::vector<int32_t> sec = bus_sec_skls(b);
    std::vector<int32_t> seen = b.spcs;
    const auto take = [&](const std::vector<int32_t>& list) {
        for (int32_t f : list) {
            // A follower listed twice (or already employed) is one candidate at most.
            if (f <= 0 || !npc_rec_exists(f) || spc_has(seen, f))
                continue;
            seen.push_back(f);
            const npc_rec_t& r = npc_by_idx(f);
            if (npc_rank(r) < min_rank)
                continue;
            const int32_t s = npc_skl(r);
            if (bskl > 0 && s == bskl)
                in_cands.push_back(f);
            else if (s > 0 && spc_has(sec, s))
                oth_cands.push_back(f);
        }
    };
    take(npcs);
    take(bk_npcs);
    if (const wsite_t* site = cur_site())
        take(site->npcs);
}

int32_t bus_spc_state(const bus_t& b)
{
    using namespace bus_spc_cpp;
    if (spc_no_slots(b))
        return 1;
    std::vector<int32_t> in_s, oth_s, in_c, oth_c;
    bus_spc_split(b, in_s, oth_s, in_c, oth_c);
    const int64_t s = bus_spc_slots(b);
    const bool in_free = int64_t(in_s.size()) < s;
    const bool oth_free = int64_t(oth_s.size()) < 2 * s;
    if ((in_free && !in_c.empty()) || (oth_free && !oth_c.empty()))
        return 5;
    if (spc_best(in_c) > spc_weakest(in_s) || spc_best(oth_c) > spc_weakest(oth_s))
        return 3;
    return in_free || oth_free ? 4 : 2;
}

Str bus_spcs_text(const bus_t& b)
{
    using namespace bus_spc_cpp;
    const Str label1 = str_fmt(u"%s %s", tx(u"s_spcs"), mk_skl_ico(bus_skl(b), 16));
    const Str label2 = str_cat(tx(u"s_spcs"), bus_dots_icon(str_fmt(u"#bus_sec_skls_%d", b.t)));
    Str line1, line2;
    if (spc_no_slots(b)) {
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
    using namespace bus_spc_cpp;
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
    using namespace bus_spc_cpp;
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
    using namespace bus_spc_cpp;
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

bool bus_spcs_change(bus_t& b, const std::vector<int32_t>& employed, const std::vector<int32_t>& dismissed)
{
    using namespace bus_spc_cpp;
    const int64_t fee = bus_spc_fee(b, employed);
    if (fee > 0 && !pty_gold_spend_ntf(double(fee), pay_flags))
        return false;
    spc_carry_out(b, employed, dismissed, fee);
    return true;
}

std::vector<int32_t> site_hire_skls(const wsite_t& s)
{
    using namespace bus_spc_cpp;
    if (world_kind == wk_fixed)
        return skls_life_adv1;
    const bool vlg = s.type == site_vlg;
    std::vector<int32_t> out = vlg ? skls_vlg : bus_db().trade_skls;
    const int kept = rnd();
    crt_srand(uint32_t(site_month_seed(s.id)));
    // Wide: a town size at the int32 end must not overflow t + 1.
    const int64_t t = std::max(0, s.town_size);
    vec_shuffle(out);
    const int64_t n = t > 0 ? t + rnd() % (t + 1) : 0;
    out.resize(size_t(std::min<int64_t>(n, int64_t(out.size()))));
    if (!vlg) {
        std::vector<int32_t> life = bus_db().life_skls;
        vec_shuffle(life);
        const int64_t cut = std::max<int64_t>(1, t / 4 + rnd() % (t / 2 - t / 4 + 1));
        life.resize(size_t(std::min<int64_t>(cut, int64_t(life.size()))));
        out.insert(out.end(), life.begin(), life.end());
    }
    rnd_last = kept;
    rnd_reseed();
    const auto pos = [](int32_t skl) {
        const auto it = std::find(skls_life.begin(), skls_life.end(), skl);
        return it - skls_life.begin();
    };
    std::stable_sort(out.begin(), out.end(), [&pos](int32_t a, int32_t c) { return pos(a) < pos(c); });
    return out;
}

void bus_specialists_bind()
{
    town_svc_hooks().site_hire_skls = site_hire_skls;
}
