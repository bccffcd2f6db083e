// Companion and monster texts, and the choice popups of companions, summons and forms.
#include <algorithm>
#include <array>

#include "base/num.h"
#include "base/snippet.h"
#include "base/str_fmt.h"
#include "base/text_rec.h"
#include "base/txt.h"
#include "gui/sel_box.h"
#include "rules/fixed_ids.h"
#include "rules/hr.h"
#include "rules/mon.h"
#include "rules/race.h"
#include "units/party/u_pty_rolls.h"
#include "units/combat/u_atks.h"
#include "units/progress/u_cls.h"
#include "units/make/u_companions.h"
#include "units/make/u_gen.h"
#include "units/progress/u_lv_choices.h"
#include "units/make/u_pics.h"
#include "units/record/u_unit.h"

namespace u_cmp_text_cpp {

// Name of the text of a key.
const Str& kn(const char16_t* key)
{
    return get_text(key).n;
}

// The special line: a label and the names of powers.
void special_line(Str& out, const std::vector<int32_t>& pwrs)
{
    out.append_fmt(u"<c=ta>%s%s</c>%s\n", kn(u"s_special"), pm_col, pty_pwr_names(pwrs));
}

// Ability list of a monster's description: its own, else (with a race) the ability-array row
// plus the race's and its own modifiers; a row outside the table counts as all 10.
std::vector<int32_t> desc_abis(const mon_t& mr)
{
    // A non-empty own list is returned unchanged, with no race or extra modifiers added. Without a
    // race an empty list stays empty, so the sum below runs only for a monster that has a race and
    // no list of its own.
    if (!mr.abis.empty() || mr.race == 0)
        return mr.abis;
    std::array<int32_t, 6> row{10, 10, 10, 10, 10, 10};
    if (mr.aa >= 0 && mr.aa < static_cast<int32_t>(abi_arr_rows.size()))
        row = abi_arr_rows[static_cast<size_t>(mr.aa)];
    const std::vector<int32_t>& rm = race_abi_mods(race_by_id(mr.race));
    std::vector<int32_t> out(6);
    // The race's modifier list may hold fewer than six entries, and missing ones count as 0. A row
    // score of 13 with a race modifier of 2 and an own modifier of -1 shows as 14.
    for (size_t i = 0; i < 6; ++i)
        out[i] = row[i] + (i < rm.size() ? rm[i] : 0) + mr.abi_mods[i];
    return out;
}

// Tooltip flags of the monster list on screen.
int32_t mon_tip_flags = 0;

// Shows a choice list popup with cmp_text of the hovered monster beside it.
int32_t choice_popup(Str items, const std::vector<int32_t>& values, int32_t flags, const Str& caption,
                     int32_t tip_flags)
{
    // With nothing to choose from, no question is asked and the caller gets the same 0 as for a
    // popup closed without a choice.
    if (values.empty())
        return 0;
    // The last line ends in a line break that would make an empty choosable item.
    if (!items.empty() && items.c_str()[items.len() - 1] == u'\n')
        items.drop_back(1);
    // Monster lists are level-up questions too: one seam answers all of them when set.
    lv_ask_t q;
    q.items = items;
    q.values = values;
    q.flags = flags;
    q.caption = caption;
    q.width = -15;
    // The list's tooltips describe each monster by the caller's flags.
    mon_tip_flags = tip_flags;
    // The inner tooltip function captures nothing, so it reads the flags from mon_tip_flags, which
    // has to be set before this call.
    const int32_t got = lv_choice_ask(q, [](const lv_ask_t& a) {
        sel_tip_fn = [](Str& out, int32_t, int32_t value) {
            // Header lines and values of 0 or less get no tooltip.
            if (value <= 0 || value == cmp_choice_hdr)
                return false;
            // Level 0 sends cmp_text down its picture branch, so a tooltip shows base stats and
            // the large picture, with no bonuses.
            out = cmp_text(value, mon_tip_flags, 0);
            return true;
        };
        const int32_t n = show_choice_list(a.items, a.values, a.flags, box_txt_t(a.caption), a.width, 0, 17, 40);
        // The tooltip function is global. Left set, it would describe the values of the next list
        // as monster ids.
        sel_tip_fn = nullptr;
        return n;
    });
    // The header value is positive, so the test for above 0 does not catch it and it needs a test
    // of its own.
    return got > 0 && got != cmp_choice_hdr ? got : 0;
}

}  // namespace u_cmp_text_cpp

int32_t mon_size(int32_t m)
{
    const mon_t& mr = mon_by_id(m);
    return mr.sz > 0 ? mr.sz : race_by_id(mr.race).sz;
}

Str cmp_text(int32_t m, int32_t flags, int32_t a)
{
    using namespace u_cmp_text_cpp;
    const mon_t& mr = mon_by_id(m);
    Str title;
    // With both flags set, the animal companion wins here and in the closing section.
    if (flags & 1)
        title = str_cat(kn(u"s_anm_cmp"), pm_col);
    else if (flags & 2)
        title = str_cat(kn(u"s_elm_cmp"), pm_col);
    title += mr.n;
    Str out = mk_heading(title.c_str(), nullptr, 3, 0xFFEECC88u);
    out.append_fmt(u"\n\n<hb c=ty>%s</hb>", kn(u"s_base_stats"));
    const int32_t req = anm_cmp_req_lv(m);
    if (flags & 1)
        out.append_fmt(u"<c=ta>%s</c><r>%d</r>\n", kn(u"s_edl_req"), req);

    // In the monster record, a zero speed, a zero natural armour or an empty weapon list means
    // "use the race's". The copies are filled in here so that the shared record stays unchanged.
    int32_t spd = mr.spd;
    int32_t nac = mr.nac;
    std::vector<nwpn_t> nwpns = mr.nwpns;
    if (mr.race != 0) {
        const race_t& r = race_by_id(mr.race);
        if (spd == 0)
            spd = r.spd;
        if (nac == 0)
            nac = r.nac;
        if (nwpns.empty())
            nwpns = r.nwpns;
    }
    const Str abis = int_vec_to_str(desc_abis(mr));
    out.append_fmt(u"<c=ta>%s</c><r>%s</r>\n", kn(u"u_sz"), usize_rec(mon_size(m)).n);
    out.append_fmt(u"<c=ta>%s</c><r>%d</r>\n", kn(u"s_hds"), mr.min_lv());
    out.append_fmt(u"<c=ta>%s</c><r>%d</r>\n", kn(u"spd"), spd);
    out.append_fmt(u"<c=ta>%s</c><r>%d</r>\n", kn(u"nac"), nac);
    out.append_fmt(u"<c=ta>%s</c><r>%s</r>\n", kn(u"s_abis"), abis);
    out += u"\n";
    out.append_fmt(u"<c=ta>%s%s</c>%s\n", kn(u"s_nwpns"), pm_col, nwpns_text(nwpns));
    special_line(out, mon_pwr_ids(m));

    if (a < 1) {
        out.append_fmt(u"\n<m><ico192=\"%s\" uh></m>", str_cat_wcs(mon_spr_path(m), u"_b"));
    } else if (flags & 1) {
        // Bonuses count from the level at which the companion becomes available. With a required
        // level of 4 and a master at level 7, the effective level is 7 - 4 + 1 = 4; with a
        // required level of 1 it equals the master's level. The sum is 64-bit so that extreme
        // levels cannot overflow, and clamp32 narrows it for the bonus lookup. It can fall below 1
        // when the master's level is under the requirement.
        const int64_t eff = int64_t{a} - req + 1;
        const cmp_bns_t b = anm_cmp_bns(clamp32(eff));
        out.append_fmt(u"\n<hb c=ty>%s</hb>", kn(u"s_anm_cmp_adjs"));
        out.append_fmt(u"<c=ta>%s</c><r>%d (<c=g>%I64d</c>)</r>\n", kn(u"s_edl"), a, eff);
        out.append_fmt(u"<c=ta>%s</c><r c=g>%+d</r>\n", kn(u"lv"), b.lv_bns);
        out.append_fmt(u"<c=ta>%s</c><r c=g>%+d</r>\n", kn(u"nac"), b.nac_bns);
        out.append_fmt(u"<c=ta>%s</c><r c=g>%+d</r>\n", str_fmt(u"%s/%s", abi_short_name(0), abi_short_name(1)),
                       b.ab_bns);
        out += u"\n";
        special_line(out, b.pwrs);
        if (hr_anm_cmp_lv != 0) {
            Str note;
            mk_hr_note(note, kn(u"s_hr_anm_cmp_lv").c_str());
            out += note;
            out += u"\n";
        }
        // Both the special line and the house-rule note end in a line break, so exactly that one
        // character is removed here.
        out.drop_back(1);
    } else if (flags & 2) {
        // The arcane level is used directly; unlike the animal companion, no required level is
        // subtracted.
        const cmp_bns_t b = elm_cmp_bns(a);
        out.append_fmt(u"\n<hb c=ty>%s</hb>", kn(u"s_elm_cmp_bns"));
        out.append_fmt(u"<c=ta>%s</c><r>%d</r>\n", kn(u"s_arc_lv"), a);
        out.append_fmt(u"<c=ta>%s</c><r c=g>%+d</r>\n", kn(u"s_ac_bns"), b.ac_bns);
        out.append_fmt(u"<c=ta>%s</c><r c=g>%+d</r>\n", kn(u"s_abis_bns"), b.ab_bns);
        out += u"\n";
        special_line(out, b.pwrs);
        out.drop_back(1);
    }
    return out;
}

Str u_anm_cmp_text(const unit_t& u)
{
    // For a unit whose companion level is below 1, this gives the picture version without bonuses.
    return cmp_text(u.anm_cmp, 1, u_edl(u));
}

Str anm_cmp_text(int32_t m, int32_t a)
{
    return cmp_text(m, 1, a);
}

Str u_elm_cmp_text(const unit_t& u)
{
    return cmp_text(u_elm_cmp_id(u), 2, u_arc_lv(u));
}

Str elm_cmp_text(int32_t m, int32_t a)
{
    return cmp_text(m, 2, a);
}

// Writes exactly one line, ending in a line break. The list builders rely on this: the nth line of
// the items must belong to the nth entry of the values.
void mon_choice_line(Str& out, int32_t m)
{
    using namespace u_cmp_text_cpp;
    const mon_t& mr = mon_by_id(m);
    const int32_t sz = mon_size(m);
    out.append_fmt(u"<ico32=\"%s\"> %s", mon_spr_path(m), mr.n);
    out.append_fmt(u" <ico=ico/hds t=$s_hds_nd>%d", mr.hd);
    out.append_fmt(u" <ico=ico/u_sz_%d t=#usize_%d_ind>\n", sz, sz);
}

std::vector<int32_t> form_t9_ids(int32_t L)
{
    using namespace u_cmp_text_cpp;
    std::vector<int32_t> out;
    for (int32_t m : form_mons_t9) {
        if (mon_by_id(m).hd > L)
            continue;
        const int32_t sz = mon_size(m);
        // Allowed sizes widen with L: 4..5 below 8, 4..6 from 8, 3..6 from 11, and no size limit
        // from 15. At L = 9 a monster of size 6 passes while one of size 3 has to wait for 11.
        const bool ok = L >= 15 || (L >= 11 ? sz >= 3 && sz <= 6 : L >= 8 ? sz >= 4 && sz <= 6 : sz >= 4 && sz <= 5);
        if (ok)
            out.push_back(m);
    }
    return out;
}

std::vector<int32_t> form_t6_ids(int32_t L)
{
    using namespace u_cmp_text_cpp;
    std::vector<int32_t> out;
    for (int32_t m : form_mons_t6) {
        const int32_t sz = mon_size(m);
        // The hit-dice limit holds at every L; only the size limit falls away at 20. At L = 12 a
        // monster with 12 hit dice and size 6 passes, but one of size 7 does not.
        if (mon_by_id(m).hd <= L && (L >= 20 || (sz >= 4 && sz <= 6)))
            out.push_back(m);
    }
    return out;
}

bool u_choose_anm_cmp_upto(unit_t& u, int32_t a, int32_t xflags)
{
    using namespace u_cmp_text_cpp;
    Str items;
    std::vector<int32_t> values;
    // The id and level lists are parallel, and the loop stops at the end of the shorter one.
    for (size_t i = 0; i < anm_cmp_ids.size() && i < anm_cmp_lvs.size(); ++i) {
        const int32_t lv = anm_cmp_lvs[i];
        // Stopping here relies on the levels being in ascending order; a lower level further on
        // would be missed.
        if (lv > a)
            break;
        // A header starts each new level and takes a value of its own, which keeps lines and
        // values in step. Levels 1, 1, 4 with a = 5 give header, monster, monster, header,
        // monster: five lines and five values.
        if (i == 0 || lv != anm_cmp_lvs[i - 1]) {
            items.append_fmt(u"<m hr c=ty f=b+>%s%s%d</m>\n", kn(u"s_edl"), pm_col, lv);
            values.push_back(cmp_choice_hdr);
        }
        mon_choice_line(items, anm_cmp_ids[i]);
        values.push_back(anm_cmp_ids[i]);
    }
    const int32_t got = choice_popup(items, values, 0x20000 | xflags, kn(u"s_sel_anm_cmp"), 1);
    // On a cancelled or empty list the unit keeps the companion it had.
    if (got == 0)
        return false;
    u.anm_cmp = got;
    return true;
}

bool u_choose_anm_cmp(unit_t& u)
{
    return u_choose_anm_cmp_upto(u, u_edl(u), 0);
}

int32_t choose_mon(const std::vector<int32_t>& ids)
{
    using namespace u_cmp_text_cpp;
    Str items;
    for (int32_t m : ids)
        mon_choice_line(items, m);
    // The ids serve directly as values because this list has no header lines.
    return choice_popup(items, ids, 0x20000, kn(u"pls_sel"), 0);
}

int32_t choose_sum_nat(int32_t a)
{
    using namespace u_cmp_text_cpp;
    Str items;
    std::vector<int32_t> values;
    for (size_t i = 0; i < sum_nat_ids.size() && i < sum_nat_lvs.size(); ++i) {
        const int32_t lv = sum_nat_lvs[i];
        if (lv > a)
            break;
        if (i == 0 || lv != sum_nat_lvs[i - 1]) {
            // The count in the header depends on how far a exceeds the monster's level. For a = 5,
            // level 5 shows 1, level 4 shows 1d3, and level 3 or lower shows 1d4+1, which are the
            // ranges 1, 1..3 and 2..5 named for sum_nat_count.
            const int64_t over = int64_t{a} - lv;
            const char16_t* n = over == 0 ? u"1" : over == 1 ? u"1d3" : u"1d4+1";
            items.append_fmt(u"<m hr c=ty f=b+>%s%s%d <c=fc_b>[%s]</c></m>\n", kn(u"lv"), pm_wsp, lv, n);
            values.push_back(cmp_choice_hdr);
        }
        mon_choice_line(items, sum_nat_ids[i]);
        values.push_back(sum_nat_ids[i]);
    }
    return choice_popup(items, values, 0x20000, kn(u"pls_sel"), 0);
}

int32_t choose_form_t9(const unit_t& u)
{
    return choose_mon(form_t9_ids(class_level(u, fid::cls_cls_wildspeaker)));
}

int32_t choose_form_t6(const unit_t& u)
{
    return choose_mon(form_t6_ids(class_level(u, fid::cls_cls_wildspeaker)));
}
