/*
 * Keeps the list of lasting areas and applies their life cycle: area_create adds one and takes its
 * cells from older ones, area_turn_tick lets a caster's areas act and then ages them, and
 * area_enter handles a unit arriving on a cell. Creating, clearing and igniting each follow a
 * removed cell with u_area_conds_update, which reads the list to see what still covers the cell,
 * so the list must be changed first. Effects run through area_do_eff and may delete areas, which
 * is why loops around them walk copied ids and look each area up again.
 */
#include "battle/field/btl_area.h"

#include <algorithm>

#include "base/dice.h"
#include "base/text_rec.h"
#include "battle/field/btl_query.h"
#include "battle/orders/btl_itm_use.h"
#include "battle/loop/btl_state.h"
#include "battle/field/btl_vis.h"
#include "gui/log.h"
#include "maps/grid_gen.h"
#include "rules/fixed_ids.h"
#include "rules/pwr.h"
#include "rules/vocab.h"
#include "units/combat/u_conds.h"
#include "units/combat/u_dmg.h"
#include "units/powers/u_pwr_q.h"
#include "units/stats/u_stat_q.h"
#include "units/record/u_unit.h"

// Raised before use, so the first area gets 1. Clearing the list does not reset it, which keeps an
// old id from matching an area of a later battle.
int32_t area_serial = 0;

namespace btl_area {

// White of the floating texts.
constexpr uint32_t col_white = 0xFFF8F8EE;

// The area list, in creation order.
std::vector<std::unique_ptr<eff_area_t>> g_areas;

// Cell blocked: outside the battle map, a solid wall or blocked for walking (no map: blocked).
bool cell_blocked(pt_t c)
{
    const base_tmap_t* m = btl_st().map;
    if (m == nullptr || c.x < 0 || c.y < 0 || c.x >= m->params.sz.w || c.y >= m->params.sz.h)
        return true;
    return m->fly_pass_at(c.x, c.y) == 6 || m->pass_at(c.x, c.y) == 6;
}

// Area duration: the power's "area_dur" completed for the caster: dice rolled, caster-level
// multiples and the Constitution-based codes resolved; 0 and other numbers as they stand.
int32_t area_dur_of(const unit_t* caster, int32_t pwr)
{
    const act_t* a = pwr_by_id(pwr).as_act();
    const int32_t code = a != nullptr ? a->area_dur : 0;
    // Dice codes are recognised before the sign is tested, so the negative branch sees only codes
    // that are not dice.
    if (is_big_dice_code(code)) {
        const dice_t d = big_dice_from_code(code);
        return roll_dice(d.count, d.sides);
    }
    if (code < 0) {
        // A throwaway condition application does the work, so area durations resolve their codes
        // by the same rules as condition durations.
        cond_app_t app;
        app.dur = code;
        app.complete(caster, pwr);
        return app.dur;
    }
    return code;
}

// Ids of the areas, in list order (optionally only a caster's): the areas an effect may free
// are looked up again by id, so a freed one is passed over.
std::vector<int32_t> area_ids(const unit_t* caster, bool by_caster)
{
    std::vector<int32_t> ids;
    for (const auto& a : g_areas)
        if (!by_caster || a->caster == caster)
            ids.push_back(a->id);
    return ids;
}

// Delete area: the area taken out of the list.
void delete_area(const eff_area_t* a)
{
    // The list owns its areas, so this destroys the object and leaves every pointer to it
    // dangling.
    std::erase_if(g_areas, [&](const std::unique_ptr<eff_area_t>& p) { return p.get() == a; });
}

// Remove cell: the cell taken out of the area's cells.
void remove_cell(eff_area_t& a, pt_t c)
{
    std::erase(a.cells, c);
}

// Float power name: the power's name floated over the unit in white.
void float_pwr_name(unit_t& u, int32_t pwr, int32_t flags)
{
    if (const auto& f = u_pwr_q_hooks().btl_float_txt)
        f(u, pwr_by_id(pwr).n, col_white, flags);
}

// Flush log: the pending text out, when there is any.
void flush_log()
{
    log_flush();
}

}  // namespace btl_area

btl_area_hooks_t& btl_area_hooks()
{
    static btl_area_hooks_t h;
    return h;
}

bool eff_area_t::has(pt_t c) const
{
    return std::find(cells.begin(), cells.end(), c) != cells.end();
}

const std::vector<std::unique_ptr<eff_area_t>>& areas()
{
    return btl_area::g_areas;
}

eff_area_t* area_by_id(int32_t id)
{
    for (const auto& a : btl_area::g_areas)
        if (a->id == id)
            return a.get();
    return nullptr;
}

bool area_flammable(int32_t pwr)
{
    return pwr == fid::pwr_area_fire || area_webby(pwr);
}

bool area_webby(int32_t pwr)
{
    return pwr == fid::pwr_area_web || pwr == fid::pwr_act_web;
}

bool area_inert(int32_t pwr)
{
    return pwr == fid::pwr_area_no_raise || pwr == fid::pwr_area_raise_2 || pwr == fid::pwr_area_559;
}

eff_area_t* area_create(unit_t* caster, int32_t pwr, const std::vector<pt_t>& cells)
{
    namespace ba = btl_area;
    std::vector<pt_t> kept;
    for (const pt_t c : cells) {
        if (ba::cell_blocked(c) || std::find(kept.begin(), kept.end(), c) != kept.end())
            continue;
        if (pwr == fid::pwr_area_178) {
            // A unit with the ward keeps area 178 off its own cell; the other cells are still
            // covered.
            unit_t* warded = btl_units_find_if(
                [&](const unit_t& o) { return o.pos == c && o.pwrs.has(fid::pwr_area_178_ward); });
            if (warded != nullptr) {
                ba::float_pwr_name(*warded, fid::pwr_area_178_ward, 22);
                continue;
            }
        }
        kept.push_back(c);
    }
    // Leaving before the serial is raised means a failed creation uses up no id and touches no
    // older area.
    if (kept.empty())
        return nullptr;
    auto a = std::make_unique<eff_area_t>();
    a->caster = caster;
    a->cl = caster != nullptr ? caster->atk_val(atk_kind::spell, nullptr) : 0;
    a->id = ++area_serial;
    a->pwr = pwr;
    a->dur = ba::area_dur_of(caster, pwr);
    a->cells = kept;
    // The new area takes its cells from the older ones; units on them lose what they held there.
    for (const int32_t id : ba::area_ids(nullptr, false)) {
        eff_area_t* old = area_by_id(id);
        if (old == nullptr)
            continue;
        // The shared cells are gathered first because remove_cell changes the vector that is being
        // walked.
        std::vector<pt_t> shared;
        for (const pt_t c : old->cells)
            if (a->has(c))
                shared.push_back(c);
        for (const pt_t c : shared) {
            ba::remove_cell(*old, c);
            // The new area is not in the list yet, so the cell counts as uncovered here and even a
            // condition held from the same power ends.
            u_area_conds_update(c, btl_unit_at(c));
        }
    }
    // Emptied areas go only after the loop, once no pointer into the list is in use.
    std::erase_if(ba::g_areas, [](const std::unique_ptr<eff_area_t>& p) { return p->cells.empty(); });
    ba::g_areas.push_back(std::move(a));
    log_buf() += txt_by_key(u"done_log");
    // The pointer survives growth of the list, since the vector moves only the owning pointers; it
    // ends with the area itself.
    return ba::g_areas.back().get();
}

eff_area_t* area_at(pt_t c)
{
    for (const auto& a : btl_area::g_areas)
        if (a->has(c))
            return a.get();
    return nullptr;
}

bool area_same_kind(int32_t pwr, pt_t c)
{
    const act_t* act = pwr_by_id(pwr).as_act();
    // A power without an area duration leaves no area, so it never counts as the same kind.
    if (act == nullptr || act->area_dur == 0)
        return false;
    const eff_area_t* a = area_at(c);
    if (a == nullptr)
        return false;
    return a->pwr == pwr || (area_webby(a->pwr) && area_webby(pwr));
}

void area_do_eff(eff_area_t& a, const std::vector<pt_t>& cells)
{
    if (const auto& f = btl_area_hooks().do_eff)
        f(a, cells);
    else
        area_act(a, cells);
}

void area_turn_tick(const unit_t* caster)
{
    namespace ba = btl_area;
    for (const int32_t id : ba::area_ids(caster, true)) {
        eff_area_t* a = area_by_id(id);
        if (a == nullptr)
            continue;
        {
            // The effect gets a copy of the cells, because it may remove cells from the area while
            // it is still going through them.
            const std::vector<pt_t> cells = a->cells;
            area_do_eff(*a, cells);
            // The effect may have burnt or cleared the area.
            a = area_by_id(id);
            if (a == nullptr)
                continue;
        }
        // The effect comes before the ageing, so a duration of 3 acts on three ticks and goes at
        // the end of the third. A duration of 0 acts once and goes at once, while 10000 is never
        // lowered.
        if (a->dur != area_dur_forever && a->dur > 0)
            --a->dur;
        if (a->dur == 0) {
            // The message reads the area's power, so it has to be built before the area is
            // deleted.
            log_buf() += str_fmt(txt_by_key(u"area_gone_log").c_str(), pwr_by_id(a->pwr).n);
            ba::flush_log();
            ba::delete_area(a);
        }
    }
}

void area_enter(unit_t& u)
{
    namespace ba = btl_area;
    const pt_t c = u.pos;
    // The ward clears the cell before the loop below collects its areas, so area 178 does not act
    // on the warded unit. The pointer may be dead after area_clear_cell and is not used again.
    if (u.pwrs.has(fid::pwr_area_178_ward)) {
        eff_area_t* a = area_at(c);
        if (a != nullptr && a->pwr == fid::pwr_area_178) {
            area_clear_cell(a, c, false);
            ba::float_pwr_name(u, fid::pwr_area_178_ward, 0);
        }
    }
    for (const int32_t id : ba::area_ids(nullptr, false)) {
        eff_area_t* a = area_by_id(id);
        if (a == nullptr || !a->has(c))
            continue;
        area_do_eff(*a, {c});
    }
    // Runs after the effects and drops conditions bound to an area the unit has walked out of.
    if (u_area_conds_update(c, &u))
        ba::flush_log();
}

void area_clear_cell(eff_area_t* a, pt_t c, bool log)
{
    if (a == nullptr || !a->has(c))
        return;
    if (log) {
        log_buf() += txt_by_key(u"cleared");
        log_buf() += u". ";
    }
    // The order matters: the cell goes, then the empty area, and only then are the unit's
    // conditions compared with what is left. The caller's pointer is dead if this was the last
    // cell.
    btl_area::remove_cell(*a, c);
    if (a->cells.empty())
        btl_area::delete_area(a);
    u_area_conds_update(c, btl_unit_at(c));
}

void area_ignite(unit_t* actor, pt_t c)
{
    namespace ba = btl_area;
    // The starting cell burns even when no flammable area covers it, so a unit there is hurt all
    // the same.
    pt_set_t burning{c};
    for (const auto& a : ba::g_areas) {
        if (!area_flammable(a->pwr))
            continue;
        // Spreads through one area a ring at a time until a round adds nothing. Diagonals count as
        // neighbours: with fire at (0,0) and web on (1,0), (2,1) and (3,1), the rounds catch one
        // cell each in that order.
        for (;;) {
            std::vector<pt_t> caught;
            for (const pt_t p : a->cells) {
                if (pt_set_has(burning, p))
                    continue;
                const bool next_to_fire = std::any_of(burning.begin(), burning.end(), [&](pt_t b) {
                    return std::max(std::abs(b.x - p.x), std::abs(b.y - p.y)) == 1;
                });
                if (next_to_fire)
                    caught.push_back(p);
            }
            if (caught.empty())
                break;
            burning.insert(caught.begin(), caught.end());
        }
    }
    // Damage comes in a pass of its own before any cell is removed, because the dice depend on the
    // power and caster of the area still lying there.
    for (const pt_t p : burning) {
        // Logging is switched for each cell by what the player can see, and has to be switched
        // back on after the loop.
        log_enable(btl_seen_by_player(p));
        if (const auto& f = btl_area_hooks().cell_eff)
            f(u"effects/ignite", p);
        unit_t* u = btl_unit_at(p);
        if (u == nullptr)
            continue;
        const eff_area_t* a = area_at(p);
        log_buf() += u"\n    ";
        log_buf() += u->disp_name();
        log_buf() += u": ";
        dmg_term_t t;
        t.count = 2 * u_fix_dmg_mult(a != nullptr ? a->caster : nullptr);
        // With a multiplier of 1 a unit takes 2d8 in a fire area, and 2d4 on webs or bare ground.
        t.sides = a != nullptr && a->pwr == fid::pwr_area_fire ? 8 : 4;
        t.types = 16;
        u_apply_dmg_by(actor, *u, dmg_vec_t{t}, 0);
    }
    log_enable(true);
    // Only what burns goes: a non-flammable area under the first cell keeps it.
    for (const pt_t p : burning) {
        eff_area_t* a = nullptr;
        for (const auto& o : ba::g_areas)
            if (area_flammable(o->pwr) && o->has(p)) {
                a = o.get();
                break;
            }
        if (a == nullptr)
            continue;
        // The cell leaves its area before the conditions are updated, otherwise the area would
        // still seem to cover the unit.
        ba::remove_cell(*a, p);
        if (a->cells.empty())
            ba::delete_area(a);
        u_area_conds_update(p, btl_unit_at(p));
    }
}

void areas_free_all()
{
    btl_area::g_areas.clear();
}

bool u_area_immune(const unit_t& u, const eff_area_t& a)
{
    auto trait = [&](int32_t t) { return std::find(u.traits.begin(), u.traits.end(), t) != u.traits.end(); };
    const bool free_move = u.conds.has(fid::pcond_tr_free_move);
    if (area_webby(a.pwr))
        return trait(fid::trait_tr_free_web) || free_move;
    if (a.pwr == fid::pwr_area_fire)
        return trait(fid::trait_tr_sure_foot) || u.pwrs.has(fid::pwr_fire_area_imm) || free_move;
    if (a.pwr == fid::pwr_area_559) {
        // Immunity here goes by area id, not by power: a unit immune to one area 559 is still open
        // to another one.
        const auto& ids = u_area_imm_ids(u);
        return std::find(ids.begin(), ids.end(), a.id) != ids.end();
    }
    return false;
}

std::vector<int32_t>& u_area_imm_ids(unit_t& u)
{
    return u.btl.btl_ids3;
}

const std::vector<int32_t>& u_area_imm_ids(const unit_t& u)
{
    return u.btl.btl_ids3;
}

bool u_area_conds_update(pt_t c, unit_t* u)
{
    if (u == nullptr || u->conds.conds.empty())
        return false;
    const eff_area_t* here = area_at(c);
    const int32_t a = here != nullptr ? here->pwr : 0;
    // Ids are collected first, since ending conditions inside the loop would change the container
    // being walked.
    std::vector<int32_t> gone;
    bool out = false, left_559 = false;
    for (const auto& [id, app] : u->conds.conds) {
        // Only conditions with the area-bound duration matter. One is kept when the area now on
        // the cell has the same power, even if it is a different area.
        if (app.dur != dur_area || app.pwr == a)
            continue;
        out = true;
        if (app.pwr == fid::pwr_area_559)
            left_559 = true;
        else
            gone.push_back(id);
    }
    if (!out)
        return false;
    log_buf() += u->disp_name();
    log_buf() += u": ";
    if (!gone.empty())
        u->conds.end_list(gone, 0);
    if (left_559) {
        if (cond_app_t* held = u->conds.find(fid::pcond_area_559)) {
            // Leaving area 559 does not end its condition; it swaps the area-bound duration for a
            // rolled one of 2 to 12.
            held->dur = roll_dice(2, 6);
            u_show_cond(fid::pcond_area_559, *u, btl_area::col_white, 16);
        }
    }
    return true;
}
