// What an action does for a given unit: range, area, damage list and type, and the questions the
// battle rules, the battle scene and the action cards ask about an action.
#include "units/combat/u_act_props.h"

#include <algorithm>
#include <bit>
#include <cstdint>

#include "base/num.h"
#include "rules/fixed_ids.h"
#include "rules/hr.h"
#include "rules/race.h"
#include "rules/vocab.h"
#include "units/stats/u_facts.h"
#include "units/powers/u_pwr_q.h"
#include "units/record/u_unit.h"

// Works out what an action amounts to in a given unit's hands: reach, area, damage, cost and whom
// it helps or threatens. The act_t members start from the action's stored figures and let the unit
// change them; u_rng, u_aoe and u_dmgs all consult breath_of for the breath action. dmg_type reads
// u_dmgs, is_area reads u_aoe, and helps reads dmg_type, so a change in the lower ones shows in
// the rest. One static set of hooks is shared by the callers, and an empty hook falls back to a
// built-in answer, such as weapon range 1.
act_props_hooks_t& act_props_hooks()
{
    static act_props_hooks_t hooks;
    return hooks;
}

int32_t act_pwr_cnt_val(const unit_t& u, int32_t pwr)
{
    if (const auto& h = act_props_hooks().pwr_cnt_val)
        return h(u, pwr);
    return u_pwr_cnt_val(u, pwr);
}

int32_t act_atk_val(const unit_t& u, int32_t kind)
{
    const auto& h = act_props_hooks().atk_val;
    return h ? h(u, kind) : u.atk_val(kind, nullptr);
}

namespace u_act_props {

constexpr int32_t act_song_warding = fid::pwr_song_warding;  // area -1 under "hr_mus_skl"
constexpr int32_t pwr_extra_target = fid::pwr_aoe_two_more;    // two targets become three
constexpr int32_t pwr_music_range = fid::pwr_song_rng_cnt;   // lengthens the range of music actions
constexpr uint32_t kw_music = 0x200000;     // key word of music actions
constexpr size_t drv_spd = 1;               // speed
constexpr size_t drv_atk_mod = 30;          // general attack modifier
constexpr size_t drv_res0 = 86;             // resistance to damage type 0

// Breath of the unit: the range, area, damage type and multiplier when action 1273 breathes.
struct breath_t {
    int32_t rng = 0, area = 0, tp = 0, mul = 0;  // range, area code, damage type, multiplier
};
// For an id other than the breath action b stays untouched, so callers read it only after a true
// result.
bool breath_of(const unit_t& u, const act_t& a, breath_t& b)
{
    if (a.id != pwr_drg_breath)
        return false;
    const unit_facts_t f(u);
    return drg_breath_info(f, u.drg_anc, a.id, b.rng, b.area, b.tp, b.mul);
}

// Chance of a d20 check: 5 per point the value leaves above a roll of 1, reversed for the saving
// throws, where the defender rolls.
int32_t plain_chance(int32_t def_idx, int32_t value, int32_t def_v)
{
    // These two sentinels must be caught before the arithmetic: either one gives 100, even for a
    // saving throw, where the reversal below would otherwise turn it around.
    if (value == 1000000000 || def_v == -1000000000)
        return 100;
    // Value 5 against defence 15 gives (5 - 15 + 21) * 5 = 55, the eleven faces from 10 to 20. The
    // 64-bit difference keeps extreme inputs from overflowing before the clamp.
    const auto pct = [](int64_t a, int64_t d) { return static_cast<int32_t>(std::clamp<int64_t>((a - d + 21) * 5, 0, 100)); };
    // Indexes 2 to 4 are the saves: with def_v 3 against value 15 the defender makes it 45 percent
    // of the time, so the action works in 55.
    if (def_idx >= 2 && def_idx <= 4)
        return 100 - pct(def_v, value);
    return pct(value, def_v);
}

}  // namespace u_act_props

// Only the first damage term counts. No damage gives 0, damage without a type gives -1, and
// otherwise the lowest set bit is the type, so a mask of 16 gives 4.
int32_t Pwr::dmg_type(const unit_t* u) const
{
    const act_t* a = as_act();
    if (!a)
        return 0;
    const dmg_vec_t l = a->u_dmgs(u);
    if (l.empty())
        return 0;
    const uint32_t t = l.front().types;
    if (t == 0)
        return -1;
    return std::countr_zero(t);
}

int32_t act_t::u_rng(const unit_t* u, bool keep_codes) const
{
    // With keep_codes the caller gets the stored range of these special cases instead of the
    // figure resolved for the unit.
    if (keep_codes && (rng == -12 || rng == -1 || id == pwr_drg_breath))
        return rng;
    if (!u)
        return rng;
    if (rng == -12)
        return u->drv[u_act_props::drv_spd];
    if (rng == -1) {
        const auto& h = act_props_hooks().wpn_rng;
        return h ? h(*u, id) : 1;
    }
    // Range 5 with a power count of 2 becomes 5 * (1 + 2) = 15; the product is formed in 64 bits
    // and then clamped.
    if (kws & u_act_props::kw_music)
        return clamp32(int64_t{rng} * (1 + int64_t{act_pwr_cnt_val(*u, u_act_props::pwr_music_range)}));
    u_act_props::breath_t b;
    return u_act_props::breath_of(*u, *this, b) ? b.rng : rng;
}

int32_t act_t::u_aoe(const unit_t* u) const
{
    // Tested before the null check, so the house rule holds even when no unit is given.
    if (id == u_act_props::act_song_warding && hr_mus_skl != 0)
        return -1;
    if (!u)
        return aoe;
    if (aoe == -5)
        return u->pwrs.has(u_act_props::pwr_extra_target) ? -6 : -5;
    u_act_props::breath_t b;
    return u_act_props::breath_of(*u, *this, b) ? b.area : aoe;
}

dmg_vec_t act_t::u_dmgs(const unit_t* u) const
{
    dmg_vec_t out = dmgs;
    u_act_props::breath_t b;
    // Without a unit, damage or a breath, the stored terms go back unchanged. A breath alters only
    // the first term of the copy, so count 2 with multiplier 3 becomes 6.
    if (!u || out.empty() || !u_act_props::breath_of(*u, *this, b))
        return out;
    out.front().count = clamp32(int64_t{out.front().count} * b.mul);
    // The type index becomes a mask bit; an index outside 0 to 31 cannot be shifted and gives 0,
    // which dmg_type reports as -1.
    out.front().types = b.tp >= 0 && b.tp < 32 ? 1u << b.tp : 0;
    return out;
}

int32_t act_t::mat_cost() const
{
    // A third of the level, rounded up: level 3 costs 1, level 4 costs 2. Anything but a spell
    // with a non-zero cd costs nothing.
    return (flags & pwf_spl) && cd != 0 ? (lv() + 2) / 3 : 0;
}

const cond_inst_t& act_t::cond0() const
{
    static const cond_inst_t zero{};
    return conds.empty() ? zero : conds.front();
}

bool act_t::miss_eff() const
{
    // pwf_part_miss wins when both flags are set; with neither, only a spell attack that deals
    // damage has an effect on a miss.
    if (flags & pwf_part_miss)
        return true;
    if (flags & pwf_none_miss)
        return false;
    return atk == atk_kind::spell && !dmgs.empty();
}

bool act_t::is_ranged() const { return atk == atk_kind::ranged || (flags & pwf_missile) != 0; }

bool act_t::wpn_crit_ok() const
{
    if ((atk != atk_kind::melee && atk != atk_kind::ranged) || (flags & pwf_no_crit) || dmgs.empty() ||
        dmgs.front().count != dmg_cnt_wpn)
        return false;
    return hr_wx2_no_ch == 0 || dmgs.front().sides <= 1;
}

bool act_t::is_area(const unit_t* u) const
{
    if (atk == atk_kind::melee || atk == atk_kind::ranged)
        return false;
    const int32_t a = u_aoe(u);
    // Of the negative codes only -1 counts as an area; the target codes -5 and -6 from u_aoe do
    // not.
    return a > 0 || a == -1;
}

bool act_t::tgt_tested() const { return (flags & pwf_no_units) == 0; }

bool act_t::helps(const unit_t& user, const unit_t& target) const
{
    // Healing answers false before the helpful flag is looked at, so the order of these tests
    // matters.
    if (atk == atk_kind::heal)
        return false;
    if (flags & pwf_helpful)
        return true;
    if ((flags & pwf_same_side) && user.btl.side == target.btl.side)
        return true;
    if (dmgs.empty())
        return false;
    const int32_t t = dmg_type(&user);
    // Type 4 reads drv[90]; only a resistance of exactly 200 makes the damage count as help. The
    // range test also keeps out the 0 and -1 answers of dmg_type.
    return t >= 1 && t <= 13 && target.drv[u_act_props::drv_res0 + static_cast<size_t>(t)] == 200;
}

bool act_t::is_hostile() const
{
    return (flags & pwf_helpful) == 0 || id == fid::pwr_helpful_hostile_127 || id == fid::pwr_helpful_hostile_164 ||
           id == fid::pwr_nonlethal_582 || id == fid::pwr_nonlethal_584;
}

int32_t act_pre_chance(const unit_t& user, const unit_t& target, const act_t& act, int32_t value)
{
    // Against index 8 the caller's value is discarded and rebuilt from the user's attack value.
    // The kind follows the stored range: 1 gives 3, more gives 4, and zero or a negative code
    // gives 0.
    if (act.pre_vs == 8) {
        const int32_t kind = act.rng == 1 ? 3 : act.rng > 1 ? 4 : 0;
        int64_t v = act_atk_val(user, kind);
        if (act.atk == atk_kind::spell)
            v += user.drv[u_act_props::drv_atk_mod];
        value = clamp32(v);
    }
    const int32_t def_v = target.def(act.pre_vs);
    if (const auto& h = act_props_hooks().chance_pct)
        return h(act.pre_vs, value, def_v);
    return u_act_props::plain_chance(act.pre_vs, value, def_v);
}

bool act_in_set6(int32_t id)
{
    return id == fid::pwr_spl_mend || id == fid::pwr_help_163 || id == fid::pwr_act_treat || id == fid::pwr_help_581 ||
           id == fid::pwr_help_583 || id == fid::pwr_cf_heal_touch;
}
