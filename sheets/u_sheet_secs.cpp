// Bodies of the unit sheet's sections.
#include "sheets/u_sheet_secs.h"

#include <algorithm>

#include "base/text_rec.h"
#include "battle/ai/btl_ai.h"
#include "battle/orders/btl_opportunity_atks.h"
#include "battle/field/btl_aura.h"
#include "battle/loop/btl_state.h"
#include "items/itm2.h"
#include "rules/cond.h"
#include "rules/hr.h"
#include "rules/pwr.h"
#include "rules/pwr_name.h"
#include "rules/vocab.h"
#include "sheets/pwr_text.h"
#include "sheets/sheet_opts.h"
#include "sheets/skl_txt.h"
#include "units/ui/u_itm_line.h"
#include "units/record/u_eqpts.h"
#include "units/powers/u_pwr_q.h"
#include "units/powers/u_pwrs.h"
#include "units/progress/u_skls.h"
#include "units/stats/u_stat_q.h"
#include "units/record/u_unit.h"
#include "units/make/u_names.h"

namespace {

// Fills the sections of the unit sheet and a few shorter texts. The body functions share one
// convention: they append to the given text, or only work out the return value when it is null, so
// collapsed headings and expanded sections draw on the same filter. Text is appended behind
// whatever the caller already has, and trailing separators are trimmed only within the newly added
// part. The sheet_ functions are switch points that use a hook when one is set and the local
// default otherwise. u_sheet_secs_bind passes the conditions text on to the unit names code and
// has to run before that code needs it.
constexpr uint32_t col_pos = 0xFF66EE99;   // a positive value
constexpr uint32_t col_neg = 0xFFEE3366;   // a negative value
constexpr uint32_t col_zero = 0xFFF8F8EE;  // zero
constexpr uint32_t col_phys = 0xFFEEDD33;  // an unadjusted physical score
constexpr uint32_t col_ment = 0xFF6699EE;  // an unadjusted mental score

const char16_t* const abi_keys[6] = {u"abi_str", u"abi_dex", u"abi_con", u"abi_int", u"abi_wis", u"abi_cha"};

const void* u_addr(const unit_t& u) { return static_cast<const void*>(&u); }

// Guards the index before it reaches abi_keys and the per-ability blocks of drv, where 6 or -1
// would read a neighbouring value or leave the array.
bool abi_ok(int32_t abi) { return abi >= 0 && abi < 6; }

int32_t drv_at(const unit_t& u, int32_t i) { return u.drv[static_cast<size_t>(i)]; }

uint32_t sign_col(int32_t v) { return v > 0 ? col_pos : v < 0 ? col_neg : col_zero; }

// Floor of (s - 10) / 2: 9 gives -1, not the 0 of truncation.
int32_t base_mod(int32_t s)
{
    // The subtraction is done in 64 bits so that very low scores can't overflow. Negative
    // differences are rounded away from zero: 7 gives d = -3, (3 + 1) / 2 = 2 and so -2, while 8
    // gives -1.
    const int64_t d = int64_t{s} - 10;
    return static_cast<int32_t>(d >= 0 ? d / 2 : -((-d + 1) / 2));
}

Str abi_short(int32_t abi)
{
    const text2_t& t = get_text(abi_keys[abi]);
    return t.a.empty() ? t.n : t.a;
}

// The from position protects the caller's text: if nothing was added after it, a line feed that
// was already there stays.
void drop_last(Str& s, int32_t from, char16_t c)
{
    if (s.len() > from && s.buf[s.len() - 1] == c) s.erase(s.len() - 1, 1);
}

// Detail row: a key's name and value, linked to its explanation when a link kind is given.
void dtl_row(Str& out, const char16_t* key, const char16_t* link, const unit_t& u, int32_t v)
{
    const Str& n = get_text(key).n;
    if (link != nullptr)
        out.append_fmt(u"<c=ty t=$%s_nd>%s</c> <r t=&u_%s:%p>%d</r>\n", key, n, link, u_addr(u), v);
    else
        out.append_fmt(u"<c=ty t=$%s_nd>%s</c> <r>%d</r>\n", key, n, v);
}

// Picks the powers with flag 0x8, leaving out those with flags2 bit 0x100 unless u_xs_wip_pwrs is
// set. Heading counts and the list both come from here, so a filter changed in this place changes
// both.
std::vector<int32_t> feat_ids(const unit_t& u)
{
    std::vector<int32_t> ids;
    for (const auto& [id, ent] : u.pwrs.ents) {
        const Pwr& p = pwr_by_id(id);
        if ((p.flags & 0x8) == 0) continue;
        if ((p.flags2 & 0x100) != 0 && u_xs_wip_pwrs == 0) continue;
        ids.push_back(id);
    }
    // The stable sort keeps entries that compare equal in their stored order, so the list doesn't
    // shuffle between refreshes.
    std::stable_sort(ids.begin(), ids.end(), pwr_order_less);
    return ids;
}

// The skills text with its names and figures, and the number of lines it shows.
int32_t skls_body(const unit_t& u, int32_t bits, Str* out)
{
    int32_t n = 0;
    // The line count is a by-product of building the text, so the full text is made even when only
    // the count is wanted.
    Str text = u_skls_txt(u, bits, &n);
    if (out != nullptr) out->append(text);
    return n;
}

}  // namespace

// The record is created on first use, so a hook can be set from any start-up code without
// depending on initialisation order. The reference stays valid until the program ends.
u_sheet_hooks_t& u_sheet_hooks()
{
    static u_sheet_hooks_t h;
    return h;
}

std::vector<Str> sheet_auras(const unit_t& u)
{
    const auto& seam = u_sheet_hooks().auras;
    return seam ? seam(u) : u_aura_lines(u);
}

// The hook returns its text, which is appended here, whereas the default writes into the output
// itself; either way the earlier content is kept.
void sheet_pwr_list(Str& out, const unit_t& u, const std::vector<int32_t>& ids)
{
    const auto& seam = u_sheet_hooks().pwr_list;
    if (seam)
        out.append(seam(u, ids, 24));
    else
        u_pwr_lines(out, u, ids, 0, false);
}

void sheet_pwr_line(Str& out, const unit_t& u, int32_t id, int32_t mode)
{
    const auto& seam = u_sheet_hooks().pwr_line;
    if (seam)
        out.append(seam(u, id, mode));
    else
        u_pwr_line(out, u, id, mode);
}

// One line for each effect in the unit's battle record; without effects the list is empty.
std::vector<Str> u_aura_lines(const unit_t& u)
{
    std::vector<Str> lines;
    for (const u_eff_t& e : u.btl.effs)
        lines.push_back(aura_ind_text(e));
    return lines;
}

int32_t u_ai_type(const unit_t& u) { return ai_level(u); }

// Without a battle map the answer is false, and the test comes first so that u_can_aoo isn't
// called outside a battle.
bool u_can_ao_now(const unit_t& u) { return btl_st().map != nullptr && u_can_aoo(u); }

void u_sheet_secs_bind()
{
    // The conditions part of every unit tooltip.
    u_names_hooks().conds_text = [](const unit_t& u) { return mk_u_conds_txt(u); };
}

// An index outside 0 to 5 gives an empty text, and an absent score a grey dash in place of a
// number.
Str mk_u_abi_score(const unit_t& u, int32_t abi, bool base)
{
    if (!abi_ok(abi)) return Str();
    if (drv_at(u, drv_abi_none + abi) != 0) return Str(u"<c=a>-</c>");
    const int32_t sign = drv_at(u, drv_abi_sign + abi);
    // A raised or lowered score takes the sign colour first; only an unadjusted one is coloured by
    // group, 0 to 2 as physical and 3 to 5 as mental. The sign is read from the derived values for
    // base scores too.
    const uint32_t col = sign > 0 ? col_pos : sign < 0 ? col_neg : abi < 3 ? col_phys : col_ment;
    const int32_t v = base ? u.abis[static_cast<size_t>(abi)] : drv_at(u, drv_abi + abi);
    return str_fmt(u"<c=#%08x>%d</c>", col, v);
}

Str mk_u_abi_mod(const unit_t& u, int32_t abi, bool base)
{
    if (!abi_ok(abi)) return Str();
    // The base modifier is worked out from the stored score, the current one is taken from the
    // derived values. A base score of 9 shows as -1 in the negative colour, 14 as +2.
    const int32_t m = base ? base_mod(u.abis[static_cast<size_t>(abi)]) : drv_at(u, drv_abi_mod + abi);
    return str_fmt(u"<c=#%08x>%+d</c>", sign_col(m), m);
}

Str mk_u_abis_table(const unit_t& u, bool base)
{
    // A first base score of 0 stands for scores that are not set yet. mk_u_abis_base makes the
    // same test, so both places must agree.
    if (base && u.abis[0] == 0) return get_text(u"s_pending").n;
    Str s;
    for (int32_t i = 0; i < 6; ++i)
        s.append_fmt(u"<c=y t=#abi_%d_ind tw=512><ico=ico/abi_%d> %s</c>\t<t=&u_abi:%p:%d><r=32>%s</r> <r=32>%s</r></t>\n",
                     i, i, abi_short(i), u_addr(u), i, mk_u_abi_score(u, i, base), mk_u_abi_mod(u, i, base));
    drop_last(s, 0, u'\n');
    return s;
}

Str mk_u_abis_line(const unit_t& u)
{
    Str s;
    for (int32_t i = 0; i < 6; ++i)
        s.append_fmt(u"<t=&u_abi:%p:%d>%s</t>/", u_addr(u), i, mk_u_abi_score(u, i, false));
    // Each score is followed by a slash, and the one left over at the end is removed here.
    drop_last(s, 0, u'/');
    return s;
}

Str mk_u_abis_base(const unit_t& u)
{
    Str s = str_fmt(u"<t=&u_abis_base:%p><ico=ico/abis>", u_addr(u));
    if (u.abis[0] == 0) {
        s.append(u"-/-/-/-/-/-");
    } else {
        for (int32_t i = 0; i < 6; ++i) {
            if (i > 0) s.append(u"/");
            s.append(mk_u_abi_score(u, i, true));
        }
    }
    s.append(u"</t>");
    return s;
}

Str mk_abi_ico(int32_t abi) { return str_fmt(u"<ico=ico/abi_%d t=#abi_%d_ind>", abi, abi); }

// Collects powers whose action kind is not 1 and that lack flag 0x80. They stay in the order of
// the unit's entries, unlike the feats, which are sorted.
std::vector<int32_t> u_sact_ids(const unit_t& u)
{
    std::vector<int32_t> ids;
    for (const auto& [id, ent] : u.pwrs.ents) {
        const Pwr& p = pwr_by_id(id);
        if (p.act_kind() != 1 && (p.flags & 0x80) == 0) ids.push_back(id);
    }
    return ids;
}

int32_t u_abis_body(const unit_t& u, Str* out)
{
    if (out != nullptr) out->append(mk_u_abis_table(u, false));
    return 6;
}

int32_t u_abis_base_body(const unit_t& u, Str* out)
{
    if (out != nullptr) out->append(mk_u_abis_table(u, true));
    return 6;
}

// Unlike its neighbours this returns the ability's current score and not a count, so a heading
// built on it shows the score. A bad index returns 0 and leaves the output alone.
int32_t u_abi_body(const unit_t& u, int32_t abi, Str* out)
{
    if (!abi_ok(abi)) return 0;
    if (out != nullptr) {
        out->append(u.txt.at(abi));
        out->append_fmt(u"<hr><b c=ty>%s%s</b>", get_text(u"mod").n, Str(u": "));
        out->append(mk_u_abi_mod(u, abi, false));
    }
    return drv_at(u, drv_abi + abi);
}

int32_t u_conds_body(const unit_t& u, Str* out)
{
    // Auras are fetched once, and the same list is counted and printed, so the number can't differ
    // from the lines even if a hook supplies them.
    const std::vector<Str> auras = sheet_auras(u);
    const int32_t n = static_cast<int32_t>(u.conds.conds.size() + auras.size());
    if (out != nullptr && n > 0) {
        const int32_t from = out->len();
        for (const auto& [id, app] : u.conds.conds) {
            out->append(cond_inst_text(app, 2, 0));
            out->append(u"\n");
        }
        for (const Str& a : auras) {
            out->append(a);
            out->append(u"\n");
        }
        drop_last(*out, from, u'\n');
    }
    return n;
}

// Empty when the unit has neither conditions nor auras.
Str mk_u_conds_txt(const unit_t& u)
{
    Str s;
    u_conds_body(u, &s);
    return s;
}

int32_t u_dtls_body(const unit_t& u, Str* out)
{
    // Both are settled before the output test because the returned number depends on them even
    // when no text is wanted.
    const bool caster = u.is_caster();
    const bool turn = u.pwrs.has(327);
    if (out != nullptr) {
        Str& o = *out;
        const int32_t from = o.len();
        dtl_row(o, u"s_bab", u"bab", u, u_bab_cls(u));
        // Above level 20 the two figures part: the row before shows the value from u_bab_cls, this
        // one the value from u_bab.
        if (u.lv > 20) dtl_row(o, u"s_bab_ex", u"bab_ex", u, u_bab(u));
        dtl_row(o, u"s_max_atk_m", u"max_atk_m", u, u.atk_val(atk_kind::melee, nullptr));
        dtl_row(o, u"s_max_atk_r", u"max_atk_r", u, u.atk_val(atk_kind::ranged, nullptr));
        dtl_row(o, u"s_tatk_m", u"tatk_m", u, u.atk_val(atk_kind::melee_touch, nullptr));
        dtl_row(o, u"s_tatk_r", u"tatk_r", u, u.atk_val(atk_kind::ranged_touch, nullptr));
        dtl_row(o, u"s_cmb", u"cmb", u, u.atk_val(atk_kind::manoeuvre, nullptr));
        dtl_row(o, u"s_cmd", u"cmd", u, u.def(5));
        dtl_row(o, u"s_ac", u"ac", u, u.def(1));
        dtl_row(o, u"s_tc", u"tc", u, u.def(8));
        dtl_row(o, u"s_fc", u"fc", u, u.def(9));
        dtl_row(o, u"s_save_ft", u"save_ft", u, u.def(2));
        dtl_row(o, u"s_save_rf", u"save_rf", u, u.def(3));
        dtl_row(o, u"s_save_wl", u"save_wl", u, u.def(4));
        dtl_row(o, u"s_sr", nullptr, u, drv_at(u, drv_sr));
        if (caster) {
            dtl_row(o, u"s_unsr", nullptr, u, drv_at(u, drv_sr + 1));
            dtl_row(o, u"s_cl", nullptr, u, u.caster_lv());
            dtl_row(o, u"s_spl_dc", u"spl_dc", u, u.atk_val(atk_kind::spell, nullptr));
        }
        if (turn) dtl_row(o, u"s_turn_ud", u"turn_ud", u, u.atk_val(atk_kind::turning, nullptr));
        drop_last(o, from, u'\n');
    }
    return 13 + (caster ? 3 : 0) + (turn ? 1 : 0);
}

int32_t u_eqpts_body(const unit_t& u, Str* out)
{
    int32_t n = 0;
    for (int32_t i = 0; i < eqpts_t::n_places; ++i) {
        const itm2_t& it = u.eqpts.itm_at(i);
        // Empty places are neither printed nor counted. The counter rises after the output step,
        // so the first item found gets no line feed even if it sits in a late place.
        if (it.id == 0) continue;
        if (out != nullptr) {
            if (n > 0) out->append(u"\n");
            out->append(mk_itm_line(it, 0x10000080));
        }
        ++n;
    }
    return n;
}

// The count comes from the filtered ids and not from the lines written, so it is the same with and
// without an output.
int32_t u_feats_body(const unit_t& u, Str* out)
{
    const std::vector<int32_t> ids = feat_ids(u);
    if (out != nullptr && !ids.empty()) {
        sheet_pwr_list(*out, u, ids);
    }
    return static_cast<int32_t>(ids.size());
}

int32_t u_sacts_body(const unit_t& u, Str* out)
{
    // Either option switches off the filter below and lists every id from u_sact_ids.
    const bool all = u_pnl_unpreps != 0 || hr_spl_cd != 0;
    int32_t n = 0;
    const int32_t from = out ? out->len() : 0;
    for (int32_t id : u_sact_ids(u)) {
        const Pwr& p = pwr_by_id(id);
        // Only powers with flag 0x10 that pass the race test are checked for use, and they drop
        // out when level and uses are both 0. One with level 0 and 1 use stays. The skip comes
        // before the counter, so heading and list agree.
        if (!all && (p.flags & 0x10) != 0 && u_pwr_race_ok(u, p)) {
            const auto [lv, uses] = u_pwrs_lv_uses(u, id);
            if (lv == 0 && uses == 0) continue;
        }
        if (out != nullptr) {
            sheet_pwr_line(*out, u, id, 8);
            out->append(u"\n");
        }
        ++n;
    }
    if (out != nullptr) drop_last(*out, from, u'\n');
    return n;
}

int32_t u_skls_body(const unit_t& u, Str* out)
{
    // Bits 0x4 and 0x2 exclude each other and follow the u_xs_skl_mod option; 0x8 is always set.
    // Bit 0x2000000 is added by the u_xs_skl_trn option.
    int32_t bits = 0x8 | (u_xs_skl_mod != 0 ? 0x4 : 0x2);
    if (u_xs_skl_trn != 0) bits |= 0x2000000;
    return skls_body(u, bits, out);
}

// The fixed mask is 0x2000000, 0x8 and 0x4 together, which is what u_skls_body uses with both
// options on. The result therefore doesn't change with the player's settings.
int32_t u_skls_trn_body(const unit_t& u, Str* out) { return skls_body(u, 0x200000C, out); }

Str mk_u_lvup_line(const unit_t& u)
{
    Str s = mk_u_name(u, 0x1C000000);
    s.append(u"\n");
    s.append(mk_u_abis_base(u));
    // Called without an output, so only the number is taken; the mark is left out when it is 0.
    // The feats below are handled the same way.
    if (const int32_t n = u_skl_list(u, 0x2000000, nullptr, false); n > 0)
        s.append_fmt(u" <t=&u_skls_trn:%p><ico=ico/skls>(%d)</t>", u_addr(u), n);
    if (const int32_t n = u_feats_body(u, nullptr); n > 0)
        s.append_fmt(u" <t=&u_feats:%p><ico=ico/feats>(%d)</t>", u_addr(u), n);
    // The attack bonus appears only for units with a class. Its link changes above level 20,
    // matching the choice made in the attacks heading of the sheet.
    if (u.cls > 0 || !u.clss.empty())
        s.append_fmt(u" <t=&%s:%p c=y>+%d</t>", Str(u.lv <= 20 ? u"u_bab" : u"u_bab_ex"), u_addr(u), u_bab(u));
    return s;
}
