/*
 * Builds the mark-up for a unit's attack section, its hit points and its initiative, and the
 * longer texts behind the links in them. For the section, mk_u_atk_lines walks the basic actions,
 * mk_u_atk_entry decides whether the unit has such an attack, and mk_u_atk_rows formats the attack
 * records. A row's link carries the unit's address, the action and the row index, and
 * mk_u_atk_info finds the same record by building the list again. Both sides must therefore fetch
 * records through recs_of, with the same mode and order.
 */
#include "sheets/u_atk_lines.h"

#include <algorithm>

#include "base/lua_sc.h"
#include "base/str_fmt.h"
#include "base/text_rec.h"
#include "items/itm.h"
#include "items/itm2.h"
#include "items/itm_name.h"
#include "rules/dmg.h"
#include "rules/pwr.h"
#include "rules/pwr_name.h"
#include "rules/vocab.h"
#include "sheets/itm_card.h"
#include "sheets/sheet_opts.h"
#include "sheets/tip_ids.h"
#include "sheets/u_sheet.h"
#include "sheets/u_sheet_secs.h"
#include "sheets/u_traits.h"
#include "units/combat/u_atk_record.h"
#include "units/combat/u_atk_info.h"
#include "units/powers/u_pwr_q.h"
#include "units/record/u_eqpts.h"
#include "units/record/u_unit.h"
#include "units/stats/u_stat_q.h"
#include "units/ui/u_itm_line.h"

namespace u_atk_lines {

constexpr int32_t act_melee = 2, act_ranged = 3, act_mnv_92 = 92;
constexpr int32_t atk_list_opts = 0x1000;  // option bits of the attack-list test
constexpr int32_t recs_mode = 0x10000;     // value flags of the attack records
constexpr uint32_t col_tmp_hp = 0xFF6699EE;
constexpr uint32_t wf_thrown = 0x300;        // thrown weapons: with an enhancement they fly back
constexpr int32_t txt_init = 1, txt_hp = 2;

// Basic attack actions: "_batk_acts" (melee and ranged when the data has no list).
std::vector<int32_t> batk_acts()
{
    std::vector<int> v;
    sc_t& sc = script_context();
    if (sc.L != nullptr) {
        sc.push_global("_batk_acts");
        if (lua_istable(sc.L, -1)) sc.to_int_vec(v, -1);
        // The pop stands outside the table test, so the Lua stack returns to its old height
        // whatever the global holds.
        lua_pop(sc.L, 1);
    }
    // Also reached without a Lua state, or when the global is no table or gives no numbers, so
    // callers always get at least one action.
    if (v.empty()) return {act_melee, act_ranged};
    return std::vector<int32_t>(v.begin(), v.end());
}

std::vector<atk_info_t> recs_of(const unit_t& u, int32_t id)
{
    std::vector<atk_info_t> recs;
    // An id that names no action has no attacks to show.
    if (pwr_exists(id)) u_atk_info(recs, u, id, recs_mode);
    return recs;
}

// Melee action: range 1, melee attack kind, or the manoeuvre 92.
bool melee_act(int32_t id)
{
    // Answered before the look-up, so 92 counts as melee even when no record exists for it.
    if (id == act_mnv_92) return true;
    if (!pwr_exists(id)) return false;
    // A power need not be an action, so the pointer can be null.
    const act_t* a = pwr_by_id(id).as_act();
    return a != nullptr && (a->rng == 1 || a->atk == atk_kind::melee);
}

// Action link: "&pwr:%p" of the power record.
Str pwr_link(int32_t id) { return str_fmt(u"&pwr:%p", static_cast<const void*>(&pwr_by_id(id))); }

// Drop last: removes the final character, when there is one.
void drop_last(Str& s)
{
    if (!s.empty()) s.drop_back(1);
}

// One attack row.
void row(Str& out, const unit_t& u, int32_t id, int32_t i, const atk_info_t& r, uint32_t mode)
{
    if (r.entry.flags & 1)
        out.append_fmt(u"<ico=ico/full_atk_%c t=$s_full_atk_nd> ", melee_act(id) ? u'm' : u'r');
    else
        out.append_fmt(u"<ico=%s t=%s> ", pwr_icon_by_id(id), pwr_link(id));
    // The link names the item in its slot; a natural weapon has none (its item is shared by every
    // unit, no tooltip finds it), and the record's copy dies with the record.
    const auto& own = u.eqpts.eqps;
    // Compares addresses, not ids, and does not read through r.hand; the next line may do so only
    // once a slot has matched.
    const bool in_slot = std::any_of(own.begin(), own.end(), [&r](const itm2_t& it) { return &it == r.hand; });
    const itm2_t* live = in_slot && r.hand->id == r.weapon.id ? r.hand : nullptr;
    uint32_t lb = live != nullptr ? itm_tag_link : 0;
    if (u_pnl_show_wpn_bns) lb |= itm_tag_enh;
    if (u_pnl_show_wpn_ico) lb |= itm_tag_ico;
    if (u_pnl_show_wpn_name) lb |= itm_tag_name;
    // arm_long overrides the two panel options: with both off, the row still shows icon and name.
    if (mode & arm_long) lb |= itm_tag_ico | itm_tag_name;
    const Str label = r.weapon.id != 0 ? (live != nullptr ? *live : r.weapon).mk_tag(lb) : Str();
    if (!label.empty()) out.append_fmt(u"%s ", label);
    // The three numbers in the link are what mk_u_atk_info needs to find this record again. The
    // bonus is printed with its sign, so 5 reads "+5".
    out.append_fmt(u"<t=&u_atk_info:%p:%d:%d><c=g>%+d</c> <c=fc_r>(%s)</c>%s</t>", static_cast<const void*>(&u), id, i,
                   r.atk, dmg_dice_text(r.dmgs), mk_ammo_txt(u, r.weapon, id, false));
}

}  // namespace u_atk_lines

namespace ual = u_atk_lines;

std::vector<int32_t> bits_to_ids(uint32_t bits, int32_t first, int32_t last)
{
    // The range is clamped to 0..31, because shifting a 32-bit value further is undefined. Bits
    // 0xD over 0..3 give 0, 2, 3.
    std::vector<int32_t> ids;
    for (int32_t i = std::max(first, 0); i <= std::min(last, 31); ++i)
        if (bits & (1u << i)) ids.push_back(i);
    return ids;
}

Str mk_pwr_no_atk(int32_t id)
{
    return str_fmt(u"<ico=%s t=%s c=a> <c=a t=$s_none>%s</c>", pwr_icon_by_id(id), ual::pwr_link(id),
                   Str(u"\u2014\u2014\u2014\u2014\u2014\u2014\u2014\u2014"));
}

Str mk_ammo_txt(const unit_t& u, const itm2_t& w, int32_t id, bool lng)
{
    // Only action 3 with a real weapon has ammunition text, so callers may ask for any action and
    // append the result.
    if (id != ual::act_ranged || w.id == 0) return Str();
    const itm_t& tp = w.tmpl();
    const bool thrown = (tp.wpn.wflags & ual::wf_thrown) != 0;
    // A weapon that names no ammunition still passes when it is thrown, since it is then counted
    // itself.
    if (tp.t != 1 || (tp.ammo_id() == 0 && !thrown)) return Str();
    // An enhanced thrown weapon returns here with the infinity sign, before anything is counted.
    if (thrown && w.enh > 0)
        return lng ? str_fmt(u"\n\n<c=y b>%s: </c>\u221e", get_text(u"ammo").n) : Str(u" <c=fc_bb>[\u221e]</c>");
    const int32_t n = u.eqpts.ammo_n(w);
    if (!lng) return n != 0 ? str_fmt(u" <c=fc_bb>[%d]</c>", n) : Str(u" <c=fc_bb>[<c=r>0</c>]</c>");
    Str out = str_fmt(u"\n\n<c=y b>%s: </c>%d", get_text(u"ammo").n, n);
    // The ammunition's own text is added only for a ranged weapon with some left; a thrown one
    // shows just the number.
    if (n > 0 && wpn_is_ranged(tp.wpn))
        if (const Str a = u_ammo_text(u, tp.ammo_id()); !a.empty()) out.append_fmt(u"\n%s", a);
    return out;
}

Str mk_u_atk_rows(const unit_t& u, int32_t id, uint32_t mode, int32_t& n)
{
    const std::vector<atk_info_t> recs = ual::recs_of(u, id);
    // n is the full number of records even when arm_first stops after one row. With three records
    // the caller gets one row and n = 3, from which it makes the "(3)" link.
    n = int32_t(recs.size());
    Str out;
    for (size_t i = 0; i < recs.size(); ++i) {
        if (i > 0) out.append(u"\n");
        ual::row(out, u, id, int32_t(i), recs[i], mode);
        if (mode & arm_first) break;
    }
    return out;
}

Str mk_u_atk_entry(const unit_t& u, int32_t id, bool combine)
{
    // Any action other than 2, including others from the Lua list, is tested as kind 2.
    const int32_t kind = id == ual::act_melee ? 1 : 2;
    // Combined mode keeps a line with the dash mark for a missing attack; otherwise the empty text
    // makes mk_u_atk_lines skip the action.
    if (!u.eqpts.has_atk(kind, ual::atk_list_opts)) return combine ? mk_pwr_no_atk(id) : Str();
    int32_t n = 0;
    Str out = mk_u_atk_rows(u, id, combine ? arm_first : 0, n);
    if (combine && n > 1) out.append_fmt(u" <t=&u_atk_infos:%p:%d>(%d)</t>", static_cast<const void*>(&u), id, n);
    return out;
}

Str mk_u_main_atk(const unit_t& u)
{
    // The same test as in mk_u_atk_entry, made first so that the dash mark never appears here.
    if (u.eqpts.has_atk(1, ual::atk_list_opts)) return mk_u_atk_entry(u, ual::act_melee, true);
    if (u.eqpts.has_atk(2, ual::atk_list_opts)) return mk_u_atk_entry(u, ual::act_ranged, true);
    return Str();
}

Str mk_u_atk_lines(const unit_t& u, uint32_t flags)
{
    Str out;
    for (int32_t id : ual::batk_acts())
        if (const Str e = mk_u_atk_entry(u, id, u_pnl_combine_atks != 0); !e.empty()) out.append_fmt(u"%s\n", e);
    // Each entry was added with a line break after it; the last one goes.
    ual::drop_last(out);
    // With a null target the call only returns the count, which decides between body, link and
    // zero mark.
    const int32_t n = u_sacts_body(u, nullptr);
    if (n > 0) {
        if (!out.empty()) out.append(u"\n");
        if (flags & 0x10)
            u_sacts_body(u, &out);
        else
            out.append_fmt(u"<t=&u_sacts:%p><ico=ico/sacts_16> (%d)</t>", static_cast<const void*>(&u), n);
    } else if (u_pnl_combine_atks && !(flags & 0x10)) {
        out.append(u"\n<t=$s_none><ico=ico/sacts_16> <c=a>(0)</c></t>");
    }
    return out;
}

Str mk_u_atk_info(const unit_t& u, int32_t id, int32_t row)
{
    const std::vector<atk_info_t> recs = ual::recs_of(u, id);
    // The index comes from a link and the records are fresh, so a row that does not exist gives
    // empty text.
    if (row < 0 || size_t(row) >= recs.size()) return Str();
    return mk_atk_info_rec(u, id, recs[size_t(row)]);
}

Str mk_atk_info_rec(const unit_t& u, int32_t id, const atk_info_t& r)
{
    Str out = r.weapon.id != 0 ? itm_mk_card(r.weapon, icf_title) : Str();
    out.append_fmt(u"<c=y b>%s:</c>\n%s\n\n<c=y b>%s:</c>\n%s", get_text(u"atk").n, r.atk_txt, get_text(u"dmg").n,
                   r.dmg_txt);
    // Each step of threat is shown as 5 per cent: a threat of 2 with multiplier 3 reads "10%" and
    // "x3".
    if (r.threat > 0)
        out.append_fmt(u"\n\n<c=y b>%s:</c> %d%% %s, x%d %s", get_text(u"s_crit").n, r.threat * 5,
                       get_text(u"rate").n, r.crit_mult, get_text(u"base_dmg").n);
    if (r.range > 3) out.append_fmt(u"\n<c=y b>%s:</c> %d", get_text(u"rng").n, r.range);
    out.append(mk_ammo_txt(u, r.weapon, id, true));
    if (!r.dmgs.empty()) {
        // Bits 22 to 30 of the first damage entry's flags are used directly as damage type ids.
        const std::vector<int32_t> kinds = bits_to_ids(r.dmgs.front().flags, 22, 30);
        if (!kinds.empty()) {
            out.append_fmt(u"\n\n<c=y b>%s: </c>", get_text(u"s_undr").n);
            for (size_t i = 0; i < kinds.size(); ++i)
                out.append_fmt(u"%s%s", i > 0 ? u", " : u"", dmg_type_by_id(kinds[i]).n);
        }
    }
    return out;
}

Str mk_u_atk_infos(const unit_t& u, int32_t id)
{
    // The short name with its tier mark.
    Str out = pwr_exists(id) ? mk_pwr_title(pwr_by_id(id), 0x100) : Str(u"<h2 c=y></h2>");
    int32_t n = 0;
    // Without arm_first every record gets its row, here with weapon icon and name.
    out.append(mk_u_atk_rows(u, id, arm_long, n));
    return out;
}

Str mk_u_max_atks(const unit_t& u)
{
    const int32_t m = u.atk_val(1, nullptr);
    const int32_t r = u.atk_val(2, nullptr);
    // A tie goes to ranged: 7 and 7 explain the ranged value.
    const int32_t kind = r >= m ? 2 : 1;
    Str body;
    u.atk_val(kind, &body);
    const Str title = get_text(kind == 2 ? u"s_max_atk_r" : u"s_max_atk_m").n;
    Str out = mk_value_heading(title, std::max(m, r), body, nullptr, 3);
    out.append(u"<hr>");
    const std::pair<int32_t, const char16_t*> rows[] = {
        {1, u"s_max_atk_m"}, {2, u"s_max_atk_r"}, {3, u"atk_tm"}, {4, u"atk_tr"}, {6, u"atk_cm"}};
    for (const auto& [k, key] : rows) out.append_fmt(u"<b c=y>%s</b> <r>%d</r>\n", get_text(key).n, u.atk_val(k, nullptr));
    ual::drop_last(out);
    return out;
}

int32_t u_hp_body(const unit_t& u, Str* out)
{
    const int32_t max = u.drv[drv_max_hp];
    // Callers that need only the number pass null and no text is built.
    if (out == nullptr) return max;
    if (u.tmp_hp > 0) out->append_fmt(u"<c=y>%s:</c> <c=#%08x>%d</c>\n", get_text(u"tmp_hp").n, ual::col_tmp_hp, u.tmp_hp);
    // Added in 64 bits and clamped when printed, so large values cannot overflow. With 12 hit
    // points and 5 temporary ones the lines read 5 and 17.
    const int64_t cur = int64_t{u.hp} + u.tmp_hp;
    out->append_fmt(u"<c=y>%s:</c> <c=#%08x>%d</c>\n", get_text(u"cur_hp").n, u_hp_colour(u),
                    int32_t(std::clamp<int64_t>(cur, INT32_MIN, INT32_MAX)));
    out->append_fmt(u"<c=y>%s:</c> <c=w>%d</c><hr>%s", get_text(u"max_hp").n, max, u.txt.at(ual::txt_hp));
    return max;
}

int32_t u_init_body(const unit_t& u, Str* out)
{
    if (out != nullptr) out->append(u.txt.at(ual::txt_init));
    return u.drv[drv_init];
}


