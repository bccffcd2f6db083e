// The powers part of a unit: adding and removing powers with their side effects, and the
// questions the rules ask of it (known, usable, uses left, times taken).
#include <algorithm>
#include <cstdint>
#include <limits>

#include "rules/cls.h"
#include "rules/fixed_ids.h"
#include "rules/hr.h"
#include "rules/pwr.h"
#include "units/progress/u_cls.h"
#include "units/powers/u_pwrs.h"
#include "units/stats/u_stat_q.h"
#include "units/record/u_unit.h"

namespace u_pwrs_cpp {

// A unit that stands in while the part belongs to none: no hit points, no classes.
const unit_t& blank_unit()
{
    static const unit_t u;
    return u;
}

// Kind index of a power: its action kind, clamped into the three kind lists.
size_t kind_of(const Pwr& p)
{
    const int32_t k = p.act_kind();
    // Any kind outside 0 to 2 becomes 1, not the nearest end: -1 and 7 both give 1. The result is
    // therefore always a valid index into the kind lists.
    return static_cast<size_t>(k < 0 || k > 2 ? 1 : k);
}

// Music powers share power 1081's counter.
inline constexpr uint32_t kw_music = 0x200000;
// Power flags read here.
inline constexpr uint32_t pf_always = 0x4;       // always usable
inline constexpr uint32_t pf_not_kept = 0x200;   // never held by a unit
// Uses-field bits.
inline constexpr int32_t us_weekly = 0x2;
// Either of these two bits makes spend take the caller's amount instead of 1.
inline constexpr int32_t us_amount = 0xC;
// For these powers spend sets pef_used_turn, which blocks can_use until turn_reset clears it.
inline constexpr int32_t us_turn = 0x100;
inline constexpr int32_t us_btl = 0x200;

// The id whose counter a power spends: 1081 for music powers.
int32_t counter_id(int32_t id)
{
    return (pwr_by_id(id).kws & kw_music) ? fid::pwr_cf_road_songs : id;
}

// Power 339 (keeps dexterity when surprised) is granted by a class's level table up to the unit's
// level in that class.
bool cls_grants_keeps_dex(int32_t cls, int32_t lv)
{
    // The early break relies on the table running in ascending level order.
    for (const auto& [at, ids] : cls_by_id(cls).lv_pwrs) {
        if (at > lv)
            break;
        if (std::find(ids.begin(), ids.end(), 339) != ids.end())
            return true;
    }
    return false;
}

}  // namespace u_pwrs_cpp

// Replaces any record of the id with a fresh one and lists it under its kind, without side effects
// on the unit. Dropping first keeps the id from standing twice in kind_ids. The pointer in
// kind_ents is borrowed from ents, which owns the record, so both must change together.
pwr_ent_t& u_pwrs_t::enter(int32_t id)
{
    drop(id);
    const size_t k = u_pwrs_cpp::kind_of(pwr_by_id(id));
    auto& slot = ents[id];
    slot = std::make_unique<pwr_ent_t>();
    kind_ents[k][id] = slot.get();
    kind_ids[k].push_back(id);
    return *slot;
}

void u_pwrs_t::drop(int32_t id)
{
    if (ents.erase(id) == 0)
        return;
    // The record's kind decides the lists, but a cleared table may have changed it: look everywhere.
    for (size_t k = 0; k < n_kinds; ++k) {
        kind_ents[k].erase(id);
        std::erase(kind_ids[k], id);
    }
}

void u_pwrs_t::add_linked(int32_t id)
{
    // A depth counter rather than a flag, so that nested links still count as linked until the
    // outermost one returns.
    ++linking_;
    add(id, true, 0);
    --linking_;
}

// A first taking creates the entry and its side effects. A repeat only raises the count of a multi
// power or records a second source, and power 339 has a rule of its own.
void u_pwrs_t::add(int32_t id, bool effects, uint32_t extra)
{
    namespace up = u_pwrs_cpp;
    if (id < 1 || id >= pwr_tbl_size)
        return;
    const Pwr& p = pwr_by_id(id);
    if (p.flags & up::pf_not_kept)
        return;
    // This comes before the test for a held power, so a repeated taking changes the abilities
    // again; remove takes back one change per call.
    if (effects && owner)
        pwr_abi_change(*owner, p, +1);
    // Power 420 never gets an entry: it skips this block, and its ability change is all that add
    // does for it.
    if (id != 420 && !has(id)) {
        if (owner && pwr_grp_replace(*owner, p))
            return;
        pwr_ent_t& e = enter(id);
        e.flags = extra | (linking_ > 0 ? pef_linked : 0);
        e.count = 1;
        if (!effects || !owner)
            return;
        // Spells get no daily uses here; refresh fills them in.
        if (u_pwr_race_ok(*owner, p) && !(p.flags & pwf_spl))
            e.uses = u_pwr_day_uses(*owner, id);
        if (p.act_kind() != 1) {
            u_actbar_t& bar = owner->act_bar;
            bar.add(id, 0);
            if (p.flags2 & 0x40)
                e.flags |= pef_on;
            if ((p.func == 80 || p.func == 81) && !bar.has(fid::pwr_ord_end_area, 0))
                bar.add(fid::pwr_ord_end_area, 0);
            if (((p.kws & up::kw_music) || id == fid::pwr_stance_1311) && !bar.has(fid::pwr_ord_end_state, 0))
                bar.add(fid::pwr_ord_end_state, 0);
        }
        // The power's own entry exists by now, so a sub-power list that leads back to it takes the
        // repeat path below and does not recurse through the lists again.
        add_list(std::vector<int32_t>(p.subs), true, 0);
        // Some powers bring a second one whose choice depends on power 1045.
        const bool has_1045 = has(fid::pwr_link_1045);
        // The choice is made once, at the moment of adding: 1047 brings pwr_act_84 if 1045 is
        // already held, otherwise pwr_tw_xatk_1. Adding 1045 later does not revisit it here.
        switch (id) {
        case fid::pwr_link_1045: add_linked(fid::pwr_act_rapid_shot); break;
        case fid::pwr_link_1046: add_linked(fid::pwr_ft_two_wpn); break;
        case fid::pwr_link_1047: add_linked(has_1045 ? fid::pwr_act_84 : fid::pwr_tw_xatk_1); break;
        case fid::pwr_link_1048: add_linked(has_1045 ? fid::pwr_ignore_conc_50 : fid::pwr_tw_xatk_2); break;
        case fid::pwr_cls_9_1055: add_linked(has_1045 ? fid::pwr_act_86 : fid::pwr_tw_xatk_3); break;
        default: break;
        }
        return;
    }
    if (!effects)
        return;
    if (id == 339) {
        // A second class granting it by level gives the improved power.
        if (!owner)
            return;
        // Counts the classes whose table grants 339 at or below the level the unit has now, so
        // class levels must be up to date before the call. Two such classes add 340, while the
        // entry of 339 stays as it is.
        int32_t granting = 0;
        for (const cls_lv_t& cl : u_cls_lvs(*owner))
            if (up::cls_grants_keeps_dex(cl.cls, cl.lv))
                ++granting;
        if (granting >= 2)
            add(340, true, 0);
        return;
    }
    auto it = ents.find(id);
    if (it == ents.end())
        return;  // 420 has no entry
    pwr_ent_t& e = *it->second;
    if (p.flags & pwf_multi)
        ++e.count;
    // Both flags together mean two sources: the power came through a link and was also taken in
    // its own right. The order does not matter, but a power taken directly once carries neither
    // flag.
    if (linking_ > 0)
        e.flags |= pef_linked | pef_own;
    else if (e.flags & pef_linked)
        e.flags |= pef_own;
}

void u_pwrs_t::add_list(const std::vector<int32_t>& ids, bool effects, uint32_t extra)
{
    for (int32_t id : ids)
        add(id, effects, extra);
}

void u_pwrs_t::remove(int32_t id)
{
    if (id != 420 && !has(id))
        return;
    const Pwr& p = pwr_by_id(id);
    if (owner)
        pwr_abi_change(*owner, p, -1);
    auto it = ents.find(id);
    if (it == ents.end())
        return;  // 420 has no entry
    pwr_ent_t& e = *it->second;
    // A power taken three times goes from 3 to 2 to 1 and stays held; only the third removal
    // reaches 0 and goes on.
    if (p.flags & pwf_multi) {
        --e.count;
        if (e.count > 0)
            return;
    }
    // With two sources, the first removal takes away only the own one and leaves the linked power
    // in place. The next removal drops it.
    if ((e.flags & (pef_linked | pef_own)) == (pef_linked | pef_own)) {
        e.flags &= ~pef_own;
        return;
    }
    // This destroys the record, so e must not be used from here on; p belongs to the power table
    // and stays valid.
    drop(id);
    if (p.act_kind() != 1 && owner)
        owner->act_bar.remove(id, 0);
    remove_list(std::vector<int32_t>(p.subs));
}

void u_pwrs_t::remove_list(const std::vector<int32_t>& ids)
{
    for (int32_t id : ids)
        remove(id);
}

void u_pwrs_t::remove_flagged(uint32_t mask)
{
    // The ids are collected first because remove erases from ents, which would break a running
    // loop over it. Each match gets a single removal, so a multi power with count 3 stays with
    // count 2.
    std::vector<int32_t> ids;
    for (const auto& [id, e] : ents)
        if (e->flags & mask)
            ids.push_back(id);
    remove_list(ids);
}

void u_pwrs_t::clear()
{
    // Only the bookkeeping is emptied: ability scores and the action bar keep what add did to
    // them.
    ents.clear();
    for (size_t k = 0; k < n_kinds; ++k) {
        kind_ents[k].clear();
        kind_ids[k].clear();
    }
}

void u_pwrs_t::assign(const u_pwrs_t& o)
{
    // Clearing first would wipe the source if a part were assigned to itself.
    if (this == &o)
        return;
    clear();
    // Copying through enter gives this part its own records and kind pointers. The owner is not
    // taken over, and no side effects run.
    for (const auto& [id, e] : o.ents)
        enter(id) = *e;
}

bool u_pwrs_t::has_all(const std::vector<int32_t>& ids) const
{
    // An empty list gives true here, but false in has_any.
    return std::all_of(ids.begin(), ids.end(), [this](int32_t id) { return has(id); });
}

bool u_pwrs_t::has_any(const std::vector<int32_t>& ids) const
{
    return std::any_of(ids.begin(), ids.end(), [this](int32_t id) { return has(id); });
}

pwr_ent_t& u_pwrs_t::entry(int32_t id)
{
    // Writes through the stand-in must not reach the next caller: it is zeroed on every hand-out.
    static pwr_ent_t zero;
    auto it = ents.find(id);
    if (it != ents.end())
        return *it->second;
    zero = pwr_ent_t{};
    return zero;
}

pwr_ent_t& u_pwrs_t::entry2(int32_t id)
{
    static pwr_ent_t zero2;
    auto it = ents.find(id);
    if (it != ents.end())
        return *it->second;
    zero2 = pwr_ent_t{};
    return zero2;
}

int32_t u_pwrs_t::count(int32_t id) const
{
    auto it = ents.find(id);
    if (it == ents.end())
        return 0;
    const int32_t n = it->second->count;
    // The cap applies only while the matching hr_ switch is on and limits just the answer: with
    // v_max 3, a stored count of 5 reads as 3 but stays 5.
    const bool capped = (id == fid::pwr_cf_trap_instinct && hr_trap_sense) || (id == fid::pwr_song_courage && hr_mus_atk) ||
                         (id == fid::pwr_cf_duel_ward && hr_zdd_ac_bonus);
    return capped ? std::min(n, pwr_by_id(id).v_max) : n;
}

int32_t u_pwrs_t::uses_left(int32_t id) const
{
    const int32_t cid = u_pwrs_cpp::counter_id(id);
    const Pwr& p = pwr_by_id(cid);
    const unit_t& u = owner ? *owner : u_pwrs_cpp::blank_unit();
    // The check is made on the counter's power, not on the id asked about; a power that counts no
    // daily uses answers unlimited.
    if (!u_pwr_race_ok(u, p))
        return unlimited;
    auto it = ents.find(cid);
    // A missing counter entry counts as 0, and a spell then adds its free slots: 1 use left and 2
    // free slots give 3. The sum is 64-bit so that it cannot overflow before the clamp.
    int64_t n = it == ents.end() ? 0 : it->second->uses;
    if ((p.flags & pwf_spl) && u_pwrs_hooks().free_spls)
        n += u_pwrs_hooks().free_spls(u, p);
    return static_cast<int32_t>(std::clamp<int64_t>(n, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

bool u_pwrs_t::can_use(int32_t id) const
{
    const Pwr& p = pwr_by_id(id);
    // Such a power is usable even when the unit does not hold it.
    if (p.flags & u_pwrs_cpp::pf_always)
        return true;
    if (!has(id))
        return false;
    const unit_t& u = owner ? *owner : u_pwrs_cpp::blank_unit();
    // Power 390 is refused once hit points and temporary ones together reach the maximum: 20 + 5
    // against 25 is already full.
    if (id == 390 && int64_t{u.hp} + u.tmp_hp >= u.drv[drv_max_hp])
        return false;
    auto it = ents.find(id);
    const pwr_ent_t* e = it == ents.end() ? nullptr : it->second.get();
    // Power 355 goes by its own uses alone, which turn_reset can refill; the marks and the daily
    // counter are not asked.
    if (id == 355)
        return e && e->uses > 0;
    // A turn or battle mark blocks the power even when daily uses remain.
    if (e && (e->flags & (pef_used_turn | pef_used_btl)))
        return false;
    return uses_left(id) > 0;
}

void u_pwrs_t::spend(int32_t id, int32_t amount)
{
    namespace up = u_pwrs_cpp;
    if (id != 420 && !has(id))
        return;
    const Pwr& p = pwr_by_id(id);
    const int32_t cid = up::counter_id(id);
    const Pwr& cp = pwr_by_id(cid);
    if (owner && u_pwr_race_ok(*owner, cp)) {
        auto it = ents.find(cid);
        if (it != ents.end()) {
            pwr_ent_t& c = *it->second;
            // The counter's own uses go first; a free slot is spent only once they have run out.
            if (c.uses <= 0) {
                if (u_pwrs_hooks().spend_free_spl)
                    u_pwrs_hooks().spend_free_spl(*owner, cp);
            } else {
                // From 5 uses, an amount of 3 leaves 2 if the counter's power has an us_amount
                // bit, otherwise 4. The result may fall below zero, and the next spend then turns
                // to a free slot.
                const int64_t n = int64_t{c.uses} - ((cp.uses & up::us_amount) ? amount : 1);
                c.uses = static_cast<int32_t>(std::max<int64_t>(n, std::numeric_limits<int32_t>::min()));
            }
        } else if (u_pwrs_hooks().spend_free_spl) {
            u_pwrs_hooks().spend_free_spl(*owner, cp);
        }
    }
    // The marks go on the power itself, not on the shared counter, so using one music power does
    // not mark the others.
    auto it = ents.find(id);
    if (it == ents.end())
        return;  // 420 has no marks
    pwr_ent_t& e = *it->second;
    if (p.uses & up::us_turn) {
        // Power 355 may be used several times a turn: with 2 uses the first spend leaves 1, and
        // the second reaches 0 and sets the mark.
        if (id == 355 && e.uses > 0) {
            if (--e.uses == 0)
                e.flags |= pef_used_turn;
        } else if (id != 355) {
            e.flags |= pef_used_turn;
        }
    }
    if (p.uses & up::us_btl)
        e.flags |= pef_used_btl;
}

void u_pwrs_t::add_uses(int32_t id, int32_t n)
{
    auto it = ents.find(id);
    if (it == ents.end())
        return;
    // The result stops at zero, so 2 uses and n of -5 give 0; the daily maximum is not applied
    // here.
    const int64_t v = int64_t{it->second->uses} + n;
    it->second->uses = static_cast<int32_t>(std::clamp<int64_t>(v, 0, std::numeric_limits<int32_t>::max()));
}

bool u_pwrs_t::is_limited(int32_t id) const
{
    if (!has(id))
        return false;
    if (pwr_by_id(id).uses & (u_pwrs_cpp::us_turn | u_pwrs_cpp::us_btl))
        return true;
    const unit_t& u = owner ? *owner : u_pwrs_cpp::blank_unit();
    return u_pwr_race_ok(u, pwr_by_id(u_pwrs_cpp::counter_id(id)));
}

bool u_pwrs_t::is_on(int32_t id) const
{
    auto it = ents.find(id);
    return it != ents.end() && (it->second->flags & pef_on);
}

void u_pwrs_t::toggle(int32_t id)
{
    auto it = ents.find(id);
    if (it != ents.end())
        it->second->flags ^= pef_on;
}

const std::vector<int32_t>& u_pwrs_t::opts_of(int32_t id) const
{
    // The shared empty list lets a reference be returned for a missing id too.
    static const std::vector<int32_t> none;
    auto it = ents.find(id);
    return it == ents.end() ? none : it->second->opts;
}

void u_pwrs_t::opts_add(int32_t id, int32_t v)
{
    // A missing id is ignored, and a value already present is added again.
    auto it = ents.find(id);
    if (it != ents.end())
        it->second->opts.push_back(v);
}

bool u_pwrs_t::opts_has(int32_t id, int32_t v) const
{
    const std::vector<int32_t>& o = opts_of(id);
    return has(id) && std::find(o.begin(), o.end(), v) != o.end();
}

bool u_pwrs_t::has_opts(int32_t id) const
{
    return !opts_of(id).empty();
}
