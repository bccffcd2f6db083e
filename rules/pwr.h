// Power and action records: the power table by id 1..3999 read from "pwrs2", the id lists that
// come with it, look-ups by id and key, the level and class queries of a power, whether a unit may
// take a power, and the prerequisite text.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "base/text_rec.h"
#include "rules/cond.h"
#include "rules/dmg.h"
#include "rules/pwr_facts.h"

// Power table size: slots 0..3999 (slot 0 never filled).
inline constexpr int32_t pwr_tbl_size = 4000;
// Never: the level of a class that cannot take a power.
inline constexpr int32_t pwr_lv_never = 1000000000;

// Power flag bits read by the power rules.
inline constexpr uint32_t pwf_no_req4 = 0x4;   // no prerequisite line when it has none
inline constexpr uint32_t pwf_kind1 = 0x8;     // a kind-1 power (spl_kind)
inline constexpr uint32_t pwf_spl = 0x10;      // a spell
inline constexpr uint32_t pwf_no_req20 = 0x20;  // no prerequisite line when it has none
inline constexpr uint32_t pwf_auto = 0x40;     // gained automatically: a class feature
inline constexpr uint32_t pwf_multi = 0x8000000;  // may be taken several times: counted, stacks
// Action flag bits ("flags" of an action) that the battle, unit and power rules share.
inline constexpr uint32_t pwf_wpn_like = 0x1;      // a weapon-like attack
inline constexpr uint32_t pwf_no_walls = 0x2;      // walls do not stop it
inline constexpr uint32_t pwf_plain_act = 0x4;     // aimed at any cell, announced without "cast"
inline constexpr uint32_t pwf_no_crit = 0x100;     // never a critical hit
inline constexpr uint32_t pwf_arg_dmg = 0x800;     // the order's argument is a fixed damage
inline constexpr uint32_t pwf_arg_dur = 0x1000;    // the order's argument is the condition's duration
inline constexpr uint32_t pwf_arg_cond = 0x2000;   // the order's argument picks one condition
inline constexpr uint32_t pwf_conds_plain = 0x8000;  // its conditions keep no own roll flag
inline constexpr uint32_t pwf_no_units = 0x10000;  // does not target units
inline constexpr uint32_t pwf_helpful = 0x20000;   // helpful: takes effect without a roll
inline constexpr uint32_t pwf_same_side = 0x40000;  // no roll against a unit of one's own side
inline constexpr uint32_t pwf_missile = 0x80000;   // shown with a missile
inline constexpr uint32_t pwf_keep_own = 0x800000;  // an area keeps the user's own cell
inline constexpr uint32_t pwf_own_side = 0x1000000;  // own side only
inline constexpr uint32_t pwf_hostile_only = 0x2000000;  // hostile units only
inline constexpr uint32_t pwf_part_miss = 0x10000000;  // a partial effect on a miss
inline constexpr uint32_t pwf_none_miss = 0x20000000;  // no effect on a miss
// Second flag bits.
inline constexpr uint32_t pwf2_cells = 0x1;          // works on the cell itself
inline constexpr uint32_t pwf2_switchable = 0x8;     // a light that can be switched
inline constexpr uint32_t pwf2_no_own = 0x10;        // never the user's own cell
inline constexpr uint32_t pwf2_kind2 = 0x20;         // an action of kind 2; weapon-like too
inline constexpr uint32_t pwf2_no_depth = 0x2000000;  // stops the prerequisite-depth walk

class act_t;
class unit_t;

// Integer pair: (power, count), (class, level) or (code, value).
using int_pair_t = std::pair<int32_t, int32_t>;

// Power: a feat, spell, class feature or special ability.
class Pwr : public text2_t {
public:
    int32_t id = 0;                   // power id
    uint32_t flags = 0;               // "flags"
    uint32_t flags2 = 0;              // "flags2"
    uint32_t kws = 0;                 // key words ("kws")
    int32_t cat = 0;                  // category 0..11
    int32_t t2 = 0;                   // sub-type (6 spell-like)
    int32_t uses = 0;                 // bit 0: limited uses per day
    int32_t x_max = 0;                // most times a unit may take it (0 or less: no limit)
    int32_t v_kind = 0;               // value kind (11: shown as the unit's value per use)
    int32_t cond_dur = 0;             // duration of the effect condition
    int32_t cond_flags = 0;           // flags of the effect condition
    int32_t sev_lv = 0;               // severity level of the effect
    int32_t sev_v = 0;                // severity value of the effect
    int32_t wp_g = 0;                 // weapon group
    std::vector<int32_t> wp_itms;     // weapon item template ids
    std::vector<int32_t> subs;        // sub-powers
    std::vector<int32_t> grp;         // groups
    uint32_t clss = 0;                // class bits (bit i = class i) that gain it
    int32_t bab = 0;                  // base attack bonus needed
    int32_t lv_v = 0;                 // level value ("lv"): the ring of a spell, else a minimum level
    std::vector<int32_t> cls_ids;     // classes that may take it (0: any character)
    std::vector<int32_t> cls_lvs;     // level per entry of cls_ids
    std::vector<int32_t> cs2;         // "cs2"
    std::vector<int_pair_t> req_pwrs2;  // required (power, minimum count)
    int32_t key_req = 0;              // key requirement: the power it hangs under in the feat tree
    int32_t req_cl = 0;               // caster level needed
    std::array<int32_t, 6> abis{};    // minimum ability scores (0 none)
    std::vector<int32_t> req_pwrs;    // powers that must all be known
    std::vector<int_pair_t> req_ex;   // extra requirements (code, value)
    int32_t func = 0;                 // handler number of the battle rules (0 none)
    int32_t v = 0, v_max = 0, v0 = 0, v1 = 0, v2 = 0, v3 = 0;  // free numbers
    std::vector<int32_t> ns, ns0, ns1, ns2, ns3;               // free lists

    Pwr() = default;
    Pwr(const Pwr&) = delete;
    Pwr& operator=(const Pwr&) = delete;
    ~Pwr() override = default;

    // Action kind: 1 for a plain power; an action gives 2 with flags2 0x20, else 0.
    virtual int32_t act_kind() const { return 1; }
    // Damage type for a unit (may be null): lowest type bit of the first damage term, 0 without
    // terms, -1 for a term without a type (units/combat/u_act_props.cpp).
    int32_t dmg_type(const unit_t* u) const;
    // Spell: the spell an action casts (0 none).
    virtual int32_t spl() const { return 0; }
    // Spell kind: 1 with flags 0x8, else 0 (an action: 2 for a spell first).
    virtual int32_t spl_kind() const { return (flags & pwf_kind1) ? 1 : 0; }
    // Requirement text: the prerequisite mark-up line.
    virtual Str req_text() const;
    // Card texts, built by the character screens: the body text, and the action card by card flags.
    virtual Str body_text() const;
    virtual Str act_text(uint32_t flags = 0) const;

    // Level: a spell's own ring, else the ring of the spell it casts, else 1.
    int32_t lv() const;
    // Level for a class: for a spell the ring paired with the class; else lv().
    int32_t lv_for_cls(int32_t cls) const;
    // For class: the class list is empty, starts with 0 or holds the class.
    bool for_cls(int32_t cls) const;
    // True for an action record.
    bool is_act() const { return is_act_; }
    // As action: the record as an action, null for a plain power.
    const act_t* as_act() const;

protected:
    bool is_act_ = false;  // made as an action
};

// Action: a power with a cost, something a unit does.
class act_t : public Pwr {
public:
    int32_t cost = 0;           // cost of use
    int32_t cd = 0;             // cool-down
    int32_t rng = 0;            // range
    int32_t aoe = 0;            // area of effect
    int32_t atk = 0;            // attack kind 0..11
    int32_t def = 0;            // defence index rolled against
    int32_t pre_vs = 0;         // defence index of a check before the action
    int32_t add_atk_lvs = 0;    // levels per additional attack
    int32_t max_atks = 0;       // most attacks
    int32_t round_atk_mod = 0;  // attack modifier per round
    int32_t pwr_v = 0;          // power value: percentage strength (100 when "pwr_v" is missing)
    int32_t dmg_mod_div = 0;    // divisor of the damage modifier
    int32_t dmg_mod_div2 = 0;   // second divisor of the damage modifier
    uint32_t u_flags = 0;       // creature-type flags
    int32_t tgt_flags = 0;      // allowed target flags
    int32_t tgt_aln = 0;        // allowed target alignment
    int32_t tgt_lv_le = 0;      // highest target level
    int32_t area_dur = 0;       // duration of the area left behind (number or dice code)
    int32_t school = 0;         // spell school
    int32_t spl_id = 0;         // spell id the action casts ("spl")
    dmg_vec_t dmgs;             // damage terms
    std::vector<cond_inst_t> conds;       // conditions given to the targets
    std::vector<cond_inst_t> conds_self;  // conditions given to the user

    act_t() { is_act_ = true; }

    int32_t act_kind() const override { return (flags2 & pwf2_kind2) ? 2 : 0; }
    int32_t spl() const override { return spl_id; }
    int32_t spl_kind() const override;
    // Minimum caster level: 2 x lv() - 1.
    int32_t min_cl() const { return 2 * lv() - 1; }

    // What the action does for a unit (null: the record's own values); units/combat/u_act_props.cpp.
    // Unit range: codes -12 and -1 resolved unless kept, scaled for 0x200000, breath range.
    int32_t u_rng(const unit_t* u, bool keep_codes) const;
    // Unit area of effect: 1085 under "hr_mus_skl", -5 widened by power 56, breath area.
    int32_t u_aoe(const unit_t* u) const;
    // Unit damages: a fresh copy of the damage list, the breath's when it applies.
    dmg_vec_t u_dmgs(const unit_t* u) const;
    // Material cost: (level + 2) / 3 for a spell with a cool-down, else 0.
    int32_t mat_cost() const;
    // Condition 0: the first condition entry, or a shared zero entry.
    const cond_inst_t& cond0() const;
    // Miss effect: something happens on a miss.
    bool miss_eff() const;
    // Is ranged: shown with a missile.
    bool is_ranged() const;
    // Weapon critical OK: a weapon attack of plain weapon damage may score a critical hit.
    bool wpn_crit_ok() const;
    // Is area: not a weapon attack and the unit's area is above 0 or -1.
    bool is_area(const unit_t* u) const;
    // Target tested: the battle rules test the target's conditions.
    bool tgt_tested() const;
    // Helps: the action helps the target when the user uses it.
    bool helps(const unit_t& user, const unit_t& target) const;
    // Is hostile: not helpful, or one of 127, 164, 582, 584.
    bool is_hostile() const;
};

inline const act_t* Pwr::as_act() const { return is_act_ ? static_cast<const act_t*>(this) : nullptr; }

// Global id lists read with the table, each from the Lua global of the same name with a "_"
// ("_spl_ids" goes to spl_ids_lua: spl_ids() is the list as the game mode shows it).
extern std::vector<int32_t> batk_acts, skl_acts, misc_acts, misc_acts_low, key_acts, key_acts_low,
    pwrs_detect, pwrs_smite, pwrs_tgr_lmt, pwrs_wp_grp, pwrs_wp_ex, pwrs_wp_race_cls, pwrs_wp_wpn, pwrs_wp,
    pwrs_prof_shd_amr, pwrs_prof_eqpt, pwrs_pc_feats, pwrs_potion, pwrs_potion_bns, pwrs_potion_npc,
    pwrs_potion_cmn, pwrs_potion_abi, pwrs_potion_atk, pwrs_potion_def, pwrs_potion_rmv, pwrs_potion_msc,
    rd_potion_grps, bus_potion_grps, spl_ids_lua;
// Potion powers: "_pwrs_potion" without power 126.
extern std::vector<int32_t> potion_pwrs;
// Spells of damage type 12, in loading order.
extern std::vector<int32_t> spls_dmg_pe;

// Powers init: start-up step; empty table of 4000 slots, the services hooks, then load_pwrs.
void pwrs_init();
// Load powers: the id lists and "pwrs2".
void load_pwrs();
// Power new: a fresh record (an action when asked) stored in slot id; null for an id outside 1..3999.
Pwr* pwr_new(int32_t id, bool is_action);
// Powers finish: gives automatic class features without a class list the classes that grant them.
void pwrs_finish();
// Powers free: deletes every record and empties the lists.
void pwrs_free();
// Power by id: the record, or the shared default record.
const Pwr& pwr_by_id(int32_t id);
// Power exists: id in 1..3999 and its slot filled.
bool pwr_exists(int32_t id);
// Power by key: "sp_" + K the first action casting K's spell; else the first exact key; 0 none.
int32_t pwr_by_key(std::u16string_view key);
// Power condition info: what the condition store needs of power id; false when there is none.
bool pwr_cond_info(int32_t id, cond_pwr_info_t& out);
// Power by exact key: the first power whose key is exactly key (no spell look-up); 0 none.
int32_t pwr_by_key_exact(std::u16string_view key);
// Powers of a handler number, in loading order (empty when none).
const std::vector<int32_t>& pwrs_of_func(int32_t func);
// Power category text: the record of category i (0..11), record 0 otherwise.
const text2_t& pwr_cat_txt(int32_t i);
// Power categories reset: drops the category texts so that they are read again (tests).
void pwr_cats_reset();

// Power level in a class: the level paired with the class, pwr_lv_never when none.
int32_t pwr_lv_in_cls(const Pwr& p, int32_t cls);
// Power class level needed: the class level at which the class reaches the paired ring.
int32_t pwr_cls_lv_need(const Pwr& p, int32_t cls);
// Class spell ok: the class is listed and its level reaches the level needed.
bool cls_spl_ok(int32_t cls, int32_t cls_lv, const Pwr& p);
// Unit cast class ok: a casting class of the unit, listed by the power, reaches the ring.
bool u_cast_cls_ok(const u_facts_t& u, const Pwr& p);
// Power uses daily: limited uses per day, or a spell while "hr_spl_cd" is off.
bool pwr_uses_daily(const Pwr& p);
// Power race ok: counts daily uses and the unit's race does not list it as spell-like.
bool pwr_race_ok(const u_facts_t& u, const Pwr& p);
// Power parent: key_req, else the first required power, else the first of req_pwrs2, else 0.
int32_t pwr_parent(const Pwr& p);
// Power depth: steps up the parents until a stop; a cycle in the data ends at the repeat.
int32_t pwr_depth(const Pwr& p);
// Power needs: power id lists key among req_pwrs or as the first power of req_pwrs2.
bool pwr_needs(int32_t key, int32_t id);

// Queries by id.
bool pwr_is_act(int32_t id);       // act_kind 0
bool pwr_is_spl(int32_t id);       // a spell
bool pwr_flag4(int32_t id);        // flags 0x4
bool pwr_spell_like(int32_t id);   // a spell, sub-type 6 or casts a spell
bool pwr_func_is_82(int32_t id);   // handler 82
bool pwr_func_82_83(int32_t id);   // handler 82 or 83

// Power of weapon group: the first power of "_pwrs_wp_grp" about the group; 0 none.
int32_t pwr_of_wp_grp(int32_t grp);
// Armour proficiency power of a category.
int32_t amr_prof_pwr(int32_t cat);
// Armour proficiency powers up to a category.
std::vector<int32_t> amr_prof_pwrs(int32_t cat);
// Item proficiency powers: the powers that make the unit proficient with an item template.
std::vector<int32_t> itm_prof_pwrs(const u_facts_t& u, int32_t tmpl, bool all);

// Power requirements ok: the required powers and their counts.
bool pwr_reqs_ok(const u_facts_t& u, const Pwr& p);
// Power can take: whether the unit may take power id on a level of class cls at class level cls_lv.
bool pwr_can_take(const u_facts_t& u, int32_t cls, int32_t cls_lv, int32_t id, const u_facts_t* other = nullptr);
// Power requirements text: appends the required-powers part of the prerequisite text.
void pwr_reqs_text(Str& out, const Pwr& p);
