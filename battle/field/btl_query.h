// Battle unit queries: one relation filter of bit flags between two units, and the searches that
// walk the battle's unit lists with it. Every "first" is first in the list's stored order.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "base/geom.h"
#include "units/record/u_unit.h"

// Relation filter bits.
namespace btl_rel {
inline constexpr uint32_t not_helpless = 0x2000000;  // not helpless
inline constexpr uint32_t alert = 0x1000000;         // has dexterity to defence, not controlled
inline constexpr uint32_t not_self = 0x1;            // not lhs
inline constexpr uint32_t hostile = 0x2;             // another side, lhs not neutral
inline constexpr uint32_t same_side = 0x4;           // lhs's side
inline constexpr uint32_t hostile_1330 = 0x4000;     // hostile, reversed by condition 1330
inline constexpr uint32_t not_summoned = 0x8;        // no summoner
inline constexpr uint32_t alive = 0x10;              // hit points 1 or more
inline constexpr uint32_t adj = 0x20;                // Chebyshev 1
inline constexpr uint32_t adj_not_sealed = 0x40;     // adjacent, not behind two wall corners
inline constexpr uint32_t adj_open = 0x80;           // adjacent, behind no wall corner
inline constexpr uint32_t can_aoo = 0x40000;         // can make an attack of opportunity now
inline constexpr uint32_t has_pwr = 0x80000;         // has power a
inline constexpr uint32_t has_cond = 0x100000;       // under condition a
inline constexpr uint32_t lacks_cond = 0x200000;     // not under condition a
inline constexpr uint32_t within = 0x100;            // within reach a of lhs
inline constexpr uint32_t within_cell = 0x200;       // within reach a of cell p
inline constexpr uint32_t not_on_cell = 0x1000;      // with within_cell: not on p
inline constexpr uint32_t cheb_within = 0x400;       // Chebyshev distance to lhs at most a
inline constexpr uint32_t in_cells = 0x800;          // on one of the listed cells
inline constexpr uint32_t seen = 0x2000;             // lhs's side sees it, in lhs's plane
inline constexpr uint32_t not_held_by = 0x20000;     // not held (condition 102) by lhs
inline constexpr uint32_t any_plane = 0x40000000;    // skip the plane test
inline constexpr uint32_t first_only = 0x80000000u;  // the search stops at the first match
}  // namespace btl_rel

// Battle query hooks: services of battle parts that answer later; an empty one gives the plain
// answer named beside it.
struct btl_q_hooks_t {
    // Can attack of opportunity: the unit can make one now.
    // seam: empty calls u_can_aoo, read through btl_aoo_ready; replaced by BtlRelOk
    std::function<bool(const unit_t& u)> can_aoo;
    // Seen by side: the side of the unit sees the cell now.
    // seam: empty calls btl_seen_by_side, read through btl_side_sees; replaced by BtlRelOk, BtlMoveCosts
    std::function<bool(pt_t cell, const unit_t& u)> seen_by_side;
};
// Battle query hooks: the one set.
btl_q_hooks_t& btl_q_hooks();
// Side sees: the unit's side sees the cell now (btl_seen_by_side), or the seam's answer when a test set it.
bool btl_side_sees(pt_t cell, const unit_t& u);
// AoO ready: the unit can make an attack of opportunity now (u_can_aoo), or the seam's answer.
bool btl_aoo_ready(const unit_t& u);

// d20 distance: straight steps count 1, diagonal steps 1 and 2 alternately; flag 0x1 the larger
// difference.
int32_t d20_dist(int32_t dx, int32_t dy, int32_t flags);
// In reach: within a range by the distance rule in force.
bool in_reach(int32_t dx, int32_t dy, int32_t range, int32_t flags);
// Chebyshev distance: the larger of the two differences.
int32_t cheb_dist(pt_t a, pt_t b);
// Point solid wall: walking and flying blocked on the battle map (false without one or outside).
bool pt_solid_wall(pt_t p);
// Points adjacent and open: neighbours, and a diagonal pair has no wall corner.
bool pt_adj_open(pt_t a, pt_t b);
// Points adjacent and not sealed: neighbours, and a diagonal pair not between two wall corners.
bool pt_adj_not_sealed(pt_t a, pt_t b);

// Unit held by: rhs is under condition 102 that lhs applied.
bool u_held_by(const unit_t& lhs, const unit_t& rhs);
// Unit layer sees: false only when rhs is ethereal (condition 101) and lhs is not.
bool u_layer_sees(const unit_t& lhs, const unit_t& rhs);
// Unit is hostile to: rhs on another side than lhs, and not neutral.
bool u_is_hostile_to(const unit_t& lhs, const unit_t& rhs);
// Unit vector has: the unit occurs in the list.
bool u_vec_has(const std::vector<unit_t*>& v, const unit_t* u);
// Unit alert: keeps its dexterity to defence and is not controlled.
bool u_alert(const unit_t& u);
// Unit threat range: the cells around it that it threatens, 1; 0 when it is not alert.
int32_t u_threat_rng(const unit_t& u);

// Battle relation ok: rhs passes every set flag relative to lhs; a is the number parameter,
// cells the cell list of 0x800, p the cell of 0x200.
bool btl_rel_ok(const unit_t& lhs, const unit_t& rhs, uint32_t flags, int32_t a = 0, pt_t p = pt_t{-1, -1},
                const std::vector<pt_t>* cells = nullptr);
// Battle units find: counts (and appends to out) the turn-order units passing the filter; stops at
// the first match for a negative flags word, else when max matches are reached (max 0 takes one).
int32_t btl_units_find(const unit_t& u, uint32_t flags, std::vector<unit_t*>* out, int32_t a, int32_t max,
                       pt_t p = pt_t{-1, -1}, const std::vector<pt_t>* cells = nullptr);
// Battle find units: the matching units as a new list.
std::vector<unit_t*> btl_find_units(const unit_t& u, uint32_t flags, int32_t a, int32_t max,
                                    pt_t p = pt_t{-1, -1});
// Battle units within: the units within reach a of the unit that pass the flags, no count limit.
std::vector<unit_t*> btl_units_within(const unit_t& u, int32_t dist, uint32_t flags);
// Battle nearest: among the units passing flags | 0x1, the nearest by squared distance.
unit_t* btl_nearest(const unit_t& u, uint32_t flags, int32_t a);
// Nearest in: the unit of the list nearest to the cell (the first of equals).
unit_t* nearest_in(const std::vector<unit_t*>& list, pt_t cell);
// Fallen at: the fallen units lying on the cell, in list order.
std::vector<unit_t*> fallen_at(pt_t cell);
// Battle unit at: the first turn-order unit on the cell, either plane.
unit_t* btl_unit_at(pt_t cell);
// Unit at cell: the first turn-order unit on the cell in a plane (normal: not ethereal).
unit_t* u_at_cell(pt_t cell, bool normal);
// Battle-field units at: the number of turn-order units on the cell.
int32_t bf_units_at(pt_t cell);
// Battle units find if: the first turn-order unit the predicate accepts.
unit_t* btl_units_find_if(const std::function<bool(const unit_t&)>& pred);
// Battle fallen find if: the first fallen unit the predicate accepts.
unit_t* btl_fallen_find_if(const std::function<bool(const unit_t&)>& pred);
// Battle initiative after: the initiative order from just after the unit round to just before it.
std::vector<unit_t*> btl_init_after(const unit_t* u);
// Unit team adjacent count: allies with the power next to the target (0 unless u has it in battle).
int32_t u_team_adj_count(const unit_t& u, const unit_t& target, int32_t pwr);
// Unit adjacent allies with: allies next to the unit, in its plane, that have the power.
int32_t u_adj_allies_with(const unit_t& u, int32_t pwr);
// Battle recalculate all: every turn-order unit recalculated.
void btl_recalc_all();
