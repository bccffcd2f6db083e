// House rules: optional rule variants the player switches on or off. Each rule is one int that the
// rule code reads directly (0 off, non-zero on); the fixed table names those variables in the order
// that the "_hrs" data and the save files rely on, and the data adds defaults, modifiers and links.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <vector>

#include "base/str.h"
#include "maps/dist_rule.h"

class kv_doc_t;

// House-rule record: one row of the house-rule table.
struct hr_t {
    const char* key = nullptr;  // rule key and its "game_vars.txt" key; null for row 0
    int32_t* var = nullptr;     // variable: null for group headers and row 0
    int32_t id = 0;             // id of a character rule (recorded in a character's list), 0 none
    int32_t def = 0;            // default: the value a reset gives the variable
    int32_t saved = 0;          // saved value: snapshot before a cancellable edit
    int32_t hide = 0;           // hidden: not listed, saved, read, reset or counted as active
    int32_t plyr_atk_mod = 0;   // player attack modifier while on
    int32_t plyr_def_mod = 0;   // player defence modifier while on
    int32_t enmy_atk_mod = 0;   // enemy attack modifier while on
    int32_t enmy_def_mod = 0;   // enemy defence modifier while on
    int32_t cls = 0;            // class the rule belongs to (0 none)
    int32_t skl = 0;            // skill the rule belongs to (0 none)
    std::vector<int32_t> pwrs;      // powers the rule changes
    std::vector<int32_t> itms;      // item templates the rule changes
    std::vector<int32_t> rel_pwrs;  // related powers
    std::vector<int32_t> rel_clss;  // related classes, shown as the rule's classes
    Str hlp;                        // help text key
};

// House-rule table size: rows 0..88.
inline constexpr int32_t hr_tbl_size = 89;
// House-rule table: the 89 rows in their fixed order (row 0 blank).
extern std::vector<hr_t> hr_tbl;
// House-rule id map: character-rule id to row index.
extern std::map<int32_t, int32_t> hr_id_map;

// House-rule modifications left: changes still allowed in a running game ("hr_times").
extern int32_t hr_mods_left;
// House-rule modifications left, saved: its snapshot.
extern int32_t hr_mods_left_saved;
// House-rule dialog mode: 0 during a game, 1 at the start of a new game or arena run.
extern int32_t hr_dlg_mode;
// House-rule dialog open: non-zero while the dialog runs.
extern int32_t hr_dlg_open;
// House-rule hit-point constitution cap: "_hr_hp_con_10_v".
extern int32_t hr_hp_con_cap;

// Modifications allowed after a reset.
inline constexpr int32_t hr_mods_per_game = 10;

// --- the rule variables, in table order ---
// general
extern int32_t hr_low_abi;            // low ability: adjustment for bonuses from a weaker ability
extern int32_t hr_no_bsb;             // no base save bonus: saves are half the level
extern int32_t hr_no_bab;             // no base attack bonus: attack bonus is half the level
extern int32_t hr_no_bab_atks;        // no base-attack attacks: no extra weapon attacks
extern int32_t hr_no_bab_low;         // no low base attack: poor progression counts as average
extern int32_t hr_ac_lv_bns;          // armour-class level bonus
extern int32_t hr_spl_dc;             // spell difficulty: DCs add half the level
extern int32_t hr_init_lv_bns;        // initiative level bonus
extern int32_t hr_dmg_10;             // damage multiplier 1 + level / 10
extern int32_t hr_fix_dmg_10;         // fixed-damage multiplier 1 + level / 10
extern int32_t hr_abis_10;            // abilities rise every few levels
extern int32_t hr_dmg_ench_1;         // damage enchantment: which effect mark counts
extern int32_t hr_aln_ench_0;         // alignment enchantments: left out of random enchanting
extern int32_t hr_hp_con_10;          // hit-point constitution: per-level modifier capped
extern int32_t hr_hp_add_con;         // hit points add the constitution score once
extern int32_t hr_def;                // defence: conditions add to defence values
extern int32_t hr_ao_clv_xatks;       // attacks of all: attack records keep every attack
extern int32_t hr_wx2_no_ch;          // weapon x2: weapon criticals only for single weapon damage
extern int32_t hr_cm_cd;              // combat-move cool-down: listed actions not repeated
extern int32_t hr_tw_ratk_2;          // two-weapon: second attack kept without a full attack
extern int32_t hr_dwpn;               // dexterity weapons: dexterity for listed weapons
extern int32_t hr_nwpn_adv;           // natural weapons advance with the data's function
extern int32_t hr_mon_rd_feats;       // monster random feats
// races
extern int32_t hr_no_lv_adj;          // no level adjustment of races
extern int32_t hr_abis_ex;            // abilities, extra: races use their second adjustments
extern int32_t hr_spd_ex;             // speed, extra: speed class 4 counts as 5
extern int32_t hr_shift_hard;         // shifting is hard: the other movement routine
extern int32_t hr_tox_drow;           // toxin rule: power 288 lasts 1 in the attack breakdown
// classes
extern int32_t hr_no_xcls_xp_pnt;     // no cross-class experience penalty
extern int32_t hr_cls_aln_0;          // class alignment test skipped
extern int32_t hr_cls_race_0;         // class race prerequisites skipped
extern int32_t hr_ex_cls_0;           // exclusive classes stay open
extern int32_t hr_rage;               // power 343 gains two uses
extern int32_t hr_bbn_dr;             // power 348's value is the class-5 level
extern int32_t hr_unarm_x;            // unarmed attacks grow with the class-6 level
extern int32_t hr_unarm_ratk_x;       // unarmed repeated attacks kept
extern int32_t hr_mnk_ac;             // power 384's armour bonus capped
extern int32_t hr_quivering_palm;     // power 394 has three uses
extern int32_t hr_wholeness_of_body;  // power 390's amount grows with wisdom
extern int32_t hr_mnk_dr;             // power 398 gives half the class-6 level
extern int32_t hr_dfl_x;              // power 355's uses from power 1590
extern int32_t hr_smites;             // smite powers gain two uses
extern int32_t hr_lay_on_hands;       // power 1020's amount adds charisma
extern int32_t hr_pal_saves;          // power 1021's save bonus capped at 5
extern int32_t hr_fav_enm;            // favoured enemy bonus grows with the level
extern int32_t hr_edl_mod;            // companion level: class modifier added, not divided
extern int32_t hr_trans;              // transformation hit dice
extern int32_t hr_anm_cmp_lv;         // animal companion level
extern int32_t hr_sum_nat_lv;         // summoned creature level
extern int32_t hr_share_spls;         // share spells: companion test skipped
extern int32_t hr_brd_mus;            // music powers have at least three uses
extern int32_t hr_mus_atk;            // power 1082 counted at most its maximum
extern int32_t hr_mus_skl;            // action 1085 has area -1
extern int32_t hr_zdd_ac_bonus;       // power 1310 counted at most its maximum
extern int32_t hr_zdd_def;            // condition 2311 adds 4 to defence
extern int32_t hr_trap_sense;         // power 1060 counted at most its maximum
extern int32_t hr_zaa_xa;             // powers 1202-1204 gain uses by level
extern int32_t hr_zaa_da;             // power 1205 gains uses by level
extern int32_t hr_prc_dmg;            // power 1304 adds to the attack bonus
extern int32_t hr_zdu_ac_int;         // power 1300's armour bonus capped
extern int32_t hr_zdu_ac_def;         // power 1306's armour bonus capped
extern int32_t hr_zdr_bwpn_use;       // breath weapon: power 1273 has three uses
extern int32_t hr_cls_dc;             // class DCs use half the level
extern int32_t hr_zat_req;            // sneak-attack prerequisite of classes skipped
extern int32_t hr_sa_frc_add;         // power 1211 gains two uses
extern int32_t hr_sa_frc_act;         // marked actions counted per turn, not from power 1211
extern int32_t hr_zbm_req;            // alternative power prerequisite of class 47
extern int32_t hr_zbm_inc_use;        // powers 1407 and 1408 still granted above class level 10
extern int32_t hr_zbm_act_use;        // affected uses counted per turn
// spells
extern int32_t hr_spl_cd;             // spell cool-down: no slots
extern int32_t hr_spl_abi_50;         // spell ability bonus slots capped
extern int32_t hr_spl_1x3;            // first spell level has three slots
extern int32_t hr_sum_cha;            // summons add charisma
// skills
extern int32_t hr_heal;               // healing amount from ability and level
extern int32_t hr_conc;               // concentration from ability and level
// others
extern int32_t hr_bus_evts_intr;      // business events, interactive
extern int32_t hr_bus_evts_auto;      // business events, automatic
// hr_eu_dist (Euclidean distances for ranges) lives in maps/dist_rule.h: the path finder reads it.
extern int32_t hr_team_lit;           // team light: light and sight per side
extern int32_t hr_lit_rng;            // light ranges r + r/2 and 2r
extern int32_t hr_low_light_vision;   // low-light vision
extern int32_t hr_32_buy;             // 32-point buy (kept and saved; nothing reads it)

// Load house rules: applies "_hr_hp_con_10_v" and "_hrs" to the table (start-up step).
void load_house_rules();
// Read house rules: the values of the document's current section, upgraded by save_ver.
void read_house_rules(const kv_doc_t& doc);
// Write house rules: appends "key=value" lines of the shown rules and "hr_times".
void write_house_rules(Str& out);
// House rules reset defaults: every shown rule takes its def; 10 changes left.
void hr_reset_defaults();
// House rules snapshot: every shown rule's saved value and the change count kept.
void hr_snapshot();
// House rules restore: the snapshot put back.
void hr_restore();
// House rules table reset: the built table again (no metadata, empty id map); for reloads and tests.
void hr_tbl_reset();

// House rule by id: the row of a character-rule id, or a shared empty record.
const hr_t& hr_by_id(int32_t id);
// House rule row of a key: the row index, or -1.
int32_t hr_row_of(const char* key);

// House-rule modifiers: the four attack and defence modifiers the active rules impose.
struct hr_mods_t {
    int32_t plyr_atk_mod = 0;  // player attack
    int32_t plyr_def_mod = 0;  // player defence
    int32_t enmy_atk_mod = 0;  // enemy attack
    int32_t enmy_def_mod = 0;  // enemy defence
    bool operator==(const hr_mods_t&) const = default;
};
// House-rule difficulty modifiers: active rules, then each party member's rule ids (pty_hrs),
// merged by magnitude; the enemy attack grows by the number of distinct ids - 1.
void hr_difficulty_mods(hr_mods_t& out, std::span<const std::vector<int32_t>> pty_hrs);

// House-rule hooks: names and facts of other tables; empty hooks give empty texts, no classes, 0.
struct hr_hooks_t {
    // seam: empty calls pwr_by_id, read through hr_pwr_name; replaced by HrTest, HrShow
    std::function<Str(int32_t pwr)> pwr_name;                    // power name
    // filled by items/items_bind.cpp
    std::function<Str(int32_t itm)> itm_name;                    // item template name
    // filled by units/progress/u_skls_txt.cpp
    std::function<Str(int32_t skl)> skl_name;                    // skill name
    // filled by units/progress/u_skls_txt.cpp
    std::function<Str(int32_t skl)> skl_icon;                    // skill icon image
    // seam: empty calls pc_clss_granting, read through hr_pwr_clss; replaced by HrTest
    std::function<std::vector<int32_t>(int32_t pwr)> pwr_clss;  // classes granting a power
    // seam: empty calls pwr_by_id, read through hr_pwr_x_max; replaced by HrTest
    std::function<int32_t(int32_t pwr)> pwr_x_max;               // times a power may be taken
};
// House-rule hooks: the one set, filled at start-up by the owners of those tables.
hr_hooks_t& hr_hooks();
// House-rule hooks' readers: the seam's answer when a test set it, else the record named beside it.
Str hr_pwr_name(int32_t pwr);                    // pwr_by_id
std::vector<int32_t> hr_pwr_clss(int32_t pwr);  // pc_clss_granting
int32_t hr_pwr_x_max(int32_t pwr);               // pwr_by_id

// House-rule name: the text of "s_" + key (empty without a key).
Str hr_name(const hr_t& hr);
// House-rule text: the rule's description mark-up (classes, links, name, help, modifiers, marks).
void hr_text(Str& out, const hr_t& hr);
// House-rule text by id: hr_text of hr_by_id.
void hr_text_by_id(Str& out, int32_t id);
// House-rule list line: appends a line with the on/off box, the rule icon and the name.
void hr_list_line(Str& out, const hr_t& hr);
// House-rule item notes: appends the shown rules naming an item template; their number.
int32_t hr_item_notes(Str& out, int32_t itm);
// House-rule power notes: appends the repeat note and the shown rules naming a power; the rules' number.
int32_t hr_power_notes(Str& out, int32_t pwr);
// Unit house-rule note: appends the tooltip icon of a character's recorded rule ids (none: nothing).
void u_hr_note(const std::vector<int32_t>& hrs, Str& out);

// Mark-up house-rule note: out = two line breaks, the rule icon and the text in orange.
void mk_hr_note(Str& out, const char16_t* text);
// Mark-up house-rule note with a dot: the same with the outlined icon and ". " after the text.
void mk_hr_note_dot(Str& out, const char16_t* text);
// Mark-up help icon: out = the help icon whose tooltip is the key's "_nd" text.
void mk_hlp_icon(Str& out, const char16_t* key);

// Integer vector add unique: appends each value of src that dst does not hold yet, in src order.
void int_vec_add_unique(std::vector<int32_t>& dst, const std::vector<int32_t>& src);
