// Condition applications (a condition entry with its giver, power and strength), their making,
// completion and application to a unit, and the conditions part every unit carries.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "base/dice.h"
#include "base/geom.h"
#include "base/str.h"
#include "rules/cond.h"
#include "rules/dmg.h"
#include "units/record/u_part.h"

class act_t;
class itm2_t;
class unit_t;

// Condition application: a condition entry with the unit and power that give it and its strength.
struct cond_app_t : cond_inst_t {
    unit_t* src = nullptr;    // giving unit (not owned, may be null)
    int32_t pwr = 0;          // giving power (0 none)
    unit_t* other = nullptr;  // the action's target of a condition a unit gives itself (not owned)
    int32_t str = 0;          // save difficulty, or the bonus of the d20 roll against a defence

    // Set with duration: a fresh entry of id, flags, dur, value, strength and source, completed
    // for the source with power 0.
    cond_app_t& set_dur(int32_t id_, unit_t* src_, int32_t str_, int32_t dur_, int32_t flags_,
                        int32_t value_);
    // Set: set_dur with duration 0 before completion.
    cond_app_t& set(int32_t id_, unit_t* src_, int32_t str_, int32_t flags_, int32_t value_);
    // Complete: duration, value and pool for the giving unit (may be null) and power.
    void complete(const unit_t* u, int32_t pwr_id);
    // Complete for item: the same for an item that carries the power.
    void complete_itm(const itm2_t& item);
    // Already held: the target holds it by the stronger-form test, or 58 is held by src already.
    bool already_held(const unit_t& target) const;
    // Apply: pending, removal, immunity, the resisting roll or save, then the target's add.
    void apply(unit_t& target) const;
};

// Action duration for unit: a duration code made concrete for the unit and power: the caster-level
// multiples at the unit's caster level, the Constitution codes; other codes stay.
void act_dur_for_unit(const unit_t& u, int32_t& code, int32_t pwr_id);

// Condition ignore immunity: while non-zero an application reaches an immune target.
extern int32_t cond_ign_imm;
// Condition save defence override: the defence index of the save when non-zero.
extern int32_t cond_save_def_over;
// Condition save bonus: added to the target's saving throw.
extern int32_t cond_save_bns;
// Battle time-stop unit: the unit that holds condition 1567, time stop (null: none).
extern unit_t* btl_time_stop_u;

// Condition hooks of the unit: battle services, later subsystems and stand-ins; an empty one
// gives the plain answer named beside it.
struct u_cond_hooks_t {
    // Caster level of a unit for a power (empty: u_caster_lv_for).
    // seam: its empty default is what the game runs, read through u_cond_caster_lv; tests set it
    std::function<int32_t(const unit_t& u, int32_t pwr)> caster_lv_for;
    // Item power caster level (empty: the item's own, from its power and strength).
    // seam: its empty default is what the game runs, read through u_cond_itm_cl; tests set it
    std::function<int32_t(const itm2_t& item)> itm_pwr_cl;
    // Rage value of a unit (empty: the class-feature value of the rage powers).
    // seam: its empty default is what the game runs, read through u_cond_rage_v; tests set it
    std::function<int32_t(const unit_t& u)> rage_v;
    // Damage dice adjust: dice of a power's damage adjusted for the unit (empty: dice_scale_u).
    // seam: its empty default is what the game runs, read through u_cond_dice_adj; tests set it
    std::function<dice_plus_t(const unit_t& u, const dice_plus_t& d, int32_t pwr)> dmg_dice_adjust;
    // Resisting roll: d20 + bonus against the target's defence value; true when it lands
    // (empty: the random source's d20).
    // seam: its empty default is what the game runs, read through u_cond_resist_roll; tests set it
    std::function<bool(unit_t& target, const Str& label, int32_t bonus, int32_t def_v)> resist_roll;
    // Condition defence: the target's defence of an index plus its bonuses against the condition
    // (empty: the defence alone).
    // filled by battle/loop/battle_bind.cpp
    std::function<int32_t(const unit_t& target, int32_t def_idx, int32_t cond)> cond_def;
    // Condition save: the target's saving throw of an index against a difficulty with a bonus,
    // naming the power (0 none); true when saved (empty: the random source's d20 + defence).
    // filled by battle_ui/combat_feedback_bind.cpp
    std::function<bool(unit_t& target, int32_t def_idx, int32_t dc, int32_t bonus, int32_t pwr)>
        cond_save;
    // Use power: a once-per-battle power spent (empty: one use of the unit's power spent).
    // seam: its empty default is what the game runs, read through u_cond_use_pwr; tests set it
    std::function<void(unit_t& u, int32_t pwr)> use_pwr;
    // Float: a text floated over the unit (empty: nothing).
    // filled by battle_ui/combat_feedback_bind.cpp
    std::function<void(unit_t& u, const Str& text, uint32_t colour)> float_over;
    // Announce condition: the held entry announced over the unit (empty: its small text floated).
    // filled by battle_ui/combat_feedback_bind.cpp
    std::function<void(unit_t& u, const cond_app_t& app, uint32_t colour)> announce;
    // Condition sound: plays a sound by name; false when no such sound exists (empty: the mixer).
    // seam: its empty default is what the game runs, read through u_cond_play_snd; tests set it
    std::function<bool(const Str& name)> play_snd;
    // Battle condition hook: a condition started (true) or ended on the unit (empty: nothing).
    // filled by battle/loop/battle_bind.cpp
    std::function<void(unit_t& u, int32_t cond, bool started)> btl_cond_hook;
    // Battle condition 64 hook: 64 was stored on the unit (empty: nothing).
    // filled by battle/loop/battle_bind.cpp
    std::function<void(unit_t& u)> btl_cond64_hook;
    // Battle ethereal enter: the battle map updated for the unit (empty: nothing).
    // filled by battle/loop/battle_bind.cpp
    std::function<void(unit_t& u)> btl_ethereal_enter;
    // Battle units: every unit of the current battle (empty: none).
    // filled by battle/loop/battle_bind.cpp
    std::function<std::vector<unit_t*>()> btl_units;
    // Battle cell free: the unit's cell is free (empty: true).
    // filled by battle/loop/battle_bind.cpp
    std::function<bool(const unit_t& u)> btl_cell_free;
    // Battle free cell near: the nearest free cell to the unit; false when none (empty: false).
    // filled by battle/loop/battle_bind.cpp
    std::function<bool(const unit_t& u, pt_t& out)> btl_free_cell_near;
    // Battle move unit: the unit moved to a cell (empty: its position set).
    // filled by battle/loop/battle_bind.cpp
    std::function<void(unit_t& u, pt_t to)> btl_move_unit;
    // Unit damage amount: a plain amount of damage from src (may be null) (empty: hit points lowered).
    // filled by battle/loop/battle_bind.cpp
    std::function<void(unit_t* src, unit_t& u, int32_t amount)> dmg_amount;
    // Unit damage dice: n dice of sides with damage-type bits (empty: their average taken).
    // filled by battle/loop/battle_bind.cpp
    std::function<void(unit_t& u, int32_t n, int32_t sides, uint32_t types)> dmg_dice;
    // Unit change hit points: the hit points set (empty: assigned).
    // filled by battle/loop/battle_bind.cpp
    std::function<void(unit_t& u, int32_t hp)> change_hp;
    // Drop weapons: the count dropped. Pick up weapons: the count picked up (empty: the
    // equipment's own drop_wpns and pick_up_wpns).
    // seam: empty in the game, read through u_cond_drop_wpns; tests replace it
    std::function<int32_t(unit_t& u)> drop_wpns;
    // seam: empty in the game, read through u_cond_pick_up_wpns; tests replace it
    std::function<int32_t(unit_t& u)> pick_up_wpns;
    // Powers list: the unit's powers of a kind mask (empty: the powers part's list).
    // seam: its empty default is what the game runs, read through u_cond_pwrs_list; tests set it
    std::function<std::vector<int32_t>(const unit_t& u, int32_t mask)> pwrs_list;
    // Add uses: uses given back to a power (empty: the powers part's).
    // seam: its empty default is what the game runs, read through u_cond_add_uses; tests set it
    std::function<void(unit_t& u, int32_t pwr, int32_t n)> pwr_add_uses;
    // Shape powers: granted from a power and monster id, dropped (empty: u_add_form_pwrs with the
    // condition id, u_del_form_pwrs).
    // seam: its empty default is what the game runs, read through u_cond_add_form; tests set it
    std::function<void(unit_t& u, int32_t pwr, int32_t mon)> add_form_pwrs;
    // seam: its empty default is what the game runs, read through u_cond_del_form; tests set it
    std::function<void(unit_t& u)> del_form_pwrs;
};
// Unit condition hooks: the one set.
u_cond_hooks_t& u_cond_hooks();
// Condition caster level: u_caster_lv_for, or the seam's answer when a test set it.
int32_t u_cond_caster_lv(const unit_t& u, int32_t pwr);
// The readers of the seams above: each gives the seam's answer when a test set it, else the game's
// own answer its comment names.
int32_t u_cond_itm_cl(const itm2_t& item);
int32_t u_cond_rage_v(const unit_t& u);
dice_plus_t u_cond_dice_adj(const unit_t& u, const dice_plus_t& d, int32_t pwr);
bool u_cond_resist_roll(unit_t& target, const Str& label, int32_t bonus, int32_t def_v);
void u_cond_use_pwr(unit_t& u, int32_t pwr);
// A condition's sound by name; false when no such sound exists.
bool u_cond_play_snd(const Str& name);
int32_t u_cond_drop_wpns(unit_t& u);
int32_t u_cond_pick_up_wpns(unit_t& u);
std::vector<int32_t> u_cond_pwrs_list(const unit_t& u, int32_t mask);
void u_cond_add_uses(unit_t& u, int32_t pwr, int32_t n);
// Shape powers granted: the seam takes the power, the game's own road the condition id.
void u_cond_add_form(unit_t& u, int32_t pwr, int32_t cond, int32_t mon);
void u_cond_del_form(unit_t& u);

// Unit conditions part: the held conditions, their combined flags, the pending applications and
// the units gripping this one.
class u_conds_t : public u_part_t {
public:
    u_conds_t() = default;
    u_conds_t(const u_conds_t&) = default;
    u_conds_t& operator=(const u_conds_t&) = default;
    // A part that goes away with the 1567 holder clears the holder pointer.
    ~u_conds_t() override;

    uint32_t flags = 0;                   // combined record flags of the held conditions
    std::map<int32_t, cond_app_t> conds;  // held conditions by id
    std::vector<cond_app_t> pending;      // applications waiting for the next turn
    std::vector<unit_t*> holders;         // units gripping this one (not owned)

    // Add: checks, stores, start effects, then recalculation when recalc.
    void add(const cond_app_t& app, bool recalc);
    // Store: the stacking rules; the stored entry.
    cond_app_t* store(const cond_app_t& app);
    // Add pending: a copy waits for the next turn.
    void add_pending(const cond_app_t& app) { pending.push_back(app); }
    // End: end effects and removal; false when not held. Flags: 1 recalc, 2 silent, 4 no name.
    bool end(int32_t id, int32_t end_flags);
    // Remove: erases the id with the removal notice, no end effects.
    void remove(int32_t id, int32_t end_flags);
    // End list: end for each id without recalculation; the count held; then one recalculation.
    int32_t end_list(const std::vector<int32_t>& ids, int32_t end_flags);
    // Replace: the old entry moved to a new id without effects; false when the old is not held.
    bool replace(int32_t old_id, int32_t new_id, int32_t flag);
    // Clear: shape powers dropped, everything emptied, the unit recalculated.
    void clear();
    // Drop weaker: erases the first weaker form of the id that is held.
    void drop_weaker(int32_t id);
    // Assign: the contents of another part, never the owner.
    void assign(const u_conds_t& o) { *this = o; }

    // Has condition.
    bool has(int32_t id) const { return conds.find(id) != conds.end(); }
    // Find: the held application or null.
    const cond_app_t* find(int32_t id) const;
    cond_app_t* find(int32_t id);
    // Get: the held application, or a blank one.
    const cond_app_t& get(int32_t id) const;
    cond_app_t& get(int32_t id);
    // At: the held application (a blank one when not held).
    const cond_app_t& at(int32_t id) const { return get(id); }
    // At index: the i-th held application by ascending id (a blank one out of range).
    const cond_app_t& at_index(int32_t i) const;
    // Has stronger-form test: held without merging, or a stronger form held.
    bool has2(int32_t id) const;
    // Has stronger: a stronger form of the id is held.
    bool has_stronger(int32_t id) const;
    // Has from: held and given by that unit.
    bool has_from(int32_t id, const unit_t* u) const;
    // First of: the first held id of a list, 0 when none.
    int32_t first_of(const std::vector<int32_t>& ids) const;
    // Find first of: the application of first_of, null when none.
    const cond_app_t* find_first_of(const std::vector<int32_t>& ids) const;
    // Update flags: recomputes the combined flags.
    void upd_flags();

    // Round step: the owner's start-of-turn processing of its conditions.
    void round_step();
    // Count down: one count of the durations of one kind (at_end: those counting at the turn's end).
    void count_down(bool at_end);
    // Count down end: count_down (true).
    void count_down_end() { count_down(true); }
    // Periodic saves: every fifth round a save against each periodic condition.
    void periodic_saves();
    // Round damage: per-round damage of held conditions, then hit points regained.
    void round_damage();
    // Save 63: a will save against the held condition 63.
    void save_63();
    // Aura of stench (condition 1465): condition 24 given to the units near the holder of 1465.
    void aura_stench();
    // Re-save of the second will (power 342): a new save against re-savable conditions for a unit with power 342.
    void resave_second_will();

    // Flag tests.
    bool can_act() const;        // hit points at least 1, no 0x8
    bool can_move() const;       // hit points at least 1, no 0x1 or 0x4
    bool can_take_part() const;  // hit points at least 1, no 0x4
    bool can_react() const;      // able to react (see the combined flags and powers 2447, 63)
    bool no_dex_def() const;     // no dexterity to defence
    bool loses_dex_bns() const;  // loses its dexterity bonus
    bool is_hampered() const { return (flags & 0x2u) != 0; }   // hampered
    bool is_helpless() const { return (flags & 0x200u) != 0; }  // helpless
    bool out_of_reach() const { return (flags & 0x20u) != 0; }  // out of reach
    bool has55() const { return has(55); }                        // holds condition 55

private:
    // Erase: one id out of the map, the 1567 holder cleared when it names the owner.
    bool erase_id(int32_t id);
    // Put: stores an application under its id, setting the 1567 holder.
    cond_app_t& put(const cond_app_t& app);
    // Start effects and end effects by id.
    void start_effects(const cond_app_t& app, const cond_app_t& stored);
    int32_t end_effects(int32_t id, int32_t end_flags, bool& picked);
};

// Condition apply: builds, completes for src, sets power, other and duration (even 0), applies.
void cond_apply(int32_t id, int32_t str, unit_t* src, unit_t& target, int32_t pwr, unit_t* other,
                int32_t dur);
// Action condition applications: one per entry of an action's list (self when other is given).
void act_cond_apps(std::vector<cond_app_t>& list, const act_t& act,
                   const std::vector<cond_inst_t>& entries, unit_t* u, int32_t pwr, int32_t str,
                   unit_t* other);
// Power condition applications: the power's conds list for a unit.
void pwr_cond_apps(std::vector<cond_app_t>& list, unit_t* u, int32_t pwr, int32_t str);
// Power self condition applications: the power's conds_self list with other set, strength 0.
void pwr_self_cond_apps(std::vector<cond_app_t>& list, unit_t* u, int32_t pwr, unit_t* other);
// Item condition applications: the power's conds list completed for an item, no source.
void itm_cond_apps(std::vector<cond_app_t>& list, const itm2_t& item, int32_t pwr, int32_t str);
// Item self condition applications: the power's conds_self list completed for an item, given by
// its user u to itself.
void itm_self_cond_apps(std::vector<cond_app_t>& list, const itm2_t& item, int32_t pwr, unit_t* u);
// Power apply conditions: the power's applications for src, strength 0, applied in order.
void pwr_apply_conds(unit_t* src, unit_t& target, int32_t pwr);
// Condition applications expand: group ids become their members (copies appended after).
void cond_apps_expand(std::vector<cond_app_t>& list);
// Condition instances find: the first entry of the id, or a shared zero entry.
const cond_inst_t& cond_insts_find(const std::vector<cond_inst_t>& entries, int32_t id);
// Condition applications have: an application of the id or power whose remove flag matches.
bool cond_apps_has(const std::vector<cond_app_t>& list, int32_t id, int32_t pwr, bool remove);

// Condition has notice: false for 16, 17 and 57.
bool cond_has_notice(int32_t id);
// Condition ends 16 and 17: the ids whose start ends 16 and 17.
bool cond_ends_16_17(int32_t id);
// Unit show condition: the icon and small text floated over the unit and logged.
void u_show_cond(int32_t id, unit_t& u, uint32_t colour, int32_t flags);
// Unit open to: the target is open to the source's action (no dexterity, or 1350 from src).
bool u_open_to(const unit_t* src, const act_t& act, const unit_t& target);
// Unit open guard adjust (condition 1350): the value lowered by the target's positive armour-class dexterity.
void u_open_guard_adjust(const unit_t* src, const act_t& act, const unit_t& target, int32_t& value);

// Condition round hooks: battle-rules services that the turn processing of conditions and grips
// calls; an empty one gives the plain answer named beside it.
struct u_cond_rnd_hooks_t {
    // Save throw: d20 + the unit's defence of an index against a difficulty, logged with a label;
    // true when saved (empty: the random source's d20; 1000000000 or a defence of -1000000000 fail).
    // filled by battle/loop/battle_bind.cpp
    std::function<bool(unit_t& u, int32_t def_idx, int32_t dc, const Str& label)> save_throw;
    // Apply damage by: a damage list from src (may be null) applied with a kind (empty: the count-0
    // bonuses lower the hit points).
    // filled by battle/loop/battle_bind.cpp
    std::function<void(unit_t* src, unit_t& u, const dmg_vec_t& list, int32_t kind)> apply_dmg_by;
    // Apply damage without statistics: a plain amount, negative heals (empty: hit points changed,
    // held within 0 and the maximum).
    // filled by battle/loop/battle_bind.cpp
    std::function<void(unit_t& u, int32_t amount)> apply_dmg_nostat;
    // Hit point delta: a signed damage, negative heals (empty: as apply_dmg_nostat).
    // filled by battle/loop/battle_bind.cpp
    std::function<void(unit_t& u, int32_t delta)> hp_delta;
    // Action of frenzy: the automatic action of a unit under condition 1180 (empty: nothing).
    // filled by battle/loop/battle_bind.cpp
    std::function<void(unit_t& u)> act_frenzy;
    // Song of calm check (power 1086): the turn-start check of power 1086 (empty: the power queries' check).
    // seam: its empty default is what the game runs, read through u_cond_song_calm; tests set it
    std::function<void(unit_t& u)> song_calm_check;
    // Units within: the battle's units other than u within a distance (empty: the battle units by
    // cell distance).
    // filled by battle/loop/battle_bind.cpp
    std::function<std::vector<unit_t*>(const unit_t& u, int32_t dist)> units_within;
    // Cell distance: 0 on the same cell, 1 on neighbouring cells (empty: the larger of the two
    // position differences).
    // filled by battle/loop/battle_bind.cpp
    std::function<int32_t(const unit_t& a, const unit_t& b)> cell_dist;
    // Attack damage: the damage list of the first attack of the unit's attack breakdown for an
    // action with flags; false when there is none.
    // seam: empty calls u_atk_first_dmg, read through u_cond_atk_dmg; replaced by UCondRndTest
    std::function<bool(const unit_t& u, int32_t act, int32_t flags, dmg_vec_t& out)> atk_dmg;
    // Attack value: the unit's attack value of a kind (empty: the unit's statistic).
    // seam: its empty default is what the game runs, read through u_cond_atk_val; tests set it
    std::function<int32_t(const unit_t& u, int32_t kind)> atk_val;
    // d20 check: d20 + value against a difficulty, a natural 20 winning and a 1 failing (empty:
    // the random source's d20).
    // filled by battle/loop/battle_bind.cpp
    std::function<bool(unit_t& u, int32_t value, int32_t dc, const Str& label)> d20_chk;
    // Do order: the unit carries out an action at a cell with order flags (empty: nothing).
    // filled by battle/loop/battle_bind.cpp
    std::function<void(unit_t& u, int32_t act, pt_t cell, int32_t flags)> do_order;
    // Sees: the source's battle sight covers a cell (empty: true).
    // filled by battle/loop/battle_bind.cpp
    std::function<bool(const unit_t& src, pt_t cell)> sees;
    // Action range: the range of an action for a unit (empty: the action's range for the unit).
    // seam: its empty default is what the game runs, read through u_cond_act_rng; tests set it
    std::function<int32_t(int32_t act, const unit_t& u)> act_rng;
};
// Unit condition round hooks: the one set.
u_cond_rnd_hooks_t& u_cond_rnd_hooks();
// The readers of the round seams above: each gives the seam's answer when a test set it, else the
// game's own answer its comment names.
bool u_cond_atk_dmg(const unit_t& u, int32_t act, int32_t flags, dmg_vec_t& out);
int32_t u_cond_atk_val(const unit_t& u, int32_t kind);
void u_cond_song_calm(unit_t& u);
int32_t u_cond_act_rng(int32_t act, const unit_t& u);

// Unit end turn conditions: the end-of-turn count and the 1350 conditions this unit gives.
void u_end_turn_conds(unit_t& u);
// Condition periodic effect: what a failed periodic save of a condition gives the unit.
void cond_periodic_effect(int32_t id, unit_t* src, unit_t& u);
// Condition hold start: the holder's opening blows and the grip's bookkeeping for 58; true when
// no grip results (any other id: false).
bool cond_hold_start(unit_t& target, const cond_app_t& app);
// Condition hold end: the other side of a grip let go when 57 or 58 ends.
void cond_hold_end(unit_t& u, int32_t id, int32_t end_flags);
// Unit holder round: the gripping unit's turn against the unit it holds.
void u_holder_round(unit_t& u);
// Unit held round: the gripped unit's attempt to break free and its holders' damage.
void u_held_round(unit_t& u);
// Unit hold attack: the holder's melee attack applied to the held unit.
void u_hold_attack(unit_t& holder, unit_t& held);
// Unit hold rake: with power 2402, the first damage term of the holder's melee attack dealt.
void u_hold_rake(unit_t& holder, unit_t& held);
// Conditions check links: battle-wide check of grips, links 102 and condition 1491.
void conds_check_links();
// Unit hit point conditions: conditions that follow the unit's hit points after damage.
void u_hp_conds(unit_t& u);
