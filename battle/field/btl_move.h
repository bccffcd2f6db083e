// Movement on the battle map: which cells a unit may stand on, the free cells near a cell, and the
// preparation of the search nodes for a moving unit (the classes and marks its path search and
// movement range read), with the step tests, straight lines and the shift rule built on them.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "base/geom.h"
#include "base/str.h"
#include "maps/pass_node.h"
#include "units/record/u_unit.h"

// Cost mode bits handed to bf_set_move_costs.
namespace mv_mode {
inline constexpr int32_t walk_cls = 0x10;        // walking classes (else flying and sight)
inline constexpr int32_t plain = 0x20;           // no further marks
inline constexpr int32_t unseen_plain = 0x200;   // fog: never-seen cells are plain
inline constexpr int32_t unseen_block = 0x400;   // fog: cells not seen now are blocked
inline constexpr int32_t enemy_block = 0x10000;  // enemy units block their cell
inline constexpr int32_t threat = 0x20000;       // cells threatened by enemies get node flag 1
inline constexpr int32_t ally_hard = 0x40000;    // allies and helpless units: hard, no stop
inline constexpr int32_t areas_hard = 0x1000000; // harmful lasting areas cost at least hard
inline constexpr int32_t units = 0x70000;        // the unit step's bits
// Search for a walk, the movement range and the AI's searches (0x1070210): walking classes,
// never-seen cells plain, enemies block, threatened cells marked, allies hard, harmful areas hard.
inline constexpr int32_t search = walk_cls | unseen_plain | units | areas_hard;
inline constexpr int32_t walking = 0x1070010;    // walking itself
inline constexpr int32_t range_seen = 0x1070410; // movement range with unseen cells blocked
}  // namespace mv_mode

// Battle-field move area: the cells of one lasting area, as the cost preparation reads them.
struct bf_mv_area_t {
    int32_t id = 0;          // area id
    int32_t pwr = 0;         // power that made it
    std::vector<pt_t> cells; // cells it covers
};

// Battle move hooks: services of battle parts that the movement calls when they exist; an empty
// one does the neutral thing named beside it.
struct btl_move_hooks_t {
    // Light refresh: own light and the vision of the unit's side after it moved.
    // seam: empty calls btl_u_light_refresh, read through mv_light_refresh; replaced by BtlWalk, BattleBindTest, BtlSimTest
    std::function<void(unit_t& u)> light_refresh;
    // Area enter: the unit enters the lasting areas under it.
    // seam: empty calls area_enter, read through mv_area_enter; replaced by BtlWalk
    std::function<void(unit_t& u)> area_enter;
    // Areas: every lasting area with its cells, in list order.
    // seam: empty calls areas (as move areas), read through mv_areas; replaced by BtlMoveCosts
    std::function<std::vector<bf_mv_area_t>()> areas;
    // Area immune: the unit is immune to the lasting area of that id.
    // seam: empty calls u_area_immune, read through mv_area_immune; replaced by BtlMoveCosts
    std::function<bool(const unit_t& u, int32_t area_id)> area_immune;
    // Explored by side: the side has seen the cell at some time.
    // seam: empty calls btl_explored_by_side, read through mv_explored; replaced by BtlMoveCosts
    std::function<bool(pt_t cell, int32_t side)> explored_by_side;
    // Hostile in view: an AI-played unit sees a hostile unit.
    // seam: empty calls ai_hostile_in_view, read through mv_hostile_seen; replaced by BtlWalk
    std::function<bool(const unit_t& u)> hostile_in_view;
    // Can use action: the unit can still use the action now.
    // seam: empty calls u_can_use_act, read through mv_can_use; replaced by BtlWalk, BtlSimple
    std::function<bool(const unit_t& u, int32_t act)> can_use_act;
    // Step animation: the scene shows the unit stepping to the cell (empty: nothing).
    // filled by battle_ui/combat_feedback_bind.cpp
    std::function<void(unit_t& u, pt_t to)> step_ani;
    // Into view: the scene reports a unit that came into the player's view (empty: nothing).
    // filled by battle_ui/combat_feedback_bind.cpp
    std::function<void(unit_t& u)> into_view;
    // Clear hover: the scene forgets the unit under the mouse (empty: nothing).
    // filled by battle_ui/battle_ui_bind.cpp
    std::function<void(unit_t& u)> clear_hover;
    // Statistic: one more of a battle statistic of the unit, by its row key ("step", "mov",
    // "shift", "def_arr") (empty: nothing).
    // filled by battle_ui/btl_stats.cpp
    std::function<void(unit_t& u, const char* key)> stat;
    // Trial cost: builds the move order to the cell and charges its costs to the unit's turn
    // state.
    // seam: empty calls u_pay_act for the move order, read through mv_trial_cost; replaced by BtlMoveTrial
    std::function<void(unit_t& u, pt_t to)> trial_cost;
};
// Battle move hooks: the one set.
btl_move_hooks_t& btl_move_hooks();
// The seams' readers: the real service, or the seam's answer when a test set it.
// Light refresh: btl_u_light_refresh after the unit moved.
void mv_light_refresh(unit_t& u);
// Area enter: area_enter, the unit enters the lasting areas under it.
void mv_area_enter(unit_t& u);
// Move areas: every lasting area with its cells (areas), in list order.
std::vector<bf_mv_area_t> mv_areas();
// Area immune: u_area_immune against the live area of that id (false when it is gone).
bool mv_area_immune(const unit_t& u, int32_t area_id);
// Explored: btl_explored_by_side.
bool mv_explored(pt_t cell, int32_t side);
// Hostile seen: ai_hostile_in_view.
bool mv_hostile_seen(const unit_t& u);
// Can use: u_can_use_act.
bool mv_can_use(const unit_t& u, int32_t act);
// Trial cost: u_pay_act for the move order to the cell.
void mv_trial_cost(unit_t& u, pt_t to);

// Point walkable: inside the battle map and its walking class is not 6 (false without a map).
bool pt_walkable(pt_t p);
// Point standable: a non-ethereal unit needs a walkable cell without a non-ethereal unit, an
// ethereal one a cell without an ethereal unit; except is left out of the count.
bool pt_standable(pt_t p, bool not_eth, const unit_t* except = nullptr);
// Point standable for: pt_standable in the unit's own plane, the unit itself left out.
bool pt_standable_for(pt_t p, const unit_t& u);
// Point free cell: walkable and no standing unit of either plane on it.
bool pt_free_cell(pt_t p);
// Battle-field free cell near: the cell when free, else the first free one of the 8 compass cells
// at distance 1, 2, ... (row order from the upper left); {-1, -1} when none.
pt_t bf_free_cell_near(pt_t cell);

// Unit flies: movement mode 1 and the flight power.
bool u_flies(const unit_t& u);
// Unit is ethereal: condition 101.
bool u_is_eth(const unit_t& u);
// Unit heavy: body armour of category 3 or more, or a heavy load.
bool u_heavy(const unit_t& u);

// Battle-field fog mode: while 1 the cost preparation only takes what the mover's side sees now.
int32_t bf_fog_on();
// Battle-field fog mode set: 1 on, 0 off.
void bf_fog_mode(int32_t on);
// Battle-field fog off: the fog mode 0 for the guard's life, the former value back after.
class bf_fog_off_t {
public:
    bf_fog_off_t();
    ~bf_fog_off_t();
    bf_fog_off_t(const bf_fog_off_t&) = delete;
    bf_fog_off_t& operator=(const bf_fog_off_t&) = delete;

private:
    int32_t old_;  // fog mode before
};

// Battle-field search grid: the searcher nodes of the battle map.
pf_grid_t& bf_srch();
// Battle-field search clear: drops the grid of the last search.
void bf_srch_clear();
// Battle-field target grid: the second plain node grid, for targeting.
pass_grid_t& bf_tgt_grid();

// Battle-field set move costs: prepares the search grid for the moving unit and mode.
void bf_set_move_costs(const unit_t& m, int32_t mode);
// Battle-field set move costs linked: the same, then the nodes relinked.
void bf_set_move_costs_linked(const unit_t& m, int32_t mode);
// Battle-field set target costs: the target grid with mode 0x20, the fog step and the unit step.
void bf_set_tgt_costs(const unit_t& m, int32_t mode);
// Battle-field path to: the route (cells to enter, the target last) with the search mode.
bool bf_path_to(const unit_t& u, pt_t target, std::vector<pt_t>& path);
// Battle-field path within: bf_path_to with an obstacle filter.
bool bf_path_within(const unit_t& u, pt_t target, const std::vector<pt_t>& obstacles, std::vector<pt_t>& path);
// Battle-field move range: the stop and reached cells of the unit's movement allowance.
int bf_move_range(const unit_t& u, std::vector<pt_t>* stops, std::vector<pt_t>* reached);
// Battle-field move range seen: the same with unseen cells blocked.
int bf_move_range_seen(const unit_t& u, std::vector<pt_t>* stops, std::vector<pt_t>* reached);
// Battle-field nearest reachable: the candidate of lowest path cost, the first of equals
// (unreachable ones cost 1000000000); false for no candidates.
bool bf_nearest_reachable(const unit_t& u, const std::vector<pt_t>& cands, pt_t& out);
// Battle-field node class: the pass class of the cell's search node (6 outside).
int32_t bf_node_class(pt_t p);
// Battle-field node flags: the marks of the cell's search node (0 outside).
uint32_t bf_node_flags(pt_t p);

// Pass diagonal cut: a diagonal step past a class-6 corner node without node flag 0x10000.
bool pass_diag_cut(pt_t from, pt_t to);
// Pass step ok: the target node is not class 6 and the step is not a cut corner.
bool pass_step_ok(pt_t from, pt_t to);
// Pass step plain: the target node is class 2 and the step is not a cut corner.
bool pass_step_plain(pt_t from, pt_t to);
// Unit line direction: the direction index of a clear straight line of more than one cell, else -1.
int32_t u_line_dir(const unit_t& u, pt_t from, pt_t to);
// Unit can shift to: a move to the cell is a short step that does not provoke.
bool u_can_shift_to(const unit_t& u, pt_t cell);

// Battle-field build pass grid: the battle's own plain node grid for the line-of-fire test; the
// search grid starts empty.
void bf_build_pass_grid();
// Battle-field free pass grid: drops it and the search grid of the battle's last search.
void bf_free_pass_grid();
// Battle-field line of fire clear: the cover between the two units' cells is not full.
bool bf_lof_clear(const unit_t& a, const unit_t& b);
