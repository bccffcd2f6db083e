// Action contexts: the short-lived object that carries one battle order, its target walk over the
// cells the order affects, and the outcome record that hands each target to the per-target work.
#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <vector>

#include "base/geom.h"
#include "units/combat/u_atk_record.h"
#include "units/record/u_unit.h"

class act_t;
class itm2_t;
struct eff_area_t;

// Order flag bits read by the action contexts.
inline constexpr uint32_t of_extra = 0x1;          // an extra attack outside the unit's own action
inline constexpr uint32_t of_aoo = 0x2;            // an attack of opportunity
inline constexpr uint32_t of_follow = 0x4;         // a follow-up attack (cleave)
inline constexpr uint32_t of_quiet = 0x1000000;    // no announcement and no after-order handling
inline constexpr uint32_t of_item = 0x2000000;     // the order uses an item
// Attack flag of a charge attack, and of one by an actor with power 2407.
inline constexpr int32_t af_charge = 0x1000;
inline constexpr int32_t af_charge2407 = 0x3000;

// Result flag bits of a context.
inline constexpr int32_t ar_refused = 0x1;   // refused before anything happened
inline constexpr int32_t ar_used_up = 0x2;   // used up without effect
inline constexpr int32_t ar_dropped = 0x4;   // a target dropped to 0 hit points or fewer
inline constexpr int32_t ar_prone = 0x8;     // a target became prone

// Outcome kinds.
inline constexpr int32_t ok_cell = 1;    // the action works on the cell itself
inline constexpr int32_t ok_unit = 2;    // a unit of the actor's plane
inline constexpr int32_t ok_fallen = 3;  // a fallen unit lying in the cell
inline constexpr int32_t ok_area = 4;    // a lasting area at the cell
inline constexpr int32_t ok_empty = 5;   // no unit of the actor's plane in the cell

// Action outcome: one target of one attack, from the walk to on_outcome.
struct act_outcome_t {
    int32_t kind = 0;         // outcome kind 1..5
    pt_t pt;                  // the target cell
    int32_t value = 0;        // number rolled against; -1000000000 applies without a roll
    unit_t* unit = nullptr;   // the unit (not owned), or null
    eff_area_t* obj = nullptr;  // the lasting area at the cell (not owned), or null
};

class act_ctx_t;
class do_act_t;

// Action context hooks: services of later subsystems and the battle scene; an empty hook gives the
// answer named beside it.
struct act_hooks_t {
    // Roll modifiers of an attack against a unit.
    // seam: empty calls roll_mods, read through act_roll_mods; replaced by ActRunTest, BtlPrevTest, res_trace
    std::function<void(act_ctx_t& c, atk_info_t& r, unit_t& u, int32_t& value)> roll_mods;
    // Apply unit: the per-unit handling of a unit outcome.
    // seam: empty calls act_apply_unit, read through act_unit_outcome; replaced by ActRunTest, ActWalk, FollowTest, ItmUse
    std::function<void(do_act_t& c, atk_info_t& r, const act_outcome_t& o)> apply_unit;
    // Apply other: the handling of cell, fallen, area and empty outcomes.
    // seam: empty calls act_apply_other, read through act_other_outcome; replaced by Spec
    std::function<void(do_act_t& c, atk_info_t& r, const act_outcome_t& o)> apply_other;
    // Follow-ups after an action: false when a cleave's own order fails.
    // seam: empty calls act_follow_ups, read through act_follow; replaced by ActRunTest
    std::function<bool(do_act_t& c)> follow_ups;
    // Item records: the attack records of an item order.
    // seam: empty calls itm_atk_infos of the order's item, read through act_item_recs; replaced by ActWalk
    std::function<void(std::vector<atk_info_t>& recs, const unit_t& u, const btl_order_t& o)> item_recs;
    // Ammunition ready: the weapon of a ranged record can shoot (empty: act_ammo_ready).
    // seam: empty in the game, read through act_ammo_ok; tests replace it
    std::function<bool(const unit_t& u, const atk_info_t& r)> ammo_ready;
    // Ammunition spend: one piece of ammunition or the thrown weapon spent (empty: act_ammo_spend).
    // seam: empty in the game, read through act_ammo_use; tests replace it
    std::function<void(unit_t& u, const atk_info_t* r)> ammo_spend;
    // Play sound by name (empty: nothing).
    // filled by battle_ui/battle_ui_bind.cpp
    std::function<void(const Str& name)> play_snd;
    // Arcane failure chance of the unit in percent (empty: its spell failure statistic).
    // seam: empty in the game, read through act_arcane_fail; tests replace it
    std::function<int32_t(const unit_t& u)> arcane_fail;
    // Statistics: an action counted, with whether it was used up (empty: nothing).
    // filled by battle_ui/btl_stats.cpp
    std::function<void(const unit_t& u, const btl_order_t& o, bool used_up)> stats_act;
    // Statistic markers refreshed after an order (empty: nothing).
    // filled by battle_ui/battle_ui_bind.cpp
    std::function<void()> stat_markers;
    // Simple action: runs an order without targets.
    // seam: empty calls do_simple_act, read through act_simple; replaced by ActRunTest, BtlSimple
    std::function<bool(unit_t& u, const btl_order_t& o)> simple_act;
    // Party materials: the spell materials of an action taken from the party (empty: nothing).
    // filled by world/world_bind.cpp
    std::function<void(unit_t& u, int32_t id)> spl_mats;
    // Scene: announce the action (empty: nothing).
    // filled by battle_ui/btl_orders.cpp
    std::function<void(unit_t& u, const btl_order_t& o)> announce_act;
    // Scene: the action is over (empty: nothing).
    // filled by battle_ui/btl_orders.cpp
    std::function<void(unit_t& u, const btl_order_t& o)> after_act;
    // Scene: play the order's animation over the cells (empty: nothing).
    // filled by battle_ui/combat_feedback_bind.cpp
    std::function<void(unit_t& u, const btl_order_t& o, const atk_info_t& r, const std::vector<pt_t>& cells)>
        play_act_ani;
};
// Action context hooks: the one set.
act_hooks_t& act_hooks();
// Unit outcome: act_apply_unit, or the seam's handling when a test set it.
void act_unit_outcome(do_act_t& c, atk_info_t& r, const act_outcome_t& o);
// The other seams' readers: the real service, or the seam's answer when a test set it.
// Roll modifiers: roll_mods of an attack against a unit (battle/orders/btl_act_ctx.cpp).
void act_roll_mods(act_ctx_t& c, atk_info_t& r, unit_t& u, int32_t& value);
// Other outcome: act_apply_other, cell, fallen, area and empty outcomes (btl_act_run.cpp).
void act_other_outcome(do_act_t& c, atk_info_t& r, const act_outcome_t& o);
// Follow: act_follow_ups after an action; false when a cleave's own order fails (btl_act_run.cpp).
bool act_follow(do_act_t& c);
// Item records: itm_atk_infos of the order's item (btl_act_ctx.cpp).
void act_item_recs(std::vector<atk_info_t>& recs, const unit_t& u, const btl_order_t& o);
// Ammunition ok: act_ammo_ready (btl_act_ctx.cpp).
bool act_ammo_ok(const unit_t& u, const atk_info_t& r);
// Ammunition use: act_ammo_spend (btl_act_run.cpp).
void act_ammo_use(unit_t& u, const atk_info_t* r);
// Arcane failure: the unit's spell failure statistic (btl_act_run.cpp).
int32_t act_arcane_fail(const unit_t& u);
// Simple: do_simple_act, an order without targets (btl_act_run.cpp).
bool act_simple(unit_t& u, const btl_order_t& o);

// Last-roll values the roll modifiers fill; cleared by every new context.
extern int32_t act_charge_flag;  // the charge flag counted by the statistics
extern int32_t act_fe_bonus;     // favoured-enemy damage bonus of the last roll
extern int32_t act_smite_bonus;  // smite damage bonus of the last roll
class act_ctx_t;
// Acting context whose target walk is running (null: none); the damage statistics credit it.
extern const act_ctx_t* act_stat_ctx;

// Action context base: the actor and the order.
class act_ctx_base_t {
public:
    act_ctx_base_t(unit_t& a, const btl_order_t& o) : actor(&a), order(o) {}
    // Run: executes the order; true when the action went through.
    virtual bool run() = 0;

    unit_t* actor;        // the unit performing the order (not owned)
    btl_order_t order;    // the order
    int32_t res = 0;      // result flags (ar_*)

protected:
    ~act_ctx_base_t() = default;
};

// Action context: the target walk, the attack records and the roll modifiers.
class act_ctx_t : public act_ctx_base_t {
public:
    act_ctx_t(unit_t& a, const btl_order_t& o);

    // Apply all: the record applied to each cell while the actor can act.
    virtual void apply_all(const atk_info_t& r, const std::vector<pt_t>& cells);
    // Report none: nothing happened (base: nothing).
    virtual void report_none() {}
    // Apply at: the record applied to one cell; the number of outcomes made.
    virtual int32_t apply_at(const atk_info_t& r, pt_t p);
    // On outcome: handles one outcome (base: nothing).
    virtual void on_outcome(atk_info_t& r, const act_outcome_t& o);
    // Roll modifiers of an attack against a unit.
    virtual void roll_mods(atk_info_t& r, unit_t& u, int32_t& value);
    // Log start: the announcement (base: nothing).
    virtual void log_start() {}
    // Take unit: the context takes the unit in its own way (base: false).
    virtual bool take_unit(unit_t&) { return false; }
    // Note unit: a unit was handled, hit or not (base: nothing).
    virtual void note_unit(unit_t&, bool) {}

    // Perform: the whole target walk of the order.
    void perform();
    // Execute: announcement, spell failure, sound, target walk and self conditions.
    void execute();
    // Cast fails: the spell failure checks; true when the spell failed.
    bool cast_fails();
    // Self conditions: the action's conditions on its actor.
    void self_conds();
    // Keep enemy cells: an area shot keeps only seen enemy cells among the valid ones.
    void keep_enemy_cells(std::vector<pt_t>& cells) const;
    // Outcome unit: a unit outcome for U at P with a fresh copy of the record; true when made.
    bool outcome_unit(const atk_info_t& r, unit_t& u, pt_t p);
    // Actor can act: hit points above 0 and no condition that forbids acting.
    bool actor_can_act() const;
    // Charge attack: the order is a charge of its actor.
    bool charge_atk() const;

    const act_t* act;               // the action record (never null; an empty record when unknown)
    std::vector<atk_info_t> atks;   // attack records
    int32_t n_atks = 0;             // number of attack records
    int32_t atk_idx = 0;            // index of the attack being applied
    int32_t pt_idx = 0;             // index of the cell being applied
    int32_t n_out = 0;              // outcomes produced
    int32_t n_pc_tgts = 0;          // times a unit of side 0 was taken as a unit target
    int32_t smite_pwr = 0;          // smite power chosen by the roll modifiers, 0 none
    std::vector<int32_t> spend_pwrs;  // further powers to spend after the action

protected:
    ~act_ctx_t() = default;
};

// Do action: executes an order in battle.
class do_act_t : public act_ctx_t {
public:
    do_act_t(unit_t& a, const btl_order_t& o) : act_ctx_t(a, o) {}
    ~do_act_t() = default;

    bool run() override;
    void apply_all(const atk_info_t& r, const std::vector<pt_t>& cells) override;
    void report_none() override;
    int32_t apply_at(const atk_info_t& r, pt_t p) override;
    void on_outcome(atk_info_t& r, const act_outcome_t& o) override;
    void log_start() override;
    // Chain: the links of action 167 from the unit in the cell.
    int32_t chain(const atk_info_t& r, pt_t p);

    // Thrown back: a missile a target throws back after the action.
    struct throw_back_t {
        unit_t* u = nullptr;  // the thrower (not owned)
        int32_t itm = 0;      // the missile's template id
    };
    // Reached: a unit a unit outcome reached, with its hits.
    struct reached_t {
        unit_t* u = nullptr;  // the unit (not owned)
        int32_t hits = 0;     // hits on it
    };
    std::vector<throw_back_t> throw_back;  // missiles to throw back
    bool stun_armed = false;               // power 357 spent for the current attack
    std::vector<unit_t*> melee_hit;        // units damaged by a melee attack, no repeats
    std::vector<unit_t*> mnv_hit;          // units struck by a maneuver with its greater feat
    unit_t* last_tgt = nullptr;            // last unit damaged
    int32_t last_dmg = 0;                  // damage dealt to it
    int32_t n_1407 = 0, n_1408 = 0, n_1211 = 0;  // deferred uses of powers 1407, 1408, 1211
    std::set<unit_t*> extra_dmg_units;     // units that took the once-per-action extra damage
    bool shown = false;                    // something applied where the player sees it
    bool hidden = false;                   // a target cell was not seen by the player
    eff_area_t* area = nullptr;            // the lasting area this action created (not owned)
    bool chained = false;                  // a chained link after the first is being applied
    bool tgt_valid = true;                 // the target cell is a valid target cell
    std::vector<reached_t> reached;        // units reached, with hits
    std::vector<unit_t*> reached_units;    // the same units in order of first reach
};

// Action ammunition ready: the ranged record has a weapon, and a launcher finds ammunition of its
// kind in the unit's slots 2..5.
bool act_ammo_ready(const unit_t& u, const atk_info_t& r);
// Action ammunition spend: one shot of the record's weapon (null: of a launcher in the main hand)
// taken from the unit's equipment.
void act_ammo_spend(unit_t& u, const atk_info_t* r);
// Unit charge attack: the order is a charge of the unit (a melee attack one or two cells straight
// ahead along its last move, with power 2407 or early with power 1579).
bool u_charge_atk(const unit_t& u, const btl_order_t& order);

// Unit in cell: the unit of the actor's plane standing in the cell, or null.
unit_t* act_unit_in_cell(const unit_t& actor, pt_t p);
