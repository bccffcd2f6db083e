// Level change summary.
#include "sheets/lv_sum.h"

#include <vector>

#include "base/text_rec.h"
#include "rules/cls.h"
#include "rules/vocab.h"
#include "sheets/pwr_text.h"
#include "units/record/u_unit.h"
#include "units/stats/u_stat_q.h"

namespace lv_sum_cpp {

// The "a" text wins when it is set, and the name fills in for a record without one.
Str label(const text2_t& t) { return t.a.empty() ? t.n : t.a; }

// A change line, written only when the figure grew.
void change(Str& out, const Str& lbl, int32_t was, int32_t now, bool show_gain = true)
{
    // An equal or lower figure leaves the string untouched, so a group where nothing grew stays
    // empty and section() can drop its heading. A rise from 12 to 19 is written as 12 -> 19 (+7).
    if (now <= was) return;
    const Str extra = show_gain ? str_fmt(u"<x=350>(<c=g>+%d</c>)", now - was) : Str();
    out.append_fmt(u"<c=y>%s</c><x=200><c=a>%d<x=250>-></c><x=300>%d%s\n", lbl, was, now, extra);
}

void section(Str& out, const Str& title, const Str& lines)
{
    if (lines.empty()) return;
    out.append_fmt(u"<h3 c=y mgn_t=16>%s</h3>", title);
    out.append(lines);
}

}  // namespace lv_sum_cpp

void new_pwrs_section(Str& out, const unit_t& before, const unit_t& after, uint32_t kind_mask)
{
    // Only the after state is walked, so a power that was lost is not reported. Counts are
    // compared rather than presence: a power held once before and twice now is listed as gained.
    std::vector<int32_t> gained;
    for (int32_t id : after.pwrs.list(kind_mask, 0))
        if (before.pwrs.count(id) < after.pwrs.count(id)) gained.push_back(id);
    if (gained.empty()) return;
    Str lines;
    // A spell just learnt has no use prepared yet: its usual grey would read grey on the grey page.
    u_pwr_lines(lines, after, gained, 8 | upl_own_colour, true);
    // Bit 16 of the mask picks the spells heading, and a mask without it gets the feats heading.
    out.append_fmt(u"<h3 c=y mgn_t=16>%s</h3><c=g>%s</c>", get_text((kind_mask & 16) ? u"s_spls" : u"s_feats").n,
                   lines);
}

void lv_change_summary(Str& out, const unit_t& before, const unit_t& after)
{
    namespace q = lv_sum_cpp;
    out.append(u"<f=b7>");
    q::change(out, get_text(u"s_lv").n, before.lv, after.lv, false);
    out.append(u"</f>");
    out.append_fmt(u"<h3 c=y mgn_t=16>%s</h3>", get_text(u"basic").n);
    q::change(out, q::label(get_text(u"s_hp")), before.drv[drv_max_hp], after.drv[drv_max_hp]);
    q::change(out, q::label(get_text(u"s_init")), before.drv[drv_init], after.drv[drv_init]);

    Str lines;
    for (int32_t i = 1; i <= 4; ++i) q::change(lines, q::label(def_kind_rec(i)), before.def(i), after.def(i));
    q::section(out, str_fmt(u"<ico=ico/def> %s", get_text(u"def").n), lines);

    // The buffer is shared by the three sections and change() only appends, so it is emptied
    // before each reuse; otherwise the defence lines would show again under attack.
    lines = Str();
    for (int32_t k : {1, 2, 5})
        q::change(lines, q::label(atk_kind_info(k)), before.atk_val(k, nullptr), after.atk_val(k, nullptr));
    q::section(out, str_fmt(u"<ico=ico/atk> %s", get_text(u"atk").n), lines);

    lines = Str();
    for (int32_t i = 0; i < 6; ++i)
        q::change(lines, q::label(abi_txt(i)), before.drv[drv_abi + i], after.drv[drv_abi + i]);
    q::section(out, str_fmt(u"<ico=ico/abi> %s", get_text(u"abi").n), lines);

    // Mask 40 has bit 16 clear and so lands under feats, while the next call's 16 lands under
    // spells.
    new_pwrs_section(out, before, after, 40);
    new_pwrs_section(out, before, after, 16);
}
