/*
 * Decides whether a unit may take a given action at this moment, from its conditions, gear, skill
 * ranks and casting ability. u_can_use_act screens the unit and the id, then runs always_ok; with
 * no battle scene running, that answer is final. In battle the cooldown, the unit's power list,
 * the action cost and the ability to act are asked as well, and in_battle_ok has the last word.
 * The first refusal ends the chain, so later tests may rely on what earlier ones established.
 * u_full_atk, u_def_ready and eqp_no_guard stand beside this gate and are not steps of it.
 */
#include "battle/orders/btl_can_use.h"

#include <algorithm>
#include <vector>

#include "battle/loop/btl_hooks.h"
#include "battle/loop/btl_loop.h"
#include "battle/field/btl_field_objects.h"
#include "battle/orders/btl_act_run.h"
#include "battle/orders/btl_simple.h"
#include "battle/field/btl_query.h"
#include "battle/loop/btl_state.h"
#include "battle/resolve/btl_valid.h"
#include "battle/field/btl_targeting.h"
#include "items/itm.h"
#include "items/itm2.h"
#include "rules/cond.h"
#include "rules/fixed_ids.h"
#include "rules/pwr.h"
#include "rules/skl.h"
#include "rules/vocab.h"
#include "units/combat/u_atks.h"
#include "units/progress/u_cls.h"
#include "units/progress/u_skls.h"
#include "units/stats/u_stat_q.h"
#include "units/party/u_pty.h"
#include "units/party/u_pty_load.h"
#include "units/record/u_unit.h"

namespace btl_can_use_cpp {

// The party's members drink from the party bag, where item orders find their potions; nobody
// else carries one.
bool party_bag_has_power_itm(const unit_t& u)
{
    // Membership goes by address, so a copy of a party member does not count as one.
    const std::vector<unit_t*>& m = plyr_pty().members;
    return std::find(m.begin(), m.end(), &u) != m.end() && bag_has_power_itm();
}

constexpr int32_t slot_main = 0;             // main hand
constexpr int32_t slot_off = 1;              // off hand
constexpr int32_t slot_amr = 6;              // body armour
constexpr int32_t tp_wpn = 1;                // template type of a weapon
constexpr int32_t tp_shd = 2;                // template type of a shield
constexpr int32_t tp_amr = 4;                // template type of body armour
// A bit number, not a mask: bow_ready shifts 1 by it, which gives 0x400.
constexpr int32_t wp_grp_bow = 10;           // weapon group of bows and arrows
constexpr uint32_t dmg_pierce = 0x4;         // piercing damage type mask
constexpr int32_t skl_key_perform = 39;      // skill key of music actions
constexpr int32_t scene_hit_pts_min = 1;     // hit points needed to act at all

// Item of a slot: its template type, 0 for an empty slot.
int32_t tp_of(const itm2_t& it) { return it.id != 0 ? it.tmpl().t : 0; }

// The requirement in ranks of skill 39 for a music action.
int32_t perform_need(const Pwr& r)
{
    // The extra requirements read as one flat list of numbers: code, value, code, value ...
    std::vector<int32_t> flat;
    for (const int_pair_t& e : r.req_ex) {
        flat.push_back(e.first);
        flat.push_back(e.second);
    }
    // The scan moves one number at a time. A pair {39, 12} gives 12; the 24 is reached only when
    // 39 is the very last number and nothing follows it.
    for (size_t i = 0; i < flat.size(); ++i)
        if (flat[i] == skl_key_perform)
            return i + 1 < flat.size() ? flat[i + 1] : 24;
    // Without an explicit requirement the level decides: level 5 needs 8 ranks, level 1 or lower
    // needs 3.
    const int32_t lv = r.lv_v;
    return lv > 1 ? lv + 3 : 3;
}

// The best ranks among the skills that the music key stands for.
int32_t perform_rks(const unit_t& u)
{
    const int32_t k = fid::skl_skl_perform;
    return skl_is_grp(k) ? u_skl_grp_best(u, k, nullptr, true) : u_skl_rks(u, k);
}

// Spell-like for the metal test: "flags" 0x10, "t2" 6 or 7, or it casts a spell.
bool spell_like_metal(const Pwr& r) { return (r.flags & pwf_spl) || r.t2 == 6 || r.t2 == 7 || r.spl() != 0; }

// The checks that hold outside battle too; 1 usable so far, 0 refused.
bool always_ok(const unit_t& u, const act_t& r, int32_t id)
{
    const bool spell = (r.flags & pwf_spl) != 0;
    // Under this condition a hostile action passes only if it has an area duration.
    if (r.is_hostile() && r.area_dur == 0 && u.conds.has(fid::pcond_act_time_stop))
        return false;
    if (u.conds.first_of(conds_trans) != 0 &&
        (spell || r.atk == atk_kind::heal || id == fid::pwr_ord_use_itm || id == fid::pwr_ord_swap_wpns))
        return false;
    // The metal refusal applies only when this class is the unit's sole way to the power; a second
    // class able to cast it lifts the refusal.
    if (spell_like_metal(r) && u_wears_metal(u) && u_spl_only_by_cls(u, r, fid::cls_cls_wildspeaker))
        return false;
    if ((r.kws & 0x200000u) && perform_rks(u) < perform_need(r))
        return false;
    if (u.conds.first_of(conds_mus) != 0) {
        if (spell || id == fid::pwr_dispel_song)
            return false;
        // A music action is refused while the condition it stands for is already on the unit.
        if ((r.kws & 0x200000u) && u.conds.has(pwr_cond_id(id)))
            return false;
    }
    if (spell && (!u_cast_abi_ok(u, r) || u.conds.first_of(conds_no_spl) != 0))
        return false;
    // The potion test goes through valid_bag_potion, so a hook set there decides this order too.
    if (id == fid::pwr_ord_use_itm) {
        if (!valid_bag_potion(u) || u.conds.first_of(conds_no_itm) != 0)
            return false;
    }
    if (id == fid::pwr_ord_end_state && !u_has_end_act_cond(u))
        return false;
    if (id == fid::pwr_ord_end_spell && !u_has_end_spl_cond(u))
        return false;
    if ((id == fid::pwr_mnv_99 || id == fid::pwr_mnv_102 || id == fid::pwr_mnv_105) &&
        u.conds.has(fid::pcond_stance_1311))
        return false;
    if (id == fid::pwr_cf_keen_precision && !u_light_pierce(u))
        return false;
    // A range test: it relies on the bow actions having consecutive ids, and an id numbered
    // between these two ends falls under the bow requirement.
    if (id >= fid::pwr_act_bow_1201 && id <= fid::pwr_bow_slay && !bow_ready(u))
        return false;
    return true;
}

// Checks 19 to 22, the ones that depend on the battle's conditions and lists.
bool in_battle_ok(const unit_t& u, const act_t& r, int32_t id)
{
    // Being gripped is asked first and is the stricter case: a unit both gripped and gripping may
    // only end its turn.
    if (u.conds.has(fid::cond_gripped))
        return id == fid::pwr_ord_end_turn;
    if (u.conds.has(fid::cond_gripping))
        return id == fid::pwr_ord_end_turn || id == fid::pwr_ord_end_state;
    // An action on the user itself that does nothing but handle a condition is settled here,
    // before the switch. Removing needs the condition present; giving needs the unit able to
    // receive it.
    if (r.rng == 0 && act_cond_only(r)) {
        const cond_inst_t& c = r.cond0();
        return (c.flags & cif_remove) ? u.conds.has(c.id) : u_can_get_cond(u, c.id);
    }
    // Each case returns its own answer, so these ids never reach the general weapon test below the
    // switch.
    switch (id) {
    case fid::pwr_ord_move:
        return (u.btl.turn_flags & 0x1) == 0 && u.conds.can_move();
    case fid::pwr_act_wake_ally:
        return btl_units_find_if([&u](const unit_t& o) {
                   return o.btl.side == u.btl.side && o.conds.has(fid::cond_sleep);
               }) != nullptr;
    case fid::pwr_act_shield_324:
        return tp_of(u.eqpts.itm_at(slot_off)) == tp_shd;
    case fid::pwr_ord_delay:
        return btl_can_delay(u);
    case fid::pwr_ord_end_area:
        return bf_has_switchable_light(u);
    case fid::pwr_act_1587:
        return u.eqpts.has_atk(r.atk, 0x4000);
    case fid::pwr_atk_unarmed_383:
    case fid::pwr_atk_unarmed_421:
        return u_free_kit(u) && u.eqpts.has_atk(r.atk, 0x800);
    case fid::pwr_act_still_palm_end:
        // The condition must come from this very unit; the same condition laid by another does not
        // count.
        return btl_units_find_if([&u](const unit_t& o) { return o.conds.has_from(fid::pcond_cf_still_palm, &u); }) !=
               nullptr;
    case fid::pwr_act_animate_dead:
        // Any fallen unit will do here, whatever its side, while the next case accepts only the
        // unit's own side.
        return btl_fallen_find_if([](const unit_t&) { return true; }) != nullptr;
    case fid::pwr_spl_call_back:
        return btl_fallen_find_if([&u](const unit_t& o) { return o.btl.side == u.btl.side; }) != nullptr;
    default:
        break;
    }
    if (r.atk == atk_kind::melee || r.atk == atk_kind::ranged)
        return u.eqpts.has_atk(r.atk, 0x400);
    return true;
}

}  // namespace btl_can_use_cpp

bool valid_bag_potion(const unit_t& u)
{
    const auto& f = valid_hooks().bag_has_power_itm;
    return f ? f(u) : btl_can_use_cpp::party_bag_has_power_itm(u);
}

bool u_can_use_act(const unit_t& u, int32_t id)
{
    namespace cu = btl_can_use_cpp;
    if (u.hp < cu::scene_hit_pts_min)
        return false;
    // Must come before pwr_by_id, which is then asked only for an id known to exist.
    if (!pwr_exists(id))
        return false;
    const Pwr& p = pwr_by_id(id);
    const act_t* r = p.as_act();
    if (!r || p.act_kind() == 1)
        return false;
    if (!cu::always_ok(u, *r, id))
        return false;
    // An empty hook counts as no scene, so outside battle the turn's costs and cooldowns are not
    // asked.
    const auto& scene = btl_hooks().scene_current;
    if (!(scene && scene()))
        return true;
    if (u_act_cd_left(u, *r) > 0)
        return false;
    if (!u.pwrs.can_use(id))
        return false;
    // A cost equal to what is left still passes.
    if (act_cost(u, *r) > u.btl.act_lv)
        return false;
    if (!u.conds.can_act())
        return false;
    return cu::in_battle_ok(u, *r, id);
}

bool u_cast_abi_ok(const unit_t& u, const Pwr& s)
{
    // One fitting class is enough. A level 3 spell needs a score of 13, and an ability number
    // outside 0 to 5 falls back to ability 0. The sum is made in 64 bits so that a large level
    // cannot overflow.
    for (int32_t c : u.cls_ids()) {
        if (!s.for_cls(c))
            continue;
        int32_t abi = u.cast_abi(c);
        if (abi < 0 || abi > 5)
            abi = 0;
        if (int64_t{u.drv[static_cast<size_t>(drv_abi + abi)]} >= int64_t{10} + s.lv_v)
            return true;
    }
    return false;
}

bool bow_ready(const unit_t& u)
{
    if (u.form)
        return false;
    const uint32_t g = 1u << btl_can_use_cpp::wp_grp_bow;
    return u.eqpts.hands_have_wpn(0, g) && u.eqpts.quiver_has(0, g);
}

bool u_full_atk(const unit_t& u, int32_t id, uint32_t flags)
{
    // This flag wins over 0x10000, which only lifts the need for 4 action levels.
    if (flags & 0x200u)
        return false;
    if (u.btl.act_lv < 4 && (flags & 0x10000u) == 0)
        return false;
    return id == fid::pwr_atk_melee || id == fid::pwr_atk_ranged || id == fid::pwr_act_rapid_shot ||
           id == fid::pwr_atk_unarmed_383 || id == fid::pwr_atk_unarmed_421;
}

bool u_def_ready(const unit_t& u)
{
    namespace cu = btl_can_use_cpp;
    for (int32_t s : {cu::slot_main, cu::slot_off}) {
        const itm2_t& it = u.eqpts.itm_at(s);
        if (cu::tp_of(it) == cu::tp_wpn && (it.tmpl().wpn.wflags & wf_rng) == 0)
            return true;
    }
    if (u.pwrs.has(fid::pwr_unarmed_ok))
        return true;
    // Natural attacks stand in for an empty main hand's weapon.
    return u.eqpts.itm_at(cu::slot_main).id == 0 &&
           (u.conds.has(fid::pcond_beast_form) || !u_nwpns(u).empty());
}

bool eqp_no_guard(const unit_t& u)
{
    namespace cu = btl_can_use_cpp;
    // An empty slot has type 0, so it passes both tests.
    return cu::tp_of(u.eqpts.itm_at(cu::slot_amr)) != cu::tp_amr && cu::tp_of(u.eqpts.itm_at(cu::slot_off)) != cu::tp_shd;
}

bool u_wears_metal(const unit_t& u)
{
    namespace cu = btl_can_use_cpp;
    const itm2_t& a = u.eqpts.itm_at(cu::slot_amr);
    const itm2_t& o = u.eqpts.itm_at(cu::slot_off);
    // Whatever lies in the armour slot counts if it is metal, but the off hand counts only for a
    // shield; a metal weapon held there does not.
    return (a.id != 0 && a.is_metal()) || (cu::tp_of(o) == cu::tp_shd && o.is_metal());
}

bool u_light_pierce(const unit_t& u)
{
    namespace cu = btl_can_use_cpp;
    if (cu::tp_of(u.eqpts.itm_at(cu::slot_off)) == cu::tp_shd)
        return false;
    for (int32_t s : {cu::slot_main, cu::slot_off}) {
        const itm2_t& it = u.eqpts.itm_at(s);
        if (cu::tp_of(it) != cu::tp_wpn)
            continue;
        const itm_wpn_t& w = it.tmpl().wpn;
        // One weapon must meet all three conditions; they cannot be shared between the two hands.
        if (w.hands == 1 && (w.wflags & wf_rng) == 0 && (w.dmg.types & cu::dmg_pierce) != 0)
            return true;
    }
    return false;
}

bool u_free_kit(const unit_t& u)
{
    if ((u.amr.amr_flags & 0x1) != 0 || u.amr.load > 1)
        return false;
    return u.eqpts.has_shield() == false;
}

bool u_spl_only_by_cls(const unit_t& u, const Pwr& s, int32_t cls)
{
    // A 0 in the class list gives false at once, whatever classes the unit has.
    if (std::find(s.cls_ids.begin(), s.cls_ids.end(), 0) != s.cls_ids.end())
        return false;
    if (std::find(s.cls_ids.begin(), s.cls_ids.end(), cls) == s.cls_ids.end() || class_level(u, cls) <= 0)
        return false;
    // Another class spoils the answer only once its level reaches the spell's need: with a need of
    // 3, level 2 leaves it true and level 3 makes it false.
    for (int32_t c : s.cls_ids)
        if (c != cls && class_level(u, c) > 0 && class_level(u, c) >= pwr_cls_lv_need(s, c))
            return false;
    return true;
}
