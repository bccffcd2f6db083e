/*
 * Carries out, and previews, the powers that are handled by id or function code. When an action
 * lands, act_special_outcome sends the outcome to a helper chosen by its kind, and that helper
 * changes units, conditions or areas and writes to the shared battle log. The spec_*_value
 * functions and spec_verb answer for the preview without changing the battle. Both sides test the
 * same ids and function codes, so a power added to one usually needs its counterpart in the other.
 * Maneuvers, summons and raising the dead leave through replaceable hooks.
 */
#include "battle/orders/btl_special_powers.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "base/rnd.h"
#include "base/text_rec.h"
#include "battle/field/btl_area.h"
#include "battle/field/btl_field_objects.h"
#include "battle/loop/btl_hooks.h"
#include "battle/loop/btl_hp.h"
#include "battle/field/btl_move.h"
#include "battle/field/btl_query.h"
#include "battle/resolve/btl_roll.h"
#include "battle/field/btl_targeting.h"
#include "battle/resolve/btl_valid.h"
#include "battle/field/btl_walk.h"
#include "battle/orders/btl_maneuvers.h"
#include "battle/orders/btl_summons.h"
#include "battle/loop/btl_state.h"
#include "gui/log.h"
#include "rules/aln.h"
#include "rules/cond.h"
#include "rules/fixed_ids.h"
#include "rules/pwr.h"
#include "rules/vocab.h"
#include "units/progress/u_cls.h"
#include "units/combat/u_conds.h"
#include "units/record/u_unit.h"

spec_hooks_t& spec_hooks()
{
    // Built on first use and shared by all callers, so a hook set here stays in force until it is
    // set again.
    static spec_hooks_t h;
    return h;
}

bool spec_mnv_outcome(do_act_t& c, int32_t flag, unit_t& a, const act_outcome_t& o)
{
    // The default path dereferences o.unit, so the caller must have ruled out null; unit_outcome
    // does so before it calls.
    const auto& f = spec_hooks().mnv_outcome;
    return f ? f(c, flag, a, o) : mnv_spec_outcome(c.order.id, flag, a, *o.unit);
}

void spec_summon_at(unit_t& a, int32_t pwr, pt_t cell)
{
    // summon_at takes an order, so one is built holding just the power and the cell; its other two
    // fields are 0.
    if (const auto& f = spec_hooks().summon_at)
        f(a, pwr, cell);
    else
        summon_at(a, btl_order_t{pwr, 0, cell.x, cell.y, 0});
}

void spec_animate_dead(unit_t& a, unit_t& fallen, int32_t pwr)
{
    // The default animate_dead reads the cell from the fallen unit itself. It takes that unit off
    // the fallen list, unless the area there forbids raising.
    if (const auto& f = spec_hooks().animate_dead)
        f(a, fallen, pwr);
    else
        animate_dead(a, btl_order_t{pwr, 0, fallen.pos.x, fallen.pos.y, 0}, fallen);
}

namespace btl_spec {

// Text: the shown text of a key.
Str tx(const char16_t* key)
{
    return get_text(key).n;
}

// Float: a text floated over the unit by the battle scene.
void float_over(unit_t& u, const Str& text, uint32_t colour, int32_t flags)
{
    // An empty hook floats nothing; the callers write their log lines separately, so the log does
    // not depend on it.
    if (const auto& f = btl_hooks().float_txt)
        f(u, text, colour, flags);
}

// Listed: the id is in the list.
bool listed(const std::vector<int32_t>& ids, int32_t id)
{
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// Source alive: the condition's giver is a live unit (a freed summoner names nobody).
const unit_t* live_src(const cond_app_t& c)
{
    return unit_live(c.src);
}

// Dispel level: the caster level of a dispellable condition's source, -1 when it is none.
int32_t dispel_lv(const cond_app_t& c)
{
    // A condition counts only if the power behind it is an action of kind 0 that also passes the
    // school, keyword or id test below.
    const Pwr& p = pwr_by_id(c.pwr);
    const act_t* a = p.as_act();
    if (a == nullptr || a->act_kind() != 0)
        return -1;
    if (!(a->school == 4 || (a->kws & 0x2000u) || (a->kws & 0x100000u) || c.pwr == fid::pwr_cl_src_562))
        return -1;
    // With no live giver there is no level to check against, so the condition drops out of the
    // candidates altogether.
    const unit_t* s = live_src(c);
    return s != nullptr ? s->caster_lv() : -1;
}

// Dispel candidates: (condition id, level) in the stored order.
std::vector<std::pair<int32_t, int32_t>> dispel_cands(const unit_t& u)
{
    // Returns a copy of ids and levels, not references, so the caller may end conditions while
    // walking it. Level 0 is kept; only the -1 of dispel_lv is left out.
    std::vector<std::pair<int32_t, int32_t>> out;
    for (const auto& [id, c] : u.conds.conds)
        if (const int32_t lv = dispel_lv(c); lv >= 0)
            out.emplace_back(id, lv);
    return out;
}

// Function code of a power.
int32_t func_of(int32_t pwr)
{
    return pwr_by_id(pwr).func;
}

// Teleport target power: the actor moves itself to the chosen cell.
bool tele_to_pwr(int32_t pwr)
{
    return pwr == fid::pwr_teleport_rnd || pwr == fid::pwr_teleport_392 || pwr == fid::pwr_teleport_2467;
}

// Succeeded: the plain success line of a move.
void log_succeeded()
{
    log_buf() += tx(u"succeeded");
    log_buf() += u". ";
}

}  // namespace btl_spec

namespace bsp = btl_spec;

bool is_special_power(int32_t id)
{
    // Answers by id alone and does not ask act_special_outcome, so the list has to be kept in step
    // by hand.
    static constexpr int32_t ids[] = {150, 151, 162, 165, 392, 482, 483, 484, 610, 1087, 2467};
    return std::find(std::begin(ids), std::end(ids), id) != std::end(ids);
}

namespace btl_spec {

// Cell outcome: a field object made or a lasting area ended.
bool cell_outcome(int32_t p, int32_t func, unit_t& a, const act_outcome_t& o)
{
    // These two codes make their object whatever stands in the cell; o.unit is passed on as it is
    // and is not checked here.
    if (func == 80 || func == 81) {
        bfo_create(&a, p, o.pt, o.unit);
        return true;
    }
    if (p == fid::pwr_ord_end_area) {
        bfo_toggle(&a, o.pt, o.unit);
        return true;
    }
    return false;
}

// Unit outcome: a maneuver, a detection, a banishment, a teleport, a restoration or a dispel.
bool unit_outcome(do_act_t& c, int32_t flag, unit_t& a, const act_outcome_t& o)
{
    const int32_t p = c.order.id;
    // This guard comes first because the maneuver reader and each case below dereference the unit.
    if (o.unit == nullptr)
        return false;
    // A maneuver that reports the outcome as handled ends the matter here; the ids below are then
    // not looked at.
    if (spec_mnv_outcome(c, flag, a, o))
        return true;
    unit_t& u = *o.unit;
    if (listed(pwrs_detect, p))
        return detect_aura(p, u);
    // True means the power was recognised, not that it changed something: a dispel that finds no
    // candidate still returns true.
    switch (p) {
    case fid::pwr_area_clear:
        banish(u);
        return true;
    case fid::pwr_teleport_rnd:
        teleport_random(u);
        return true;
    case fid::pwr_restore_lesser:
        restore_lesser(u);
        return true;
    case fid::pwr_restore:
        restore(u);
        return true;
    case fid::pwr_restore_greater:
        // end_list recalculates once after ending them all.
        u.conds.end_list(conds_restoration_g_d, 2);
        return true;
    case fid::pwr_dispel:
        dispel(a, u, false);
        return true;
    case fid::pwr_dispel_song:
        dispel(a, u, true);
        return true;
    default:
        return false;
    }
}

// Fallen outcome: a fallen unit called back or raised as undead.
bool fallen_outcome(int32_t p, unit_t& a, const act_outcome_t& o)
{
    if (o.unit == nullptr)
        return false;
    if (p == fid::pwr_spl_call_back) {
        resurrect(a, *o.unit);
        return true;
    }
    if (p == fid::pwr_act_animate_dead) {
        spec_animate_dead(a, *o.unit, p);
        return true;
    }
    return false;
}

// Area outcome: a lasting area cleared from the cell or set alight.
bool area_outcome(const do_act_t& c, int32_t p, unit_t& a, const act_outcome_t& o)
{
    if (o.obj == nullptr)
        return false;
    // Clearing is tried before burning, so a power that qualifies for both removes the area from
    // this cell and does not ignite it.
    if (p == fid::pwr_area_clear || can_clear_web(p, o.obj->pwr)) {
        area_clear_cell(o.obj, o.pt, true);
        return true;
    }
    if (can_ignite(p, c, *o.obj)) {
        ignite(a, o.pt);
        return true;
    }
    return false;
}

// Empty-cell outcome: a summons or a teleport to the cell.
bool empty_outcome(int32_t p, int32_t func, unit_t& a, const act_outcome_t& o)
{
    if (func == 82) {
        spec_summon_at(a, p, o.pt);
        return true;
    }
    // Returns true even when teleport_to turns the cell down and the actor stays where it was.
    if (tele_to_pwr(p)) {
        teleport_to(a, o.pt);
        return true;
    }
    return false;
}

}  // namespace btl_spec

bool act_special_outcome(do_act_t& c, int32_t flag, unit_t& a, const act_outcome_t& o)
{
    const int32_t p = c.order.id;
    // c.act must be set. The kind also decides which fields of the outcome are read: the cell for
    // cell and empty outcomes, the unit for unit and fallen ones, the object for areas.
    const int32_t func = c.act->func;
    switch (o.kind) {
    case ok_cell: return bsp::cell_outcome(p, func, a, o);
    case ok_unit: return bsp::unit_outcome(c, flag, a, o);
    case ok_fallen: return bsp::fallen_outcome(p, a, o);
    case ok_area: return bsp::area_outcome(c, p, a, o);
    case ok_empty: return bsp::empty_outcome(p, func, a, o);
    default: return false;
    }
}

bool can_ignite(int32_t pwr, const act_ctx_t& c, const eff_area_t& area)
{
    const act_t* a = pwr_by_id(pwr).as_act();
    // Two sources are combined: the spell test reads the catalogue's power, while the damage types
    // come from the context's action. Bit 4 (mask 16) must be among them.
    return a != nullptr && area_flammable(area.pwr) && act_is_spell(*a) && (act_dmg_types(*c.act, nullptr) & (1u << 4));
}

bool can_clear_web(int32_t pwr, int32_t area)
{
    const act_t* a = pwr_by_id(pwr).as_act();
    return a != nullptr && area_webby(area) && a->atk == atk_kind::melee;
}

bool detect_aura(int32_t pwr, unit_t& u)
{
    if (!bsp::listed(pwrs_detect, pwr))
        return false;
    // One aura is held at a time, so a later detection replaces the earlier one.
    u.btl.det_aura = pwr;
    const act_t* a = pwr_by_id(pwr).as_act();
    const int32_t aln = a != nullptr ? a->tgt_aln : 0;
    // Alignment 0, or a power that is no action, gives an empty name; the line is logged all the
    // same.
    const Str name = aln != 0 ? u_aln_by_id(aln).n : Str();
    log_buf() += str_fmt(bsp::tx(u"s_detected_aura").c_str(), name);
    return true;
}

void banish(unit_t& u)
{
    // The summon record wins: a summoned creature drops to 0 hit points and its conditions are not
    // considered.
    if (u.btl.sum.summoner != nullptr) {
        u_change_hp(u, 0, nullptr);
        const Str t = bsp::tx(u"banished");
        log_buf() += t;
        log_buf() += u". ";
        bsp::float_over(u, t, 0xFFEE3366u, 22);
        return;
    }
    // Chosen from the conds_dispel list, not by the dispel_lv test that dispel uses, so the two
    // can differ on which conditions qualify.
    if (const int32_t id = u.conds.first_of(conds_dispel); id != 0)
        u.conds.end(id, 1);
}

int32_t dispel_value(const unit_t& u)
{
    const auto cands = bsp::dispel_cands(u);
    if (cands.empty())
        return TGT_NONE;
    // Previews the first candidate only, though dispel rolls against each of them. A source of
    // caster level 7 shows 18.
    return cands.front().second + 11;
}

void dispel(const unit_t& a, unit_t& u, bool by11)
{
    // The level is fixed once for the whole dispel: either a's level in class 11 or its caster
    // level.
    const int32_t lv = by11 ? class_level(a, 11) : a.caster_lv();
    // Ending one condition can end others: each candidate is checked again before its roll.
    for (const auto& [id, clv] : bsp::dispel_cands(u)) {
        if (!u.conds.has(id))
            continue;
        log_end_line();
        log_buf() += cond_by_id(id).n;
        log_buf() += u": ";
        // Each candidate gets its own roll against its source's level + 11, so some conditions may
        // end while others stay.
        if (chk_log_rnd(bsp::tx(u"s_cl"), lv, clv + 11))
            u.conds.end(id, 2);
    }
    u.recalc();
}

bool cure_cond(const act_ctx_t& c, unit_t& u)
{
    // The flag is read from the first attack entry only, and the emptiness test must precede
    // front().
    if (c.atks.empty() || !(c.atks.front().entry.flags & 0x1000) || !u.is_living())
        return false;
    if (const int32_t id = u.conds.first_of(conds_cure); id != 0)
        u.conds.end(id, 1);
    // True says that a curing action met a living unit, even when there was no condition to end.
    return true;
}

void restore_lesser(unit_t& u)
{
    // Exhaustion becomes fatigue and that fatigue stays: the else keeps one casting from removing
    // both.
    if (u.conds.has(fid::cond_exh))
        u.conds.replace(fid::cond_exh, fid::cond_fat, 0);
    else
        u.conds.end(fid::cond_fat, 0);
    // Ability damage is healed only when this list ended nothing, so one casting gives one of the
    // two benefits.
    if (u.conds.end_list(conds_reduce_1_abi, 0) == 0) {
        if (const int32_t id = u.conds.first_of(conds_abi_dmg); id != 0) {
            cond_app_t& ca = u.conds.get(id);
            const int32_t r = rnd() % 4 + 1;
            // With damage 3, a roll of 2 leaves 1, while a roll of 3 or 4 ends the condition. The
            // strict comparison keeps a value of 0 from being stored.
            if (r < ca.value) {
                ca.value -= r;
                // The ability is found by subtraction, which needs the ability damage ids to run
                // in the same order as the abilities, starting at cond_str_dmg.
                const Str t = str_fmt(u"+%d %s", r, abi_txt(id - fid::cond_str_dmg).n);
                bsp::float_over(u, t, 0xFF66EE99u, 16);
                log_buf() += t;
                log_buf() += u". ";
            } else {
                u.conds.end(id, 0);
            }
        }
    }
    u.recalc();
}

void restore(unit_t& u)
{
    u.conds.end_list(conds_restoration_s_d, 2);
    if (const int32_t id = u.conds.first_of(conds_abi_drn); id != 0)
        u.conds.end(id, 0);
    u.recalc();
}

void resurrect(unit_t& a, unit_t& u)
{
    // The cell is sought before anything is changed, so on failure the unit stays fallen and only
    // the log shows it.
    const pt_t cell = bf_free_cell_near(u.pos);
    if (cell.x < 0) {
        log_buf() += str_fmt(u"<c=r>%s%s</c>", bsp::tx(u"failed"), Str(u"! "));
        return;
    }
    log_buf() += bsp::tx(u"resurrected");
    log_buf() += u". ";
    u.pos = cell;
    u.btl.blk.fill(0);
    u.btl_end_reset();
    // Held to the maximum; the reviver brings it back to act right after a.
    constexpr int32_t full_hp = 1000000000;
    u_change_hp(u, full_hp, &a);
}

void teleport_random(unit_t& u)
{
    std::vector<pt_t> cells;
    cells_in_range(cells, u, 4, cf::stand, fid::pwr_teleport_rnd);
    // Without this return the remainder below would divide by zero. The unit stays put and no
    // success is logged.
    if (cells.empty())
        return;
    u_place_at(u, cells[size_t(rnd()) % cells.size()]);
    bsp::log_succeeded();
}

void teleport_to(unit_t& a, pt_t cell)
{
    // The preview in spec_cell_value ignores the cell, so this is where an unsuitable one is
    // turned down, without a log line.
    if (!pt_standable_for(cell, a))
        return;
    u_place_at(a, cell);
    bsp::log_succeeded();
}

void ignite(unit_t& a, pt_t cell)
{
    log_buf() += bsp::tx(u"ignited");
    log_buf() += u". ";
    area_ignite(&a, cell);
}

// ---- Preview values and verbs ----

int32_t spec_tile_value(int32_t pwr, const unit_t& a, pt_t cell, const unit_t* t)
{
    const int32_t f = bsp::func_of(pwr);
    if (f == 80 || f == 81)
        return TGT_AUTO;
    if (pwr == fid::pwr_ord_end_area && bf_switchable_light_at(a, cell, t))
        return TGT_AUTO;
    return TGT_NONE;
}

bool spec_unit_knows(int32_t pwr)
{
    // The same seven ids as the cases of spec_unit_value; change both together.
    switch (pwr) {
    case fid::pwr_area_clear:
    case fid::pwr_act_turn_ud:
    case fid::pwr_restore_lesser:
    case fid::pwr_restore:
    case fid::pwr_restore_greater:
    case fid::pwr_dispel:
    case fid::pwr_dispel_song:
        return true;
    default:
        return false;
    }
}

bool spec_unit_value(int32_t pwr, const unit_t& a, const unit_t& u, int32_t& out)
{
    const auto has_any = [&u](const std::vector<int32_t>& ids) { return u.conds.first_of(ids) != 0; };
    switch (pwr) {
    case fid::pwr_area_clear: {
        // The summon record first, else the giver of the first dispellable condition.
        const unit_t* src = nullptr;
        int32_t cl = 0;
        bool rec = false;
        if (u.btl.sum.summoner != nullptr) {
            rec = true;
            src = u.btl.sum.summoner;
            // A summon is judged by the caster level stored when it was called, a condition by its
            // giver's present level, or 0 when the giver is gone.
            cl = u.btl.sum.cl;
        } else if (const cond_app_t* c = u.conds.find_first_of(conds_dispel); c != nullptr) {
            rec = true;
            src = bsp::live_src(*c);
            cl = src != nullptr ? src->caster_lv() : 0;
        }
        // One's own summon or condition needs no check. Another's gives the level itself, without
        // the 11 that dispel_value adds.
        out = !rec ? TGT_NONE : src == &a ? TGT_AUTO : cl;
        return true;
    }
    case fid::pwr_act_turn_ud:
        out = turn_undead_def_value(u);
        return true;
    case fid::pwr_restore_lesser:
        out = has_any(conds_restoration_l) ? TGT_AUTO : TGT_NONE;
        return true;
    case fid::pwr_restore:
        out = has_any(conds_restoration_s) ? TGT_AUTO : TGT_NONE;
        return true;
    case fid::pwr_restore_greater:
        out = has_any(conds_restoration_g) ? TGT_AUTO : TGT_NONE;
        return true;
    case fid::pwr_dispel:
    case fid::pwr_dispel_song:
        out = dispel_value(u);
        return true;
    default:
        return false;
    }
}

bool spec_fallen_value(int32_t pwr, const unit_t& a, const unit_t& u, int32_t& out)
{
    bool ok = false;
    if (pwr == fid::pwr_spl_call_back)
        ok = u.is_living() && (u.btl.side == a.btl.side || a.btl.side == btl_side_neutral);
    else if (pwr == fid::pwr_act_animate_dead) {
        const eff_area_t* ar = area_at(u.pos);
        // Matches animate_dead, which gives up on a cell with this area; without the test the
        // preview would offer a raising that does nothing.
        ok = u.is_living() && !(ar != nullptr && ar->pwr == fid::pwr_area_no_raise);
    }
    // out is written on failure too, so the caller can show it without looking at the result.
    out = ok ? TGT_AUTO : TGT_NONE;
    return ok;
}

int32_t spec_area_value(const unit_t&, int32_t pwr, const act_ctx_t& c, const eff_area_t& area)
{
    if (pwr == fid::pwr_area_clear || can_ignite(pwr, c, area) || can_clear_web(pwr, area.pwr))
        return TGT_AUTO;
    return TGT_NONE;
}

int32_t spec_cell_value(int32_t pwr, pt_t)
{
    return bsp::tele_to_pwr(pwr) || bsp::func_of(pwr) == 82 ? TGT_AUTO : TGT_NONE;
}

bool spec_verb(int32_t pwr, const act_ctx_t& c, const act_outcome_t& o, Str& out)
{
    const char16_t* key = nullptr;
    // Tested before the outcome's kind, so the random teleport has the same verb for each of them.
    if (pwr == fid::pwr_teleport_rnd) {
        key = u"teleport";
    } else if (o.kind == ok_fallen) {
        if (pwr == fid::pwr_spl_call_back && o.unit != nullptr) {
            // The one verb that names its target, so it is formatted here and skips the key lookup
            // at the end.
            out = str_fmt(u"%s: %s", bsp::tx(u"resurrect"), o.unit->name_or_unnamed());
            return true;
        }
        if (pwr == fid::pwr_act_animate_dead)
            key = u"tip_to_ud";
    } else if (o.kind == ok_area && o.obj != nullptr) {
        if (pwr == fid::pwr_area_clear)
            key = u"clear";
        else if (can_ignite(pwr, c, *o.obj))
            key = u"ignite";
        else if (can_clear_web(pwr, o.obj->pwr))
            key = u"clear_web";
    } else if (o.kind == ok_empty) {
        if (bsp::func_of(pwr) == 82)
            key = u"summon";
        else if (pwr == fid::pwr_teleport_392)
            key = u"teleport";
        else if (pwr == fid::pwr_teleport_2467)
            key = u"s_earth_glide";
    }
    // No key means no special verb; out is left untouched.
    if (key == nullptr)
        return false;
    out = bsp::tx(key);
    return true;
}
