// The conditions part of a unit: storing and merging applications, start and end effects, the
// removal notice, the combined flags and the questions other rules ask about held conditions.
#include "units/combat/u_conds.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <cstdint>
#include <vector>

#include "app/ani.h"
#include "app/mk_fmt.h"
#include "app/sound.h"
#include "base/rnd.h"
#include "base/text_rec.h"
#include "gui/log.h"
#include "rules/fixed_ids.h"
#include "rules/pwr.h"
#include "rules/vocab.h"
#include "units/stats/u_stat_q.h"
#include "units/record/u_unit.h"

// Holds the conditions on a unit, at most one application per id, and runs what follows when one
// starts or ends. A gain enters through add, which may stop early, then has store merge the
// application before start effects and the battle hook run. A loss through end runs its end
// effects while the condition is still held, then erases it and gives notice. Battle services are
// reached through optional hooks, with plain fallbacks on the unit for several of them. This
// shared pointer names the holder of cond_solo; put and erase_id keep it in step with the stored
// conditions, so changes to that entry must pass through them.
unit_t* btl_time_stop_u = nullptr;

namespace u_conds {

constexpr int32_t cond_solo = fid::pcond_act_time_stop;         // held by one unit at a time
constexpr uint32_t notice_colour = 0xFFF8F8EEu;  // colour of stored and removed notices

// Blank application of an index-style look-up.
const cond_app_t& blank()
{
    // Static, so the reference handed out for a miss stays valid after the call.
    static const cond_app_t b{};
    return b;
}

// Saturating sum: merged values and durations never wrap.
int32_t add_sat(int32_t a, int32_t b)
{
    // The sum is taken in 64 bits before clamping, so INT32_MAX plus 1 stays INT32_MAX instead of
    // overflowing.
    const int64_t v = static_cast<int64_t>(a) + b;
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

// Floats a text over the unit.
void float_over(unit_t& u, const Str& text, uint32_t colour)
{
    if (const auto& h = u_cond_hooks().float_over)
        h(u, text, colour);
}

// Log line: a blank, then the text.
void log_line(const Str& text)
{
    log_add(u" ");
    log_add(text);
}

// Battle condition hook of a start or an end.
void btl_hook(unit_t& u, int32_t id, bool started)
{
    if (const auto& h = u_cond_hooks().btl_cond_hook)
        h(u, id, started);
}

// Changes the hit points through the battle services.
void change_hp(unit_t& u, int32_t hp)
{
    if (const auto& h = u_cond_hooks().change_hp)
        h(u, hp);
    else
        u.hp = hp;
}

// Level loss: a dead unit, or damage and the loss of its highest-level spells.
void lv_loss(unit_t& u, const cond_app_t& app, const cond_app_t& stored)
{
    const u_cond_hooks_t& h = u_cond_hooks();
    // The stored total decides death, not the newly applied amount: a stored value of 5 kills a
    // level 5 unit.
    if (stored.value >= u.lv) {
        change_hp(u, 0);
        log_line(str_fmt(u"<c=r>%s</c>", get_text(u"s_dead_").n));
        return;
    }
    // Only the new application is paid for in hit points, so a value of 2 costs 10 however much
    // was stored before. The product is 64-bit to keep a large value from overflowing.
    const int32_t dmg = static_cast<int32_t>(std::clamp<int64_t>(5LL * app.value, INT32_MIN, INT32_MAX));
    if (h.dmg_amount)
        h.dmg_amount(app.src, u, dmg);
    else
        u.hp -= dmg;
    // A unit brought down by the damage keeps its spells.
    if (u.hp <= 0)
        return;
    std::vector<int32_t> spls = u_cond_pwrs_list(u, 16);
    int32_t top = 0;
    for (int32_t p : spls)
        top = std::max(top, pwr_by_id(p).lv());
    // Only spells tied for the highest level stay as candidates: from levels 3, 5 and 5, the two
    // of level 5 remain.
    std::erase_if(spls, [top](int32_t p) { return pwr_by_id(p).lv() != top; });
    std::sort(spls.begin(), spls.end());
    // The lower clamp turns a negative value into zero rather than a huge unsigned size, and the
    // minimum keeps resize from padding the list with zero ids.
    spls.resize(std::min(spls.size(), static_cast<size_t>(std::max(app.value, 0))));
    // Must come before the loop below, where size() - 1 would wrap on an empty list.
    if (spls.empty())
        return;
    for (size_t i = spls.size() - 1; i > 0; --i)
        std::swap(spls[i], spls[static_cast<size_t>(rnd()) % (i + 1)]);
    Str names;
    for (int32_t p : spls) {
        u.pwrs.remove(p);
        if (!names.empty())
            names += u", ";
        names += pwr_by_id(p).n;
    }
    log_add(str_fmt(get_text(u"s_lost_spl_f").n.c_str(), names));
}

// Ethereal return: uses given back, and a unit squeezed out of an occupied cell.
void eth_return(unit_t& u, const cond_app_t& a)
{
    const u_cond_hooks_t& h = u_cond_hooks();
    log_add(get_text(u"s_ret_mat_plane").n);
    // The remaining duration is the number of uses given back, and only for an application made by
    // this power.
    if (a.dur > 0 && a.pwr == fid::pwr_uses_back_397) {
        u_cond_add_uses(u, fid::pwr_uses_back_397, a.dur);
    }
    // With no hook to ask, the cell counts as free and the unit stays where it is.
    if (!h.btl_cell_free || h.btl_cell_free(u))
        return;
    log_add(mk_c_red(get_text(u"s_squeezed").n.c_str()));
    pt_t to{};
    if (h.btl_free_cell_near && h.btl_free_cell_near(u, to)) {
        // Copied before the move, because both ways of moving are meant to change the position
        // that the distance is measured from.
        const pt_t from = u.pos;
        if (h.btl_move_unit)
            h.btl_move_unit(u, to);
        else
            u.pos = to;
        const double dist = std::hypot(static_cast<double>(to.x - from.x), static_cast<double>(to.y - from.y));
        // The damage count grows with distance and is truncated. From (2,2) to (5,6) is 5 cells,
        // so a multiplier of 1 gives 5; without the dice hook the loss is 5 * 7 / 2 = 17, or 3.5
        // per count rounded down.
        const int32_t n = static_cast<int32_t>(dist * u_fix_dmg_mult(&u));
        if (h.dmg_dice)
            h.dmg_dice(u, n, 6, 0x4000u);
        else
            u.hp -= n * 7 / 2;
        return;
    }
    // Reached when no free cell is found or no hook can look for one; the unit then drops to 0 hit
    // points.
    log_add(mk_c_red(get_text(u"s_squeezed_dead").n.c_str()));
    change_hp(u, 0);
}

}  // namespace u_conds

// Returns false when the sound does not exist, which lets store fall back from a condition's own
// sound to a general one.
bool u_cond_play_snd(const Str& name)
{
    if (const auto& h = u_cond_hooks().play_snd)
        return h(name);
    if (!sound_exists(name.c_str()))
        return false;
    play_sound(name.c_str(), 0);
    return true;
}

int32_t u_cond_drop_wpns(unit_t& u)
{
    const auto& h = u_cond_hooks().drop_wpns;
    return h ? h(u) : u.eqpts.drop_wpns();
}

int32_t u_cond_pick_up_wpns(unit_t& u)
{
    const auto& h = u_cond_hooks().pick_up_wpns;
    return h ? h(u) : u.eqpts.pick_up_wpns();
}

std::vector<int32_t> u_cond_pwrs_list(const unit_t& u, int32_t mask)
{
    const auto& h = u_cond_hooks().pwrs_list;
    return h ? h(u, mask) : u.pwrs.list(mask, 0);
}

void u_cond_add_uses(unit_t& u, int32_t pwr, int32_t n)
{
    if (const auto& h = u_cond_hooks().pwr_add_uses)
        h(u, pwr, n);
    else
        u.pwrs.add_uses(pwr, n);
}

// The hook is given the power and the fallback the condition, so callers must supply both.
void u_cond_add_form(unit_t& u, int32_t pwr, int32_t cond, int32_t mon)
{
    if (const auto& h = u_cond_hooks().add_form_pwrs)
        h(u, pwr, mon);
    else
        u_add_form_pwrs(u, cond, mon);
}

void u_cond_del_form(unit_t& u)
{
    if (const auto& h = u_cond_hooks().del_form_pwrs)
        h(u);
    else
        u_del_form_pwrs(u);
}

// Without this reset the global pointer would outlive the unit it names.
u_conds_t::~u_conds_t()
{
    if (owner != nullptr && btl_time_stop_u == owner)
        btl_time_stop_u = nullptr;
}

// Erases without notice, end effects or recalculation, and tells whether the id was held. The
// owner comparison keeps one unit's loss of cond_solo from clearing the pointer while it names
// another unit.
bool u_conds_t::erase_id(int32_t id)
{
    if (conds.erase(id) == 0)
        return false;
    if (id == u_conds::cond_solo && btl_time_stop_u == owner)
        btl_time_stop_u = nullptr;
    return true;
}

// Overwrites whatever is held under the id with no merging; store decides beforehand whether
// merging is due.
cond_app_t& u_conds_t::put(const cond_app_t& app)
{
    cond_app_t& slot = conds[app.id];
    slot = app;
    if (app.id == u_conds::cond_solo && owner != nullptr)
        btl_time_stop_u = owner;
    return slot;
}

void u_conds_t::add(const cond_app_t& app, bool recalc)
{
    if (owner == nullptr)
        return;
    unit_t& u = *owner;
    if (app.already_held(u))
        return;
    // A true result ends the addition here: nothing is stored, and no start effect, hook or
    // recalculation follows.
    if (cond_hold_start(u, app))
        return;
    const cond_app_t* stored = store(app);
    if (stored == nullptr)
        return;
    // Both forms are passed because some effects need the new amount and others the merged total,
    // as the level loss does.
    start_effects(app, *stored);
    u_conds::btl_hook(u, app.id, true);
    if (cond_ends_16_17(app.id)) {
        end(16, 1);
        end(17, 1);
    }
    // Callers that add several conditions can pass false and recalculate once themselves.
    if (recalc)
        u.recalc();
}

void u_conds_t::start_effects(const cond_app_t& app, const cond_app_t& stored)
{
    unit_t& u = *owner;
    const u_cond_hooks_t& h = u_cond_hooks();
    switch (app.id) {
    case fid::pcond_trip_on_add:
        // The follow-up condition 55 needs a source, so an application without one starts nothing
        // more.
        if (app.src != nullptr) {
            cond_app_t a;
            a.set(55, app.src, 0, cif_own_roll, 0);
            a.dur = 0;
            a.apply(u);
        }
        break;
    case 32:
    case 60:
        if (u_cond_drop_wpns(u) > 0)
            u_conds::log_line(get_text(u"s_wpn_dropped").n);
        break;
    case 52:
        u_conds::lv_loss(u, app, stored);
        break;
    case 101:
        log_add(get_text(u"s_ent_eth_plane").n);
        if (h.btl_ethereal_enter)
            h.btl_ethereal_enter(u);
        break;
    case 102:
        if (h.btl_units) {
            for (unit_t* o : h.btl_units()) {
                if (o == nullptr || o == &u)
                    continue;
                // Looks for another unit linked by the same source and ends that link. The loop
                // stops at the first match, so one call frees at most one unit.
                const cond_app_t* held = o->conds.find(fid::cond_link);
                if (held != nullptr && held->src == app.src) {
                    o->conds.end(fid::cond_link, 1);
                    break;
                }
            }
        }
        break;
    // These two exclude each other and the newer one wins, since the new condition is already
    // stored when its opposite is ended.
    case fid::pcond_quickened: end(fid::pcond_slowed_1, 1); break;
    case fid::pcond_slowed_1: end(fid::pcond_quickened, 1); break;
    default: break;
    }
}

// Picks one of several ways to store: exclusive groups replace, an unheld id is inserted, a few
// ids have their own rule and the rest merge into the held entry. The returned entry can carry
// another id than the one passed in.
cond_app_t* u_conds_t::store(const cond_app_t& app)
{
    const int32_t id = app.id;
    cond_app_t* out = nullptr;
    const u_cond_hooks_t& h = u_cond_hooks();
    if (cond_in(conds_trans, id)) {
        // At most one condition of this group is held. The old form's powers go before the new
        // form's are added, so the removal cannot take the new ones. Reapplying the same id goes
        // through the same replacement.
        if (const int32_t held = first_of(conds_trans); held != 0) {
            if (owner != nullptr)
                u_cond_del_form(*owner);
            // Calls remove rather than end, so no end effects run; flag 4 leaves the unit's name
            // out of the log line and no recalculation is asked for.
            remove(held, 4);
        }
        out = &put(app);
        if (owner != nullptr)
            u_cond_add_form(*owner, app.pwr, app.id, app.value);
    } else if (cond_in(conds_mus, id)) {
        if (const int32_t held = first_of(conds_mus); held != 0)
            remove(held, 4);
        out = &put(app);
    } else if (!has(id)) {
        // A weaker form gives way silently, with no removal notice or end effects.
        drop_weaker(id);
        out = &put(app);
    } else if (id == 22) {
        // A second 22 on top of a held one turns into 23, which takes the new application's data
        // and replaces any 23 already there.
        erase_id(22);
        cond_app_t a = app;
        a.id = 23;
        out = &put(a);
    } else if (id == 57 || id == 58) {
        // Reapplying these ids leaves the held value, duration and source untouched.
        out = &conds[id];
    } else {
        cond_app_t& held = conds[id];
        // The latest source takes over even when the older value or duration survives the merge.
        held.src = app.src;
        held.str = app.str;
        if (held.dmg_tp != app.dmg_tp)
            held.dmg_tp = app.dmg_tp;
        held.pool = std::max(held.pool, app.pool);
        // Nonzero override flags replace the condition's own flags entirely when choosing how to
        // merge.
        const int32_t f = app.flags_over != 0 ? app.flags_over : cond_by_id(id).flags;
        // With 3 held and 2 applied, adding gives 5 and the other rule keeps the larger, 3. Acid
        // damage ignores the first two adding flags but still adds under cf_val_sum.
        if (((f & (cf_val_str | cf_val_add)) != 0 && id != fid::cond_acid_dmg) || (f & cf_val_sum) != 0)
            held.value = u_conds::add_sat(held.value, app.value);
        else if ((f & cf_val_add_if) != 0)
            held.value = (app.flags & cif_val_add) ? u_conds::add_sat(held.value, app.value)
                                                   : std::max(held.value, app.value);
        else if (app.value != 0)
            held.value = std::max(held.value, app.value);
        // A held 4 and a new 6 make 10 with cf_dur_add, otherwise 6.
        held.dur = (f & cf_dur_add) ? u_conds::add_sat(held.dur, app.dur) : std::max(held.dur, app.dur);
        // Only the cif_keep bits carry over, and bits already held are not cleared.
        held.flags |= app.flags & cif_keep;
        out = &held;
    }
    // Uses the stored id, so a 22 that became 23 is announced as 23.
    if (owner != nullptr && cond_has_notice(out->id)) {
        const cond_t& rec = cond_by_id(out->id);
        if (!u_cond_play_snd(str_fmt(u"cond_%s", rec.k)))
            u_cond_play_snd(Str((rec.flags & cf_good) ? u"cond_good" : u"cond_bad"));
        log_add(u" ");
        if (h.announce)
            h.announce(*owner, *out, u_conds::notice_colour);
        else
            u_conds::float_over(*owner, cond_ico_text(out->id, 0, 16), u_conds::notice_colour);
    }
    if (id == 64 && owner != nullptr && h.btl_cond64_hook)
        h.btl_cond64_hook(*owner);
    return out;
}

// Runs while the condition is still held and requires that it is, since at() throws on a missing
// id. Returns the end flags, possibly extended, and reports picked-up weapons through picked so
// that end can log them after the removal notice.
int32_t u_conds_t::end_effects(int32_t id, int32_t end_flags, bool& picked)
{
    unit_t& u = *owner;
    // A copy, because the applications made below can change the stored conditions.
    const cond_app_t held = conds.at(id);
    switch (id) {
    case 32:
    case 60:
        picked = u_cond_pick_up_wpns(u) > 0;
        break;
    case 101:
        u_conds::eth_return(u, held);
        break;
    case 102:
        // Only an expired duration leads on to 103; ending it early with turns left does not. Bit
        // 2 then suppresses the removal notice.
        if (held.dur <= 0 && held.src != nullptr) {
            cond_app_t a;
            a.set(103, held.src, 0, cif_own_roll, 0);
            a.dur = 0;
            a.apply(u);
            end_flags |= 2;
        }
        break;
    case fid::pcond_cf_fury:
        // Losing this condition brings on 22 unless the unit has the power that spares it.
        if (!u.pwrs.has(fid::pwr_tireless_fury)) {
            cond_app_t a;
            a.set(22, &u, 0, cif_own_roll, 0);
            a.apply(u);
        }
        break;
    case fid::pcond_stance_1311: {
        cond_app_t a;
        a.set(34, &u, 0, cif_own_roll, 2);
        a.apply(u);
        break;
    }
    default: break;
    }
    return end_flags;
}

bool u_conds_t::end(int32_t id, int32_t end_flags)
{
    if (!has(id))
        return false;
    // Without a unit there is nobody to apply effects to or notify, so only the entry goes.
    if (owner == nullptr) {
        erase_id(id);
        return true;
    }
    unit_t& u = *owner;
    bool picked = false;
    end_flags = end_effects(id, end_flags, picked);
    cond_hold_end(u, id, end_flags);
    // The form's powers are withdrawn before remove, whose optional recalculation would otherwise
    // still count them.
    if (cond_in(conds_trans, id))
        u_cond_del_form(u);
    remove(id, end_flags);
    u_conds::btl_hook(u, id, false);
    if (picked)
        u_conds::log_line(get_text(u"s_wpn_picked").n);
    return true;
}

// Erases and gives notice without running end effects. In the flags, 1 recalculates the unit, 2
// silences the notice and 4 leaves out the unit's name.
void u_conds_t::remove(int32_t id, int32_t end_flags)
{
    if (!erase_id(id) || owner == nullptr)
        return;
    unit_t& u = *owner;
    if ((end_flags & 2) == 0 && cond_has_notice(id)) {
        u_conds::float_over(u, mk_ico32_img(cond_icon_path(id).c_str()), u_conds::notice_colour);
        Str line = u" ";
        if ((end_flags & 4) == 0)
            line.append_fmt(u"%s: ", u.disp_name());
        line.append_fmt(u"%s %s", cond_ico_text(id, 0, 16), get_text(u"removed").n);
        log_add(mk_c(u_conds::notice_colour, line));
    }
    if (end_flags & 1)
        u.recalc();
}

// Returns how many of the ids were actually held. Bit 1 is stripped from the single calls so that
// the unit is recalculated once at the end, even when nothing was ended.
int32_t u_conds_t::end_list(const std::vector<int32_t>& ids, int32_t end_flags)
{
    int32_t n = 0;
    for (int32_t id : ids)
        if (end(id, end_flags & ~1))
            ++n;
    if ((end_flags & 1) && owner != nullptr)
        owner->recalc();
    return n;
}

// Moves an application to a new id with its value, duration and source intact. Start effects, end
// effects and battle hooks do not run, and an application already under the new id is overwritten.
bool u_conds_t::replace(int32_t old_id, int32_t new_id, int32_t flag)
{
    if (!has(old_id))
        return false;
    // Copied first, since erasing the old id destroys the entry.
    cond_app_t a = conds.at(old_id);
    a.id = new_id;
    erase_id(old_id);
    put(a);
    if (owner != nullptr) {
        u_conds::float_over(*owner,
                            str_fmt(u"%s%s -> %s", mk_ico32_img(cond_icon_path(new_id).c_str()),
                                    cond_ico_text(old_id, 0, 16), cond_ico_text(new_id, 0, 16)),
                            u_conds::notice_colour);
        if (flag & 1)
            owner->recalc();
    }
    return true;
}

void u_conds_t::clear()
{
    // Must precede the clearing below, because a held form can only be detected while its
    // condition is stored.
    if (owner != nullptr && first_of(conds_trans) != 0)
        u_cond_del_form(*owner);
    flags = 0;
    // Goes through erase_id so the global holder pointer is released too; clearing the container
    // alone would leave it set.
    erase_id(u_conds::cond_solo);
    conds.clear();
    pending.clear();
    holders.clear();
    if (owner != nullptr)
        owner->recalc();
}

// Stops after the first form erased, so the order of the list decides which one goes when several
// are held.
void u_conds_t::drop_weaker(int32_t id)
{
    for (int32_t w : cond_weaker_forms(id))
        if (erase_id(w))
            return;
}

const cond_app_t* u_conds_t::find(int32_t id) const
{
    auto it = conds.find(id);
    return it == conds.end() ? nullptr : &it->second;
}

cond_app_t* u_conds_t::find(int32_t id)
{
    auto it = conds.find(id);
    return it == conds.end() ? nullptr : &it->second;
}

const cond_app_t& u_conds_t::get(int32_t id) const
{
    const cond_app_t* a = find(id);
    return a != nullptr ? *a : u_conds::blank();
}

// A miss returns one static object shared by all units, so a reference kept from one miss is reset
// by the next.
cond_app_t& u_conds_t::get(int32_t id)
{
    // Writes through a blank never reach the next caller: it is zeroed on every hand-out.
    static cond_app_t scratch{};
    if (cond_app_t* a = find(id))
        return *a;
    scratch = cond_app_t();
    return scratch;
}

// Counts in the container's own order; an index outside it yields the blank application.
const cond_app_t& u_conds_t::at_index(int32_t i) const
{
    if (i < 0 || static_cast<size_t>(i) >= conds.size())
        return u_conds::blank();
    return std::next(conds.begin(), i)->second;
}

// A held condition that can be reapplied does not count by itself, but a stronger form does.
bool u_conds_t::has2(int32_t id) const
{
    if (has(id) && !cond_reapplies(id))
        return true;
    return has_stronger(id);
}

bool u_conds_t::has_stronger(int32_t id) const
{
    for (int32_t s : cond_stronger_forms(id))
        if (has(s))
            return true;
    return false;
}

// Compares sources by address, so a null unit matches a held application that has no source.
bool u_conds_t::has_from(int32_t id, const unit_t* u) const
{
    const cond_app_t* a = find(id);
    return a != nullptr && a->src == u;
}

// The order of the list sets the priority, and 0 stands for none held.
int32_t u_conds_t::first_of(const std::vector<int32_t>& ids) const
{
    for (int32_t id : ids)
        if (has(id))
            return id;
    return 0;
}

const cond_app_t* u_conds_t::find_first_of(const std::vector<int32_t>& ids) const
{
    const int32_t id = first_of(ids);
    return id != 0 ? find(id) : nullptr;
}

// Rebuilds the combined flags from nothing. The questions below read this result, so they are only
// as current as the last call.
void u_conds_t::upd_flags()
{
    flags = 0;
    const bool free_mov = has(fid::pcond_tr_free_move);
    for (const auto& [id, a] : conds) {
        // Free movement masks the flags of these conditions but leaves them held, so has still
        // reports them.
        if (free_mov && cond_in(conds_free_of_mov, id))
            continue;
        flags |= static_cast<uint32_t>(cond_by_id(id).flags);
    }
    if (has(fid::pcond_stance_1311)) {
        // Either power reduces the stance from cf_out to cf_speed_1; a missing owner gets the full
        // cf_out.
        const bool slow_only = owner != nullptr && (owner->pwrs.has(fid::pwr_slow_stance) ||
                                                    owner->pwrs.has(fid::pwr_slow_stance_2));
        flags |= slow_only ? cf_speed_1 : cf_out;
    }
}

bool u_conds_t::can_act() const
{
    return owner != nullptr && owner->hp >= 1 && (flags & cf_no_act) == 0;
}

bool u_conds_t::can_move() const
{
    return owner != nullptr && owner->hp >= 1 && (flags & (cf_no_move | cf_out)) == 0;
}

bool u_conds_t::can_take_part() const
{
    return owner != nullptr && owner->hp >= 1 && (flags & cf_out) == 0;
}

bool u_conds_t::can_react() const
{
    if (owner == nullptr || owner->hp <= 0 || (flags & (cf_no_act | cf_helpless)) != 0)
        return false;
    // Either of these two powers keeps reactions available to a unit without its dexterity
    // defence.
    if ((flags & cf_no_dex_def) != 0 && !owner->pwrs.has(fid::pwr_cf_ever_alert) &&
        !owner->pwrs.has(fid::pwr_dodge_63))
        return false;
    return !has(fid::cond_gripping);
}

// Only the one power lifts the flag here, unlike in can_react where a second also helps. Without
// an owner the flag alone decides.
bool u_conds_t::no_dex_def() const
{
    return (flags & cf_no_dex_def) != 0 && (owner == nullptr || !owner->pwrs.has(fid::pwr_cf_ever_alert));
}

bool u_conds_t::loses_dex_bns() const
{
    if (!no_dex_def() || owner == nullptr)
        return false;
    const auto& effs = owner->itm_effs;
    const bool uncanny =
        owner->pwrs.has(fid::pwr_keeps_dex) || std::find(effs.begin(), effs.end(), 93) != effs.end();
    // The power or item effect 93 preserves the bonus only while the unit has at least 1 hit point
    // and is not under cf_out.
    return !uncanny || owner->hp < 1 || (flags & cf_out) != 0;
}

// These three come and go without sound, floating text or a log line, since both store and remove
// ask here.
bool cond_has_notice(int32_t id) { return id != fid::cond_def && id != fid::cond_full_def && id != fid::cond_gripping; }

bool cond_ends_16_17(int32_t id)
{
    switch (id) {
    case 31:
    case 32:
    case 33:
    case 58:
    case fid::pcond_tr_frenzy:
    case fid::pcond_rnd_move:
    case fid::pcond_atk_nearest: return true;
    default: return id >= 60 && id <= 66;
    }
}

void u_show_cond(int32_t id, unit_t& u, uint32_t colour, int32_t flags)
{
    const Str small = cond_ico_text(id, flags, 16);
    u_conds::float_over(u, str_fmt(u"%s %s", mk_ico32_img(cond_icon_path(id).c_str()), small), colour);
    log_add(mk_c(colour, small));
}

namespace u_conds {

// Open guard fits: the action kinds that condition 1350 opens a target to: melee attacks, or a
// ranged-1 check against 8.
bool open_guard_fits(const act_t& act) { return act.atk == atk_kind::melee || (act.pre_vs == 8 && act.rng == 1); }

}  // namespace u_conds

// Lost dexterity defence opens the target to every attacker, while open guard works only for the
// unit that applied it.
bool u_open_to(const unit_t* src, const act_t& act, const unit_t& target)
{
    if (target.conds.no_dex_def())
        return true;
    return u_conds::open_guard_fits(act) && target.conds.has_from(fid::pcond_act_open_guard, src);
}

void u_open_guard_adjust(const unit_t* src, const act_t& act, const unit_t& target, int32_t& value)
{
    if (!u_conds::open_guard_fits(act) || !target.conds.has_from(fid::pcond_act_open_guard, src))
        return;
    const int32_t ac_dex = target.drv[drv_ac_dex];
    // Only a positive dexterity share is taken off: a value of 18 with a share of 3 becomes 15,
    // while a share of -1 leaves it at 18.
    if (ac_dex > 0)
        value -= ac_dex;
}
