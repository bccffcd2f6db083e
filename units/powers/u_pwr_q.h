// Power queries for a unit: what a power is worth to one unit (values, targets, caster level),
// whether the unit can use it now, the choice lists of powers 1617 and 1618, the actions of an
// action-bar group and what the player picks before using an action.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "base/str.h"
#include "units/powers/u_pwrs.h"

class Pwr;
class act_t;
class unit_t;
struct act_ent_t;

// Unit power query hooks: battle rules, screens and dialogs of later subsystems; an empty hook
// gives the answer named beside it. Those whose empty answer is a service of this folder or one
// below are seams that tests set.
struct u_pwr_q_hooks_t {
    // Effect source: the unit whose effect in progress on u has that id (empty: none).
    // filled by battle/field/btl_aura.cpp
    std::function<const unit_t*(const unit_t& u, int32_t eff)> eff_src;
    // Light armour and load: body armour and load at most light (empty: eqp_light_amr_and_load).
    // seam: its empty default is what the game runs, read through u_light_amr_and_load; tests set it
    std::function<bool(const unit_t& u)> light_amr_and_load;
    // Unit spell bonus uses of a spell (empty: 0).
    // filled by sheets/spl_slots.cpp
    std::function<int32_t(const unit_t& u, int32_t id)> u_spl_bonus_uses;
    // Battle target unit: the unit a candidate entry names, told whether the user lacks
    // condition 101 (empty: none).
    // filled by battle/loop/battle_bind.cpp
    std::function<unit_t*(int32_t cand, bool lacks_ethereal)> btl_tgt_unit;
    // Action target value: 1000000000 when the action may not target the unit (empty: 0).
    // filled by battle/loop/battle_bind.cpp
    std::function<int32_t(const unit_t& u, int32_t act, const unit_t& tgt)> act_tgt_value;
    // Select characters dialog: the player picks at most max of the units (0: any number), the
    // dialog starting as the selection flags say; false on cancel (empty: the first max are taken).
    // filled by sheets/u_bar_bind.cpp
    std::function<bool(const std::vector<unit_t*>& units, int32_t max, int32_t flags, std::vector<unit_t*>& out)>
        sel_pcs_dlg_run;
    // Spell text of the sheets for a list line (empty: the power name mark-up).
    // filled by sheets/pwr_text.cpp
    std::function<Str(const unit_t& u, int32_t id)> spl_text;
    // Summon choice (handlers 82, 83) and other choice (handler 84) of the battle rules: 0 means
    // cancelled (empty: 0).
    // filled by battle/orders/btl_summons.cpp
    std::function<int32_t(unit_t& u, int32_t act)> summon_choice;
    // filled by battle/orders/btl_summons.cpp
    std::function<int32_t(unit_t& u, int32_t act)> other_choice;
    // Skill check of the battle rules: logs and rolls d20 + the unit's best total in a skill group
    // (empty: the best total alone, from u_skl_grp_best).
    // filled by battle/loop/battle_bind.cpp
    std::function<int32_t(unit_t& u, int32_t grp)> skl_check;
    // Unit skill group best: the unit's best total in a skill group (empty: u_skl_grp_best, 0 for
    // a group without sub-skills).
    // seam: its empty default is what the game runs, read through u_pwr_grp_best; tests set it
    std::function<int32_t(const unit_t& u, int32_t grp)> u_skl_grp_best;
    // Log: a new line, and text added to the pending line (empty: the message log's log_nl and
    // log_add).
    // filled by battle_ui/combat_feedback_bind.cpp
    std::function<void()> log_new_line;
    // filled by battle_ui/combat_feedback_bind.cpp
    std::function<void(const Str& text)> log_add;
    // Battle float text over a unit (empty: nothing).
    // filled by battle_ui/combat_feedback_bind.cpp
    std::function<void(unit_t& u, const Str& text, uint32_t colour, int32_t flags)> btl_float_txt;
};
// Unit power query hooks: the one set.
u_pwr_q_hooks_t& u_pwr_q_hooks();
// Light armour and load: eqp_light_amr_and_load, or the seam's answer when a test set it.
bool u_light_amr_and_load(const unit_t& u);
// Best total of the unit in a skill group: u_skl_grp_best (0 for a group without sub-skills), or
// the seam's answer when a test set it.
int32_t u_pwr_grp_best(const unit_t& u, int32_t grp);

// The song group's powers (the group is power 1081), in their fixed order.
inline constexpr int32_t song_grp_pwrs[8] = {1086, 1082, 1085, 1084, 1083, 1559, 1560, 1561};

// ---- Values of a unit's power ----

// Unit power count value: times taken x the power's v; 0 when never taken.
int32_t u_pwr_cnt_val(const unit_t& u, int32_t id);
// Unit power value by level: for a power taken several times its count value (class-5 level for
// 348 under "hr_bbn_dr"), else v x level (v > 1) or level / -v (v < 0).
int32_t u_pwr_v_by_lv(const unit_t& u, const Pwr& p);
// Unit effect source's lasting songs: the count value of 1566 of the source of the unit's effect eff.
int32_t u_eff_src_lasting_songs(const unit_t& u, int32_t eff);
// Unit courage song bonus: with effect 1082 in progress, its source's count values of 1082
// and 1566; else 0.
int32_t u_courage_song_bns(const unit_t& u);
// Unit power target maximum: targets of 1083 and 1084 by the class-11 level and power 1565; 0 else.
int32_t u_pwr_tgt_max(const unit_t& u, int32_t id);
// Unit caster level for a power: the caster level for spells (and id 0 or less), else the level
// scaled by the race's spell-like caster level.
int32_t u_caster_lv_for(const unit_t& u, int32_t id);
// Unit power level uses: (uses left, uses per day), a spell's bonus uses added to the day's.
std::pair<int32_t, int32_t> u_pwr_lv_uses(const unit_t& u, int32_t id);

// ---- Tests ----

// Unit power light ok: known, light armour and load, not helpless.
bool u_pwr_light_ok(const unit_t& u, int32_t id);
// Unit power active: known, and usable in the armour worn when its entry asks for light armour.
bool u_pwr_active(const unit_t& u, int32_t id);
// Unit power parent ok: no parent, or the parent is known.
bool u_pwr_parent_ok(const unit_t& u, const Pwr& p);
// Unit power proficiency covered: known, or proficient with the power's weapons.
bool u_pwr_prof_covered(const unit_t& u, int32_t id);
// Power is a targeted song: 1083 or 1084, the songs whose targets the singer picks.
bool pwr_is_targeted_song(int32_t id);
// Power in the song group: one of the eight powers of group 1081.
bool pwr_in_song_grp(int32_t id);
// Power key words music: kws has 0x200000.
bool pwr_kws_music(int32_t id);
// Action is or casts: spl equals id or the spell action id casts.
bool act_is_or_casts(int32_t id, int32_t spl);

// ---- Other queries ----

// Action perform difficulty (skill 39): the entry after 39 in req_ex, else level + 3 (3 at level 1 or less).
int32_t act_perform_dc(const Pwr& a);
// Power icon by id: "powers/" + the power's key.
Str pwr_icon_by_id(int32_t id);
// Heal hit-points format: "<c=ta>%s: </c>%d" of "s_heal_hp" and n.
Str heal_hp_fmt(int32_t n);
// Unit action ids: known non-plain powers.
std::vector<int32_t> u_act_ids(const unit_t& u);
// Ids to action entries: one bar entry {id, 0} per id, appended.
void ids_to_act_ents(std::vector<act_ent_t>& out, const std::vector<int32_t>& ids);
// Unit broad study list (power 1617): spells of the spell list the unit does not know and may cast.
std::vector<int32_t> u_broad_study_list(const unit_t& u);
// Unit quick gift list (power 1618): the unit's spell-like powers and spells that 1618 may take.
std::vector<int32_t> u_quick_gift_list(const unit_t& u);
// Unit broad study choose (power 1617): the player picks at most v of 1617 spells; empty when none.
std::vector<int32_t> u_broad_study_choose(const unit_t& u);
// Unit quick gift choose (power 1618): the player picks one; 0 when the list is empty or nothing is picked.
int32_t u_quick_gift_choose(const unit_t& u);
// Unit power choose targets: the targets of a power of 1083/1084; false when cancelled.
bool u_pwr_choose_tgts(const unit_t& u, int32_t pwr, const std::vector<int32_t>& cands, std::vector<int32_t>& chosen);
// Action ask parameter: what the player picks before using an action; false cancels the use.
bool act_ask_param(unit_t& u, int32_t act, int32_t& value);
// Unit song of calm check (power 1086): with 1086's condition held, the skill check stored in btl_val2.
void u_song_calm_check(unit_t& u);
// Song group power show: for a power of group 1081, the power's name logged and its icon floated over the unit.
void song_grp_pwr_show(int32_t id, unit_t& u);

// ---- Actions of a bar group ----

// Unit actions by group: appends the unit's actions for a bar group code; how many.
int32_t u_acts_by_grp(std::vector<int32_t>& out, const unit_t& u, int32_t code);
// Unit actions by group, number only.
int32_t u_acts_by_grp_n(const unit_t& u, int32_t code);

// Unit power queries reset: drops the values read once (tests, reloads).
void u_pwr_q_reset();
