/*
 * Builds the marked-up text of a unit's immunities, resistances, reductions, special figures and
 * passive powers, and counts its linked tips. u_traits_body runs the builders in display order
 * over one string, trims the final line feed and then counts, so the count is the same whether or
 * not the caller takes the text. Figures come from fixed places in u.drv, condition immunities
 * from u.imms and u.traits. The builders rely on endings: open lists leave a trailing ", " and
 * finished lines a line feed, which a later step trims or replaces.
 */
#include "sheets/u_traits.h"

#include <algorithm>

#include "base/dice.h"
#include "base/lua_sc.h"
#include "base/str_fmt.h"
#include "base/text_rec.h"
#include "items/ie.h"
#include "items/imat.h"
#include "rules/cls.h"
#include "rules/cond.h"
#include "rules/dmg.h"
#include "rules/hr.h"
#include "rules/pwr.h"
#include "rules/race.h"
#include "rules/skl.h"
#include "sheets/pwr_text.h"
#include "sheets/sheet_opts.h"
#include "sheets/tip_ids.h"
#include "units/record/u_unit.h"

namespace u_traits {

// Derived block places of the figures the traits show.
constexpr size_t d_ctr_atk = 32, d_dice1 = 33, d_dice2 = 34, d_elm = 35, d_pe = 36, d_ne = 37, d_to_heal = 38,
                 d_spl_fail = 39, d_best = 40, d_best_arg = 41, d_rd = 53, d_dr = 84, d_er = 85, d_res = 86,
                 d_ac_rng = 117, d_sr = 118, d_unsr = 119, d_hr = 122, d_be_heal = 124, d_heal1 = 125,
                 d_heal2 = 126, d_miss = 129;
constexpr int32_t cond_never_imm = 66;          // never listed as a condition immunity
constexpr int32_t imx_mind = 2, imx_disease = 10;
constexpr int32_t cf_mind = 0x400, cf_disease = 0x100000;
constexpr int32_t pwr_byp_mat8 = 198, pwr_byp_mat10 = 199, pwr_shift_hard = 302;

int32_t drv(const unit_t& u, size_t i) { return u.drv[i]; }

// Drop last: removes the final character, when there is one.
void drop_last(Str& s)
{
    if (!s.empty()) s.drop_back(1);
}

// The "_conds_imm" list, read from the data each time (the sheet is rebuilt rarely).
std::vector<int32_t> conds_imm()
{
    std::vector<int> v;
    sc_t& sc = script_context();
    // Without a Lua state the list is empty, so mk_u_cond_imms can still write the immunity kinds
    // but no single conditions.
    if (sc.L == nullptr) return {};
    sc.push_global("_conds_imm");
    if (lua_istable(sc.L, -1)) sc.to_int_vec(v, -1);
    // The pushed global is popped whether or not it was a table; skipping this would leave one
    // more value on the Lua stack per call.
    lua_pop(sc.L, 1);
    return std::vector<int32_t>(v.begin(), v.end());
}

bool has(const std::vector<int32_t>& v, int32_t x) { return std::find(v.begin(), v.end(), x) != v.end(); }

// Listed condition: shown as its own immunity, not covered by a kind entry.
bool listed_cond(const unit_t& u, int32_t c)
{
    // A broader kind already printed by mk_u_cond_imms wins over the single condition. With trait
    // 2 present, a condition whose flags contain 0x400 is left out, because the kind 2 entry
    // stands for it; trait 10 does the same for 0x100000.
    if (c == cond_never_imm || !has(u.imms, c)) return false;
    const int32_t f = cond_by_id(c).flags;
    if (has(u.traits, imx_mind) && (f & cf_mind)) return false;
    if (has(u.traits, imx_disease) && (f & cf_disease)) return false;
    return true;
}

// Row formats of the figures.
enum class fmt_t { a, p, d, s, r };

struct fig_row_t {
    const char16_t* key;
    fmt_t fmt;
    size_t at;
    bool bypass;  // followed by the bypass mark
};

// Row order is display order. The formats are a for a plain number, p for a percentage, d for a
// value code shown as damage, s for a level with an item effect, and r for a number whose tip is
// linked by key.
constexpr fig_row_t fig_rows[] = {
    {u"er", fmt_t::a, d_er, false},          {u"ac_rng", fmt_t::a, d_ac_rng, false},
    {u"bounce_p", fmt_t::d, d_dice1, false}, {u"bounce_f", fmt_t::d, d_dice2, false},
    {u"ctr_atk", fmt_t::p, d_ctr_atk, false}, {u"auto_sum", fmt_t::s, d_best, false},
    {u"hr", fmt_t::a, d_hr, true},           {u"auto_heal1", fmt_t::a, d_heal1, true},
    {u"auto_heal2", fmt_t::a, d_heal2, true}, {u"be_heal", fmt_t::a, d_be_heal, false},
    {u"to_heal", fmt_t::a, d_to_heal, false}, {u"elm_dmg", fmt_t::a, d_elm, false},
    {u"pe_dmg", fmt_t::a, d_pe, false},      {u"ne_dmg", fmt_t::a, d_ne, false},
    {u"tr", fmt_t::a, 0, false},             {u"sr", fmt_t::r, d_sr, false},
    {u"unsr", fmt_t::r, d_unsr, false},      {u"spl_fail", fmt_t::p, d_spl_fail, false},
};

bool arcane(const unit_t& u)
{
    for (int32_t c : u.cls_ids())
        if (has(clss_arcane, c)) return true;
    return false;
}

// One figure row; false when its figure is absent.
bool fig_row(Str& out, const unit_t& u, const fig_row_t& r)
{
    // Turn resistance has no place in the derived block: never shown.
    const int32_t v = r.at == 0 ? 0 : drv(u, r.at);
    // Zero counts as absent, but a negative figure is still written.
    if (v == 0) return false;
    if (r.fmt == fmt_t::p && r.at == d_spl_fail && !arcane(u)) return false;
    const text2_t& t = get_text(r.key);
    switch (r.fmt) {
    case fmt_t::a: out.append_fmt(u"<t=\"%s\"><c=y>%s</c> %d</t>\n", t.d, t.n, v); break;
    case fmt_t::p: out.append_fmt(u"<t=\"%s\"><c=y>%s</c> %d%%</t>\n", t.d, t.n, v); break;
    case fmt_t::d:
        out.append_fmt(u"<t=\"%s\"><c=y>%s</c> %s %s</t>\n", t.d, t.n, value_code_text(v), get_text(u"dmg").n);
        break;
    case fmt_t::s:
        out.append_fmt(u"<t=\"%s\"><c=y>%s</c> %s %d %s</t>\n", t.d, t.n, get_text(u"lv").n, v,
                       item_effect(drv(u, d_best_arg)).n);
        break;
    // Here the tip is a link built from the key, so "sr" gives $s_sr_nd, where the other formats
    // put the description text itself into the tag.
    case fmt_t::r: out.append_fmt(u"<t=$s_%s_nd><c=y>%s</c> %d</t>\n", r.key, t.n, v); break;
    }
    return true;
}

// Passive powers: the unit's power lines of trait powers.
void pwr_lines(Str& out, const unit_t& u)
{
    for (const auto& [id, ent] : u.pwrs.ents) {
        if (!pwr_exists(id)) continue;
        const Pwr& p = pwr_by_id(id);
        if (!(p.flags & 0x3C)) continue;
        if ((p.flags2 & 0x100) && !u_xs_wip_pwrs) continue;
        // A power needs bit 0x20 set, bit 0x80 clear and action kind 1: flags 0x20 can pass, 0xA0
        // cannot.
        if (!(p.flags & 0x20) || (p.flags & 0x80) || p.act_kind() != 1) continue;
        if (id == pwr_shift_hard && !hr_shift_hard) continue;
        u_pwr_line(out, u, id, 0);
        out.append(u"\n");
    }
}

}  // namespace u_traits

namespace ut = u_traits;

int32_t tip_tag_count(const Str& text)
{
    const std::u16string_view s = text.view();
    int32_t n = 0;
    // The search resumes three characters on, past the tag just found. Labels written as "<c=y t="
    // do not match, so an immunity line with its label and two damage types counts 2, not 3.
    for (size_t at = s.find(u"<t="); at != std::u16string_view::npos; at = s.find(u"<t=", at + 3)) ++n;
    return n;
}

Str mk_u_res_list(const unit_t& u, int32_t value, const char16_t* key)
{
    Str out;
    // The match is exact: a type at 75 appears in none of the lists mk_u_imm_res asks for. Type t
    // sits at place 86 + t, so type 3 is read from 89.
    for (int32_t t = 1; t <= 10; ++t)
        if (ut::drv(u, ut::d_res + size_t(t)) == value)
            out.append_fmt(u"<t=#dt_%d>%s</t>, ", t, dmg_type_by_id(t).n);
    if (out.empty()) return out;
    out.drop_back(2);
    out.append(u"\n");
    return str_cat(str_fmt(u"<c=y t=$%s_nd>%s</c> ", key, get_text(key).n), out);
}

void mk_u_cond_imms(const unit_t& u, Str& text)
{
    for (int32_t c : ut::conds_imm())
        if (ut::listed_cond(u, c)) text.append_fmt(u"<t=#cond_%d>%s</t>, ", c, cond_by_id(c).n);
    for (int32_t k = 1; k <= 12; ++k)
        if (ut::has(u.traits, k)) text.append_fmt(u"<t=#imx_%d>%s</t>, ", k, imx_kind_rec(k).n);
}

bool u_has_cond_imm(const unit_t& u)
{
    Str s;
    mk_u_cond_imms(u, s);
    return !s.empty();
}

Str mk_u_imm_res(const unit_t& u)
{
    Str out = mk_u_res_list(u, 100, u"imm");
    const bool dmg_imm = !out.empty();
    if (dmg_imm) {
        // The damage list comes back as a finished line, so its line feed gives way to ", " and
        // the conditions continue under the same label.
        ut::drop_last(out);
        out.append(u", ");
    }
    mk_u_cond_imms(u, out);
    if (!dmg_imm && u_has_cond_imm(u)) out = str_cat(str_fmt(u"<c=y t=$imm_nd>%s</c> ", get_text(u"imm").n), out);
    if (!out.empty()) {
        // Drops the last ", ", which is the one added above when no condition immunities follow
        // it.
        out.drop_back(2);
        out.append(u"\n");
    }
    out.append(mk_u_res_list(u, 50, u"res"));
    out.append(mk_u_res_list(u, 200, u"aff"));
    out.append(mk_u_res_list(u, -100, u"vul"));
    return out;
}

void mk_u_er_dr(const unit_t& u, Str& text)
{
    // Types 4 to 8 use places 57 to 61 and types 22 to 30 use places 75 to 83, just below the
    // general reduction at 84.
    for (int32_t t = 4; t <= 8; ++t)
        if (const int32_t a = ut::drv(u, ut::d_rd + size_t(t)); a != 0)
            text.append_fmt(u"<t=$s_res_ene_nd><c=y>%s%s%s</c> %d</t>\n", dmg_type_by_id(t).n, Str(u" "),
                            get_text(u"s_res").n, a);
    for (int32_t t = 22; t <= 30; ++t)
        if (const int32_t a = ut::drv(u, ut::d_rd + size_t(t)); a != 0)
            text.append_fmt(u"<t=$s_dr_nd><c=y>%s</c> %d/%s</t>\n", get_text(u"s_dr").n, a, dmg_type_by_id(t).n);
}

Str mk_u_bypass(const unit_t& u)
{
    Str list;
    if (u.pwrs.has(ut::pwr_byp_mat8)) list.append_fmt(u"%s,", itm_mat_by_id(8).n);
    if (u.pwrs.has(ut::pwr_byp_mat10)) list.append_fmt(u"%s,", itm_mat_by_id(10).n);
    for (int32_t t = 1; t <= 14; ++t) {
        const int32_t p = dmg_type_by_id(t).pwr_dr_pass;
        if (p != 0 && u.pwrs.has(p)) list.append_fmt(u"%s,", dmg_type_by_id(t).n);
    }
    if (list.empty()) return list;
    // Names are joined with commas, so A and B give "A,B," and after the trim the mark reads "
    // /A,B".
    list.drop_back(1);
    return str_fmt(u"<c=r t=\"%s\"> /%s</c>", get_text(u"unr").d, list);
}

void add_u_bypass(const unit_t& u, Str& text)
{
    const Str m = mk_u_bypass(u);
    if (m.empty()) return;
    // The text must end with a line feed, since its last character is removed unchecked: "x 5" and
    // a line feed become "x 5", the mark, then a new line feed.
    ut::drop_last(text);
    text.append(m);
    text.append(u"\n");
}

Str fami_ico_path(int32_t fami) { return str_fmt(u"familiars/fami_%d", fami); }

int32_t u_traits_body(const unit_t& u, Str* out)
{
    Str s = mk_u_imm_res(u);
    mk_u_er_dr(u, s);
    if (const int32_t m = ut::drv(u, ut::d_miss); m > 0)
        s.append_fmt(u"<t=$s_miss_chance_nd><c=y>%s</c> %d%%</t>\n", get_text(u"s_miss_chance").n, m);
    if (const int32_t dr = ut::drv(u, ut::d_dr); dr != 0) {
        const Str b = mk_u_bypass(u);
        // With no bypass the line ends in "/-", so a reduction of 5 reads "5/-".
        s.append_fmt(u"<t=$s_dr_nd><c=y>%s</c> %d%s</t>\n", get_text(u"s_dr").n, dr, b.empty() ? Str(u"/-") : b);
    }
    for (const ut::fig_row_t& r : ut::fig_rows)
        // The bypass mark belongs to its own row: a row left out must not cut the line before it.
        if (ut::fig_row(s, u, r) && r.bypass) add_u_bypass(u, s);
    if (u.fami != 0)
        s.append_fmt(u"<c=y t=$s_fami_nd>%s</c> <t=#fami_%d_bnd><ico=%s> %s</t>\n", get_text(u"s_fami").n, u.fami,
                     fami_ico_path(u.fami), fami_name(u.fami));
    if (u.drg_anc != 0)
        s.append_fmt(u"<t=$s_drg_anc_nd><c=y>%s</c> %s</t>\n", get_text(u"s_drg_anc").n, drg_anc_name(u.drg_anc));
    ut::pwr_lines(s, u);
    ut::drop_last(s);
    if (out != nullptr) out->append(s);
    return tip_tag_count(s);
}
