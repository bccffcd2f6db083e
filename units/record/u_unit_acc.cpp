// The unit accessors that read the race, monster and class records: names, creature kind,
// immunities, class and weapon checks; and the battle record resets.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "base/int_arr.h"
#include "base/text_rec.h"
#include "items/itm2.h"
#include "maps/map_opts.h"
#include "rules/cls.h"
#include "rules/mon.h"
#include "rules/pwr.h"
#include "rules/race.h"
#include "units/make/u_names.h"
#include "units/stats/u_facts.h"
#include "units/stats/u_stat_q.h"
#include "units/record/u_unit.h"
#include "units/u_hooks.h"

namespace unit_acc {

// Creature flag bits of the keywords "live", "ud", "cons", "elm", "int" and "non_int".
constexpr uint32_t cf_live = 1u << 1;
constexpr uint32_t cf_ud = 1u << 2;
constexpr uint32_t cf_cons = 1u << 3;
constexpr uint32_t cf_elm = 1u << 4;
constexpr uint32_t cf_int = 1u << 5;
constexpr uint32_t cf_non_int = 1u << 6;
// Unit type flag: the unit's equipment is enchanted by rank.
constexpr uint32_t utf_ench_eqp = 1u << 21;

}  // namespace unit_acc

// One table serves the whole program and is built on the first call. Where a hook is left empty,
// the callers below fall back to their own default.
unit_hooks_t& unit_hooks()
{
    static unit_hooks_t hooks;
    return hooks;
}

// An installed hook replaces the item's own class list; the two are not merged.
std::vector<int32_t> u_itm_cls_reqs(const itm2_t& item)
{
    const auto& h = unit_hooks().itm_cls_reqs;
    return h ? h(item) : item.class_list();
}

std::vector<int32_t> u_itm_prof_pwrs(const unit_t& u, int32_t tmpl, bool all)
{
    const auto& h = unit_hooks().itm_prof_pwrs;
    return h ? h(u, tmpl, all) : itm_prof_pwrs(unit_facts_t(u), tmpl, all);
}

Str u_side_name(int32_t side, const Str& name)
{
    const auto& wrap = unit_hooks().side_colour_wrap;
    return wrap ? wrap(side, name) : mk_side_name(side, name);
}

Str unit_t::name_or_unnamed() const
{
    return name.empty() ? get_text(u"s_unnamed").n : name;
}

// The name is escaped before the side colour is wrapped around it, so only the wrapper's own
// mark-up takes effect.
Str unit_t::disp_name() const
{
    if (!u_is_known())
        return str_fmt(u"<c=r>%s</c>", get_text(u"unknown_creature").n);
    // Names come from saves: they enter mark-up escaped.
    const Str n = u_name_esc(name_or_unnamed());
    return u_side_name(btl.side, n);
}

// Three sources are tried in turn: the unit's own known bit, which btl_reset clears, then
// god_view, then the battle-over hook. With no such hook installed, only the first two count.
bool unit_t::u_is_known() const
{
    if (btl.bflags & 1u)
        return true;
    if (god_view != 0)
        return true;
    const auto& over = unit_hooks().btl_over;
    return over && over();
}

uint32_t unit_t::creature_flags() const
{
    uint32_t f = race_by_id(race).flags;
    // The monster's bits join the race's rather than replace them, unlike creature_tp and
    // sub_tps_of, where the monster's record wins outright.
    if (mon != 0)
        f |= static_cast<uint32_t>(mon_by_id(mon).u_flags);
    // The derived intelligence score decides, not the built one in abis: 2 gives non_int, 3 gives
    // int.
    f |= drv[drv_abi + 3] < 3 ? unit_acc::cf_non_int : unit_acc::cf_int;
    return f;
}

bool unit_t::is_living() const { return (creature_flags() & unit_acc::cf_live) != 0; }
bool unit_t::is_undead() const { return (creature_flags() & unit_acc::cf_ud) != 0; }
bool unit_t::is_cons() const { return (creature_flags() & unit_acc::cf_cons) != 0; }
bool unit_t::is_elm() const { return (creature_flags() & unit_acc::cf_elm) != 0; }

int32_t unit_t::creature_tp() const
{
    return mon != 0 ? mon_by_id(mon).u_tp() : race_by_id(race).t;
}

const std::vector<int32_t>& unit_t::sub_tps_of() const
{
    return mon != 0 ? mon_by_id(mon).sub_tps() : race_by_id(race).sub_tps;
}

bool unit_t::immune_to(int32_t cond) const
{
    // Trait 8 covers conditions 34 to 39, trait 9 only 34 to 36. With trait 9 alone, condition 38
    // still depends on the immunity list.
    if (cond >= 34 && cond <= 39 && int_vec_has(traits, 8))
        return true;
    if (cond >= 34 && cond <= 36 && int_vec_has(traits, 9))
        return true;
    return int_vec_has(imms, cond);
}

bool unit_t::immune_to_any(const std::vector<int32_t>& conds_) const
{
    return std::any_of(conds_.begin(), conds_.end(), [this](int32_t c) { return immune_to(c); });
}

bool unit_t::resists_all(uint32_t mask) const
{
    // Without this test an empty mask would pass the loop unchallenged and count as full
    // resistance.
    if (mask == 0)
        return false;
    for (int32_t t = 0; t < 32; ++t) {
        if ((mask & (1u << t)) == 0)
            continue;
        // The percentages of types 1 to 14 sit at derived entries 87 to 100. Mask 0x6 names types
        // 1 and 2, so entries 87 and 88 must both be exactly 100. A set bit outside 1 to 14 fails
        // the whole mask.
        if (t < 1 || t > 14 || drv[static_cast<size_t>(86 + t)] != 100)
            return false;
    }
    return true;
}

bool unit_t::has_trait(int32_t t) const
{
    return int_vec_has(traits, t);
}

bool unit_t::cls_ok_for_itm(const itm2_t& item) const
{
    const std::vector<int32_t> reqs = u_itm_cls_reqs(item);
    if (reqs.empty())
        return true;
    // The single class counts only while clss is empty; otherwise the pairs alone decide, and one
    // listed class is enough.
    if (clss.empty())
        return int_vec_has(reqs, cls);
    // Class/level pairs: the class ids sit at the even places.
    for (size_t i = 0; i < clss.size(); i += 2)
        if (int_vec_has(reqs, clss[i]))
            return true;
    return false;
}

bool unit_t::race_wpn_ok(int32_t tmpl, int32_t prof_kind) const
{
    if (prof_kind == 2)
        return true;
    if (prof_kind == 3)
        return int_vec_has(race_by_id(race).exotics, tmpl);
    return false;
}

bool unit_t::gets_ench_eqp() const
{
    uint32_t f = u_tp_by_id(creature_tp()).flags;
    if (mon != 0) {
        const mon_t& m = mon_by_id(mon);
        // Deletions are applied before additions, so a bit present in both masks ends up set.
        f = (f & ~static_cast<uint32_t>(m.cfs_del)) | static_cast<uint32_t>(m.cfs_add);
    }
    return (f & unit_acc::utf_ench_eqp) != 0;
}

// Side, initiative, queued orders and cool-downs are left alone; btl_start sets the cool-downs
// itself. Clearing bflags also makes the unit unknown again.
void unit_t::btl_reset()
{
    btl.bflags = 0;
    btl.btl_val = 0;
    btl.btl_val2 = 0;
    btl.btl_ids.clear();
    btl.btl_ids2.clear();
    btl.btl_ids3.clear();
    btl.btl_marks.clear();
    btl.det_aura = 0;
    btl.effs.clear();
    btl.bound.clear();
}

// This must run before the limits in turn_start, which only ever lower act_lv from the full 4 set
// here.
void unit_t::turn_reset()
{
    btl.turn_bits = 0;
    btl.turn_flags = 0;
    btl.turn_val2 = 0;
    btl.act_lv = 4;
    btl.turn_tgt = -1;
    btl.turn_ids.clear();
}

std::vector<pt_t> unit_t::cells() const
{
    return {pos};
}
