// The unit's battle lifecycle (battle start, turn start, the full-turn action), recalculation
// entry points, healing and the build-, class- and proficiency-based accessors.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "base/int_arr.h"
#include "base/text_rec.h"
#include "items/itm.h"
#include "items/itm2.h"
#include "rules/cls.h"
#include "rules/cond.h"
#include "rules/fixed_ids.h"
#include "rules/pwr.h"
#include "rules/u_bld.h"
#include "units/progress/u_cls.h"
#include "units/stats/u_facts.h"
#include "units/stats/u_stat_q.h"
#include "units/record/u_unit.h"
#include "units/u_hooks.h"

namespace unit_turn {

// Conditions and powers the turn start looks at.
constexpr int32_t cond_confused = 99;   // may lose the turn to a percentile roll
constexpr int32_t cond_move_only = 25;  // a move action only
// Only full_turn_act tests this one; turn_start does not lower the budget for it.
constexpr int32_t cond_no_act = 57;     // cannot act at all
constexpr int32_t pwr_slowed = fid::pwr_tr_ponderous;     // one move or standard action
constexpr uint32_t cflag_one_act = 0x10;  // condition flag: one move or standard action

// Two-handable: a weapon of two hands, or anything of one hand that is not light.
bool two_handable(const itm2_t& item)
{
    const itm_t& t = item.tmpl();
    return (t.t == 1 && t.wpn.hands == 2) || (t.wpn.hands == 1 && (t.wpn.wflags & wf_light) == 0);
}

}  // namespace unit_turn

// The maximum starts from the first modifier rather than 0, so a unit with only negative modifiers
// gets a negative product. A best modifier of 4 at level 5 gives 25; a best of -1 at level 3 gives
// 2.
int32_t unit_t::best_mod_x_lv() const
{
    int32_t best = drv[drv_abi_mod];
    for (int32_t i = 1; i < 6; ++i)
        best = std::max(best, drv[static_cast<size_t>(drv_abi_mod + i)]);
    return best * lv + 5;
}

// Any condition that stops the unit outranks the budget. Levels 2 and below give 0, because a
// standard action is already spent or ruled out.
int32_t unit_t::full_turn_act() const
{
    if (!conds.can_act() || conds.is_helpless() || conds.has(unit_turn::cond_no_act))
        return 0;
    if (btl.act_lv == 4)
        return 17;
    if (btl.act_lv == 3)
        return 16;
    return 0;
}

// The two powers override the class record for whichever class is asked about, and the first one
// wins when the unit has both.
int32_t unit_t::cast_abi(int32_t cls_id) const
{
    if (pwrs.has(fid::pwr_cast_cha))
        return 5;
    if (pwrs.has(fid::pwr_cast_con))
        return 2;
    return cls_by_id(cls_id).spl_abi;
}

int32_t unit_t::best_cast_mod(int32_t& cls_out, int32_t& abi_out) const
{
    return best_cast_mod_in({}, cls_out, abi_out);
}

int32_t unit_t::best_cast_mod_in(const std::vector<int32_t>& only, int32_t& cls_out, int32_t& abi_out) const
{
    cls_out = 0;
    abi_out = 0;
    // A separate flag marks the first match, so a negative modifier can still win: a lone casting
    // class at -1 returns -1, not 0. The 0 returned without a match is told apart by cls_out
    // staying 0.
    bool found = false;
    int32_t best = 0;
    for (int32_t c : cls_ids()) {
        if (!only.empty() && !int_vec_has(only, c))
            continue;
        const int32_t abi = cast_abi(c);
        // An ability index outside 0 to 5 marks a class without a casting ability. It has to be
        // skipped here, since abi_mod would answer with strength's modifier.
        if (abi < 0 || abi > 5)
            continue;
        const int32_t m = abi_mod(abi);
        // The strict comparison keeps the earlier class on a tie. Modifiers 3, 4, 4 in class order
        // report the second class.
        if (!found || m > best) {
            found = true;
            best = m;
            cls_out = c;
            abi_out = abi;
        }
    }
    return found ? best : 0;
}

uint32_t u_bld_flags(int32_t bld)
{
    const auto& seam = unit_hooks().bld_flags;
    return seam ? seam(bld) : static_cast<uint32_t>(u_bld_by_id(bld).flags);
}

std::vector<int32_t> u_blds_of_cls(bool pc, int32_t cls)
{
    const auto& seam = unit_hooks().blds_of_cls;
    return seam ? seam(pc, cls) : blds_of_cls(cls, pc ? bld_kind_pc : bld_kind_mo);
}

bool unit_t::fights_melee() const
{
    // A unit with a build is judged by bit 0 of the build's flags alone, where a set bit means it
    // does not fight in melee. The class tests below serve units without a build.
    if (bld > 0) {
        return (u_bld_flags(bld) & 1u) == 0;
    }
    if (cls > 1000)
        return true;
    return int_vec_has(clss_cmn_mle, cls);
}

std::vector<int32_t> unit_t::cls_lists() const
{
    std::vector<int32_t> out;
    if (kind != 1 && kind != 2)
        return out;
    // A class-list unit names its classes at the even places; a lone last id is ignored.
    std::vector<int32_t> ids;
    if (clss.empty()) {
        ids.push_back(cls);
    } else {
        for (size_t i = 0; i + 1 < clss.size(); i += 2)
            ids.push_back(clss[i]);
    }
    std::vector<int32_t> own;
    // Player classes are dropped here. If nothing remains, class 1 stands in, so a unit of kind 1
    // or 2 always looks up at least one class.
    for (int32_t c : ids)
        if (!int_vec_has(clss_pc, c))
            own.push_back(c);
    if (own.empty())
        own.push_back(1);
    for (int32_t c : own) {
        const std::vector<int32_t> b = u_blds_of_cls(kind == 2, c);
        out.insert(out.end(), b.begin(), b.end());
    }
    return out;
}

bool unit_t::wpn_prof(int32_t tmpl, bool strict) const
{
    // Strict mode accepts either item effect before any power is looked at; is_prof is the caller
    // here that asks for it.
    if (strict && (tmpl == fid::itm_tpl_bow_s || tmpl == fid::itm_tpl_bow_b) &&
        (int_vec_has(itm_effs, 103) || int_vec_has(itm_effs, 104)))
        return true;
    // While this condition lasts, weapons of proficiency kind 1 are allowed, as are those
    // race_wpn_ok accepts. Anything else goes on to the normal power check.
    if (conds.has(fid::pcond_transformed)) {
        const itm_t& t = item_template(tmpl);
        if (t.t == 1 && t.wpn.prof == 1)
            return true;
        if (race_wpn_ok(tmpl, t.wpn.prof))
            return true;
    }
    // An empty list means the template needs no proficiency. Otherwise one of the listed powers is
    // enough.
    const std::vector<int32_t> need = u_itm_prof_pwrs(*this, tmpl, false);
    if (need.empty())
        return true;
    return std::any_of(need.begin(), need.end(), [this](int32_t p) { return pwrs.has(p); });
}

bool unit_t::is_prof(const itm2_t& item) const
{
    const itm_t& t = item.tmpl();
    const itm2_t& main = eqpts.eqps[0];
    // The address comparison limits this to the very item in the main hand, so a copy or a spare
    // in the pack does not qualify. The off hand must also be empty. If neither power is held, the
    // ordinary checks below still apply.
    if ((item.id == fid::itm_tpl_swd_e || item.id == fid::itm_tpl_dwf_axe) && &item == &main &&
        unit_turn::two_handable(main) && eqpts.eqps[1].id == 0) {
        const int32_t grip = item.id == fid::itm_tpl_swd_e ? 20 : 21;
        if (pwrs.has(fid::pwr_pf_martial) || pwrs.has(grip))
            return true;
    }
    if (t.t == 4 || t.t == 2) {
        // Armour without a check penalty needs no proficiency. With a penalty, type 4 asks for
        // power 47, 48 or 49 by subtype, while type 2 falls through to the weapon check.
        if (item.amr_info().acp >= 0)
            return true;
        if (t.t == 4)
            return pwrs.has(t.sub == 1 ? 47 : t.sub == 2 ? 48 : 49);
    }
    return wpn_prof(item.id, true);
}

int32_t unit_t::atk_act() const
{
    const itm2_t& main = eqpts.eqps[0];
    // A changed shape, any level of class 6 or an empty main hand forces melee before the weapon
    // is examined, even if a ranged weapon is held.
    if (form != nullptr || class_level(*this, 6) > 0 || main.id == 0)
        return 2;
    const itm_t& t = main.tmpl();
    return t.t == 1 && (t.wpn.wflags & wf_rng) != 0 ? 3 : 2;
}

bool unit_t::is_back_row() const
{
    return has_arcane_cls() || !eqpts.main_is_melee();
}

void unit_t::remove_pwrs(const std::vector<int32_t>& ids)
{
    for (int32_t id : ids)
        pwrs.remove(id);
}

void unit_t::recalc_full(int32_t heal)
{
    // The side is overwritten from the kind, so a monster that was neutral or on the player's side
    // becomes side 1. recalc_heal leaves the side as it is.
    btl.side = kind == 1 ? 1 : 0;
    recalc();
    // Maximum hit points are a derived value, so they are read only after recalc has rebuilt them.
    if (heal & 1)
        hp = drv[drv_max_hp];
}

int32_t unit_t::recalc_heal()
{
    recalc();
    hp = drv[drv_max_hp];
    return hp;
}

// There is no recalculation here: hit points are set to the maximum already in the derived block.
void unit_t::heal_full()
{
    hp = drv[drv_max_hp];
    btl.btl_marks.clear();
    btl.effs.clear();
    conds.clear();
}

// Hit points stay as the battle left them, unlike in heal_full.
void unit_t::btl_end_reset()
{
    // The sources of effects in progress are freed with the battle.
    btl.btl_marks.clear();
    btl.effs.clear();
    btl.bound.clear();
    conds.clear();
}

void unit_t::btl_start()
{
    btl_reset();
    pwrs.btl_reset();
    // Ten rounds since the last use and none left to wait, so no cool-down holds an action back in
    // the opening round. btl_reset does not touch these four values.
    btl.cd_spl_since = 10;
    btl.cd_spl_left = 0;
    btl.cd_act_since = 10;
    btl.cd_act_left = 0;
    // The first turn starts last, because it reads the powers that were reset above.
    turn_start();
}

void unit_t::turn_start()
{
    turn_reset();
    if (conds.has(unit_turn::cond_confused)) {
        const Str& label = cond_by_id(unit_turn::cond_confused).n;
        const Str fail_txt = str_fmt(u"<c=r>%s</c>", get_text(u"failed").n);
        const Str ok_txt = get_text(u"succeeded").n;
        const auto& roll = unit_hooks().pct_roll;
        // Without a roll hook no roll is made and confusion costs nothing. A true result from the
        // 50 percent roll cuts the turn to free actions.
        if (roll && roll(*this, 50, label, fail_txt, ok_txt)) {
            btl.act_lv = std::min(btl.act_lv, 1);
            if (const auto& show = unit_hooks().float_text)
                show(*this, label);
        }
    }
    // Each limit takes the minimum, so a later one cannot give back what an earlier one took: a
    // failed confusion roll leaves 1, and min(1, 2) keeps it at 1. The move-only condition is
    // tested first because its limit of 2 is stricter than the 3 below.
    if (conds.has(unit_turn::cond_move_only))
        btl.act_lv = std::min(btl.act_lv, 2);
    else if (pwrs.has(unit_turn::pwr_slowed) || (conds.flags & unit_turn::cflag_one_act) != 0)
        btl.act_lv = std::min(btl.act_lv, 3);
    pwrs.turn_reset();
}
