// The unit record: every character, hireling, non-player character and monster in a battle.
// Units are large and passed by pointer; copies take exactly the members assign names.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "base/geom.h"
#include "base/str.h"
#include "units/combat/u_conds.h"
#include "units/record/u_eqpts.h"
#include "units/record/u_part.h"

class mon_t;
class itm2_t;

// Armour summary: the figures the calculator derives from the armour worn.
struct amr_sum_t {
    int32_t max_dex = 1000000000;  // maximum dexterity bonus; 1000000000 means no limit
    int32_t chk_pnl = 0;           // armour check penalty
    int32_t spd_pnl = 0;           // speed penalty
    int32_t spl_fail = 0;          // spell failure percentage
    int32_t amr_grp = 0;           // weapon group of the body armour
    int32_t load = 0;              // load category
    int32_t amr_flags = 0;         // bit 0: body armour worn
};

// Unit statistic texts: the 34 explanation texts, also reachable by index.
class u_stat_txt_t {
public:
    static constexpr int32_t n_txts = 34;  // number of texts

    u_stat_txt_t() { bind(); }
    // A copy's index table refers to its own texts, never the source's.
    u_stat_txt_t(const u_stat_txt_t& o) : txts(o.txts) { bind(); }
    u_stat_txt_t& operator=(const u_stat_txt_t& o)
    {
        if (this != &o) {
            txts = o.txts;
            bind();
        }
        return *this;
    }

    // Rebuilds the index table over this record's texts.
    void bind()
    {
        for (int32_t i = 0; i < n_txts; ++i)
            refs[static_cast<size_t>(i)] = &txts[static_cast<size_t>(i)];
    }
    // Text at an index through the table; out of range gives a shared empty text.
    const Str& at(int32_t i) const;
    // Writable text at an index; out of range gives a scratch text nobody reads.
    Str& at(int32_t i);

private:
    std::array<Str, n_txts> txts;    // the texts
    std::array<Str*, n_txts> refs{};  // index table over txts
};

// Unit group: a per-battle group of the battle rules.
struct u_grp_t {
    int32_t a = 0;                             // first value
    int32_t b = 0;                             // second value
    std::vector<std::vector<int32_t>> lists;   // lists of ids
};

// Unit battle rule record: a 20-byte record kept by the battle rules.
struct u_brec_t {
    std::array<int32_t, 5> v{};  // the five values
};

// Battle order: one order given by the player or the battle AI.
struct btl_order_t {
    int32_t id = 0;      // action id
    intptr_t arg = 0;    // second argument: an id, a weapon set, or an item or unit (one machine word)
    int32_t x = 0;       // target cell x
    int32_t y = 0;       // target cell y
    uint32_t flags = 0;  // order flags
};
// Order argument id: the argument read as an id or number; 0 when it does not fit (a pointer).
inline int32_t ord_arg_id(const btl_order_t& o)
{
    return o.arg >= INT32_MIN && o.arg <= INT32_MAX ? static_cast<int32_t>(o.arg) : 0;
}

// Unit effect: an effect in progress (aura, song) on a unit, spread by its source unit.
struct u_eff_t {
    int32_t id = 0;                // power id of the effect
    int32_t value = 0;             // value given by the source (0 for a plain aura)
    int32_t rounds = 0;            // 0 sustained by an aura, > 0 rounds left, -1 run out
    unit_t* src = nullptr;         // unit that spreads it (not owned)

    bool operator==(const u_eff_t&) const = default;
};

// Unit summon record: who summoned the unit and how (summoner null: not summoned).
struct u_sum_rec_t {
    unit_t* summoner = nullptr;  // summoning unit (not owned)
    int32_t pwr = 0;             // summoning power id
    int32_t cl = 0;              // caster level
    int32_t life = 0;            // lifetime in rounds
    uint32_t flags = 0;          // summon flags
};

// Unit battle record: the state a unit carries through a battle and its turns.
struct u_btl_t {
    int32_t side = 1;                  // 0 player, 3 neutral, else enemy
    int32_t aux = 0;                   // kept for the battle rules
    uint32_t bflags : 6 = 0;           // battle flags: bit 0 known, bit 5 effect 105 spent
    int32_t btl_val = 0;               // battle value
    std::vector<int32_t> btl_ids;      // battle ids
    int32_t btl_val2 = 0;              // second battle value (check of power 1086)
    std::vector<int32_t> btl_ids2;     // second battle ids
    std::vector<int32_t> btl_ids3;     // third battle ids
    int32_t turn_flags = 0;            // once-per-turn marks; bit 0 the once-only action
    uint32_t turn_bits : 4 = 0;        // turn bits: bit 2 effect 106 spent
    int32_t turn_tgt = -1;             // turn target
    std::vector<int32_t> turn_ids;     // turn ids
    int32_t act_lv = 4;                // action level: 4 full, 3 after move, 2 after standard, 1 free only
    int32_t turn_val2 = 0;             // second turn value
    int32_t cd_spl_since = 0;          // cool-down: rounds since the last spell attack
    int32_t cd_spl_left = 0;           // cool-down: spell rounds still to wait
    int32_t cd_act_since = 0;          // cool-down: rounds since the last other cooled action
    int32_t cd_act_left = 0;           // cool-down: other action rounds still to wait
    u_grp_t grp1;                      // group 1
    u_grp_t grp2;                      // group 2
    u_grp_t grp3;                      // group 3
    u_grp_t grp4;                      // group 4
    std::vector<int32_t> btl_marks;    // battle marks, emptied by healing and battle end
    std::vector<u_eff_t> effs;         // effects in progress, emptied by healing and battle end
    std::vector<const unit_t*> bound;  // units its songs 1083 and 1084 hold (not owned)
    std::vector<u_brec_t> recs;        // records of the battle rules
    std::array<int32_t, 6> tail{};     // trailing values
    int32_t init = 0;                  // initiative total of this battle
    std::vector<btl_order_t> orders;   // queued orders
    int32_t facing = -1;               // direction index of the last straight move, -1 none
    int32_t aoo_made = 0;              // attacks of opportunity made this round
    int32_t dmg_taken = 0;             // damage taken in this battle
    std::array<int32_t, 8> blk{};      // per-battle bookkeeping block
    u_sum_rec_t sum;                   // summon record
    int32_t det_aura = 0;              // detected aura: the detecting power's id, 0 none
};

// Skill entry: a skill id and the ranks bought.
struct skl_ent_t {
    int32_t id = 0;   // skill id
    int32_t rks = 0;  // ranks
};

// Unit: the record of one character or monster.
class unit_t {
public:
    static constexpr int32_t cur_ver = 36;      // current save form version
    static constexpr int32_t n_drv = 131;       // size of the derived block
    static constexpr int32_t n_btl_stats = 126; // counters per battle statistics block

    unit_t();
    // Copy: a default unit, then assign.
    unit_t(const unit_t& o);
    unit_t& operator=(const unit_t& o)
    {
        assign(o);
        return *this;
    }
    // Leaves the live-object registry.
    ~unit_t();

    // Copies the members a unit copy takes; the target keeps its own display and derived state.
    void assign(const unit_t& o);
    // Reset: version, flags, first abilities, derived block, battle statistics, part owners.
    void reset();
    // Assign player character id: gives a unit with id 1000 or less the next character id.
    void assign_pc_id();

    // Size category: the derived one, else the monster's, else the race's.
    int32_t size() const;
    // Ability modifier of an ability index; any other index gives strength's.
    int32_t abi_mod(int32_t i) const;
    // Defence by index 0..9; a negative index is its own fixed value; above 9 gives 0.
    int32_t def(int32_t i) const;
    // Spends an action of a kind from the turn's budget; once marks the once-per-turn action.
    bool spend_act(int32_t kind, bool once);

    // Name, or the text of "s_unnamed" when empty.
    Str name_or_unnamed() const;
    // Display name: the name in its side's colour when known, else the unknown-creature text.
    Str disp_name() const;
    // Unit is known: identified, "god_view" on, or the battle over.
    bool u_is_known() const;

    // Creature flags: the race's, the monster's, and "int" or "non_int" by intelligence.
    uint32_t creature_flags() const;
    // Is living: creature flag bit 1.
    bool is_living() const;
    // Is undead: creature flag bit 2.
    bool is_undead() const;
    // Is construct: creature flag bit 3.
    bool is_cons() const;
    // Is elemental: creature flag bit 4.
    bool is_elm() const;
    // Creature type: the monster's type, else the race's.
    int32_t creature_tp() const;
    // Subtypes of the creature: the monster's, else the race's.
    const std::vector<int32_t>& sub_tps_of() const;

    // Immune to a condition: by trait 8 (34..39), trait 9 (34..36) or the immunity list.
    bool immune_to(int32_t cond) const;
    // Immune to any condition of a list.
    bool immune_to_any(const std::vector<int32_t>& conds_) const;
    // Resists all: every damage type of a non-empty mask is one of 1..14 at 100 percent.
    bool resists_all(uint32_t mask) const;
    // Has trait t.
    bool has_trait(int32_t t) const;

    // Class OK for item: the item has no class restriction, or the unit has a listed class.
    bool cls_ok_for_itm(const itm2_t& item) const;
    // Race weapon OK: kind 2 always, kind 3 for the race's exotic weapons, else never.
    bool race_wpn_ok(int32_t tmpl, int32_t prof_kind) const;
    // Gets enchanted equipment: bit 21 of the creature type's flags after the monster's masks.
    bool gets_ench_eqp() const;

    // Class ids: {cls} for a single-class unit, else the classes of clss in order (units/progress/u_cls.cpp).
    std::vector<int32_t> cls_ids() const;
    // Is multi-class: clss is not empty.
    bool is_multicls() const { return !clss.empty(); }
    // Has class c: c is cls (single-class) or the class of a pair.
    bool has_cls(int32_t c) const;
    // Caster level: the shares of the classes, then bonus levels and conditions; 0 without a share.
    int32_t caster_lv() const;
    // Is caster: some class of the unit casts spells.
    bool is_caster() const;
    // Has arcane class: some class of the unit is an arcane caster.
    bool has_arcane_cls() const;
    // Has divine class: some class of the unit is a divine caster.
    bool has_divine_cls() const;

    // Battle reset: clears the per-battle part of the battle record.
    void btl_reset();
    // Turn reset: clears the per-turn part of the battle record, full action budget.
    void turn_reset();
    // Cells: the map cells the unit occupies (its position).
    std::vector<pt_t> cells() const;

    // Best modifier times level: the greatest ability modifier x lv + 5.
    int32_t best_mod_x_lv() const;
    // Full-turn action: 0 when the unit cannot act, else 17 on a full budget, 16 after a move.
    int32_t full_turn_act() const;
    // Casting ability of a class: 5 with power 309, 2 with power 310, else the class record's.
    int32_t cast_abi(int32_t cls_id) const;
    // Best casting modifier over the unit's classes with a casting ability; writes the class and
    // ability (0 and 0 when none qualified), the first class winning a tie.
    int32_t best_cast_mod(int32_t& cls_out, int32_t& abi_out) const;
    // Best casting modifier among the classes of a list (an empty list: all of them).
    int32_t best_cast_mod_in(const std::vector<int32_t>& only, int32_t& cls_out, int32_t& abi_out) const;
    // Fights in melee: by the build's flags, else unit types and the common melee classes.
    bool fights_melee() const;
    // Class lists: the builds of each non-player class of the unit, in class order.
    std::vector<int32_t> cls_lists() const;
    // Weapon proficiency with a template; strict lets effects 103/104 cover templates 60 and 61.
    bool wpn_prof(int32_t tmpl, bool strict) const;
    // Proficiency with an item: two-handed grips, armour by its check penalty and group, else weapons.
    bool is_prof(const itm2_t& item) const;
    // Attack action: 3 (ranged) with a ranged weapon in the main hand, else 2 (melee).
    int32_t atk_act() const;
    // Is back row: an arcane class, or no melee weapon in the main hand.
    bool is_back_row() const;
    // Remove powers: the powers part's remove for each id in order.
    void remove_pwrs(const std::vector<int32_t>& ids);

    // From monster: a new monster unit of monster m at level n, with the next monster id.
    static std::unique_ptr<unit_t> from_mon(int32_t m, int32_t n);
    // From build: a new level-1 character of build b (race r and class c, 0: the build's); id 0.
    static std::unique_ptr<unit_t> from_bld(int32_t b, int32_t r, int32_t c, const Str& name_, const Str& img_,
                                            const Str& face_);
    // Setup built: makes this unit the level-1 character of build b (units/make/u_gen.cpp).
    void setup_built(int32_t b, int32_t r, int32_t c, const Str& name_, const Str& img_, const Str& face_);
    // Keep initial abilities: "init_abis" = "abis".
    void keep_init_abis() { init_abis = abis; }
    // Finish setup: full recalculation with healing and the default action bar.
    void finish_setup();

    // Write: appends the unit's save form to the document's output text (units/save/u_save.cpp).
    void write(kv_doc_t& doc) const;
    // Read: fills the unit from a save form, upgrades an older version and recalculates.
    void read(kv_doc_t& doc);

    // Recalculate: rebuilds the derived block, the lists and the texts.
    void recalc();
    // Attack value of a kind with an optional explanation text (the attack-value query).
    int32_t atk_val(int32_t kind, Str* text) const;
    // Recalculate full: side by kind, recalculation, and full hit points when bit 0 of heal is set.
    void recalc_full(int32_t heal);
    // Recalculate and heal: recalculation, then full hit points; returns them.
    int32_t recalc_heal();
    // Add hit points: heals up to the maximum, or takes damage from temporary hit points first
    // when use_temp; returns the change of hit points plus temporary ones (units/combat/u_dmg.cpp).
    int32_t add_hp(int32_t delta, bool use_temp);
    // Heal full: full hit points, battle marks emptied, every condition ended.
    void heal_full();
    // Battle end reset: battle marks emptied, every condition ended.
    void btl_end_reset();
    // Battle start: battle reset, the powers' battle reset, cool-downs 10/0/10/0, turn start.
    void btl_start();
    // Turn start: turn reset, the confusion roll, action limits, the powers' turn reset.
    void turn_start();

    int32_t id = 0;                                   // unit id (0 unassigned)
    int32_t mon = 0;                                  // monster record id (0 for characters)
    int32_t sort_key = 0;                             // scratch key for sorting
    int32_t in_reg = 0;                               // 1 once in the NPC registry
    std::array<int32_t, 6> init_abis{};               // initial ability scores
    int32_t kind = 0;                                 // 0 blank, 1 monster, 2 built character
    int32_t rank = 0;                                 // unit rank id
    int32_t bld = 0;                                  // build id (0 or less: none)
    int32_t race = 0;                                 // race id
    int32_t cls = 0;                                  // class id of a single-class unit
    int32_t lv = 0;                                   // level
    std::array<int32_t, 6> abis{};                    // ability scores as built
    std::array<int32_t, 6> abis4{};                   // ability increases per ability
    int32_t hp = 0;                                   // hit points
    int32_t xp = 0;                                   // experience points
    std::array<int32_t, n_drv> drv{};                 // derived block
    amr_sum_t amr;                                    // armour summary
    u_btl_t btl;                                      // battle record
    std::vector<int32_t> imms;                        // immunities (condition ids)
    std::vector<int32_t> traits;                      // trait numbers
    std::vector<int32_t> itm_vals;                    // item effect (id, value) pairs
    std::vector<int32_t> itm_effs;                    // item effect ids in force
    std::vector<int32_t> itm_ids;                     // ids granted by item effects
    std::vector<int32_t> itm_pairs;                   // further item effect (key, value) pairs
    u_stat_txt_t txt;                                 // statistic explanation texts
    int32_t ver = 0;                                  // save form version
    StrA k;                                           // key of a non-player character
    Str name;                                         // name (empty: unnamed)
    Str img;                                          // battle sprite name
    Str face;                                         // portrait name
    std::vector<int32_t> clss;                        // class/level pairs
    std::vector<int32_t> clss_rec;                    // class level record pairs
    int32_t gender = 0;                               // 0 female, 1 male
    int32_t aln = 0;                                  // alignment id
    int32_t fami = 0;                                 // familiar kind
    int32_t fav_wpn = 0;                              // favoured weapon
    uint32_t flags = 0;                               // character flag bits
    int32_t skl_pts = 0;                              // unspent skill points
    std::map<int32_t, skl_ent_t> skls;                // skills
    std::map<int32_t, std::vector<std::vector<int32_t>>> prep_spls;       // prepared spells per class
    std::map<int32_t, std::vector<std::vector<int32_t>>> last_prep_spls;  // last preparation per class
    std::map<int32_t, std::vector<int32_t>> free_spls;                    // free spells per class
    int32_t anm_cmp = 0;                              // animal companion
    int32_t elm_tp = 0;                               // element type id
    int32_t cmp_ac = 0;                               // companion natural armour bonus
    int32_t bns_spls_cls = 0;                         // class receiving bonus spells
    int32_t drg_anc = 0;                              // dragon ancestry id
    std::vector<int32_t> fav_enms;                    // favoured enemies
    std::vector<int32_t> fav_enms_n;                  // favoured enemy bonuses
    std::vector<int32_t> adv_cores;                   // advancement choices
    std::vector<int32_t> langs;                       // languages spoken
    std::vector<int32_t> hrs;                         // house rules in force
    std::array<std::array<int64_t, n_btl_stats>, 2> btl_stats{};   // battle statistics: all, previous
    int32_t atk_left_383 = 0;                         // attacks left of power 383
    int32_t atk_left_421 = 0;                         // attacks left of power 421
    int32_t atk_left_92 = 0;                          // attacks left of power 92
    int32_t atk_left_mle = 0;                         // melee attacks left
    int32_t atk_left_rng = 0;                         // ranged attacks left
    const mon_t* form = nullptr;                      // current shape (not owned), null for its own
    int32_t tmp_hp = 0;                               // temporary hit points
    eqpts_t eqpts;                                    // equipment part
    u_pwrs_t pwrs;                                    // powers part
    u_conds_t conds;                                  // conditions part
    u_actbar_t act_bar;                               // action-bar part
    pt_t pos;                                         // tile position
    pt_t draw_ofs;                                    // sprite pixel offset while animated
    int32_t hp_anim = 0;                              // hit-point change still to show
    double hp_anim_t = 0.0;                           // hit-point bar animation time (seconds)
    int32_t hit_flash = 0;                            // hit flash frames
    int32_t heal_flash = 0;                           // heal flash frames
    int32_t recalc_state = 0;                         // recalculation: 0 idle, 1 running, 2 asked again
};

// Unit draw offset default: the shared offset every new unit's sprite starts from.
extern pt_t u_draw_ofs_default;
// Unit player character id counter: the next character id (1001 in a new game).
extern int32_t u_pc_id_ctr;
// Unit monster id counter: the last monster id given (8000 in a new game).
extern int32_t u_mon_id_ctr;

// Unit take player character id: the counter's id (held to 1001 and above), the counter moved on
// unless it is at the int32 top.
int32_t u_take_pc_id();
// Unit new monster id: advances the monster counter and returns its new value.
int32_t u_new_mon_id();
// Unit id counters reset: both counters back to their new-game values.
void u_reset_id_ctrs();
// Live unit: the unit when it still exists, else null (a pointer kept past its unit's end).
unit_t* unit_live(unit_t* u);
const unit_t* unit_live(const unit_t* u);
