// Level development by build: each gained level raises abilities on a schedule, spends skill
// points, adds the class's automatic powers and picks feats and spells from the build's lists.
// Monsters run the same steps under the monster flag with their own rules. The level-up steps a
// dialog shows, and the player party's level-up command, are planned here too.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "base/str.h"

class mon_t;
class unit_t;

// Level development hooks: dialogs, class-feature choices and spell counts of later subsystems.
// An empty hook gives the plain answer named beside it.
struct u_lv_dev_hooks_t {
    // Level-up dialog: one level for a unit without build; false when cancelled (empty: cancelled).
    // filled by sheets/lvup_dlg.cpp
    std::function<bool(unit_t& u)> lv_up_dlg;
    // Track box: the player picks a value in lo..hi starting at value; false on cancel.
    // seam: empty calls z_trk_box, a modal box, read through lv_dev_trk_box; replaced by ULvDevPtyTest
    std::function<bool(int32_t& value, int32_t lo, int32_t hi, const Str& caption)> trk_box;
    // Apply level-up choices of a class level in the dialog; they may ask with a popup.
    // seam: empty calls apply_level_up_choices, read through lv_dev_choices; replaced by ULvDevTest
    std::function<void(unit_t& u, int32_t cls, int32_t cls_lv)> lv_up_choices;
    // Spell learn counts: per spell level, the spells class cls learns at cls_lv (empty: the rise of
    // the class's known-spells row, capped by the class's spells of that level the unit lacks).
    // filled by sheets/spl_slots.cpp
    std::function<std::vector<int32_t>(const unit_t& u, int32_t cls, int32_t cls_lv)> spl_learn_counts;
    // Unit level-up text: the announcement of a gained level (empty: the name and the level badge).
    // filled by sheets/lvup_dlg.cpp
    std::function<Str(const unit_t& u)> lvup_text;
};
// Level development hooks: the one set.
u_lv_dev_hooks_t& u_lv_dev_hooks();
// Level development hooks reset: every hook back to empty (tests).
void u_lv_dev_hooks_reset();
// Track box: the modal z_trk_box picking a value in lo..hi, or the seam's answer when a test set it.
bool lv_dev_trk_box(int32_t& value, int32_t lo, int32_t hi, const Str& caption);
// Level-up choices of a class level: apply_level_up_choices, or the seam's stand-in in a test.
void lv_dev_choices(unit_t& u, int32_t cls, int32_t cls_lv);

// Levels per feat ("_feat_lvs"), per key-ability raise ("_abi_lvs") and per raise of all six
// ("_all_abi_lvs"); a value below 1 gives the default, 3, 4 and 10.
int32_t lv_feat_lvs();
int32_t lv_abi_lvs();
int32_t lv_all_abi_lvs();

// ---- Gaining levels ----

// Unit gain levels: count levels with the choice flags; heal ends with full hit points.
void u_gain_lvs(unit_t& u, int32_t flags, int32_t count, bool heal);
// Unit gain level: one level, no healing.
void u_gain_lv(unit_t& u, int32_t flags);
// Unit level up to: the levels from the effective level up to the target.
void u_lv_up_to(unit_t& u, int32_t flags, int32_t target, bool heal);
// Raise-to-level flags: set the experience of the target; gain the missing levels with heal.
inline constexpr int32_t rtl_set_xp = 2;
inline constexpr int32_t rtl_gain = 4;
// Unit raise to level: nothing at or above the target; else by the flags above.
void u_raise_to_lv(unit_t& u, int32_t target, int32_t flags);
// Unit level up one: a built unit gains a level, prepares spells and is announced; a unit without
// build only gets the level-up notice, and that only when notify is set.
void u_lv_up_one(unit_t& u, bool notify);
// Unit level extras: raises, skill points and choices of the current level without raising it.
void u_lv_extras(unit_t& u, int32_t bld, int32_t cls, int32_t cls_lv, int32_t flags);
// Unit level choose: the choices of one class level.
void u_lv_choose(unit_t& u, int32_t cls, int32_t cls_lv, int32_t bld, int32_t flags, int32_t mon);
// Unit raise key ability: "abis" and "abis4" of the key ability + 1.
void u_raise_key_abi(unit_t& u, int32_t bld);
// Unit key ability: the index u_raise_key_abi raises.
int32_t u_key_abi(const unit_t& u, int32_t bld);
// Monster level ability increases: the raises from hit dice + 1 up to level, added to abis.
void mon_lv_abi_ups(std::array<int32_t, 6>& abis, const mon_t& m, int32_t level);

// ---- Powers, feats and spells of a class level ----

// Unit add class level powers: the class's level powers and repeating powers at class level k.
void u_add_cls_lv_pwrs(unit_t& u, int32_t cls, int32_t k);
// Unit pick class selection: the first preferred power of the class level's choice list.
void u_pick_cls_sel(unit_t& u, int32_t bld, int32_t cls, int32_t k);
// Unit feat count: feats to pick at this level, capped by the feats open.
int32_t u_feat_count(const unit_t& u, int32_t cls, int32_t k, int32_t flags);
// Class bonus feat due: class cls gives a bonus feat at class level k.
bool cls_bns_feat_due(int32_t cls, int32_t k);
// Player-character feats open: character feats the unit could still take.
int32_t pc_feats_open(const unit_t& u, int32_t cls, int32_t k);
// Unit pick feat: adds the first takeable feat of the list; false when none was.
bool u_pick_feat(unit_t& u, int32_t cls, int32_t k, const std::vector<int32_t>& list, int32_t flags);
// Monster feat OK: the monster's equipment and powers allow a feat of an equipment type.
bool mon_feat_ok(const unit_t& u, int32_t id, int32_t eq_tp);
// Monster two-weapon test: the monster's equipment holds two one-handed weapons' worth.
bool mon_two_wpns(const mon_t& m);
// Monster feat order: the shuffled copy of a feat list, 64 and 65 moved to the front when apt.
std::vector<int32_t> mon_feat_order(const unit_t& u, const std::vector<int32_t>& list);
// Call back barred (power 165): adventure mode at game difficulty 3 or more.
bool call_back_barred();
// Unit spell OK: a spell the unit may learn in class cls at class level k.
bool u_spl_ok(const unit_t& u, int32_t cls, int32_t k, int32_t id);
// Unit learn spells: the spells of a new class level by the class's spells per level.
void u_learn_spls(unit_t& u, int32_t cls, const std::vector<int32_t>& list, int32_t flags);
// Unit pick spell: adds the first learnable spell of the list; false when none was.
bool u_pick_spell(unit_t& u, int32_t cls, int32_t k, const std::vector<int32_t>& list);
// Unit learn spells by level: the counts of each spell level from the list.
void u_learn_spls_by_lv(unit_t& u, int32_t cls, int32_t k, const std::vector<int32_t>& list);
// Unit learn all spells: every learnable spell.
void u_learn_all_spls(unit_t& u, int32_t cls, int32_t k);
// Spell learn counts: the hook's counts, or the plain ones.
std::vector<int32_t> spl_learn_counts(const unit_t& u, int32_t cls, int32_t k);
// Unit spell choice count: how many spells the player picks in the dialog.
int32_t u_spl_choice_count(const unit_t& u, int32_t cls, int32_t k);

// ---- Level-up steps of the dialog ----

// Level-up steps: indexes of the step names.
enum lvup_step_e : int32_t {
    lvs_bld, lvs_race, lvs_cls, lvs_abis, lvs_skls, lvs_feats, lvs_spls, lvs_misc, lvs_done
};
// Level-up step name: the name of step i ("bld" above 8).
const char16_t* lvup_step_name(int32_t i);
// Level-up step record: what the level-up dialog shows.
struct lvup_steps_t {
    int32_t mask = 0;        // bit i: step i is shown
    int32_t kind = 0;        // 0 new character from a build, 1 without build, else a gained level
    int32_t feats = 0;       // feats to choose
    int32_t spls = 0;        // spells to choose
    int32_t spl_cls = 0;     // class whose spells are chosen
    int32_t spl_cls_lv = 0;  // its level
};
// Level-up plan flags: the step mask of a unit's level by the record's kind.
void lvup_plan_flags(const unit_t& u, lvup_steps_t& r);
// Level-up plan all: every step but the spells.
void lvup_plan_all(lvup_steps_t& r);
// Level-up plan class: the powers and choices of a class level and the feats and spells to pick.
void lvup_plan_cls(unit_t& u, int32_t cls, int32_t k, lvup_steps_t& r);
// Level-up plan spells: the spells class cls teaches or offers.
void lvup_plan_spls(unit_t& u, int32_t cls, lvup_steps_t& r);

// ---- The player party ----

// Player party can level up: a living member can level up.
bool plyr_pty_can_lv_up();
// Player party level-up count: the living members that can level up.
int32_t plyr_pty_lv_up_count();
// Player party level-up dialog: raises the picked built members to a chosen level; how many were
// raised (with count_only: how many could be).
int32_t plyr_pty_lv_up_dlg(bool count_only);
// Player party first level-up: the level-up dialog for each member that can level up, as often as
// it can; stops at a cancelled dialog.
void plyr_pty_first_lv_up();
