// Mark-up texts of damage terms and damage lists.
#include <algorithm>
#include <bit>
#include <limits>

#include "app/ani.h"
#include "app/mk_fmt.h"
#include "rules/disp_flags.h"
#include "rules/dmg.h"
#include "rules/uflags.h"

namespace dmg_text {

// Colour of the weapon damage text.
constexpr uint32_t wpn_colour = 0xffb0c4de;

// Amount part of one term.
Str amount(const dmg_term_t& t)
{
    // Special amounts are told apart by their negative count and must be caught before the dice
    // texts, because their sides hold a percentage or nothing.
    switch (t.count) {
    case dmg_cnt_pct_chp:
        if (t.sides == 100) return get_text(u"instant_death").n;
        return str_fmt(u"%d%% Cur HP", t.sides);
    case dmg_cnt_pct_mhp:
        return str_fmt(u"%d%% Max HP", t.sides);
    case dmg_cnt_self_sel:
        return get_text(u"s_self_sel").n;
    default:
        // The short form leaves out divisors and caps; the other one passes them on, so the reader
        // sees how the amount grows.
        if (act_desc_final_dmg) return dice_plus_text({t.count, t.sides, t.bonus});
        return dice_cl_text({t.count, t.sides, t.bonus, t.cnt_div, t.bns_div, t.cnt_cap, t.bns_cap});
    }
}

// Percentage with a blank and the text of a key: "%d%%%s%s".
Str pct_of(int32_t pct, const char16_t* key) { return str_fmt(u"%d%%%s%s", pct, u" ", get_text(key).n); }

}  // namespace dmg_text

Str dmg_entry_text(const dmg_term_t& term, uint32_t flags)
{
    // Weapon damage and the 25 percent heal return finished, coloured texts before flags is looked
    // at, so flag 1 changes nothing for them. A multiplier of 1 is not shown.
    if (term.count == dmg_cnt_wpn) {
        Str mult = term.sides == 1 ? Str() : str_fmt(u" x%d", term.sides);
        return str_fmt(u"<c=#%08x>%s%s</c>", dmg_text::wpn_colour, get_text(u"wpn_dmg").n, mult);
    }
    if (term.count == dmg_cnt_pct_mhp && term.sides == 25)
        return str_fmt(u"<c=g>%s</c>", get_text(u"s_heal_25_mhp").n);
    Str s = dmg_text::amount(term);
    if (flags & 1) return s;
    // The lowest type bit alone names and colours the term: bits 4 and 5 together read as type 4.
    // Without type bits, -1 selects record 0.
    int32_t low = term.types ? std::countr_zero(term.types) : -1;
    // Type 14 shows no type name, only the damage word, but its colour still applies below.
    if (low != 14) {
        s.push_back(u' ');
        s.append(dmg_type_by_id(low).n);
    }
    s.push_back(u' ');
    s.append(get_text(u"dmg").n);
    // The colour is wrapped round the text before the creature and miss parts are added, so those
    // stay outside it.
    s = mk_c(dmg_type_by_id(low).clr, s);
    // The creature names follow the damage word directly: the text around them brings the blank.
    if (term.cre_flags != 0)
        s.append_fmt(u"<f=n->%s</f>", str_fmt(get_text(u"s_dmg_vs_uf_f").n.c_str(), cre_flags_text(term.cre_flags)));
    if (term.flags & dmg_flag_miss) s.append_fmt(u"<f=n-> (%s)</f>", get_text(u"miss").n);
    return s;
}

Str dmg_list_text(const dmg_vec_t& list)
{
    Str s;
    for (const dmg_term_t& t : list) {
        s.append(dmg_entry_text(t, 0));
        s.push_back(u'\n');
    }
    // Removes the line break after the last entry; an empty list stays an empty text.
    if (!s.empty()) s.drop_back(1);
    return s;
}

Str dmg_amount_text(const dmg_vec_t& list, std::optional<int32_t> max_hp)
{
    if (list.empty()) return Str();
    // The first term decides the form. Later terms count only in the default case, where dice are
    // summed or turned into a range.
    const dmg_term_t& t = list.front();
    switch (t.count) {
    case dmg_cnt_pct_chp:
        if (t.sides == 100) return get_text(u"instant_death").n;
        return dmg_text::pct_of(t.sides, u"s_tgt_chp");
    case dmg_cnt_pct_mhp:
        // A known maximum comes first, so even 25 percent is shown as a number of hit points
        // instead of the healing text.
        if (max_hp) return str_fmt(u"%d", scale_pct_raw(*max_hp, t.sides));
        if (t.sides == 25) return get_text(u"s_heal_25_mhp").n;
        return dmg_text::pct_of(t.sides, u"s_tgt_mhp");
    case dmg_cnt_self_sel:
        return get_text(u"s_self_sel").n;
    case dmg_cnt_wpn:
        return str_fmt(u"%s x%d", get_text(u"wpn_dmg").n, t.sides);
    default:
        return disp_sum_dice ? dmg_dice_text(list) : dmg_range_text(list);
    }
}

Str dmg_range_text(const dmg_vec_t& list)
{
    if (list.empty()) return Str();
    int32_t lo = dmg_vec_min(list), hi = dmg_vec_max(list);
    // A flat 5 reads "5", while 2d6+3 reads "5-15".
    if (lo == hi) return str_fmt(u"%d", lo);
    return str_fmt(u"%d-%d", lo, hi);
}

Str dmg_dice_text(const dmg_vec_t& list)
{
    if (list.empty()) return Str();
    const dmg_term_t& a = list.front();
    Str s = dice_plus_notation({a.count, a.sides, a.bonus});
    if (list.size() > 1) {
        // The later terms are shown with the sides and bonus of the second one and the sum of all
        // their counts: 1d8, 1d6 and 2d6 read as 1d8 plus 3d6.
        const dmg_term_t& b = list[1];
        int64_t count = 0;
        for (size_t i = 1; i < list.size(); ++i) count += list[i].count;
        // The counts are summed in 64 bits and saturated before they are narrowed.
        count = std::clamp<int64_t>(count, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
        s.push_back(u'+');
        s.append(dice_plus_notation({static_cast<int32_t>(count), b.sides, b.bonus}));
    }
    return s;
}

Str cre_flags_text(uint32_t flags)
{
    Str s;
    uf_mask_text(s, flags);
    return s;
}
