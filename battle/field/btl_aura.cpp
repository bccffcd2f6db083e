/*
 * Works out which auras and songs reach which unit and applies what they do. btl_auras_refresh
 * rebuilds a table with one list per unit through aura_spread and aura_spread2, compares each list
 * with the unit's btl.effs, stores the changes and recalculates the unit. u_eff_tick then applies
 * the stored effects and counts down those with rounds, and the queries at the end read the same
 * list for the stat code through the slots set by btl_aura_bind. The table, the music duration and
 * the log switch are shared, and a recalculation may start another refresh, so the loops work on
 * copies.
 */
#include "battle/field/btl_aura.h"

#include <algorithm>
#include <climits>
#include <optional>
#include <vector>

#include "app/sound.h"
#include "base/debug_out.h"
#include "base/lua_sc.h"
#include "base/num.h"
#include "base/str_fmt.h"
#include "base/text_rec.h"
#include "battle/loop/btl_hooks.h"
#include "battle/loop/btl_loop.h"
#include "battle/field/btl_move.h"
#include "battle/field/btl_query.h"
#include "battle/resolve/btl_resolution.h"
#include "battle/orders/btl_simple.h"
#include "battle/loop/btl_state.h"
#include "battle/field/btl_targeting.h"
#include "battle/resolve/btl_valid.h"
#include "battle/field/btl_vis.h"
#include "gui/log.h"
#include "rules/cond.h"
#include "rules/fixed_ids.h"
#include "rules/rconst.h"
#include "rules/pwr.h"
#include "rules/vocab.h"
#include "units/combat/u_act_props.h"
#include "units/progress/u_cls.h"
#include "units/combat/u_conds.h"
#include "units/combat/u_dmg.h"
#include "units/powers/u_pwr_q.h"
#include "units/progress/u_skls.h"
#include "units/stats/u_stat_calc.h"
#include "units/stats/u_calc_atk.h"
#include "units/stats/u_stat_q.h"

namespace btl_aura {

// Condition 21 from song 1559 lasts while the song reaches the listener; the refresh ends it.
constexpr int32_t dur_bewilder = 10000;
// Effect 1559's condition and the class whose levels raise its difficulty.
constexpr int32_t cond_deaf = 21;
constexpr int32_t cls_song = 11;
// Condition flag: helpless (aura 1023 is silent then).
constexpr uint32_t cf_helpless = 0x200;
// Trait 2: mindless; only a source with power 1567 reaches it.
constexpr int32_t trait_mindless = 2;

// Aura table: one list per unit of the turn order, rebuilt by every refresh.
std::vector<std::vector<u_eff_t>>& auras()
{
    static std::vector<std::vector<u_eff_t>> t;
    return t;
}

// "_mus_dur_def", read once.
std::optional<int32_t>& mus_dur_slot()
{
    // An empty slot means not read yet, which keeps a configured 0 apart from a missing value.
    static std::optional<int32_t> v;
    return v;
}

template <size_t N>
bool in(const int32_t (&list)[N], int32_t id)
{
    return std::find(std::begin(list), std::end(list), id) != std::end(list);
}

// Find: the entry of the id in a list, or null.
u_eff_t* find(std::vector<u_eff_t>& l, int32_t id)
{
    for (u_eff_t& e : l)
        if (e.id == id)
            return &e;
    return nullptr;
}
const u_eff_t* find(const std::vector<u_eff_t>& l, int32_t id)
{
    for (const u_eff_t& e : l)
        if (e.id == id)
            return &e;
    return nullptr;
}

// Level of a source (none: below every unit).
int32_t lv_of(const unit_t* u) { return u ? u->lv : INT32_MIN; }

// The shared blank unit named by effects without a source.
const unit_t& blank_unit()
{
    static const unit_t u;
    return u;
}

// "<c=y>name</c> takes effect: " of a power.
void take_effect_line(int32_t id)
{
    log_buf() += str_fmt(u"<c=y>%s</c> %s", pwr_by_id(id).n, get_text(u"take_effect").n);
    log_buf() += u": ";
}

// The unit's cell is seen by the player (the log and sounds are given then).
bool seen(const unit_t& u) { return btl_seen_by_player(u.pos); }

// Drops exact repeats, keeping the first of each.
std::vector<u_eff_t> dedup(const std::vector<u_eff_t>& l)
{
    std::vector<u_eff_t> out;
    out.reserve(l.size());
    for (const u_eff_t& e : l)
        if (std::find(out.begin(), out.end(), e) == out.end())
            out.push_back(e);
    return out;
}

// Rounds a music effect keeps once its song no longer reaches the unit.
int32_t mus_rounds(const unit_t* src)
{
    // Multiplied in 64 bits and clamped at the end: a default of 5 with a factor of 2 gives 10
    // rounds.
    int64_t r = mus_dur_def();
    if (src && src->pwrs.has(fid::pwr_song_dur_x))
        r *= calc_pv(fid::pwr_song_dur_x).v;
    return clamp32(r);
}

// Step 3.2: condition 21 follows song 1559 in and out of the unit's list.
bool eff_bewilder(unit_t& u, const std::vector<u_eff_t>& l, const std::vector<u_eff_t>& e)
{
    // Only a change matters: the song in the new list but not the old one applies the condition,
    // the reverse ends it. While it is in both, nothing happens, so the listener is not tested
    // again on every refresh.
    const u_eff_t* now = find(l, fid::pwr_song_bewilder);
    const u_eff_t* before = find(e, fid::pwr_song_bewilder);
    if (now && !before && now->src) {
        unit_t& s = *now->src;
        const act_t* song = pwr_by_id(fid::pwr_song_bewilder).as_act();
        // The source's spell attack value plus its levels in class 11: 12 and 7 give a difficulty
        // of 19.
        const int32_t dc = clamp32(int64_t{u_atk_val(s, atk_kind::spell, song)} + class_level(s, cls_song));
        const bool ovr = u.has_trait(trait_mindless) && s.pwrs.has(fid::pwr_song_trait_2);
        // The save overrides are globals read by others too, so the old values are put back right
        // after cond_apply; left set, they would leak into later saves.
        const int32_t old_def = cond_save_def_over, old_bns = cond_save_bns;
        if (ovr) {
            cond_save_def_over = 4;
            cond_save_bns = calc_pv(fid::pwr_song_trait_2).v;
        }
        log_nl();
        log_buf() += btl_u_name(u);
        log_buf() += u": ";
        cond_apply(cond_deaf, dc, &s, u, fid::pwr_song_bewilder, nullptr, dur_bewilder);
        cond_save_def_over = old_def;
        cond_save_bns = old_bns;
        return true;
    }
    if (before && !now) {
        const cond_app_t* a = u.conds.find(cond_deaf);
        // Condition 21 can come from elsewhere; only the one this song placed is ended.
        if (a && a->pwr == fid::pwr_song_bewilder) {
            log_nl();
            u.conds.end(cond_deaf, 1);
            return true;
        }
    }
    return false;
}

}  // namespace btl_aura

// ---- Values ----

int32_t mus_dur_def()
{
    auto& slot = btl_aura::mus_dur_slot();
    if (!slot) {
        int v = lua_global_int("_mus_dur_def", 5);
        // Clamped to 0, with which a song's effect ends as soon as it no longer reaches the unit.
        if (v < 0) {
            debug_print(str_fmt(u"_mus_dur_def: %d is below 0, songs end with their reach", v));
            v = 0;
        }
        slot = v;
    }
    return *slot;
}

void aura_vals_reset()
{
    // Forces the value to be read again on next use. The effects stored on the units are not
    // touched.
    btl_aura::mus_dur_slot().reset();
    btl_aura::auras().clear();
}

int32_t aura_radius(const unit_t& u, int32_t id)
{
    switch (id) {
    case fid::pwr_aura_warding:
    case fid::pwr_aura_dread:
    case fid::pwr_aura_calm:
        return 1;
    case fid::pwr_cf_aura_valour:
        // A unit holding the separate radius power takes the radius from that power's value;
        // otherwise the aura's own v0 applies.
        return u.pwrs.has(fid::pwr_aura_1023_rad) ? calc_pv(fid::pwr_aura_1023_rad).v : calc_pv(id).v0;
    case fid::pwr_aura_1251:
        return u.pwrs.has(fid::pwr_aura_1251_rad) ? calc_pv(fid::pwr_aura_1251_rad).v : calc_pv(id).v0;
    default:
        return 3;
    }
}

bool aura_is_good(int32_t id)
{
    namespace ba = btl_aura;
    // Decides who is reached: in aura_spread these go to the source's own side and the rest to the
    // other sides. aura_ind_text takes its colour from the same answer.
    return id == fid::pwr_aura_rally || id == fid::pwr_aura_fierce || id == fid::pwr_aura_resolve ||
           id == fid::pwr_cf_aura_valour || ba::in(ba::cond_aura_ids, id);
}

// ---- Spreading ----

void aura_spread(unit_t& src, int32_t id)
{
    namespace ba = btl_aura;
    const int32_t r = aura_radius(src, id);
    const bool good = aura_is_good(id);
    const auto& all = btl_st().units;
    auto& tbl = ba::auras();
    // Bounded by both sizes, because the unit list may have grown since the table was laid out.
    for (size_t i = 0; i < all.size() && i < tbl.size(); ++i) {
        const unit_t* t = all[i];
        // Same side and good must agree: a good aura skips other sides, a harmful one skips its
        // own.
        if (t == nullptr || (t->btl.side == src.btl.side) != good)
            continue;
        if (cheb_dist(t->pos, src.pos) > r || (id == fid::pwr_cf_aura_valour && t == &src))
            continue;
        // One entry per aura and unit, held by the highest-level source. A level 7 source replaces
        // a level 5 one, and on a tie the first found stays.
        if (u_eff_t* e = ba::find(tbl[i], id)) {
            if (src.lv > ba::lv_of(e->src))
                e->src = &src;
        } else {
            tbl[i].push_back({id, 0, 0, &src});
        }
    }
}

void aura_spread2(unit_t& src, int32_t id, int32_t value)
{
    namespace ba = btl_aura;
    const act_t* act = pwr_by_id(id).as_act();
    if (act == nullptr)
        return;
    // Kept in 64 bits because it is squared below.
    const int64_t r = act->u_rng(&src, false);
    const bool hostile = (act->flags & pwf_hostile_only) != 0;
    const bool linked = id == fid::pwr_song_captivate || id == fid::pwr_song_endurance;
    const bool skip_own = act_skips_own_cell(*act);
    const bool any_mind = src.pwrs.has(fid::pwr_song_trait_2);
    const auto& all = btl_st().units;
    auto& tbl = ba::auras();
    for (size_t i = 0; i < all.size() && i < tbl.size(); ++i) {
        const unit_t* t = all[i];
        if (t == nullptr)
            continue;
        const bool same = t->btl.side == src.btl.side;
        // A hostile-only effect passes over its own side, and from a neutral source it reaches
        // nobody; every other effect stays on the source's side.
        if (hostile ? (same || src.btl.side == btl_side_neutral) : !same)
            continue;
        if (t->has_trait(ba::trait_mindless) && !any_mind)
            continue;
        // Reach is a true circle here, unlike the square of aura_spread: with range 3, an offset
        // of (2,2) gives 8 against 9 and is inside, while (3,1) gives 10 and is outside. A
        // negative range has to be refused first, since its square would be positive.
        const int64_t dx = t->pos.x - src.pos.x, dy = t->pos.y - src.pos.y;
        if (r < 0 || dx * dx + dy * dy > r * r)
            continue;
        if (skip_own && t == &src)
            continue;
        // These two songs reach only units on the source's bound list, however near others stand.
        if (linked && std::find(src.btl.bound.begin(), src.btl.bound.end(), t) == src.btl.bound.end())
            continue;
        if (u_eff_t* e = ba::find(tbl[i], id)) {
            // The value moves together with the source, so an entry never pairs one unit with
            // another's value.
            if (src.lv > ba::lv_of(e->src)) {
                e->src = &src;
                e->value = value;
            }
        } else {
            tbl[i].push_back({id, value, 0, &src});
        }
    }
}

bool u_aura_of(const unit_t& u, u_aura_t& out)
{
    namespace ba = btl_aura;
    // The first match wins, in list order and with powers ahead of conditions, so a unit with
    // several auras reports just one. Out is left untouched when there is none.
    for (int32_t id : rc::aura_pwrs) {
        if (!u.pwrs.has(id) || (id == fid::pwr_cf_aura_valour && (u.conds.flags & ba::cf_helpless)))
            continue;
        out = {id, aura_radius(u, id)};
        return true;
    }
    for (int32_t id : ba::cond_aura_ids) {
        if (!u.conds.has(pwr_cond_id(id)))
            continue;
        const act_t* act = pwr_by_id(id).as_act();
        out = {id, act ? act->u_rng(&u, false) : 0};
        return true;
    }
    return false;
}

void btl_auras_refresh()
{
    namespace ba = btl_aura;
    // A recalculation may refresh again (through a fall); the copy keeps this pass on its units.
    const std::vector<unit_t*> all = btl_st().units;
    auto& tbl = ba::auras();
    // Starts every list empty, so an aura whose source has fallen silent simply fails to appear
    // again.
    tbl.assign(all.size(), {});
    for (unit_t* s : all) {
        if (s == nullptr)
            continue;
        for (int32_t id : rc::aura_pwrs)
            if (s->pwrs.has(id) && !(id == fid::pwr_cf_aura_valour && (s->conds.flags & ba::cf_helpless)))
                aura_spread(*s, id);
        for (int32_t id : ba::cond_aura_ids)
            if (const cond_app_t* a = s->conds.find(pwr_cond_id(id)))
                aura_spread2(*s, id, a->value);
    }
    // The table is read before any recalculation can rebuild it.
    const std::vector<std::vector<u_eff_t>> lists = tbl;
    bool logged = false;
    for (size_t i = 0; i < all.size() && i < lists.size(); ++i) {
        if (all[i] == nullptr)
            continue;
        unit_t& u = *all[i];
        const std::vector<u_eff_t> l = ba::dedup(lists[i]);
        const std::vector<u_eff_t> e = u.btl.effs;
        // Unchanged units are skipped, which saves the recalculation. One with a lingering effect
        // goes on, because that entry is missing from the fresh list.
        if (l == e)
            continue;
        log_enable(ba::seen(u));
        // Needs the old list, so it runs before btl.effs is replaced.
        logged |= ba::eff_bewilder(u, l, e);
        std::vector<u_eff_t> next = l;
        // An old entry found in the fresh list is superseded by it. Otherwise one with rounds left
        // is carried over, a music effect without rounds is given some now, and any other is
        // dropped. With the default of 5, a song left behind lasts five ticks of u_eff_tick.
        for (u_eff_t x : e) {
            if (ba::find(l, x.id))
                continue;
            if (x.rounds >= 1) {
                next.push_back(x);
            } else if (ba::in(ba::mus_ids, x.id)) {
                // A song without a positive duration ends with its reach.
                x.rounds = ba::mus_rounds(x.src);
                if (x.rounds >= 1)
                    next.push_back(x);
            }
        }
        // Stored before recalc, which has to see the new effects when it asks for them through the
        // bound slots.
        u.btl.effs = std::move(next);
        u.recalc();
    }
    // The switch was last set for whichever unit came last, so it is restored before the flush.
    log_enable(true);
    if (logged)
        log_flush();
}

void eff_refresh_if_aura(const unit_t&, int32_t cond)
{
    // Condition ids lie 1000 above the ids of their powers in the list, so condition 1000 + n is
    // looked up as n. Other conditions cost no refresh.
    if (btl_aura::in(btl_aura::cond_aura_ids, cond - 1000))
        btl_auras_refresh();
}

// ---- Turns ----

void eff_dmg_value(unit_t* src, unit_t& t, int32_t value, int32_t flags)
{
    // Wraps a ready amount as a damage result, so no dice are rolled; a negative amount heals.
    dmg_res_t r;
    r.amount = value;
    u_apply_dmg_src(src, t, r, flags);
}

void eff_dmg_deal1(unit_t* src, unit_t& t, const dmg_term_t& term, int32_t flags)
{
    dmg_deal1(src, t, term, flags);
}

void u_eff_tick(unit_t& u)
{
    namespace ba = btl_aura;
    // Damage may fell the unit and refresh the lists: the effects act from a copy.
    const std::vector<u_eff_t> now = u.btl.effs;
    for (const u_eff_t& e : now) {
        unit_t* s = e.src;
        switch (e.id) {
        case fid::pwr_aura_warding:
        case fid::pwr_aura_dread: {
            ba::take_effect_line(e.id);
            dmg_term_t d;
            // The damage is all bonus and no dice, so the amount is the aura's value times the
            // source's multiplier.
            d.bonus = clamp32(int64_t{calc_pv(e.id).v} * u_fix_dmg_mult(s));
            d.types = e.id == fid::pwr_aura_warding ? 16u : 1024u;
            eff_dmg_deal1(s, u, d, 0);
            break;
        }
        case fid::pwr_aura_resolve:
            // Temporary points count towards the limit: with a maximum of 30, a unit at 25 plus 5
            // temporary is not healed. The sum is taken in 64 bits to avoid overflow.
            if (int64_t{u.hp} + u.tmp_hp < u.drv[drv_max_hp]) {
                ba::take_effect_line(e.id);
                eff_dmg_value(s, u, clamp32(-int64_t{calc_pv(e.id).v} * u_fix_dmg_mult(s)), 0);
            }
            break;
        case fid::pwr_aura_calm:
            ba::take_effect_line(e.id);
            // Without a source the difficulty falls back to 0.
            cond_apply(fid::cond_fear_f, s ? u_atk_val(*s, atk_kind::spell, nullptr) : 0, s, u, 0, nullptr, 0);
            break;
        default:
            break;
        }
    }
    bool ran_out = false;
    // Counts down on the live list, not on the copy, because the effects above may have changed
    // it. An entry with 0 rounds depends on reach alone and is left as it is; one on its last
    // round is marked -1 and erased below.
    for (u_eff_t& e : u.btl.effs) {
        if (e.rounds == 1) {
            e.rounds = -1;
            ran_out = true;
        } else if (e.rounds > 1) {
            --e.rounds;
        }
    }
    // Only a removed effect changes the unit's numbers, so a plain countdown needs no
    // recalculation.
    if (!ran_out)
        return;
    std::erase_if(u.btl.effs, [](const u_eff_t& e) { return e.rounds == -1; });
    u.recalc();
}

void turn_eff_fall(unit_t& u)
{
    if (!u.pwrs.has(fid::pwr_fall_effect))
        return;
    btl_aura::take_effect_line(fid::pwr_fall_effect);
    log_indent();
    // Ten plus half the level, rounded down: level 7 gives 13.
    const int32_t dc = clamp32(int64_t{u.lv} / 2 + 10);
    for (unit_t* t : btl_find_units(u, btl_rel::adj_not_sealed, 0, INT32_MAX)) {
        log_nl();
        log_buf() += btl_u_name(*t);
        log_buf() += u": ";
        cond_apply(fid::cond_poison, dc, &u, *t, 0, nullptr, 0);
    }
    log_outdent();
}

void turn_eff_swarm(unit_t& u)
{
    if (!u.pwrs.has(fid::pwr_swarm))
        return;
    std::vector<unit_t*> grp;
    // The size of the group sets the number of dice, so four units found mean 4d6 before scaling
    // by level.
    u_group(grp, u, btl_rel::has_pwr, fid::pwr_swarm, INT32_MAX);
    const int32_t n = int32_t(grp.size());
    if (n <= 0)
        return;
    dmg_term_t d;
    d.count = n;
    d.sides = 6;
    d.types = 64;
    // Scaling works on a separate dice record; only the count and the bonus are copied back, and
    // the sides stay at 6.
    dice_plus_t dp{d.count, d.sides, d.bonus};
    dice_plus_scale(dp, dice_cl_t{d.count, d.sides, d.bonus, d.cnt_div, d.bns_div, d.cnt_cap, d.bns_cap}, u.lv);
    d.count = dp.count;
    d.bonus = dp.bonus;
    btl_aura::take_effect_line(fid::pwr_swarm);
    log_indent();
    for (unit_t* t : btl_units_within(u, 4, btl_rel::not_self)) {
        log_nl();
        log_buf() += btl_u_name(*t);
        log_buf() += u": ";
        // A miss still deals half.
        u_simple_atk(u, *t, d, 5, 3, rf_partial);
    }
    log_outdent();
}

// ---- Texts ----

Str aura_ind_text(const u_eff_t& e)
{
    const Pwr& p = pwr_by_id(e.id);
    Str out = str_fmt(u"<t=#aura_%d_ind>", e.id);
    out += str_fmt(u"<ico='%s'><c=%c>%s</c>", pwr_icon_by_id(e.id), aura_is_good(e.id) ? u'g' : u'r', p.n);
    // The value is shown as a duration. aura_spread stores 0, so plain auras get no brackets.
    if (e.value > 0)
        out += str_fmt(u" (%s)", dur_text(e.value));
    out += u"</t>";
    return out;
}

Str cond_end_msg(int32_t cond, bool plural, bool ended)
{
    return ended ? cond_end_text(cond, plural) : cond_dismiss_text(cond, plural);
}

void simple_grap_end(unit_t& u, int32_t cond)
{
    if (!u.conds.has(cond))
        return;
    // Decided once, before the condition ends, so that the text and its flush always go together.
    const bool shown = btl_aura::seen(u);
    if (shown) {
        log_buf() += str_fmt(u"%s%s%s", btl_u_name(u), pm_wsp, cond_end_msg(cond, true, true));
        log_buf() += u": ";
        if (cond == fid::cond_gripping) {
            ui_play_snd("simple_grap_end", 0);
            // The source has to be read before the condition is ended, since its entry is gone
            // afterwards. The check at the top guarantees that find succeeds here.
            if (const unit_t* by = u.conds.find(cond)->src)
                log_buf() += btl_u_name(*by);
            log_buf() += u". ";
        }
    }
    u.conds.end(cond, 1);
    if (shown)
        log_flush();
}

void simple_cond_end(unit_t& u, int32_t cond)
{
    if (!u.conds.has(cond))
        return;
    const bool shown = btl_aura::seen(u);
    if (shown)
        log_buf() += str_fmt(u"%s%s%s%s", btl_u_name(u), pm_wsp, cond_end_msg(cond, true, false), Str(u": "));
    u.conds.end(cond, 1);
    if (shown)
        log_flush();
    // The feedback slot takes precedence; the plain action sound is only the fallback when it is
    // empty. Neither depends on whether the player sees the unit.
    if (const auto& f = btl_hooks().act_feedback)
        f(u, fid::pwr_ord_end_spell);
    else if (const act_t* a = pwr_by_id(fid::pwr_ord_end_spell).as_act())
        act_snd(u, *a);
}

// ---- Queries and statistics ----

bool u_has_eff(const unit_t& u, int32_t id) { return btl_aura::find(u.btl.effs, id) != nullptr; }

const unit_t* u_eff_source(const unit_t& u, int32_t id)
{
    const u_eff_t* e = btl_aura::find(u.btl.effs, id);
    return e ? e->src : nullptr;
}

const unit_t& u_eff_source_or_default(const unit_t& u, int32_t id)
{
    const unit_t* s = u_eff_source(u, id);
    // Callers always get a valid reference: an absent effect and one without a source both give
    // the shared blank unit.
    return s ? *s : btl_aura::blank_unit();
}

u_eff_t u_eff_entry(const unit_t& u, int32_t id)
{
    const u_eff_t* e = btl_aura::find(u.btl.effs, id);
    return e ? *e : u_eff_t{};
}

void u_eff_stat_mods(const unit_t& u, int32_t& atk, int32_t& dmg, Str& atk_txt, Str& dmg_txt)
{
    for (const u_eff_t& e : u.btl.effs) {
        const Str& name = calc_pwr_name(e.id);
        // The multiplier scales damage but never the attack bonus: a courage bonus of 2 with a
        // multiplier of 10 adds 2 to attack and 20 to damage. Each amount is also written as a
        // line of the matching text, so the breakdown adds up to the total.
        const int32_t mult = u_fix_dmg_mult(e.src);
        switch (e.id) {
        case fid::pwr_aura_rally:
            atk = clamp32(int64_t{atk} + 2);
            drv_line(atk_txt, 2, name);
            break;
        case fid::pwr_aura_fierce: {
            const int32_t d = clamp32(2 * int64_t{mult});
            dmg = clamp32(int64_t{dmg} + d);
            drv_line(dmg_txt, d, name);
            break;
        }
        case fid::pwr_song_courage: {
            const int32_t b = courage_eff_bonus(u);
            const int32_t d = clamp32(int64_t{b} * mult);
            atk = clamp32(int64_t{atk} + b);
            dmg = clamp32(int64_t{dmg} + d);
            drv_line(atk_txt, b, name);
            drv_line(dmg_txt, d, name);
            break;
        }
        case fid::pwr_song_endurance: {
            // The bonus is the count from u_eff_src_lasting_songs plus the song's own v0, so it
            // changes with what the source keeps going.
            const int32_t b = clamp32(int64_t{u_eff_src_lasting_songs(u, e.id)} + calc_pv(e.id).v0);
            atk = clamp32(int64_t{atk} + b);
            drv_line(atk_txt, b, name);
            break;
        }
        default:
            break;
        }
    }
}

// ---- Binding ----

void btl_aura_bind()
{
    u_calc_hooks().has_eff = [](const unit_t& u, int32_t id) { return u_has_eff(u, id); };
    u_calc_hooks().eff_entry = [](const unit_t& u, int32_t id) { return u_eff_entry(u, id).value; };
    u_calc2_hooks().eff_atk_bns = [](const unit_t& u, int32_t& a, int32_t& d, Str& at, Str& dt) {
        u_eff_stat_mods(u, a, d, at, dt);
    };
    u_pwr_q_hooks().eff_src = [](const unit_t& u, int32_t id) { return u_eff_source(u, id); };
    // Presence and source are answered separately, because an effect can be there with a null
    // source.
    u_skl_hooks().eff_song_warding = [](const unit_t& u, const unit_t*& src) {
        src = u_eff_source(u, fid::pwr_song_warding);
        return u_has_eff(u, fid::pwr_song_warding);
    };
}
