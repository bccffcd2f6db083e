// The battle's light and vision, tied to the battle state: the light record of the running
// battle, its units taken from the turn order and its sources from the battlefield objects, the
// seen tests the other battle rules ask, the senses of a unit and the light-level panel.
#pragma once

#include <cstdint>

#include "base/geom.h"
#include "battle/field/btl_light.h"

class unit_t;

// Derived block indexes of the senses.
inline constexpr int32_t drv_lit_r = 2;  // own light radius (cells)
inline constexpr int32_t drv_llv = 3;    // low-light vision (0 or 1)
inline constexpr int32_t drv_dv = 4;     // darkvision range (cells)

// Battle light: the light record of the running battle.
bf_lit_t& btl_lit();
// Battle light on: the light grids of a battle exist.
bool btl_lit_on();
// Battle light unit fill: a unit's share of the light read from the unit (side, cell, senses,
// blindness, plane, carried object lights, seen flag); its grids are left as they are.
void btl_lit_u_fill(lit_u_t& lu, const unit_t& u);
// Battle light sync: the light units follow the turn order (each keeps its grids), the light
// sources the battlefield objects.
void btl_lit_sync();
// Battle light start: the battle set-up's full computation at the battlefield level; the
// battlefield objects are emptied.
void btl_light_start(int32_t lvl);
// Battle light update: the whole light again after objects or carried lights changed.
void btl_light_update();
// Battle unit light refresh: after the unit moved or its senses changed.
void btl_u_light_refresh(const unit_t& u);
// Battle unit light condition changed: a condition was added to or ended on the unit.
void btl_u_light_cond_changed(const unit_t& u, int32_t cond);
// Battle light end: every grid freed, the light units and objects dropped (battle clean-up).
void btl_light_end();

// Battle seen tests; without the light grids of a battle every cell counts as seen and explored.
// Seen by player: side 0 sees the cell now.
bool btl_seen_by_player(pt_t c);
// Seen by side: the side sees the cell now.
bool btl_seen_by_side(pt_t c, int32_t side);
// Explored by side: the side has seen the cell in this battle.
bool btl_explored_by_side(pt_t c, int32_t side);
// Unit sees: the unit's view holds the cell.
bool btl_u_sees(const unit_t& u, pt_t c);
// Battle light unit: the light share of a unit of the turn order, null for another.
const lit_u_t* btl_lit_u(const unit_t& u);

// Battle light tip: the light part of the map tooltip of a cell, objects named by their mark-up.
void btl_light_tip(pt_t c, Str& text);
// Battle draw light: the light overlay of the running battle, then its objects (cells view, cell
// (0, 0) at screen point org, cells of cell_px pixels).
void btl_draw_light(const rect_t& view, pt_t org, int32_t cell_px);

// Battle unit calculate senses: own light radius, low-light vision and darkvision range written
// into the unit's derived block.
void btl_u_calc_senses(unit_t& u);

// Battlefield light panel: in the battle scene the light-level panel is shown, elsewhere hidden.
void bf_light_panel();
// Battlefield light panel tip: the panel's tooltip text for the battlefield level.
Str bf_light_panel_tip(int32_t lvl);
// Battlefield light panel window: the panel while it exists (null otherwise).
class wnd_t;
wnd_t* bf_light_panel_wnd();
