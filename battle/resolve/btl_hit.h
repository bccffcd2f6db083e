// What a hit does to a unit: sudden kills, the damage with its sneak, critical and halving rules,
// the conditions with rolled durations and values, the extra effects, and the stunning, bleeding
// and rending powers around a melee attack. The same term and condition filters serve a full hit,
// a partial result and the preview.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "rules/dmg.h"
#include "units/combat/u_atk_record.h"

class act_t;
class do_act_t;
class unit_t;
struct btl_order_t;
struct roll_res_t;

// Selection masks of the term and condition filters, in their order of trial.
inline constexpr int32_t pick_full_tailored = 18;     // full hit: creature-tailored entries
inline constexpr int32_t pick_full_generic = 17;      // full hit: generic entries
inline constexpr int32_t pick_part_tailored = 34;     // partial: tailored partial-result entries
inline constexpr int32_t pick_part_generic = 33;      // partial: generic partial-result entries
inline constexpr int32_t pick_half_tailored = 66;     // partial: tailored entries at half
inline constexpr int32_t pick_half_generic = 65;      // partial: generic entries at half
inline constexpr int32_t pick_halves = 0x40;          // mask bit: the selection is halved

// Hit hooks: services of the item effects, the knock-back and the special rules by id; an empty
// hook gives the answer named beside it.
struct hit_hooks_t {
    // Item hit: the weapon-independent hit hooks of the actor's and target's items (empty: nothing).
    // norule: no rule says what fills it; the game runs the empty default
    std::function<void(unit_t& a, unit_t& t)> itm_hit;
    // Linger condition: the special rule of action 563 for one applied condition (empty: nothing).
    // norule: no rule says what fills it; the game runs the empty default
    std::function<void(do_act_t& c, unit_t& t, const cond_app_t& app)> linger_cond;
    // Rend allowed: the actor's attack list allows power 72's rend (empty: true).
    // norule: no rule says what fills it; the game runs the empty default
    std::function<bool(const unit_t& a)> rend_ok;
};
// Hit hooks: the one set.
hit_hooks_t& hit_hooks();

// Action-in-progress slots: the attacker, the action and the order of the hit whose damage is
// being applied (null when none); the statistics read them when the damage source slot is empty.
extern unit_t* act_prog_u;
extern const act_t* act_prog_act;
extern const btl_order_t* act_prog_ord;

// Action-in-progress scope: sets the three slots and puts back what was there when it ends, so
// nested orders leave them as found.
class act_prog_scope_t {
public:
    act_prog_scope_t(unit_t* u, const act_t* a, const btl_order_t* o);
    ~act_prog_scope_t();
    act_prog_scope_t(const act_prog_scope_t&) = delete;
    act_prog_scope_t& operator=(const act_prog_scope_t&) = delete;

private:
    unit_t* u_;               // attacker before
    const act_t* a_;          // action before
    const btl_order_t* o_;    // order before
};

// Target filter flags: the target's creature flags plus bit 24 on the actor's side, bit 25 as
// the actor's enemy.
uint32_t hit_tgt_flags(const unit_t& a, const unit_t& t);
// Damage terms pick: the terms of list that pass mask for the target appended to out; true when any.
bool dmg_terms_pick(dmg_vec_t& out, const dmg_vec_t& list, const unit_t& a, const unit_t& t, int32_t mask);
// Condition applications pick: the same for condition applications.
bool cond_apps_pick(std::vector<cond_app_t>& out, const std::vector<cond_app_t>& list, const unit_t& a,
                    const unit_t& t, int32_t mask);
// Damage terms pick first: the masks of a full hit or a partial result tried in order; the mask
// that selected something, 0 when none did (out then empty).
int32_t dmg_terms_pick_first(dmg_vec_t& out, const dmg_vec_t& list, const unit_t& a, const unit_t& t, bool partial);
// Condition applications pick first: the same for condition applications.
int32_t cond_apps_pick_first(std::vector<cond_app_t>& out, const std::vector<cond_app_t>& list, const unit_t& a,
                             const unit_t& t, bool partial);

// Level rating of class 32 (and 35): the level up to 10, then half of the levels above; half the
// total level under "hr_cls_dc".
int32_t cls_lv_rating(const unit_t& u, int32_t cls);

// On hit: everything a hit of the record does to the target.
void act_on_hit(do_act_t& c, atk_info_t& r, const roll_res_t& res, unit_t& t);
// Deal damage: the record's damage for the roll result against the target.
void act_deal_dmg(do_act_t& c, atk_info_t& r, const roll_res_t& res, unit_t& t);
// Give conditions: the record's conditions for the roll result.
void act_give_conds(do_act_t& c, atk_info_t& r, const roll_res_t& res, unit_t& t);
// Run extras: the record's extra effects (not on a partial result).
void act_run_extras(do_act_t& c, atk_info_t& r, const roll_res_t& res, unit_t& t);
// Stun arm: power 357 spent before an unarmed melee roll; sets the context's stun_armed.
void act_stun_arm(do_act_t& c, unit_t& t);
// Bleed power: power 394 puts condition 1394 on a damaged target.
void act_bleed_pwr(do_act_t& c, unit_t& t, int32_t dmg);
// Banish: actions 500 and 501 send an outsider away.
void act_banish(do_act_t& c, unit_t& t);
// Extra damage: the once-per-action rend of powers 279 and 72, dealt on the second hit.
void act_extra_dmg(do_act_t& c, atk_info_t& r, unit_t& t);
// Unit slay: the power's name shown and logged, the unit's hit points set to 0.
void u_slay(unit_t& t, int32_t pwr);
// Unit save or die: a saving throw of the kind against dc named by the power; true when it failed
// and the unit was slain.
bool u_save_or_die(unit_t& t, int32_t pwr, int32_t dc, int32_t def_kind);
