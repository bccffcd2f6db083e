// Action validity: whether a unit is a valid target of an action and which number the action's
// roll must beat, the small tests around it (spell resistance, preliminary roll, concealment,
// defences against conditions), the check before an order runs and the time it takes after.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "base/geom.h"
#include "base/str.h"

class act_t;
class unit_t;
struct btl_order_t;
struct cond_app_t;

// Target none: the unit is not a valid target; nothing happens to it.
inline constexpr int32_t TGT_NONE = 1000000000;
// Target auto: the action applies without a roll.
inline constexpr int32_t TGT_AUTO = -1000000000;

// Target refusal: the reason the last refused target was refused, for the preview (empty: none).
extern Str tgt_refusal;

// Validity hooks: services of later subsystems that the validity rules ask; an empty hook gives
// the answer named beside it.
struct valid_hooks_t {
    // Unit maneuver defence bonus against a maneuver id.
    // seam: empty calls u_mnv_def_bns, read through valid_mnv_def; replaced by BtlValidTest
    std::function<int32_t(const unit_t& u, int32_t mnv)> u_mnv_def_bns;
    // Unit prone resist: the bonus against a prone application.
    // seam: empty calls u_prone_resist, read through valid_prone_resist; replaced by BtlValidTest
    std::function<int32_t(const unit_t& u, const cond_app_t& app)> u_prone_resist;
    // Special value knows: the special-power value rule has a value for the id.
    // seam: empty calls spec_unit_knows, read through valid_spec_knows; replaced by BtlValidTest
    std::function<bool(int32_t id)> spec_knows;
    // Special value of an order against a target.
    // seam: empty calls spec_unit_value, read through valid_spec_value; replaced by BtlValidTest
    std::function<int32_t(const btl_order_t& o, const unit_t& a, const unit_t& t)> spec_value;
    // Bag has power item: the unit's bag holds a potion.
    // seam: empty calls bag_has_power_itm for the party's members, read through valid_bag_potion; replaced by BtlCanUseTest, ItmUse
    std::function<bool(const unit_t& u)> bag_has_power_itm;
    // Light miss chance: the concealment the light gives at a cell for a viewer.
    // seam: empty calls bf_light_miss_chance, read through valid_light_miss; replaced by BtlValidTest
    std::function<int32_t(const unit_t& viewer, pt_t cell)> light_miss;
    // Unit concealment: the unit's own concealment value (empty: its miss-chance statistic).
    // seam: empty in the game, read through valid_conceal; tests replace it
    std::function<int32_t(const unit_t& u)> u_conceal;
    // Defence bonus of a kind (0 ranged attacks, else the turning defence) of the unit (empty: the
    // statistic: the ranged armour bonus, or the bonus against turning).
    // seam: empty in the game, read through valid_def_bns; tests replace it
    std::function<int32_t(const unit_t& u, int32_t kind)> u_def_bns;
    // Action attacks of opportunity: the units that the order provokes.
    // seam: empty calls act_aoo_list, read through valid_aoo_list; replaced by BtlValidTest
    std::function<std::vector<unit_t*>(unit_t& u, const btl_order_t& o)> act_aoo_list;
    // Unit cast defensively among the threats: 1 go ahead unprovoked, -1 used up, 0 no answer.
    // seam: empty calls u_cast_def, read through valid_cast_def; replaced by BtlValidTest
    std::function<int32_t(unit_t& u, const btl_order_t& o, const std::vector<unit_t*>& aoo)> u_cast_def;
    // Confirm attacks of opportunity: the player accepts them (empty: confirmed).
    // filled by battle_ui/battle_ui_bind.cpp
    std::function<bool(const unit_t& u, const std::vector<unit_t*>& aoo)> confirm_ao;
    // Attacks of opportunity resolve with a mode.
    // seam: empty calls aoo_resolve, read through valid_aoo_resolve; replaced by BtlValidTest
    std::function<void(unit_t& u, const std::vector<unit_t*>& aoo, int32_t mode)> aoo_resolve;
};
// Validity hooks: the one set.
valid_hooks_t& valid_hooks();
// The seams' readers: the real service, or the seam's answer when a test set it.
// Maneuver defence: u_mnv_def_bns against the maneuver.
int32_t valid_mnv_def(const unit_t& u, int32_t mnv);
// Prone resist: u_prone_resist against the application.
int32_t valid_prone_resist(const unit_t& u, const cond_app_t& app);
// Special knows: spec_unit_knows.
bool valid_spec_knows(int32_t id);
// Special value: spec_unit_value of the order against the target (TGT_NONE when it has none).
int32_t valid_spec_value(const btl_order_t& o, const unit_t& a, const unit_t& t);
// Bag potion: bag_has_power_itm for the party's members (battle/orders/btl_can_use.cpp).
bool valid_bag_potion(const unit_t& u);
// Light miss: bf_light_miss_chance at the cell for the viewer (0 without its light record).
int32_t valid_light_miss(const unit_t& viewer, pt_t cell);
// Concealment: the unit's miss-chance statistic.
int32_t valid_conceal(const unit_t& u);
// Defence bonus: kind 0 the ranged armour bonus, else the bonus against turning.
int32_t valid_def_bns(const unit_t& u, int32_t kind);
// AoO list: act_aoo_list, the units the order provokes.
std::vector<unit_t*> valid_aoo_list(unit_t& u, const btl_order_t& o);
// Cast defensively: u_cast_def among the threats.
int32_t valid_cast_def(unit_t& u, const btl_order_t& o, const std::vector<unit_t*>& aoo);
// AoO resolve: aoo_resolve with the mode.
void valid_aoo_resolve(unit_t& u, const std::vector<unit_t*>& aoo, int32_t mode);

// Action target value: TGT_NONE, TGT_AUTO or the value the roll is made against.
int32_t act_tgt_value(const btl_order_t& o, const unit_t& a, const unit_t& t);
// Action relation ok: the action is of use between the two units (map markers).
bool act_relation_ok(int32_t id, const unit_t& a, const unit_t& t);
// Action spell resistance applies.
bool act_sr_applies(const act_t& r, const unit_t& a, const unit_t& t);
// Action preliminary roll: the defence index of the preliminary roll, 0 for none.
int32_t act_pre_vs(const act_t& r, const unit_t& a, const unit_t& t);
// Unit can get condition: not immune and not under it or something stronger.
bool u_can_get_cond(const unit_t& u, int32_t cond);
// Action concealment: the miss chance in percent.
int32_t act_concealment(const act_t& r, const unit_t& a, const unit_t& t);
// Condition defence value of a unit against an application; d 0 takes the condition's defence.
int32_t cond_def_value(const unit_t& u, const cond_app_t& p, int32_t d);
// Condition kind bonus: rule A, rule B and the effect-1082 bonus by the condition's kind.
int32_t cond_kind_bonus(const unit_t& u, int32_t cond);
// Key-word defence bonus: the same three bonuses by an action's key words.
int32_t kws_def_bonus(const unit_t& u, uint32_t kws);
// Action damage types: the union of the type masks of the damage terms for a unit (may be null).
uint32_t act_dmg_types(const act_t& r, const unit_t* u);
// Action full percent damage: the first term takes 100 % or more of the current hit points.
bool act_full_pct_dmg(const act_t& r);
// Turn undead defence value (action 327) of a unit.
int32_t turn_undead_def_value(const unit_t& u);
// Identity in five: a equals one of the other five.
bool id_in5(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f);

// Courage effect bonus (effect 1082): the song bonus the unit gets from the source of its effect 1082.
int32_t courage_eff_bonus(const unit_t& u);
// Action is spell: "flags" 0x10, "t2" 6, or a spell id.
bool act_is_spell(const act_t& r);
// Action is spell-like: "t2" 6 or a spell id.
bool act_is_spell_like(const act_t& r);
// Action condition only: no damage terms and at least one condition application.
bool act_cond_only(const act_t& r);
// Unit immune to damage types: every type of a non-empty mask is resisted at 100.
bool u_immune_dmg_types(const unit_t& u, uint32_t mask);
// Unit off guard: denied its dexterity and not able to sense the blow.
bool u_off_guard(const unit_t& u);

// Action precheck: 0 go ahead, 1 refused, 2 used up, for the actor's order.
int32_t act_precheck(unit_t& a, const btl_order_t& o);
// Action time use: the order's time charged to the actor.
void act_time_use(unit_t& a, const btl_order_t& o);
