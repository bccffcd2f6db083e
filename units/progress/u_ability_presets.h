// Ability score presets of character making, the point-buy cost, the deal of scores by priority
// and the names of ability groups.
#pragma once

#include <array>
#include <cstdint>

#include "base/str.h"

class unit_t;

// Preset ability scores: the i-th array of "_pc_abis", else the default {18, 14, 14, 12, 8, 8}.
std::array<int32_t, 6> pc_abis_preset(int32_t i);
// Unit apply abilities preset: preset i dealt by the priority list of the unit's class.
void u_apply_abis_preset(unit_t& u, int32_t i);
// Ability point cost: the points a raise from score s costs (a lowering refunds the cost at s - 1).
int32_t abi_pt_cost(int32_t s);
// Abilities by priority: the i-th score goes to the ability of the i-th largest weight (first of
// equals); each ability gets exactly one score.
void abis_by_priority(std::array<int32_t, 6>& out, const std::array<int32_t, 6>& scores,
                      const std::array<int32_t, 6>& weights);
// Ability group name: ability 0..5, 6 physical, 7 mental, 8 all; empty otherwise.
Str abi_group_name(int32_t i);
