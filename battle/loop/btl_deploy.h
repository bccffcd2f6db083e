// Deployment: the enemy group as a loose cluster around an anchor cell, and the candidate cells
// for the player's side ordered by how close their distance from the anchor comes to the
// deployment distance.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "base/geom.h"
#include "units/record/u_unit.h"

// Battle start cells: [0] the player party's start cell (the reference cell), [1] the opposing
// party's (the given anchor); {-1, -1} none. Set for a battle on a local map, cleared after it.
extern std::array<pt_t, 2> btl_start_cells;

// Deployment state of the battle being set up.
struct deploy_state_t {
    std::vector<pt_t> cands;  // candidate cells still free, in their current order
    pt_t anchor{-1, -1};      // enemy anchor
    int32_t dist = 0;         // deployment distance D
};
// Deployment state: the one record.
deploy_state_t& deploy_st();

// Deployment hooks: the party's placement.
struct deploy_hooks_t {
    // Place party: places the player's list through deploy_put, using the sorted candidates and
    // the reference cell; false when it ran out (empty: the party's formation, form_place_party).
    // seam: its empty default is what the game runs, read through deploy_place_party; the deployment tests place
    // in list order
    std::function<bool(const std::vector<unit_t*>& units, pt_t anchor, pt_t ref)> place_party;
};
// Deployment hooks: the one set.
deploy_hooks_t& deploy_hooks();
// Deploy place party: form_place_party, or the seam's answer when a test set it.
bool deploy_place_party(const std::vector<unit_t*>& units, pt_t anchor, pt_t ref);

// Deploy candidates: the cells of the largest walkable region of the battle map, in row order,
// shuffled; false (with a message) when there is none.
bool deploy_candidates();
// Deploy put: the unit takes the cell and its footprint leaves the candidates.
void deploy_put(unit_t& u, pt_t cell);
// Deploy group: the units placed around the anchor, each no closer to the reference cell than
// the member it is placed next to; false when the candidates ran out.
bool deploy_group(const std::vector<unit_t*>& units, pt_t anchor, pt_t ref);
// Deploy distance: a draw between the Lua constants of the smallest and largest distance.
int32_t deploy_dist();
// Deploy closer: k1 comes before k2 when its whole distance from the anchor is nearer D.
bool deploy_closer(pt_t k1, pt_t k2);
// Battle deploy: every unit of both lists placed (the enemy group, then the player's side by the
// formation placement); what the formation placement returns.
bool btl_deploy(const std::vector<unit_t*>& player, const std::vector<unit_t*>& enemy);
