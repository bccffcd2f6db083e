// Lasting areas on the battlefield: sets of cells left behind by an action (webs, fog, burning
// ground ...) whose effect acts on the units inside on every turn of their caster. This file keeps
// the area list, makes and removes areas, ages them, spreads fire through the flammable ones and
// keeps the area-bound conditions of units in step with where they stand.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "base/geom.h"
#include "base/str.h"

class unit_t;

// Effect area: one lasting area, owned by the area list.
struct eff_area_t {
    unit_t* caster = nullptr;  // the unit that made it; its turns age the area (not owned)
    int32_t res0 = 0;          // reserved, kept at 0
    int32_t res1 = 0;          // reserved, kept at 0
    int32_t cl = 0;            // caster level: the caster's attack value of kind 5
    int32_t id = 0;            // serial id, 1 for the first area of the program run
    int32_t pwr = 0;           // power that made it
    int32_t dur = 0;           // rounds left; 10000 never runs out
    std::vector<pt_t> cells;   // covered cells; never two areas on one cell

    // Has cell: the area covers the cell.
    bool has(pt_t c) const;
};

// Area duration that never runs out.
inline constexpr int32_t area_dur_forever = 10000;

// Battle area hooks: services of the action context and the battle scene (empty: nothing).
struct btl_area_hooks_t {
    // Do effect area: what the area does to the units on those of its cells.
    // seam: empty calls area_act, read through area_do_eff; replaced by BtlAreas, ActWalkArea, DefAct
    std::function<void(eff_area_t& a, const std::vector<pt_t>& cells)> do_eff;
    // Cell effect: an effect image played on a cell (empty: nothing).
    // filled by battle_ui/battle_ui_bind.cpp
    std::function<void(const Str& eff, pt_t cell)> cell_eff;
};
// Battle area hooks: the one set.
btl_area_hooks_t& btl_area_hooks();
// Area do effect: area_act on those cells, or the seam's answer when a test set it.
void area_do_eff(eff_area_t& a, const std::vector<pt_t>& cells);

// Area serial: the id of the last area made in this program run (a replay's starting state).
extern int32_t area_serial;

// Areas: the area list in creation order.
const std::vector<std::unique_ptr<eff_area_t>>& areas();
// Area by id: the live area with that serial id, null when it is gone.
eff_area_t* area_by_id(int32_t id);

// Area flammable: power 124, 137 or 323.
bool area_flammable(int32_t pwr);
// Area webby: power 137 or 323 (the web kind).
bool area_webby(int32_t pwr);
// Area inert: power 477, 478 or 559 (never raise move costs).
bool area_inert(int32_t pwr);

// Area create: an area of the power over the cells that are neither solid walls nor blocked for
// walking; null when no cell is left. It takes its cells from older areas.
eff_area_t* area_create(unit_t* caster, int32_t pwr, const std::vector<pt_t>& cells);
// Area at: the first area of the list that covers the cell, null for none.
eff_area_t* area_at(pt_t c);
// Area same kind: the power leaves an area and the area at the cell is of the same power, or both
// are of the web kind.
bool area_same_kind(int32_t pwr, pt_t c);
// Area turn tick: the caster's areas act on all their cells and age by one round.
void area_turn_tick(const unit_t* caster);
// Area enter: the unit enters the areas under its cell.
void area_enter(unit_t& u);
// Area clear cell: one cell of the area removed (logged with the flag); the area goes when empty.
void area_clear_cell(eff_area_t* a, pt_t c, bool log);
// Area ignite: fire set to the flammable areas connected to the cell, damaging whoever stands in it.
void area_ignite(unit_t* actor, pt_t c);
// Areas free all: every area deleted (battle clean-up).
void areas_free_all();

// Unit area immune: the unit is immune to the area by its traits, powers, conditions or list.
bool u_area_immune(const unit_t& u, const eff_area_t& a);
// Unit area immune ids: the lasting-area ids the unit resisted (the battle record's third id list,
// emptied by the new-battle reset).
std::vector<int32_t>& u_area_imm_ids(unit_t& u);
const std::vector<int32_t>& u_area_imm_ids(const unit_t& u);
// Unit area conditions update: ends the area-bound conditions the unit no longer stands in;
// true when anything changed. A unit may be null.
bool u_area_conds_update(pt_t c, unit_t* u);

// Battle area enter: the movement's entry when a unit stepped onto a cell (the unit's position).
inline void btl_area_enter(unit_t& u) { area_enter(u); }
