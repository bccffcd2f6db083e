// Values of a unit's powers (count values, values by level, targets, caster level, uses), the
// power tests, the small queries and the actions of a bar group.
#include "units/powers/u_pwr_q.h"

#include <algorithm>
#include <cstdint>

#include "base/int_arr.h"
#include "base/num.h"
#include "base/str_fmt.h"
#include "base/text_rec.h"
#include "items/itm.h"
#include "rules/fixed_ids.h"
#include "rules/hr.h"
#include "rules/pwr.h"
#include "rules/race.h"
#include "rules/vocab.h"
#include "units/progress/u_cls.h"
#include "units/stats/u_facts.h"
#include "units/stats/u_stat_q.h"
#include "units/record/u_unit.h"

// The set is built on the first call and shared from then on; callers fill it through the returned
// reference.
u_pwr_q_hooks_t& u_pwr_q_hooks()
{
    static u_pwr_q_hooks_t hooks;
    return hooks;
}

bool u_light_amr_and_load(const unit_t& u)
{
    const auto& h = u_pwr_q_hooks().light_amr_and_load;
    return h ? h(u) : eqp_light_amr_and_load(u);
}

int32_t u_pwr_cnt_val(const unit_t& u, int32_t id)
{
    const int32_t n = u.pwrs.count(id);
    if (n == 0)
        return 0;
    // Multiplied in 64 bits and clamped: 3 takings of a power with v = 2 are worth 6.
    return clamp32(int64_t{n} * pwr_by_id(id).v);
}

int32_t u_pwr_v_by_lv(const unit_t& u, const Pwr& p)
{
    if (p.flags & pwf_multi) {
        if (p.id == 348 && hr_bbn_dr)
            return class_level(u, 5);
        return u_pwr_cnt_val(u, p.id);
    }
    // 64-bit: a huge v in the data must not overflow the product or the negation.
    const int64_t v = p.v;
    // With v = 2 a level 7 unit gets 14; with v = -3 it gets 7 / 3 = 2, rounded down. A v of 0 or
    // 1 matches neither test and gives 0.
    if (v > 1)
        return clamp32(v * u.lv);
    if (v < 0)
        return clamp32(int64_t{u.lv} / -v);
    return 0;
}

int32_t u_eff_src_lasting_songs(const unit_t& u, int32_t eff)
{
    const auto& h = u_pwr_q_hooks();
    // The count is read from the unit the effect comes from, not from u, which merely stands under
    // it. No hook or no source gives 0.
    const unit_t* src = h.eff_src ? h.eff_src(u, eff) : nullptr;
    return src ? u_pwr_cnt_val(*src, fid::pwr_cf_lasting_songs) : 0;
}

int32_t u_courage_song_bns(const unit_t& u)
{
    const auto& h = u_pwr_q_hooks();
    const unit_t* src = h.eff_src ? h.eff_src(u, fid::pwr_song_courage) : nullptr;
    if (!src)
        return 0;
    // Both parts are already clamped to 32 bits, so their sum needs 64 bits before it is clamped
    // again.
    return clamp32(int64_t{u_pwr_cnt_val(*src, fid::pwr_song_courage)} + u_pwr_cnt_val(*src, fid::pwr_cf_lasting_songs));
}

int32_t u_pwr_tgt_max(const unit_t& u, int32_t id)
{
    if (!pwr_is_targeted_song(id))
        return 0;
    const int32_t base = id == fid::pwr_song_endurance ? 9 : 15;
    // Every 3 levels above the base add one target: endurance at class-11 level 15 is 6 above 9,
    // so 6 / 3 + 1 = 3. Below the base the max keeps the difference at 0, which still leaves one
    // target.
    const int64_t above = std::max<int64_t>(int64_t{class_level(u, 11)} - base, 0);
    const int64_t n = above / 3 + 1;
    const int32_t c = u.pwrs.count(fid::pwr_cf_wide_captivation);
    if (c == 0)
        return clamp32(n);
    // The + 1 keeps the unscaled number in the product: one taking with v = 1 doubles 3 targets to
    // 6, two takings triple them to 9.
    return clamp32(n * (int64_t{c} * pwr_by_id(fid::pwr_cf_wide_captivation).v + 1));
}

int32_t u_caster_lv_for(const unit_t& u, int32_t id)
{
    // The id is tested first, so pwr_by_id is not asked for an id of 0 or less.
    if (id <= 0 || (pwr_by_id(id).flags & pwf_spl))
        return u.caster_lv();
    const race_t& r = race_by_id(u.race);
    int64_t l = u.lv;
    if (r.spk_cl_x > 1)
        l *= r.spk_cl_x;
    // The minimum is applied after the factor: level 4 with factor 2 is 8, which a minimum of 10
    // raises to 10. A factor of 1 or less, or a minimum below 2, changes nothing.
    if (r.spk_cl_min >= 2 && r.spk_cl_min > l)
        l = r.spk_cl_min;
    return clamp32(l);
}

std::pair<int32_t, int32_t> u_pwr_lv_uses(const unit_t& u, int32_t id)
{
    // The bonus goes to the daily total alone; the uses left are returned as the unit's record
    // holds them.
    int64_t per_day = u_pwr_day_uses(u, id);
    if (pwr_by_id(id).flags & pwf_spl) {
        const auto& bonus = u_pwr_q_hooks().u_spl_bonus_uses;
        if (bonus)
            per_day += bonus(u, id);
    }
    return {u.pwrs.uses_left(id), clamp32(per_day)};
}

// ---- Tests ----

namespace u_pwr_q_cpp {

bool light(const unit_t& u) { return u_light_amr_and_load(u); }

}  // namespace u_pwr_q_cpp

bool u_pwr_light_ok(const unit_t& u, int32_t id)
{
    return u.pwrs.has(id) && u_pwr_q_cpp::light(u) && !u.conds.is_helpless();
}

bool u_pwr_active(const unit_t& u, int32_t id)
{
    if (!u.pwrs.has(id))
        return false;
    auto it = u.pwrs.ents.find(id);
    // Just the value 1 in the two low bits ties the power to light armour; 0, 2 and 3 pass. A
    // power that is known but has no entry of its own counts as 0 and is active.
    const uint32_t low = it == u.pwrs.ents.end() ? 0 : (it->second->flags & 0x3u);
    return low != 1 || u_pwr_q_cpp::light(u);
}

bool u_pwr_parent_ok(const unit_t& u, const Pwr& p)
{
    const int32_t parent = pwr_parent(p);
    return parent == 0 || u.pwrs.has(parent);
}

bool u_pwr_prof_covered(const unit_t& u, int32_t id)
{
    if (u.pwrs.has(id))
        return true;
    const Pwr& p = pwr_by_id(id);
    if (p.wp_g != 0) {
        if (u.pwrs.has(fid::pwr_pf_martial))
            return true;
        const std::vector<int32_t> tmpls = itm_wpns_of(2, p.wp_g);
        // The empty list has to be answered here, because all_of is true for an empty range and
        // would report the power as covered.
        if (tmpls.empty())
            return false;
        // One weapon of the group without proficiency is enough to fail. The item list below is
        // consulted only for a power without a weapon group.
        return std::all_of(tmpls.begin(), tmpls.end(), [&](int32_t t) { return u.wpn_prof(t, true); });
    }
    if (!p.wp_itms.empty())
        return std::all_of(p.wp_itms.begin(), p.wp_itms.end(), [&](int32_t t) { return u.wpn_prof(t, true); });
    return false;
}

bool pwr_is_targeted_song(int32_t id) { return id == fid::pwr_song_captivate || id == fid::pwr_song_endurance; }

bool pwr_in_song_grp(int32_t id)
{
    return std::find(std::begin(song_grp_pwrs), std::end(song_grp_pwrs), id) != std::end(song_grp_pwrs);
}

bool pwr_kws_music(int32_t id) { return (pwr_by_id(id).kws & 0x200000) != 0; }

bool act_is_or_casts(int32_t id, int32_t spl) { return spl == id || spl == pwr_by_id(id).spl(); }

// ---- Other queries ----

int32_t act_perform_dc(const Pwr& a)
{
    // req_ex is read as one flat list of its (code, value) entries.
    std::vector<int32_t> flat;
    for (const int_pair_t& e : a.req_ex) {
        flat.push_back(e.first);
        flat.push_back(e.second);
    }
    // The entries (5, 1) and (39, 21) flatten to 5, 1, 39, 21 and give 21. If 39 is the very last
    // number, no value follows it and the answer is 24.
    auto it = std::find(flat.begin(), flat.end(), 39);
    if (it != flat.end())
        return it + 1 == flat.end() ? 24 : *(it + 1);
    const int32_t lv = a.lv();
    // Without a 39 in the list the level decides: level 4 gives 7.
    return lv > 1 ? lv + 3 : 3;
}

Str pwr_icon_by_id(int32_t id) { return str_fmt(u"powers/%s", pwr_by_id(id).k); }

Str heal_hp_fmt(int32_t n) { return str_fmt(u"<c=ta>%s: </c>%d", get_text(u"s_heal_hp").n, n); }

std::vector<int32_t> u_act_ids(const unit_t& u) { return u.pwrs.act_ids(false); }

void ids_to_act_ents(std::vector<act_ent_t>& out, const std::vector<int32_t>& ids)
{
    for (int32_t id : ids)
        out.push_back({id, 0});
}

std::vector<int32_t> u_broad_study_list(const unit_t& u)
{
    std::vector<int32_t> out;
    // Built once before the loop, so each spell is tested against the same facts. The result keeps
    // the order of spl_ids_lua.
    const unit_facts_t facts(u);
    for (int32_t id : spl_ids_lua) {
        if (!u.pwrs.has(id) && u_cast_cls_ok(facts, pwr_by_id(id)))
            out.push_back(id);
    }
    return out;
}

std::vector<int32_t> u_quick_gift_list(const unit_t& u)
{
    std::vector<int32_t> out;
    // Two sources are joined in a fixed order: from the first list just the powers with t2 of 6 or
    // a spell to cast, then the whole second list. The filter below works on both together.
    for (int32_t id : u.pwrs.list(32, 0)) {
        const Pwr& p = pwr_by_id(id);
        if (p.t2 == 6 || p.spl() != 0)
            out.push_back(id);
    }
    for (int32_t id : u.pwrs.list(16, 0))
        out.push_back(id);
    const std::vector<int32_t>& taken = u.pwrs.opts_of(fid::pwr_ft_quick_gift);
    // Drops what was already chosen for the feat and the time stop action, then hostile actions
    // and those whose target is not tested. The is_act test has to come before as_act is
    // dereferenced; a power that is no action stays in the list.
    std::erase_if(out, [&](int32_t id) {
        if (int_vec_has(taken, id) || id == fid::pwr_act_time_stop)
            return true;
        if (!pwr_by_id(id).is_act())
            return false;
        const act_t& a = *pwr_by_id(id).as_act();
        return a.is_hostile() || !a.tgt_tested();
    });
    return out;
}

// ---- Actions of a bar group ----

namespace u_pwr_q_cpp {

// A spell still castable today: always under spell cool-downs, else with uses left.
bool spl_ready(const unit_t& u, int32_t id) { return hr_spl_cd || u.pwrs.uses_left(id) > 0; }

void append(std::vector<int32_t>& out, const std::vector<int32_t>& ids) { out.insert(out.end(), ids.begin(), ids.end()); }

// Whether a known non-plain power fits a bar code.
bool fits(const unit_t& u, int32_t id, int32_t code)
{
    // The attack kind is settled first and returns at once, so a melee, ranged or manoeuvre action
    // is not weighed as a spell or offered under code 30. A power that is no action has a null a
    // and counts as kind 0.
    const Pwr& p = pwr_by_id(id);
    const act_t* a = p.as_act();
    const int32_t atk = a ? a->atk : 0;
    if (atk == atk_kind::melee || atk == atk_kind::ranged)
        return code == 10 || code == 75;
    if (atk == atk_kind::manoeuvre)
        return code == 15 || code == 75;
    if (p.flags & pwf_spl) {
        if (!spl_ready(u, id))
            return false;
        // Codes 41 to 49 stand for spell levels 1 to 9, so code 43 takes level 3 spells.
        if (code >= 41 && code <= 49)
            return p.lv() == code - 40;
        const bool dmg = a && !a->dmgs.empty();
        // Codes 60 and 65 split the ready spells into those with damage terms and those without,
        // and 70 takes both. Code 75 is not listed, so it is refused for spells that get this far.
        return (code == 60 && dmg) || (code == 65 && !dmg) || code == 70;
    }
    return code == 30 || code == 75;
}

}  // namespace u_pwr_q_cpp

int32_t u_acts_by_grp(std::vector<int32_t>& out, const unit_t& u, int32_t code)
{
    namespace uq = u_pwr_q_cpp;
    // The caller's list may already hold ids. Remembering its length limits both the duplicate
    // check and the returned number to what is appended here.
    const size_t before = out.size();
    const bool all = code == 75 || code == 80;
    if (code == 10 || all)
        uq::append(out, batk_acts);
    if (code == 20 || all)
        uq::append(out, skl_acts);
    if (code == 25 || all)
        uq::append(out, u.kind == 2 ? misc_acts : misc_acts_low);
    // Codes 75 and 80 share the fixed lists above but part here: 80 takes the unit's known actions
    // except spells that are not ready, while 75 goes through fits like the narrower codes.
    if (code == 80) {
        for (int32_t id : u_act_ids(u)) {
            if (!(pwr_by_id(id).flags & pwf_spl) || uq::spl_ready(u, id))
                out.push_back(id);
        }
    } else {
        for (int32_t id : u_act_ids(u)) {
            if (uq::fits(u, id, code))
                out.push_back(id);
        }
    }
    // An id that a list and the unit's powers both give (or two lists) is offered once, where it
    // came first: a bar or menu would show the same action twice.
    std::vector<int32_t> seen;
    const auto dup = [&seen](int32_t id) {
        if (std::find(seen.begin(), seen.end(), id) != seen.end())
            return true;
        seen.push_back(id);
        return false;
    };
    // The lambda holds seen by reference, so copies that remove_if makes of it still share one
    // record. Ids that stood in out before the call are not compared, so one of them can appear
    // again in the new part.
    out.erase(std::remove_if(out.begin() + std::ptrdiff_t(before), out.end(), dup), out.end());
    return static_cast<int32_t>(out.size() - before);
}

// Counts by building the real list, so the number agrees with what u_acts_by_grp would append.
int32_t u_acts_by_grp_n(const unit_t& u, int32_t code)
{
    std::vector<int32_t> scratch;
    return u_acts_by_grp(scratch, u, code);
}
