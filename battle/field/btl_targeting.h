// Targeting and reach: which cells an action may be aimed at, which cells an order covers, the
// cover between two cells, what an order costs, how far a unit reaches, and the hit-chance
// markers that the battle scene draws. Nothing here rolls. The distances themselves (d20_dist,
// in_reach, cheb_dist) live with the unit queries in battle/field/btl_query.h.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "base/geom.h"
#include "base/str.h"
#include "maps/pass_node.h"
#include "units/record/u_unit.h"

class act_t;

// Cell filter flags of cells_in_range.
namespace cf {
inline constexpr int32_t diag1 = 0x1;      // diagonal steps count 1
inline constexpr int32_t not_own = 0x2;    // skip the actor's own cell
inline constexpr int32_t rule = 0x4;       // the cell passes act_tgt_rule
inline constexpr int32_t free = 0x8;       // walkable and no unit on it
inline constexpr int32_t stand = 0x10;     // standable in the actor's plane
inline constexpr int32_t unit = 0x20;      // a unit stands on it
}  // namespace cf

// Statistic marker: a hit-chance text over a cell.
struct stat_marker_t {
    pt_t cell{0, 0};  // cell it stands over
    Str text;         // mark-up text
};

// Targeting hooks: the movement rules, the action rules, the preview and the battle scene; an
// empty hook gives the answer named beside it.
struct btl_tgt_hooks_t {
    // Targeting costs: prepares the targeting node grid for the unit in a cost mode and gives it
    // (empty: the movement rules' targeting grid, with their fog and unit steps).
    // seam: its empty default is what the game runs, read through tgt_grid_prep; btl_tgt_test sets the plain map grid
    std::function<const pass_grid_t*(const unit_t& u, int32_t mode)> tgt_costs;
    // Fog on: the fog mode of the movement rules.
    // seam: empty calls bf_fog_on, read through tgt_fog_on; replaced by BtlTgt
    std::function<bool()> fog_on;
    // Explored: the unit's side has explored the cell.
    // seam: empty calls btl_explored_by_side, read through tgt_explored; replaced by BtlTgt
    std::function<bool(const unit_t& u, pt_t cell)> explored;
    // Can shift to: a move of the unit to the cell is a shift.
    // seam: empty calls u_can_shift_to, read through tgt_can_shift; replaced by BtlTgt
    std::function<bool(const unit_t& u, pt_t cell)> can_shift_to;
    // Can use action: the unit may use the action now.
    // seam: empty calls u_can_use_act, read through tgt_can_use; replaced by BtlTgt
    std::function<bool(const unit_t& u, int32_t id)> can_use_act;
    // Statistic markers: the markers of one order.
    // seam: empty calls stat_markers, read through tgt_stat_marks; replaced by BtlTgt
    std::function<std::vector<stat_marker_t>(const unit_t& u, const btl_order_t& order)> stat_markers;
    // Statistic preview: the markers and tooltip text of an order.
    // seam: empty calls stat_preview, read through tgt_stat_preview; replaced by BtlTgt
    std::function<void(const unit_t& u, const btl_order_t& order, std::vector<stat_marker_t>& marks, Str& text)>
        stat_preview;
    // Trial move: the unit tried on a cell.
    // seam: empty calls u_trial_move, read through tgt_trial_move; replaced by BtlTgt
    std::function<void(unit_t& u, pt_t cell)> trial_move;
    // Trial undo: the trial move taken back.
    // seam: empty calls u_trial_undo, read through tgt_trial_undo; replaced by BtlTgt
    std::function<void(unit_t& u)> trial_undo;
    // View cell: the battle view shows the cell; its screen top-left and tile size (empty: not shown).
    // filled by battle_ui/battle_ui_bind.cpp
    std::function<bool(pt_t cell, pt_t& screen, int32_t& tile)> view_cell;
    // Scene order: the action id and argument of the order the battle scene prepares (empty: none).
    // filled by battle_ui/battle_ui_bind.cpp
    std::function<bool(int32_t& id, int32_t& arg)> scene_order;
};
// Targeting hooks: the one set.
btl_tgt_hooks_t& btl_tgt_hooks();
// The seams' readers: the real service, or the seam's answer when a test set it.
// Fog on: bf_fog_on.
bool tgt_fog_on();
// Explored: btl_explored_by_side for the unit's side.
bool tgt_explored(const unit_t& u, pt_t cell);
// Can shift: u_can_shift_to.
bool tgt_can_shift(const unit_t& u, pt_t cell);
// Can use: u_can_use_act.
bool tgt_can_use(const unit_t& u, int32_t id);
// Statistic marks: stat_markers of one order.
std::vector<stat_marker_t> tgt_stat_marks(const unit_t& u, const btl_order_t& order);
// Statistic preview: stat_preview, the order's markers and tooltip text.
void tgt_stat_preview(const unit_t& u, const btl_order_t& order, std::vector<stat_marker_t>& marks, Str& text);
// Trial move: u_trial_move.
void tgt_trial_move(unit_t& u, pt_t cell);
// Trial undo: u_trial_undo.
void tgt_trial_undo(unit_t& u);

// Battle marks: the markers shown by the battle scene.
extern std::vector<stat_marker_t> btl_marks;
// Battle mark units: the units standing under the markers of a preview.
extern std::vector<unit_t*> btl_mark_units;
// Battle marks mode: 0 nothing, 1 a previewed order, 2 every target in range.
extern int32_t btl_marks_mode;
// Battle preview text: the tooltip text of the last previewed order.
extern Str btl_preview_text;

// Targeting grid prepare: the grid of the unit in a cost mode; null without a battle map.
const pass_grid_t* tgt_grid_prep(const unit_t& u, int32_t mode);

// Action target cells: the cells the action may be aimed at; false when none.
bool act_tgt_cells(const unit_t& u, int32_t id, std::vector<pt_t>& out, int32_t extra);
// Action target cells vector: the same with no extra flags.
std::vector<pt_t> act_tgt_cells_vec(const unit_t& u, int32_t id);
// Cells in range: the cells around the unit within R that pass the cf flags; false when none.
bool cells_in_range(std::vector<pt_t>& out, const unit_t& u, int32_t r, int32_t flags, int32_t id);
// Action target rule: the cell may be aimed at from a cell (line of fire, walls).
bool act_tgt_rule(const unit_t& u, int32_t id, pt_t from, pt_t cell);
// Line of fire class: 0 none, 1 to 3 cover, 4 blocked, on the current targeting grid.
int32_t lof_class(pt_t from, pt_t to, bool melee);
// Action cover: the cover of a cell against the unit's action, 0 when the unit ignores it.
int32_t act_cover(const unit_t& u, int32_t id, pt_t cell);
// Ignores cover: the unit's action ignores a cover (or concealment percentage) value.
bool ignores_cover(const unit_t& u, const act_t& act, int32_t value);
// Action area cells: the cells an order aimed at P covers; false when none.
bool act_area_cells(const unit_t& u, int32_t id, pt_t p, std::vector<pt_t>& out);
// Action cone cells: the cone of length r from o toward the signs (sx, sy), before it is cut to
// the target cells: along an axis 1, 3, 5 ... cells a step, diagonally an r x r block.
void act_cone_cells(pt_t o, int32_t sx, int32_t sy, int32_t r, std::vector<pt_t>& out);
// Unit group: the touching chain of units from the unit by a relation filter, at most limit.
void u_group(std::vector<unit_t*>& out, const unit_t& u, uint32_t flags, int32_t param, int32_t limit);
// Action possible targets: the units on target cells that the action may be turned against.
std::vector<unit_t*> act_possible_tgts(const unit_t& u, int32_t id);
// Action can target unit: the target stands on one of the action's target cells.
bool act_can_target_unit(const unit_t& u, int32_t id, const unit_t& tgt);
// Battle move order: the move order to a cell, a shift flagged ord_shift.
btl_order_t btl_move_order(const unit_t& u, pt_t cell, uint32_t flags);

// Action cost: the action points an action costs the unit.
int32_t act_cost(const unit_t& u, const act_t& act);
// Unit pay action: spends the points of an order; false when the unit cannot pay.
bool u_pay_act(unit_t& u, int32_t id, uint32_t order_flags);
// Action preliminary attack kind: 3 melee touch, 4 ranged touch for "pre_vs" 8, else 0.
int32_t act_pre_atk_kind(const act_t& act);

// Unit best reach: the largest reach among the unit's attack records for the action.
int32_t u_best_reach(const unit_t& u, int32_t id);
// Action reach: the cached reach of 92, 383, 421, the ranged one of 1201, else by "atk".
int32_t act_reach(const unit_t& u, int32_t id);
// Unit cache reaches: the five cached reaches written again.
void u_cache_reaches(unit_t& u);
// Action skips own cell: "flags2" 0x10, or areas -1, -2, -5, -6 without "flags" 0x800000.
bool act_skips_own_cell(const act_t& act);

// Markers.
// Battle marks clear: no markers, mode 0.
void btl_marks_clear();
// Battle marks draw: each marker's text centred on its cell, while the mode shows them.
void btl_marks_draw();
// Battle mark label fit: the marker's text as drawn on a cell of that many pixels; a label wider
// than the cell steps down its fonts until it fits (or the smallest step).
Str btl_mark_label_fit(const Str& text, int32_t tile);
// Battle marks for action: the markers of every target cell the battle view shows; mode 2.
void btl_marks_for_act(const unit_t& u, int32_t id, int32_t arg);
// Battle marks if single: btl_marks_for_act for actions without an area.
void btl_marks_if_single(const unit_t& u, int32_t id, int32_t arg);
// Battle marks preview: the markers of one order; mode 1; the units under them listed.
void btl_marks_preview(const unit_t& u, const btl_order_t& order);
// Battle marks preview at: the preview after a trial move to a cell.
void btl_marks_preview_at(unit_t& u, pt_t cell, const btl_order_t& order);
// Battle marks default: the default attack's markers while they are asked for.
void btl_marks_default(const unit_t& u);
// Battle marks default at: the same after a trial move to a cell.
void btl_marks_default_at(unit_t& u, pt_t cell);
// Battle marks current: the markers of the order the scene prepares for the current unit.
void btl_marks_cur();
