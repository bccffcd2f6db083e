/*
 * Builds the text for a power as one unit has it. mk_u_pwr_name lays down the plain name,
 * mk_u_pwr_suffix adds the unit's part to the same Str, and stack_part formats the count of a
 * power taken several times. The unit's part brings its own leading blank, so a power with nothing
 * to show leaves the name untouched. Tooltip marks that carry the unit's address identify it only
 * while it stays at that address.
 */
#include "units/powers/u_pwr_name.h"

#include "base/num.h"
#include "items/itm.h"
#include "rules/dmg.h"
#include "rules/mon.h"
#include "rules/pwr.h"
#include "rules/pwr_name.h"
#include "units/make/u_companions.h"
#include "units/powers/u_pwr_q.h"
#include "units/record/u_unit.h"

namespace u_pwr_name {
// Address of a unit for its tooltip ids.
const void* addr(const unit_t& u) { return static_cast<const void*>(&u); }

// Stack part: what n takings of a stackable power give, after the blank.
void stack_part(Str& out, const Pwr& p, const unit_t& u, uint32_t flags, int32_t n)
{
    // Widened before multiplying, so a large v times n is clamped to 32 bits rather than
    // overflowing.
    const int64_t vn = int64_t{p.v} * n;
    if (p.id == 1316) {
        out.append_fmt(u"%d", clamp32(vn));
    } else if (p.id == 1315) {
        out.append_fmt(u"(-%d%%)", clamp32(vn));
    } else if (p.flags & 0x10000000) {
        // The first matching flag wins. With n = 3, flag 0x400000 gives "+3d6" and 0x100000 gives
        // "+6d8".
        out.append_fmt(u"%+d", n);
    } else if (p.flags & 0x40000000) {
        out.append_fmt(u"%+d", clamp32(int64_t{n} * 2));
    } else if (p.flags & 0x400000) {
        out.append_fmt(u"+%dd6", n);
    } else if (p.flags & 0x100000) {
        out.append_fmt(u"+%dd8", clamp32(int64_t{n} * 2));
    } else {
        const bool uds = u.pwrs.has_opts(p.id);
        if (uds) out.append_fmt(u"<t=&u_pwr_uds:%p:%d c=tb>", addr(u), p.id);
        // A limit below 1 has nothing to show as a total: 2 takings with x_max 5 give "(2/5)",
        // with x_max 0 just "(2)".
        if ((flags & upn_limits) && p.x_max >= 1)
            out.append_fmt(u"(%d/%d)", n, p.x_max);
        else
            out.append_fmt(u"(%d)", n);
        if (uds) out.append(u"</t>");
    }
}
}  // namespace u_pwr_name

Str& mk_u_pwr_suffix(Str& out, const Pwr& p, const unit_t& u, uint32_t flags)
{
    using namespace u_pwr_name;
    switch (p.id) {
    case 1049:
        out.append_fmt(u"%s<t=&u_fav_enms:%p c=tb>(%d)</t>", u" ", addr(u), int32_t(u.fav_enms.size()));
        return out;
    case 1051:
        // Leaves the switch, not the function, so the general rules below still apply to the
        // power.
        if (u.anm_cmp == 0) break;
        out.append_fmt(u"%s<t=&u_anm_cmp:%p c=tb>(%s)</t>", u" ", addr(u), mon_by_id(u.anm_cmp).n);
        return out;
    case 1420:
        out.append_fmt(u"%s<t=&u_elm_cmp:%p c=tb>(%s)</t>", u" ", addr(u), mon_by_id(u_elm_cmp_id(u)).n);
        return out;
    case 1423:
        out.append_fmt(u"%s(%s%s%d)", u" ", dmg_type_by_id(u_elm_dt(u)).n, u" ", u_pwr_cnt_val(u, 1423));
        return out;
    case 1424:
        out.append_fmt(u"%s(%s)", u" ", dmg_type_by_id(u_elm_dt(u)).n);
        return out;
    case 1400:
        if (u.fav_wpn == 0) break;
        out.append_fmt(u"%s<t=#itm_%d_nd c=tb>(%s)</t>", u" ", u.fav_wpn, item_template(u.fav_wpn).n);
        return out;
    default:
        break;
    }
    // Returns even when the value is 0 or less, so a power of this kind never falls through to a
    // stack count.
    if (p.v_kind == 11) {
        const int32_t v = u_pwr_v_by_lv(u, p);
        if (v > 0) out.append_fmt(u"%s%d/-", u" ", v);
        return out;
    }
    const int32_t n = u.pwrs.count(p.id);
    if ((p.flags & pwf_multi) && n > 0 && !((p.flags & 0x20000000) && !(flags & upn_limits))) {
        out.append(u" ");
        stack_part(out, p, u, flags, n);
    }
    return out;
}

Str mk_u_pwr_name(const Pwr& p, const unit_t& u, uint32_t flags)
{
    // The suffix is held back here and added last, otherwise it would stand between the name and
    // the unit's part.
    Str s = mk_pwr_name_p(p, flags & ~pn_suffix);
    mk_u_pwr_suffix(s, p, u, flags);
    if ((flags & pn_suffix) && pwr_name_hooks().suffix) s.append(pwr_name_hooks().suffix(p));
    return s;
}
