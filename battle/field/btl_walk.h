// Changing a unit's cell in a battle: walking a path cell by cell, single steps, straight pushes,
// knock-back, placing, the refresh after every move, and the trial moves that are undone again.
#pragma once

#include <cstdint>
#include <vector>

#include "base/geom.h"
#include "units/record/u_unit.h"

// Walk result flags.
inline constexpr int32_t walk_moved = 0;    // moved
inline constexpr int32_t walk_refused = 1;  // refused: nothing happened, nothing is paid
inline constexpr int32_t walk_stopped = 2;  // stopped early or failed; the order counts as used

// Step flags of u_step.
inline constexpr int32_t step_final = 1;    // the final step
inline constexpr int32_t step_stand = 2;    // must be able to stand on the cell
inline constexpr int32_t step_no_diag = 4;  // skip the step test
inline constexpr int32_t step_shift = 8;    // a shift step

// Order flag of a move that is a shift.
inline constexpr uint32_t ord_shift = 0x40000;
// Order flag: an AI-played walker stops when it sees a hostile unit.
inline constexpr uint32_t ord_stop_on_sight = 0x20000;

// Unit turn state: what a trial move changes and its undo restores.
struct u_turn_state_t {
    pt_t cell;             // cell
    int32_t ap = 0;        // action points (the action level)
    int32_t tflags = 0;    // turn flags
    int32_t facing = -1;   // facing direction index
};
// Unit turn state save: the unit's current turn state.
u_turn_state_t u_turn_state_save(const unit_t& u);
// Unit turn state restore: the unit takes the saved turn state back.
void u_turn_state_restore(unit_t& u, const u_turn_state_t& st);

// Unit walk path: walks toward the target with the order flags; a walk_* result.
int32_t u_walk_path(unit_t& u, pt_t target, uint32_t order_flags);
// Unit step: one cell with step_* flags; false when refused.
bool u_step(unit_t& u, pt_t cell, int32_t step_flags);
// Unit push line: straight toward the target while the steps succeed.
void u_push_line(unit_t& u, pt_t target);
// Unit knock back: the pushed unit away from the pusher by up to n cells; the cells moved.
int32_t u_knock_back(const unit_t& pusher, unit_t& pushed, int32_t n);
// Unit place at: puts the unit on the cell when no unit of its plane stands there.
void u_place_at(unit_t& u, pt_t cell);
// Unit after move: the refresh after any change of the unit's cell; areas entered when asked.
void u_after_move(unit_t& u, bool enter_areas);
// Unit immovable: knock-back leaves it where it is (it cannot move by its conditions).
bool u_immovable(const unit_t& u);
// Unit held: gripped by another unit.
bool u_held(const unit_t& u);

// Unit trial move: the unit moved to the cell as a trial, its turn state saved first.
void u_trial_move(unit_t& u, pt_t cell);
// Unit trial undo: the saved turn state back after a trial move.
void u_trial_undo(unit_t& u);
// Unit move quiet: a trial move without saving the turn state.
void u_move_quiet(unit_t& u, pt_t cell);

// Battle-field walk running: a walk is under way.
bool bf_walk_running();
// Battle-field walk index: the path cell the walk is at, -1 while none runs.
int32_t bf_walk_idx();
// Battle-field walk path: the cells of the running walk.
const std::vector<pt_t>& bf_walk_path();
