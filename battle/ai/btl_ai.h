// The battle AI: it plans the turn of every unit the player does not command and queues its
// orders; the round loop runs them. The planner tries every reachable cell virtually, scores the
// usable actions from there and keeps the best pair; the unit leaves it as it entered.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "base/geom.h"
#include "units/record/u_unit.h"

class act_t;
class ex_info_t;

// Planner hooks: services of battle parts that score and test what the planner considers; an
// empty hook gives the answer beside it.
struct ai_hooks_t {
    // Action score: the quick score of an order of the unit with the action; kind 1 scores help,
    // else harm; may change the order's id.
    // seam: empty calls act_score, read through ai_act_score; replaced by AiTest, BtlSimTest
    std::function<double(unit_t& u, btl_order_t& o, const act_t& a, int32_t kind)> act_score;
};
// Planner hooks: the one set.
ai_hooks_t& ai_hooks();
// Action score: act_score, or the seam's answer when a test set it.
double ai_act_score(unit_t& u, btl_order_t& o, const act_t& a, int32_t kind);

// Planner constants.
namespace ai_c {
inline constexpr int32_t none = -1000000000;   // no plan, no value yet
inline constexpr int32_t hurt_help = 50;       // hurt value from which the help step helps
inline constexpr uint32_t sf_move = 0x1;       // scratch flag: the unit may move this turn
inline constexpr uint32_t sf_rapid = 0x2;      // scratch flag: the unit has power 81
inline constexpr uint32_t cfl_blind = 0x80;    // condition flag: blind, so it never waits to see
}  // namespace ai_c

// Cell record: the position value of a cell and the cost of moving into it.
struct ai_cell_t {
    int64_t pos_value = ai_c::none;  // position value
    int32_t danger = ai_c::none;     // expected cost of the attacks of opportunity on the way
};

// Scratch tables: one set for the program, emptied at every planned turn; hostiles, nearest and
// max_rng stay for the walk that carries the plan out.
struct ai_scratch_t {
    int32_t max_rng = 0;              // largest range of the general list
    uint32_t flags = 0;               // sf_* bits
    std::vector<int32_t> gen;         // general list
    std::vector<int32_t> help;        // help list
    std::vector<int32_t> place;       // placement list
    std::vector<int32_t> area;        // area list
    std::vector<unit_t*> hostiles;    // hostile units, nearest first (not owned)
    unit_t* nearest = nullptr;        // the first hostile (not owned)
    std::vector<pt_t> reach;          // end cells of the move, the own cell first
    std::vector<pt_t> reach_f;        // reach kept for the attack step
    std::vector<pt_t> approach;       // cells of the approach step
    std::vector<pt_t> tgt_cells;      // target cells of the action being scored
};
// Scratch tables: the one set.
ai_scratch_t& ai_scratch();

// AI level: 1 instinct, 2 tactical, 3 advanced tactics.
int32_t ai_level(const unit_t& u);
// AI level bits: 1 shifted left by the level (2, 4 or 8).
int32_t ai_level_bits(const unit_t& u);
// AI type text: the text record of level 0..3; any other index gives the empty record 0.
const ex_info_t& ai_type_text(int32_t i);
// AI types reset: the level records dropped; the next use builds them and reads their texts again.
void ai_types_reset();
// AI is melee: the unit fights in melee.
bool ai_is_melee(const unit_t& u);
// AI hurt value: the unit's need of help in percent of its hit points, plus its curable conditions.
int32_t ai_hurt_value(const unit_t& u);
// AI cell value: the position value of a cell against the current hostile list.
int64_t ai_cell_value(pt_t cell, bool negate);
// AI hostiles in view: the hostiles of the list the unit sees fully within max_rng.
int32_t ai_hostiles_in_view(const unit_t& u, bool first_only);
// AI hostile in view: one is.
bool ai_hostile_in_view(const unit_t& u);
// AI target relation: the relation filter of the units an action is aimed at.
uint32_t ai_tgt_relation(const act_t& a);
// AI attack-of-opportunity danger: the summed chances of the threats at the unit's cell.
int32_t ai_aoo_danger(const unit_t& u);

// AI take turn: plans the unit's turn and queues one to three orders.
void ai_take_turn(unit_t& u);
// AI forced turn: the turn of a unit under a controlling condition; queues its orders.
void ai_forced_turn(unit_t& u);
// AI forced attack: the default attack on the nearest unit of the relation (moving to reach it);
// queues its orders.
void ai_forced_atk(unit_t& u, uint32_t rel);
