// Condition rounds: the start- and end-of-turn processing of a unit's conditions (count-downs,
// periodic saves, per-round damage, new saves), grips between a holder and the unit it holds, the
// battle-wide check of grips and links, and the conditions that follow hit points.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <vector>

#include "base/debug_out.h"
#include "base/dice.h"
#include "base/rnd.h"
#include "base/text_rec.h"
#include "gui/log.h"
#include "rules/fixed_ids.h"
#include "rules/pwr.h"
#include "rules/vocab.h"
#include "units/combat/u_atk_info.h"
#include "units/combat/u_conds.h"
#include "units/powers/u_pwr_q.h"
#include "units/stats/u_stat_q.h"
#include "units/record/u_unit.h"

// Carries a unit's conditions through battle turns. round_step is the start of a turn: new saves,
// damage, periodic saves, aura and grips come first, then the count-down and the queued
// applications, and it stops as soon as a checked step leaves the unit without hit points. A grip
// is stored at both ends, as an entry on the holder whose src names the held unit and as a holder
// list on the held one, and starting, ending and checking it must keep the two in step. Unit
// pointers stored in conditions pass through alive before they are followed. Many outside effects
// go through hooks with simpler fallbacks.
u_cond_rnd_hooks_t& u_cond_rnd_hooks()
{
    static u_cond_rnd_hooks_t hooks;
    return hooks;
}

bool u_cond_atk_dmg(const unit_t& u, int32_t act, int32_t flags, dmg_vec_t& out)
{
    if (const auto& seam = u_cond_rnd_hooks().atk_dmg)
        return seam(u, act, flags, out);
    return u_atk_first_dmg(u, act, flags, out);
}

int32_t u_cond_atk_val(const unit_t& u, int32_t kind)
{
    const auto& h = u_cond_rnd_hooks().atk_val;
    return h ? h(u, kind) : u.atk_val(kind, nullptr);
}

void u_cond_song_calm(unit_t& u)
{
    if (const auto& h = u_cond_rnd_hooks().song_calm_check)
        h(u);
    else
        u_song_calm_check(u);
}

int32_t u_cond_act_rng(int32_t act, const unit_t& u)
{
    if (const auto& h = u_cond_rnd_hooks().act_rng)
        return h(act, u);
    // A power that is not an action has range 0, which keeps a tether only while both units share
    // a cell.
    const act_t* a = pwr_by_id(act).as_act();
    return a != nullptr ? a->u_rng(&u, false) : 0;
}

namespace u_cond_rnd {

constexpr uint32_t notice_colour = 0xFFF8F8EEu;  // announcements over the unit
constexpr int32_t cond_gripping = 57;            // on the holder; src names the held unit
constexpr int32_t cond_gripped = 58;             // on the held unit; holders names the holders
constexpr int32_t cond_link = 102;               // a link to src
constexpr int32_t cond_kept_by_src = fid::pcond_act_open_guard;       // counted by its source's turns
constexpr int32_t cond_in_range = fid::pcond_act_tether;          // kept while in range of src's action 491
constexpr int32_t cond_free_grip = fid::pcond_tr_free_move;         // grips slide off
constexpr int32_t drv_max_hp = 121;              // derived block: maximum hit points
constexpr int32_t drv_hr = 122;                  // derived block: hit points regained per round
constexpr int32_t drv_hr_pwr = 123;              // derived block: the part of hr from powers

// The unit when the live-object registry still holds it; a gone one is reported and gives null,
// so a grip or link that outlived its unit is dropped instead of followed.
unit_t* alive(unit_t* p, const char16_t* what)
{
    if (p == nullptr)
        return nullptr;
    // The registry is asked about the pointer before any member is read. A null pointer above is
    // simply an absent unit and is not reported.
    if (unit_live(p) != nullptr)
        return p;
    debug_print(str_fmt(u"conditions: %s names a unit that no longer exists", what));
    return nullptr;
}

// The condition's icon and name as the log and floats show it.
Str small(int32_t id) { return cond_ico_text(id, 0, 16); }

// 1dN of the random source.
int32_t d(int32_t n) { return rnd() % n + 1; }

// A value rolled when it is a packed dice code, else the value itself.
int32_t roll_value(int32_t v)
{
    if (!is_dice_plus_code(v))
        return v;
    const dice_plus_t p = dice_plus_from_code(v);
    const int64_t r = int64_t{roll_dice(p.count, p.sides)} + p.bonus;
    return static_cast<int32_t>(std::clamp<int64_t>(r, INT32_MIN, INT32_MAX));
}

// Held ids in ascending order: steps walk this and skip ids gone meanwhile.
std::vector<int32_t> held_ids(const u_conds_t& c)
{
    std::vector<int32_t> ids;
    ids.reserve(c.conds.size());
    for (const auto& [id, a] : c.conds)
        ids.push_back(id);
    return ids;
}

// Battle units (empty hook: none).
std::vector<unit_t*> btl_units()
{
    const auto& h = u_cond_hooks().btl_units;
    return h ? h() : std::vector<unit_t*>{};
}

int32_t cell_dist(const unit_t& a, const unit_t& b)
{
    if (const auto& h = u_cond_rnd_hooks().cell_dist)
        return h(a, b);
    // A diagonal step counts as one: cells (2,3) and (3,4) are at distance 1.
    return std::max(std::abs(a.pos.x - b.pos.x), std::abs(a.pos.y - b.pos.y));
}

bool save_throw(unit_t& u, int32_t def_idx, int32_t dc, const Str& label)
{
    if (const auto& h = u_cond_rnd_hooks().save_throw)
        return h(u, def_idx, dc, label);
    const int32_t dv = u.def(def_idx);
    // These two extremes mean a save that cannot succeed. They are settled before the die, so no
    // random number is used up.
    if (dc == 1000000000 || dv == -1000000000)
        return false;
    return int64_t{d(20)} + dv >= dc;
}

// Hit points changed by a signed damage, held within 0 and the maximum.
void hp_minus(unit_t& u, int32_t amount)
{
    const int64_t hp = int64_t{u.hp} - amount;
    // The upper bound is the larger of maximum and current hit points, so healing never cuts a
    // unit that is already above its maximum: 30 of 25 healed by 5 stays at 30.
    u.hp = static_cast<int32_t>(std::clamp<int64_t>(hp, 0, std::max(u.drv[drv_max_hp], u.hp)));
}

void apply_dmg_by(unit_t* src, unit_t& u, const dmg_vec_t& list, int32_t kind)
{
    if (const auto& h = u_cond_rnd_hooks().apply_dmg_by) {
        h(src, u, list, kind);
        return;
    }
    // Without the hook only flat terms count and terms with dice are passed over. round_damage
    // rolls its dice beforehand and hands over a flat term, so its damage arrives in full.
    int64_t sum = 0;
    for (const dmg_term_t& t : list)
        if (t.count == 0)
            sum += t.bonus;
    hp_minus(u, static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX)));
}

void dmg_amount(unit_t* src, unit_t& u, int32_t amount)
{
    if (const auto& h = u_cond_hooks().dmg_amount)
        h(src, u, amount);
    else
        u.hp -= amount;
}

void float_over(unit_t& u, const Str& text, uint32_t colour)
{
    if (const auto& h = u_cond_hooks().float_over)
        h(u, text, colour);
}

// Gives: an application of the action's own roll (no resisting roll) with a value, made by src,
// completed and applied to the unit.
void give(int32_t id, unit_t* src, int32_t value, unit_t& u, int32_t flags = 0)
{
    cond_app_t a;
    // A value of 0 is not final: set completes the application and may derive a value from the
    // condition's record.
    a.set(id, src, 0, cif_own_roll | flags, value);
    a.apply(u);
}

// A unit that can act: hit points and no 0x8 among its combined flags.
bool acts(const unit_t& u) { return u.hp > 0 && (u.conds.flags & cf_no_act) == 0; }

void erase_holder(u_conds_t& c, const unit_t* h)
{
    std::erase(c.holders, h);
}

// Grip powers of the holder's turn: damage factor by power, the first one held winning.
struct grip_pwr_t {
    int32_t pwr;  // power id
    int32_t dmg;  // damage factor
};
// The order decides: a unit with both 293 and 292 gets factor 10, because the search stops at the
// first match.
constexpr grip_pwr_t grip_pwrs[] = {{293, 10}, {292, 5}, {295, 10}, {294, 5}};

}  // namespace u_cond_rnd

void u_conds_t::round_step()
{
    namespace cr = u_cond_rnd;
    if (owner == nullptr)
        return;
    unit_t& u = *owner;
    const u_cond_rnd_hooks_t& h = u_cond_rnd_hooks();
    if (const cond_app_t* solo = find(fid::pcond_act_time_stop)) {
        log_nl();
        log_add(u" ");
        if (const auto& ann = u_cond_hooks().announce)
            ann(u, *solo, cr::notice_colour);
        else
            cr::float_over(u, cr::small(fid::pcond_act_time_stop), cr::notice_colour);
    }
    // This must run before the count-down, because it recognises a condition by its duration being
    // exactly one below the record's. A duration of 5 is counted to 4 on one turn, gets its new
    // save at the start of the next and is then counted to 3.
    resave_second_will();
    round_damage();
    // A unit brought down here skips the rest of the turn start, including the count-down and the
    // queued applications, which stay queued.
    if (u.hp <= 0)
        return;
    periodic_saves();
    aura_stench();
    save_63();
    u_holder_round(u);
    if (u.hp <= 0)
        return;
    u_held_round(u);
    if (u.hp <= 0)
        return;
    // A helpless or gripped unit does not act from frenzy; the action may cost hit points, hence
    // the test after it.
    if (has(fid::pcond_tr_frenzy) && !is_helpless() && !has(cr::cond_gripped)) {
        if (h.act_frenzy)
            h.act_frenzy(u);
        if (u.hp <= 0)
            return;
    }
    count_down(false);
    // Taken out first: an application may queue new ones, which wait for the next turn.
    std::vector<cond_app_t> apps;
    apps.swap(pending);
    for (cond_app_t& a : apps) {
        // With the mark left on, apply would only put the entry back into the queue. Source and
        // other unit may have gone while it waited, so both are looked up again.
        a.flags &= ~cif_pending;
        a.src = cr::alive(a.src, u"a waiting condition");
        a.other = cr::alive(a.other, u"a waiting condition");
        a.apply(u);
    }
    u_cond_song_calm(u);
}

// Counts one kind of condition, those counted at the start or those counted at the end of a turn,
// and then ends the ones that have run out. Lowering and ending are separate passes, because
// ending changes the map being walked.
void u_conds_t::count_down(bool at_end)
{
    for (auto& [id, a] : conds) {
        // Long durations are not counted at all, and the condition kept by its source is counted
        // in u_end_turn_conds on the source's turns.
        if (id == u_cond_rnd::cond_kept_by_src || dur_is_long(a.dur))
            continue;
        // The skip mark belongs to the count of the entry's own kind: a count of the other kind
        // in between must not use it up.
        if (cond_counts_at_start(id) == at_end)
            continue;
        // The mark saves the entry from one count: a duration of 3 is still 3 after this count and
        // 2 after the next.
        if (a.flags & cif_skip_once) {
            a.flags &= ~cif_skip_once;
            continue;
        }
        a.dur = std::max(a.dur - 1, 0);
    }
    // End effects may bring an id back with no duration left: it waits for the next count, so the
    // loop always ends.
    std::set<int32_t> ended;
    // The search starts over after every ending, since end may add or remove entries and leave an
    // iterator invalid. An id of 0 stands for nothing found.
    for (;;) {
        int32_t next = 0;
        for (const auto& [id, a] : conds) {
            if (a.dur <= 0 && cond_counts_at_start(id) != at_end && !ended.count(id)) {
                next = id;
                break;
            }
        }
        if (next == 0)
            return;
        ended.insert(next);
        end(next, 1);
    }
}

void u_conds_t::periodic_saves()
{
    namespace cr = u_cond_rnd;
    if (owner == nullptr)
        return;
    unit_t& u = *owner;
    std::vector<int32_t> done;
    for (int32_t id : cr::held_ids(*this)) {
        const cond_t& rec = cond_by_id(id);
        const cond_app_t* a = find(id);
        // A save is due when the rounds since the start divide by 5: 0, 5, 10 and so on. An id
        // that has gone since the list was taken is skipped.
        if (a == nullptr || (rec.flags & cf_periodic) == 0 || cond_rounds_since(*a) % 5 != 0)
            continue;
        log_nl();
        const bool saved = cr::save_throw(u, rec.def, rec.dc, cr::small(id));
        // Looked up again because the save may run a hook that changes the conditions, after which
        // the earlier pointer could be stale.
        cond_app_t* e = find(id);
        if (e == nullptr)
            continue;
        if (saved) {
            // Successes must come in a row: condition 79 needs three, the others two, and a
            // failure sets the count back to 0. Finished ids are ended after the walk.
            if (++e->saves >= (id == 79 ? 3 : 2))
                done.push_back(id);
            continue;
        }
        e->saves = 0;
        cond_periodic_effect(id, cr::alive(e->src, u"a periodic condition"), u);
    }
    for (int32_t id : done)
        end(id, 0);
    u.recalc();
}

// The dice are rolled here, so the given condition carries a plain number and not a dice code.
// give marks it as riding on an own roll, so the unit gets no further resisting roll for it.
void cond_periodic_effect(int32_t id, unit_t* src, unit_t& u)
{
    namespace cr = u_cond_rnd;
    auto give = [&](int32_t cond, int32_t value) { cr::give(cond, src, value, u); };
    switch (id) {
    case 78: give(34, cr::d(6)); break;
    case 79: give(34, cr::d(4)); break;
    case 80: {
        // One roll serves twice: it is the value given, and at 2 or more, three times in four, it
        // also applies condition 20 at strength 16.
        const int32_t r = cr::d(4);
        give(34, r);
        if (r >= 2)
            cond_apply(20, 16, src, u, 0, nullptr, 0);
        break;
    }
    case 81: give(35, cr::d(8)); break;
    case 82: {
        // Two separate rolls, so the two values may differ.
        give(35, cr::d(3));
        give(36, cr::d(3));
        break;
    }
    case 83:
    case 84: give(36, cr::d(6)); break;
    case 85: give(36, cr::d(4)); break;
    case 86: give(37, cr::d(4)); break;
    case 87: give(38, cr::d(6)); break;
    default: break;
    }
}

void u_conds_t::round_damage()
{
    namespace cr = u_cond_rnd;
    if (owner == nullptr)
        return;
    unit_t& u = *owner;
    for (int32_t id : cr::held_ids(*this)) {
        const cond_app_t* a = find(id);
        if (a == nullptr)
            continue;
        // An override on the application replaces the record's damage types as a whole; 0 in both
        // means that the condition does no damage.
        const uint32_t tps = static_cast<uint32_t>(a->dmg_tps_over != 0 ? a->dmg_tps_over : cond_by_id(id).dmg_tps);
        if (tps == 0)
            continue;
        log_nl();
        log_add(str_fmt(u" %s", cr::small(id)));
        log_add(u": ");
        // The whole mask is compared, so the ward stops only damage of this single type; a mix
        // with other types still goes through.
        if (tps == 1024 && has(fid::pcond_ft_poison_ward)) {
            u_show_cond(fid::pcond_ft_poison_ward, u, cr::notice_colour, 0);
        } else {
            dmg_term_t t;
            // The stored value is not changed by the roll, so a condition holding a dice code
            // rolls anew each round.
            t.bonus = cr::roll_value(a->value);
            t.types = tps;
            unit_t* src = cr::alive(a->src, u"a damaging condition");
            cr::apply_dmg_by(src, u, dmg_vec_t{t}, 2);
        }
        // The remaining conditions and the regained hit points below are skipped once the unit is
        // down.
        if (u.hp < 1)
            return;
    }
    const int64_t max_hp = u.drv[cr::drv_max_hp];
    // Temporary hit points count towards the maximum: 40 plus 10 temporary of 50 regains nothing.
    if (int64_t{u.hp} + u.tmp_hp >= max_hp)
        return;
    int32_t amount = u.drv[cr::drv_hr];
    // While this turn bit is set the share from powers is taken out: 8 per round with 5 from
    // powers leaves 3. The remainder is passed on as negative damage, which heals.
    if (u.btl.turn_bits & 1u)
        amount -= u.drv[cr::drv_hr_pwr];
    if (amount <= 0)
        return;
    log_nl();
    log_add(str_fmt(u" %s", cr::small(14)));
    log_add(u": ");
    if (const auto& h = u_cond_rnd_hooks().apply_dmg_nostat)
        h(u, -amount);
    else
        cr::hp_minus(u, -amount);
}

void u_conds_t::save_63()
{
    namespace cr = u_cond_rnd;
    const cond_app_t* a = find(63);
    if (owner == nullptr || a == nullptr)
        return;
    // The strength stored when the condition was applied serves as the DC. A failed save only
    // writes a line to the log and leaves the condition in place.
    if (cr::save_throw(*owner, 4, a->str, cond_by_id(fid::cond_spellbound).n)) {
        end(63, 1);
        return;
    }
    log_add(u" ");
    log_add(get_text(u"continued_log").n);
    log_add(u". ");
}

void u_conds_t::aura_stench()
{
    namespace cr = u_cond_rnd;
    const cond_app_t* a = find(fid::pcond_tr_stench);
    if (owner == nullptr || a == nullptr)
        return;
    unit_t& u = *owner;
    const int32_t str = a->str;
    unit_t* src = cr::alive(a->src, u"an aura");
    std::vector<unit_t*> close_by;
    if (const auto& h = u_cond_rnd_hooks().units_within) {
        close_by = h(u, 2);
    } else {
        for (unit_t* o : cr::btl_units())
            if (o != nullptr && o != &u && cr::cell_dist(u, *o) <= 2)
                close_by.push_back(o);
    }
    // The filter covers both the hook's list and the fallback's. The giver is recognised by
    // comparing pointers only, which holds even when that unit no longer exists.
    std::erase_if(close_by, [&](const unit_t* o) {
        return o == nullptr || o->hp <= 0 || o == a->src || o->immune_to(12);
    });
    if (close_by.empty())
        return;
    log_add(str_fmt(u"\n %s", cr::small(fid::pcond_tr_stench_cloud)));
    log_add(u": ");
    log_indent();
    for (unit_t* o : close_by) {
        log_nl();
        log_add(o->disp_name());
        log_add(u": ");
        // cond_apply sets no own-roll mark, so each unit in reach makes its own roll against the
        // aura's strength.
        cond_apply(24, str, src, *o, 0, nullptr, 0);
    }
    log_outdent();
}

void u_conds_t::resave_second_will()
{
    namespace cr = u_cond_rnd;
    if (owner == nullptr || !owner->pwrs.has(fid::pwr_ft_second_will))
        return;
    unit_t& u = *owner;
    std::vector<cond_app_t> due;
    // Copies are gathered first, because end changes the map. The second look below skips an entry
    // that the ending of an earlier one has already taken away.
    for (const auto& [id, a] : conds) {
        const cond_t& rec = cond_by_id(id);
        if ((rec.flags & cf_resavable) != 0 && int64_t{a.dur} == int64_t{rec.dur} - 1)
            due.push_back(a);
    }
    for (const cond_app_t& a : due) {
        if (!has(a.id))
            continue;
        const Str& name = pwr_by_id(fid::pwr_ft_second_will).n;
        cr::float_over(u, name, 0xFFFFFFFFu);
        log_nl();
        log_add(name);
        const cond_t& rec = cond_by_id(a.id);
        if (cr::save_throw(u, rec.def, a.str, rec.n))
            end(a.id, 1);
    }
}

void u_end_turn_conds(unit_t& u)
{
    namespace cr = u_cond_rnd;
    // Only a unit still standing counts its own conditions, but the walk over the other units runs
    // either way.
    if (u.hp > 0)
        u.conds.count_down(true);
    for (unit_t* o : cr::btl_units()) {
        cond_app_t* a = o != nullptr ? o->conds.find(cr::cond_kept_by_src) : nullptr;
        if (a == nullptr || a->src != &u)
            continue;
        // Each turn end of the source takes one off, and the condition ends at 0. When the source
        // is down it ends at once, whatever duration is left.
        if (u.hp > 0) {
            a->dur = static_cast<int32_t>(std::max<int64_t>(int64_t{a->dur} - 1, INT32_MIN));
            if (a->dur > 0)
                continue;
        }
        o->conds.end(cr::cond_kept_by_src, 1);
    }
}

// Sets up both ends of a grip. It gives true when no new grip is made: the source is gone, it
// already holds the target, or the target fell to the opening attack. It gives false for other ids
// and after a completed grip.
bool cond_hold_start(unit_t& target, const cond_app_t& app)
{
    namespace cr = u_cond_rnd;
    if (app.id != cr::cond_gripped)
        return false;
    unit_t* src = cr::alive(app.src, u"a grip");
    if (src == nullptr)
        return true;
    auto& hs = target.conds.holders;
    if (std::find(hs.begin(), hs.end(), src) != hs.end())
        return true;
    // The attack and the rake come before any link is stored, so a target they bring down leaves
    // neither a holder entry nor a gripping condition behind.
    u_hold_attack(*src, target);
    if (target.hp <= 0)
        return true;
    u_hold_rake(*src, target);
    if (target.hp <= 0)
        return true;
    hs.push_back(src);
    // The holder's entry names the target as its src and takes over the value, which u_held_round
    // later deals as damage each turn.
    cr::give(cr::cond_gripping, &target, app.value, *src);
    src->recalc();
    return false;
}

void cond_hold_end(unit_t& u, int32_t id, int32_t end_flags)
{
    namespace cr = u_cond_rnd;
    if (id == cr::cond_gripped) {
        // A copy: a holder's removal must not edit the list being walked.
        const std::vector<unit_t*> hs = u.conds.holders;
        // Cleared before the holders are touched, so whatever their removal runs finds no holder
        // left on this unit.
        u.conds.holders.clear();
        for (unit_t* h : hs)
            if (unit_t* live = cr::alive(h, u"a grip's holder"))
                live->conds.remove(cr::cond_gripping, end_flags);
        return;
    }
    if (id != cr::cond_gripping)
        return;
    // The held unit is known only from the entry's src, so the entry must still be present when
    // this runs; without it nothing is undone on the other side.
    unit_t* held = cr::alive(u.conds.get(cr::cond_gripping).src, u"a grip");
    if (held == nullptr)
        return;
    cr::erase_holder(held->conds, &u);
    // The held side goes only with its last holder; a unit gripped by two stays gripped when one
    // lets go.
    if (held->conds.holders.empty())
        held->conds.remove(cr::cond_gripped, end_flags);
}

void u_hold_attack(unit_t& holder, unit_t& held)
{
    dmg_vec_t list;
    if (u_cond_atk_dmg(holder, 2, 256, list))
        u_cond_rnd::apply_dmg_by(&holder, held, list, 1);
}

void u_hold_rake(unit_t& holder, unit_t& held)
{
    if (!holder.pwrs.has(fid::pwr_tr_rake))
        return;
    dmg_vec_t list;
    if (!u_cond_atk_dmg(holder, 2, 0, list) || list.empty())
        return;
    // Only the first damage term is used. Flag bits 0x2 and 0x4 are cleared and 0x8 is set, so
    // flags of 0x7 become 0x9.
    dmg_term_t t = list.front();
    t.flags = (t.flags & ~0x6u) | 0x8u;
    log_add(pwr_by_id(fid::pwr_tr_rake).n);
    log_add(u": ");
    u_cond_rnd::apply_dmg_by(&holder, held, dmg_vec_t{t}, 1);
}

void u_holder_round(unit_t& u)
{
    namespace cr = u_cond_rnd;
    const cond_app_t* grip = u.conds.find(cr::cond_gripping);
    // A holder that is down or cannot act keeps its grip but gets nothing from it this turn.
    if (grip == nullptr || !cr::acts(u))
        return;
    unit_t* held = cr::alive(grip->src, u"a grip");
    if (held == nullptr || held->hp <= 0)
        return;
    int32_t pwr = 0;
    int32_t dmg = 0;
    for (const cr::grip_pwr_t& g : cr::grip_pwrs) {
        if (u.pwrs.has(g.pwr)) {
            pwr = g.pwr;
            dmg = g.dmg;
            break;
        }
    }
    // The drain counts only when none of the grip powers above is held, and not against a unit
    // with the bloodless trait.
    const bool heals = pwr == 0 && u.pwrs.has(fid::pwr_tr_blood_drain) && !held->has_trait(fid::trait_tr_bloodless);
    if (heals) {
        pwr = 296;
        dmg = 5;
    }
    if (pwr != 0) {
        const int32_t mult = u_fix_dmg_mult(&u);
        log_nl();
        log_add(str_fmt(u"<c=y>%s</c> %s", pwr_by_id(pwr).n, get_text(u"take_effect").n));
        log_add(u": ");
        log_add(held->disp_name());
        log_add(u": ");
        cr::dmg_amount(&u, *held, dmg * mult);
        if (heals) {
            log_add(u.disp_name());
            log_add(u": ");
            // The holder regains 5 times its own multiplier, passed as negative damage; the amount
            // does not depend on what the held unit really lost.
            if (const auto& h = u_cond_rnd_hooks().hp_delta)
                h(u, -5 * mult);
            else
                cr::hp_minus(u, -5 * mult);
        }
    }
    if (held->hp > 0 && u.pwrs.has(fid::pwr_tr_crushing_hold)) {
        log_nl();
        log_add(pwr_by_id(fid::pwr_tr_crushing_hold).n);
        log_add(u": ");
        u_hold_attack(u, *held);
        if (held->hp <= 0)
            return;
    }
    if (const auto& h = u_cond_rnd_hooks().do_order)
        h(u, 2, held->pos, 0x200);
}

void u_held_round(unit_t& u)
{
    namespace cr = u_cond_rnd;
    u_conds_t& c = u.conds;
    if (!c.has(cr::cond_gripped))
        return;
    // A gripped entry without any holder is a leftover and is dropped without a roll.
    if (c.holders.empty()) {
        c.remove(cr::cond_gripped, 1);
        return;
    }
    if (u.hp > 0 && !c.is_helpless()) {
        log_add(get_text(u"break_grap").n);
        log_add(u": ");
        if (c.has(cr::cond_free_grip)) {
            log_add(cr::small(cr::cond_free_grip));
            log_add(u"! ");
            c.end(cr::cond_gripped, 1);
            return;
        }
        // One roll is made against the best defence among the living holders, and success breaks
        // all grips together. With no living holder the starting value stays, so any roll but a 1
        // succeeds.
        int32_t best = -1000000000;
        for (unit_t* h : c.holders)
            if (const unit_t* live = cr::alive(h, u"a grip's holder"))
                best = std::max(best, live->def(5));
        const auto& h = u_cond_rnd_hooks();
        const int32_t v = u_cond_atk_val(u, atk_kind::manoeuvre);
        const Str label = get_text(u"break_grap").n;
        bool broke = false;
        if (h.d20_chk) {
            broke = h.d20_chk(u, v, best, label);
        } else {
            const int32_t roll = cr::d(20);
            // A 20 always breaks free and a 1 never does. Otherwise value 7 against defence 18
            // needs a roll of 11.
            broke = roll == 20 || (roll != 1 && int64_t{roll} + v >= best);
        }
        if (broke) {
            c.end(cr::cond_gripped, 1);
            return;
        }
        cr::float_over(u, get_text(u"failed").n, 0xFFFFFFFFu);
    }
    // A copy, since the damage and rake below can end conditions and so change the holder list.
    const std::vector<unit_t*> hs = c.holders;
    for (unit_t* p : hs) {
        unit_t* h = cr::alive(p, u"a grip's holder");
        if (h == nullptr || !cr::acts(*h))
            continue;
        const cond_app_t* grip = h->conds.find(cr::cond_gripping);
        if (grip == nullptr || grip->value <= 0)
            continue;
        // Copied out because the damage may remove the holder's entry, after which grip must no
        // longer be read.
        const int32_t value = grip->value;
        log_add(h->disp_name());
        log_add(u": ");
        log_add(pwr_by_id(fid::pwr_tr_grab).n);
        log_add(u": ");
        cr::dmg_amount(h, u, value);
        if (u.hp <= 0)
            return;
        u_hold_rake(*h, u);
        if (u.hp <= 0)
            return;
    }
}

namespace u_cond_rnd {

// A holder keeps its grip: alive, within reach and on a neighbouring cell (not the same one).
bool grip_holds(const unit_t& holder, const unit_t& held)
{
    return holder.hp > 0 && !holder.conds.out_of_reach() && cell_dist(holder, held) == 1;
}

// Checks grips from both sides: first each held unit against its holders, then each holder against
// the unit it names. The second pass catches an entry whose partner no longer lists it or no
// longer exists.
void check_grips(const std::vector<unit_t*>& units)
{
    for (unit_t* u : units) {
        if (u == nullptr || !u->conds.has(cond_gripped))
            continue;
        if (u->hp > 0) {
            const std::vector<unit_t*> hs = u->conds.holders;
            for (unit_t* p : hs) {
                unit_t* h = alive(p, u"a grip's holder");
                if (h != nullptr && grip_holds(*h, *u))
                    continue;
                if (h != nullptr)
                    h->conds.remove(cond_gripping, 1);
                // The pointer is only compared here, so a holder that no longer exists can be
                // taken off the list too.
                erase_holder(u->conds, p);
            }
            if (u->conds.holders.empty())
                u->conds.remove(cond_gripped, 1);
        } else {
            u->conds.end(cond_gripped, 1);
        }
    }
    for (unit_t* u : units) {
        cond_app_t* grip = u != nullptr ? u->conds.find(cond_gripping) : nullptr;
        if (grip == nullptr)
            continue;
        unit_t* held = alive(grip->src, u"a grip");
        // Cleared before the ending, so the steps that follow do not look up and report the
        // missing unit again.
        if (held == nullptr)
            grip->src = nullptr;
        if (held == nullptr || held->hp <= 0 || !grip_holds(*u, *held))
            u->conds.end(cond_gripping, 1);
    }
}

// Condition 1491 ends when its giver is gone or out of the range of power 491.
void check_tethers(const std::vector<unit_t*>& units)
{
    for (unit_t* u : units) {
        cond_app_t* a = u != nullptr ? u->conds.find(cond_in_range) : nullptr;
        if (a == nullptr)
            continue;
        unit_t* src = alive(a->src, u"a ranged link");
        if (src == nullptr)
            a->src = nullptr;
        bool keep = src != nullptr && u->hp > 0 && src->hp > 0;
        if (keep) {
            // The range is asked of the source at every check, so a change in it takes effect at
            // the next one.
            const int64_t rng = u_cond_act_rng(fid::pwr_act_tether, *src);
            const int64_t dx = u->pos.x - src->pos.x;
            const int64_t dy = u->pos.y - src->pos.y;
            // Straight-line distance, unlike the cell count used for grips: with range 5 an offset
            // of (3,4) gives 25 and holds, while (4,4) gives 32 and ends it.
            keep = dx * dx + dy * dy <= rng * rng;
        }
        if (!keep)
            u->conds.end(cond_in_range, 1);
    }
}

void check_links(const std::vector<unit_t*>& units)
{
    for (unit_t* u : units) {
        cond_app_t* a = u != nullptr ? u->conds.find(cond_link) : nullptr;
        // A link that names no source is left alone, while one whose source has gone is ended
        // below.
        if (a == nullptr || a->src == nullptr)
            continue;
        unit_t* src = alive(a->src, u"a link");
        if (src == nullptr)
            a->src = nullptr;
        const auto& sees = u_cond_rnd_hooks().sees;
        // Without a sight hook the source counts as seeing the unit, and only its hit points and
        // reach matter.
        if (src == nullptr || src->hp <= 0 || src->conds.out_of_reach() || (sees && !sees(*src, u->pos)))
            u->conds.end(cond_link, 1);
    }
}

}  // namespace u_cond_rnd

void conds_check_links()
{
    namespace cr = u_cond_rnd;
    // One list of units serves all three checks, so each works through the same set even when
    // conditions end in between.
    const std::vector<unit_t*> units = cr::btl_units();
    cr::check_grips(units);
    cr::check_tethers(units);
    cr::check_links(units);
}

void u_hp_conds(unit_t& u)
{
    // Temporary hit points are included, so they can hold a unit above the thresholds below.
    const int64_t hp = int64_t{u.hp} + u.tmp_hp;
    const int64_t max_hp = u.drv[u_cond_rnd::drv_max_hp];
    int32_t id = 0;
    if (u.pwrs.has(fid::pwr_tr_deep_fury))
        id = hp <= max_hp / 2 ? fid::pcond_tr_deep_fury : (hp < max_hp ? fid::pcond_tr_wounded_fury : 0);
    else if (u.pwrs.has(fid::pwr_tr_wounded_fury) && hp <= max_hp / 2)
        id = fid::pcond_tr_wounded_fury;
    if (id != 0)
        u_cond_rnd::give(id, &u, 0, u);
    // Pending: it waits for the unit's next turn.
    for (int32_t p : pwrs_of_func(70))
        if (u.pwrs.has(p))
            u_cond_rnd::give(pwr_cond_id(p), &u, 0, u, cif_pending);
}
