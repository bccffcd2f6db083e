// The derived-statistics calculator: one pass over a unit that fills its derived block, armour
// summary, immunity lists and explanation texts, phase by phase (later phases read what earlier
// ones wrote). The frame and the phases up to the defences live in u_stat_calc.cpp and
// u_calc_def.cpp; attack, speed and spell resistance in u_calc_atk.cpp; resistances, item
// values and hit points in u_calc_res.cpp.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "base/str.h"

class itm2_t;
class mon_t;
class race_t;
class unit_t;
class u_stat_txt_t;
struct u_stat_calc_t;

// ---- Explanation lines ----

// Calculator colours: amounts above, below and at zero (the same three everywhere).
inline constexpr uint32_t calc_col_pos = 0xFF66EE99;
inline constexpr uint32_t calc_col_neg = 0xFFEE3366;
inline constexpr uint32_t calc_col_zero = 0xFFF8F8EE;
// Calculator sign colour: the colour of an amount by its sign.
inline uint32_t calc_sign_col(int32_t a) { return a > 0 ? calc_col_pos : a < 0 ? calc_col_neg : calc_col_zero; }

// Derived line: appends "<c=#colour>%+d</c>\t<name>\n" to a text.
void drv_line(Str& t, int32_t amount, const Str& name);
// Derived base line: appends "%d\t<base_v>\n".
void drv_base_line(Str& t, int32_t v);
// Derived none line: appends "-\t<s_none>\n".
void drv_none_line(Str& t);
// Derived value line: appends "<c=#colour>%d</c>\t<name>\n" (an unsigned amount in a colour).
void drv_val_line(Str& t, uint32_t colour, int32_t v, const Str& name);

// Calculator label: the main text of a key, looked up once and kept (the text cache never moves
// its records). Keys are the label keys of the calculator, e.g. u"base_v", u"mod".
const Str& calc_lbl(const char16_t* key);
// Calculator ability modifier label: the ability's name, a blank and the text of "mod".
const Str& calc_abi_mod_lbl(int32_t abi);
// Calculator condition name and power name.
const Str& calc_cond_name(int32_t id);
const Str& calc_pwr_name(int32_t id);
// Calculator item name: the display name of an item (null: empty).
Str calc_itm_name(const itm2_t* item);

// Calculator power values: the numbers of a power record the calculator reads, kept once read.
struct calc_pv_t {
    int32_t v = 0, v_max = 0, v0 = 0, v1 = 0, v2 = 0;  // free numbers
    int32_t func = 0;                                  // handler number
    uint32_t flags = 0;                                // power flags
};
// Calculator power values of a power id (read from the power table the first time).
const calc_pv_t& calc_pv(int32_t id);
// Calculator cache reset: forgets the kept power values and labels (tests, data reloads).
void u_calc_cache_reset();

// ---- Hooks into subsystems built later ----

// Calculator hooks; an empty one gives the plain answer named beside it.
struct u_calc_hooks_t {
    // Unit item bonuses: the worn-item bonus collection over the calculator; with a stand-in the
    // armour's and the shield's lines are plain entries of the text.
    // seam: empty calls u_item_bonuses, read through calc_item_bonuses; replaced by StatCalcTest,
    // UCalcAtkTest, UCalcResTest
    std::function<void(u_stat_calc_t& c)> item_bonuses;
    // Item display name in the breakdown lines.
    // seam: empty calls itm2_t::disp_name, read through calc_itm_name; replaced by StatCalcTest
    std::function<Str(const itm2_t& item)> itm_disp_name;
    // Unit has effect: an effect in progress on the unit (empty: false).
    // filled by battle/field/btl_aura.cpp
    std::function<bool(const unit_t& u, int32_t eff)> has_eff;
    // Unit effect entry value: the value of that effect's entry (empty: 0).
    // filled by battle/field/btl_aura.cpp
    std::function<int32_t(const unit_t& u, int32_t eff)> eff_entry;
    // Unit calculate senses: writes drv 2..4 (empty: nothing).
    // filled by battle/loop/battle_bind.cpp
    std::function<void(unit_t& u)> calc_senses;
    // Unit update attacks left: the battle rules' attack allowances (empty: nothing).
    // filled by battle/loop/battle_bind.cpp
    std::function<void(unit_t& u)> upd_atk_left;
    // Summon power: the power that summoned the unit, from its battle record (empty: 0).
    // filled by battle/orders/btl_summons.cpp
    std::function<int32_t(const unit_t& u)> sum_pwr;
    // Battle no result: a battle is running (empty: false).
    // filled by battle/loop/battle_bind.cpp
    std::function<bool()> btl_no_result;
    // Unit adjacent allies with a power (empty: 0).
    // filled by battle/loop/battle_bind.cpp
    std::function<int32_t(const unit_t& u, int32_t pwr)> adj_allies;
    // Battle units find: the number of units the unit search counts with a filter (empty: 0).
    // filled by battle/loop/battle_bind.cpp
    std::function<int32_t(const unit_t& u, uint32_t filter, int32_t max)> btl_units_find;
};
// Unit calculator hooks: the one set.
u_calc_hooks_t& u_calc_hooks();
// Unit calculator hooks reset: every hook back to empty (tests).
void u_calc_hooks_reset();
// Calculator item bonuses: u_item_bonuses over the unit's worn items, its lines into txts, or the
// seam's stand-in when a test set it.
void calc_item_bonuses(u_stat_calc_t& c, std::map<int32_t, std::u16string>& txts);

// ---- The calculator ----

// Item-bonus kinds the calculator reads: indexes of ibns and isrc (the item effects keep the numbers).
enum ibns_kind_t : int32_t {
    ibk_spd = 1,           // speed
    ibk_abi = 5,           // first of the six abilities
    ibk_best = 40,         // the largest item value
    ibk_best_arg = 41,     // the companion value of the item that gave ibk_best
    ibk_dr = 84,           // damage reduction
    ibk_res = 86,          // first of the resistances per damage type 0..30
    ibk_sr = 118,          // spell resistance
    ibk_unsr = 119,        // bonus against the target's spell resistance
    ibk_hr = 122,          // hit points regained per round
    ibk_amr = 131,         // body armour
    ibk_shd = 132,         // shield
    ibk_nac = 133,         // natural armour
    ibk_dflc = 134,        // deflection
    ibk_tower_pnl = 135,   // the tower shield's attack penalty
    ibk_save = 136,        // to saves
    ibk_luck = 137,        // luck: to saves, attacks and damage
    ibk_immune = 138,      // first of the immunity kinds 0..12
};

// Unit statistic calculator: built and run by unit_t::recalc, dropped afterwards.
struct u_stat_calc_t {
    static constexpr int32_t n_ibns = 151;  // number of item-bonus kinds

    // Builds the calculator for a unit and runs every phase in order.
    explicit u_stat_calc_t(unit_t& unit);
    u_stat_calc_t(const u_stat_calc_t&) = delete;
    u_stat_calc_t& operator=(const u_stat_calc_t&) = delete;

    unit_t& u;                                  // the unit
    std::array<int32_t, 131>& drv;              // the unit's derived block
    u_stat_txt_t& txt;                          // the unit's explanation texts
    const race_t& race;                         // race record of the unit
    std::array<int32_t, n_ibns> ibns{};         // item bonus: best per item-bonus kind
    std::array<const itm2_t*, n_ibns> isrc{};   // item source of each best bonus (null: none)
    int32_t sz_cond = 0;                        // size condition: 17 or 16, else 0
    int32_t sz_cond_ac = 0;                     // size condition armour class: 4, 2 or 0
    int32_t c1343_abi = 0;                      // condition 1343 ability bonus (strength, constitution)
    int32_t c1343_will = 0;                     // condition 1343 will bonus
    int32_t c1343_ac = 0;                       // condition 1343 armour class change
    Str c1343_lbl;                              // condition 1343 label of those lines
    int32_t e1083_ac = 0;                       // effect 1083 armour class bonus
    int32_t e1083_save = 0;                     // effect 1083 save bonus
    int32_t e1084_lv = 0;                       // effect 1084 bonus hit-dice levels
    int32_t e1084_ft = 0;                       // effect 1084 fortitude bonus
    int32_t e1561_abi = 0;                      // effect 1561 ability index 0..5
    int32_t e1561_v = 0;                        // effect 1561 amount
    int32_t c2311_str = 0;                      // condition 2311 strength bonus
    int32_t c2311_con = 0;                      // condition 2311 constitution bonus
    int32_t c2311_save = 0;                     // condition 2311 save bonus
    int32_t c2311_ac = 0;                       // condition 2311 armour class bonus
    int32_t lv = 0;                             // level of the unit
    int32_t half_lv = 0;                        // half level, rounded toward zero
    int32_t sz_mod = 0;                         // size modifier by the size table
    int32_t old_max_hp = 0;                     // maximum hit points before this calculation

    // Text at an index of the unit's explanation texts.
    Str& t(int32_t i);
    // Defence add: defence i + a, with a line (a, name) to its text.
    void def_add(int32_t i, int32_t a, const Str& name);

    // ---- Phases (the number of each in the order of the frame) ----
    void ph_itm_bns();    // 4 item bonuses: armour and shield, then the worn-item collection
    void ph_work_vals();  // 6 work values from conditions and effects
    void ph_size();       // 11 size and size modifier
    void ph_abis();       // 12 abilities
    void ph_amr_sum();    // 13 armour summary
    void ph_abi_mods();   // 15 ability modifiers
    void ph_ac();         // 16 armour class, touch and flat-footed
    void ph_saves();      // 17 saves
    void ph_def_5_7();    // 18 defences 5..7
    void ph_pos_saves();  // 19 position and save bonuses of powers 2320, 299, 300
    void ph_sr();         // 20 spell resistance
    void ph_atk_dmg();    // 21 attack and damage modifiers
    void ph_diff();       // 22 battle difficulty modifiers
    void ph_side();       // 23 house-rule side modifiers
    void ph_fury();       // 24 the furies: conditions 1283 and 1284
    void ph_init();       // 25 initiative
    void ph_spd();        // 26 speed
    void ph_res_imm();    // 27 resistances, immunities and item values
    void ph_hp();         // 29 hit points

private:
    // Runs the 30 phases in order.
    void run();
    // Ability add: score i + a, with a line (a, name) to its text.
    void abi_add(int32_t i, int32_t a, const Str& name);
    // Ability base only: score i becomes v and its text one base line of v.
    void abi_base_only(int32_t i, int32_t v);
    // Makes an ability none: score 10, its none entry 1, its text one "s_none" line.
    void abi_none(int32_t i);
    // Applies ability damage of ability i (its condition 34 + i).
    void abi_dmg(int32_t i);
    // Ability start: the scores, a form's physical scores and hit-dice increases, base lines.
    void abi_start();
    // Ability magic and items: the level-tier bonus of magic units and the item bonuses.
    void abi_magic_itm();
    // Ability conditions: condition and effect changes to the scores.
    void abi_conds();
    // Ability type: the creature type's missing scores, traits and immunities, and the
    // scores of an animal of instinct (the tr_instinct power).
    void abi_tp();
    // Ability damages: every damaged score, and the helpless conditions of strength 0.
    void abi_dmgs();
    // Item-bonus entry: "<amount><x=48><label>", an entry of the item-bonus text.
    static Str itm_bns_entry(int32_t b, const char16_t* key);
    // Armour class natural: the natural armour, 0 when an item's is better (nac_itm set).
    int32_t ac_nat(bool& nac_itm);
    // Armour class base: 10, natural armour n and size, dexterity and the level bonus.
    void ac_base(int32_t n);
    // Armour class worn: armour, shield, natural armour item and deflection.
    void ac_worn(bool nac_itm);
    // Armour class dodge: bonuses lost with the dexterity bonus.
    void ac_dodge();
    // Armour class unarmoured: item effects 107/108 and power 384; true for power 384's.
    bool ac_unarmoured();
    // Armour class low abilities: the house rule's adjustment.
    void ac_low_abi();
    // Armour class conditions: penalties and bonuses, fury and the defence stances.
    void ac_conds();
    // Armour and touch class add: a to both, with a line (a, name).
    void ac_tc_add(int32_t a, const Str& name);
    // Saves, all three: a to fortitude, reflex and will, with a line (a, name) to each text.
    void sv_all3(int32_t a, const Str& name);
    // Saves base: ability modifiers and the classes' base saves.
    void sv_base();
    // Saves of powers: animal companion, save powers, charisma, unarmoured reflex, familiar.
    void sv_pwrs();
    // Saves of items and penalties: item bonuses, the armour penalty, low abilities.
    void sv_itm_pnl();
    // Saves morale: the best morale bonus, and the fury bonus above it.
    void sv_morale();
    // Saves of conditions: on all three, on single saves, and size under "hr_def".
    void sv_conds();
    // Resistance phase, attacks of opportunity: how many the unit may make in a round.
    void res_aoo();
    // Resistance phase, item values: carried values, spell failure, resistances and traits.
    void res_itm_vals();
    // Resistance phase, damage reduction of powers (m: the fixed damage multiplier).
    void res_dr(int32_t m);
    // Resistance phase, power lists: the resistances, immunities and traits powers list.
    void res_pwr_lists();
    // Resistance phase, hardness and spell resistance of powers (m: the fixed damage multiplier).
    void res_hard_sr(int32_t m);
    // Resistance phase, damage types: resistances and vulnerabilities per damage type.
    void res_dmg_types();
    // Resistance phase, immunities and traits of powers, conditions and item effects.
    void res_imm_traits();
    // Resistance phase, immunities that follow from full resistances and from traits; then the
    // fortitude poison ward's resistance, which comes too late to give an immunity.
    void res_imm_follow();
    // Hit-point ability: the score whose modifier adds per level, with its text marks.
    struct hp_abi_t {
        int32_t abi;                // ability index (2 constitution, 0 strength, 5 charisma)
        int32_t b, c;               // its score and modifier (capped under the house rule)
        const char16_t* marker;     // "/2" when strength's modifier counts half
        const char16_t* icon;       // the house-rule icon when capped
    };
    // Hit points, ability: constitution, or strength or charisma by power when better.
    hp_abi_t hp_abi() const;
    // Hit points, base: hit dice, effect 1084's levels and the ability per level, with lines.
    void hp_base(const hp_abi_t& h, int32_t big_l, Str& loc);
    // Hit points, extras: toughness powers, a familiar, a construct's size, a summoning flag.
    void hp_extras(int32_t big_l, Str& loc);
    // Hit points, rank: a ranked monster's multiplier, spell resistance and immunities.
    void hp_rank(Str& t);
    // Hit points, current: moved with the change of the maximum, held within it.
    void hp_current();
    // Armour class natural armour grows with level.
    bool nac_grows_ = false;
};

// Size modifier table by size category 0..9 (an index outside is held to 0..9).
int32_t calc_sz_mod(int32_t sz);
