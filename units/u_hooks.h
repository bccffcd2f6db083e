// Calls from the unit record into later subsystems, filled at start-up, and seams that tests
// replace; empty ones give the answer named beside each.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "base/str.h"

class itm2_t;
class unit_t;

// Unit hooks: the battle scene, the battle state and the item services.
struct unit_hooks_t {
    // Side colour wrap: the name wrapped in the colour of a side.
    // seam: empty calls mk_side_name, read through u_side_name; replaced by UnitKindTest, UNamesTest, BattleBindTest,
    // UCondsTest, BtlSimple, BtlPrevTest, TlkTest, act_trace
    std::function<Str(int32_t side, const Str& name)> side_colour_wrap;
    // Battle over: the current battle has ended, or none runs (empty: false).
    // filled by battle/loop/battle_bind.cpp
    std::function<bool()> btl_over;
    // Item class requirements: the class restriction list of an item (empty: the item's own class
    // list).
    // seam: empty in the game, read through u_itm_cls_reqs; tests replace it
    std::function<std::vector<int32_t>(const itm2_t& item)> itm_cls_reqs;
    // Recalculation seen: told after each recalculation of a unit (empty: nothing).
    // seam: the game needs no telling, read through u_recalc_seen; benches and tests count recalculations
    std::function<void(unit_t& u)> recalc_seen;
    // Recalculation stand-in: when set, runs instead of the calculator, so that the tests of the
    // parts around it keep the figures they set by hand (empty: the calculator).
    // seam: its empty default is what the game runs, read through u_recalc_stand_in; tests set it
    std::function<void(unit_t& u)> recalc_stand_in;
    // Percentile roll of the battle rules against a target, labelled and logged with its two
    // outcome texts; true on success (empty: always fails).
    // filled by battle/loop/battle_bind.cpp
    std::function<bool(unit_t& u, int32_t target, const Str& label, const Str& fail_txt,
                       const Str& ok_txt)>
        pct_roll;
    // Float text: a text floated over the unit and written to the combat log (empty: nothing).
    // filled by battle_ui/combat_feedback_bind.cpp
    std::function<void(unit_t& u, const Str& text)> float_text;
    // Build flags: the flags of a build record.
    // seam: empty calls u_bld_by_id, read through u_bld_flags; replaced by UnitTurnTest, AiTest
    std::function<uint32_t(int32_t bld)> bld_flags;
    // Builds of a class among the player builds (pc) or the monster builds.
    // seam: empty calls blds_of_cls, read through u_blds_of_cls; replaced by UnitTurnTest
    std::function<std::vector<int32_t>(bool pc, int32_t cls)> blds_of_cls;
    // Proficiency powers of a template for a unit; all asks for every power that could apply
    // (empty: the power rules' itm_prof_pwrs; a seam for tests).
    // seam: its empty default is what the game runs, read through u_itm_prof_pwrs; tests set it
    std::function<std::vector<int32_t>(const unit_t& u, int32_t tmpl, bool all)> itm_prof_pwrs;
};

// Unit hooks: the one set.
unit_hooks_t& unit_hooks();
// Item class requirements: the item's own class list, or the seam's answer when a test set it.
std::vector<int32_t> u_itm_cls_reqs(const itm2_t& item);
// Item proficiency powers of a template for a unit: the power rules' itm_prof_pwrs, or the seam's
// answer when a test set it.
std::vector<int32_t> u_itm_prof_pwrs(const unit_t& u, int32_t tmpl, bool all);
// Name in the colour of a side: mk_side_name, or the seam's answer when a test set it.
Str u_side_name(int32_t side, const Str& name);
// Recalculation seen: tells the seam when a bench or test set it (the game needs no telling).
void u_recalc_seen(unit_t& u);
// Recalculation stand-in: runs it and gives true when a test set one; false leaves the unit to
// the calculator.
bool u_recalc_stand_in(unit_t& u);
// Flags of a build record: u_bld_by_id's, or the seam's answer when a test set it.
uint32_t u_bld_flags(int32_t bld);
// Builds of a class among the player builds (pc) or the monster builds: blds_of_cls, or the seam's
// answer when a test set it.
std::vector<int32_t> u_blds_of_cls(bool pc, int32_t cls);
