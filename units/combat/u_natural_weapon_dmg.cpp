// Damage of natural and unarmed attacks, and the texts of natural weapons and damage-reduction
// materials.
#include <lua.hpp>

#include "base/dice.h"
#include "base/lua_sc.h"
#include "base/text_rec.h"
#include "items/itm.h"
#include "rules/aln.h"
#include "rules/cls.h"
#include "rules/fixed_ids.h"
#include "rules/hr.h"
#include "rules/mon.h"
#include "rules/race.h"
#include "units/combat/u_atk_record.h"
#include "units/progress/u_cls.h"
#include "units/stats/u_stat_q.h"
#include "units/record/u_unit.h"

namespace u_nwpn_dmg {

constexpr int32_t unarmed_id = fid::itm_tpl_n_unarm;  // the unarmed strike template
constexpr int32_t monk_cls = 6;             // the class whose levels improve unarmed strikes

// Dice line: "<b c=y>dice</b>\tlabel" and a newline.
void dice_line(Str& out, const dice_plus_t& d, const Str& label)
{
    out.append_fmt(u"<b c=y>%s</b>\t%s\n", dice_text(dice_t{d.count, d.sides}).c_str(), label.c_str());
}

// Script dice: the dice a global Lua function gives for a number and a text; false when the
// function is missing, fails or gives no dice.
bool script_dice(const char* fn, int32_t n, const Str& text, dice_t& out)
{
    sc_t& sc = script_context();
    // out is written only at the end, after the answer has parsed and both numbers proved
    // positive. On false the caller's dice are as they were.
    if (!sc.L) return false;
    const Str r = sc.call_field_fn_ns(fn, n, text.c_str(), LUA_GLOBALSINDEX);
    dice_t d;
    if (!dice_only_parse(r.c_str(), d) || d.count <= 0 || d.sides <= 0) return false;
    out = d;
    return true;
}

// Raise enhancement: the weapon's enhancement becomes at least level / per (per above 0 only).
void raise_enh(itm2_t& w, int32_t level, int32_t per)
{
    // The test of per comes first because it also guards the division. Level 12 with per 5 gives
    // 2, which lifts a weapon of 0 or 1 but leaves one of 3 alone.
    if (per > 0 && level / per > w.enh) w.enh = level / per;
}

}  // namespace u_nwpn_dmg

void nwpn_dice_line(dice_plus_t& dice, int32_t size, atk_info_t& info)
{
    // Size 5 changes neither the dice nor the text. For other sizes the dice are resized in place,
    // so the caller goes on with the new ones.
    if (size == 5) return;
    dice_resize(dice, size);
    const Str label = str_fmt(u"%s (%s)", get_text(u"base_v").n.c_str(), usize_rec(size).n.c_str());
    u_nwpn_dmg::dice_line(info.dmg_txt, dice, label);
}

// Works on a copy of the first term's dice, which each step may replace, adding a text line for
// what it did. Only count and sides are stored back, so the term's bonus stays as it came. The
// reference t needs the list to keep its size after the first line.
void nwpn_dmg(const unit_t& u, int32_t slot, atk_info_t& info)
{
    namespace nd = u_nwpn_dmg;
    if (info.dmgs.empty()) info.dmgs.emplace_back();
    dmg_term_t& t = info.dmgs.front();
    dice_plus_t dice{t.count, t.sides, t.bonus};

    nwpn_t e;
    const std::vector<nwpn_t>& l = u_nwpns(u);
    // Slots from 26 up index the natural weapon list, so 27 is its second entry. A lower slot, or
    // one past the end of the list, is looked up by the weapon's template instead, with id 0
    // standing for unarmed.
    if (slot >= 26 && slot - 26 < static_cast<int32_t>(l.size()))
        e = l[static_cast<size_t>(slot - 26)];
    else
        e = u_nwpn_by_itm(u, info.weapon.id != 0 ? info.weapon.id : nd::unarmed_id);

    if (e.itm == nd::unarmed_id) {
        nwpn_dice_line(dice, u.size(), info);
    } else if (e.itm > 0) {
        if (info.weapon.id == nd::unarmed_id) info.entry.flags |= 0x10000;
        const dice_t ed = dice_from_code(e.dice);
        dice.count = ed.count;
        dice.sides = ed.sides;
        // Dice with this flag are used unscaled, and the label names their source; a current form
        // takes precedence over race, size and monster. Without the flag they are scaled by the
        // unit's size.
        if (e.flags & nwf_dice) {
            const Str* who = nullptr;
            if (u.form) who = &u.form->n;
            else if (e.flags & nwpn_mark_race) who = &race_by_id(u.race).n;
            else if (e.flags & nwpn_mark_size) who = &get_text(u"s_zdr").n;
            else who = &mon_by_id(u.mon).n;
            nd::dice_line(info.dmg_txt, dice,
                          str_fmt(u"%s (%s)", get_text(u"base_v").n.c_str(), who->c_str()));
        } else {
            nwpn_dice_line(dice, u.size(), info);
        }
        dice_t adv;
        // The script sees the dice after any size change. Its answer is taken whenever it differs,
        // even if it is smaller.
        if (hr_nwpn_adv &&
            nd::script_dice("adv_nwpn_dmg", u.lv, dice_notation(dice_t{dice.count, dice.sides}), adv) &&
            (adv.count != dice.count || adv.sides != dice.sides)) {
            dice.count = adv.count;
            dice.sides = adv.sides;
            nd::dice_line(info.dmg_txt, dice, get_text(u"s_mon_adv").n);
        }
        nd::raise_enh(info.weapon, u.lv, lua_global_int("nwpn_bns_lvs", 5));
    }

    int32_t lv = class_level(u, nd::monk_cls);
    // Effect 108 hides 107, so the two never add up. Either can bring a unit without levels in the
    // class to 1 and so into the block below.
    if (u_has_itm_eff(u, 108))
        lv += u_itm_eff_val(u, 108);
    else if (u_has_itm_eff(u, 107))
        lv += u_itm_eff_val(u, 107);
    if (lv >= 1) {
        const int32_t sz = u.size();
        const Str code(sz < 5 ? u"s" : sz == 5 ? u"m" : u"l");
        dice_t mnk;
        // The highest possible roll decides: 2d6 (12) replaces 1d10 (10), but not 1d12, since a
        // tie keeps the present dice.
        if (nd::script_dice("adv_mnk_unarm_dmg", lv, code, mnk) &&
            static_cast<int64_t>(mnk.count) * mnk.sides > static_cast<int64_t>(dice.count) * dice.sides) {
            dice.count = mnk.count;
            dice.sides = mnk.sides;
            nd::dice_line(info.dmg_txt, dice, cls_by_id(nd::monk_cls).n);
        }
        t.count = dice.count;
        t.sides = dice.sides;
        if (u.pwrs.has(fid::pwr_cf_spirit_fist)) {
            // The bits add up: level 10 carries 22, 23, 25 and 27. When the damage is rolled,
            // cuts_of ignores a target's kind reduction if the damage has that kind's bit. They
            // also set this term apart from terms with other types, because groups need an exact
            // match.
            if (lv > 3) t.types |= 1u << 25;
            if (lv > 6) t.types |= (1u << 22) | (1u << 23);
            if (lv > 9) t.types |= 1u << 27;
            if (lv > 15) t.types |= 1u << 24;
            nd::raise_enh(info.weapon, lv, lua_global_int("mnk_unarm_bns_lvs", 5));
        }
    }
    t.count = dice.count;
    t.sides = dice.sides;
}

Str nwpns_text2(const unit_t& u)
{
    Str out;
    const std::vector<nwpn_t>& l = u_nwpns(u);
    // Length of the separator written last, so that it can be cut off after the loop. The first
    // entry ends in a newline (1) and later ones in a comma and space (2); an empty list cuts
    // nothing.
    int32_t sep = 0;
    for (size_t i = 0; i < l.size(); ++i) {
        if (i < 2)
            out.append_fmt(u"<b c=ty>%s%s</b>", get_text(i == 0 ? u"s_primary" : u"s_secondary").n.c_str(),
                           u": ");
        if (l[i].n > 1) out.append_fmt(u"%d ", l[i].n);
        out += nwpn_itm(l[i].itm).tmpl().n;
        const char16_t* s = i == 0 ? u"\n" : u", ";
        sep = i == 0 ? 1 : 2;
        out += s;
    }
    out.drop_back(sep);
    return out;
}

Str dr_mat_text(int32_t level)
{
    // Tested from the top down, so level 12 stops at the second line; below 4 the text is empty.
    // The steps 4, 7, 10 and 16 are the levels at which nwpn_dmg adds its kind bits, so the two
    // must change together.
    if (level >= 16) return get_text(u"s_adam").n;
    if (level >= 10) return u_aln_by_id(12).n;
    if (level >= 7) return get_text(u"s_alsv").n;
    if (level >= 4) return get_text(u"s_rare_e0").n;
    return Str();
}
