// Statistic queries of a unit: base attack, saves, hit dice, attack and defence values, speed,
// ability-based difficulties and small tests on equipment and powers. The explaining queries
// append one line per contribution to a text when one is given and give the same value without.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "base/str.h"

class act_t;
class cls_t;
class itm2_t;
class itm_t;
class mon_t;
class u_conds_t;
class unit_t;

// Derived block indexes the queries and the screens read.
enum drv_idx_t : int32_t {
    drv_sz = 0,          // size category
    drv_spd = 1,         // speed
    drv_abi = 5,         // first of the six ability scores
    drv_abi_none = 11,   // first of the six no-score marks
    drv_abi_sign = 17,   // first of the six raised/lowered signs
    drv_abi_mod = 23,    // first of the six ability modifiers
    drv_init = 29,       // initiative modifier
    drv_atk_mod = 30,    // general attack modifier
    drv_dmg_mod = 31,    // general damage modifier
    drv_spl_fail = 39,   // spell failure percentage
    drv_def = 42,        // first of the ten defences
    drv_ac_dex = 52,     // dexterity counted in armour class
    drv_res = 86,        // first of the resistances per damage type
    drv_ac_rng = 117,    // armour class bonus against ranged attacks
    drv_sr = 118,        // spell resistance
    drv_unsr = 119,      // spell penetration: the bonus against a target's spell resistance
    drv_def_327_bns = 120,  // bonus to the defence against turning (power 327)
    drv_max_hp = 121,    // maximum hit points
    drv_haste_n = 128,   // haste: the start-of-battle condition value ("pwr_haste_n")
    drv_miss_chance = 129,  // concealment: miss chance of attacks against the unit
};

// Statistic texts read by the queries: attack, and the first defence text.
inline constexpr int32_t stxt_atk = 3;   // attack explanation
inline constexpr int32_t stxt_def = 23;  // defence 0's explanation; defence i at 23 + i
inline constexpr int32_t stxt_itm_bns = 33;  // the worn items' bonuses, grouped by kind

// Statistic query hooks: services of later subsystems; an empty one gives the answer beside it.
struct u_stat_q_hooks_t {
    // Unit skill total of a skill (empty: the skills part).
    // seam: its empty default is what the game runs, read through stat_q_skl_total; tests set it
    std::function<int32_t(const unit_t& u, int32_t skl)> u_skl_total;
    // Unit skill ranks of a skill (empty: the skills part).
    // seam: its empty default is what the game runs, read through stat_q_skl_rks; tests set it
    std::function<int32_t(const unit_t& u, int32_t skl)> u_skl_rks;
    // Skill ability: the ability index of a skill (empty: the skill record's).
    // seam: its empty default is what the game runs, read through stat_q_skl_abi; tests set it
    std::function<int32_t(int32_t skl)> skl_abi;
    // Skill name (empty: the skill record's).
    // seam: its empty default is what the game runs, read through stat_q_skl_name; tests set it
    std::function<Str(int32_t skl)> skl_name;
    // Battle defence value of kind 6 for the unit (empty: 0).
    // norule: no rule says what fills it; the game runs the empty default
    std::function<int32_t(const unit_t& u)> btl_def6_val;
    // Battle difficulty defence modifier for a side, with the preset name.
    // seam: read through btl_diff_def_mod, whose own answer the game runs; replaced by UStatQTest
    std::function<int32_t(int32_t side, Str& preset)> diff_def_mod;
    // House-rule side defence modifier for a side (empty: the house rules' side modifiers).
    // seam: its empty default is what the game runs, read through stat_q_side_def; tests set it
    std::function<int32_t(int32_t side)> hr_side_def_mod;
    // Unit can use action: the battle rules' action test (empty: true).
    // filled by battle/loop/battle_bind.cpp
    std::function<bool(const unit_t& u, int32_t id)> u_can_use_act;
    // Unit power count value of a power (empty: the power queries).
    // seam: its empty default is what the game runs, read through stat_q_pwr_cnt_val; tests set it
    std::function<int32_t(const unit_t& u, int32_t id)> u_pwr_cnt_val;
    // Stored item attack text and bonus of the unit (empty: none).
    // norule: no rule says what fills it; the game runs the empty default
    std::function<const Str*(const unit_t& u, int32_t& bns)> itm_atk;
};
// Statistic query hooks: the one set.
u_stat_q_hooks_t& u_stat_q_hooks();
// Battle difficulty defence modifier of a side (0 for side 3), the preset's name into preset (the
// seam when set); defined with the difficulty settings in units/save/.
int32_t btl_diff_def_mod(int32_t side, Str& preset);
// The readers of the seams above: each the seam's answer when a test set it, else the service
// named beside the seam.
int32_t stat_q_skl_total(const unit_t& u, int32_t skl);
int32_t stat_q_skl_rks(const unit_t& u, int32_t skl);
int32_t stat_q_skl_abi(int32_t skl);
Str stat_q_skl_name(int32_t skl);
int32_t stat_q_pwr_cnt_val(const unit_t& u, int32_t pwr);
// The house rules' defence modifier of the unit's side.
int32_t stat_q_side_def(const unit_t& u, int32_t side);
// Statistic query reset: empties the hooks and drops the values read once (tests).
void u_stat_q_reset();

// Signed line: "<c=#%08x>%+d</c>\t%s\n" coloured by the sign of the amount.
void stat_line(Str* t, int32_t v, const Str& label);
// Base line: "%d\t%s\n" with the text of "base_v".
void stat_base_line(Str* t, int32_t v);
// Ability label: the ability's name and "mod", with the power's name in parentheses when given.
Str stat_abi_label(int32_t abi, int32_t pwr);
// Unit best ability: the index of the highest modifier, the first on ties.
int32_t u_best_abi(const unit_t& u);
// Unit item-effect value: the value the worn items pair with effect e in itm_vals (0 without one).
int32_t u_itm_eff_val(const unit_t& u, int32_t e);
// Unit has item effect: e is among the effects the worn items give (itm_effs).
bool u_has_itm_eff(const unit_t& u, int32_t e);
// Statistic text end: drops the last character unless flags bit 0 is set.
void stat_txt_end(Str* t, int32_t flags);

// Building blocks: each adds to v and appends a line when a text is given and it is not 0.
// Unit half level line: + level / 2.
void u_half_lv_line(const unit_t& u, int32_t& v, Str* t);
// Unit size line: the size table entry (negated when asked), the index held to 0..9.
void u_size_line(const unit_t& u, int32_t& v, Str* t, bool negate);
// Unit low ability line: the low-ability adjustment under "hr_low_abi" for a weaker ability.
void u_low_abi_line(const unit_t& u, int32_t& v, Str* t, int32_t abi);
// Unit difficulty defence lines: the battle difficulty and house-rule side modifiers.
void u_diff_def_lines(const unit_t& u, int32_t& v, Str* t);
// Epic base attack line: (level - 19) / 2 above level 20.
int32_t epic_bab_line(int32_t lv, Str* t);
// Epic save line: (level - 20) / 2 above level 20.
int32_t epic_save_line(int32_t lv, Str* t);
// Class base attack line: good L, average L x 3 / 4, poor L / 2.
int32_t cls_bab_line(const unit_t& u, const cls_t& c, int32_t l, Str* t);
// Class save line: good L / 2 + 2, else L / 3; special 1 names the unit's class, 2 "s_dire_animal".
int32_t cls_save_line(const unit_t& u, const cls_t& c, int32_t l, bool good, int32_t special, Str* t);
// Unit base attack fixed: min(level, 20) as a good progression.
int32_t u_bab_fixed(const unit_t& u, Str* t);
// Unit class levels capped at 20: (class id, levels) in order; false when the unit has no pair.
bool u_cls_lvs_20(const unit_t& u, std::vector<std::pair<int32_t, int32_t>>& out);
// Class good save: the class's save bit of a kind 2..4.
bool cls_good_save(const unit_t& u, const cls_t& c, int32_t kind);

// Explaining queries (text may be null).
// Unit base attack bonus with the epic bonus.
int32_t u_bab(const unit_t& u, Str* t = nullptr);
// Unit base attack bonus from classes only.
int32_t u_bab_cls(const unit_t& u, Str* t = nullptr);
// Unit base attack extra attacks: 3 above 15, 2 above 10, 1 above 5, else 0.
int32_t u_bab_xatks(const unit_t& u);
// Unit base save of a defence kind 2..4.
int32_t u_base_save(const unit_t& u, int32_t kind, Str* t = nullptr);
// Unit hit-dice hit points.
int32_t u_hd_hp(const unit_t& u, Str* t = nullptr);
// Hit-die average line: b x (a + 1) / 2, truncated.
int32_t hd_avg_line(int32_t a, int32_t b, const Str& label, Str* t);
// Unit attack value of an attack kind 1..11 for an action (may be null).
int32_t u_atk_val(const unit_t& u, int32_t kind, const act_t* act, int32_t flags = 0, Str* t = nullptr);
// Unit statistic explained: the figure of a kind 1..7 (best melee and ranged attack, the melee
// and ranged touch attacks, spell DC, manoeuvre bonus, turning) with no circumstances, its
// explanation appended to t; 0 and no text for any other kind.
int32_t u_stat_explained(const unit_t& u, int32_t kind, Str* t = nullptr);
// Unit attack bonus of a kind (1-4, 6) with attack-entry flags, a weapon and a hand item.
int32_t u_atk_bns(const unit_t& u, int32_t kind, int32_t flags, Str* t, int32_t ent_flags,
                  const itm2_t* wpn, const itm2_t* hand);
// Unit defence value of a kind 0..9.
int32_t u_def_val(const unit_t& u, int32_t kind, int32_t flags = 0, Str* t = nullptr);
// Unit speed with an equipment speed bonus.
int32_t u_speed(const unit_t& u, int32_t eq_bns, int32_t flags = 0, Str* t = nullptr);
// Unit speed with the equipment speed bonus of its items.
int32_t u_speed_eq(const unit_t& u, Str* t = nullptr);
// Unit ability difficulty class: base + the ability's modifier + level / 2 + the low-ability line.
int32_t u_abi_dc(const unit_t& u, int32_t abi, int32_t base, int32_t flags = 0, Str* t = nullptr);
// Unit ability value: start + the ability's modifier + the low-ability line.
int32_t u_abi_val(const unit_t& u, int32_t abi, int32_t start, int32_t flags = 0, Str* t = nullptr);
// Unit ability check modifier: modifier, low-ability line and condition penalties.
int32_t u_abi_check_mod(const unit_t& u, int32_t abi, Str* t = nullptr);
// Unit action difficulty class of a power or action id.
int32_t u_act_dc(const unit_t& u, int32_t id);

// Plain queries.
// Unit low-ability adjustment of an ability (outside 0..5: strength); flag for armour class.
int32_t u_low_abi_adj(const unit_t& u, int32_t abi, bool flag);
// Unit armour-class level bonus.
int32_t u_ac_lv_bns(const unit_t& u);
// Unit class difficulty level figure of a class.
int32_t u_cls_dc_lv(const unit_t& u, int32_t cls);
// Unit fixed-damage multiplier: 1 + level / 10 under "hr_fix_dmg_10", else 1; 1 for no unit.
int32_t u_fix_dmg_mult(const unit_t* u);
// Unit damage multiplier: 1 + level / 10 under "hr_dmg_10", else 1.
int32_t u_dmg_mult(const unit_t& u);
// Unit ability level value: modifier (index 12: the highest) + level + add.
int32_t u_abi_lv_val(const unit_t& u, int32_t abi, int32_t add);
// Units max ability level: the largest of modifier + level + 10; 0 for none.
int32_t units_max_abi_lv(const std::vector<const unit_t*>& us, int32_t abi);
// Units max ability: the largest modifier; -1000000000 for none.
int32_t units_max_abi(const std::vector<const unit_t*>& us, int32_t abi);
// Units have power: one of them has it.
bool units_have_pwr(const std::vector<const unit_t*>& us, int32_t pwr);
// Units min hit points: the unit with the least hit points + temporary ones (first on ties).
const unit_t* units_min_hp(const std::vector<const unit_t*>& us);
// Unit power ready: usable now and switched on.
bool u_pwr_ready(const unit_t& u, int32_t pwr);
// Unit power usable: has it, switched on, and the battle rules' action test allows it.
bool u_pwr_usable(const unit_t& u, int32_t pwr);
// Unit is favoured weapon.
bool u_is_fav_wpn(const unit_t& u, const itm2_t& item);
// Unit transformed: has a transformation condition.
bool u_transformed(const unit_t& u);
// Unit form monster: the monster named by the first transformation condition held, or null.
const mon_t* u_form_mon(const unit_t& u);
// Unit add form powers: the monster's powers the unit lacks, count 1, source 4.
void u_add_form_pwrs(unit_t& u, int32_t cond, int32_t mon);
// Unit delete form powers: every power of source 4.
void u_del_form_pwrs(unit_t& u);
// Unit delete form powers if the condition is a transformation.
void u_del_form_pwrs_if(unit_t& u, int32_t cond);
// The same when the conditions part holds any transformation.
void u_del_form_pwrs_if(unit_t& u, const u_conds_t& conds);
// Unit threat range: 2 with power 34, else 1.
int32_t u_threat_range(const unit_t& u);
// Unit has mind magic: power 393 or one of handler 60.
bool u_has_mind_magic(const unit_t& u);
// Unit unencumbered: no armour worn, light load, no shield held.
bool u_unencumbered(const unit_t& u);
// Unit no armour and no shield.
bool u_no_amr_no_shd(const unit_t& u);
// Unit metal armour: the armour, or the off-hand shield, is metal.
bool u_metal_amr(const unit_t& u);
// Unit metal banned: levels in class 10 and a metal armour or shield item (the class forbids it).
bool u_metal_banned(const unit_t& u, const itm2_t& item);
// Unit armed melee.
bool u_armed_melee(const unit_t& u);
// Unit one-hand weapon held.
bool u_one_hand_wpn_held(const unit_t& u);
// Unit one-hand weapon and no shield.
bool u_one_hand_wpn_no_shd(const unit_t& u);
// Class in monster lists: the id is in "_clss_mon" or "_clss_pc" (a humanoid monster's saves follow it).
bool cls_in_mon_lists(int32_t cls);
// Item is throwing weapon.
bool itm_is_throw_wpn(const itm2_t& item);
// Equipment light armour and load: no armour above category 1 and load category 1.
bool eqp_light_amr_and_load(const unit_t& u);
// Equipment main weapon alone: a two-handed grip in the main hand and the off hand empty.
bool eqp_main_wpn_alone(const unit_t& u);
