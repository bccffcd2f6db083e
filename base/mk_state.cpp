/*
 * Builds mark-up for game amounts. Amounts with a tooltip go through mk_value, gold and glory
 * costs put a shared caption before that mark, and dates, classes and durations are formatted
 * directly.
 */
#include "base/mk_state.h"

#include "base/snippet.h"
#include "base/text_rec.h"

Str mk_gold(double amount, int flags, uint32_t colour)
{
    return mk_value(amount, u"ico/gold", u"$gp2", flags, colour);
}

Str mk_glory(double points, int flags) { return mk_value(points, u"ico/glory", u"$glory_pts_nd", flags, 0); }

Str mk_weight(double weight, int flags) { return mk_value(weight, u"ico/wt", u"$s_wt_lb", flags, 0); }

Str mk_hours_cost(double hours, int flags)
{
    return mk_value(hours, u"ico/clock", u"$s_time_consume_h", flags, 0);
}

namespace mk_state {
// Cost caption: the blank line and "<c=ty>cost: </c>" that open a cost.
Str cost_caption() { return str_fmt(u"\n\n<c=ty>%s%s</c>", get_text(u"cost").n, u": "); }
}  // namespace mk_state

Str mk_gold_cost(double amount) { return str_cat(mk_state::cost_caption(), mk_gold(amount, 0)); }

Str mk_glory_cost(double points) { return str_cat(mk_state::cost_caption(), mk_glory(points, 0)); }

Str mk_date(int32_t day) { return str_fmt(get_text(u"s_date_f").n.c_str(), day); }

Str mk_dc(int32_t dc) { return str_fmt(u"<c=ta>%s%s</c><b>%d</b>", get_text(u"s_dc_a").n, u": ", dc); }

const Str& mk_dc_unknown()
{
    static const Str s = str_fmt(u"<c=ta>%s%s</c><b>?\?</b>", get_text(u"s_dc_a").n, u": ");
    return s;
}

Str mk_hours(int32_t hours)
{
    if (hours < 24) return str_fmt(u"%d<ico=ico/clock>", hours);
    // Whole days first, then any remainder: 50 gives 2 days and 2 hours, 48 just 2 days.
    Str s = str_fmt(u"%d<ico=ico/day>", hours / 24);
    if (hours % 24 != 0) s.append_fmt(u"%d<ico=ico/clock>", hours % 24);
    return s;
}

Str mk_rep(double points, int flags) { return mk_value(points, u"ico/rep", u"$reputation_nd", flags, 0); }
