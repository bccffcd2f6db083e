// Rules around a unit's powers: ability changes, power-group upgrades, the feat order and the
// uses per day of a power.
#include <algorithm>
#include <cstdint>
#include <optional>

#include "base/lua_sc.h"
#include "items/ie.h"
#include "rules/fixed_ids.h"
#include "rules/hr.h"
#include "rules/pwr.h"
#include "units/progress/u_cls.h"
#include "units/stats/u_facts.h"
#include "units/powers/u_pwr_q.h"
#include "units/powers/u_pwrs.h"
#include "units/stats/u_stat_q.h"

u_pwrs_hooks_t& u_pwrs_hooks()
{
    static u_pwrs_hooks_t hooks;
    return hooks;
}

// A hook replaces the whole pair. Without one the call goes to u_pwr_lv_uses, which takes the
// daily number from u_pwr_day_uses below.
std::pair<int32_t, int32_t> u_pwrs_lv_uses(const unit_t& u, int32_t id)
{
    const auto& h = u_pwrs_hooks().pwr_lv_uses;
    return h ? h(u, id) : u_pwr_lv_uses(u, id);
}

int32_t u_pwrs_itm_eff_val(int32_t ie)
{
    const auto& h = u_pwrs_hooks().itm_eff_val;
    return h ? h(ie) : item_effect(ie).val;
}

namespace u_pwr_uses_cpp {

// Values read once on first use and kept.
struct once_t {
    std::optional<int32_t> ie113;                 // value of item effect 113
    std::optional<int32_t> v1514;                 // v of power 1514
    std::optional<int32_t> xa_lvs, xa_max;        // "_hr_zaa_xa_lvs", "_hr_zaa_xa_max"
    std::optional<int32_t> da_lvs, da_max;        // "_hr_zaa_da_lvs", "_hr_zaa_da_max"
};
// One store for the whole program. An empty optional means not read yet, so a value of 0 is kept
// like any other and not read again.
once_t& once()
{
    static once_t o;
    return o;
}

// Name and default matter only on the first call for a slot; later calls return the stored number
// until the reset.
int32_t lua_once(std::optional<int32_t>& slot, const char* name, int32_t def)
{
    if (!slot)
        slot = lua_global_int(name, def);
    return *slot;
}

bool has_ie(const unit_t& u, int32_t ie)
{
    return std::find(u.itm_effs.begin(), u.itm_effs.end(), ie) != u.itm_effs.end();
}

// Uses that grow with the level in class 32 above the power's first class level.
int32_t zaa_uses(const unit_t& u, const Pwr& p, bool on, int32_t lvs, int32_t max)
{
    // A power without class levels is treated as starting at level 1.
    const int32_t first = p.cls_lvs.empty() ? 1 : p.cls_lvs[0];
    const int32_t l = class_level(u, 32);
    if (!on || l <= first)
        return 1;
    // With first = 1, a step of 2 and a maximum of 3, class level 4 gives 3 / 2 + 1 = 2 uses, and
    // level 9 would give 5 but is held at 3.
    return std::min((l - first) / lvs + 1, max);
}

// A step below 1 in the data would divide by zero (or count backwards): the default step.
int32_t zaa_step(std::optional<int32_t>& slot, const char* name, int32_t def)
{
    // The slot keeps the raw value; the default takes its place on each read, not in the store.
    const int32_t v = lua_once(slot, name, def);
    return v < 1 ? def : v;
}

}  // namespace u_pwr_uses_cpp

// Empties every slot, so the next question reads the data and Lua globals again. Without it,
// values from before a reload would stay in force.
void u_pwr_day_uses_reset()
{
    u_pwr_uses_cpp::once() = {};
}

bool u_pwr_race_ok(const unit_t& u, const Pwr& p)
{
    return pwr_race_ok(unit_facts_t(u), p);
}

// Adds v times sign, so a second call with the opposite sign takes back the first. Powers whose
// func is not 4 change nothing.
void pwr_abi_change(unit_t& u, const Pwr& p, int32_t sign)
{
    if (p.func != 4)
        return;
    const int32_t d = sign * p.v;
    auto add = [&](int32_t from, int32_t to) {
        for (int32_t i = from; i <= to; ++i)
            u.abis[static_cast<size_t>(i)] += d;
    };
    // v0 from 0 to 5 names a single ability, 6 the first three, 7 the last three and 8 all six;
    // other values do nothing. With v = 2, v0 = 7 and sign -1, abilities 3 to 5 each drop by 2.
    if (p.v0 >= 0 && p.v0 <= 5)
        add(p.v0, p.v0);
    else if (p.v0 == 6)
        add(0, 2);
    else if (p.v0 == 7)
        add(3, 5);
    else if (p.v0 == 8)
        add(0, 5);
}

// True means the unit already has p or a later member of its group. False leaves p still to be
// added, which is not done here.
bool pwr_grp_replace(unit_t& u, const Pwr& p)
{
    // The walk uses its own copy of the group, so it does not depend on the power's list while the
    // unit's powers change.
    const std::vector<int32_t> chain = p.grp;
    auto self = std::find(chain.begin(), chain.end(), p.id);
    if (self == chain.end())
        return false;
    const auto k = self - chain.begin();
    // The first member the unit has, counted from the front, decides. In a group A, B, C with p =
    // C and a unit that has A, A is removed and the result is false; with p = A and a unit that
    // has B, nothing is removed and the result is true.
    for (auto it = chain.begin(); it != chain.end(); ++it) {
        if (!u.pwrs.has(*it))
            continue;
        if (it - chain.begin() < k) {
            u.pwrs.remove(*it);
            return false;
        }
        return true;
    }
    return false;
}

// Ids outside pwrs_pc_feats get position -1 and so sort before all listed feats. Two such ids are
// equal to each other, which keeps the order valid for sorting.
bool pwr_order_less(int32_t a, int32_t b)
{
    auto pos = [](int32_t id) -> std::ptrdiff_t {
        auto it = std::find(pwrs_pc_feats.begin(), pwrs_pc_feats.end(), id);
        return it == pwrs_pc_feats.end() ? -1 : it - pwrs_pc_feats.begin();
    };
    return pos(a) < pos(b);
}

int32_t u_pwr_day_uses(const unit_t& u, int32_t id)
{
    namespace uu = u_pwr_uses_cpp;
    const Pwr& p = pwr_by_id(id);
    const u_pwrs_hooks_t& h = u_pwrs_hooks();
    // The order of these early tests matters: a spell is answered by the hook alone, 0 without
    // one, and never reaches the music or count rules below.
    if (p.flags & pwf_spl)
        return h.u_spl_day_uses ? h.u_spl_day_uses(u, id) : 0;
    // Uses equal the class-11 level, with a floor of 1, or 3 under hr_brd_mus.
    if (p.kws & 0x200000)
        return std::max(class_level(u, 11), hr_brd_mus ? 3 : 1);
    if (p.flags & 0x20000000) {
        // For these powers each taking is one use; the house rules and items then add to that
        // number.
        int32_t n = u.pwrs.count(id);
        // The house rules' extra uses go to a unit that has the power: counted for every unit, they
        // let a feat that asks for uses of it (Extra Fury) be taken by units without it.
        const bool has = u.pwrs.has(id);
        if (has && ((id == fid::pwr_cf_fury && hr_rage) || (id == fid::pwr_cf_stagger_blow && hr_sa_frc_add)))
            n += 2;
        if (has && hr_smites && std::find(pwrs_smite.begin(), pwrs_smite.end(), id) != pwrs_smite.end())
            n += 2;
        if ((id == fid::pwr_wild_form || id == fid::pwr_wild_form_2) && uu::has_ie(u, 113)) {
            if (!uu::once().ie113)
                uu::once().ie113 = u_pwrs_itm_eff_val(113);
            n += *uu::once().ie113;
        }
        if (id == fid::pwr_uses_1514) {
            if (!uu::once().v1514)
                uu::once().v1514 = pwr_by_id(fid::pwr_uses_1514).v;
            // Here a taking is worth v uses instead of one: 2 takings with v = 3 give 6.
            n *= *uu::once().v1514;
        }
        return n;
    }
    const int32_t cha = u.abi_mod(5);
    switch (id) {
    // With a modifier of 2 and one taking of the extra feat this is 2 + 4 + 3 = 9; a negative
    // modifier lowers it.
    case fid::pwr_act_turn_ud: return cha + 4 * u.pwrs.count(fid::pwr_turn_more) + 3;
    case fid::pwr_stun_fist: {
        const int32_t l = class_level(u, 6);
        const int32_t bonus = uu::has_ie(u, 108) ? 2 : uu::has_ie(u, 107) ? 1 : 0;
        // Class-6 levels count in full, the others by a quarter: 4 of 12 levels give 4 + 8 / 4 =
        // 6. Item effect 108 is tested before 107, so a unit with both gets 2 and not 3.
        return l + (u.lv - l) / 4 + bonus;
    }
    case fid::pwr_cf_mend_body: {
        // Under the house rule a modifier of 3 gives 3 / 2 + 2 = 3 per level; a negative one
        // counts as 0, so the rate never falls below the plain 2.
        const int32_t per = hr_wholeness_of_body ? std::max(u.abi_mod(4), 0) / 2 + 2 : 2;
        return per * class_level(u, 6);
    }
    case fid::pwr_cf_still_palm: return hr_quivering_palm ? 3 : 1;
    case fid::pwr_uses_back_397: return class_level(u, 6);
    case fid::pwr_cf_heal_touch: {
        const int32_t q = hr_lay_on_hands ? u.drv[drv_abi + 5] : 0;
        // A modifier of 0 or less adds nothing, rather than reducing q: modifier 3 at class-8
        // level 5 adds 15, modifier -1 adds 0.
        return cha > 0 ? q + cha * class_level(u, 8) : q;
    }
    case fid::pwr_act_bow_1202:
    case fid::pwr_act_bow_1203:
    case fid::pwr_act_bow_1204:
        return uu::zaa_uses(u, p, hr_zaa_xa != 0, uu::zaa_step(uu::once().xa_lvs, "_hr_zaa_xa_lvs", 2),
                            uu::lua_once(uu::once().xa_max, "_hr_zaa_xa_max", 3));
    case fid::pwr_bow_slay:
        return uu::zaa_uses(u, p, hr_zaa_da != 0, uu::zaa_step(uu::once().da_lvs, "_hr_zaa_da_lvs", 5),
                            uu::lua_once(uu::once().da_max, "_hr_zaa_da_max", 3));
    case fid::pwr_teleport_392: return 1;
    case fid::pwr_cf_breath: return hr_zdr_bwpn_use ? 3 : 1;
    case fid::pwr_uses_3_1421: return 3;
    default: break;
    }
    // Comes after the ids with a rule of their own and before the level table, so a power in that
    // table that casts a spell and suits the unit's race gets 1 use.
    if (p.spl() != 0 && u_pwr_race_ok(u, p))
        return 1;
    // Both quarters round down. A level 20 unit has d = 5, which gives 10 in the first group and 5
    // in the second; from level 40 the first stays at 15. The power's own share pl acts as a floor
    // and can exceed those caps.
    const int32_t d = u.lv / 4;
    const int32_t pl = std::max(1, p.lv_v / 4);
    switch (id) {
    case fid::pwr_act_54:
    case fid::pwr_act_59:
    case fid::pwr_act_84:
    case fid::pwr_act_2814: return std::max(pl, d < 10 ? d + 5 : 15);
    case fid::pwr_act_57:
    case fid::pwr_act_86: return std::max(pl, std::min(d, 5));
    default: return 1;
    }
}
