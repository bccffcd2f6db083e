// Whether a unit may take a power, and the prerequisite text of a power.
#include <algorithm>

#include "base/str_fmt.h"
#include "base/text_rec.h"
#include "rules/aln.h"
#include "rules/cls.h"
#include "rules/fixed_ids.h"
#include "rules/pwr.h"
#include "rules/vocab.h"

namespace pwr_req {

// The name of a text key.
const Str& tx(const char16_t* key) { return get_text(key).n; }

// A text key's name formatted with one value.
template <class T>
Str tx_fmt(const char16_t* key, const T& v)
{
    // The text itself is the format string, so its placeholder must fit the type of v: s_x_ua is
    // given a Str, s_x_per_day an int32_t.
    return str_fmt(tx(key).c_str(), v);
}

// A count in a text key's form for it (singular for one).
Str tx_count(const char16_t* key, int32_t n)
{
    return str_fmt(text_count_form(key, n).c_str(), n);
}

// A service answer, or an empty text without the service.
template <class F, class... A>
Str svc_text(const F& f, A... a)
{
    return f ? f(a...) : Str();
}

// Has permanent spell resistance: power 393 or any power of handler 60.
bool has_perm_sr(const u_facts_t& u)
{
    if (u.knows_pwr(393)) return true;
    const auto& l = pwrs_of_func(60);
    return std::any_of(l.begin(), l.end(), [&](int32_t id) { return u.knows_pwr(id); });
}

// The extra requirement (code, value) holds.
bool req_ex_ok(const u_facts_t& u, const u_facts_t* other, int32_t code, int32_t value)
{
    // Codes from 1 up are skills or skill groups with value as the minimum; 0 and codes below -7
    // reach the default and count as met.
    if (code >= 1) return u.skl_req_ok(code, value);
    switch (code) {
    case -1: return u.lang_count() >= value;
    case -2: return u.nwpn_count() >= value;
    // A unit without an alignment fails. Otherwise one shared group bit is enough: masks 5 and 4
    // pass, 1 and 4 do not.
    case -3: return u.aln() != 0 && (svc_aln_grps(u.aln()) & svc_aln_grps(value)) != 0;
    case -4: return has_perm_sr(u);
    // Here value is the school; the spell level is fixed at 9.
    case -5: return u.has_school_spl(value, 9);
    // Only this code and -7 look at other when the caller passes one; every other requirement is
    // tested on u.
    case -6: return (other ? *other : u).has_max_ring_spl(3);
    case -7: return (other ? *other : u).has_max_ring_spl(1);
    default: return true;
    }
}

// Class part of the prerequisite text (without its separator).
Str cls_part(const Pwr& p)
{
    // Callers must make sure cls_ids is not empty, since its first entry is read without a check;
    // req_text does so.
    int32_t l = p.cls_lvs.empty() ? 0 : p.cls_lvs[0];
    // Class 0 stands for the character level: read_pwr stores it when a record has a level but no
    // class mask.
    if (p.cls_ids[0] == 0) {
        Str s = str_fmt(u"%s %d", tx(u"s_pc_lv"), l);
        if (l == 21) s += str_fmt(u"%s(%s)", u" ", tx(u"s_epic"));
        return s;
    }
    // A level shared by all classes is written once at the end, as in "A/B 3"; differing levels
    // follow each name, as in "A 3/B 5".
    bool one_lv = p.cls_lvs.size() <= 1 ||
                  std::all_of(p.cls_lvs.begin(), p.cls_lvs.end(), [&](int32_t x) { return x == l; });
    Str s;
    if (one_lv) {
        for (int32_t c : p.cls_ids) {
            if (!svc_cls_in_pc_all(c)) continue;
            if (!s.empty()) s += u"/";
            s += svc_cls_name(c);
        }
        if (l > 0) s += str_fmt(u"%s%d", u" ", l);
        return s;
    }
    for (size_t i = 0; i < p.cls_ids.size(); ++i) {
        int32_t c = p.cls_ids[i];
        if (!svc_cls_in_pc_all(c)) continue;
        int32_t cl = i < p.cls_lvs.size() ? p.cls_lvs[i] : 0;
        s += str_fmt(u"%s%s%d/", svc_cls_name(c), u" ", cl);
    }
    s.drop_back(1);
    return s;
}

// Extra requirements part: each pair's text followed by the separator.
void req_ex_part(Str& out, const Pwr& p)
{
    const pwr_svc_t& svc = pwr_svc();
    for (const auto& [code, value] : p.req_ex) {
        if (code >= 1) {
            out += str_fmt(u"%s %d", svc_text(svc.skl_name, code), value);
        } else {
            switch (code) {
            case -1:
                // The count goes in parentheses after the name of skill 35, though req_ex_ok tests
                // lang_count and not ranks in that skill.
                out += svc_text(svc.skl_name, 35);
                out += str_fmt(u" (%s)", tx_count(u"s_x_langs", value));
                break;
            case -2: out += tx_count(u"s_x_nwpns", value); break;
            case -3: out += tx_fmt(u"s_x_ua", svc_aln_name(value)); break;
            case -4: out += tx(u"s_has_perm_sr"); break;
            case -5: out += tx(u"s_has_som_9"); break;
            case -6: out += tx(u"s_has_cst_max_spl"); break;
            case -7: out += tx(u"s_has_acst_max_spl"); break;
            default: break;
            }
        }
        out += u", ";
    }
}

}  // namespace pwr_req

uint32_t svc_aln_grps(int32_t aln)
{
    const auto& seam = pwr_svc().aln_grps;
    // Code -3 reads both the unit's and the required alignment through here, so a seam has to
    // answer for both.
    return seam ? seam(aln) : u_aln_by_id(aln).mask;
}

bool svc_cls_in_pc_all(int32_t c)
{
    const auto& seam = pwr_svc().cls_in_pc_all;
    return seam ? seam(c) : cls_in_pc_all(c);
}

Str svc_cls_name(int32_t c)
{
    const auto& seam = pwr_svc().cls_name;
    return seam ? seam(c) : cls_by_id(c).n;
}

Str svc_aln_name(int32_t aln)
{
    const auto& seam = pwr_svc().aln_name;
    return seam ? seam(aln) : u_aln_by_id(aln).n;
}

bool pwr_reqs_ok(const u_facts_t& u, const Pwr& p)
{
    for (int32_t id : p.req_pwrs)
        if (id != 0 && !u.knows_pwr(id)) return false;
    // What n counts depends on the power: levels in class 6 for 387, sneak-attack dice for 334,
    // uses per day for a daily power, otherwise times taken. The pair (334, 3) thus needs 3 dice.
    // pwr_reqs_text branches the same way, so change both together.
    for (const auto& [id, n] : p.req_pwrs2) {
        int32_t have = 0;
        if (id == 387)
            have = u.class_level(6);
        else if (id == 334)
            have = u.snk_atk_dice();
        else if (pwr_uses_daily(pwr_by_id(id)))
            have = u.pwr_day_uses(id);
        else
            have = u.pwr_count(id);
        if (have < n) return false;
    }
    return true;
}

// Stops at the first requirement that fails. cls_lv matters only for spells; for other powers the
// class level is read from u.
bool pwr_can_take(const u_facts_t& u, int32_t cls, int32_t cls_lv, int32_t id, const u_facts_t* other)
{
    const Pwr& p = pwr_by_id(id);
    // Spells are decided by the class alone, so none of the checks below apply to them.
    if (p.flags & pwf_spl) return cls_spl_ok(cls, cls_lv, p);
    if ((id == fid::pwr_ft_hardy || id == fid::pwr_ft_stone_hide) && u.rank() == 4) return false;
    // An x_max of 0 sets no limit on how often the power is taken.
    if (p.x_max > 0 && u.pwr_count(id) >= p.x_max) return false;
    // The level in cls counts only when a class is given and the record names real classes.
    // Otherwise lv_v is compared with the character level, and 0 there asks for nothing.
    if (cls != 0 && !p.cls_ids.empty() && p.cls_ids[0] != 0) {
        int32_t need = pwr_lv_in_cls(p, cls);
        if (need == pwr_lv_never || u.class_level(cls) < need) return false;
    } else if (p.lv_v != 0 && u.lv() < p.lv_v) {
        return false;
    }
    if (p.bab > 0 && u.bab() < p.bab) return false;
    if (p.req_cl > 0 && u.caster_lv() < p.req_cl) return false;
    for (size_t i = 0; i < p.abis.size(); ++i)
        if (p.abis[i] > 0 && u.abi(static_cast<int32_t>(i)) < p.abis[i]) return false;
    if (!pwr_reqs_ok(u, p)) return false;
    for (const auto& [code, value] : p.req_ex)
        if (!pwr_req::req_ex_ok(u, other, code, value)) return false;
    // These two powers also need a non-empty choice list, which is asked for only once everything
    // else holds.
    if (id == fid::pwr_ft_broad_study || id == fid::pwr_ft_quick_gift) return u.has_pwr_choice(id);
    return true;
}

void pwr_reqs_text(Str& out, const Pwr& p)
{
    for (int32_t id : p.req_pwrs) {
        const Pwr& r = pwr_by_id(id);
        // Plain required powers prefer the short name, while the counted ones below use the full
        // name.
        out += r.a.empty() ? r.n : r.a;
        out += u", ";
    }
    const auto& mat = pwr_svc().dr_mat_text;
    for (const auto& [id, n] : p.req_pwrs2) {
        const Pwr& r = pwr_by_id(id);
        out += r.n;
        out += u" ";
        // The number is worded to suit the power: (334, 3) ends in "+3d6", and an ordinary power
        // taken twice in "(2)".
        if (id == 387)
            out += str_fmt(u"(%s)", pwr_req::svc_text(mat, n));
        else if (id == 334)
            out += str_fmt(u"+%dd6", n);
        else if (pwr_uses_daily(r))
            out += pwr_req::tx_fmt(u"s_x_per_day", n);
        else
            out += str_fmt(u"(%d)", n);
        out += u", ";
    }
}

// Gives one line with the requirements in a fixed order: class, base attack, caster level,
// abilities, powers, then the extra ones. Spells give an empty text.
Str Pwr::req_text() const
{
    namespace pr = pwr_req;
    if (flags & pwf_spl) return Str();
    Str w;
    if (!cls_ids.empty()) {
        w += pr::cls_part(*this);
        w += u", ";
    }
    if (bab > 0) w += str_fmt(u"%s +%d, ", pr::tx(u"s_bab"), bab);
    if (req_cl > 0) w += str_fmt(u"%s %d, ", pr::tx(u"s_cl"), req_cl);
    for (size_t i = 0; i < abis.size(); ++i) {
        if (abis[i] == 0) continue;
        const text2_t& a = abi_txt(static_cast<int32_t>(i));
        w += str_fmt(u"%s %d, ", a.a.empty() ? a.n : a.a, abis[i]);
    }
    pwr_reqs_text(w, *this);
    pr::req_ex_part(w, *this);
    if (flags & pwf_auto) {
        w += pr::tx(u"auto_gained");
        w += u", ";
    }
    if (!w.empty()) {
        // Every part ends in a comma and a blank, so cutting two characters removes the last
        // separator; a new part must end the same way.
        w.drop_back(2);
        return str_fmt(u"<c=ty>%s: </c>%s", pr::tx(u"pre_req"), w);
    }
    // With nothing to list, either flag suppresses the line altogether; without them it says there
    // are no prerequisites.
    if (flags & (pwf_no_req4 | pwf_no_req20)) return Str();
    return str_fmt(u"<c=ty>%s: </c>%s", pr::tx(u"pre_req"), str_fmt(u"<c=a>%s</c>", pr::tx(u"s_none")));
}
