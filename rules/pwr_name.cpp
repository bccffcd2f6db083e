/*
 * Builds the marked-up strings that show a power's name, its class icons and its level icons.
 * mk_pwr_name_p joins the pieces in a fixed order, and mk_pwr_name and mk_pwr_title both go
 * through it, so a change there reaches plain names and headings alike. The hook set is shared and
 * read on every call, so a hook filled later takes effect from the next name on.
 */
#include "rules/pwr_name.h"

#include <algorithm>

#include "rules/cls.h"
#include "rules/dmg.h"
#include "rules/pwr.h"

pwr_name_hooks_t& pwr_name_hooks()
{
    static pwr_name_hooks_t h;
    return h;
}

namespace pwr_name {
// Has: v holds x.
bool has(const std::vector<int32_t>& v, int32_t x) { return std::find(v.begin(), v.end(), x) != v.end(); }
}  // namespace pwr_name

Str mk_pwr_name_p(const Pwr& p, uint32_t flags)
{
    const auto& h = pwr_name_hooks();
    Str s;
    if ((flags & pn_cls_icos) && (p.flags & pwf_spl)) {
        mk_pwr_cls_icos(s, p);
        s.append(u" ");
    }
    if (flags & pn_link) s.append(h.link_open ? h.link_open(p) : str_fmt(u"<t=#pwr_%d>", p.id));
    // An act_kind of 1 gets no tier mark unless bit 0x1000000 of flags2 is set.
    const bool passive = p.act_kind() == 1 && !(p.flags2 & 0x1000000);
    if (!passive && h.tier_mark) {
        const Str tier = h.tier_mark(p, flags);
        if (!tier.empty()) {
            s.append(tier);
            s.append(u" ");
        }
    }
    // The short name a is used only when pn_full is off and the record has one.
    s.append((flags & pn_full) || p.a.empty() ? p.n : p.a);
    if ((flags & pn_suffix) && h.suffix) s.append(h.suffix(p));
    if (flags & pn_link) s.append(u"</t>");
    return s;
}

Str mk_pwr_name(int32_t id, uint32_t flags) { return mk_pwr_name_p(pwr_by_id(id), flags); }

Str mk_pwr_title(const Pwr& p, uint32_t flags) { return str_fmt(u"<h2 c=y>%s</h2>", mk_pwr_name_p(p, flags)); }

Str& mk_pwr_cls_icos(Str& out, const Pwr& p)
{
    for (int32_t c : clss_spl_ico) {
        if (!p.cls_ids.empty() && pwr_name::has(p.cls_ids, c))
            out.append_fmt(u"<ico=clss/cls_%d>", c);
        else
            out.append(u"<dx=16>");
    }
    return out;
}

Str& mk_act_cls_icos(Str& out, const Pwr& a)
{
    bool written = false;
    int32_t last = 0;
    for (size_t i = 0; i < a.cls_ids.size(); ++i) {
        const int32_t c = a.cls_ids[i];
        if (!pwr_name::has(clss_spl_ico, c)) continue;
        const int32_t lv = i < a.cls_lvs.size() ? a.cls_lvs[i] : 0;
        // Levels 1, 1, 2 give a level icon, two class icons, a new level icon and one class icon;
        // written makes a first level of 0 show too.
        if (!written || lv != last) out.append_fmt(u"<ico=ico/_n_32_20_%d bg=ico/_io_16>", lv);
        written = true;
        last = lv;
        out.append_fmt(u"<ico=clss/cls_%d>", c);
    }
    return out;
}

Str mk_paren_int(int32_t n) { return str_fmt(u"(%d)", n); }

Str mk_tgt_kinds(uint32_t mask) { return mask == 0 ? Str() : cre_flags_text(mask); }
