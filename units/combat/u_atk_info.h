// Attack records of an action: one record per attack a unit makes with it (weapon attacks with
// their iterative, two-weapon, natural and extra attacks; other actions from their own damage;
// item use and action contexts from the source's power), each with its two breakdown texts.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "base/str.h"
#include "units/combat/u_atk_record.h"

class act_t;
class itm2_t;
class unit_t;

// Attack information hooks: battle rules and item effects of later subsystems; an empty hook
// gives the answer named beside it.
struct atk_info_hooks_t {
    // Action full attack OK: the battle rules' full-attack test of an action id under value
    // flags (empty: false).
    // filled by battle/loop/battle_bind.cpp
    std::function<bool(const unit_t& u, int32_t id, int32_t flags)> act_full_atk_ok;
    // Battle action-6 bonus: the battle rules' attack bonus of a kind-6 action (empty: 0).
    // filled by battle/loop/battle_bind.cpp
    std::function<int32_t(const unit_t& u, int32_t id)> btl_act6_bns;
    // Stored item damage text and bonus of the unit (empty: none).
    // norule: no rule says what fills it; the game runs the empty default
    std::function<const Str*(const unit_t& u, int32_t& bns)> itm_dmg;
};
// Attack information hooks: the one set.
atk_info_hooks_t& atk_info_hooks();

// Attack source: the action and caster level whose own records an action context asks for.
struct atk_src_t {
    int32_t act = 0;     // action id (where an item keeps its power id)
    int32_t src_cl = 0;  // caster level of the source
};

// Attack order: the least of a battle order that its records need.
struct atk_order_t {
    int32_t id = 0;                // order id (5: use the item)
    int32_t flags = 0;             // order flags
    const itm2_t* itm = nullptr;   // the item used by an order 5 (not owned, may be null)
};

// Order id of an item use.
inline constexpr int32_t atk_order_use_itm = 5;
// Attack value that always hits.
inline constexpr int32_t atk_always_hits = 1000000000;

// Attack information builder: the state while the records of one action are made.
class atk_info_bld_t {
public:
    // Builder for the unit's use of an action id with value flags; records go to out.
    atk_info_bld_t(std::vector<atk_info_t>& out, const unit_t& u, int32_t id, int32_t vflags);

    // Weapon records of an attack list; false when it is empty.
    bool wpn_recs(const atk_list_t& l);
    // Weapon records: the list the equipment builds; false when there is no attack entry.
    bool wpn_recs();
    // Action record: one record from the action's own damage.
    void act_rec();
    // Finishing pass over the records this builder made.
    void finish();

    const act_t& act;     // the action record
    int32_t kind = 0;     // its attack kind
    bool fx = false;      // with effects: weapon kinds 1 and 2

private:
    // Request flags of the weapon list.
    int32_t req_flags() const;
    // One weapon record for a list entry.
    atk_info_t& wpn_rec(const atk_list_t& l, const atk_ent_t& e);
    // Weapon record dice: base dice, the natural weapon's or the size's, and the multiplier.
    void wr_dice(atk_info_t& r, const atk_ent_t& e);
    // Weapon record types: damage types of material, enhancement and melee powers.
    void wr_types(atk_info_t& r, const itm2_t* ammo);
    // Weapon record item-effect conditions: the conditions the weapon's item effects give.
    void wr_ie_conds(atk_info_t& r);
    // Weapon record enhancement and material: their damage bonus, and the bow power's.
    void wr_enh_mat(atk_info_t& r, const itm2_t* ammo);
    // Weapon record threat and range: threat range, critical multiplier and range.
    void wr_threat_rng(atk_info_t& r);
    // Damage bonuses of a weapon record.
    void dmg_bns(atk_info_t& r, int32_t slot_flags);
    // Threat adjustments of a weapon record.
    void threat_adj(atk_info_t& r);
    // Critical conditions of a weapon record.
    void crit_conds(atk_info_t& r);
    // Two-weapon lines of a weapon record.
    void tw_lines(atk_info_t& r, const atk_list_t& l);
    // Record adjustments of the finishing pass.
    void finish_rec(atk_info_t& r);
    // Extra attacks of the finishing pass.
    void extra_atks();
    // Full-attack test through the hook.
    bool full_ok() const;

    std::vector<atk_info_t>& out;  // output sequence
    const unit_t& u;               // the unit
    unit_t* src;                   // the unit as the giver named by condition applications
    int32_t id;                    // power or action id
    int32_t vflags;                // value flags of the caller
    size_t start;                  // first record of this builder in out
};

// Unit attack info: appends the records of the unit's use of an action; false when a weapon
// action finds no attack entries.
bool u_atk_info(std::vector<atk_info_t>& recs, const unit_t& u, int32_t id, int32_t vflags);
// Order attack infos: an item use gives the records of the item's power, any other order those
// of its id with value flags 0.
void order_atk_infos(std::vector<atk_info_t>& recs, const unit_t& u, const atk_order_t& order);
// Item acting power: the spell the item's power casts, else that power itself (an item action
// such as a wand or a draught holds no range or effects of its own).
int32_t itm_act_pwr(const itm2_t& item);
// Item attack infos: the source records of the item's acting power.
void itm_atk_infos(std::vector<atk_info_t>& recs, const itm2_t& item);
// Action context attack infos: the source records of the context's action.
void act_ctx_atk_infos(std::vector<atk_info_t>& recs, const atk_src_t& ctx);
// Unit first melee range: the range of the first melee weapon record, 1 when there is none.
int32_t u_first_melee_range(const unit_t& u);
// Attack info item: the record's hand item, or an empty item.
const itm2_t& atk_info_itm(const atk_info_t& r);
// Attack info item, second accessor with its own empty item.
const itm2_t& atk_info_itm2(const atk_info_t& r);
// Attack info main damage: the first damage entry, or a shared zero entry.
const dmg_term_t& atk_info_main_dmg(const atk_info_t& r);
// Attack info main damage, second accessor with its own zero entry.
const dmg_term_t& atk_info_main_dmg2(const atk_info_t& r);
// Attack infos repeat: n = 2 appends one copy of the whole sequence, n >= 3 appends n - 1 copies.
void atk_infos_repeat(std::vector<atk_info_t>& recs, int32_t n);
// Natural weapon condition follow-up (power 2468): after a natural weapon's hit, the attacker's extra damage and condition.
void nwpn_cond_follow_up(unit_t& target, unit_t& attacker, const atk_info_t& r);
// Unit attack damage: the damage list of the first record of the unit's use of an action with
// value flags; false when there is none.
bool u_atk_first_dmg(const unit_t& u, int32_t act, int32_t flags, dmg_vec_t& out);
// Attack information binding: the card notes of item powers 126 and 146 read these records.
void u_atk_fin_bind();
// Natural weapon condition application (power 2468) of an attacker for a damage entry.
cond_app_t nwpn_cond_app(unit_t& attacker, const dmg_term_t& d);
