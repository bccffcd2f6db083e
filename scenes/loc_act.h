// Site actions on the local map: the click routing of the three buttons, the plan of marked cells,
// the batch that walks from cell to cell and works them, the result of a piece of work and the
// party's walk.
#pragma once

#include <cstdint>
#include <functional>

#include "base/geom.h"
#include "base/str.h"

class tile2_t;

// Local skill check: the party's check on a tile's yield.
struct loc_chk_t {
    bool ok = false;     // the check succeeded
    int32_t margin = 0;  // total minus DC
    int32_t die = 0;     // what the d20 showed
};

// Local action hooks: the services a site action calls, replaceable by tests.
struct loc_act_hooks_t {
    // Check: the party skill check against a DC (empty: the party check with the d20 it rolled).
    // seam: its empty default is what the game runs, read through loc_act_check
    std::function<loc_chk_t(int32_t skl, int32_t dc)> check;
};
// Local action hooks: the one set.
loc_act_hooks_t& loc_act_hooks();
// Local action check: the party skill check against a DC with the d20 it rolled, or the seam's
// answer when a test set it.
loc_chk_t loc_act_check(int32_t skl, int32_t dc);

// Local operation result: what a piece of work gave.
struct loc_res_t {
    Str suffix;         // sound suffix: "_done", "_succ" or "_crit"
    int32_t count = 0;  // items of the tile's yield given (0 none)
    bool bonus = false; // a bonus item came with them
    int32_t hours = 0;  // whole hours that passed
};

// Left, right and middle clicks on the hovered cell (game commands 0xB018 to 0xB01A).
void loc_left_click();
void loc_right_click();
void loc_middle_click();
// Continue: the next planned cell worked (game command 0xB01B).
void loc_continue();
// Mark and unmark rectangle: a drag's rectangle of cells planned or taken off the plan.
void loc_mark_rect(pt_t a, pt_t b);
void loc_unmark_rect(pt_t a, pt_t b);
// Plan all: every explored cell whose tile has the operation planned.
void loc_plan_all(int32_t op);
// Run at: the operation planned at a cell and, unless a batch runs, the batch started there.
void loc_run_at(int32_t op, pt_t cell);
// Plan next: the next planned cell to work; false when none is reachable.
bool loc_plan_next(pt_t& out);
// Reach: the cheapest free neighbour of a target from the party (cost / 100 into cost).
bool loc_reach(pt_t target, pt_t& out, double& cost);
// Work: the operation performed at a cell over 25 or 50 frames; true while the batch goes on.
bool loc_work(int32_t op, pt_t cell);
// Operation result: the log line, the yield check, the sound and the hours of a piece of work.
loc_res_t loc_op_result(int32_t op, const tile2_t& tile);
// Tile operation text: the tooltip section of an operation on a tile.
Str loc_tile_op_text(int32_t op, const tile2_t& tile);
// Operation hours: the operation's hours, halved for a tile with flag 0x4.
int32_t loc_op_hours(int32_t op, const tile2_t& tile);
// Yield count: the items a check's margin gives (margin / 5, and 1 below 2).
int32_t loc_yield_count(int32_t margin);
